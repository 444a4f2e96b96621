/*
 * Holds the intersection points of an alignment, each with a radius and two spiral lengths. It
 * reads and writes them as ROADNAME and CROSSPT records. RPtoTDFE turns them into a curve file: a
 * PT start point, then for each interior point a straight (R.), entry spiral (CL), arc (CC) and
 * exit spiral (CL), then a final straight. For each curve the true tangent lengths are found
 * geometrically. The exit tangent is carried in E so that the next straight is shortened at both
 * ends. StartMileage and TotalLength are set only after the file is written.
 */
#include "cartwell/RoadDesign_CrossPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "road/RoadText.h"
#include "road/SpiralPath.h"

using namespace cartwell::road;

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr const char16_t* kGroup = u"RoadDesign_CrossPoint";

// Shift p and tangent offset q of a clothoid of length L into radius R,
// from the exact clothoid end point (the series truncations of the old
// tables leave up to 0.2 mm on short radii).
void SpiralShift(double R, double L, double& p, double& q) {
  p = 0.0;
  q = 0.0;
  // A missing spiral or a non-positive radius gives no shift: the plain circle.
  if (!(L > 0.0) || !(R > 0.0)) return;
  double X, Y, a;
  SpiralPath(0.0, 0.0, 0.0, 0.0, 1.0 / (R * L)).Point(L, X, Y, a);
  // tau is the spiral's turning at its end, in radians. For example, L = 100 and R = 500 give tau
  // = 0.1, p of about 0.833 and q of about 49.98.
  const double tau = L / (2.0 * R);
  p = Y - R * (1.0 - std::cos(tau));
  q = X - R * std::sin(tau);
}

// Azimuth in degrees as the computed file holds it. The reader takes an
// azimuth below 1e-6 rad as "continue the previous direction", so a leg
// running (nearly) due north is written a full turn up.
CString AzimuthText(double azimuth) {
  CString text;
  text.Format(u"%.8f", (azimuth < 1e-6 ? azimuth + kTwoPi : azimuth) * 180.0 / kPi);
  return text;
}

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// An intersection point a road can have (bounds in RoadText.h).
bool Plausible(const Road_CrossPoint& p) {
  return WithinRoad(p.Point.Coord.x, kRoadMaxCoordinate) && WithinRoad(p.Point.Coord.y, kRoadMaxCoordinate) &&
         WithinRoad(p.Point.Coord.h, kRoadMaxCoordinate) && WithinRoad(p.Mileage, kRoadMaxCoordinate) &&
         WithinRoad(p.Radius, kRoadMaxRadius) && WithinRoad(p.LeftSpiralLength, kRoadMaxLength) &&
         WithinRoad(p.RightSpiralLength, kRoadMaxLength);
}
}  // namespace

CRoadDesign_CrossPoint::CRoadDesign_CrossPoint() : CRoadDesignFile(kGroup) { Initialize(); }
CRoadDesign_CrossPoint::~CRoadDesign_CrossPoint() = default;

void CRoadDesign_CrossPoint::Initialize() {
  InitializeHead();
  CrossPoints.RemoveAll();
}

void CRoadDesign_CrossPoint::InitializeRoadCrossPoint(Road_CrossPoint& point) { point = Road_CrossPoint(); }

// Returns 0 if the file can't be read. One implausible CROSSPT record empties CrossPoints and
// returns 0. Keys other than the two tags are ignored.
int CRoadDesign_CrossPoint::LibraryFile_Read(CString path) {
  std::vector<LibraryLine> lines;
  if (!ReadLibraryLines(path, lines)) return 0;
  RoadName.Empty();
  StartMileage = 0.0;
  CrossPoints.RemoveAll();
  for (const auto& [key, value] : lines) {
    if (key == u"ROADNAME:") {
      RoadName = value.SpanExcluding(u",");
    } else if (key == u"CROSSPT :") {
      // Field order: name, x, y, h, code, entry spiral, radius, exit spiral, mileage.
      const std::vector<CString> f = SplitFields(value, 9);
      Road_CrossPoint p;
      InitializeRoadCrossPoint(p);
      p.Point.Name = f[0];
      p.Point.Coord.x = _tstof(f[1]);
      p.Point.Coord.y = _tstof(f[2]);
      p.Point.Coord.h = _tstof(f[3]);
      p.Point.Code = f[4];
      p.LeftSpiralLength = _tstof(f[5]);
      p.Radius = _tstof(f[6]);
      p.RightSpiralLength = _tstof(f[7]);
      p.Mileage = _tstof(f[8]);
      if (!Plausible(p)) {
        CrossPoints.RemoveAll();
        return 0;
      }
      CrossPoints.Add(p);
    }
  }
  return 1;
}

