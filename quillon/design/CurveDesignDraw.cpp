// Drawing of a computed curve on a map device context.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cartwell/MapConvert.h"
#include "common/SmoothSpline.h"
#include "design/CurveDesign.h"
#include "platform/ui.h"

namespace {

// Beyond these the smoothing would produce more points than any screen
// shows, or coordinates that do not fit a device's integers.
constexpr long kMaxPixel = 100000000L;
constexpr int kMaxSmoothPoints = 2000000;
// A curve is sampled at no more stations than this, however long it is.
constexpr int kMaxSamples = 100000;

// Draws a 4-pixel square, then the name in a box from 8 to textRight pixels to the right of the
// point.
void Marker(CDC* dc, const CPoint& p, const char16_t* name, int textRight) {
  dc->Rectangle(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
  CRect r(p.x + 8, p.y - 8, p.x + textRight, p.y + 16);
  dc->DrawText(CString(name), &r, DT_LEFT | DT_TOP);
}

}  // namespace

// Lines are drawn from their given points. Circles and transitions are drawn only when Computed is
// set, from stations sampled through GetCoordinate.
void CCurveDesign::Draw(CDC* dc, CMapConvert* convert, int labels) {
  if (!dc || !convert) return;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);

  if (Curve.Type == 1) {
    CPoint a, b;
    convert->WorldToClient(Curve.StartPoint.Coord, a);
    convert->WorldToClient(Curve.SecondPoint.Coord, b);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
  } else if ((Curve.Type == 2 || Curve.Type == 3) && Computed) {
    const double length = Curve.Length, endStation = Curve.StartMileage + length;
    // The step is 50, or a tenth of a curve shorter than 250, but never below the converter's
    // scale or length / kMaxSamples. Example: a 157.08 curve gets 15.708, about 11 samples.
    double step = 50.0;
    if (0.02 * length < 5.0) step = 0.1 * length;
    if (step <= convert->GetScale()) step = convert->GetScale();
    step = std::max(step, std::fabs(length) / kMaxSamples);
    std::vector<POINT> samples;
    CPoint first, last;
    bool tooFar = false;
    if (std::isfinite(step) && step > 0.0 && std::isfinite(endStation)) {
      double s = Curve.StartMileage;
      // The step floor keeps the count near kMaxSamples + 1, which this bound allows.
      for (int taken = 0; taken <= kMaxSamples + 1; ++taken) {
        xyhCoord p;
        if (GetCoordinate(s, p)) {
          long px, py;
          convert->WorldToClient(p.x, p.y, px, py);
          // A single sample past kMaxPixel turns off smoothing, and the raw samples are drawn
          // instead.
          if (std::labs(px) > kMaxPixel || std::labs(py) > kMaxPixel) tooFar = true;
          POINT sp{static_cast<LONG>(px), static_cast<LONG>(py)};
          if (samples.empty()) first = CPoint(sp.x, sp.y);
          last = CPoint(sp.x, sp.y);
          samples.push_back(sp);
        }
        if (std::fabs(s - endStation) < 1e-6) break;
        // Far from zero a step can be lost in the station's rounding.
        const double next = s + step;
        s = next - endStation > 1e-6 || !(next > s) ? endStation : next;
      }
    }
    if (!samples.empty()) {
      CSmoothSpline spline(samples.data(), static_cast<int>(samples.size()));
      spline.Compute();
      const int count = spline.GetPointCount();
      // Smoothing is used only when every sample is near the screen and the spline's count is
      // within kMaxSmoothPoints.
      if (!tooFar && count > 1 && count <= kMaxSmoothPoints) {
        std::vector<POINT> out(static_cast<size_t>(count));
        int pos = 0;
        spline.GetPoints(out.data(), pos);
        if (pos > 1) dc->Polyline(out.data(), pos);
      } else if (samples.size() > 1) {
        dc->Polyline(samples.data(), static_cast<int>(samples.size()));
      }

      double jx, jy;
      JDPoint(jx, jy);
      CPoint jd;
      convert->WorldToClient(xyhCoord{jx, jy, 0.0}, jd);
      CPen red(PS_DOT, 1, RGB(255, 0, 0));
      CPen* polygonOld = nullptr;
      // A turn over 180 degrees, which only a circle given by coordinates accepts, draws its
      // tangent lines dotted red.
      if (Curve.TurnAngle > 180.0) polygonOld = dc->SelectObject(&red);
      // The tangent lines join the first sample, JD and the last sample.
      dc->MoveTo(first.x, first.y);
      dc->LineTo(jd.x, jd.y);
      dc->LineTo(last.x, last.y);
      if (polygonOld) dc->SelectObject(polygonOld);
      if (labels && convert->PtInClientRect(jd)) Marker(dc, jd, u"JD", 108);
    }
  }

  // Main points are labelled only where they fall inside the client area.
  if (labels) {
    for (INT_PTR i = 0; i < KeyPoints.GetSize(); ++i) {
      CPoint p;
      convert->WorldToClient(KeyPoints[i].Coord, p);
      if (convert->PtInClientRect(p)) Marker(dc, p, KeyPoints[i].Name, 208);
    }
  }
  dc->SelectObject(oldPen);
}
