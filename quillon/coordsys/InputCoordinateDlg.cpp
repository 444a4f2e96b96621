/*
 * Collects one point's name and coordinates as edit texts and turns them into m_Coordinate on OK.
 * The caller sets the coordinate type, the option fields and an optional preset before DoModal.
 * OnInitDialog fixes the labels and button states from these settings. Each source button (angle
 * entry, library, receiver fix, base) pulls the edits with UpdateData(TRUE), overwrites some of
 * the texts and pushes them back with UpdateData(FALSE). Geodetic texts are packed DMS angle
 * strings and plane texts are 4-decimal numbers; ShowPosition converts a geodetic position through
 * the main frame's converter when the dialog is in plane mode.
 */
#include "coordsys/InputCoordinateDlg.h"

#include <cmath>
#include <memory>

#include "common/AngleText.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/InputAngleDlg.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "res/InputCoordinateDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CInputCoordinateDlg, CDialog)
  ON_BN_CLICKED(1013, OnAngleX)
  ON_BN_CLICKED(1014, OnAngleY)
  ON_BN_CLICKED(1254, OnLibrary)
  ON_BN_CLICKED(1255, OnMeasure)
  ON_BN_CLICKED(1256, OnBase)
END_MESSAGE_MAP()

namespace {
// Decimals of seconds in the angle texts: a preset or typed angle, a library
// point, a position of the receiver.
constexpr int kPresetDecimals = 12;
constexpr int kLibraryDecimals = 6;
constexpr int kFixDecimals = 8;
// A base position closer to 0 than this in latitude or longitude is no position.
constexpr double kNoBase = 1e-6;

void Warn(CWnd& dialog, const char16_t* text) { dialog.MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }
}  // namespace

CInputCoordinateDlg::CInputCoordinateDlg(CWnd* parent) : CDialog(IDD_INPUT_COORDINATE, parent) {
  RegisterInputCoordinateDialogs();
}

void CInputCoordinateDlg::SetCoordinate(CString name, double x, double y, double h) {
  m_Coordinate.Name = name;
  m_Coordinate.x = x;
  m_Coordinate.y = y;
  m_Coordinate.h = h;
  // Only a preset makes OnInitDialog fill the texts; without one the edits open empty.
  m_bPreset = TRUE;
}

void CInputCoordinateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1117, m_editX);
  DDX_Control(dx, 1210, m_editY);
  DDX_Control(dx, 1036, m_editH);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1117, m_strX);
  DDX_Text(dx, 1210, m_strY);
  DDX_Text(dx, 1036, m_strH);
  DDX_Text(dx, 1035, m_strLabelX);
  DDX_Text(dx, 1047, m_strLabelH);
}

// Walks the children in order and returns the one just before the y edit; null when that edit is
// the first child or is absent.
CWnd* CInputCoordinateDlg::LabelY() const {
  CWnd* previous = nullptr;
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    if (child->GetDlgCtrlID() == 1210) return previous;
    previous = child;
  }
  return nullptr;
}

BOOL CInputCoordinateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // Any type other than 0 or 1 is treated as plane, so IsGeodetic later sees only these two
  // values.
  if (m_Coordinate.CoordinateType != 0 && m_Coordinate.CoordinateType != 1) m_Coordinate.CoordinateType = 0;
  const BOOL geodetic = IsGeodetic();
  SetDlgItemText(1044, u"点名:");
  m_strLabelX = geodetic ? u"纬度:" : u"坐标x:";
  m_strLabelY = geodetic ? u"经度:" : u"坐标y:";
  m_strLabelH = geodetic ? u"高程:" : u"坐标h:";
  // This label has no DDX binding, so its text is set directly here rather than by UpdateData.
  if (CWnd* label = LabelY()) label->SetWindowText(m_strLabelY);
  // The angle-entry buttons work only on geodetic texts, so they are disabled in plane mode.
  GetDlgItem(1013)->EnableWindow(geodetic);
  GetDlgItem(1014)->EnableWindow(geodetic);
  if (m_bPreset) {
    m_strName = m_Coordinate.Name;
    if (geodetic) {
      m_strX = AngleToString(m_Coordinate.x, ANGLE_FORMAT_PACKED_DMS, kPresetDecimals);
      m_strY = AngleToString(m_Coordinate.y, ANGLE_FORMAT_PACKED_DMS, kPresetDecimals);
    } else {
      m_strX.Format(u"%.4f", m_Coordinate.x);
      m_strY.Format(u"%.4f", m_Coordinate.y);
    }
    m_strH.Format(u"%.4f", m_Coordinate.h);
  }
  // Set once: a fix gained or lost while the dialog is open changes nothing.
  const CGPSPositionData* fix = g_pMainFrame ? &g_pMainFrame->m_CurrentPosition : nullptr;
  const BOOL fixValid = fix && fix->Valid != 0;
  // A base within 1e-6 degrees of 0 in latitude or longitude counts as absent; for example B =
  // 0.0000005 leaves the base button disabled.
  const BOOL baseValid = fixValid && fix->Base.Valid != 0 && std::fabs(fix->Base.BLH.B) > kNoBase &&
                         std::fabs(fix->Base.BLH.L) > kNoBase;
  GetDlgItem(1255)->EnableWindow(fixValid);
  GetDlgItem(1256)->EnableWindow(baseValid);
  // Hiding comes after enabling, so a hidden button keeps the enabled state just set.
  if (ShowBaseButton == 0) GetDlgItem(1256)->ShowWindow(SW_HIDE);
  if (ShowGPSButton == 0) GetDlgItem(1255)->ShowWindow(SW_HIDE);
  // Pushes the labels and any preset texts into the controls.
  UpdateData(FALSE);
  return TRUE;
}

