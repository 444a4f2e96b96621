/*
 * Shows a directory tree with no files and keeps the selected item's path, with a backslash added,
 * in m_strPath.
 */
#include "common/SelectFolderDlg.h"

#include "res/ChooserDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CSelectFolderDlg, CDialog)
  ON_NOTIFY(TVN_SELCHANGED, IDC_DIR_TREE, OnSelChangedTree)
END_MESSAGE_MAP()

CSelectFolderDlg::CSelectFolderDlg(CWnd* parent) : CDialog(IDD_SELECT_FOLDER, parent) { RegisterChooserDialogs(); }

void CSelectFolderDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_DIR_TREE, m_tree);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CSelectFolderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // An empty pattern matches no file, so only folders are listed.
  m_tree.ClearFileFilters();
  m_tree.AddFileFilter(_T(""));
  m_tree.ShowTree(_T(""), TRUE);
  if (HTREEITEM top = m_tree.GetRootItem()) m_tree.Expand(top, TVE_EXPAND);
  return TRUE;
}

void CSelectFolderDlg::OnSelChangedTree(NMHDR* hdr, LRESULT* result) {
  auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
  // Example: an item whose path is "D:\Data" gives "D:\Data\". A selection with no item keeps the
  // last path, so a dialog where nothing was chosen leaves m_strPath empty.
  if (nm->itemNew) m_strPath.Format(_T("%s\\"), m_tree.GetItemPath(nm->itemNew).GetString());
  *result = 0;
}
