/*
 * Edits a road entered by elements: a start point followed by lines, circular curves and spirals,
 * shown in a list whose rows match the design's Elements array. The point comes from the
 * coordinate dialog and the other elements from the three element dialogs, and new ones go after
 * the selected row. SaveAndCompute files the design with its start station, checks the element
 * order and builds the alignment and its .TDFE. It may then replace the rows with computed ones
 * showing each element's end coordinates, azimuth, turn and station. The radio buttons switch back
 * to the input rows or to point lists.
 */
#include "design/InputRoadLibraryNewElementDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/HelpDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputRoadLibraryNewElementAddDlg.h"
#include "res/CurveDialogs.h"
#include "res/RoadDialogs.h"
#include "shell/FrameServices.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const char16_t* const kElementHelp =
    u"元素法：\r\n    点: 第一个元素必须是点，且除了第一个元素外，后面的元素均不能为点。\r\n    直线: "
    u"第二个元素必须是直线，长度可以为零，但必须输入方位角。\r\n    缓曲: 缓曲只需输入缓曲长。\r\n    圆曲: "
    u"圆曲需要输入半径和长度。曲线左偏时，半径为负；曲线右偏时，半径为正。\r\n\r\n注意:\r\n    "
    u"1.无论是交点法还是元素法，出现断链的情况，一定要分段处理，从断链处分段。\r\n    "
    u"2.若分段处理，后一段的起点里程，需要使用该段第一个交点下的HZ点里程减第二切线长得到，"
    u"使用第一交点的ZH点里程加第二切线长是错误的。\r\n";

// Row images of bitmap 131 by element type: point 3, line 0, curve 1, spiral 2.
int ImageOf(int type) { return type == 1 ? 3 : type - 2; }

}  // namespace

BEGIN_MESSAGE_MAP(CInputRoadLibraryNewElementDlg, CRoadEntryDlg)
ON_BN_CLICKED(1062, OnAdd)
ON_COMMAND(ID_ROAD_ADD_LINE, OnAddLine)
ON_COMMAND(ID_ROAD_ADD_CURVE, OnAddCurve)
ON_COMMAND(ID_ROAD_ADD_SPIRAL, OnAddSpiral)
ON_BN_CLICKED(1031, OnEdit)
ON_BN_CLICKED(1045, OnDelete)
ON_BN_CLICKED(1118, OnMap)
ON_BN_CLICKED(1024, OnExport)
ON_COMMAND(ID_ROAD_EXPORT_FILE, OnExportRoadFile)
ON_COMMAND(ID_ROAD_EXPORT_COORDINATES, OnExportCoordinates)
ON_BN_CLICKED(1132, OnAddStake)
ON_BN_CLICKED(1019, OnHelp)
ON_BN_CLICKED(1211, OnListElements)
ON_BN_CLICKED(1212, OnListKeyPoints)
ON_BN_CLICKED(1213, OnListComputedPoints)
END_MESSAGE_MAP()

CInputRoadLibraryNewElementDlg::CInputRoadLibraryNewElementDlg(CWnd* parent)
    : CRoadEntryDlg(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT, parent) {
  RegisterRoadDialogs();
  RegisterCurveDialogs();
}

int CInputRoadLibraryNewElementDlg::SetRoadItem(RoadLibraryItem item) {
  m_RoadItem = item;
  // An empty file path means a new road: nothing is read and 0 is returned.
  if (item.FilePath.IsEmpty()) return 0;
  return m_Design.LibraryFile_Read(item.FilePath);
}

void CInputRoadLibraryNewElementDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  ExchangeElementControls(dx, m_btnAdd, m_btnExport, m_editStartMileage, m_dStartMileage);
}

BOOL CInputRoadLibraryNewElementDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // StartElementDialog receives the design and the start station before the rows are filled and
  // the form is shown.
  StartElementDialog(m_Design, m_dStartMileage);
  FillInputRows();
  UpdateData(FALSE);
  return TRUE;
}

void CInputRoadLibraryNewElementDlg::InsertColumns() {
  SetColumns({{u"元素", 58},
              {u"北坐标", 120},
              {u"东坐标", 120},
              {u"方位角", 100},
              {u"长度", 100},
              {u"半径", 100},
              {u"转角", 120},
              {u"桩号", 100}});
}

