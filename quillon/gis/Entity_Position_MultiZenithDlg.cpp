/*
 * Collects offset shots, each a horizontal distance, azimuth and height difference, from the laser
 * ranger or typed in. It turns them into plane coordinates from a base point the user enters.
 * m_arrShot and the list rows share indices, so adding, editing and deleting change both.
 * Coordinates are computed only once the base is set, and setting it recomputes every shot. OK is
 * refused while shots exist without a base, so a caller reading m_arrShot after IDOK gets computed
 * x, y and h for each shot.
 */
#include "gis/Entity_Position_MultiZenithDlg.h"

#include <algorithm>
#include <cmath>

#include "common/AngleText.h"
#include "coordsys/InputCoordinateDlg.h"
#include "gis/Entity_Position_MultiZenith_MapDlg.h"
#include "gis/Entity_Position_MultiZenith_NewDlg.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {
enum Column { COL_NUMBER, COL_DISTANCE, COL_AZIMUTH, COL_HEIGHT, COL_X, COL_Y, COL_H };
// Degrees to radians, for the azimuth passed to cos and sin.
constexpr double kDegToRad = 0.017453292519943295;
// Face colours of the base button before and after a base point is entered.
constexpr COLORREF kUnset = RGB(255, 0, 0);
constexpr COLORREF kSet = RGB(0, 255, 0);
constexpr UINT kLaserBitmap = 238;

CString Metres(double v) {
  CString s;
  s.Format(u"%.3fm", v);
  return s;
}

// Whether the ranger is switched on in the laser settings; readings arriving while it is off are
// dropped.
BOOL LaserInUse() { return g_pMainFrame->m_LaserRangerConfig.GetLaserRangerPar().IsUse != 0; }
}  // namespace

BEGIN_MESSAGE_MAP(CEntity_Position_MultiZenithDlg, CDialog)
ON_MESSAGE(WM_LASER_RANGE_DATA, OnLaserData)
ON_BN_CLICKED(1050, OnLaserSetting)
ON_BN_CLICKED(1037, OnBase)
ON_BN_CLICKED(1062, OnAdd)
ON_BN_CLICKED(1045, OnDelete)
ON_BN_CLICKED(1040, OnUp)
ON_BN_CLICKED(1041, OnDown)
ON_NOTIFY(NM_DBLCLK, 1029, OnEdit)
ON_COMMAND(ID_ENTITY_MULTIZENITH_MAP, OnMap)
ON_COMMAND(ID_ENTITY_MULTIZENITH_FINISH, OnFinish)
END_MESSAGE_MAP()

CEntity_Position_MultiZenithDlg::CEntity_Position_MultiZenithDlg(CWnd* parent)
    : CDialog(IDD_ENTITY_POSITION_MULTIZENITH, parent) {
  RegisterEntityPositionDialogs();
}

CEntity_Position_MultiZenithDlg::~CEntity_Position_MultiZenithDlg() {
  if (g_pMainFrame) g_pMainFrame->m_hWndLaserData = nullptr;
}

void CEntity_Position_MultiZenithDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1110, m_picLaser);
  DDX_Control(dx, 1037, m_btnBase);
  DDX_Control(dx, 1029, m_listShot);
  DDX_Text(dx, 1019, m_strLaserState);
}

// Azimuth runs from the x axis towards y. For example, base (100, 200, 50) with azimuth 90,
// distance 10 and height 2 gives about (100, 210, 52).
void CEntity_Position_MultiZenithDlg::ComputeShot(MultiZenithShot& shot, const SurveyCoord& base) {
  const double a = shot.Azimuth * kDegToRad;
  shot.x = base.Coord.x + std::cos(a) * shot.Distance;
  shot.y = base.Coord.y + std::sin(a) * shot.Distance;
  shot.h = base.Coord.h + shot.Height;
}

// Horizontal distance and azimuth are taken as read. The height is the third side of the slope
// triangle: for example, slope 10 m and horizontal 8 m give 6 m.
MultiZenithShot CEntity_Position_MultiZenithDlg::ShotFromReading(const LaserRangerData& reading) {
  MultiZenithShot shot;
  shot.Distance = reading.HorizontalDistance;
  // A slope distance rounded below the horizontal one is a level sight,
  // not a root of a negative number.
  const double sd = reading.SlopeDistance, hd = reading.HorizontalDistance;
  shot.Height = std::sqrt(std::max(0.0, sd * sd - hd * hd));
  // Any inclination under 0.0001, zero included, puts the height below the base.
  if (reading.Inclination < 0.0001) shot.Height = -shot.Height;
  shot.Azimuth = reading.Azimuth;
  return shot;
}

