/*
 * Turns a CurveData record into geometry. SetCurveData copies the record and runs
 * CalculateMainPoints, which dispatches on Type to the line, circle or transition computation.
 * Each computation derives its lengths and stations, writes StartMileage and Length back into
 * Curve, and stores the named main points through AddKeyPoint. AddKeyPoint evaluates them with
 * GetCoordinate, so main points and later stations come from the same formulas. GetCoordinate
 * relies on the values of the last computation: circles rebuild a CCurveArc from Curve on every
 * call, and transitions use a local frame that the fitted Convert parameters map to the plane.
 */
#include "design/CurveDesign.h"

#include <algorithm>
#include <cmath>

#include "design/CurveArc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// False as soon as any value is NaN or infinite, so a record holding one is refused before it
// reaches any station.
bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

CCurveDesign::CCurveDesign() { Curve.Reset(); }

CCurveDesign::~CCurveDesign() {}

// Works on a copy and recomputes at once; the result is kept in Computed, which Draw checks before
// drawing circles and transitions.
int CCurveDesign::SetCurveData(CurveData curve) {
  Curve = curve;
  Computed = CalculateMainPoints();
  return Computed;
}

CurveData CCurveDesign::GetCurveData() { return Curve; }

void CCurveDesign::ClothoidPoint(double l, double aSquare, double& along, double& across) {
  along = 0.0;
  across = 0.0;
  // l = 0 or a non-positive aSquare leaves the origin. Example: R = 100 and Ls = 20 at l = 20 give
  // theta = 0.1, along ≈ 19.9800 and across ≈ 0.6662.
  if (l == 0.0 || !(aSquare > 0.0)) return;
  // Power series of the Fresnel integrals in theta = l^2 / 2A^2, the angle
  // turned; summed until the terms no longer change the result.
  const double theta = l * l / (2.0 * aSquare);
  double term = 1.0;  // theta^k / k!
  double sumAlong = 0.0, sumAcross = 0.0;
  for (int k = 0; k < 200; ++k) {
    if (k > 0) term *= theta / k;
    // Signs go +, +, -, - by k/2. Even k builds along = l(1 - theta^2/10 + ...) and odd k builds
    // across = l(theta/3 - theta^3/42 + ...).
    const double contribution = term / (2.0 * k + 1.0);
    const int sign = ((k / 2) % 2 == 0) ? 1 : -1;
    if (k % 2 == 0)
      sumAlong += sign * contribution;
    else
      sumAcross += sign * contribution;
    // Terms shrink for good only once k exceeds theta, so the size test waits for that; 200 terms
    // cap a very large theta.
    if (k > theta && contribution < 1e-18) break;
  }
  along = l * sumAlong;
  across = l * sumAcross;
}

int CCurveDesign::MirrorPoint(double alpha, double Xq, double Yq, double b, double a, double& u, double& v) {
  // A turn outside (0, 360] degrees returns 0 and leaves u and v unwritten; a full turn returns
  // the point as given.
  if (alpha < 1e-6 || alpha > 360.0) return 0;
  if (std::fabs(alpha - 360.0) < 1e-6) {
    u = b;
    v = a;
    return 1;
  }
  // The axis runs across the tangent at the mid point, which has turned by
  // half the deflection.
  const double half = alpha * kPi / 360.0;
  const double wx = std::cos(half), wy = -std::sin(half);
  const double dx = b - Xq, dy = a - Yq;
  const double dot = dx * wx + dy * wy;
  // Reflects the offset d in the line through Q along w, as 2(d·w)w - d. For alpha = 90, w =
  // (0.7071, -0.7071), so an offset (1, 0) maps to (0, -1).
  u = Xq + 2.0 * dot * wx - dx;
  v = Yq + 2.0 * dot * wy - dy;
  return 1;
}

// A station that GetCoordinate refuses adds nothing; the callers catch this by counting KeyPoints.
void CCurveDesign::AddKeyPoint(const CString& name, double station) {
  xyhCoord p;
  if (!GetCoordinate(station, p)) return;
  SurveyCoord key;
  key.Name = name;
  key.Coord = p;
  key.Coord.h = 0.0;
  key.Code.Format(u"%.4f", station);
  KeyPoints.Add(key);
}

int CCurveDesign::CalculateMainPoints() {
  if (Curve.Type == 0) return 0;
  KeyPoints.RemoveAll();
  int result = 0;
  switch (Curve.Type) {
    case 1:
      result = ComputeLine();
      break;
    case 2:
      result = ComputeCircle();
      break;
    case 3:
      result = ComputeTransition();
      break;
    default:
      return 0;  // an unknown kind of curve has no geometry
  }
  // A failed computation leaves no main points, so labels and GetRange see nothing of a partial
  // run.
  if (!result) {
    KeyPoints.RemoveAll();
    return 0;
  }
  // Caches the box that ZoomToCurve reads back without recomputing.
  GetRange(MinX, MaxX, MinY, MaxY, 1);
  return 1;
}

