/*
 * Holds a road alignment as a chain of CRoadElement items (type 1 a start point, 2 tangent, 3 arc,
 * 4 spiral), loaded from a TDFE text file or a CRoadDesign_Element. It answers
 * station-to-coordinate and coordinate-to-station queries on that chain. Both loaders fill
 * Elements and end in FinishLoad, which runs Calculate to chain and compute each element and to
 * build the named key points in SignPoints and their bounding box. Loaded is set only after a
 * successful Calculate. The queries read the computed elements, optionally limited to a station
 * window set by SetPegLimitPar.
 */
#include "cartwell/RoadDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cartwell/RoadDesign_Element.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "road/KeyPointNamer.h"
#include "road/RoadText.h"

using namespace cartwell::road;

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// True when a computed spiral element certainly has no foot of (x, y)
// within its ends (widened by its tolerances): the foot condition
// g(s) = (P - C(s)) . T(s) keeps one sign at both ends by more than its
// curvature allows it to bend back (|g''| <= (|k'| + k^2) * distance).
// Saves building the spiral's evaluator for the far elements of a search.
bool SpiralCannotHoldFoot(const CRoadElement& e, double x, double y) {
  if (e.Type != 4 || !(e.Length > 0.0)) return false;
  const double k0 = std::fabs(e.StartRadius) > 1e-6 ? 1.0 / e.StartRadius : 0.0;
  const double k1 = std::fabs(e.EndRadius) > 1e-6 ? 1.0 / e.EndRadius : 0.0;
  const double dsx = x - e.StartX, dsy = y - e.StartY, dex = x - e.EndX, dey = y - e.EndY;
  const double g0 = dsx * std::cos(e.StartAngle) + dsy * std::sin(e.StartAngle);
  const double g1 = dex * std::cos(e.EndAngle) + dey * std::sin(e.EndAngle);
  // A sign change between the ends means g has a root inside, so the element must be examined.
  if ((g0 < 0.0) != (g1 < 0.0)) return false;
  const double h = e.Length + 0.04;
  const double kMax = std::max(std::fabs(k0), std::fabs(k1));
  const double dMax = std::max(std::hypot(dsx, dsy), std::hypot(dex, dey)) + h;
  // For a spiral with both radii zero (read as no curvature), kMax and bound are 0 and margin is
  // 0.02. Such a point is skipped once both end projections share a sign and exceed 0.04.
  const double bound = (std::fabs(k1 - k0) / e.Length + kMax * kMax) * dMax * h * h / 8.0;
  const double margin = 0.02 * (1.0 + kMax * dMax);
  // A non-finite bound keeps the element in the search.
  return std::isfinite(bound) && std::min(std::fabs(g0), std::fabs(g1)) > bound + 2.0 * margin;
}

// Brings an azimuth into (1e-5, 2pi + 1e-5]: due north is reported as 2pi.
double FoldAzimuth(double a) {
  if (!std::isfinite(a)) return a;
  // Non-finite values pass unchanged, and fmod keeps the loops short for large inputs. Examples: 0
  // becomes 2pi, and −0.1 becomes 2pi − 0.1.
  if (std::fabs(a) > 64.0) a = std::fmod(a, kTwoPi);
  while (a < 1e-5) a += kTwoPi;
  while (a - kTwoPi > 1e-5) a -= kTwoPi;
  return a;
}
}  // namespace

CRoadDesign::CRoadDesign() = default;
CRoadDesign::~CRoadDesign() = default;

