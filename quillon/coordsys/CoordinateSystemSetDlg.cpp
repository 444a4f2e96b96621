/*
 * Lists the coordinate-system files under the main frame's projects root and opens one into
 * m_CoordinateSystem. OnInitDialog builds m_Items with ListFiles and adds one row per item in the
 * same order, so a row index is an index into m_Items. Opening from the list or from a browsed
 * file asks for the password of an ".EP" file before the read. The dialog closes with IDOK only
 * after a successful read or job-file import, and a ".DC" file goes through ImportJobFile instead
 * of a read.
 */
#include "coordsys/CoordinateSystemSetDlg.h"

#include "common/SelectFileDlg.h"
#include "common/TextHelpers.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "platform/File.h"
#include "res/CoordinateSystemDialogs.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemSetDlg, CDialog)
  ON_BN_CLICKED(1003, OnBrowse)
END_MESSAGE_MAP()

namespace {

// The last three characters, upper-cased; empty for a path of three or fewer.
CString Kind(const CString& path) {
  // Examples: "Site.SP" gives ".SP", "site.par" gives "PAR" (hence the "PAR" test in OnBrowse),
  // and "A.B" gives empty.
  if (path.GetLength() <= 3) return CString();
  CString kind = path.Right(3);
  kind.MakeUpper();
  return kind;
}

bool FileExists(const CString& path) {
  const DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

CString ProjectsRoot() {
  CMainFrame* frame = g_pMainFrame;
  // Without a main frame the root is empty, which ListFiles treats as no folder and ParseJobFile
  // as nowhere to save.
  return frame ? frame->m_strWorkTotalPath : CString();
}

}  // namespace

CCoordinateSystemSetDlg::CCoordinateSystemSetDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM_SET, parent) {
  RegisterCoordinateSystemDialogs();
}

void CCoordinateSystemSetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

std::vector<CoordinateSystemFileItem> CCoordinateSystemSetDlg::ListFiles(CString rootFolder) {
  std::vector<CoordinateSystemFileItem> items;
  if (rootFolder.IsEmpty() || GetFileAttributes(rootFolder) == INVALID_FILE_ATTRIBUTES) return items;
  // "D:\Jobs" becomes "D:\Jobs\", so the search pattern and each joined path have exactly one
  // separator.
  if (rootFolder.Right(1) != _T("\\")) rootFolder += _T("\\");
  CStringArray names;
  CArray<DWORD, DWORD> attributes;
  WIN32_FIND_DATA data{};
  HANDLE find = FindFirstFile(rootFolder + _T("*.*"), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const CString name = data.cFileName;
      if (name != _T(".") && name != _T("..")) names.Add(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  // The host lists a folder in no fixed order; by name it comes out alike
  // everywhere.
  SortStringArray(names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString& name = names[i];
    const CString path = rootFolder + name;
    const DWORD a = GetFileAttributes(path);
    if (a == INVALID_FILE_ATTRIBUTES) continue;
    // A folder F yields up to two items, both named F, one per extension found inside it.
    if (a & FILE_ATTRIBUTE_DIRECTORY) {
      for (const char16_t* ext : {u".SP", u".EP"}) {
        const CString file = path + _T("\\") + name + ext;
        if (FileExists(file)) items.push_back({name, file});
      }
    } else if (Kind(name) == _T(".SP") || Kind(name) == _T(".EP")) {
      // The name drops the three-character extension: "Site.EP" lists as "Site".
      items.push_back({name.Left(name.GetLength() - 3), path});
    }
  }
  return items;
}

BOOL CCoordinateSystemSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // Column widths scale by g_ScreenMetrics[1]; the row height comes from g_ScreenMetrics[0]
  // through the image list below.
  const int scale = g_ScreenMetrics[1];
  m_List.InsertColumn(0, _T("名称"), LVCFMT_CENTER, 165 * scale);
  m_List.InsertColumn(1, _T("类型"), LVCFMT_CENTER, 60 * scale);
  // One pixel wide: the image list only sets the row height.
  m_RowHeight.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_RowHeight, LVSIL_SMALL);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  m_Items = ListFiles(ProjectsRoot());
  for (size_t i = 0; i < m_Items.size(); ++i) {
    const int row = m_List.InsertItem(static_cast<int>(i), m_Items[i].Name);
    // The type column sets ".EP" rows apart from all others by the same Kind test used when
    // opening.
    m_List.SetItemText(row, 1, Kind(m_Items[i].Path) == _T(".EP") ? _T("加密") : _T("普通"));
  }
  m_List.EnsureVisible(0, FALSE);
  m_List.SetFocus();
  return FALSE;  // the focus was set
}