int CCurveDesign::ComputeLine() {
  const xyhCoord& a = Curve.StartPoint.Coord;
  const xyhCoord& b = Curve.SecondPoint.Coord;
  if (!Finite({a.x, a.y, b.x, b.y, Curve.Mileage})) return 0;
  const double L = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  if (L < 1e-6) return 0;
  Curve.Length = L;
  // Example: start (0, 0) and end (30, 40) give L = 50; with MileageAt 1 and Mileage 1050, the
  // start station is 1000.
  Curve.StartMileage = Curve.MileageAt == 0 ? Curve.Mileage : Curve.Mileage - L;
  SurveyCoord start = Curve.StartPoint, end = Curve.SecondPoint;
  start.Code.Format(u"%.4f", Curve.StartMileage);
  end.Code.Format(u"%.4f", Curve.StartMileage + L);
  KeyPoints.Add(start);
  KeyPoints.Add(end);
  return 1;
}

int CCurveDesign::SetUpArc(CCurveArc& arc) const {
  // Positive radius on a right turn, as CCurveArc expects. The arc length is the stored
  // CircleLength, so ComputeCircle must set it first.
  const double r = Curve.TurnDirection == 1 ? std::fabs(Curve.Radius) : -std::fabs(Curve.Radius);
  return arc.Init(Curve.StartPoint.Coord.x, Curve.StartPoint.Coord.y, Curve.ReferenceAzimuth * kDeg, CircleLength, r);
}

int CCurveDesign::ComputeCircle() {
  const double R = std::fabs(Curve.Radius), alpha = Curve.TurnAngle;
  if (!Finite({R, alpha, Curve.Mileage, Curve.ReferenceAzimuth, Curve.StartPoint.Coord.x,
               Curve.StartPoint.Coord.y, Curve.SecondPoint.Coord.x, Curve.SecondPoint.Coord.y,
               Curve.ReferencePoint.Coord.x, Curve.ReferencePoint.Coord.y}))
    return 0;
  if (R < 1e-6) return 0;
  // Tangents meet only for turns below 180 degrees; a circle through two
  // given points may sweep up to a full turn.
  const double maxTurn = Curve.InputMode == 1 ? 360.0 : 180.0;
  if (!(alpha > 0.0) || !(alpha < maxTurn)) return 0;
  const double h = alpha * kPi / 360.0;
  // Example: R = 100 and alpha = 90 give tangent 100, length 157.08, external 41.42 and excess
  // 42.92.
  CircleTangent = R * std::tan(h);
  CircleLength = R * alpha * kDeg;
  CircleExternal = (1.0 / std::cos(h) - 1.0) * R;
  CircleExcess = 2.0 * CircleTangent - CircleLength;
  Curve.Length = CircleLength;
  // With MileageAt 0 and Mileage 1000, the example gives ZY 1000, JD 1100, QZ 1078.54 and YZ
  // 1157.08.
  if (Curve.MileageAt == 0) {
    MileageZY = Curve.Mileage;
    CircleMileageJD = MileageZY + CircleTangent;
  } else {
    MileageZY = Curve.Mileage - CircleTangent;
    CircleMileageJD = Curve.Mileage;
  }
  CircleMileageQZ = MileageZY + CircleLength / 2.0;
  MileageYZ = MileageZY + CircleLength;
  Curve.StartMileage = MileageZY;

  const xyhCoord& jd = Curve.SecondPoint.Coord;
  // The back tangent runs from the reference point to JD; its azimuth is stored in [0, 360)
  // degrees, and the reference point becomes the arc's start.
  if (Curve.ReferenceMode == 1) {
    const xyhCoord& rp = Curve.ReferencePoint.Coord;
    if (std::hypot(jd.x - rp.x, jd.y - rp.y) < 1e-6) return 0;
    double a = std::atan2(jd.y - rp.y, jd.x - rp.x) / kDeg;
    if (a < 0.0) a += 360.0;
    Curve.ReferenceAzimuth = a;
    Curve.StartPoint.Coord = rp;
  } else if (Curve.InputMode == 0) {
    double b = Curve.ReferenceAzimuth + 180.0;
    if (b > 360.0) b -= 360.0;
    Curve.StartPoint.Coord.x = jd.x + CircleTangent * std::cos(b * kDeg);
    Curve.StartPoint.Coord.y = jd.y + CircleTangent * std::sin(b * kDeg);
  }
  CCurveArc arc;
  if (!SetUpArc(arc)) return 0;
  AddKeyPoint(u"ZY", MileageZY);
  AddKeyPoint(u"QZ", CircleMileageQZ);
  AddKeyPoint(u"YZ", MileageYZ);
  // Exactly three main points, or the record is refused.
  return KeyPoints.GetSize() == 3 ? 1 : 0;
}