int CRoadDesign::LoadTDFEFile(CString path) {
  std::string bytes;
  // A file that cannot be read returns 0 before anything is cleared, keeping the road already
  // loaded.
  if (!ReadFileBytes(path, bytes)) return 0;
  Loaded = 0;
  Elements.RemoveAll();
  const CString text = CString::FromAnsi(bytes);
  for (const CString& line : SplitLines(text)) {
    if (line.IsEmpty()) continue;
    // Each non-empty line is a key and two values. Unknown keys are skipped, and an element goes
    // in only when AddPar accepts it. START CHAINAGE sets the station that FinishLoad gives the
    // first element.
    const std::vector<CString> f = SplitFields(line, 3);
    const CString& key = f[0];
    const double v1 = _tstof(f[1]), v2 = _tstof(f[2]);
    CRoadElement e;
    int accepted = 0;
    // A value no road can have fails the load as a computation that fails
    // does: 0 and nothing loaded, the caller tells the user.
    bool plausible = true;
    if (key == u"RN") {
      RoadName = f[1];
    } else if (key == u"START CHAINAGE") {
      plausible = WithinRoad(v1, kRoadMaxCoordinate);
      if (plausible) StartMileage = v1;
    } else if (key == u"PT") {
      plausible = WithinRoad(v1, kRoadMaxCoordinate) && WithinRoad(v2, kRoadMaxCoordinate);
      accepted = e.AddPar(1, v1, v2);
    } else if (key == u"R.") {
      plausible = WithinRoad(v1, kRoadMaxLength) && WithinRoad(v2, kRoadMaxDegrees);
      accepted = e.AddPar(2, v1, v2);
    } else if (key == u"CL") {
      plausible = WithinRoad(v1, kRoadMaxLength);
      accepted = e.AddPar(4, v1, v2);
    } else if (key == u"CC") {
      plausible = WithinRoad(v1, kRoadMaxLength) && WithinRoad(v2, kRoadMaxRadius);
      accepted = e.AddPar(3, v1, v2);
    }
    // An implausible value clears Elements and returns 0; the RoadName and StartMileage read so
    // far remain.
    if (!plausible) {
      Elements.RemoveAll();
      return 0;
    }
    if (accepted) Elements.Add(e);
  }
  return FinishLoad();
}

int CRoadDesign::LoadRoadData(CRoadDesign_Element* design) {
  if (!design) return 0;
  Loaded = 0;
  RoadName = design->RoadName;
  StartMileage = design->StartMileage;
  Elements.RemoveAll();
  for (const Road_Element& r : design->Elements) {
    CRoadElement e;
    int accepted = 0;
    switch (r.Type) {
      case 1:
        // Coord.y goes into the first value of a type-1 element, the slot the file's PT line fills
        // with its first number.
        accepted = e.AddPar(1, r.Point.Coord.y, r.Point.Coord.x);
        break;
      case 2:
        accepted = e.AddPar(2, r.Length, r.Azimuth);
        break;
      case 3:
        accepted = e.AddPar(3, r.Length, r.Radius);
        break;
      case 4:
        // No spiral radii are given here; Calculate takes them from the neighbouring elements.
        accepted = e.AddPar(4, r.Length, 0.0);
        break;
      default:
        break;
    }
    if (accepted) Elements.Add(e);
  }
  return FinishLoad();
}

int CRoadDesign::FinishLoad() {
  // With fewer than two elements the user is warned and 0 is returned, with Loaded still 0.
  if (Elements.GetSize() < 2) {
    MessageBox(nullptr, u"道路元素不能少于2个!", u"Warning", MB_ICONEXCLAMATION);
    return 0;
  }
  // The road's start station becomes the first element's, and Calculate chains it into every later
  // one.
  Elements[0].StartMileage = StartMileage;
  const int result = Calculate();
  if (result) Loaded = 1;
  return result;
}

void CRoadDesign::UnLoad() {
  Loaded = 0;
  PegLimitUse = 0;
  PegLimitStart = 0.0;
  PegLimitEnd = 0.0;
  RoadName.Empty();
  StartMileage = 0.0;
  Elements.RemoveAll();
  SignPoints.RemoveAll();
}

int CRoadDesign::IsLoad() { return Loaded; }

CArray<SurveyCoord, SurveyCoord>* CRoadDesign::GetSignPointArray() { return Loaded ? &SignPoints : nullptr; }