BOOL CCoordinateSystemSetDlg::AskPassword() {
  CCoordinateSystemSetPasswordDlg prompt(this);
  if (prompt.DoModal() != IDOK) return FALSE;
  m_CoordinateSystem.SetPassword(prompt.m_strPassword);
  m_CoordinateSystem.SetPassword_Advance(prompt.m_strPassword);
  return TRUE;
}

void CCoordinateSystemSetDlg::OnOpenSelected() {
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  // GetNextItem gives -1 when nothing is selected, and this check turns that into doing nothing.
  if (row < 0 || row >= static_cast<int>(m_Items.size())) return;
  const CString path = m_Items[row].Path;
  // The password goes to the coordinate system before SetFileName and Read, so it is in place when
  // the file is read.
  if (Kind(path) == _T(".EP") && !AskPassword()) return;
  m_CoordinateSystem.SetFileName(path);
  // On a failed read the dialog stays open, though the coordinate system already holds the new
  // file name.
  if (!m_CoordinateSystem.Read()) {
    MessageBox(_T("读取坐标系统参数错误，请检查！"), _T("Warning"), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_CoordinateSystem.IsEncrypt()) {
    const SYSTEMTIME date = m_CoordinateSystem.GetLimitDate();
    CString text;
    text.Format(_T("加密文件密码匹配成功，使用截止日期：%d-%d-%d!"), date.wYear, date.wMonth, date.wDay);
    MessageBox(text, _T("Info"), MB_OK | MB_ICONINFORMATION);
  }
  m_strFileName = path;
  EndDialog(IDOK);
}

void CCoordinateSystemSetDlg::OnBrowse() {
  CSelectFileDlg chooser(this);
  for (const char16_t* filter : {u"*.SP", u"*.EP", u"*.DC", u"*.par"}) chooser.AddFilter(filter);
  if (chooser.DoModal() != IDOK) return;
  const CString path = chooser.GetFilePath();
  const CString kind = Kind(path);
  if (kind == _T(".DC")) {
    // A job file that gives nothing leaves the coordinate system as it was,
    // and the surveyor learns why the manager stays open.
    if (ImportJobFile(path)) {
      EndDialog(IDOK);
      return;
    }
    CString text;
    text.Format(_T("文件 '%s' 中没有坐标系统参数，请检查！"), path.GetString());
    MessageBox(text, _T("Warning"), MB_OK | MB_ICONWARNING);
    return;
  }
  // A ".par" file gives "PAR" from Kind, without the dot; a failed read closes nothing and shows
  // no message.
  if (kind == _T("PAR")) {
    m_CoordinateSystem.SetFileName(path);
    if (m_CoordinateSystem.Read()) EndDialog(IDOK);
    return;
  }
  if (kind == _T(".EP") && !AskPassword()) return;
  m_CoordinateSystem.SetFileName(path);
  // A failed ".SP" or ".EP" read leaves the dialog open without a message, unlike an open from the
  // list.
  if (!m_CoordinateSystem.Read()) return;
  if (m_CoordinateSystem.IsEncrypt()) {
    m_strFileName = path;
    const SYSTEMTIME date = m_CoordinateSystem.GetLimitDate();
    CString text;
    text.Format(_T("加密参数文件使用限制日期: %d-%d-%d!"), date.wYear, date.wMonth, date.wDay);
    MessageBox(text, _T("Warning"), MB_OK | MB_ICONINFORMATION);
  }
  EndDialog(IDOK);
}

BOOL CCoordinateSystemSetDlg::ImportJobFile(CString path) {
  // Checked before anything else, so a missing file leaves the coordinate system untouched.
  if (path.IsEmpty() || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  CoordinateSystem_Parameter par;
  m_CoordinateSystem.Initialize(par);
  // ParseJobFile changes par only when it returns TRUE, so SetCoordinateSystemPar runs only for a
  // file with at least one record.
  if (!ParseJobFile(path, par, ProjectsRoot())) return FALSE;
  m_CoordinateSystem.SetCoordinateSystemPar(par);
  return TRUE;
}
