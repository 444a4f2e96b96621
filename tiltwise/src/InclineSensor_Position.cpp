/*
 * Turns tilt (pitch, roll) and two magnetometer readings into a heading and a pole tip position.
 * CalculateYaw_A corrects magnetometer A in place, tilt-compensates it into horizontal components,
 * converts those to a heading and tracks whether the sensor moved. CalculateYaw_B does the same
 * for magnetometer B with negated tilt and compares B against A's already corrected values, so A
 * must run first. Position runs both, places the tip with Position_Geometry_A and compares the two
 * pole azimuths to flag interference. ConfigSave and ConfigRead persist the same 21 calibration
 * fields under the same keys.
 */
#include "tiltwise/InclineSensor_Position.h"

#include <cmath>

#include "tiltwise/ConfigFile.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kD2R = kPi / 180.0;
constexpr double kR2D = 180.0 / kPi;
constexpr double kEps = 1e-6;

// Keeps the argument of asin and acos within [-1, 1], so a value that rounding pushes just past 1
// gives 90 degrees instead of NaN.
double Clamp1(double v) { return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v); }

// Heading in radians of the horizontal components, in [0, 2pi).
double HeadingOf(double xh, double yh) {
  // A near-zero x component means the heading is on the y axis: 270 degrees for positive yh, 90
  // for negative, and 0 when both are near zero.
  if (std::fabs(xh) < kEps) {
    if (yh > kEps) return 3 * kPi / 2;
    if (yh < -kEps) return kPi / 2;
    return 0.0;
  }
  // Examples: xh = 1, yh = -1 gives -atan(-1) = 45 degrees; xh = 1, yh = 1 gives 360 - 45 = 315;
  // xh = -1, yh = 1 gives 180 + 45 = 225.
  if (xh > kEps && yh < -kEps) return -std::atan(yh / xh);
  if (xh > kEps && yh > kEps) return 2 * kPi - std::atan(yh / xh);
  if (xh < -kEps) return kPi - std::atan(yh / xh);
  // Only reached for a positive xh with |yh| within kEps, which is heading 0.
  return 0.0;
}

// Tilt compensation with u as pitch and s as roll, both in radians; at u = s = 0 it gives xh = x
// and yh = y.
void Horizontal(double x, double y, double z, double u, double s, double& xh, double& yh) {
  xh = x * std::cos(u) + y * std::sin(u) * std::sin(s) + z * std::sin(u) * std::cos(s);
  yh = y * std::cos(s) - z * std::sin(s);
}

// Shifts by one turn at most, so only inputs in (-360, 720] end up in [0, 360]; -400 stays at -40,
// and 360 itself is kept.
double WrapOnce(double a) {
  if (a < 0) return a + 360.0;
  if (a > 360.0) return a - 360.0;
  return a;
}

