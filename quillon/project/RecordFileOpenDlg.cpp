/*
 * Lists the data files of m_strFolder whose last three characters, in upper case, match the
 * extension that m_nMode selects, and lets the user pick one. OnInitDialog fills the list box in
 * name order and leaves OK disabled. Each selection change copies the chosen name into
 * m_strFileName and enables OK. The caller sets m_strFolder and m_nMode before showing the dialog
 * and reads m_strFileName after it closes.
 */
#include "project/RecordFileOpenDlg.h"

#include "common/TextHelpers.h"
#include "platform/File.h"
#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CRecordFileOpenDlg, CDialog)
  ON_LBN_SELCHANGE(1092, OnSelChange)
END_MESSAGE_MAP()

CRecordFileOpenDlg::CRecordFileOpenDlg(CWnd* parent) : CDialog(IDD_RECORD_FILE_OPEN, parent) {
  RegisterProjectDialogs();
}

void CRecordFileOpenDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1092, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

void CRecordFileOpenDlg::ListDataFiles(const CString& folder, const CString& extension, CStringArray& names) {
  CString root = folder;
  // The backslash lets the "*.*" pattern join as a child path: "C:\Data" becomes "C:\Data\*.*".
  if (root.Right(1) != _T("\\")) root += _T("\\");
  WIN32_FIND_DATA data{};
  HANDLE find = FindFirstFile(root + _T("*.*"), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      CString name = data.cFileName;
      // A name of three characters or fewer cannot hold anything before a three-character ending.
      if (name.GetLength() <= 3) continue;
      // The extension passed in includes its dot: "a.pd" gives ".pd", upper-cased to ".PD".
      CString ext = name.Right(3);
      ext.MakeUpper();
      if (ext == extension) names.Add(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  // The host lists files in no fixed order; by name they come out alike.
  SortStringArray(names);

}

BOOL CRecordFileOpenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // OK stays disabled until OnSelChange sees a selection, so m_strFileName is only taken from a
  // picked row.
  m_btnOK.EnableWindow(FALSE);
  CStringArray names;
  ListDataFiles(m_strFolder, m_nMode == 2 ? _T(".GD") : _T(".PD"), names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_List.AddString(names[i]);
  return TRUE;
}

void CRecordFileOpenDlg::OnSelChange() {
  const int sel = m_List.GetCurSel();
  if (sel < 0) {
    m_btnOK.EnableWindow(FALSE);
    return;
  }
  m_List.GetText(sel, m_strFileName);
  m_btnOK.EnableWindow(TRUE);
}
