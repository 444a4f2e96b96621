/*
 * Shows the about box: the constructor keeps the compiler's date text, and OnInitDialog gives the
 * close button its icon and writes that date, reformatted by FormatBuildDate, after the label.
 */
#include "AboutDlg.h"

#include "BuildDate.h"
#include "MainFrame.h"
#include "res/LexicorResource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX), m_strBuildDate(CString::FromUtf8(__DATE__)) {}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnClose.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  CString text;
  text.Format(_T("编译日期: %s"), FormatBuildDate(m_strBuildDate).GetString());
  SetDlgItemText(IDC_BUILD_DATE, text);
  return TRUE;
}