void CInputCoordinateDlg::OnAngleX() { CInputAngleDlg::EditOwnerText(*this, m_strX); }
void CInputCoordinateDlg::OnAngleY() { CInputAngleDlg::EditOwnerText(*this, m_strY); }

// In plane mode the position goes through the frame's converter and x, y and h all show the
// converted values; in geodetic mode H is shown as given.
void CInputCoordinateDlg::ShowPosition(double B, double L, double H, int decimals) {
  if (IsGeodetic()) {
    m_strX = AngleToString(B, ANGLE_FORMAT_PACKED_DMS, decimals);
    m_strY = AngleToString(L, ANGLE_FORMAT_PACKED_DMS, decimals);
    m_strH.Format(u"%.4f", H);
    return;
  }
  xyhCoord xyh;
  g_pMainFrame->m_CoordinateConvert.BLHToxyh(BLHCoord{B, L, H}, xyh);
  m_strX.Format(u"%.4f", xyh.x);
  m_strY.Format(u"%.4f", xyh.y);
  m_strH.Format(u"%.4f", xyh.h);
}

// The year is printed as Year - 2000, giving two digits for years 2000 to 2099. %02.0f rounds the
// seconds, so 12:09:59.6 prints as "120960" with no carry into the minutes.
CString CInputCoordinateDlg::FixName(const char16_t* prefix, const CGPSPositionData& fix) {
  CString name;
  name.Format(u"%s%02d%02d%02d_%02d%02d%02.0f", CString(prefix), fix.LocalDate.Year - 2000, fix.LocalDate.Month,
              fix.LocalDate.Day, fix.LocalTime.Hour, fix.LocalTime.Minute, fix.LocalTime.Second);
  return name;
}

void CInputCoordinateDlg::OnLibrary() {
  UpdateData(TRUE);
  CInputCoordinateLibDlg dlg(this);
  // MustPick makes the library dialog refuse OK until a point is selected.
  dlg.MustPick = TRUE;
  dlg.BaseFilterMode = LibraryBaseFilter;
  if (dlg.DoModal() != IDOK) return;
  const CoordinateLibraryResult result = dlg.GetResult();
  if (!result.Picked) return;
  const PointData& p = result.Point;
  m_strName = p.NAME;
  // In plane mode the library's stored plane fields are shown directly, with no conversion.
  if (!IsGeodetic()) {
    m_strX.Format(u"%.4f", p.North);
    m_strY.Format(u"%.4f", p.East);
    m_strH.Format(u"%.4f", p.Height);
    UpdateData(FALSE);
    return;
  }
  BLHCoord blh{p.Latitude, p.Longitude, p.Altitude};
  // The stored observation replaces the library coordinates only when UseReceiverPosition is 1,
  // the point has an observation id and a frame exists. Its height has the antenna height
  // subtracted, as OnMeasure does for a live fix.
  if (UseReceiverPosition == 1 && !p.GPSID.IsEmpty() && g_pMainFrame) {
    // A point without its observation keeps its own coordinates.
    std::unique_ptr<GPSCoordinateData> gps(g_pMainFrame->m_PointManage.LoadGPSCoordinate(p.GPSID));
    // The unique_ptr owns the loaded record and frees it at the end of this block.
    if (gps) {
      blh = gps->Position.Position;
      blh.H -= gps->Antenna.AntennaHeight;
    }
  }
  ShowPosition(blh.B, blh.L, blh.H, kLibraryDecimals);
  UpdateData(FALSE);
}