int CRoadDesign::Calculate() {
  const INT_PTR n = Elements.GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    CRoadElement& e = Elements[i];
    // First pass: each non-point element starts where the previous one ended, at its end station,
    // and arcs and spirals also inherit the end direction. A type-1 element after the first is not
    // chained.
    if (e.Type != 1) {
      if (i == 0) return 0;  // the alignment begins with its start point
      const CRoadElement& prev = Elements[i - 1];
      e.StartX = prev.EndX;
      e.StartY = prev.EndY;
      e.StartMileage = prev.EndMileage;
      if (e.Type == 3 || e.Type == 4) e.StartAngle = prev.EndAngle;
      // A later tangent with azimuth 0 continues the direction reached.
      if (e.Type == 2 && i > 1 && e.StartAngle < 1e-6) e.StartAngle = prev.EndAngle;
      // A spiral needs a following element. It starts at the previous element's end radius and
      // ends at the next arc's start radius, or at 0 if the next element is not an arc. A spiral
      // as the last element fails the calculation.
      if (e.Type == 4) {
        if (i + 1 >= n) return 0;
        e.StartRadius = prev.EndRadius;
        const CRoadElement& next = Elements[i + 1];
        e.EndRadius = next.Type == 3 ? next.StartRadius : 0.0;
      }
    }
    if (!e.Compute()) return 0;
  }

  SignPoints.RemoveAll();
  KeyPointNamer namer;
  int previousType = 0;
  // The second pass builds SignPoints from index 1, skipping points. Each element's start is named
  // by the namer (QD for the first, since previousType starts at 0), each arc adds its mid point
  // QZ, and the last element adds ZD. Codes hold the station to four decimals.
  for (INT_PTR i = 1; i < n; ++i) {
    CRoadElement& e = Elements[i];
    if (e.Type == 1) continue;
    SurveyCoord key;
    double x = e.StartX, y = e.StartY, a = 0.0;
    e.GetAngleAndXY(e.StartMileage, x, y, a, 0.0);
    key.Name = namer.Name(e.Type, previousType);
    key.Coord.x = x;
    key.Coord.y = y;
    key.Code.Format(u"%.4f", e.StartMileage);
    SignPoints.Add(key);
    if (e.Type == 3) {
      const int arc = namer.NextArc();
      const double mid = e.StartMileage + (e.EndMileage - e.StartMileage) / 2.0;
      SurveyCoord qz;
      e.GetAngleAndXY(mid, x, y, a, 0.0);
      qz.Name.Format(u"QZ-%02d", arc);
      qz.Coord.x = x;
      qz.Coord.y = y;
      qz.Code.Format(u"%.4f", mid);
      SignPoints.Add(qz);
    }
    if (i == n - 1) {
      SurveyCoord zd;
      x = e.EndX;
      y = e.EndY;
      e.GetAngleAndXY(e.EndMileage, x, y, a, 0.0);
      zd.Name = u"ZD";
      zd.Coord.x = x;
      zd.Coord.y = y;
      zd.Code.Format(u"%.4f", e.EndMileage);
      SignPoints.Add(zd);
    }
    previousType = e.Type;
  }
  // Passing the members themselves stores the new bounding box.
  GetRange(MinX, MaxX, MinY, MaxY, 1);
  return 1;
}

int CRoadDesign::GetRange(double& minX, double& maxX, double& minY, double& maxY, int recompute) {
  // Empty SignPoints returns 0 with the outputs untouched; without recompute the stored box is
  // returned.
  if (SignPoints.IsEmpty()) return 0;
  if (recompute) {
    double x0 = SignPoints[0].Coord.x, x1 = x0, y0 = SignPoints[0].Coord.y, y1 = y0;
    for (const SurveyCoord& p : SignPoints) {
      x0 = std::min(x0, p.Coord.x);
      x1 = std::max(x1, p.Coord.x);
      y0 = std::min(y0, p.Coord.y);
      y1 = std::max(y1, p.Coord.y);
    }
    minX = x0;
    maxX = x1;
    minY = y0;
    maxY = y1;
  }
  const double a = MinX, b = MaxX, c = MinY, d = MaxY;
  if (!recompute) {
    minX = a;
    maxX = b;
    minY = c;
    maxY = d;
  }
  return 1;
}

