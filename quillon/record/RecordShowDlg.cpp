/*
 * Lists the file's surveyed points with a running distance and opens detail, edit or delete for
 * the selected row. OnInitDialog loads the points into the point manager's m_PointList. Each row's
 * column 0 keeps the point's index in that list plus one, and SelectedPoint relies on that number
 * to find the point again. Edits write the antenna, the point and the tilt corrections under one
 * savepoint before the row and the cached point are changed. Hotkeys are off while the view is
 * open, and the destructor turns them back on.
 */
#include "record/RecordShowDlg.h"

#include "common/AngleText.h"
#include "common/ExtendRemarkList.h"
#include "common/GeometryHelpers.h"
#include "platform/Menu.h"
#include "project/PointManage.h"
#include "record/RecordShowDetailDlg.h"
#include "record/RecordShowEditDlg.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {

// CompensationType value that marks a point stored with tilt correction.
constexpr int kTiltCompensation = 2;

CString Number(const char16_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRecordShowDlg, CDialog)
  ON_BN_CLICKED(1002, OnDetail)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_NOTIFY(NM_DBLCLK, 1089, OnListDoubleClick)
END_MESSAGE_MAP()

CRecordShowDlg::CRecordShowDlg(CWnd* parent) : CDialog(IDD_RECORD_SHOW, parent) { RegisterRecordShowDialogs(); }

// The loaded points live only as long as the list that shows them.
CRecordShowDlg::~CRecordShowDlg() {
  // With no main frame there is neither a list to empty nor hotkeys to restore.
  if (!g_pMainFrame) return;
  File().m_PointList.RemoveAll();
  g_pMainFrame->m_bHotkeyEnable = TRUE;
}

CPointManage& CRecordShowDlg::File() { return g_pMainFrame->m_PointManage; }

void CRecordShowDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1089, m_List);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CRecordShowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Re-enabled by the destructor.
  g_pMainFrame->m_bHotkeyEnable = FALSE;
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  m_ImageList.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  const int scale = g_ScreenMetrics[1];
  static const char16_t* const kTitles[] = {u"序号", u"点名", u"坐标x", u"坐标y", u"坐标h", u"纬度",
                                            u"经度", u"高程", u"编码", u"累距", u"与上一点距离"};
  m_List.InsertColumn(0, kTitles[0], LVCFMT_CENTER, 50 * scale);
  // Column 0 is centred and narrow; the other ten are right-aligned and 100 units wide.
  for (int i = 1; i < 11; ++i) m_List.InsertColumn(i, kTitles[i], LVCFMT_RIGHT, 100 * scale);

  // Fills File().m_PointList, which the handlers below index through column 0.
  File().LoadPoints(POINTTYPE_SURVEY);
  const auto& points = File().m_PointList;
  double total = 0.0;
  CString text;
  m_List.SetRedraw(FALSE);
  for (int i = 0; i < points.GetSize(); ++i) {
    const PointData& p = points[i];
    // Deleted points get no row but keep their index, so numbering has gaps. For example, if index
    // 3 is deleted, the rows read 1, 2, 3, 5.
    if (p.DeleteSign != 0) continue;
    text.Format(u"%d", i + 1);
    const int row = m_List.InsertItem(m_List.GetItemCount(), text);
    m_List.SetItemText(row, 1, p.NAME);
    ShowPlane(row, p);
    // Only the file's first point starts the total at "0" and has no distance cell.
    if (i == 0) {
      m_List.SetItemText(row, 9, u"0");
    } else {
      // From the point before in the file, shown or not; the running total
      // adds the shown rows only.
      const PointData& before = points[i - 1];
      const double distance = CalcDistance(before.North, before.East, before.Height, p.North, p.East, p.Height, TRUE);
      total += distance;
      m_List.SetItemText(row, 9, Number(u"%.3f", total));
      m_List.SetItemText(row, 10, Number(u"%.3f", distance));
    }
  }
  m_List.SetRedraw(TRUE);
  // Scrolls to the newest point.
  if (m_List.GetItemCount() > 0) m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CRecordShowDlg::ShowPlane(int row, const PointData& p) {
  m_List.SetItemText(row, 2, Number(u"%.4f", p.North));
  m_List.SetItemText(row, 3, Number(u"%.4f", p.East));
  m_List.SetItemText(row, 4, Number(u"%.4f", p.Height));
  m_List.SetItemText(row, 5, AngleToString(p.Latitude, 0, 6));
  m_List.SetItemText(row, 6, AngleToString(p.Longitude, 0, 6));
  m_List.SetItemText(row, 7, Number(u"%.4f", p.Altitude));
  m_List.SetItemText(row, 8, p.CODE);
}

// Column 0 holds the list index plus one, so a row showing "5" maps to index 4. An index outside
// the loaded list is treated as no selection.
BOOL CRecordShowDlg::SelectedPoint(int& row, int& index) {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return FALSE;
  row = m_List.GetNextSelectedItem(pos);
  index = _wtoi(m_List.GetItemText(row, 0)) - 1;
  return index >= 0 && index < File().m_PointList.GetSize();
}

