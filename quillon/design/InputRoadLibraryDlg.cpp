/*
 * Lists the roads in RoadLibrary.SR, which SetDataPath reads, so SetDataPath must run before
 * DoModal. The extension of each road's file picks the design dialog that creates or edits it.
 * Append and the edit, delete and import handlers keep m_RoadLibrary.Items and the list rows in
 * step and set m_bModified. Save writes the library only after a change, on Cancel and before a
 * stake command. A stake command ends the dialog with IDOK, leaving the road in SelectedRoad and a
 * kind from 1 to 4 in StakeKind.
 */
#include "design/InputRoadLibraryDlg.h"

#include "common/SelectFileDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "design/InputRoadLibraryNewElementDlg.h"
#include "design/InputRoadLibraryNewLineElementDlg.h"
#include "platform/Numbers.h"
#include "res/RoadDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputRoadLibraryDlg, CDialog)
ON_BN_CLICKED(1044, OnNew)
ON_BN_CLICKED(1003, OnImport)
ON_BN_CLICKED(1031, OnEdit)
ON_BN_CLICKED(1045, OnDelete)
ON_BN_CLICKED(1013, OnStake)
ON_COMMAND(ID_ROAD_NEW_ELEMENT, OnNewElement)
ON_COMMAND(ID_ROAD_NEW_CROSSPOINT, OnNewCrossPoint)
ON_COMMAND(ID_ROAD_NEW_LINE_ELEMENT, OnNewLineElement)
ON_COMMAND_RANGE(ID_ROAD_STAKE_ROAD, ID_ROAD_STAKE_BUILD, OnStakeCommand)
ON_NOTIFY(NM_DBLCLK, 1127, OnDblClkList)
END_MESSAGE_MAP()

CInputRoadLibraryDlg::CInputRoadLibraryDlg(CWnd* parent) : CDialog(IDD_INPUT_ROAD_LIBRARY, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryDlg::SetDataPath(CString folder) {
  m_strDataPath = folder;
  // The items are emptied here and read from the data folder, not in OnInitDialog.
  m_RoadLibrary.Items.RemoveAll();
  m_RoadLibrary.ReadFile(folder + u"\\RoadLibrary.SR");
}

void CInputRoadLibraryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1127, m_List);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CInputRoadLibraryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  const int scale = g_ScreenMetrics[1];
  const struct {
    const char16_t* title;
    int width;
  } columns[] = {{u"#", 50}, {u"线名", 100}, {u"起点里程", 100}, {u"长度", 100}, {u"完整路径", 500}};
  // Widths are multiplied by g_ScreenMetrics[1]; at 2 the path column is 1000 wide.
  for (int c = 0; c < 5; ++c) m_List.InsertColumn(c, columns[c].title, LVCFMT_LEFT, columns[c].width * scale);
  m_List.SetExtendedStyle(0x39);
  m_ImageList.Create(IDB_ROAD_LIST, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  CString number;
  // Row i shows item i, and "#" is i + 1; later handlers rely on that row-to-item match.
  for (INT_PTR i = 0; i < m_RoadLibrary.Items.GetSize(); ++i) {
    number.Format(u"%d", static_cast<int>(i) + 1);
    m_List.InsertItem(static_cast<int>(i), number, 0);
    ShowRow(static_cast<int>(i), m_RoadLibrary.Items[i]);
    m_List.SetItemText(static_cast<int>(i), 4, m_RoadLibrary.Items[i].FilePath);
  }
  // ForStakeout has to be set before DoModal. Without it, Cancel is stretched from the stake
  // button's left edge to its own right edge, keeping its own top and height: stake at left 10 and
  // Cancel from 120 to 220 gives Cancel from 10 to 220.
  if (!ForStakeout) {
    // Outside stakeout the close button takes the stake button's place too.
    CWnd* stake = GetDlgItem(1013);
    CRect s, c;
    stake->GetWindowRect(&s);
    m_btnCancel.GetWindowRect(&c);
    ScreenToClient(&s);
    ScreenToClient(&c);
    stake->ShowWindow(SW_HIDE);
    m_btnCancel.MoveWindow(s.left, c.top, c.right - s.left, c.Height());
  }
  return TRUE;
}

