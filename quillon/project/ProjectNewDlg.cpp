/*
 * Runs the dialog that collects a project's header. It fills the edits from m_Info, or gives the
 * project a name made from today's date when m_Info has no name, and shows the free space of the
 * storage under m_strRootFolder. On OK it checks the name and copies the edits back into m_Info
 * for the caller.
 */
#include "project/ProjectNewDlg.h"

#include "platform/File.h"
#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"

CProjectNewDlg::CProjectNewDlg(CWnd* parent) : CDialog(IDD_PROJECT_NEW, parent) { RegisterProjectDialogs(); }

void CProjectNewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1047, m_editOperator);
  DDX_Control(dx, 1046, m_editInstrument);
  DDX_Control(dx, 1012, m_editRemark);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

CString CProjectNewDlg::DiskSpaceText(const CString& rootFolder) {
  CString storage = _T("\\");
  // The search starts at index 2, past the leading backslash: in "\SD\Jobs" the second backslash
  // is at 3, so "\SD" is the storage queried. A root with no second backslash, such as "\Jobs",
  // keeps "\".
  const int second = rootFolder.Find(_T('\\'), 2);
  if (second > 0) {
    const CString first = rootFolder.Left(second);
    if (first.Find(_T("Application Data")) < 0) storage = first;
  }
  ULARGE_INTEGER freeToCaller{}, total{};
  if (!GetDiskFreeSpaceEx(storage, &freeToCaller, &total, nullptr)) return CString();
  CString text;
  // Dividing by 1048576 gives megabytes, so 1073741824 bytes shows as 1024.0M; the free figure is
  // the space the caller may use.
  text.Format(_T("总共%.1fM,剩余%.1fM"), static_cast<double>(total.QuadPart) / 1048576.0,
              static_cast<double>(freeToCaller.QuadPart) / 1048576.0);
  return text;
}

BOOL CProjectNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // A preset name means an existing project, so its name edit is locked instead of replaced.
  if (m_Info.Name.IsEmpty()) {
    // A new project is named after the day it is made.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_Info.Year = now.wYear;
    m_Info.Month = now.wMonth;
    m_Info.Day = now.wDay;
    m_Info.Hour = m_Info.Minute = 0;
    m_Info.Second = 0.0;
    // "%d%02d%02d" zero-pads month and day, so month 3, day 7 ends the name in "0307", and the
    // names sort by date.
    m_Info.Name.Format(_T("%d%02d%02d"), m_Info.Year, m_Info.Month, m_Info.Day);
  } else {
    m_editName.EnableWindow(FALSE);
  }
  SetDlgItemText(1006, m_Info.Name);
  SetDlgItemText(1047, m_Info.Operator);
  SetDlgItemText(1046, m_Info.Instrument);
  SetDlgItemText(1012, m_Info.Remark);
  CString date;
  date.Format(_T("%d-%d-%d"), m_Info.Year, m_Info.Month, m_Info.Day);
  SetDlgItemText(1013, date);
  m_strDiskSpace = DiskSpaceText(m_strRootFolder);
  SetDlgItemText(1014, m_strDiskSpace);
  return TRUE;
}

void CProjectNewDlg::OnOK() {
  CString name;
  GetDlgItemText(1006, name);
  name.Trim();
  if (name.IsEmpty()) {
    MessageBox(_T("工程名不能为空，请重新输入！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    m_editName.SetFocus();
    return;
  }
  // Because ".GSW" is stripped, typing "A.GSW" names the project "A" rather than producing
  // "A.GSW.GSW".
  name = CProject::StripExtension(name, _T(".GSW"));
  // The name becomes the project's folder and file name.
  if (!CProject::IsValidName(name)) {
    MessageBox(_T("文件名无效!"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    m_editName.SetFocus();
    return;
  }
  if (m_bCheckExisting) {
    CString root = m_strRootFolder;
    // The trailing backslash is dropped so that "\SD\Jobs\" and "\SD\Jobs" both give
    // "\SD\Jobs\A\A.GSW", the same layout the manager lists.
    if (root.Right(1) == _T("\\")) root.Delete(root.GetLength() - 1);
    CString file;
    file.Format(_T("%s\\%s\\%s.GSW"), root, name, name);
    if (GetFileAttributes(file) != INVALID_FILE_ATTRIBUTES) {
      MessageBox(_T("已有相同工程，请使用其他工程名称！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
      m_editName.SetFocus();
      return;
    }
  }
  // The fields are copied only after every check passes; a refusal leaves m_Info unchanged and
  // keeps the dialog open.
  m_Info.Name = name;
  GetDlgItemText(1047, m_Info.Operator);
  GetDlgItemText(1046, m_Info.Instrument);
  GetDlgItemText(1012, m_Info.Remark);
  CDialog::OnOK();
}