// The checks run in order (receiver open, fix valid, measuring allowed, then the user's
// confirmation); each failure warns and leaves the texts untouched.
void CInputCoordinateDlg::OnMeasure() {
  if (!g_pMainFrame) return;
  CMainFrame& frame = *g_pMainFrame;
  if (!frame.m_GPSManage.IsOpen()) return Warn(*this, u"GPS没有打开，不能定位！");
  if (!FixHasPosition(frame.m_CurrentPosition)) return Warn(*this, u"当前点无效，不能定位！");
  if (AllowMeasure == 0) return Warn(*this, u"校正时不允许使用倾斜测量！");
  if (MessageBox(u"请将对中杆放到待测点，进行对中扶稳后按“确定”开始采集数据。", u"Warning",
                 MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return;
  UpdateData(TRUE);
  // The fix is copied after the confirmation, so it is the one current when the user pressed OK.
  CGPSPositionData fix = frame.m_CurrentPosition;
  // The question let fixes in: the one taken is checked again (the
  // averaging dialog waits for epochs with a position itself).
  if (MeasureBySmoothing != 1 && !FixHasPosition(fix)) return Warn(*this, u"当前点无效，不能定位！");
  CString name = FixName(u"GPS_", fix);
  // When averaging, the recording dialog may change the antenna and the name. The antenna is
  // written back to the configuration, and the averaged fix replaces the single one.
  if (MeasureBySmoothing == 1) {
    RecordPositionRequest request;
    request.Fix = fix;
    request.Antenna = frame.m_GPSConfig.GetAntenna();
    request.Condition = frame.m_RecordConfig.GetStoreCondition_Control();
    request.PointKind = -1;
    request.AutoName = TRUE;
    request.Name = name;
    if (RunRecordPositionDlg(request) != IDOK) return;
    frame.m_GPSConfig.SetAntenna(request.Antenna);
    name = request.Name;
    fix = request.Average;
  }
  m_strName = name;
  // The receiver's own position less the antenna height is used only for geodetic points with
  // UseReceiverPosition set; in every other case the corrected position is used.
  if (IsGeodetic() && UseReceiverPosition == 1)
    ShowPosition(fix.Position.B, fix.Position.L, fix.Position.H - frame.m_GPSConfig.GetAntenna().AntennaHeight,
                 kFixDecimals);
  else
    ShowPosition(fix.CorrectedPosition.B, fix.CorrectedPosition.L, fix.CorrectedPosition.H, kFixDecimals);
  UpdateData(FALSE);
}

void CInputCoordinateDlg::OnBase() {
  // The button's state was fixed at opening, so the fix's validity is checked again at the click.
  if (!g_pMainFrame || !g_pMainFrame->m_CurrentPosition.Valid) return;
  CMainFrame& frame = *g_pMainFrame;
  CInputCoordinate_BaseAntennaDlg antenna(this);
  antenna.m_Antenna = frame.m_GPSConfig.GetBaseAntenna();
  // The antenna is saved first, and its height is then read back from the configuration for the
  // subtraction, so the value just entered is used.
  if (antenna.DoModal() != IDOK) return;
  frame.m_GPSConfig.SetBaseAntenna(antenna.m_Antenna);
  UpdateData(TRUE);
  const CGPSPositionData& fix = frame.m_CurrentPosition;
  m_strName = FixName(u"B_", fix);
  const BLHCoord base = fix.Base.BLH;
  ShowPosition(base.B, base.L, base.H - frame.m_GPSConfig.GetBaseAntenna().AntennaHeight, kFixDecimals);
  UpdateData(FALSE);
}

void CInputCoordinateDlg::OnOK() {
  UpdateData(TRUE);
  // After trimming, a text holding only spaces counts as empty. Only x and y are required; an
  // empty h becomes 0 through _tstof.
  m_strX.Trim();
  m_strY.Trim();
  if (m_strX.IsEmpty() || m_strY.IsEmpty()) {
    Warn(*this, u"坐标输入不完整，请重新输入！");
    return;
  }
  m_Coordinate.Name = m_strName;
  if (IsGeodetic()) {
    // Geodetic texts are always read as packed DMS, since every path above writes them in that
    // notation.
    m_Coordinate.x = StringToAngle(m_strX, ANGLE_FORMAT_PACKED_DMS);
    m_Coordinate.y = StringToAngle(m_strY, ANGLE_FORMAT_PACKED_DMS);
  } else {
    m_Coordinate.x = _tstof(m_strX);
    m_Coordinate.y = _tstof(m_strY);
  }
  m_Coordinate.h = _tstof(m_strH);
  EndDialog(IDOK);
}
