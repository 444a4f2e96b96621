// Hit test of the drawn alignment against a screen rectangle.
#include <ogr_geometry.h>

#include <cstdlib>
#include <memory>

#include "cartwell/MapConvert.h"
#include "cartwell/RoadDesign.h"
#include "road/ScreenSampling.h"

using namespace cartwell::road;

namespace {
// Whether any segment of the polyline passes through the client rectangle.
bool CrossesView(const CMapConvert& convert, const std::vector<std::pair<double, double>>& points) {
  const CRect r = convert.GetClientRect();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    double u0, v0, u1, v1;
    ToScreen(convert, points[i].first, points[i].second, u0, v0);
    ToScreen(convert, points[i + 1].first, points[i + 1].second, u1, v1);
    if (ClipSegment(u0, v0, u1, v1, r.left, r.top, r.right, r.bottom)) return true;
  }
  return false;
}
}  // namespace

int CRoadDesign::Select(CMapConvert* convert, CPoint a, CPoint b) {
  if (!convert || convert->GetScale() < 1e-7) return 0;
  long x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  if (std::labs(static_cast<long>(a.x) - b.x) < 3) {
    x0 = a.x - 2;
    x1 = a.x + 2;
  }
  if (std::labs(static_cast<long>(a.y) - b.y) < 3) {
    y0 = a.y - 2;
    y1 = a.y + 2;
  }
  double nA, eA, nB, eB;
  convert->ClientToWorld(x0, y0, nA, eA);
  convert->ClientToWorld(x1, y1, nB, eB);
  OGRLinearRing ring;
  ring.addPoint(nA, eA);
  ring.addPoint(nA, eB);
  ring.addPoint(nB, eB);
  ring.addPoint(nB, eA);
  ring.closeRings();
  OGRPolygon box;
  box.addRing(&ring);
  OGREnvelope boxEnvelope;
  box.getEnvelope(&boxEnvelope);

  for (INT_PTR i = 0; i < Elements.GetSize(); ++i) {
    CRoadElement& e = Elements[i];
    if (e.Type == 1) continue;
    const auto points = SampleElement(e, convert->GetScale());
    // A curve is tested when any of its segments passes through the view,
    // not only when one of its samples happens to lie in it.
    if (e.Type != 2 && !CrossesView(*convert, points)) continue;
    OGRLineString line;
    for (const auto& p : points) line.addPoint(p.first, p.second);
    OGREnvelope lineEnvelope;
    line.getEnvelope(&lineEnvelope);
    if (!lineEnvelope.Intersects(boxEnvelope)) continue;
    std::unique_ptr<OGRGeometry> cut(line.Intersection(&box));
    if (!cut) continue;
    const OGRwkbGeometryType type = wkbFlatten(cut->getGeometryType());
    if (type == wkbLineString || type == wkbMultiLineString) return 1;
  }
  return 0;
}
