/*
 * Lists a road's intersection points and edits them through the point dialog, keeping the design's
 * CrossPoints array and the list rows at the same indices. SaveAndCompute names and files the
 * design as .RP, computes it into a .TDFE next to it, and copies the start station and length into
 * the library item. LoadComputed also loads that computed road, which coordinate export and stake
 * addition need. Add, edit and delete first read the form and then pass their action's text to
 * RefuseInPointModes, which can stop them.
 */
#include "design/InputRoadLibraryNewCrossPointDlg.h"

#include "common/HelpDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputRoadLibraryNewAddStakeDlg.h"
#include "design/InputRoadLibraryNewCrossPointAddDlg.h"
#include "res/RoadDialogs.h"
#include "shell/FrameServices.h"

namespace {

const char16_t* const kCrossPointHelp =
    u"交点法：\r\n    1. 起点和终点只输入北坐标和东坐标，不需输入半径和左右缓曲长参数。\r\n    2. "
    u"其它交点需要输入北坐标和东坐标、左缓曲长、半径、右缓曲长。\r\n    3. "
    u"起点或者第二个交点必须输入桩号，其他交点的桩号无需输入，软件会自动计算。\r\n\r\n注意:\r\n    1. "
    u"无论是交点法还是元素法，出现断链的情况，一定要分段处理，从断链处分段。\r\n    2. "
    u"如果分段处理，后一段的起点里程，需要使用该段第一个交点下的HZ点里程减第二切线长得到，"
    u"使用第一交点的ZH点里程加第二切线长是错误的。\r\n";

}  // namespace

BEGIN_MESSAGE_MAP(CInputRoadLibraryNewCrossPointDlg, CRoadEntryDlg)
ON_BN_CLICKED(1062, OnAdd)
ON_BN_CLICKED(1031, OnEdit)
ON_BN_CLICKED(1045, OnDelete)
ON_BN_CLICKED(1118, OnMap)
ON_BN_CLICKED(1024, OnExport)
ON_COMMAND(ID_ROAD_CROSSPOINT_EXPORT_FILE, OnExportRoadFile)
ON_COMMAND(ID_ROAD_CROSSPOINT_EXPORT_COORDINATES, OnExportCoordinates)
ON_BN_CLICKED(1132, OnAddStake)
ON_BN_CLICKED(1019, OnHelp)
ON_BN_CLICKED(1211, OnListPoints)
ON_BN_CLICKED(1212, OnListKeyPoints)
ON_BN_CLICKED(1213, OnListComputedPoints)
END_MESSAGE_MAP()

CInputRoadLibraryNewCrossPointDlg::CInputRoadLibraryNewCrossPointDlg(CWnd* parent)
    : CRoadEntryDlg(IDD_INPUT_ROAD_LIBRARY_NEW_CROSSPOINT, parent) {
  RegisterRoadDialogs();
}

// A new road has no file path, reads nothing and returns 0; otherwise the result is that of
// reading its design file.
int CInputRoadLibraryNewCrossPointDlg::SetRoadItem(RoadLibraryItem item) {
  m_RoadItem = item;
  if (item.FilePath.IsEmpty()) return 0;
  return m_Design.LibraryFile_Read(item.FilePath);
}

void CInputRoadLibraryNewCrossPointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1129, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1024, m_btnExport);
  DDX_Control(dx, 1006, m_editName);
  DDX_Text(dx, 1006, m_strName);
  // The radio buttons 1211 to 1213 set m_nListMode to 0, 1 or 2, in the same order as their
  // handlers for points, key points and computed points.
  DDX_Radio(dx, 1211, m_nListMode);
}

BOOL CInputRoadLibraryNewCrossPointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  m_List.SetExtendedStyle(0x39);
  // The image list only gives the rows their height.
  m_ImageList.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_strName = m_Design.RoadName;
  FillPointRows();
  UpdateData(FALSE);
  return TRUE;
}

void CInputRoadLibraryNewCrossPointDlg::FillPointRows() {
  SetColumns({{u"序号", 58},
              {u"交点名", 100},
              {u"北坐标", 120},
              {u"东坐标", 120},
              {u"左缓曲长", 100},
              {u"半径", 100},
              {u"右缓曲长", 100},
              {u"桩号", 100}});
  CString number;
  // Row i shows CrossPoints[i] and is numbered i + 1.
  for (INT_PTR i = 0; i < m_Design.CrossPoints.GetSize(); ++i) {
    number.Format(u"%d", static_cast<int>(i + 1));
    m_List.InsertItem(static_cast<int>(i), number);
    ShowRow(static_cast<int>(i), m_Design.CrossPoints[i]);
  }
}

void CInputRoadLibraryNewCrossPointDlg::ShowRow(int row, const Road_CrossPoint& p) {
  m_List.SetItemText(row, 1, p.Point.Name);
  m_List.SetItemText(row, 2, design::Number4(p.Point.Coord.x));
  m_List.SetItemText(row, 3, design::Number4(p.Point.Coord.y));
  m_List.SetItemText(row, 4, design::Number4(p.LeftSpiralLength));
  m_List.SetItemText(row, 5, design::Number4(p.Radius));
  m_List.SetItemText(row, 6, design::Number4(p.RightSpiralLength));
  m_List.SetItemText(row, 7, design::Number4(p.Mileage));
}