// Smallest difference of two directions in degrees, 0 to 180.
double AngularDifference(double a, double b) {
  // Example: a = 359, b = 1 gives d = 358, which is reported as 2.
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

// The raw values are copied first because the new y and z are built from the original x and y. The
// y and z results are negated, so with a = 0, b = 1 and y0 = 0 the new y is -my.
void CorrectMagnetometer(const Incline_MagneticCorrectParameter& p, double& x, double& y, double& z) {
  double mx = x, my = y, mz = z;
  x = mx - p.x0;
  y = -((p.a * mx + p.b * my) - p.y0);
  z = -((p.c * mx + p.d * my + p.e * mz) - p.z0);
}

int CInclineSensor_Position::CalculateYaw_A(PoseSensorData& s) {
  double u = s.Pitch * kD2R, r = s.Roll * kD2R;
  CorrectMagnetometer(m_MagneticA, s.MagneticX, s.MagneticY, s.MagneticZ);
  // Movement means the corrected field moved more than 1000 in summed absolute components, or
  // pitch or roll changed by more than 0.5 degrees. The reference only moves when this happens, so
  // slow drift is measured against a fixed reference until it crosses a threshold.
  bool moved = std::fabs(s.MagneticX - m_RefMagneticA[0]) + std::fabs(s.MagneticY - m_RefMagneticA[1]) +
                       std::fabs(s.MagneticZ - m_RefMagneticA[2]) >
                   1000.0 ||
               std::fabs(s.Pitch - m_RefPitch) > 0.5 || std::fabs(s.Roll - m_RefRoll) > 0.5;
  if (moved) {
    m_RefMagneticA[0] = s.MagneticX;
    m_RefMagneticA[1] = s.MagneticY;
    m_RefMagneticA[2] = s.MagneticZ;
    m_RefPitch = s.Pitch;
    m_RefRoll = s.Roll;
    m_bStationary = 0;
  } else {
    m_bStationary = 1;
  }
  double xh, yh;
  Horizontal(s.MagneticX, s.MagneticY, s.MagneticZ, u, r, xh, yh);
  // The heading is in degrees, minus the calibrated bias, and wrapped once.
  s.Yaw = WrapOnce(HeadingOf(xh, yh) * kR2D - m_MagneticBiasAngle_A);

  // Horizontal angle between the sensor's x and y axes; exactly a right
  // angle while either axis is level (the general formula is 0/0 there).
  double denom = 2 * std::cos(u) * std::cos(r) * std::sin(u) * std::sin(r);
  // The right angle is the default, which also covers a denominator of zero.
  double theta = kPi / 2;
  if (std::fabs(denom) > 1e-15) {
    double cu = std::cos(u), su = std::sin(u), cs = std::cos(r), ss = std::sin(r);
    double num = cu * cu * ss * ss + cs * cs * su * su - ss * ss - su * su;
    theta = std::acos(Clamp1(num / denom));
  }
  // This is not wrapped and can be negative: with level axes it is Yaw - 90.
  s.AxisYAzimuth = s.Yaw - theta * kR2D;
  return 1;
}

int CInclineSensor_Position::CalculateYaw_B(PoseSensorData& s) {
  // Magnetometer B is tilt-compensated with pitch and roll negated.
  double u = -s.Pitch * kD2R, r = -s.Roll * kD2R;
  CorrectMagnetometer(m_MagneticB, s.Magnetic2X, s.Magnetic2Y, s.Magnetic2Z);
  // B is expected to match A plus the CoorTrans offset, with x and y negated and z unchanged.
  // s.Magnetic* here already holds A's corrected values because CalculateYaw_A corrected them in
  // place.
  double sum = std::fabs(-(s.MagneticX + m_CoorTrans.dX) - s.Magnetic2X) +
               std::fabs(-(s.MagneticY + m_CoorTrans.dY) - s.Magnetic2Y) +
               std::fabs((s.MagneticZ + m_CoorTrans.dZ) - s.Magnetic2Z);
  // This call sets or clears the flag each time; Position may set it afterwards but never clears
  // it.
  m_bMagneticInterference = sum > 300.0 ? 1 : 0;
  double xh, yh;
  Horizontal(s.Magnetic2X, s.Magnetic2Y, s.Magnetic2Z, u, r, xh, yh);
  s.Yaw2 = WrapOnce(HeadingOf(xh, yh) * kR2D - m_MagneticBiasAngle_B);
  return 1;
}

// Gives the pole's angle to the horizontal in degrees: 90 when level. Example: pitch 30 and roll 0
// give sqrt(0.25) = 0.5, asin of which is 30, so the result is 60.
double CInclineSensor_Position::GetAngleofPoletoHorizontal(double pitch, double roll) {
  double sp = std::sin(pitch * kD2R), sr = std::sin(roll * kD2R);
  return (kPi / 2 - std::asin(Clamp1(std::sqrt(sp * sp + sr * sr)))) * kR2D;
}

// P, Q and beta are in radians; psi and the result are in degrees. A zero P gives psi - 90 or psi
// + 90 by the sign of Q; a zero Q gives psi or psi + 180 by the sign of P. Example: P = 0, Q > 0,
// psi = 100 gives 10.
double CInclineSensor_Position::PoleAzimuthRule(double P, double Q, double psi, double beta) {
  double az;
  if (std::fabs(P) < kEps) {
    az = Q > 0 ? psi - 90.0 : psi + 90.0;
  } else if (std::fabs(Q) < kEps) {
    az = P > 0 ? psi : psi + 180.0;
  } else {
    // These are absolute cotangents and cosecants of the tilts. beta's terms are used only when P
    // is negative or Q is negative.
    double cP = std::fabs(1 / std::tan(P)), sP = std::fabs(1 / std::sin(P));
    double cQ = std::fabs(1 / std::tan(Q)), sQ = std::fabs(1 / std::sin(Q));
    double cB = 1 / std::tan(beta), sB = 1 / std::sin(beta);
    if (P > 0 && Q > 0) {
      double w = std::sqrt(sP * sP + sQ * sQ);
      double g = std::acos(Clamp1((cP * cP + cQ * cQ - w * w) / (2 * cP * cQ)));
      double d = std::acos(Clamp1(cQ * std::sin(g) / w));
      az = psi - d * kR2D;
    } else if (P < 0 && Q > 0) {
      double w = std::sqrt(sP * sP + sB * sB);
      double g = std::acos(Clamp1((cP * cP + cB * cB - w * w) / (2 * cP * cB)));
      az = psi - g * kR2D;
    } else if (P < 0 && Q < 0) {
      double w = std::sqrt(sP * sP + sB * sB);
      double g = std::acos(Clamp1((cP * cP + cB * cB - w * w) / (2 * cP * cB)));
      az = psi + g * kR2D;
    } else if (P > 0 && Q < 0) {
      double w = std::sqrt(sQ * sQ + sB * sB);
      double g = std::acos(Clamp1((cQ * cQ + cB * cB - w * w) / (2 * cQ * cB)));
      double d = std::acos(Clamp1(cQ * std::sin(g) / w));
      az = psi + d * kR2D;
    } else {
      az = 0.0;
    }
  }
  // psi lies in [0, 360] and the offsets are at most 180 degrees, so a single wrap is enough.
  return WrapOnce(az);
}

double CInclineSensor_Position::GetAngleofPoleProject(double pitch, double roll, double heading) {
  double beta = GetAngleofPoletoHorizontal(pitch, roll) * kD2R;
  return PoleAzimuthRule(pitch * kD2R, roll * kD2R, heading, beta);
}

// The tip is L from the antenna along the pole: L·cos(beta) horizontally toward az, and
// L·sin(beta) lower. Example: pitch 30 gives beta 60, so the horizontal offset is 0.5·L and the
// drop is 0.866·L; when level the offset is about zero and the drop is L.
int CInclineSensor_Position::Position_Geometry_A(xyhCoordinate antenna, PoseSensorData s, double L,
                                                 xyhCoordinate& out) {
  double beta = GetAngleofPoletoHorizontal(s.Pitch, s.Roll) * kD2R;
  double az = PoleAzimuthRule(s.Pitch * kD2R, s.Roll * kD2R, s.Yaw, beta) * kD2R;
  out.x = antenna.x + L * std::cos(beta) * std::cos(az);
  out.y = antenna.y + L * std::cos(beta) * std::sin(az);
  out.h = antenna.h - L * std::sin(beta);
  return 1;
}

int CInclineSensor_Position::Position_Geometry_B(xyhCoordinate antenna, PoseSensorData s, double L,
                                                 xyhCoordinate& out) {
  double beta = GetAngleofPoletoHorizontal(s.Pitch, s.Roll) * kD2R;
  // B's azimuth uses negated tilts and Yaw2, matching CalculateYaw_B.
  double az = WrapOnce(GetAngleofPoleProject(-s.Pitch, -s.Roll, s.Yaw2)) * kD2R;
  out.x = antenna.x + L * std::cos(beta) * std::cos(az);
  out.y = antenna.y + L * std::cos(beta) * std::sin(az);
  out.h = antenna.h - L * std::sin(beta);
  return 1;
}

int CInclineSensor_Position::Position(PoseSensorData& s, double L, xyhCoordinate& out) {
  // A must run before B, because B reads A's corrected field.
  if (!CalculateYaw_A(s) || !CalculateYaw_B(s)) return 0;
  // When level, the tip is straight below the origin. The azimuth comparison is skipped, so only
  // CalculateYaw_B's flag applies.
  if (std::fabs(s.Pitch * kD2R) < kEps && std::fabs(s.Roll * kD2R) < kEps) {
    out = xyhCoordinate(0, 0, -L);
    return 1;
  }
  // The result is relative to a default-constructed antenna coordinate.
  if (!Position_Geometry_A(xyhCoordinate(), s, L, out)) return 0;
  // The result is opposite the pole projection and lies in (0, 360]. Example: a projection of 90
  // becomes -90 and then 270; a projection of 180 becomes 0 and then 360.
  double azA = GetAngleofPoleProject(s.Pitch, s.Roll, s.Yaw) - 180.0;
  if (azA < kEps) azA += 360.0;
  double azB = GetAngleofPoleProject(-s.Pitch, -s.Roll, s.Yaw2) - 180.0;
  if (azB < kEps) azB += 360.0;
  // Directions either side of north are close, not 359 degrees apart.
  if (AngularDifference(azA, azB) > 5.0) m_bMagneticInterference = 1;
  return 1;
}

// Gives degrees clockwise from north, from north and east parts. Examples: n = 1, e = 1 gives 45;
// n = -1, e = 1 gives 180 - 45 = 135; n = 1, e = -1 gives 315. n > 0 with e = 0 gives 0 (last
// line), and n < 0 with e = 0 gives 180.
double CInclineSensor_Position::ConverseYaw_True(double n, double e) {
  if (std::fabs(n) < kEps) {
    if (e > 0) return 90.0;
    if (e < 0) return 270.0;
    return 0.0;
  }
  if (n > 0 && e > 0) return std::atan(e / n) * kR2D;
  if (n < 0) return 180.0 + std::atan(e / n) * kR2D;
  if (n > 0 && e < 0) return 360.0 + std::atan(e / n) * kR2D;
  return 0.0;
}

// Gives the point at distance t from p, against the direction with elevation e and azimuth a, both
// in degrees.
xyhCoordinate CInclineSensor_Position::GetInclinePoint(xyhCoordinate p, double t, double e, double a) {
  double er = e * kD2R, ar = a * kD2R;
  return xyhCoordinate(p.x - t * std::cos(er) * std::cos(ar), p.y - t * std::cos(er) * std::sin(ar),
                       p.h - t * std::sin(er));
}

double CInclineSensor_Position::GetDistance(xyhCoordinate p, xyhCoordinate q) {
  double s = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.h - q.h) * (p.h - q.h);
  // A squared distance of 1e-6 or less, which is a distance up to 0.001, is reported as 0.
  return s > 1e-6 ? std::sqrt(s) : 0.0;
}