BOOL CEntity_Position_MultiZenithDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // From here on the frame sends ranger readings to this window; the destructor clears it.
  g_pMainFrame->m_hWndLaserData = GetSafeHwnd();
  if (m_Bitmap.LoadBitmap(kLaserBitmap)) m_picLaser.SetBitmap(static_cast<HBITMAP>(m_Bitmap.GetSafeHandle()));
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  m_listShot.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_TRACKSELECT);
  const int scale = g_ScreenMetrics[1];
  m_listShot.InsertColumn(COL_NUMBER, u"#", LVCFMT_LEFT, 30 * scale);
  const char16_t* const titles[6] = {u"距离", u"方位", u"高度", u"坐标x", u"坐标y", u"坐标h"};
  for (int i = 0; i < 6; ++i) m_listShot.InsertColumn(COL_DISTANCE + i, titles[i], LVCFMT_LEFT, 110 * scale);
  m_btnBase.SetFaceColor(kUnset);
  SetLaserState();

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = IDR_MENU_ENTITY_MULTIZENITH;
  // Without its menu bar the dialog has no Map or Finish command, so it closes.
  if (!SHCreateMenuBar(&bar)) {
    OnCancel();
    return FALSE;
  }
  m_hWndMenuBar = bar.hwndMB;
  UpdateData(FALSE);
  return TRUE;
}

void CEntity_Position_MultiZenithDlg::SetLaserState() {
  if (!LaserInUse())
    m_strLaserState = u"不使用测距仪";
  else
    m_strLaserState = g_pMainFrame->m_LaserRanger.IsOpen() ? u"测距仪连接" : u"测距仪断开";
}

void CEntity_Position_MultiZenithDlg::OnLaserSetting() {
  // Pulls the controls first, so the refresh after the settings dialog writes back the current
  // text with the new state.
  UpdateData(TRUE);
  RunLaserRangerSettingDlg();
  SetLaserState();
  UpdateData(FALSE);
}

// Without coordinates only the measured columns are written; the x, y and h cells keep what they
// held, which is empty on a new row.
void CEntity_Position_MultiZenithDlg::WriteRow(int row, BOOL coordinates) {
  const MultiZenithShot& s = m_arrShot[row];
  m_listShot.SetItemText(row, COL_DISTANCE, Metres(s.Distance));
  m_listShot.SetItemText(row, COL_AZIMUTH, AngleToString(s.Azimuth, ANGLE_FORMAT_PACKED_DMS, 6));
  m_listShot.SetItemText(row, COL_HEIGHT, Metres(s.Height));
  if (!coordinates) return;
  m_listShot.SetItemText(row, COL_X, Metres(s.x));
  m_listShot.SetItemText(row, COL_Y, Metres(s.y));
  m_listShot.SetItemText(row, COL_H, Metres(s.h));
}

void CEntity_Position_MultiZenithDlg::SelectRow(int row) {
  m_listShot.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_listShot.EnsureVisible(row, FALSE);
}

// Array and list grow together, so the row equals the index: for example, the third shot is row 2,
// labelled 3. Every other selection is then cleared, leaving only the new row selected.
void CEntity_Position_MultiZenithDlg::AppendShot(MultiZenithShot shot) {
  if (m_bBaseSet) ComputeShot(shot, m_BasePoint);
  const int row = static_cast<int>(m_arrShot.Add(shot));
  CString number;
  number.Format(u"%d", row + 1);
  m_listShot.InsertItem(row, number);
  WriteRow(row, m_bBaseSet);
  for (int i = m_listShot.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_listShot.GetNextItem(i, LVNI_SELECTED))
    m_listShot.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SelectRow(row);
}

// A horizontal reading adds a shot; a height reading only changes the state text.
LRESULT CEntity_Position_MultiZenithDlg::OnLaserData(WPARAM wParam, LPARAM lParam) {
  if (!wParam || !LaserInUse()) return 0;
  const LaserRangerData reading = *reinterpret_cast<const LaserRangerData*>(wParam);
  UpdateData(TRUE);
  if (lParam == LASER_READING_HV) {
    m_strLaserState = u"获取水平向量";
    AppendShot(ShotFromReading(reading));
  } else if (lParam == LASER_READING_HT) {
    m_strLaserState = u"获取高度数据";
  }
  UpdateData(FALSE);
  return 0;
}

