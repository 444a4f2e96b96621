/*
 * Fits a plane similarity transform (scale K, rotation Angle, shift dX and dY) to source/target
 * point pairs by least squares on centroid-reduced coordinates. XYtoXY applies the stored
 * parameters, and XYtoXY1 applies their inverse. Parameters come either from CalFourParameter or
 * from SetFourParameter.
 */
#include "tiltwise/MagneticConvert.h"

#include <cmath>

int CMagneticConvert::CalFourParameter() {
  const INT_PTR n = m_PointPairs.GetSize();
  if (n == 0) return 0;
  double mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
  for (const auto& p : m_PointPairs) {
    mx1 += p.SourceX;
    my1 += p.SourceY;
    mx2 += p.TargetX;
    my2 += p.TargetY;
  }
  mx1 /= static_cast<double>(n);
  my1 /= static_cast<double>(n);
  mx2 /= static_cast<double>(n);
  my2 /= static_cast<double>(n);
  double sa1 = 0, sa2 = 0, sb1 = 0, sb2 = 0, sc1 = 0, sc2 = 0;
  // The reduced coordinates are written back into each pair as well as summed.
  for (auto& p : m_PointPairs) {
    p.SourceDX = p.SourceX - mx1;
    p.SourceDY = p.SourceY - my1;
    p.TargetDX = p.TargetX - mx2;
    p.TargetDY = p.TargetY - my2;
    sa1 += p.TargetDY * p.SourceDX;
    sa2 += p.SourceDY * p.TargetDX;
    sb1 += p.SourceDX * p.TargetDX;
    sb2 += p.SourceDY * p.TargetDY;
    sc1 += p.SourceDX * p.SourceDX;
    sc2 += p.SourceDY * p.SourceDY;
  }
  // Example pairs (0,0)→(10,20) and (1,0)→(10,21): sa = 0.5, sb = 0 and sc = 0.5, so Angle = π/2
  // and K = 1.
  double sa = sa1 - sa2, sb = sb1 + sb2, sc = sc1 + sc2;
  // All sources coincide: the fit falls back to the identity with no shift and still reports
  // success.
  if (sc == 0.0) {
    m_Par.K = 1.0;
    m_Par.Angle = 0.0;
    m_Par.dX = 0.0;
    m_Par.dY = 0.0;
    return 1;
  }
  m_Par.Angle = std::atan2(sa, sb);
  m_Par.K = std::sqrt(sa * sa + sb * sb) / sc;
  double c = std::cos(m_Par.Angle), s = std::sin(m_Par.Angle);
  // The shift is chosen so the source centroid maps onto the target centroid; in the example, dX =
  // 10 and dY = 20.5 - 0.5 = 20.
  m_Par.dX = mx2 - m_Par.K * c * mx1 + m_Par.K * s * my1;
  m_Par.dY = my2 - m_Par.K * s * mx1 - m_Par.K * c * my1;
  return 1;
}

void CMagneticConvert::SetFourParameter(double dX, double dY, double angle, double K, double x0, double y0) {
  m_Par.dX = dX;
  m_Par.dY = dY;
  m_Par.Angle = angle;
  m_Par.K = K;
  m_Par.x0 = x0;
  m_Par.y0 = y0;
}

// Scales and rotates about (x0, y0). With K = 2, angle 0 and x0 = y0 = 1, an x of 3 becomes 2·(3 -
// 1) = 4.
void CMagneticConvert::XYtoXY(double& x, double& y) const {
  double c = std::cos(m_Par.Angle), s = std::sin(m_Par.Angle);
  double cx = (1 - c) * m_Par.x0 + s * m_Par.y0;
  double cy = (1 - c) * m_Par.y0 - s * m_Par.x0;
  double nx = m_Par.K * (c * x - s * y + (1 - m_Par.K) * m_Par.x0 + cx) + m_Par.dX;
  double ny = m_Par.K * (s * x + c * y + (1 - m_Par.K) * m_Par.y0 + cy) + m_Par.dY;
  x = nx;
  y = ny;
}

// Undoes only K, Angle, dX and dY, so it exactly inverts XYtoXY only when x0 and y0 are zero; in
// the example above, 4 comes back as 2. K = 0 leaves the point unchanged.
void CMagneticConvert::XYtoXY1(double& x, double& y) const {
  if (m_Par.K == 0.0) return;
  double c = std::cos(m_Par.Angle), s = std::sin(m_Par.Angle);
  double nx = -(m_Par.dX * c + m_Par.dY * s) / m_Par.K + (x * c + y * s) * (1 / m_Par.K);
  double ny = (m_Par.dX * s - m_Par.dY * c) / m_Par.K + (-x * s + y * c) * (1 / m_Par.K);
  x = nx;
  y = ny;
}