// Intersects three spheres (centre pi, radius ri). Subtracting sphere 1 from sphere 0, and sphere
// 2 from sphere 1, gives two planes a·x + b·y + c·h = d. From these, h = e1 - f1·x and y = e2 -
// f2·x, and substituting into sphere 0 leaves a quadratic in x.
int CInclineSensor_Position::GetSolvePoint(xyhCoordinate p0, xyhCoordinate p1, xyhCoordinate p2, double r0,
                                           double r1, double r2, xyhCoordinate& out) {
  double a1 = p1.x - p0.x, b1 = p1.y - p0.y, c1 = p1.h - p0.h;
  double a2 = p2.x - p1.x, b2 = p2.y - p1.y, c2 = p2.h - p1.h;
  double k0 = r0 * r0 - (p0.x * p0.x + p0.y * p0.y + p0.h * p0.h);
  double k1 = r1 * r1 - (p1.x * p1.x + p1.y * p1.y + p1.h * p1.h);
  double k2 = r2 * r2 - (p2.x * p2.x + p2.y * p2.y + p2.h * p2.h);
  double d1 = (k0 - k1) / 2, d2 = (k1 - k2) / 2;
  double den1 = c1 * b2 - b1 * c2;
  // den2 is -den1, so both checks test the same condition.
  double den2 = b1 * c2 - b2 * c1;
  // The planes' common line has no north component: no solution of this form.
  if (std::fabs(den1) < 1e-12 || std::fabs(den2) < 1e-12) return 0;
  double e1 = (b2 * d1 - b1 * d2) / den1, f1 = (a1 * b2 - a2 * b1) / den1;
  double e2 = (c2 * d1 - c1 * d2) / den2, f2 = (a1 * c2 - a2 * c1) / den2;
  double A = 1 + f2 * f2 + f1 * f1;
  double B = -2 * (p0.x + (e2 - p0.y) * f2 + (e1 - p0.h) * f1);
  double C = p0.x * p0.x + (e2 - p0.y) * (e2 - p0.y) + (e1 - p0.h) * (e1 - p0.h) - r0 * r0;
  double D = B * B - 4 * A * C;
  // Rejects tangent spheres, spheres that miss, and NaN, since a NaN D fails the comparison.
  if (!(D >= 1e-9)) return 0;
  double xp = (-B + std::sqrt(D)) / (2 * A), xm = (-B - std::sqrt(D)) / (2 * A);
  xyhCoordinate plus(xp, e2 - f2 * xp, e1 - f1 * xp), minus(xm, e2 - f2 * xm, e1 - f1 * xm);
  // Takes the lower of the two roots in h, and ties go to minus.
  out = (minus.h - plus.h < 1e-6) ? minus : plus;
  return 1;
}