int CRoadDesign::GetAngleAndXY(double mileage, double& x, double& y, double& azimuth, double offset) {
  // Takes the first non-point element whose station range holds the mileage, with ends included
  // within 1e-6, so a station at a joint goes to the earlier element. Outputs change only when
  // that element succeeds, and the azimuth is folded by FoldAzimuth.
  for (INT_PTR i = 1; i < Elements.GetSize(); ++i) {
    CRoadElement& e = Elements[i];
    if (e.Type == 1) continue;
    if (!CheckPegLimit(mileage, e.StartMileage, e.EndMileage)) continue;
    double px = x, py = y, a = azimuth;
    if (!e.GetAngleAndXY(mileage, px, py, a, offset)) return 0;
    x = px;
    y = py;
    azimuth = FoldAzimuth(a);
    return 1;
  }
  return 0;
}

bool CRoadDesign::PassesPegLimit(const CRoadElement& e) {
  // An element passes when either of its end stations lies inside the window; with the limit off,
  // every element passes.
  if (!PegLimitUse) return true;
  return CheckPegLimit(e.StartMileage, PegLimitStart, PegLimitEnd) ||
         CheckPegLimit(e.EndMileage, PegLimitStart, PegLimitEnd);
}

int CRoadDesign::GetPegAndOffset(double x, double y, double& mileage, double& offset, int nearSearch,
                                 double nearMileage) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;  // no station for a point that is not one
  return GetPegOff_ByOrder(x, y, mileage, offset, nearSearch, nearMileage);
}

int CRoadDesign::GetPegOff_ByOrder(double x, double y, double& mileage, double& offset, int nearSearch,
                                   double nearMileage) {
  const INT_PTR n = Elements.GetSize();
  // Near search tries only elements overlapping nearMileage ± 500, and the smallest absolute
  // offset wins, with ties going to the earlier element. If none gives a foot, the search falls
  // back to the whole alignment.
  if (nearSearch) {
    const double low = nearMileage - 500.0, high = nearMileage + 500.0;
    bool found = false;
    double bestStation = 0.0, bestOffset = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
      CRoadElement& e = Elements[i];
      if (!PassesPegLimit(e) || !CheckCenterPeg(e.StartMileage, e.EndMileage, low, high)) continue;
      if (SpiralCannotHoldFoot(e, x, y)) continue;
      double st = 0.0, off = 0.0;
      if (!e.GetPegAndOffset(x, y, st, off)) continue;
      if (!found || std::fabs(off) < std::fabs(bestOffset)) {
        found = true;
        bestStation = st;
        bestOffset = off;
      }
    }
    if (found) {
      mileage = bestStation;
      offset = bestOffset;
      return 1;
    }
  }
  bool found = false;
  double bestStation = 0.0, bestOffset = 0.0;
  for (INT_PTR i = 0; i < n; ++i) {
    CRoadElement& e = Elements[i];
    if (!PassesPegLimit(e)) continue;
    if (SpiralCannotHoldFoot(e, x, y)) continue;
    double st = 0.0, off = 0.0;
    if (!e.GetPegAndOffset(x, y, st, off)) continue;
    // On a near tie the later element wins: a point at a joint belongs to
    // the element that starts there.
    if (!found || std::fabs(off) < std::fabs(bestOffset) + 1e-6) {
      found = true;
      bestStation = st;
      bestOffset = off;
    }
  }
  if (!found) return 0;
  mileage = bestStation;
  offset = bestOffset;
  return 1;
}

