/*
 * Browses folders in a directory tree to pick an existing file or, in save mode, to name a new
 * one. AddFilter gathers patterns before the dialog opens, and OnInitDialog lists them as one
 * type. OnSelChangedTree turns the chosen item into m_strPath and the name box. OnOK completes the
 * name with the default extension and joins it to the folder.
 */
#include "common/SelectFileDlg.h"

#include "platform/File.h"
#include "res/ChooserDialogs.h"
#include "shell/FrameServices.h"

namespace {
bool IsFolderOrUnreadable(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  // A path that cannot be read is treated like a folder, never as a file.
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name ends with the extension and is longer than it (any case).
bool EndsWithExt(const CString& name, const CString& ext) {
  // Example: ext ".dat" gives true for "a.dat" but false for ".dat", which would leave no name.
  if (ext.IsEmpty() || ext.GetLength() >= name.GetLength()) return false;
  return name.Right(ext.GetLength()).CompareNoCase(ext) == 0;
}

// A name that would leave the chosen folder or name no file.
bool IsUnsafeName(const CString& name) {
  return name.FindOneOf(_T("\\/:*?\"<>|")) >= 0 || name == _T(".") || name == _T("..");
}
}  // namespace

BEGIN_MESSAGE_MAP(CSelectFileDlg, CDialog)
  ON_NOTIFY(TVN_SELCHANGED, IDC_DIR_TREE, OnSelChangedTree)
  ON_CBN_SELCHANGE(IDC_FILE_TYPE, OnTypeChanged)
END_MESSAGE_MAP()

CSelectFileDlg::CSelectFileDlg(CWnd* parent) : CDialog(IDD_SELECT_FILE, parent) { RegisterChooserDialogs(); }

void CSelectFileDlg::AddFilter(const CString& pattern) {
  m_patterns.Add(pattern);
  m_tree.AddFileFilter(pattern);
}

void CSelectFileDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_DIR_TREE, m_tree);
  DDX_Control(dx, IDC_FILE_NAME, m_editName);
  DDX_Control(dx, IDC_FILE_TYPE, m_comboType);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, IDC_FILE_NAME, m_strName);
}

BOOL CSelectFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);

  m_tree.ShowTree(_T(""), TRUE);
  if (HTREEITEM top = m_tree.GetRootItem()) m_tree.Expand(top, TVE_EXPAND);

  m_comboType.ResetContent();
  CString files = _T("Files");
  if (m_patterns.GetSize() > 0) {
    files += _T("(");
    // Example: patterns *.txt and *.csv give "Files(*.txt;*.csv)"; with no patterns the entry is
    // just "Files".
    for (INT_PTR i = 0; i < m_patterns.GetSize(); ++i) {
      if (i > 0) files += _T(";");
      files += m_patterns[i];
    }
    files += _T(")");
  }
  m_comboType.AddString(files);
  if (m_bAllFiles) m_comboType.AddString(_T("All Files(*.*)"));
  m_comboType.SetCurSel(0);

  // Only save mode lets the name be typed. In open mode OK stays disabled until a file is picked.
  m_editName.EnableWindow(m_bSaveMode);
  if (m_bSaveMode) {
    m_btnOK.SetWindowText(_T("确定"));
    SetWindowText(_T("确定"));
  } else {
    m_btnOK.EnableWindow(FALSE);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CSelectFileDlg::OnSelChangedTree(NMHDR* hdr, LRESULT* result) {
  auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
  *result = 0;
  UpdateData(TRUE);
  m_strPath = m_tree.GetItemPath(nm->itemNew);
  const CString text = nm->itemNew ? m_tree.GetItemText(nm->itemNew) : CString();
  if (!m_bSaveMode) {
    // In open mode, picking a folder clears the name and disables OK. In save mode, a folder
    // leaves the typed name, a file takes its name, and the default extension is removed for
    // editing.
    m_strName = IsFolderOrUnreadable(m_strPath) ? CString() : text;
    m_strName.Trim();
    m_btnOK.EnableWindow(!m_strName.IsEmpty());
  } else {
    if (!IsFolderOrUnreadable(m_strPath)) m_strName = text;
    if (EndsWithExt(m_strName, m_strDefaultExt))
      m_strName = m_strName.Left(m_strName.GetLength() - m_strDefaultExt.GetLength());
  }
  UpdateData(FALSE);
}

void CSelectFileDlg::OnTypeChanged() {
  m_tree.ClearFileFilters();
  // Index 1 exists only when the All Files entry was added.
  if (m_comboType.GetCurSel() == 1 && m_bAllFiles) {
    m_tree.AddFileFilter(_T("*.*"));
  } else {
    for (INT_PTR i = 0; i < m_patterns.GetSize(); ++i) m_tree.AddFileFilter(m_patterns[i]);
    if (m_patterns.GetSize() == 0) return;
  }
  // Re-reads the folders along the current path with the new filter.
  m_tree.SelectPath(m_strPath.IsEmpty() ? CString(_T("\\")) : m_strPath);
}

void CSelectFileDlg::OnOK() {
  UpdateData(TRUE);
  if (m_bSaveMode) {
    if (m_strName.IsEmpty()) return;
    if (IsUnsafeName(m_strName)) {
      MessageBox(_T("文件名无效!"), nullptr, MB_OK | MB_ICONWARNING);
      return;
    }
    if (!EndsWithExt(m_strName, m_strDefaultExt)) m_strName += m_strDefaultExt;
    if (IsFolderOrUnreadable(m_strPath)) {
      CString path;
      path.Format(_T("%s\\%s"), m_strPath.GetString(), m_strName.GetString());
      m_strPath = path;
    } else {
      // A file was picked: its folder part, up to and including the last backslash, is kept and
      // the name replaces the rest. A path with no backslash becomes the name alone.
      m_strPath = m_strPath.Left(m_strPath.ReverseFind(_T('\\')) + 1) + m_strName;
    }
  }
  EndDialog(IDOK);
}