// The entry opens with the current base when one is set. On OK the base is replaced and every shot
// already listed gets new coordinates.
void CEntity_Position_MultiZenithDlg::OnBase() {
  UpdateData(TRUE);
  CInputCoordinateDlg entry(this);
  entry.SetCoordinateType(0);
  if (m_bBaseSet) entry.SetCoordinate(m_BasePoint.Name, m_BasePoint.Coord.x, m_BasePoint.Coord.y, m_BasePoint.Coord.h);
  if (entry.DoModal() != IDOK) return;
  const InputCoordinate p = entry.GetCoordinate();
  m_BasePoint.Name = p.Name;
  m_BasePoint.Coord = xyhCoord{p.x, p.y, p.h};
  m_bBaseSet = 1;
  m_btnBase.SetWindowText(p.Name);
  m_btnBase.SetFaceColor(kSet);
  for (INT_PTR i = 0; i < m_arrShot.GetSize(); ++i) {
    ComputeShot(m_arrShot[i], m_BasePoint);
    WriteRow(static_cast<int>(i), TRUE);
  }
  UpdateData(FALSE);
}

void CEntity_Position_MultiZenithDlg::OnAdd() {
  CEntity_Position_MultiZenith_NewDlg entry(this);
  if (entry.DoModal() != IDOK) return;
  MultiZenithShot shot;
  shot.Distance = entry.m_dDistance;
  shot.Azimuth = entry.m_dAzimuth;
  shot.Height = entry.m_dHeight;
  AppendShot(shot);
}

void CEntity_Position_MultiZenithDlg::OnEdit(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  const int row = m_listShot.GetNextItem(-1, LVNI_SELECTED);
  // No selected row, or one beyond the array, leaves the shot untouched.
  if (row < 0 || row >= m_arrShot.GetSize()) return;
  MultiZenithShot& shot = m_arrShot[row];
  CEntity_Position_MultiZenith_NewDlg entry(this);
  entry.m_dDistance = shot.Distance;
  entry.m_dAzimuth = shot.Azimuth;
  entry.m_dHeight = shot.Height;
  if (entry.DoModal() != IDOK) return;
  shot.Distance = entry.m_dDistance;
  shot.Azimuth = entry.m_dAzimuth;
  shot.Height = entry.m_dHeight;
  // Without a base the coordinates are zeroed, and WriteRow leaves their cells unwritten.
  if (m_bBaseSet)
    ComputeShot(shot, m_BasePoint);
  else
    shot.x = shot.y = shot.h = 0.0;
  WriteRow(row, m_bBaseSet);
}

// A selected row is removed from both array and list without asking. With nothing selected, the
// user is asked before every shot is removed.
void CEntity_Position_MultiZenithDlg::OnDelete() {
  if (m_arrShot.GetSize() == 0) return;
  const int row = m_listShot.GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) {
    m_arrShot.RemoveAt(row);
    m_listShot.DeleteItem(row);
    return;
  }
  if (MessageBox(u"确定删除所有偏移点？", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_arrShot.RemoveAll();
  m_listShot.DeleteAllItems();
}

void CEntity_Position_MultiZenithDlg::Move(int step) {
  const int row = m_listShot.GetNextItem(-1, LVNI_SELECTED);
  const int to = row + step;
  // Moving stops at either end of the list: for example, Up on row 0 gives -1 and does nothing.
  if (row < 0 || to < 0 || to >= m_listShot.GetItemCount()) return;
  std::swap(m_arrShot[row], m_arrShot[to]);
  // Both rows are rewritten with coordinates; the number column stays, since the numbers belong to
  // positions, not shots.
  WriteRow(row, TRUE);
  WriteRow(to, TRUE);
  m_listShot.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SelectRow(to);
  m_listShot.SetFocus();
}

void CEntity_Position_MultiZenithDlg::OnUp() { Move(-1); }

void CEntity_Position_MultiZenithDlg::OnDown() { Move(1); }

// The map needs a base and at least one shot; it gets copies of both, so it changes nothing here.
void CEntity_Position_MultiZenithDlg::OnMap() {
  if (!m_bBaseSet) {
    MessageBox(u"查看图形无效，请先设置基准点!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_arrShot.GetSize() == 0) {
    MessageBox(u"查看图形无效，请先添加测点!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CEntity_Position_MultiZenith_MapDlg map(this);
  map.m_wndMap.m_Station = m_BasePoint;
  map.m_wndMap.m_arrShot.Copy(m_arrShot);
  map.DoModal();
}

void CEntity_Position_MultiZenithDlg::OnFinish() { OnOK(); }

void CEntity_Position_MultiZenithDlg::OnOK() {
  // An empty list closes without a base; shots without a base have no coordinates, so OK is
  // refused with a warning.
  if (m_bBaseSet || m_arrShot.GetSize() == 0) {
    CDialog::OnOK();
    return;
  }
  MessageBox(u"没有设置基准点，请设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
}
