// The bias angles from the recorded fixes: the true azimuth from the mark
// to each tilted antenna against the sensor's magnetic one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/BuildPoseSensorData.h"
#include "common/GeometryHelpers.h"
#include "common/TextHelpers.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "receiver/MagneticDeclinationMath.h"
#include "receiver/SendSensorCalibration.h"
#include "receiver/SensorSentenceReader.h"
#include "shell/MainFrame.h"

namespace {

// The largest spread of the four groups' A means, degrees.
constexpr double kMaxSpread = 3.0;
// The largest mean distance of the tips from the mark, metres, each axis.
constexpr double kMaxResidual = 0.1;
// Tilted fixes farther than this from the centre are not grouped.
constexpr double kGroupRadius = 10.0;

// Turns the sensor's pole projection angle round by 180 degrees and lifts results near or below
// zero by 360. For example, 90 gives 270, 200 gives 20, and 180 gives 360.
double Projection(CInclineSensor_Position& incline, double pitch, double roll, double heading) {
  double angle = incline.GetAngleofPoleProject(pitch, roll, heading) - 180;
  if (angle < 1e-6) angle += 360;
  return angle;
}

}  // namespace

void CDeviceMagneticDeclinationDlg::Log(const CString& line) {
  AppendTextFile(_T("Debug_MagneticDeclination.txt"), line, FALSE);
}

