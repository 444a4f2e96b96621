/*
 * Takes a circular curve as start point, end point, radius, turn direction and centre side, and
 * turns it into the curve's full data. OnOK checks the entries, finds the centre with
 * CalculateCenter and the turn angle and start azimuth with CalculateTurn. It then lets
 * CCurveDesign complete and check the curve, whose result replaces m_Curve. The point buttons open
 * the point entry dialog and show what was set.
 */
#include "design/InputCircleMode1Dlg.h"

#include <cmath>

#include "common/NameCheck.h"
#include "design/CurveDesign.h"
#include "design/DesignDialogHelpers.h"
#include "platform/Numbers.h"
#include "res/CurveDialogs.h"

namespace {

constexpr double kDeg = 57.29577951308232;

// Values below 1e-9, zero included, get 360 added: -90 gives 270 and 0 gives 360.
double Positive(double degrees) { return degrees < 0.000000001 ? degrees + 360.0 : degrees; }

}  // namespace

BEGIN_MESSAGE_MAP(CInputCircleMode1Dlg, CDialog)
  ON_BN_CLICKED(1185, OnSetStart)
  ON_BN_CLICKED(1186, OnSetEnd)
END_MESSAGE_MAP()

CInputCircleMode1Dlg::CInputCircleMode1Dlg(CWnd* parent) : CDialog(IDD_INPUT_CIRCLE_MODE1, parent) {
  RegisterCurveDialogs();
  m_Curve.Reset();
}

void CInputCircleMode1Dlg::SetCurve(CurveData curve) {
  m_Curve = curve;
  m_bStartSet = m_bEndSet = TRUE;
}

BOOL CInputCircleMode1Dlg::CalculateCenter(double x1, double y1, double x2, double y2, double R, int centreSide,
                                           double& cx, double& cy) {
  // Relative to the start point: grid coordinates of millions of metres
  // would cost millimetres in the squares below.
  const double X2 = x2 - x1, Y2 = y2 - y1;
  double ax, ay, bx, by;
  const double k = Y2 / X2;
  // Chord along x: the centres lie at half the chord and ±h across it; X2 = 6 with R = 5 gives h =
  // 4, so (3, 4) and (3, -4).
  if (k == 0.0) {
    const double x = X2 / 2.0, h = std::sqrt(R * R - X2 * X2 / 4.0);
    ax = x;
    ay = h;
    bx = x;
    by = Y2 - h;
  } else {
    const double m = -1.0 / k, S = X2, mx = S / 2.0, my = Y2 / 2.0;
    const double d2 = mx * mx + my * my, I = m * m + 1.0, N = -2.0 * mx - S * m * m;
    const double C = mx * mx + S * S * m * m / 4.0 - (R * R - d2);
    // A radius under half the chord makes this negative, and coincident points leave k undefined;
    // both end as non-finite values and FALSE below.
    const double root = std::sqrt(N * N - 4.0 * C * I);
    ax = (-N + root) / (2.0 * I);
    bx = (-N - root) / (2.0 * I);
    ay = my + m * (ax - mx);
    by = my + m * (bx - mx);
  }
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return FALSE;
  const double c = Positive(std::atan2(Y2, X2) * kDeg), a = Positive(std::atan2(ay, ax) * kDeg);
  // A counts as right when its angle lies in the half turn after the chord's. In the example above
  // c = 360, because Positive turns 0 into 360, and A at 53.13 passes a <= 180.
  const bool aRight = c < 180.0 ? (c < a && a < c + 180.0) : (a >= c || a <= c - 180.0);
  const bool takeA = centreSide == 1 ? aRight : !aRight;
  cx = x1 + (takeA ? ax : bx);
  cy = y1 + (takeA ? ay : by);
  return TRUE;
}