void CInputRoadLibraryNewElementDlg::FillInputRows() {
  InsertColumns();
  // Each element is appended at the end of the list and numbered by the current row count.
  for (INT_PTR i = 0; i < m_Design.Elements.GetSize(); ++i)
    ShowInputRow(m_List.GetItemCount(), m_Design.Elements[i], true);
}

void CInputRoadLibraryNewElementDlg::ShowInputRow(int row, const Road_Element& e, bool insert) {
  // Types outside 1 to 4 get no row.
  if (e.Type < 1 || e.Type > 4) return;
  if (insert) {
    CString number;
    number.Format(u"%d", m_List.GetItemCount() + 1);
    m_List.InsertItem(row, number, ImageOf(e.Type));
  }
  // Only the columns for the element's own inputs are filled: coordinates for a point, azimuth and
  // length for a line, length and radius for a curve, length for a spiral.
  switch (e.Type) {
    case 1:
      m_List.SetItemText(row, 1, design::Number4(e.Point.Coord.x));
      m_List.SetItemText(row, 2, design::Number4(e.Point.Coord.y));
      break;
    case 2:
      m_List.SetItemText(row, 3, design::AngleText(e.Azimuth));
      m_List.SetItemText(row, 4, design::Number4(e.Length));
      break;
    case 3:
      m_List.SetItemText(row, 4, design::Number4(e.Length));
      m_List.SetItemText(row, 5, design::Number4(e.Radius));
      break;
    default:
      m_List.SetItemText(row, 4, design::Number4(e.Length));
      break;
  }
}

void CInputRoadLibraryNewElementDlg::FillComputedRows() {
  // The computed rows come from m_Road, the alignment built by SaveAndCompute, not from the
  // design's inputs.
  m_List.DeleteAllItems();
  CString text;
  for (INT_PTR i = 0; i < m_Road.Elements.GetSize(); ++i) {
    const CRoadElement& e = m_Road.Elements[i];
    if (e.Type < 1 || e.Type > 4) continue;
    const int row = m_List.GetItemCount();
    text.Format(u"%d", row + 1);
    m_List.InsertItem(row, text, ImageOf(e.Type));
    // A point shows where the road starts; every other element shows its end point.
    m_List.SetItemText(row, 1, design::Number4(e.Type == 1 ? e.StartX : e.EndX));
    m_List.SetItemText(row, 2, design::Number4(e.Type == 1 ? e.StartY : e.EndY));
    // EndAngle is in radians and is converted to degrees before formatting, so 0.7854 rad becomes
    // 45 degrees.
    if (e.Type == 2) m_List.SetItemText(row, 3, design::AngleText(e.EndAngle * 180.0 / kPi));
    if (e.Type != 1) m_List.SetItemText(row, 4, design::Number4(e.Length));
    if (e.Type == 3) {
      m_List.SetItemText(row, 5, design::Number4(e.StartRadius));
      // A curve's turn is its end direction minus its start direction, and a negative result gets
      // 2π added. Going from 350° to 10° gives -340°, plus 360° makes a turn of 20°.
      double turn = e.EndAngle - e.StartAngle;
      if (turn < 0.0) turn += 2.0 * kPi;
      m_List.SetItemText(row, 6, design::AngleText(turn * 180.0 / kPi));
    }
    // Each row's station is the element's end station.
    m_List.SetItemText(row, 7, design::Number4(e.EndMileage));
  }
}

void CInputRoadLibraryNewElementDlg::OnAdd() {
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下增加数据")) return;
  // Once the start point exists, Add only opens the element menu, whose commands reach OnAddLine,
  // OnAddCurve and OnAddSpiral.
  if (m_List.GetItemCount() > 0) {
    design::PopupAtButton(this, IDR_MENU_ROAD, 0, m_btnAdd);
    return;
  }
  // An empty list first takes the start point, entered through the coordinate dialog.
  CInputCoordinateDlg dlg(this);
  dlg.SetCoordinateType(0);
  if (dlg.DoModal() != IDOK) return;
  const InputCoordinate c = dlg.GetCoordinate();
  Road_Element e;
  m_Design.InitializeRoadElement(e);
  e.Type = 1;
  e.Point.Name = c.Name;
  // The point's code is also set to its name.
  e.Point.Code = c.Name;
  e.Point.Coord = {c.x, c.y, c.h};
  m_Design.Elements.Add(e);
  ShowInputRow(m_List.GetItemCount(), e, true);
  m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
}

