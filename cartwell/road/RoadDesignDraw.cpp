// Drawing of the alignment on a map view.
#include <cmath>

#include "cartwell/MapConvert.h"
#include "cartwell/RoadDesign.h"
#include "platform/Gdi.h"
#include "road/ScreenSampling.h"

using namespace cartwell::road;

namespace {
// Pixel of an unrounded screen position, rounded as the converter rounds.
CPoint Pixel(double u, double v) { return CPoint(static_cast<int>(u + 0.5), static_cast<int>(v + 0.5)); }

// Draws the part of every segment that passes through the view (a little
// beyond it, so that lines leave the window cleanly): at high zoom a curve
// crosses the window between two samples that both lie outside it.
void DrawPolyline(CDC* dc, const CMapConvert& convert, const std::vector<std::pair<double, double>>& points) {
  const CRect r = convert.GetClientRect();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    double u0, v0, u1, v1;
    ToScreen(convert, points[i].first, points[i].second, u0, v0);
    ToScreen(convert, points[i + 1].first, points[i + 1].second, u1, v1);
    if (!ClipSegment(u0, v0, u1, v1, r.left - 2.0, r.top - 2.0, r.right + 2.0, r.bottom + 2.0)) continue;
    dc->MoveTo(Pixel(u0, v0));
    dc->LineTo(Pixel(u1, v1));
  }
}
}  // namespace

void CRoadDesign::SetRoadColor(COLORREF color) { RoadColor = color; }

void CRoadDesign::Draw(CDC* dc, CMapConvert* convert, int labelMode) {
  if (!dc || !convert || convert->GetScale() < 1e-7) return;
  CPen pen(PS_SOLID, 1, RoadColor);
  CPen* old = dc->SelectObject(&pen);
  for (INT_PTR i = 0; i < Elements.GetSize(); ++i) {
    CRoadElement& e = Elements[i];
    if (e.Type == 1) continue;
    DrawPolyline(dc, *convert, SampleElement(e, convert->GetScale()));
  }
  for (const SurveyCoord& p : SignPoints) {
    CPoint c;
    convert->WorldToClient(p.Coord, c);
    if (!convert->PtInClientRect(c)) continue;
    dc->Ellipse(c.x - 2, c.y - 2, c.x + 2, c.y + 2);
    if (labelMode == 1 || labelMode == 2) {
      CRect box(c.x + 16, c.y - 16, c.x + 416, c.y + 16);
      dc->DrawText(labelMode == 1 ? p.Name : p.Code, &box, DT_VCENTER);
    }
  }
  dc->SelectObject(old);
}