int CDeviceMagneticDeclinationDlg::Warn(const CString& text) {
  return ::MessageBox(GetSafeHwnd(), text, _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDeviceMagneticDeclinationDlg::CalculateDeclination() {
  const int nCenter = static_cast<int>(m_arrCenter.GetSize()), nIncline = static_cast<int>(m_arrIncline.GetSize());
  // With no centre fixes or no tilted fixes, it returns FALSE without a warning.
  if (nCenter == 0 || nIncline == 0) return FALSE;
  // Each direction takes q consecutive tilted indices, with q found by integer division: 40 gives
  // 10 and 43 also gives 10. Indices from 4*q upward join no group.
  const int q = static_cast<int>(m_nInclineCount / 4 + 0.5);

  // Without a main frame the antenna model stays default-constructed.
  AntennaData model;
  if (g_pMainFrame) {
    const Device_Antenna& a = g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo.antenna;
    model = AntennaData{a.type, a.r, a.h, a.hl1, a.hl2};
  }
  const double H = CalcAntennaHeight(model, 0, m_dAntennaHeight);

  double sumB = 0, sumL = 0, sumH = 0;
  for (int i = 0; i < nCenter; ++i) {
    sumB += m_arrCenter[i].Position.B;
    sumL += m_arrCenter[i].Position.L;
    sumH += m_arrCenter[i].Position.H;
  }
  // The mark's height hc is the mean antenna height minus the antenna height H.
  const double meanB = sumB / nCenter, meanL = sumL / nCenter, hc = sumH / nCenter - H;
  // One central meridian, chosen from the mean longitude, projects the centre and every tilted
  // fix, so all of them share a grid.
  const double L0 = DeclinationCentralMeridian(meanL);
  const xyhCoord centre = GaussProjection(meanB, meanL, hc, L0);
  CString line;
  line.Format(_T("Center Point: BLH: %.8f, %.8f, %.4f, xyh: %.4f, %.4f, %.4f, \r\n"), meanB, meanL, hc, centre.x,
              centre.y, centre.h);
  Log(line);

  // Groups east, south, west, north by recording order, each from its
  // highest index down.
  std::vector<int> groups[4];
  // Each fix gets its grid coordinate and is written back, because the check loop below reads
  // Grid. Fixes more than 10 m from the centre in plan are left out of the groups. With q = 10,
  // indices 0–9 form east, 10–19 south, 20–29 west and 30–39 north, each group's vector listing
  // its highest index first.
  for (int i = nIncline - 1; i >= 0; --i) {
    CGPSPositionData fix = m_arrIncline[i];
    fix.Grid = GaussProjection(fix.Position.B, fix.Position.L, fix.Position.H, L0);
    fix.CorrectedPosition = fix.Position;
    m_arrIncline.SetAt(i, fix);
    if (CalcDistance(fix.Grid.x, fix.Grid.y, 0, centre.x, centre.y, 0, TRUE) > kGroupRadius) continue;
    if (i < 4 * q) groups[i / q].push_back(i);
  }
  // If any direction has no fix within reach, it warns and returns FALSE, which also keeps the
  // later divisions by size from being zero.
  if (std::any_of(std::begin(groups), std::end(groups), [](const auto& g) { return g.empty(); })) {
    Warn(_T("数据有误，请重新采集！"));
    return FALSE;
  }

  const char16_t* const names[] = {u"East-", u"South-", u"West-", u"North-"};
  double meanA[4], meanBias[4];
  double lastProjA = 0, lastProjB = 0, lastAz = 0;
  xyhCoord lastGrid;
  // Each group is read lowest index first. A is the difference between the projection from pitch,
  // roll and Yaw and the true azimuth from the centre to the antenna. B is the same with pitch and
  // roll negated and Yaw2.
  for (int g = 0; g < 4; ++g) {
    double sumA = 0, sumBias = 0;
    const int size = static_cast<int>(groups[g].size());
    for (int k = size - 1; k >= 0; --k) {
      const CGPSPositionData& fix = m_arrIncline[groups[g][k]];
      const SensorRecord& s = fix.Sensor;
      const double projA = Projection(m_InclineSensor, s.Pitch, s.Roll, s.Yaw);
      const double projB = Projection(m_InclineSensor, -s.Pitch, -s.Roll, s.Yaw2);
      const double dx = fix.Grid.x - centre.x, dy = fix.Grid.y - centre.y, dh = fix.Grid.h - hc;
      const double az = CalcAzimuth(dx, dy);
      sumA += AngleDifference(projA, az);
      sumBias += AngleDifference(projB, az);
      line.Format(_T("%s%d/%d, Dx:%8.3f, Dy:%8.3f, Dh:%8.3f, BiasAngle_A:%8.3f, BiasAngle_B:%8.3f, dAzimuth_Pole_A: "
                     "%8.3f, dAzimuth_Pole_B: %8.3f, dAzimuth_Pole_True: %8.3f, \r\n"),
                  names[g], k, size, dx, dy, dh, projA - az, projB - az, projA, projB, az);
      Log(line);
      // Only the last fix read, the north group's highest index, is kept, and only for the closing
      // log line.
      lastProjA = projA, lastProjB = projB, lastAz = az, lastGrid = fix.Grid;
    }
    meanA[g] = sumA / size;
    meanBias[g] = sumBias / size;
  }

  // The largest pairwise gap of the A means is refused above 3 degrees: means of 1.2, 2.0, 3.5 and
  // 4.4 give 3.2. The B means are not checked.
  double spread = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) spread = std::max(spread, std::fabs(meanA[i] - meanA[j]));
  if (spread > kMaxSpread) {
    line.Format(_T("磁偏角(%.3f, %.3f, %.3f, %.3f)差值太大，请重新采集数据校正！"), meanA[0], meanA[1], meanA[2],
                meanA[3]);
    Warn(line);
    return FALSE;
  }
  line.Format(_T("East: dMagneticBiasAngle_A: %.6f, dMagneticBiasAngle_B:%.6f, \r\nSouth: dMagneticBiasAngle_A: "
                 "%.6f, dMagneticBiasAngle_B:%.6f, \r\nWest: dMagneticBiasAngle_A: %.6f, "
                 "dMagneticBiasAngle_B:%.6f, \r\nNorth: dMagneticBiasAngle_A: %.6f, dMagneticBiasAngle_B:%.6f, \r\n"),
              meanA[0], meanBias[0], meanA[1], meanBias[1], meanA[2], meanBias[2], meanA[3], meanBias[3]);
  Log(line);
  const double biasA = Average4(meanA[0], meanA[1], meanA[2], meanA[3]);
  const double biasB = Average4(meanBias[0], meanBias[1], meanBias[2], meanBias[3]);
  // The biases are set on the dialog's own positioning object, so the check below uses them.
  m_InclineSensor.SetMagneticBiasAngle_A(biasA);
  m_InclineSensor.SetMagneticBiasAngle_B(biasB);

  // Every tilted fix, grouped or not, with the new biases: its tip must
  // come back to the mark.
  int countA = 0, countB = 0;
  double resA[3] = {0, 0, 0}, resB[3] = {0, 0, 0};
  // Every tilted fix is checked, including ungrouped ones. A fix whose Position call fails is
  // skipped, and A and B each count only their own successes.
  for (int i = 0; i < nIncline; ++i) {
    const CGPSPositionData& fix = m_arrIncline[i];
    PoseSensorData sample = PoseSensorSampleFromFix(fix.Sensor);
    xyhCoordinate unused{};
    if (!m_InclineSensor.Position(sample, H, unused)) continue;
    const xyhCoordinate antenna(fix.Grid.x, fix.Grid.y, fix.Grid.h);
    xyhCoordinate tipA{}, tipB{};
    if (m_InclineSensor.Position_Geometry_A(antenna, sample, H, tipA)) {
      ++countA;
      resA[0] += std::fabs(tipA.x - centre.x), resA[1] += std::fabs(tipA.y - centre.y),
          resA[2] += std::fabs(tipA.h - hc);
    }
    if (m_InclineSensor.Position_Geometry_B(antenna, sample, H, tipB)) {
      ++countB;
      resB[0] += std::fabs(tipB.x - centre.x), resB[1] += std::fabs(tipB.y - centre.y),
          resB[2] += std::fabs(tipB.h - hc);
    }
    line.Format(_T("Check:%d/%d, A--Incline: %.6f, Proj_A: %.6f, Proj_B: %.6f, --R_A: %.3f, %.3f, %.3f, R_B: %.3f, "
                   "%.3f, %.3f, Dx:%8.3f, Dy:%8.3f, Dh:%8.3f, B----Dx:%8.3f, Dy:%8.3f, Dh:%8.3f,\r\n"),
                i, nIncline, 90 - m_InclineSensor.GetAngleofPoletoHorizontal(sample.Pitch, sample.Roll),
                Projection(m_InclineSensor, sample.Pitch, sample.Roll, sample.Yaw),
                Projection(m_InclineSensor, -sample.Pitch, -sample.Roll, sample.Yaw2), tipA.x, tipA.y, tipA.h, tipB.x,
                tipB.y, tipB.h, tipA.x - centre.x, tipA.y - centre.y, tipA.h - hc, tipB.x - centre.x,
                tipB.y - centre.y, tipB.h - hc);
    Log(line);
  }
  // Both counts must be non-zero before the sums are divided into mean absolute residuals per
  // axis.
  if (countA == 0 || countB == 0) {
    Warn(_T("数据错误，请重新校正！"));
    return FALSE;
  }
  for (double& r : resA) r /= countA;
  for (double& r : resB) r /= countB;
  CString residual;
  residual.Format(_T("%.3f, %.3f, %.3f"), resA[0], resA[1], resA[2]);
  // Only A's residuals are held to 0.1 m; B's are appended for the log and the question.
  if (resA[0] > kMaxResidual || resA[1] > kMaxResidual || resA[2] > kMaxResidual) {
    line.Format(_T("残差(%s)太大，请重新校正！"), residual);
    Warn(line);
    return FALSE;
  }
  CString residualB;
  residualB.Format(_T("(%.3f, %.3f, %.3f)"), resB[0], resB[1], resB[2]);
  residual += residualB;
  line.Format(_T("Average Error:%s\r\n"), residual);
  Log(line);
  line.Format(_T("ProjectAzimuth_A:%.6f, ProjectAzimuth_B:%.6f, dMeridianCenter:%.4f, xyh_Center:%.4f, %.4f, %.4f, "
                 "xyh_Incline:%.4f, %.4f, %.4f, Azimuth_True:%.6f\r\n\r\n"),
              lastProjA, lastProjB, L0, centre.x, centre.y, centre.h, lastGrid.x, lastGrid.y, lastGrid.h, lastAz);
  Log(line);

  // The biases are stored before the question and are kept whatever the answer.
  m_dBiasA = biasA;
  m_dBiasB = biasB;
  line.Format(_T("投影改正角为：%.6f,%.6f,\r\n平均误差为: %s,\r\n是否使用该投影改正角？"), biasA, biasB, residual);
  // The biases are applied and uploaded only on OK and with a main frame present. TRUE is returned
  // either way.
  if (::MessageBox(GetSafeHwnd(), line, _T("Info"), MB_OKCANCEL | MB_ICONQUESTION) == IDOK && g_pMainFrame) {
    ApplyBiases(biasA, biasB);
    SendSensorCalibration();
  }
  return TRUE;
}
