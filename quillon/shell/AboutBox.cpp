/*
 * Shows the about box, filling its version, build-date and database-version texts from the main
 * frame's version record when a frame exists. The constructor registers the shell resources before
 * the dialog is created from template 100. OnInitDialog sets the member strings first, then lets
 * CDialog::OnInitDialog copy them into the controls through DoDataExchange, and finally gives the
 * close button its icon.
 */
#include "shell/AboutBox.h"

#include "res/ShellResources.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

CAboutDlg::CAboutDlg() : CDialog(IDD, nullptr) { RegisterShellResources(); }

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnClose);
  DDX_Text(dx, 1113, m_strBuildDate);
  DDX_Text(dx, 1057, m_strLine1);
  DDX_Text(dx, 1058, m_strLine2);
  DDX_Text(dx, 1080, m_strVersion);
}

BOOL CAboutDlg::OnInitDialog() {
  m_strVersion = _T("Bellaro 2.0");
  // With no main frame, only the date label is shown, and m_strLine1 stays empty.
  if (g_pMainFrame) {
    m_strBuildDate = CString(_T("编译日期:")) + g_pMainFrame->m_SoftVersion.Soft_Date;
    m_strLine1 = CString(_T("数据库版本:")) + g_pMainFrame->m_SoftVersion.Database_Ver;
  } else {
    m_strBuildDate = _T("编译日期:");
  }
  m_strLine2 = _T("GNSS RTK");
  // The strings must be set before this call, because its data exchange is what copies the members
  // into the controls.
  CDialog::OnInitDialog();
  m_btnClose.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}
