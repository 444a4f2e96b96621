#include "design/VertricalCurveMap.h"

#include <algorithm>
#include <vector>

#include "cartwell/MapManage.h"
#include "design/VerCurveElement.h"

namespace {
// 2,000 km of profile in 20 m steps.
constexpr long kMaxProfileSteps = 100000;
}  // namespace

BOOL CVertricalCurveMap::LoadFile(CString path) {
  VerCurveProfile entered;
  if (!ReadVerCurveProfile(path, entered) || entered.GetSize() == 0) return FALSE;
  VerCurveProfile profile;
  for (INT_PTR i = 0; i < entered.GetSize(); ++i) {
    VerCurveElement e;
    InitVerCurveElement(e, entered[i]);
    profile.Add(e);
  }
  ProfilePoints.RemoveAll();
  const double end = profile[profile.GetSize() - 1].EndMileage;
  // A whole number of equal steps from the start: no accumulated drift. The
  // steps are 20 m, or longer on a profile that 20 m steps would cut into
  // more points than the preview holds.
  const double start = profile[0].StartMileage;
  double step = 20.0;
  if ((end - start) / step > kMaxProfileSteps) step = (end - start) / kMaxProfileSteps;
  // Stations only grow, and so does the element that holds them.
  INT_PTR element = 0;
  for (long k = 0; k <= kMaxProfileSteps; ++k) {
    const double s = k == 0 ? start : start + step * static_cast<double>(k);
    if (k > 0 && !(s < end)) break;
    while (element < profile.GetSize() - 1 && !(profile[element].EndMileage >= s)) ++element;
    double station, z;
    if (!CalculateVerCurveElevation(profile[element], s, station, z)) continue;
    PointData p;
    p.North = z;
    p.East = s * 0.05;
    p.Height = 0.0;
    ProfilePoints.Add(p);
  }
  for (INT_PTR i = 0; i < ProfilePoints.GetSize(); ++i) {
    const PointData& p = ProfilePoints[i];
    if (i == 0) {
      MinNorth = MaxNorth = p.North;
      MinEast = MaxEast = p.East;
    } else {
      MinNorth = std::min(MinNorth, p.North);
      MaxNorth = std::max(MaxNorth, p.North);
      MinEast = std::min(MinEast, p.East);
      MaxEast = std::max(MaxEast, p.East);
    }
  }
  return TRUE;
}

void CVertricalCurveMap::ZoomToProfile() {
  // A flat profile has no height to fit: it is centred.
  FitView(ProfilePoints.GetSize() > 0, MinNorth, MaxNorth, MinEast, MaxEast, TRUE);
}

void CVertricalCurveMap::DrawDesign(CDC* dc) {
  if (ProfilePoints.GetSize() < 2) return;
  std::vector<POINT> line;
  for (INT_PTR i = 0; i < ProfilePoints.GetSize(); ++i) {
    CPoint p;
    m_pMapManage->m_MapConvert.WorldToClient(xyhCoord{ProfilePoints[i].North, ProfilePoints[i].East, 0.0}, p);
    if (m_pMapManage->m_MapConvert.PtInClientRect(p)) line.push_back(POINT{p.x, p.y});
  }
  if (line.size() > 1) dc->Polyline(line.data(), static_cast<int>(line.size()));
}