// Fills columns 1 to 3. Callers set "#" through InsertItem and set the path column themselves.
void CInputRoadLibraryDlg::ShowRow(int row, const RoadLibraryItem& item) {
  CString text;
  m_List.SetItemText(row, 1, item.Name);
  text.Format(u"%.4f", item.StartMileage);
  m_List.SetItemText(row, 2, text);
  text.Format(u"%.3fm", item.Length);
  m_List.SetItemText(row, 3, text);
}

// Adds the road at the end of both the array and the list, so row and index stay equal; the first
// road gets "#" 1.
void CInputRoadLibraryDlg::Append(const RoadLibraryItem& item) {
  const int row = static_cast<int>(m_RoadLibrary.Items.GetSize());
  m_RoadLibrary.Items.Add(item);
  CString number;
  number.Format(u"%d", row + 1);
  m_List.InsertItem(row, number, 0);
  ShowRow(row, item);
  m_List.SetItemText(row, 4, item.FilePath);
  m_bModified = TRUE;
}

// Rewrites "#" after a row is removed so the numbers run 1 to n again.
void CInputRoadLibraryDlg::Renumber() {
  CString number;
  for (int i = 0; i < m_List.GetItemCount(); ++i) {
    number.Format(u"%d", i + 1);
    m_List.SetItemText(i, 0, number);
  }
}

int CInputRoadLibraryDlg::FirstSelectedRow() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  return pos ? m_List.GetNextSelectedItem(pos) : -1;
}

namespace {

// Every design dialog is called alike: folders, the road to load (none for
// a new road), a modal run, and after OK the saved road.
template <class Dialog>
BOOL RunRoadDialog(CWnd* parent, const CString& dataFolder, const CString& configFolder, RoadLibraryItem& item) {
  Dialog dlg(parent);
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  // An empty FilePath means a new road, so nothing is loaded into the dialog.
  if (!item.FilePath.IsEmpty()) dlg.SetRoadItem(item);
  if (dlg.DoModal() != IDOK) return FALSE;
  // The caller's item is replaced only after OK; on cancel it stays as it was.
  item = dlg.GetRoadItem();
  return TRUE;
}

}  // namespace

// kind is the three-character upper-case extension with its dot. Any other value returns FALSE
// without opening a dialog.
BOOL CInputRoadLibraryDlg::RunDesignDialog(const CString& kind, RoadLibraryItem& item) {
  if (kind == u".LE")
    return RunRoadDialog<CInputRoadLibraryNewLineElementDlg>(this, m_strDataPath, m_strConfigPath, item);
  if (kind == u".RE")
    return RunRoadDialog<CInputRoadLibraryNewElementDlg>(this, m_strDataPath, m_strConfigPath, item);
  if (kind == u".RP")
    return RunRoadDialog<CInputRoadLibraryNewCrossPointDlg>(this, m_strDataPath, m_strConfigPath, item);
  return FALSE;
}

// Both submenus open at the New button, including the stake menu. The menu's bottom edge sits 10
// below the button's bottom, 6 left of its left edge.
void CInputRoadLibraryDlg::PopupAtNewButton(int submenu) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_ROAD_LIBRARY)) return;
  CMenu* popup = menu.GetSubMenu(submenu);
  if (!popup) return;
  CRect r;
  GetDlgItem(1044)->GetWindowRect(&r);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, r.left - 6, r.bottom + 10, this);
}

void CInputRoadLibraryDlg::OnNew() { PopupAtNewButton(0); }

void CInputRoadLibraryDlg::OnNewElement() {
  RoadLibraryItem item;
  if (RunDesignDialog(u".RE", item)) Append(item);
}

void CInputRoadLibraryDlg::OnNewCrossPoint() {
  RoadLibraryItem item;
  if (RunDesignDialog(u".RP", item)) Append(item);
}

void CInputRoadLibraryDlg::OnNewLineElement() {
  RoadLibraryItem item;
  if (RunDesignDialog(u".LE", item)) Append(item);
}

// Uses the row directly as the item index, relying on rows matching items. The last three
// characters, upper-cased, pick the dialog: "road.re" gives ".RE". Paths of two characters or
// fewer are ignored.
void CInputRoadLibraryDlg::OnEdit() {
  const int row = FirstSelectedRow();
  if (row < 0 || row >= m_RoadLibrary.Items.GetSize()) return;
  RoadLibraryItem item = m_RoadLibrary.Items[row];
  if (item.FilePath.GetLength() <= 2) return;
  CString kind = item.FilePath.Right(3);
  kind.MakeUpper();
  if (!RunDesignDialog(kind, item)) return;
  m_RoadLibrary.Items[row] = item;
  ShowRow(row, item);
  m_bModified = TRUE;
}