// Tries all tangents, then arcs, then spirals, and returns the first element that gives a foot
// rather than the nearest. The last two parameters are ignored.
int CRoadDesign::GetPegOff_ByElement(double x, double y, double& mileage, double& offset, int, double) {
  for (int type : {2, 3, 4}) {
    for (INT_PTR i = 0; i < Elements.GetSize(); ++i) {
      CRoadElement& e = Elements[i];
      if (e.Type != type || !PassesPegLimit(e)) continue;
      double st = 0.0, off = 0.0;
      if (e.GetPegAndOffset(x, y, st, off)) {
        mileage = st;
        offset = off;
        return 1;
      }
    }
  }
  return 0;
}

void CRoadDesign::SetPegLimitPar(int use, double start, double end) {
  PegLimitUse = use;
  PegLimitStart = start;
  PegLimitEnd = end;
}

// True when s lies between a and b in either order, with ends within 1e-6. Example: s = 100, a =
// 200, b = 100 passes on the third test.
int CRoadDesign::CheckPegLimit(double s, double a, double b) {
  if (s - a > 1e-6 && s - b < 1e-6) return 1;
  if (s - b > 1e-6 && s - a < 1e-6) return 1;
  if (std::fabs(s - b) < 1e-6 || std::fabs(s - a) < 1e-6) return 1;
  return 0;
}

// True when [start, end] overlaps [low, high], with touching within 1e-6 counted as overlap.
int CRoadDesign::CheckCenterPeg(double start, double end, double low, double high) {
  return (end - low >= 1e-6 && start - high <= 1e-6) ? 1 : 0;
}

RoadCoordinate CRoadDesign::DoGetRoadCoordinate(RoadData data) {
  RoadCoordinate r;
  r.Type = data.Type;
  r.Name = data.Point.Name;
  r.Code = data.Point.Code;
  r.Coord = data.Point.Coord;
  r.Azimuth = data.Azimuth;
  // Mileage is parsed from the code text, which Calculate writes as the station to four decimals.
  r.Mileage = _tstof(r.Code);
  return r;
}

// Converts between packed degrees (degrees, then two digits each of minutes and seconds, then
// hundredths of a second) and radians, with toRadians choosing the direction. Non-finite input and
// magnitudes up to 1e-9 give 0, and negatives are handled by symmetry.
double CRoadDesign::RAD(double value, int toRadians) {
  if (!std::isfinite(value)) return 0.0;
  if (std::fabs(value) <= 1e-9) return 0.0;
  if (value < 0.0) return -RAD(-value, toRadians);
  if (toRadians) {
    // The tiny additions keep floor from dropping a digit that binary rounding leaves just below a
    // whole number. Example: 30.1530 gives 30 degrees, 15 minutes and 30 seconds, which is
    // 30.258333 degrees, returned in radians.
    double v = value + 1e-18;
    const double deg = std::floor(v);
    v = (v - deg) * 100.0 + 1e-8;
    const double min = std::floor(v);
    v = (v - min) * 100.0 + 1e-8;
    const double sec = std::floor(v);
    const double r = (v - sec) * 100.0;
    return (deg + min / 60.0 + sec / 3600.0 + r / 360000.0) * std::numbers::pi / 180.0;
  }
  // The reverse direction splits the value into degrees, minutes and seconds. A fraction within
  // 1e-6 of the next second rounds up and carries into minutes and degrees; for example,
  // 59.9999995 seconds becomes 0 and adds a minute.
  double v = value * 180.0 / std::numbers::pi + 1e-8;
  double deg = std::floor(v);
  v = (v - deg) * 60.0 + 1e-8;
  double min = std::floor(v);
  v = (v - min) * 60.0 + 1e-8;
  double sec = std::floor(v);
  double f = v - sec;
  if (f * 1000000.0 >= 999999.0) {
    sec += 1.0;
    f = 0.0;
  }
  if (sec >= 60.0) {
    sec -= 60.0;
    min += 1.0;
  }
  if (min >= 60.0) {
    min -= 60.0;
    deg += 1.0;
  }
  CString text;
  // The packed value is printed to ten decimals and parsed back to round off binary noise.
  text.Format(u"%.10f", deg + min / 100.0 + sec / 10000.0 + f / 10000.0);
  return _tstof(text);
}