// Needs CalculateYaw_A to have filled Yaw and AxisYAzimuth. Two points are taken 2 units from the
// antenna along the pitch and roll directions. The tip is L from the antenna and sqrt(L² + 4) from
// each point, which is a right angle at the antenna; L = 3 gives r ≈ 3.606.
int CInclineSensor_Position::Position_Math(xyhCoordinate antenna, PoseSensorData s, double L, xyhCoordinate& out) {
  if (!std::isfinite(s.AxisYAzimuth) || !std::isfinite(s.Yaw)) return 0;
  xyhCoordinate p1 = GetInclinePoint(antenna, 2.0, s.Pitch, s.Yaw);
  xyhCoordinate p2 = GetInclinePoint(antenna, 2.0, s.Roll, s.AxisYAzimuth);
  double r = std::sqrt(L * L + 4.0);
  return GetSolvePoint(antenna, p1, p2, L, r, r, out);
}

int CInclineSensor_Position::ConfigSave(CString path) {
  CConfigFile f;
  if (!f.Create(path)) return 0;
  // These keys must match ConfigRead's one for one.
  const struct {
    const char16_t* key;
    double value;
  } entries[] = {
      {u"MagneticA.a", m_MagneticA.a},   {u"MagneticA.b", m_MagneticA.b},   {u"MagneticA.c", m_MagneticA.c},
      {u"MagneticA.d", m_MagneticA.d},   {u"MagneticA.e", m_MagneticA.e},   {u"MagneticA.x0", m_MagneticA.x0},
      {u"MagneticA.y0", m_MagneticA.y0}, {u"MagneticA.z0", m_MagneticA.z0}, {u"MagneticB.a", m_MagneticB.a},
      {u"MagneticB.b", m_MagneticB.b},   {u"MagneticB.c", m_MagneticB.c},   {u"MagneticB.d", m_MagneticB.d},
      {u"MagneticB.e", m_MagneticB.e},   {u"MagneticB.x0", m_MagneticB.x0}, {u"MagneticB.y0", m_MagneticB.y0},
      {u"MagneticB.z0", m_MagneticB.z0}, {u"CoorTrans.dX", m_CoorTrans.dX}, {u"CoorTrans.dY", m_CoorTrans.dY},
      {u"CoorTrans.dZ", m_CoorTrans.dZ}, {u"MagneticBiasAngle_A", m_MagneticBiasAngle_A},
      {u"MagneticBiasAngle_B", m_MagneticBiasAngle_B},
  };
  for (const auto& e : entries) f.WriteDouble(e.key, e.value);
  // Close comes before WriteOK so the check covers the flushed file.
  f.Close();
  // A calibration that did not reach the disk must not be reported as saved.
  return f.WriteOK() ? 1 : 0;
}