void CInputRoadLibraryDlg::OnDblClkList(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

// With a selection, the item comes from the "#" text, which Renumber keeps at row + 1. With none,
// it asks and then clears both the list and the array.
void CInputRoadLibraryDlg::OnDelete() {
  const int row = FirstSelectedRow();
  if (row >= 0) {
    const int i = _ttoi(m_List.GetItemText(row, 0)) - 1;
    if (i < 0 || i >= m_RoadLibrary.Items.GetSize()) return;
    m_RoadLibrary.Items.RemoveAt(i);
    m_List.DeleteItem(row);
    Renumber();
    m_bModified = TRUE;
    return;
  }
  if (MessageBox(u"确定删除所有线路?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_List.DeleteAllItems();
  m_RoadLibrary.Items.RemoveAll();
  m_bModified = TRUE;
}

// ".IP" and ".XY" point lists are first converted into an ".RP" design, and the converted path
// replaces the picked one. After that, only ".RE" and ".RP" go on to their design dialog, and a
// road is added only when that dialog ends with OK.
void CInputRoadLibraryDlg::OnImport() {
  CSelectFileDlg files(this);
  files.SetSaveMode(0);
  for (const char16_t* filter : {u"*.RE", u"*.RP", u"*.IP", u"*.XY"}) files.AddFilter(filter);
  files.SetDefaultExt(u".RE");
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  RoadLibraryItem item;
  item.FilePath = files.GetFilePath();
  if (item.FilePath.GetLength() <= 2) return;
  CString kind = item.FilePath.Right(3);
  kind.MakeUpper();
  if (kind == u".IP" || kind == u".XY") {
    // A design of the same name is not replaced without asking.
    const CString target = PointListTargetPath(item.FilePath);
    // Failing GetFileAttributes counts as no existing file, so there is nothing to ask.
    if (::GetFileAttributes(target) != INVALID_FILE_ATTRIBUTES &&
        MessageBox(u"文件已存在，是否覆盖?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
      return;
    CString converted;
    if (!ConvertPointListToRP(item.FilePath, kind == u".XY", converted)) {
      design::Warn(this, u"导入文件失败！");
      return;
    }
    item.FilePath = converted;
    kind = u".RP";
  }
  if (kind != u".RE" && kind != u".RP") return;
  if (RunDesignDialog(kind, item)) Append(item);
}

// Writes only after a change and clears the flag, so Cancel after a stake attempt doesn't write
// again.
void CInputRoadLibraryDlg::Save() {
  if (!m_bModified) return;
  m_RoadLibrary.SaveFile(m_strDataPath + u"\\RoadLibrary.SR");
  m_bModified = FALSE;
}

// Cancel also saves, so library changes are kept however the dialog closes.
void CInputRoadLibraryDlg::OnCancel() {
  UpdateData(TRUE);
  Save();
  EndDialog(IDCANCEL);
}

void CInputRoadLibraryDlg::OnStake() { PopupAtNewButton(1); }

// Maps the four stake commands to kinds 1 to 4, so ID_ROAD_STAKE_SECTION gives 3. It saves before
// checking the selection, and it accepts the road only when its file still exists; otherwise the
// dialog stays open.
void CInputRoadLibraryDlg::OnStakeCommand(UINT id) {
  int kind = 0;
  switch (id) {
    case ID_ROAD_STAKE_ROAD:
      kind = 1;
      break;
    case ID_ROAD_STAKE_POINTS:
      kind = 2;
      break;
    case ID_ROAD_STAKE_SECTION:
      kind = 3;
      break;
    case ID_ROAD_STAKE_BUILD:
      kind = 4;
      break;
    default:
      return;
  }
  UpdateData(TRUE);
  Save();
  const int row = FirstSelectedRow();
  if (row < 0 || row >= m_RoadLibrary.Items.GetSize()) {
    MessageBox(u"没有选中，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  SelectedRoad = m_RoadLibrary.Items[row];
  if (::GetFileAttributes(SelectedRoad.FilePath) == INVALID_FILE_ATTRIBUTES) {
    MessageBox(u"选择的文件不存在，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  StakeKind = kind;
  EndDialog(IDOK);
}