void CInputCircleMode1Dlg::CalculateTurn(double x1, double y1, double x2, double y2, double cx, double cy,
                                         int turnDirection, double& turnAngle, double& startAzimuth) {
  // Azimuths from the centre: centre (3, 4) with start (0, 0) and end (6, 0) gives 233.13 and
  // 306.87, so turning right gives an angle of 73.74 and a start azimuth of 323.13.
  const double az1 = Positive(std::atan2(y1 - cy, x1 - cx) * kDeg);
  const double az2 = Positive(std::atan2(y2 - cy, x2 - cx) * kDeg);
  if (turnDirection == 1) {
    turnAngle = Positive(az2 - az1);
    startAzimuth = az1 + 90.0;
    if (startAzimuth > 360.0) startAzimuth -= 360.0;
  } else {
    // Turning left the arc runs the other way round the centre.
    turnAngle = Positive(az1 - az2);
    startAzimuth = Positive(az1 - 90.0);
  }
}

void CInputCircleMode1Dlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1010, m_editRadius);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1185, m_btnStart);
  DDX_Control(dx, 1186, m_btnEnd);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1010, m_strRadius);
  DDX_Text(dx, 1136, m_strMileage);
  DDX_Radio(dx, 1025, m_nTurnDirection);
  DDX_Radio(dx, 1187, m_nCentreSide);
}

BOOL CInputCircleMode1Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  design::ShowPointButton(m_btnStart, m_Curve.StartPoint, m_bStartSet, u"设置起点");
  design::ShowPointButton(m_btnEnd, m_Curve.SecondPoint, m_bEndSet, u"设置终点");
  m_strName = m_Curve.Name;
  m_strRadius = design::Number4(m_Curve.Radius);
  m_strMileage = design::Number4(m_Curve.Mileage);
  m_nTurnDirection = m_Curve.TurnDirection;
  m_nCentreSide = m_Curve.CentreSide;
  UpdateData(FALSE);
  return TRUE;
}

// Reads the typed fields first, so the UpdateData(FALSE) after picking does not overwrite them
// with stale values.
void CInputCircleMode1Dlg::OnSetStart() {
  UpdateData(TRUE);
  if (!design::PickPlanePoint(this, m_Curve.StartPoint, m_bStartSet)) return;
  m_bStartSet = TRUE;
  design::ShowPointButton(m_btnStart, m_Curve.StartPoint, TRUE, u"设置起点");
  UpdateData(FALSE);
}

void CInputCircleMode1Dlg::OnSetEnd() {
  UpdateData(TRUE);
  if (!design::PickPlanePoint(this, m_Curve.SecondPoint, m_bEndSet)) return;
  m_bEndSet = TRUE;
  design::ShowPointButton(m_btnEnd, m_Curve.SecondPoint, TRUE, u"设置终点");
  UpdateData(FALSE);
}

void CInputCircleMode1Dlg::OnOK() {
  UpdateData(TRUE);
  m_strName.TrimLeft();
  if (m_strName.IsEmpty()) {
    design::Warn(this, u"名称不能为空，请重新设置！");
    return;
  }
  if (!CheckNameOrWarn(this, m_strName)) return;
  if (!m_bStartSet) {
    design::Warn(this, u"没有设置起点，请先设置！");
    return;
  }
  if (!m_bEndSet) {
    design::Warn(this, u"没有设置终点，请先设置！");
    return;
  }
  m_Curve.Type = 2;
  m_Curve.InputMode = 1;
  m_Curve.Name = m_strName;
  m_Curve.MileageAt = 0;
  m_Curve.Mileage = _tstof(m_strMileage);
  m_Curve.Radius = _tstof(m_strRadius);
  m_Curve.TurnDirection = m_nTurnDirection;
  m_Curve.CentreSide = m_nCentreSide;
  const xyhCoord& a = m_Curve.StartPoint.Coord;
  const xyhCoord& b = m_Curve.SecondPoint.Coord;
  double cx, cy;
  if (!CalculateCenter(a.x, a.y, b.x, b.y, m_Curve.Radius, m_nCentreSide, cx, cy)) {
    design::Warn(this, u"圆曲计算错误，请检查!");
    return;
  }
  m_Curve.ReferenceMode = 0;
  CalculateTurn(a.x, a.y, b.x, b.y, cx, cy, m_nTurnDirection, m_Curve.TurnAngle, m_Curve.ReferenceAzimuth);
  CCurveDesign design;
  if (!design.SetCurveData(m_Curve)) {
    design::Warn(this, u"圆曲计算错误，请检查!");
    return;
  }
  m_Curve = design.GetCurveData();
  EndDialog(IDOK);
}
