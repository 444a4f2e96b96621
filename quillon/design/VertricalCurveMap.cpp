#include "design/VertricalCurveMap.h"

#include <algorithm>
#include <vector>

#include "cartwell/MapManage.h"
#include "design/VerCurveElement.h"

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
  // A whole number of 20 m steps from the start: no accumulated drift.
  const double start = profile[0].StartMileage;
  for (long k = 0;; ++k) {
    const double s = start + 20.0 * static_cast<double>(k);
    if (k > 0 && !(s < end)) break;
    if (k > 10000000) break;
    const int i = FindVerCurveElement(profile, s);
    double station, z;
    if (i < 0 || !CalculateVerCurveElevation(profile[i], s, station, z)) continue;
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