int CCurveDesign::ComputeTransition() {
  const double R = std::fabs(Curve.Radius), Ls = Curve.SpiralLength, alpha = Curve.TurnAngle;
  if (!Finite({R, Ls, alpha, Curve.Mileage, Curve.ReferenceAzimuth, Curve.SecondPoint.Coord.x,
               Curve.SecondPoint.Coord.y, Curve.ReferencePoint.Coord.x, Curve.ReferencePoint.Coord.y}))
    return 0;
  if (R < 1e-6 || Ls < 0.0) return 0;
  if (!(alpha > 0.0) || !(alpha < 180.0)) return 0;
  // beta is each spiral's turn in radians; Ls = 0 leaves a plain circle.
  const double beta = Ls / (2.0 * R);
  // Spirals that together turn more than the curve leave no arc.
  if (alpha * kDeg < 2.0 * beta - 1e-12) return 0;
  // Shift and tangent offset from the exact end of the spiral.
  double xs, ys;
  // A^2 = R·Ls makes the spiral reach radius R at length Ls.
  ClothoidPoint(Ls, R * Ls, xs, ys);
  SpiralAngle = beta;
  // For R = 100 and Ls = 20: beta = 0.1, Shift ≈ 0.6662 - 0.4996 = 0.1666, and TangentOffset ≈
  // 19.9800 - 9.9833 = 9.9967.
  Shift = ys - R * (1.0 - std::cos(beta));
  TangentOffset = xs - R * std::sin(beta);
  const double h = alpha * kPi / 360.0;
  TangentLength = (R + Shift) * std::tan(h) + TangentOffset;
  // The arc keeps alpha - 2·beta of the turn, and the two spirals add their lengths.
  CurveLength = (alpha * kDeg - 2.0 * beta) * R + 2.0 * Ls;
  ExternalDistance = (R + Shift) / std::cos(h) - R;
  TangentExcess = 2.0 * TangentLength - CurveLength;
  if (Curve.MileageAt == 1) {
    MileageZH = Curve.Mileage - TangentLength;
    MileageJD = Curve.Mileage;
  } else {
    MileageZH = Curve.Mileage;
    MileageJD = Curve.Mileage + TangentLength;
  }
  // HZ lands at ZH + CurveLength, and YH one spiral before it.
  MileageHY = MileageZH + Ls;
  MileageQZ = MileageZH + CurveLength / 2.0;
  MileageHZ = MileageQZ + CurveLength / 2.0;
  MileageYH = MileageHY + CurveLength - 2.0 * Ls;
  Curve.StartMileage = MileageZH;
  Curve.Length = CurveLength;

  const xyhCoord& jd = Curve.SecondPoint.Coord;
  double a;
  // a points from JD back along the back tangent, in radians.
  if (Curve.ReferenceMode == 1) {
    const xyhCoord& rp = Curve.ReferencePoint.Coord;
    if (std::hypot(jd.x - rp.x, jd.y - rp.y) < 1e-6) return 0;
    a = std::atan2(rp.y - jd.y, rp.x - jd.x);
  } else {
    double b = Curve.ReferenceAzimuth + 180.0;
    if (b > 360.0) b -= 360.0;
    a = b * kDeg;
  }
  // Pair 1 takes local (0, TangentLength) to JD, and pair 0 takes its default source to ZH, one
  // tangent length back from JD.
  Convert.Pairs.SetSize(2);
  Convert.Pairs[0] = RoadConvertPair();
  Convert.Pairs[0].TargetX = jd.x + TangentLength * std::cos(a);
  Convert.Pairs[0].TargetY = jd.y + TangentLength * std::sin(a);
  Convert.Pairs[1] = RoadConvertPair();
  Convert.Pairs[1].SourceY = TangentLength;
  Convert.Pairs[1].TargetX = jd.x;
  Convert.Pairs[1].TargetY = jd.y;
  Convert.CalFourParameter();
  Convert.SetFourPar(Convert.ShiftX, Convert.ShiftY, Convert.Rotation, Convert.Scale, 0.0, 0.0);
  if (TangentLength < 1e-9) return 0;

  AddKeyPoint(u"ZH", MileageZH);
  AddKeyPoint(u"HY", MileageHY);
  AddKeyPoint(u"QZ", MileageQZ);
  AddKeyPoint(u"YH", MileageYH);
  AddKeyPoint(u"HZ", MileageHZ);
  return KeyPoints.GetSize() == 5 ? 1 : 0;
}

