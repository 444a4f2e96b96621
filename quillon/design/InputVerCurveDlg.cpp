/*
 * Manages the list of vertical curve profiles held in m_Library, which is read from ListPath when
 * the data path is set. List rows follow Items by index, with a one-based number in column 0.
 * Changes set Modified and are saved when the dialog ends by stakeout or cancel, while importing a
 * single ".VR" saves at once. Stakeout reads the selected profile into ProfileElements, gives it
 * to the frame and closes the dialog.
 */
#include "design/InputVerCurveDlg.h"

#include "common/SelectFileDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/DesignFrameLink.h"
#include "design/DesignText.h"
#include "design/InputVerCurveLibraryNewDlg.h"
#include "platform/Numbers.h"
#include "res/VerCurveDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputVerCurveDlg, CDialog)
  ON_BN_CLICKED(1044, OnNew)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1063, OnImport)
  ON_BN_CLICKED(1013, OnStakeout)
END_MESSAGE_MAP()

CInputVerCurveDlg::CInputVerCurveDlg(CWnd* parent) : CDialog(IDD_INPUT_VERCURVE, parent) { RegisterVerCurveDialogs(); }

// Must run before DoModal, because OnInitDialog fills the rows from m_Library.
void CInputVerCurveDlg::SetDataPath(CString folder) {
  m_strDataPath = folder;
  m_Library.ReadFile(ListPath());
}

void CInputVerCurveDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1233, m_List);
  DDX_Control(dx, 1013, m_btnStakeout);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CInputVerCurveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6], s = g_ScreenMetrics[1];
  m_btnStakeout.SetIcon(211, cx, cy);
  m_btnClose.SetIcon(209, cx, cy);
  m_List.InsertColumn(0, u"#", LVCFMT_LEFT, 50 * s);
  m_List.InsertColumn(1, u"线名", LVCFMT_LEFT, 100 * s);
  m_List.InsertColumn(2, u"完整路径", LVCFMT_LEFT, 500 * s);
  m_List.SetExtendedStyle(0x39);
  m_ImageList.Create(IDB_PROFILE_LIST, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  for (INT_PTR i = 0; i < m_Library.Items.GetSize(); ++i) AddRow(m_Library.Items[i]);
  // Without stakeout the stake button is hidden, and the close button is stretched from the stake
  // button's left edge to its own right edge.
  if (!ForStakeout) {
    // Without stakeout the close button takes the stake button's place.
    CRect stake, close;
    m_btnStakeout.GetWindowRect(&stake);
    m_btnClose.GetWindowRect(&close);
    ScreenToClient(&stake);
    ScreenToClient(&close);
    m_btnStakeout.ShowWindow(SW_HIDE);
    m_btnClose.MoveWindow(stake.left, close.top, close.right - stake.left, close.Height());
  }
  return TRUE;
}

void CInputVerCurveDlg::AddRow(const VerCurveLibraryItem& item) {
  const int row = m_List.GetItemCount();
  CString n;
  n.Format(u"%d", row + 1);
  m_List.InsertItem(row, n, 0);
  m_List.SetItemText(row, 1, item.Name);
  m_List.SetItemText(row, 2, item.FilePath);
}

int CInputVerCurveDlg::Selected() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  // A row beyond the library's items counts as no selection.
  return row < m_Library.Items.GetSize() ? row : -1;
}

void CInputVerCurveDlg::OnNew() {
  CInputVerCurveLibraryNewDlg dlg(this);
  dlg.SetPath(m_strDataPath);
  dlg.SetCurveType(0);
  if (dlg.DoModal() != IDOK) return;
  m_Library.Items.Add(dlg.GetLibraryItem());
  AddRow(dlg.GetLibraryItem());
  Modified = TRUE;
}

void CInputVerCurveDlg::OnEdit() {
  const int i = Selected();
  if (i < 0) return;
  const VerCurveLibraryItem item = m_Library.Items[i];
  CInputVerCurveLibraryNewDlg dlg(this);
  // The profile's own folder: the path up to its last backslash.
  dlg.SetPath(item.FilePath.Left(item.FilePath.ReverseFind(u'\\') + 1));
  dlg.m_strName = item.Name;
  dlg.SetCurveType(item.CurveType);
  if (dlg.DoModal() != IDOK) return;
  m_Library.Items[i] = dlg.GetLibraryItem();
  Modified = TRUE;
}

void CInputVerCurveDlg::OnDelete() {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (pos) {
    const int row = m_List.GetNextSelectedItem(pos);
    // The item index comes from the number text in column 0, minus one; the remaining rows are
    // then renumbered from 1.
    const int i = _ttoi(m_List.GetItemText(row, 0)) - 1;
    if (i < 0 || i >= m_Library.Items.GetSize()) return;
    m_Library.Items.RemoveAt(i);
    m_List.DeleteItem(i);
    CString n;
    for (int j = 0; j < m_List.GetItemCount(); ++j) {
      n.Format(u"%d", j + 1);
      m_List.SetItemText(j, 0, n);
    }
    Modified = TRUE;
    return;
  }
  // With nothing selected, Delete asks once and then clears every profile.
  if (MessageBox(u"确定删除所有线路?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_List.DeleteAllItems();
  m_Library.Items.RemoveAll();
  Modified = TRUE;
}

void CInputVerCurveDlg::OnImport() {
  CSelectFileDlg files(this);
  files.SetSaveMode(0);
  files.AddFilter(u"*.VCR");
  files.AddFilter(u"*.VR");
  files.SetDefaultExt(u".VR");
  if (files.DoModal() != IDOK) return;
  const CString path = files.GetFilePath();
  if (path.IsEmpty()) return;
  // Only a path ending in "VR", in any case, is added as one profile; ".VCR" files are read as
  // whole lists and appended.
  if (CString(path.Right(2)).MakeUpper() == u"VR") {
    VerCurveLibraryItem item;
    const CString file = path.Mid(path.ReverseFind(u'\\') + 1);
    // The last three characters are cut, so "road1.VR" is named "road1".
    item.Name = file.Left(file.GetLength() - 3);
    item.FilePath = path;
    m_Library.Items.Add(item);
    AddRow(item);
    m_Library.SaveFile(ListPath());
  } else {
    CVerCurveLibrary other;
    // A list that cannot be read adds nothing and leaves Modified as it was.
    if (!other.ReadFile(path)) return;
    for (INT_PTR i = 0; i < other.Items.GetSize(); ++i) {
      m_Library.Items.Add(other.Items[i]);
      AddRow(other.Items[i]);
    }
  }
  Modified = TRUE;
}

void CInputVerCurveDlg::OnStakeout() {
  const int i = Selected();
  if (i < 0) {
    MessageBox(u"没有选中，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const CString path = m_Library.Items[i].FilePath;
  // A missing file only warns; the dialog stays open.
  if (!design::FileExists(path)) {
    MessageBox(u"选择的文件不存在，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  ReadVerCurveProfile(path, ProfileElements);
  design::SetFrameVerProfile(ProfileElements);
  // Pending changes are saved before closing, as OnCancel also does.
  if (Modified) {
    m_Library.SaveFile(ListPath());
    Modified = FALSE;
  }
  EndDialog(IDOK);
}

void CInputVerCurveDlg::OnCancel() {
  if (Modified) {
    m_Library.SaveFile(ListPath());
    Modified = FALSE;
  }
  EndDialog(IDCANCEL);
}