void CInputRoadLibraryNewCrossPointDlg::OnAdd() {
  // UpdateData runs first so the name and list mode are current. The point is added only after the
  // dialog's OK.
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下增加数据")) return;
  int selected = SelectedRow();
  CInputRoadLibraryNewCrossPointAddDlg dlg(this);
  // The new point starts from the design's initial values, and its coordinates count as unset
  // until picked.
  m_Design.InitializeRoadCrossPoint(dlg.m_CrossPoint);
  if (dlg.DoModal() != IDOK) return;
  const Road_CrossPoint p = dlg.GetCrossPoint();
  auto& points = m_Design.CrossPoints;
  const int rowsBefore = m_List.GetItemCount();
  int row;
  // With no valid selection the point is appended; otherwise it goes right after the selected one.
  // For example, with 4 points and row 1 selected it becomes index 2, and with row 3 selected it
  // is appended as index 4.
  if (selected < 0 || selected >= points.GetSize()) {
    points.Add(p);
    row = rowsBefore;
  } else {
    if (selected + 1 >= points.GetSize())
      points.Add(p);
    else
      points.InsertAt(selected + 1, p);
    row = selected + 1;
  }
  CString number;
  number.Format(u"%d", rowsBefore + 1);
  m_List.InsertItem(row, number);
  ShowRow(row, p);
  // Clears every row's selection so that only the new row ends up selected and focused, and a
  // further addition goes after it.
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  m_List.RedrawItems(row, row);
  m_List.EnsureVisible(row, FALSE);
}

void CInputRoadLibraryNewCrossPointDlg::OnEdit() {
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下编辑数据")) return;
  const int row = SelectedRow();
  // The row must exist in both the list and the array.
  if (row < 0 || row >= m_List.GetItemCount() || row >= m_Design.CrossPoints.GetSize()) return;
  CInputRoadLibraryNewCrossPointAddDlg dlg(this);
  dlg.SetCrossPoint(m_Design.CrossPoints[row]);
  if (dlg.DoModal() != IDOK) return;
  // The design changes only after OK, and the row is redrawn from the stored point.
  m_Design.CrossPoints[row] = dlg.GetCrossPoint();
  ShowRow(row, m_Design.CrossPoints[row]);
}

void CInputRoadLibraryNewCrossPointDlg::OnDelete() {
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下删除数据")) return;
  if (m_List.GetItemCount() == 0) return;
  const int row = SelectedRow();
  if (row < 0 || row >= m_Design.CrossPoints.GetSize()) return;
  m_Design.CrossPoints.RemoveAt(row);
  m_List.DeleteItem(row);
}

// The form is read, the name taken and the design filed before computing. The computed file's path
// is the item's file path with .TDFE appended.
BOOL CInputRoadLibraryNewCrossPointDlg::SaveAndCompute() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!TakeName() || !FileDesign()) return FALSE;
  // Only a result of 1 counts as computed; the item's station and length are copied only after
  // that.
  if (m_Design.RPtoTDFE(m_RoadItem.FilePath + u".TDFE") != 1) {
    design::Warn(this, u"线路计算错误，请检查！");
    return FALSE;
  }
  m_RoadItem.StartMileage = m_Design.StartMileage;
  m_RoadItem.Length = m_Design.TotalLength;
  return TRUE;
}

BOOL CInputRoadLibraryNewCrossPointDlg::LoadComputed(const char16_t* loadFailure) {
  if (!SaveAndCompute()) return FALSE;
  // Unloads any earlier computed road before loading the fresh file.
  m_Road.UnLoad();
  if (m_Road.LoadTDFEFile(m_RoadItem.FilePath + u".TDFE") == 1) return TRUE;
  design::Warn(this, loadFailure);
  return FALSE;
}

void CInputRoadLibraryNewCrossPointDlg::OnListPoints() {
  if (!UpdateData(TRUE)) return;
  // Rebuilds the columns and rows from the design's points.
  FillPointRows();
}

void CInputRoadLibraryNewCrossPointDlg::OnExport() {
  // Shows submenu 1 of the intersection-point menu at the export button; its commands reach
  // OnExportRoadFile and OnExportCoordinates.
  design::PopupAtButton(this, IDR_MENU_ROAD_CROSSPOINT, 1, m_btnExport);
}

void CInputRoadLibraryNewCrossPointDlg::OnExportCoordinates() {
  if (!LoadComputed(u"线路加载错误，不能导出坐标数据！")) return;
  // The intersection-point road exports its stakes at the entered side offset.
  design::ExportRoadCoordinates(this, m_Design, m_Road, TRUE);
}

void CInputRoadLibraryNewCrossPointDlg::OnAddStake() {
  if (!LoadComputed(u"线路加载错误，不能计算加桩！")) return;
  // TRUE asks for review before storing. The stake name uses the road name read from the form.
  design::AddRoadStake(this, m_Road, m_strName, TRUE);
}

void CInputRoadLibraryNewCrossPointDlg::OnHelp() {
  CHelpDlg help(this);
  // Help text on the entry rules for intersection points and on splitting a road at chain breaks.
  help.m_strHelpText = kCrossPointHelp;
  help.DoModal();
}