void CInputRoadLibraryNewElementDlg::OnAddLine() { AddElement(2); }
void CInputRoadLibraryNewElementDlg::OnAddCurve() { AddElement(3); }
void CInputRoadLibraryNewElementDlg::OnAddSpiral() { AddElement(4); }

// Type 2 is a line, 3 a curve and 4 a spiral. The element's values come from the matching dialog,
// and cancelling adds nothing.
void CInputRoadLibraryNewElementDlg::AddElement(int type) {
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下增加数据")) return;
  int selected = SelectedRow();
  Road_Element e;
  m_Design.InitializeRoadElement(e);
  e.Type = type;
  if (type == 2) {
    CInputRoadLibraryNewElementAddLineDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    // The azimuth is parsed from the dialog's text, the same form that AngleText produces when an
    // element is edited.
    e.Azimuth = StringToAngle(dlg.m_strAzimuth, 0);
    e.Length = dlg.m_dLength;
  } else if (type == 3) {
    CInputRoadLibraryNewElementAddCurveDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    e.Radius = dlg.m_dRadius;
    e.Length = dlg.m_dLength;
  } else {
    CInputRoadLibraryNewElementAddSpiralDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    e.Length = dlg.m_dLength;
  }
  auto& elements = m_Design.Elements;
  int row;
  // With no valid selection, or with the last row selected, the element is appended; otherwise it
  // is inserted right after the selection. For example, with 5 elements and row 2 selected, the
  // new one becomes index 3.
  if (selected < 0 || selected >= elements.GetSize()) {
    elements.Add(e);
    row = m_List.GetItemCount();
  } else {
    if (selected + 1 >= elements.GetSize())
      elements.Add(e);
    else
      elements.InsertAt(selected + 1, e);
    row = selected + 1;
  }
  ShowInputRow(row, e, true);
  // Only the new row is left selected, so a further addition goes after it.
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  m_List.RedrawItems(row, row);
  m_List.EnsureVisible(row, FALSE);
}

void CInputRoadLibraryNewElementDlg::OnEdit() {
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下编辑数据")) return;
  const int row = SelectedRow();
  auto& elements = m_Design.Elements;
  if (row < 0 || row >= m_List.GetItemCount() || row >= elements.GetSize()) return;
  // Edits a copy; the array entry is replaced only at the end, after the dialog's OK, and a cancel
  // leaves both the design and the row unchanged.
  Road_Element e = elements[row];
  switch (e.Type) {
    case 1: {
      CInputCoordinateDlg dlg(this);
      dlg.SetCoordinateType(0);
      dlg.SetCoordinate(e.Point.Name, e.Point.Coord.x, e.Point.Coord.y, e.Point.Coord.h);
      if (dlg.DoModal() != IDOK) return;
      const InputCoordinate c = dlg.GetCoordinate();
      e.Point.Name = c.Name;
      e.Point.Code = c.Name;
      e.Point.Coord = {c.x, c.y, c.h};
      m_List.SetItemText(row, 1, design::Number4(e.Point.Coord.x));
      m_List.SetItemText(row, 2, design::Number4(e.Point.Coord.y));
      break;
    }
    case 2: {
      CInputRoadLibraryNewElementAddLineDlg dlg(this);
      dlg.m_strAzimuth = design::AngleText(e.Azimuth);
      dlg.m_dLength = e.Length;
      if (dlg.DoModal() != IDOK) return;
      e.Azimuth = StringToAngle(dlg.m_strAzimuth, 0);
      e.Length = dlg.m_dLength;
      m_List.SetItemText(row, 3, design::AngleText(e.Azimuth));
      m_List.SetItemText(row, 4, design::Number4(e.Length));
      break;
    }
    case 3: {
      CInputRoadLibraryNewElementAddCurveDlg dlg(this);
      dlg.m_dRadius = e.Radius;
      dlg.m_dLength = e.Length;
      if (dlg.DoModal() != IDOK) return;
      e.Radius = dlg.m_dRadius;
      e.Length = dlg.m_dLength;
      m_List.SetItemText(row, 4, design::Number4(e.Length));
      m_List.SetItemText(row, 5, design::Number4(e.Radius));
      break;
    }
    case 4: {
      CInputRoadLibraryNewElementAddSpiralDlg dlg(this);
      dlg.m_dLength = e.Length;
      if (dlg.DoModal() != IDOK) return;
      e.Length = dlg.m_dLength;
      m_List.SetItemText(row, 4, design::Number4(e.Length));
      break;
    }
    default:
      return;
  }
  elements[row] = e;
}