// Nothing is written when the path is empty or a name fails the text checks.
int CRoadDesign_CrossPoint::LibraryFile_Save(CString path) {
  path.Trim();
  if (path.IsEmpty()) return 0;
  // A comma or a line break would split the record when it is read back.
  if (!IsNameText(RoadName)) return 0;
  for (const Road_CrossPoint& p : CrossPoints)
    if (!IsFieldText(p.Point.Name) || !IsFieldText(p.Point.Code)) return 0;
  std::string bytes;
  CString line;
  line.Format(u"ROADNAME:%s,\r\n", RoadName);
  AppendAnsi(bytes, line);
  for (const Road_CrossPoint& p : CrossPoints) {
    line.Format(u"CROSSPT :%s,%.4f,%.4f,%.4f,%s,%.4f,%.4f,%.4f,%.4f,\r\n", p.Point.Name, p.Point.Coord.x,
                p.Point.Coord.y, p.Point.Coord.h, p.Point.Code, p.LeftSpiralLength, p.Radius, p.RightSpiralLength,
                p.Mileage);
    AppendAnsi(bytes, line);
  }
  return ReplaceFile(path, bytes) ? 1 : 0;
}

// Angle from the x axis toward y, in radians, in the range -pi to pi.
double CRoadDesign_CrossPoint::ComputeAngle(double x1, double y1, double x2, double y2) {
  return std::atan2(y2 - y1, x2 - x1);
}

double CRoadDesign_CrossPoint::ComputeDistance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

// The arc angle is in degrees, and the same spiral length is used at both ends. The total
// deflection is alpha + 2 * beta. For example, R = 500, a 20-degree arc and L = 100 give (500.83 *
// tan(0.2745)) + 49.98, about 191.0.
double CRoadDesign_CrossPoint::ComputeT(double radius, double arcAngle, double spiralLength) {
  const double alpha = arcAngle * kPi / 180.0, beta = spiralLength / (2.0 * radius);
  double p, q;
  SpiralShift(radius, spiralLength, p, q);
  return (radius + p) * std::tan((alpha + 2.0 * beta) / 2.0) + q;
}

int CRoadDesign_CrossPoint::ComputeJD(double& x, double& y, double x1, double y1, double x2, double y2, double x3,
                                      double y3, double x4, double y4) {
  const double t = 1e-6;
  if (std::fabs(x1 - x2) < t && std::fabs(x3 - x4) < t) return 0;
  if (std::fabs(x1 - x2) < t && std::fabs(y1 - y2) < t) return 0;
  if (std::fabs(y3 - y4) < t && std::fabs(x3 - x4) < t) return 0;
  if (std::fabs(y3 - y4) < t && std::fabs(y1 - y2) < t) return 0;
  const double D = (x1 - x2) * (y3 - y4) - (x3 - x4) * (y1 - y2);
  if (D == 0.0) return 0;  // parallel lines meet nowhere
  const double ry = ((x1 - x2) * (y3 - y4) * y1 - (y1 - y2) * (y3 - y4) * x1 - (x3 - x4) * (y1 - y2) * y3 +
                     (y1 - y2) * (y3 - y4) * x3) /
                    D;
  // x comes from whichever line is not horizontal, so the division never uses a zero y difference.
  const double rx = std::fabs(y1 - y2) < t ? x3 + (ry - y3) * (x3 - x4) / (y3 - y4) : x1 + (ry - y1) * (x1 - x2) / (y1 - y2);
  if (!Finite({rx, ry})) return 0;
  x = rx;
  y = ry;
  return 1;
}

// Gives the arc's start (hy) and end (yh) in a frame where the spiral starts at the origin heading
// along +x. u1 = L/2 lands on angle tau, the spiral's end. u2 adds the arc length alpha * R.
void CRoadDesign_CrossPoint::ComputermathCurve(double radius, double arcAngle, double spiralLength, double& hyX,
                                               double& hyY, double& yhX, double& yhY, int turnRight) {
  // The circle continues the spiral: centre at (q, R + p) in the spiral's
  // frame; the point a distance u past the spiral's middle lies at angle u/R.
  const double alpha = arcAngle * kPi / 180.0;
  double p, q;
  SpiralShift(radius, spiralLength, p, q);
  const double u1 = spiralLength / 2.0, u2 = spiralLength / 2.0 + alpha * radius;
  hyX = radius * std::sin(u1 / radius) + q;
  hyY = radius * (1.0 - std::cos(u1 / radius)) + p;
  yhX = radius * std::sin(u2 / radius) + q;
  yhY = radius * (1.0 - std::cos(u2 / radius)) + p;
  // A left turn mirrors the curve to the -y side.
  if (!turnRight) {
    hyY = -hyY;
    yhY = -yhY;
  }
}

