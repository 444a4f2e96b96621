/*
 * Keeps a road as line elements in m_LineElements.Elements, where index 0 is the start record
 * (type 1) and list row r shows element r + 1. Add and edit both run CInputCurveNewElementDlg and
 * fold its result into the array and the list. SaveAndCompute copies the name and start mileage
 * into the line element file and leaves filing and computing to ComputeLineElementRoad.
 */
#include "design/InputRoadLibraryNewLineElementDlg.h"

#include "design/DesignDialogHelpers.h"
#include "design/InputCurveNewElementDlg.h"
#include "res/CurveDialogs.h"
#include "res/RoadDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputRoadLibraryNewLineElementDlg, CRoadEntryDlg)
ON_BN_CLICKED(1062, OnAdd)
ON_BN_CLICKED(1031, OnEdit)
ON_BN_CLICKED(1045, OnDelete)
ON_BN_CLICKED(1211, OnListElements)
ON_BN_CLICKED(1212, OnListKeyPoints)
ON_BN_CLICKED(1213, OnListComputedPoints)
ON_BN_CLICKED(1024, OnExport)
ON_BN_CLICKED(1132, OnAddStake)
ON_BN_CLICKED(1118, OnMap)
ON_COMMAND(ID_ROAD_EXPORT_FILE, OnExportRoadFile)
ON_COMMAND(ID_ROAD_EXPORT_COORDINATES, OnExportCoordinates)
END_MESSAGE_MAP()

CInputRoadLibraryNewLineElementDlg::CInputRoadLibraryNewLineElementDlg(CWnd* parent)
    : CRoadEntryDlg(IDD_INPUT_ROAD_LIBRARY_NEW_LINE_ELEMENT, parent) {
  RegisterRoadDialogs();
  RegisterCurveDialogs();
}

// An empty path means a new road and returns 0. Otherwise the line elements are read first, their
// name and start mileage go into m_Design, and the result of reading the design's library file is
// returned.
int CInputRoadLibraryNewLineElementDlg::SetRoadItem(RoadLibraryItem item) {
  m_RoadItem = item;
  if (item.FilePath.IsEmpty()) return 0;
  m_LineElements.Read(item.FilePath);
  m_Design.RoadName = m_LineElements.RoadName;
  m_Design.StartMileage = m_LineElements.StartMileage;
  return m_Design.LibraryFile_Read(item.FilePath);
}

void CInputRoadLibraryNewLineElementDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  ExchangeElementControls(dx, m_btnAdd, m_btnExport, m_editStartMileage, m_dStartMileage);
}

BOOL CInputRoadLibraryNewLineElementDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  StartElementDialog(m_Design, m_dStartMileage);
  FillList();
  UpdateData(FALSE);
  return TRUE;
}

void CInputRoadLibraryNewLineElementDlg::FillList() {
  SetColumns({{u"序号", 58}, {u"线型", 58}, {u"偏向", 50}, {u"起点半径", 120}, {u"终点半径", 100}, {u"曲线长度", 100}});
  // Starts at 1 to skip the start record; each row is appended at the current end of the list.
  for (INT_PTR i = 1; i < m_LineElements.Elements.GetSize(); ++i)
    ShowRow(m_List.GetItemCount(), m_LineElements.Elements[i], true);
}

void CInputRoadLibraryNewLineElementDlg::ShowRow(int row, const Road_LineElement& e, bool insert) {
  // Only types 2 to 4 are listed; the image index Type - 2 is therefore 0, 1 or 2.
  if (e.Type < 2 || e.Type > 4) return;
  CString text;
  if (insert) {
    // The number shown is the row count before the insert plus one.
    text.Format(u"%d", m_List.GetItemCount() + 1);
    m_List.InsertItem(row, text, e.Type - 2);
  } else {
    m_List.SetItem(row, 0, LVIF_IMAGE, nullptr, e.Type - 2, 0, 0, 0);
  }
  m_List.SetItemText(row, 1, e.Type == 2 ? u"直线" : e.Type == 3 ? u"圆曲" : u"缓曲");
  const bool curved = e.Type != 2;
  m_List.SetItemText(row, 2, curved && e.Direction == 0 ? u"左偏" : curved && e.Direction == 1 ? u"右偏" : u"");
  auto radius = [](double r) {
    CString s;
    // A radius of -1 stands for an infinite radius and is shown as ∞.
    if (r == -1.0) return CString(u"∞");
    s.Format(u"%.4f", r);
    return s;
  };
  m_List.SetItemText(row, 3, curved ? radius(e.StartRadius) : CString());
  m_List.SetItemText(row, 4, curved ? radius(e.EndRadius) : CString());
  text.Format(u"%.4f", e.Length);
  m_List.SetItemText(row, 5, text);
}

void CInputRoadLibraryNewLineElementDlg::OnListElements() {
  if (!UpdateData(TRUE)) return;
  FillList();
  UpdateData(FALSE);
}

