/*
 * Turns the spans of a power line into tower centre stakes, matches those stakes with towers
 * already on file, orients each tower along the line and computes its four footing corners.
 * SameSpot compares positions within 1e-6 in x and y, both when joining spans and when keeping old
 * towers. Each stake's Code carries its mileage as text, which MergeTowers parses back for a new
 * tower.
 */
#include "design/TowerCalculate.h"

#include <cmath>

#include "platform/Numbers.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

bool SameSpot(const xyhCoord& a, const xyhCoord& b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

double Az(const xyhCoord& from, const xyhCoord& to) { return std::atan2(to.y - from.y, to.x - from.x); }
}  // namespace

std::vector<SurveyCoord> BuildTowerStakes(const CArray<LineLibraryItem, LineLibraryItem>& lines) {
  std::vector<SurveyCoord> stakes;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    const LineLibraryItem& l = lines[i];
    // For example, spans A to B and B to C give three stakes, A, B and C, rather than four.
    if (i == 0 || !SameSpot(lines[i - 1].End, l.Start)) {
      SurveyCoord s;
      s.Name = l.StartPointName;
      if (s.Name.IsEmpty()) {
        if (l.Name.IsEmpty())
          s.Name = u"Start";
        else
          s.Name.Format(u"%s_S", l.Name);
      }
      s.Coord = l.Start;
      s.Code.Format(u"%.4f", l.StartMileage);
      stakes.push_back(s);
    }
    SurveyCoord e;
    e.Name = l.EndPointName;
    if (e.Name.IsEmpty()) {
      if (l.Name.IsEmpty())
        e.Name = u"End";
      else
        e.Name.Format(u"%s_E", l.Name);
    }
    e.Coord = l.End;
    e.Code.Format(u"%.4f", LineEndMileage(l));
    stakes.push_back(e);
  }
  return stakes;
}

void MergeTowers(const std::vector<SurveyCoord>& stakes, const CArray<TowerLibraryItem, TowerLibraryItem>& old,
                 TowerSize defaults, CArray<TowerLibraryItem, TowerLibraryItem>& towers) {
  // Old towers that match no stake are dropped. A kept tower brings its own size, azimuth, mileage
  // and corners.
  towers.RemoveAll();
  for (const SurveyCoord& s : stakes) {
    const TowerLibraryItem* kept = nullptr;
    for (INT_PTR i = 0; i < old.GetSize() && !kept; ++i)
      if (SameSpot(old[i].Centre.Coord, s.Coord)) kept = &old[i];
    if (kept) {
      towers.Add(*kept);
      continue;
    }
    TowerLibraryItem t;
    t.Centre = s;
    t.Length = defaults.Length;
    t.Width = defaults.Width;
    t.Mileage = _tstof(s.Code);
    towers.Add(t);
  }
}

double TowerAzimuth(const CArray<TowerLibraryItem, TowerLibraryItem>& towers, int k) {
  const int n = static_cast<int>(towers.GetSize());
  if (n < 2 || k < 0 || k >= n) return 0.0;
  if (k == 0) return Az(towers[1].Centre.Coord, towers[0].Centre.Coord);
  if (k == n - 1) return Az(towers[n - 1].Centre.Coord, towers[n - 2].Centre.Coord);
  const double a1 = Az(towers[k].Centre.Coord, towers[k - 1].Centre.Coord);
  const double a2 = Az(towers[k].Centre.Coord, towers[k + 1].Centre.Coord);
  // d is the turn from the back direction to the forward one, brought into 0 to 2π. For example,
  // on a straight line along +x, a1 = π and a2 = 0, so d = π and the result is π, the same as the
  // end towers' back direction.
  double d = a2 - a1;
  if (d < 0.0) d += 2.0 * kPi;
  if (d > 2.0 * kPi) d -= 2.0 * kPi;
  return a1 + d / 2.0 - kPi / 2.0;
}

TowerFooting CheckTowerFooting(double length, double width) {
  // The corners' angle is worked out from the squares of the sizes.
  if (!(length >= 1e-6) || !std::isfinite(length * length)) return TowerFooting::BadLength;
  // A NaN width also fails this test. For example, 12.5 by 3.2 is Sound and 5 by 5 is
  // WiderThanLong.
  if (!(length - width > 0.0001)) return TowerFooting::WiderThanLong;
  return TowerFooting::Sound;
}

namespace {
bool Finite(const xyhCoord& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.h); }
}  // namespace

bool HasSoundFooting(const TowerLibraryItem& t) {
  if (!t.Computed || CheckTowerFooting(t.Length, t.Width) != TowerFooting::Sound || !Finite(t.Centre.Coord))
    return false;
  for (const SurveyCoord& c : t.Corner)
    if (!Finite(c.Coord)) return false;
  return true;
}

BOOL ComputeTowerCorners(TowerLibraryItem& t) {
  const double L = t.Length;
  double W = t.Width, v;
  // L is the distance from the centre to each corner. For a square footing, L = 50 gives W = v =
  // 35.36, c = 0.7071 and a 45° angle, so the corners sit at a + 45°, 135°, 225° and 315°.
  if (W < 1e-6) {
    W = L * 0.7071067811865476;
    v = W;
  } else {
    v = std::sqrt(L * L - W * W);
  }
  double angle = 0.0;
  if (!(v < 1e-6 && L < 1e-6)) {
    double c = (L * L + v * v - W * W) / (2.0 * L * v);
    // The clamp keeps rounding just past ±1 from turning acos into NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    angle = std::acos(c);
  }
  const double a = t.Azimuth;
  const double directions[4] = {a + kPi / 2 - angle, a + angle + kPi / 2, a + 3 * kPi / 2 - angle,
                                a + angle + 3 * kPi / 2};
  xyhCoord corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = {t.Centre.Coord.x + L * std::cos(directions[i]), t.Centre.Coord.y + L * std::sin(directions[i]), 0.0};
    // Wider than long, the footing has no corners (the root of a negative).
    if (!Finite(corners[i])) return FALSE;
  }
  // The corners are written only after all four have proved finite, so a FALSE return leaves the
  // tower as it was.
  const char16_t* names[4] = {u"A", u"B", u"C", u"D"};
  for (int i = 0; i < 4; ++i) {
    t.Corner[i].Name = names[i];
    t.Corner[i].Coord = corners[i];
    t.Corner[i].Code = t.Centre.Code;
  }
  t.Computed = 1;
  return TRUE;
}