// Linear search where the first preset whose code text matches wins.
CString CRecordShowDlg::CodeToKey(const CString& code) {
  const CExtendRemarkList& remarks = g_pMainFrame->m_ExtendRemarkList;
  for (int i = 0; i < remarks.GetCount(); ++i)
    if (remarks.GetRemark(i).remark == code) return remarks.GetRemark(i).key;
  return code;
}

// The inverse of CodeToKey: it returns the first preset's code text for the key, or the key
// unchanged.
CString CRecordShowDlg::KeyToCode(const CString& key) {
  const CExtendRemarkList& remarks = g_pMainFrame->m_ExtendRemarkList;
  for (int i = 0; i < remarks.GetCount(); ++i)
    if (remarks.GetRemark(i).key == key) return remarks.GetRemark(i).remark;
  return key;
}

// A double-click acts like the detail button.
void CRecordShowDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnDetail();
  if (result) *result = 0;
}

void CRecordShowDlg::OnDetail() {
  int row = 0, index = 0;
  if (!SelectedPoint(row, index)) return;
  CRecordShowDetailDlg dlg(this);
  static_cast<PointData&>(dlg.m_Point) = File().m_PointList[index];
  GPSCoordinateData* fix = File().LoadGPSCoordinate(dlg.m_Point.GPSID);
  // The code is shown as its preset key only when the GPSCoordinate row exists.
  if (fix) dlg.m_Point.CODE = CodeToKey(dlg.m_Point.CODE);
  dlg.m_Point.pGPSCoordinate = fix;
  dlg.DoModal();
  // The loaded row is owned here and freed once the detail view has closed.
  delete fix;
}

void CRecordShowDlg::OnEdit() {
  int row = 0, index = 0;
  if (!SelectedPoint(row, index)) return;
  PointData point = File().m_PointList[index];
  GPSCoordinateData* fix = File().LoadGPSCoordinate(point.GPSID);
  // A point without a GPSCoordinate row cannot be edited.
  if (!fix) return;
  point.CODE = CodeToKey(point.CODE);
  CRecordShowEditDlg dlg(this);
  dlg.m_Point = point;
  dlg.m_GPS = *fix;
  AntennaData model;
  // If no antenna record matches the instrument, the dialog keeps its default model.
  if (File().GetAntenna(fix->InstrumentID, model)) dlg.m_AntennaModel = model;
  // Freed here, since the dialog works on its own copy in m_GPS.
  delete fix;
  if (dlg.DoModal() != IDOK) return;
  // Set as soon as the user confirms, before the writes are attempted.
  m_bModified = 1;
  point = dlg.m_Point;
  const GPSCoordinateData& edited = dlg.m_GPS;
  // The file stores the code text, so the key chosen in the dialog is turned back into it.
  point.CODE = KeyToCode(point.CODE);
  const bool tilt = edited.Position.CompensationType == kTiltCompensation;
  // The antenna, the point and its tilt corrections change together or not
  // at all: heights and antenna must never disagree in the file.
  CPointManage::Savepoint guard(File());
  // Any failed write returns before Release, leaving the list row and the cached point as they
  // were.
  if (!File().UpdateAntennaHeight(edited.ID, edited.Antenna)) return;
  if (!File().UpdatePoint(point)) return;
  if (tilt) {
    const xyhCoord correction{edited.Position.Sensor.CorrectX, edited.Position.Sensor.CorrectY,
                              edited.Position.Sensor.CorrectH};
    if (!File().UpdateCorrection(edited.ID, correction)) return;
  }
  // A failed Release also leaves the view untouched.
  if (!guard.Release()) return;
  m_List.SetItemText(row, 1, point.NAME);
  const PointData old = File().m_PointList[index];
  ShowPlane(row, point);
  if (!tilt) {
    // Without a tilt recompute the plane and geodetic cells keep their text.
    m_List.SetItemText(row, 2, Number(u"%.4f", old.North));
    m_List.SetItemText(row, 3, Number(u"%.4f", old.East));
    m_List.SetItemText(row, 5, AngleToString(old.Latitude, 0, 6));
    m_List.SetItemText(row, 6, AngleToString(old.Longitude, 0, 6));
  }
  // Keeps the cache in step, so a later detail or edit on this row sees the new values.
  File().m_PointList[index] = point;
}

// Deletes by the point's ID in the file and removes only the list row. The cached entry stays, so
// the other rows' column-0 indices remain valid.
void CRecordShowDlg::OnDelete() {
  int row = 0, index = 0;
  if (!SelectedPoint(row, index)) return;
  if (!File().DeletePoint(File().m_PointList[index].ID)) return;
  m_bModified = 1;
  m_List.DeleteItem(row);
}