void CInputRoadLibraryNewLineElementDlg::OnAdd() {
  if (!UpdateData(TRUE)) return;
  int selected = SelectedRow();
  // Entry mode 0 is used only for the first entry, which can bring a start record (type 1); later
  // entries use mode 1.
  const bool hadRows = m_List.GetItemCount() > 0;
  CInputCurveNewElementDlg dlg(this);
  dlg.m_nEntryMode = hadRows ? 1 : 0;
  dlg.m_dMileage = m_dStartMileage;
  if (dlg.DoModal() != IDOK) return;
  auto& elements = m_LineElements.Elements;
  for (INT_PTR i = 0; i < dlg.m_arrElements.GetSize(); ++i) {
    Road_LineElement e = dlg.m_arrElements[i];
    if (e.Type == 1) {
      elements.Add(e);
      // The start record is appended as is, and its mileage becomes the dialog's start mileage.
      m_dStartMileage = e.Mileage;
      continue;
    }
    if (e.Type < 2 || e.Type > 4) continue;
    // Straight lines added after the first entry carry no azimuth of their own.
    if (hadRows && e.Type == 2) e.Azimuth = 0.0;
    int row;
    // With no selection, or a selection past the end of the array, the element is appended.
    // Otherwise it goes after the selected row: selected row 0 puts it at element 2, shown as row
    // 1. Incrementing selected keeps several returned elements in order.
    if (selected < 0 || selected + 2 > elements.GetSize()) {
      elements.Add(e);
      row = m_List.GetItemCount();
    } else {
      elements.InsertAt(selected + 2, e);
      row = ++selected;
    }
    ShowRow(row, e, true);
    // All rows are deselected so that only the new row ends up selected and focused.
    for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_List.EnsureVisible(row, FALSE);
  }
  UpdateData(FALSE);
}

void CInputRoadLibraryNewLineElementDlg::OnEdit() {
  const int row = SelectedRow();
  auto& elements = m_LineElements.Elements;
  // Needs the start record plus at least one element, and the row must map to an existing element.
  if (elements.GetSize() <= 1 || row < 0 || row + 1 >= elements.GetSize()) return;
  CInputCurveNewElementDlg dlg(this);
  // Row 0 edits the first element together with the start point: mode 4, given the start record's
  // point, azimuth and mileage.
  if (row == 0) {
    Road_LineElement e = elements[1];
    e.Point = elements[0].Point;
    e.Azimuth = elements[0].Azimuth;
    e.Length = elements[1].Length;
    e.Mileage = elements[0].Mileage;
    dlg.m_nEntryMode = 4;
    dlg.m_Element = e;
  } else {
    dlg.m_nEntryMode = 2;
    dlg.m_Element = elements[row + 1];
  }
  if (dlg.DoModal() != IDOK) return;
  Road_LineElement e = dlg.m_Element;
  if (row == 0) {
    // The start record is rebuilt from the returned start values; the first
    // element keeps the type, radii and turn the user chose.
    Road_LineElement start = e;
    start.Type = 1;
    start.Radius = 0.0;
    start.StartRadius = start.EndRadius = -1.0;
    start.Direction = -1;
    elements[0] = start;
    elements[1] = e;
  } else {
    // Later elements have their azimuth cleared, as in OnAdd.
    e.Azimuth = 0.0;
    elements[row + 1] = e;
  }
  // The row is updated in place, so its number stays as it was.
  ShowRow(row, e, false);
}

void CInputRoadLibraryNewLineElementDlg::OnDelete() {
  const int row = SelectedRow();
  auto& elements = m_LineElements.Elements;
  if (row < 0 || row + 1 >= elements.GetSize()) return;
  // Row r maps to element r + 1; the numbers shown on later rows are not rewritten.
  elements.RemoveAt(row + 1);
  m_List.DeleteItem(row);
  if (row < m_List.GetItemCount()) m_List.EnsureVisible(row, FALSE);
}

BOOL CInputRoadLibraryNewLineElementDlg::SaveAndCompute() {
  if (!UpdateData(TRUE)) return FALSE;
  m_LineElements.RoadName = m_strName;
  m_LineElements.StartMileage = m_dStartMileage;
  const CString error = ComputeLineElementRoad(m_LineElements, m_strDataPath, m_RoadItem, m_Design, m_Road);
  // An empty error string means the road was filed and computed.
  if (error.IsEmpty()) return TRUE;
  design::Warn(this, error);
  // Focus moves to control 1006 only when the road name is empty.
  if (m_LineElements.RoadName.IsEmpty()) GetDlgItem(1006)->SetFocus();
  return FALSE;
}

// Pops up submenu 1 of IDR_MENU_ROAD at the export button; its commands reach OnExportRoadFile and
// OnExportCoordinates through the message map.
void CInputRoadLibraryNewLineElementDlg::OnExport() { design::PopupAtButton(this, IDR_MENU_ROAD, 1, m_btnExport); }