int CInclineSensor_Position::ConfigRead(CString path) {
  CConfigFile f;
  if (!f.Load(path)) return 0;
  struct {
    const char16_t* key;
    double* field;
  } entries[] = {
      {u"MagneticA.a", &m_MagneticA.a},   {u"MagneticA.b", &m_MagneticA.b},   {u"MagneticA.c", &m_MagneticA.c},
      {u"MagneticA.d", &m_MagneticA.d},   {u"MagneticA.e", &m_MagneticA.e},   {u"MagneticA.x0", &m_MagneticA.x0},
      {u"MagneticA.y0", &m_MagneticA.y0}, {u"MagneticA.z0", &m_MagneticA.z0}, {u"MagneticB.a", &m_MagneticB.a},
      {u"MagneticB.b", &m_MagneticB.b},   {u"MagneticB.c", &m_MagneticB.c},   {u"MagneticB.d", &m_MagneticB.d},
      {u"MagneticB.e", &m_MagneticB.e},   {u"MagneticB.x0", &m_MagneticB.x0}, {u"MagneticB.y0", &m_MagneticB.y0},
      {u"MagneticB.z0", &m_MagneticB.z0}, {u"CoorTrans.dX", &m_CoorTrans.dX}, {u"CoorTrans.dY", &m_CoorTrans.dY},
      {u"CoorTrans.dZ", &m_CoorTrans.dZ}, {u"MagneticBiasAngle_A", &m_MagneticBiasAngle_A},
      {u"MagneticBiasAngle_B", &m_MagneticBiasAngle_B},
  };
  // Each ReadDouble result is ignored, so a return of 1 only means the file loaded.
  for (auto& e : entries) f.ReadDouble(e.key, *e.field);
  return 1;
}