void CCurveDesign::TransitionLocal(double s, double& X, double& Y) const {
  const double R = std::fabs(Curve.Radius), Ls = Curve.SpiralLength;
  // X stays positive to the left, so a right turn's across becomes a negative X.
  const double sigma = Curve.TurnDirection == 1 ? -1.0 : 1.0;
  const double l = s - MileageZH;
  double along, across;
  // Stations within 1e-6 of HY or YH take the arc branch.
  if ((s - MileageHY > -1e-6) && (MileageYH - s > -1e-6)) {
    // The arc, ending on HY and YH: centre at (q, R + p) from ZH.
    const double m = l - Ls / 2.0;
    along = TangentOffset + R * std::sin(m / R);
    across = Shift + R * (1.0 - std::cos(m / R));
  } else if (MileageHY - s > 1e-6) {
    ClothoidPoint(l, R * Ls, along, across);
  } else {
    // The second spiral is measured back from HZ, then reflected in the axis through QZ, where m
    // equals n.
    double a, b;
    ClothoidPoint(MileageHZ - s, R * Ls, a, b);
    const double n = CurveLength / 2.0 - Ls / 2.0;
    const double Yq = TangentOffset + R * std::sin(n / R);
    const double Xq = Shift + R * (1.0 - std::cos(n / R));
    // Results come back across, then along.
    MirrorPoint(Curve.TurnAngle, Xq, Yq, b, a, across, along);
  }
  X = sigma * across;
  Y = along;
}

int CCurveDesign::GetCoordinate(double s, xyhCoord& point) {
  switch (Curve.Type) {
    case 1: {
      // Lines allow 1e-6 of slack and curves 1e-4; a refused station leaves point untouched.
      if (Curve.StartMileage - s > 1e-6 || (s - Curve.StartMileage) - Curve.Length > 1e-6) return 0;
      const xyhCoord& a = Curve.StartPoint.Coord;
      const xyhCoord& b = Curve.SecondPoint.Coord;
      const double d = s - Curve.StartMileage, az = std::atan2(b.y - a.y, b.x - a.x);
      point.x = a.x + d * std::cos(az);
      point.y = a.y + d * std::sin(az);
      point.h = 0.0;
      return 1;
    }
    case 2: {
      if (MileageZY - s > 1e-4 || s - MileageYZ > 1e-4) return 0;
      CCurveArc arc;
      if (!SetUpArc(arc)) return 0;
      double az;
      // Measured from ZY, which ComputeCircle stored as StartMileage.
      arc.GetPointAt(s - Curve.StartMileage, az, point.x, point.y, 0.0);
      point.h = 0.0;
      return 1;
    }
    case 3: {
      if (Curve.StartMileage - s > 1e-4 || s - MileageHZ > 1e-4) return 0;
      double X, Y;
      // Local X across and Y along from ZH, mapped in place by the fitted parameters.
      TransitionLocal(s, X, Y);
      Convert.XYtoXY(X, Y);  // reads the parameters only
      point.x = X;
      point.y = Y;
      point.h = 0.0;
      return 1;
    }
    default:
      return 0;  // no geometry, no point
  }
}

// The box covers the main points only, not the sampled curve; recompute 0 returns the cached box.
// Returns 0 when there are no main points.
int CCurveDesign::GetRange(double& minX, double& maxX, double& minY, double& maxY, int recompute) {
  if (KeyPoints.GetSize() == 0) return 0;
  if (recompute) {
    for (INT_PTR i = 0; i < KeyPoints.GetSize(); ++i) {
      const xyhCoord& p = KeyPoints[i].Coord;
      if (i == 0) {
        MinX = MaxX = p.x;
        MinY = MaxY = p.y;
      } else {
        MinX = std::min(MinX, p.x);
        MaxX = std::max(MaxX, p.x);
        MinY = std::min(MinY, p.y);
        MaxY = std::max(MaxY, p.y);
      }
    }
  }
  minX = MinX;
  maxX = MaxX;
  minY = MinY;
  maxY = MaxY;
  return 1;
}

void CCurveDesign::JDPoint(double& x, double& y) {
  // For a circle, JD lies one tangent length along the reference azimuth from the start, even for
  // a circle given by coordinates; other types use SecondPoint.
  if (Curve.Type == 2) {
    const double a = Curve.ReferenceAzimuth * kDeg;
    x = Curve.StartPoint.Coord.x + CircleTangent * std::cos(a);
    y = Curve.StartPoint.Coord.y + CircleTangent * std::sin(a);
  } else {
    x = Curve.SecondPoint.Coord.x;
    y = Curve.SecondPoint.Coord.y;
  }
}