// Fewer than three points are refused with a message. The first and last points' radii and spirals
// are never used.
int CRoadDesign_CrossPoint::RPtoTDFE(CString path) {
  path.Trim();
  if (path.IsEmpty()) return 0;
  const INT_PTR n = CrossPoints.GetSize();
  if (n < 3) {
    MessageBox(nullptr, u"交点必须大于3个！", u"Warning", MB_ICONEXCLAMATION);
    return 0;
  }
  if (!IsNameText(RoadName)) return 0;
  auto X = [&](INT_PTR i) { return CrossPoints[i].Point.Coord.x; };
  auto Y = [&](INT_PTR i) { return CrossPoints[i].Point.Coord.y; };
  auto Azimuth = [&](INT_PTR i, INT_PTR j) {
    double a = ComputeAngle(X(i), Y(i), X(j), Y(j));
    if (a < 0.0) a += kTwoPi;
    return a;
  };
  for (const Road_CrossPoint& p : CrossPoints)
    if (!Plausible(p)) return 0;

  double startMileage = CrossPoints[0].Mileage;
  // A negative or tiny positive first mileage is replaced. For example, a second point at 1500
  // that is 320 from the first gives a start of 1180.
  if (!(startMileage > 0.0001 || startMileage == 0.0))
    startMileage = CrossPoints[1].Mileage - ComputeDistance(X(0), Y(0), X(1), Y(1));
  double total = 0.0;

  std::string bytes;
  CString line;
  line.Format(u"CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,%.4f\r\nHORIZ\r\nRN,%s\r\n", startMileage,
              RoadName);
  AppendAnsi(bytes, line);
  // The start point is written y before x, as the element file's PT record is.
  line.Format(u"PT,%.6f,%.6f,\r\n", Y(0), X(0));
  AppendAnsi(bytes, line);

  // A straight shorter than the tangents at its ends means overlapping curves.
  auto Straight = [&](double length, double azimuth) {
    // Overshoots of up to 1e-9 are written as zero length.
    if (!(length > -1e-9)) return false;
    length = std::max(length, 0.0);
    line.Format(u"R.,%.6f,%s,\r\n", length, AzimuthText(azimuth));
    AppendAnsi(bytes, line);
    total += length;
    return true;
  };

  // E is the exit tangent of the previous curve, which the next straight must leave out.
  double E = 0.0;
  for (INT_PTR k = 1; k <= n - 2; ++k) {
    const Road_CrossPoint& P = CrossPoints[k];
    const double d = ComputeDistance(X(k - 1), Y(k - 1), X(k), Y(k));
    const double az = Azimuth(k - 1, k);
    const double R = P.Radius;
    // A radius of zero means no curve at this point. The whole leg, less E, becomes one straight,
    // and the next leg starts fresh.
    if (!(R > 1e-6)) {
      if (!Straight(d - E, az)) return 0;
      E = 0.0;
      continue;
    }
    const double L1 = P.LeftSpiralLength, L2 = P.RightSpiralLength;
    if (L1 < 0.0 || L2 < 0.0) return 0;
    if (d < 1e-6 || ComputeDistance(X(k), Y(k), X(k + 1), Y(k + 1)) < 1e-6) return 0;
    const double azOut = Azimuth(k, k + 1), azBack = Azimuth(k, k - 1);
    // delta is the turn from the outgoing to the back azimuth, in the range 0 to 2pi. For example,
    // back = pi and out = 0.2 give 2.94, so turnRight = 1 and the deflection is 0.2. With out =
    // 2pi - 0.2, delta = 3.34, so turnRight = 0 and the deflection is 0.2.
    double delta = azBack - azOut;
    if (delta < 0.0) delta += kTwoPi;
    const int turnRight = delta < kPi ? 1 : 0;
    const double deflection = turnRight ? kPi - delta : delta - kPi;
    // No deflection (tangents on one line) or a reversal: the tangents are
    // parallel and meet nowhere.
    if (deflection < 1e-9 || deflection > kPi - 1e-9) return 0;
    // This is the arc angle left after both spirals have turned. For example, R = 500, L1 = L2 =
    // 100 and a deflection of 0.549 give 0.349 rad, so Lc is about 174.5.
    double alpha = deflection - L1 / (2.0 * R) - L2 / (2.0 * R);
    if (alpha < -1e-9) return 0;  // the spirals use up the deflection
    alpha = std::max(alpha, 0.0);
    double Lc = alpha * R;
    // The arc is never shorter than 1 mm, and that millimetre is counted in total.
    if (Lc < 0.001) Lc = 0.001;
    const double alphaDeg = alpha * 180.0 / kPi;

    double T1 = ComputeT(R, alphaDeg, L1), T2 = ComputeT(R, alphaDeg, L2);
    // T1 and T2 only place a second point on each tangent line.
    if (!std::isfinite(T1) || std::fabs(T1) < 1e-3) T1 = 1.0;
    if (!std::isfinite(T2) || std::fabs(T2) < 1e-3) T2 = 1.0;
    double hy1x, hy1y, yh1x, yh1y, hy2x, hy2y, yh2x, yh2y;
    ComputermathCurve(R, alphaDeg, L1, hy1x, hy1y, yh1x, yh1y, turnRight);
    // The exit spiral is built mirrored, as if the curve were run from its far end.
    ComputermathCurve(R, alphaDeg, L2, hy2x, hy2y, yh2x, yh2y, turnRight ? 0 : 1);
    // The shift, rotation and scale fitted from the two pairs map the second curve's frame onto
    // the first. Its origin, the end of the exit spiral, lands at hz in the first frame.
    Convert.Pairs.SetSize(2);
    Convert.Pairs[0].SourceX = yh2x;
    Convert.Pairs[0].SourceY = yh2y;
    Convert.Pairs[0].TargetX = hy1x;
    Convert.Pairs[0].TargetY = hy1y;
    Convert.Pairs[1].SourceX = hy2x;
    Convert.Pairs[1].SourceY = hy2y;
    Convert.Pairs[1].TargetX = yh1x;
    Convert.Pairs[1].TargetY = yh1y;
    Convert.CalFourParameter();
    Convert.SetFourPar(Convert.ShiftX, Convert.ShiftY, Convert.Rotation, Convert.Scale, 0.0, 0.0);
    double hzX = 0.0, hzY = 0.0;
    Convert.XYtoXY(hzX, hzY);
    const double qX = hzX + T2 * std::cos(-delta), qY = hzY + T2 * std::sin(-delta);
    double jdX = 0.0, jdY = 0.0;
    // The entry tangent is the x axis through (T1, 0). The exit tangent runs through hz and q.
    // Their meeting point gives T1p and T2p, which differ when L1 and L2 differ.
    if (!ComputeJD(jdX, jdY, 0.0, 0.0, T1, 0.0, hzX, hzY, qX, qY)) return 0;
    const double T1p = ComputeDistance(0.0, 0.0, jdX, jdY), T2p = ComputeDistance(jdX, jdY, hzX, hzY);
    if (!Finite({T1p, T2p, Lc})) return 0;

    // For example, d = 600, T1p = 191 and E = 150 leave a straight of 259.
    if (!Straight(d - T1p - E, az)) return 0;
    if (L1 > 1e-8) {
      // The spiral parameter is sqrt(R * L). For example, R = 500 and L = 100 give 223.60679775.
      line.Format(u"CL,%.6f,%.8f,\r\n", L1, std::sqrt(R * L1));
      AppendAnsi(bytes, line);
      total += L1;
    }
    // The radius sign carries the turn: positive when turnRight is 1, negative otherwise.
    line.Format(u"CC,%.6f,%.6f,\r\n", Lc, turnRight ? R : -R);
    AppendAnsi(bytes, line);
    total += Lc;
    if (L2 > 1e-8) {
      line.Format(u"CL,%.6f,%.8f,\r\n", L2, std::sqrt(R * L2));
      AppendAnsi(bytes, line);
      total += L2;
    }
    E = T2p;
  }
  // The last leg loses only the previous curve's exit tangent.
  if (!Straight(ComputeDistance(X(n - 2), Y(n - 2), X(n - 1), Y(n - 1)) - E, Azimuth(n - 2, n - 1))) return 0;
  // Every earlier return writes nothing to path.
  if (!ReplaceFile(path, bytes)) return 0;
  StartMileage = startMileage;
  TotalLength = total;
  return 1;
}