void CInputRoadLibraryNewElementDlg::OnDelete() {
  if (!UpdateData(TRUE) || RefuseInPointModes(u"在线路方式下删除数据")) return;
  if (m_List.GetItemCount() == 0) return;
  const int row = SelectedRow();
  if (row < 0 || row >= m_List.GetItemCount() || row >= m_Design.Elements.GetSize()) return;
  m_Design.Elements.RemoveAt(row);
  m_List.DeleteItem(row);
  // Keeps visible the row that moved up into the deleted place.
  if (row < m_List.GetItemCount()) m_List.EnsureVisible(row, FALSE);
}

BOOL CInputRoadLibraryNewElementDlg::SaveAndCompute() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!TakeName()) return FALSE;
  // The start station goes into both the item and the design before filing, so the saved design
  // carries it.
  m_RoadItem.StartMileage = m_dStartMileage;
  m_Design.StartMileage = m_dStartMileage;
  if (!FileDesign()) return FALSE;
  const CString path = m_RoadItem.FilePath;
  const auto& elements = m_Design.Elements;
  const INT_PTR n = elements.GetSize();
  const char16_t* refusal = nullptr;
  // These checks run after the design has been filed, so a refused order is still saved. Example:
  // point, line, curve, spiral, line passes; point, curve, line is refused for its second element.
  if (n < 2)
    refusal = u"线路元素不能小于2个，请检查！";
  else if (elements[0].Type != 1)
    refusal = u"第一元素必须为点，请检查！";
  else if (elements[1].Type != 2)
    refusal = u"第二元素必须为直线，请检查！";
  else if (elements[n - 1].Type != 2)
    refusal = u"最后元素必须为直线，请检查！";
  if (refusal) {
    design::Warn(this, refusal);
    return FALSE;
  }
  m_Road.UnLoad();
  // An alignment that cannot be built (a curve of radius 0) is a failure,
  // not a road with a missing or stale computed file.
  if (m_Road.LoadRoadData(&m_Design) != 1 || m_Design.REToTDFE(path + u".TDFE") != 1) {
    design::Warn(this, u"线路计算错误，请检查！");
    return FALSE;
  }
  m_RoadItem.Length = m_Design.TotalLength;
  // The computed rows take the element columns; a point list stays as shown.
  if (m_nListMode == 0) FillComputedRows();
  // The item's length is the sum of the line, curve and spiral lengths of the computed road, and
  // the point adds nothing. For example, lines of 100 and 50 with a curve of 80 give 230.
  double length = 0.0;
  for (INT_PTR i = 0; i < m_Road.Elements.GetSize(); ++i) {
    const CRoadElement& e = m_Road.Elements[i];
    if (e.Type >= 2 && e.Type <= 4) length += e.Length;
  }
  m_RoadItem.Length = length;
  return TRUE;
}

void CInputRoadLibraryNewElementDlg::OnListElements() {
  if (!UpdateData(TRUE)) return;
  FillInputRows();
  // Shows the exchanged values again after the rows are rebuilt.
  UpdateData(FALSE);
}

// Submenu 1 of the element menu holds the export commands, and submenu 0 the add commands.
void CInputRoadLibraryNewElementDlg::OnExport() { design::PopupAtButton(this, IDR_MENU_ROAD, 1, m_btnExport); }

void CInputRoadLibraryNewElementDlg::OnHelp() {
  CHelpDlg help(this);
  // Help text on the rules for element order and on splitting a road at chain breaks.
  help.m_strHelpText = kElementHelp;
  help.DoModal();
}
