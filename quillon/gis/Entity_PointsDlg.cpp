/*
 * Shows the vertices of m_pEntity in a list control, one row per array position. In edit mode it
 * also lets the user change a survey vertex's antenna height, delete vertices and reorder them.
 * Each handler changes m_pEntity->m_Vertices directly and then rewrites the affected rows through
 * WriteRow, so row index and array index must stay equal. Removed vertices go into m_arrRemoved
 * and are not freed. Commands arrive from a menu bar made in OnInitDialog, whose resource depends
 * on the mode and the feature type.
 */
#include "gis/Entity_PointsDlg.h"

#include "common/AngleText.h"
#include "gis/Entity_PositionReadout.h"
#include "project/PointManage.h"
#include "record/RecordShowDetailDlg.h"
#include "res/EntityPositionDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {
enum Column { COL_NUMBER, COL_X, COL_Y, COL_H, COL_B, COL_L, COL_HEIGHT };
constexpr int kViewMode = 0;
// m_Head.Type value of a point feature, which gets its own edit menu.
constexpr int kPointFeature = 0;
// The point-type pictures, 16 pixels each.
constexpr UINT kPointTypeBitmap = 303;

// Plane coordinates and heights are shown with four decimals.
CString Fmt4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}
}  // namespace

BEGIN_MESSAGE_MAP(CEntity_PointsDlg, CDialog)
ON_BN_CLICKED(1000, OnAntenna)
ON_BN_CLICKED(1045, OnDelete)
ON_BN_CLICKED(1040, OnUp)
ON_BN_CLICKED(1041, OnDown)
ON_COMMAND(ID_ENTITY_POINTS_CONTINUE, OnContinue)
ON_COMMAND(ID_ENTITY_POINTS_CLOSE, OnClose)
ON_COMMAND(ID_ENTITY_POINTS_VIEW_CLOSE, OnClose)
ON_COMMAND(ID_ENTITY_POINTS_DETAIL, OnDetail)
ON_NOTIFY(NM_DBLCLK, 1059, OnDoubleClick)
END_MESSAGE_MAP()

CEntity_PointsDlg::CEntity_PointsDlg(CWnd* parent) : CDialog(IDD_ENTITY_POINTS, parent) {
  RegisterEntityPositionDialogs();
}

void CEntity_PointsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1059, m_listPoints);
  DDX_Control(dx, 1000, m_btnAntenna);
  DDX_Control(dx, 1045, m_btnDelete);
  DDX_Control(dx, 1040, m_btnUp);
  DDX_Control(dx, 1041, m_btnDown);
}

BOOL CEntity_PointsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pEntity) {
    OnCancel();
    return FALSE;
  }
  // The caption is removed; the menu bar made at the end carries the commands.
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  // Each 16-pixel picture is one point type, and InsertItem and WriteRow use PointType as its
  // index; white is treated as transparent.
  m_imageList.Create(kPointTypeBitmap, 16, 1, RGB(255, 255, 255));
  m_listPoints.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_TRACKSELECT);
  m_listPoints.SetImageList(&m_imageList, LVSIL_SMALL);
  // Widths scale with the screen metric, e.g. scale 2 gives a 60-pixel number column and 220-pixel
  // coordinate columns.
  const int scale = g_ScreenMetrics[1];
  m_listPoints.InsertColumn(COL_NUMBER, u"#", LVCFMT_LEFT, 30 * scale);
  const char16_t* const titles[6] = {u"坐标x", u"坐标y", u"坐标h", u"纬度", u"经度", u"椭球高"};
  for (int i = 0; i < 6; ++i) m_listPoints.InsertColumn(COL_X + i, titles[i], LVCFMT_LEFT, 110 * scale);

  if (m_nMode == kViewMode) {
    // The list takes the button row's place.
    CRect list, button;
    m_listPoints.GetWindowRect(&list);
    m_btnAntenna.GetWindowRect(&button);
    ScreenToClient(&list);
    ScreenToClient(&button);
    // Stretches the list down to the bottom of the button row, then hides all four buttons.
    list.bottom = button.bottom;
    m_listPoints.MoveWindow(&list);
    for (CButton* b : {&m_btnAntenna, &m_btnDelete, &m_btnUp, &m_btnDown}) b->ShowWindow(SW_HIDE);
  }

  // Rows are array positions: null entries are left out of the array.
  CArray<PointGPSData*, PointGPSData*>& vertices = m_pEntity->m_Vertices;
  // Walks backwards so RemoveAt does not shift an entry not yet checked; this edits the caller's
  // array.
  for (INT_PTR i = vertices.GetSize() - 1; i >= 0; --i)
    if (!vertices[i]) vertices.RemoveAt(i);
  for (INT_PTR i = 0; i < vertices.GetSize(); ++i) {
    CString number;
    // Numbers are 1-based and set once; moving rows rewrites only images and coordinates, so the
    // numbers stay in order.
    number.Format(u"%d", static_cast<int>(i + 1));
    m_listPoints.InsertItem(static_cast<int>(i), number, vertices[i]->PointType);
    WriteRow(static_cast<int>(i));
  }

  UINT menu = IDR_MENU_ENTITY_POINTS_VIEW;
  if (m_nMode != kViewMode)
    menu = m_pEntity->m_Head.Type == kPointFeature ? IDR_MENU_ENTITY_POINTS_POINT : IDR_MENU_ENTITY_POINTS_LINE;
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = menu;
  // If the menu bar cannot be made, the dialog is cancelled.
  if (!SHCreateMenuBar(&bar)) {
    OnCancel();
    return FALSE;
  }
  m_hWndMenuBar = bar.hwndMB;
  return TRUE;
}

void CEntity_PointsDlg::WriteRow(int row) {
  const PointGPSData& v = *m_pEntity->m_Vertices[row];
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = v.PointType;
  m_listPoints.SetItem(&item);
  // A vertex with DeleteSign set keeps its row and image but shows empty coordinate cells.
  const bool deleted = v.DeleteSign != 0;
  const CString cells[6] = {Fmt4(v.North),
                            Fmt4(v.East),
                            Fmt4(v.Height),
                            AngleToString(v.Latitude, ANGLE_FORMAT_PACKED_DMS, 6),
                            AngleToString(v.Longitude, ANGLE_FORMAT_PACKED_DMS, 6),
                            Fmt4(v.Altitude)};
  for (int i = 0; i < 6; ++i) m_listPoints.SetItemText(row, COL_X + i, deleted ? CString() : cells[i]);
}

int CEntity_PointsDlg::FirstSelected() const { return m_listPoints.GetNextItem(-1, LVNI_SELECTED); }

void CEntity_PointsDlg::SelectRow(int row) {
  m_listPoints.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_listPoints.EnsureVisible(row, FALSE);
  m_listPoints.SetFocus();
}

void CEntity_PointsDlg::OnAntenna() {
  const int row = FirstSelected();
  if (row < 0) return;
  PointGPSData& v = *m_pEntity->m_Vertices[row];
  // Only survey vertices that carry a GPS record have an antenna to edit.
  if (v.PointType != POINTTYPE_SURVEY || !v.pGPSCoordinate) return;
  GPSCoordinateData& record = *v.pGPSCoordinate;
  AntennaData model = entitypos::ReceiverAntennaModel();
  AntennaData stored;
  CPointManage& points = g_pMainFrame->m_PointManage;
  // When the point database is open, the antenna stored for the record's instrument replaces the
  // receiver's model.
  if (points.IsOpen() && points.GetAntenna(record.InstrumentID, stored)) model = stored;
  Config_Antenna antenna = record.Antenna;
  if (RunGPSSettingAntennaDlg(antenna, model) != IDOK) return;
  // The receiver's own fix stays as it was measured.
  const double shift = record.Antenna.AntennaHeight - antenna.AntennaHeight;
  v.Altitude += shift;
  v.Height += shift;
  record.Antenna = antenna;
  WriteRow(row);
}

void CEntity_PointsDlg::OnDelete() {
  CArray<PointGPSData*, PointGPSData*>& vertices = m_pEntity->m_Vertices;
  if (m_listPoints.GetItemCount() == 0) return;
  const int row = FirstSelected();
  if (row >= 0) {
    // The vertex is not freed; it goes to m_arrRemoved for the caller.
    m_arrRemoved.Add(vertices[row]);
    vertices.RemoveAt(row);
    m_listPoints.DeleteItem(row);
    return;
  }
  // With no row selected, Delete asks before removing all vertices.
  if (MessageBox(u"是否删除所有坐标点？", u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  m_arrRemoved.Append(vertices);
  vertices.RemoveAll();
  m_listPoints.DeleteAllItems();
}

void CEntity_PointsDlg::OnUp() {
  const int row = FirstSelected();
  if (row <= 0) return;
  CArray<PointGPSData*, PointGPSData*>& vertices = m_pEntity->m_Vertices;
  // Swapping the pointers and rewriting both rows keeps list and array in the same order; the
  // number column does not move.
  std::swap(vertices[row], vertices[row - 1]);
  WriteRow(row);
  WriteRow(row - 1);
  // Deselects the old row before SelectRow so only the moved vertex stays selected.
  m_listPoints.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SelectRow(row - 1);
}

void CEntity_PointsDlg::OnDown() {
  const int row = FirstSelected();
  // The last row cannot move down; the item count equals the array size because both are changed
  // together.
  if (row < 0 || row >= m_listPoints.GetItemCount() - 1) return;
  CArray<PointGPSData*, PointGPSData*>& vertices = m_pEntity->m_Vertices;
  std::swap(vertices[row], vertices[row + 1]);
  WriteRow(row);
  WriteRow(row + 1);
  m_listPoints.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SelectRow(row + 1);
}

void CEntity_PointsDlg::OnDetail() {
  const int row = FirstSelected();
  if (row < 0 || row >= m_pEntity->m_Vertices.GetSize() || !m_pEntity->m_Vertices[row]) return;
  const PointGPSData& v = *m_pEntity->m_Vertices[row];
  CRecordShowDetailDlg dlg(this);
  // Copies the PointData part of the vertex into the detail dialog, then points it at the same GPS
  // record.
  static_cast<PointData&>(dlg.m_Point) = v;
  dlg.m_Point.pGPSCoordinate = v.pGPSCoordinate;
  dlg.DoModal();
}

void CEntity_PointsDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  OnDetail();
  if (result) *result = 0;
}

// Continue ends with IDOK and Close with IDCANCEL, so the caller can tell them apart.
void CEntity_PointsDlg::OnContinue() { OnOK(); }

void CEntity_PointsDlg::OnClose() { OnCancel(); }
