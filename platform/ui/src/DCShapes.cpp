// CDC lines, shapes and fills, keeping GDI's pixel rules.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "DCSupport.h"
#include "IconData.h"
#include "WndSurface.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

using platform::ColorToQRgb;
using dcsupport::HatchStyle;
using dcsupport::Q;

// ---------------------------------------------------------------- lines

CPoint CDC::MoveTo(int x, int y) {
  // Returns the old position so a caller can restore it; position_ is also the start point that
  // the next LineTo reads.
  CPoint old = position_;
  position_ = CPoint(x, y);
  // penStep_ goes back to zero here and at the start of each polyline, thin polygon outline and
  // thin rectangle frame; LineTo leaves it alone, so a chain of LineTo calls after one MoveTo
  // keeps one running value.
  penStep_ = 0;
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  // The bounds are normalized so a line drawn leftwards or upwards still gives a proper rectangle:
  // from (10,5) to (2,1) yields corners (2,1) and (10,5).
  BeginShape(QRect(QPoint(position_.x, position_.y), QPoint(x, y)).normalized());
  StrokeLine(position_.x, position_.y, x, y, false);
  EndShape();
  // position_ moves only after the stroke, so StrokeLine sees the old start; the end point then
  // becomes the start of the next LineTo.
  position_ = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  // A null array or fewer than two points draws nothing, and BeginShape and EndShape are not
  // called.
  if (!points || count < 2) return FALSE;
  QPolygon bounds;
  for (int i = 0; i < count; ++i) bounds << QPoint(points[i].x, points[i].y);
  BeginShape(bounds.boundingRect());
  penStep_ = 0;
  // Thin and null pens go segment by segment through StrokeLine, with penStep_ carried across the
  // joints; wider pens draw one QPainter polyline, so Qt draws the joins between segments.
  if (ThinPen() || pen_->style == PS_NULL) {
    for (int i = 1; i < count; ++i) StrokeLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, false);
  } else {
    QPainter p;
    // When Begin fails nothing is drawn, but EndShape still runs and the call still returns TRUE.
    if (Begin(p)) {
      SetupShape(p, false, true);
      QPolygon poly;
      for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
      p.drawPolyline(poly);
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int lines) {
  // Each entry of counts takes that many points from the one shared array. For counts {3,1,2},
  // points 0-2 form a line, point 3 is passed on alone and rejected by Polyline, and points 4-5
  // form the last line.
  if (!points || !counts || lines <= 0) return FALSE;
  const POINT* p = points;
  for (int i = 0; i < lines; ++i) {
    Polyline(p, static_cast<int>(counts[i]));
    p += counts[i];
  }
  return TRUE;
}

// ---------------------------------------------------------------- shapes

void CDC::OutlinePolygon(const QPolygon& poly) {
  // A null pen, or a polygon with fewer than two vertices, gets no outline.
  if (pen_->style == PS_NULL || poly.size() < 2) return;
  if (ThinPen()) {
    penStep_ = 0;
    for (int i = 0; i < poly.size(); ++i) {
      const QPoint& a = poly[i];
      // The modulo joins the last vertex back to vertex 0, so a triangle gives three segments and
      // the last one runs from vertex 2 to vertex 0.
      const QPoint& b = poly[(i + 1) % poly.size()];
      DrawThinLine(a.x(), a.y(), b.x(), b.y(), false);
    }
    return;
  }
  QPainter p;
  if (!Begin(p)) return;
  // This uses the same SetupShape flags as the wide-pen Polyline path, and drawPolygon closes the
  // figure itself.
  SetupShape(p, false, true);
  p.drawPolygon(poly);
}

void CDC::FillPolygonArea(const QPolygon& poly, int rule) {
  if (brush_->style == BS_NULL) return;
  QPainter p;
  if (!Begin(p)) return;
  // With a hatched brush in OPAQUE mode, bkColor_ is painted under the hatch first so the gaps
  // between hatch lines show it; in any other mode only the hatch lines are drawn.
  if (brush_->style == BS_HATCHED && bkMode_ == OPAQUE) {
    p.setPen(Qt::NoPen);
    p.setBrush(Q(bkColor_));
    p.drawPolygon(poly, static_cast<Qt::FillRule>(rule));
  }
  SetupShape(p, true, false);
  p.drawPolygon(poly, static_cast<Qt::FillRule>(rule));
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  BeginShape(poly.boundingRect());
  // polyFill_ picks the rule: WINDING fills every enclosed area, and anything else uses even-odd,
  // which leaves areas covered an even number of times unfilled. The fill comes before the outline
  // so the outline sits on top.
  FillPolygonArea(poly, polyFill_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  OutlinePolygon(poly);
  EndShape();
  return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons) {
  if (!points || !counts || polygons <= 0) return FALSE;
  QPainterPath path;
  // All polygons share one path and one fill rule. Under even-odd, a polygon lying inside another
  // becomes a hole instead of being painted twice.
  path.setFillRule(polyFill_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::vector<QPolygon> polys;
  const POINT* pt = points;
  for (int i = 0; i < polygons; ++i) {
    // A negative count returns FALSE before anything is drawn, so the polygons already gathered
    // are dropped too.
    if (counts[i] < 0) return FALSE;
    QPolygon poly;
    for (int k = 0; k < counts[i]; ++k) poly << QPoint(pt[k].x, pt[k].y);
    pt += counts[i];
    // Polygons with fewer than two points still use up their points, but they are left out of both
    // the fill and the outlines.
    if (poly.size() >= 2) {
      path.addPolygon(poly);
      path.closeSubpath();
      polys.push_back(poly);
    }
  }
  // toAlignedRect rounds the path's bounds outward to whole pixels.
  BeginShape(path.boundingRect().toAlignedRect());
  if (brush_->style != BS_NULL) {
    QPainter p;
    if (Begin(p)) {
      SetupShape(p, true, false);
      p.drawPath(path);
    }
  }
  // The outlines are drawn after the whole fill, so every outline sits above the fill of every
  // polygon.
  for (const QPolygon& poly : polys) OutlinePolygon(poly);
  EndShape();
  return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  // The swaps make corner order irrelevant. After them, a rectangle narrower or shorter than one
  // pixel, such as (5,5,5,10), draws nothing but still returns TRUE.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (r - l < 1 || b - t < 1) return TRUE;
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  bool pen = pen_->style != PS_NULL;
  if (brush_->style != BS_NULL) {
    // Inside the frame when there is one; a rectangle without a pen is
    // one pixel smaller, as in GDI.
    QRect fill = pen && ThinPen() ? QRect(QPoint(l + 1, t + 1), QPoint(r - 2, b - 2))
                                  : QRect(QPoint(l, t), QPoint(r - 2, b - 2));
    // Corners are inclusive here. For (0,0,10,10) with a thin pen the fill covers pixels 1..8
    // inside the frame at 0 and 9; without a pen it covers 0..8. A 2-wide rectangle with a thin
    // pen gives left 1 and right 0, so isValid skips the fill.
    if (fill.isValid()) {
      QPainter p;
      if (Begin(p)) {
        // A hatched brush in OPAQUE mode gets bkColor_ under it, as in FillPolygonArea.
        if (brush_->style == BS_HATCHED && bkMode_ == OPAQUE) p.fillRect(fill, Q(bkColor_));
        SetupShape(p, true, false);
        p.drawRect(fill);
      }
    }
  }
  // The frame is drawn after the fill, so it covers any fill pixels it overlaps.
  if (pen) {
    if (ThinPen()) {
      penStep_ = 0;
      // The thin frame runs along columns l..r-1 and rows t..b-1, so the right and bottom edges
      // stay exclusive; for (0,0,10,5) the top row spans x 0..9 and the right edge lies at x=9.
      DrawThinLine(l, t, r - 1, t, false);
      DrawThinLine(r - 1, t, r - 1, b - 1, false);
      DrawThinLine(r - 1, b - 1, l, b - 1, false);
      DrawThinLine(l, b - 1, l, t, false);
    } else {
      QPainter p;
      if (Begin(p)) {
        // For PS_INSIDEFRAME the stroke centre is inset by half the width: with w=4 on (0,0,20,20)
        // the rect is (2,2,16,16) and the stroke covers 0..20. Other wide pens centre on the
        // l..r-1 line and spill w/2 beyond it.
        int w = pen_->width;
        // Square caps with mitre joins give full square corners, not rounded or bevelled ones.
        p.setPen(QPen(Q(pen_->color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // Inside-frame pens keep the outline within the rectangle.
        if (pen_->style == PS_INSIDEFRAME)
          p.drawRect(QRectF(l + w / 2.0, t + w / 2.0, r - l - w, b - t - w));
        else
          p.drawRect(QRectF(l, t, r - l - 1, b - t - 1));
      }
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  {
    QPainter p;
    if (Begin(p)) {
      // Qt strokes a rectangle one pen width larger than its size, so a width of r-l-1 with a
      // one-pixel pen covers columns l to r-1, keeping the right and bottom edges exclusive.
      QRect box(l, t, r - l - 1, b - t - 1);
      SetupShape(p, true, true);
      // A thin pen becomes a zero-width, cosmetic Qt pen, one device pixel wide whatever the
      // painter's transform.
      if (pen_->style != PS_NULL && ThinPen()) p.setPen(QPen(Q(pen_->color), 0));
      // Qt takes corner radii while GDI gives the corner ellipse's width and height, hence the
      // halving: w=20 and h=10 give radii 10 and 5.
      p.drawRoundedRect(box, w / 2.0, h / 2.0);
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Same degenerate-size rule as Rectangle: nothing is drawn and TRUE is returned.
  if (r - l < 1 || b - t < 1) return TRUE;
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  {
    QPainter p;
    if (Begin(p)) {
      SetupShape(p, true, true);
      if (pen_->style != PS_NULL && ThinPen()) p.setPen(QPen(Q(pen_->color), 0));
      // The background pass uses no pen and the bkColor_ brush; the pen and hatch brush are then
      // restored for the real pass on the same box.
      if (brush_->style == BS_HATCHED && bkMode_ == OPAQUE) {
        QPen keep = p.pen();
        QBrush brush = p.brush();
        p.setPen(Qt::NoPen);
        p.setBrush(Q(bkColor_));
        p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
        p.setPen(keep);
        p.setBrush(brush);
      }
      // The bounding box excludes its right and bottom edges.
      p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    }
  }
  EndShape();
  return TRUE;
}

namespace {
// Angle in degrees (counter-clockwise, y up) of a radial point.
double RadialAngle(double cx, double cy, int x, int y) { return std::atan2(-(y - cy), x - cx) * 180.0 / M_PI; }
}  // namespace

BOOL CDC::ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // The radial points need not lie on the ellipse; only their direction from this centre is used.
  double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  double a1 = RadialAngle(cx, cy, x1, y1);
  double a2 = RadialAngle(cx, cy, x2, y2);
  double span = a2 - a1;
  while (span <= 0) span += 360.0;
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  {
    QPainter p;
    if (Begin(p)) {
      // Only kind 0 draws without a brush; pies and chords are filled.
      SetupShape(p, kind != 0, true);
      if (pen_->style != PS_NULL && ThinPen()) p.setPen(QPen(Q(pen_->color), 0));
      QRect box(l, t, r - l - 1, b - t - 1);
      // Qt measures angles in sixteenths of a degree, so 90 degrees becomes 1440.
      int start = static_cast<int>(std::lround(a1 * 16));
      int len = static_cast<int>(std::lround(span * 16));
      // kind 0 is an arc and 1 a pie; any other value draws a chord.
      if (kind == 0)
        p.drawArc(box, start, len);
      else if (kind == 1)
        p.drawPie(box, start, len);
      else
        p.drawChord(box, start, len);
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(0, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(1, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(2, l, t, r, b, x1, y1, x2, y2);
}

// ---------------------------------------------------------------- fills

void CDC::FillRect(LPCRECT r, CBrush* brush) {
  // A null rect, a null brush or a BS_NULL brush does nothing; brush is used directly, not the
  // selected brush_.
  if (!r || !brush || brush->style == BS_NULL) return;
  CRect rc(*r);
  // IsRectEmpty also catches inverted rectangles, so they draw nothing.
  if (rc.IsRectEmpty()) return;
  QPainter p;
  if (!Begin(p)) return;
  QRect q(rc.left, rc.top, rc.Width(), rc.Height());
  // A hatched brush here always gets bkColor_ underneath, whatever bkMode_ says.
  if (brush->style == BS_HATCHED) {
    p.fillRect(q, Q(bkColor_));
    p.fillRect(q, QBrush(Q(brush->color), HatchStyle(brush->hatch)));
  } else {
    p.fillRect(q, Q(brush->color));
  }
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  if (!r) return;
  FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, c);
  // MFC's FillSolidRect leaves the background colour set to c.
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  // This runs before the size check, so even a zero-size call changes the background colour that
  // later opaque text and hatch fills use.
  SetBkColor(c);
  if (cx <= 0 || cy <= 0) return;
  QPainter p;
  if (!Begin(p)) return;
  p.fillRect(QRect(x, y, cx, cy), Q(c));
}

void CDC::FrameRect(LPCRECT r, CBrush* brush) {
  if (!r || !brush) return;
  CRect rc(*r);
  if (rc.IsRectEmpty()) return;
  // Four one-pixel strips go through FillRect, so each corner is painted twice with the same
  // brush.
  FillRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), brush);
  FillRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), brush);
  FillRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), brush);
  FillRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), brush);
}

void CDC::InvertRect(LPCRECT r) {
  if (!r) return;
  QPainter p;
  if (!Begin(p)) return;
  // RasterOp_NotDestination ignores the source colour, so the black brush only marks the area;
  // inverting twice restores the pixels.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.fillRect(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top), Qt::black);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  if (!r) return;
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  // The top row is cx-1 wide and the left column cy-1 tall, leaving the top-right and bottom-left
  // corners to bottomRight. Each call also leaves bkColor_ set to its colour, ending on
  // bottomRight.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT r) {
  if (!r) return;
  CRect rc(*r);
  // A dotted frame drawn by inverting every other pixel: drawing it twice removes it.
  QImage* img = target_;
  if (!img) return;
  auto inv = [&](int x, int y) {
    // origin_ maps logical coordinates to image pixels; points outside the image or the clip are
    // skipped.
    x += origin_.x;
    y += origin_.y;
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
    if (clip_ && !clip_->contains(QPoint(x, y))) return;
    QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(y));
    // Each pixel is read and written as a 32-bit QRgb, so target_ must hold 32-bit pixels; the
    // colour bits flip and alpha is forced opaque.
    line[x] = 0xff000000u | (~line[x] & 0xffffff);
  };
  for (int x = rc.left; x < rc.right; x += 2) {
    inv(x, rc.top);
    // For a one-pixel-high rectangle the bottom row is the top row, and inverting it again would
    // cancel the dots.
    if (rc.bottom - 1 > rc.top) inv(x, rc.bottom - 1);
  }
  // The columns start at top+2 and stop before bottom-1, so the rows' corner pixels are not
  // inverted a second time. For (0,0,6,5), the rows take x=0,2,4 at y=0 and y=4, and the columns
  // only y=2 at x=0 and x=5.
  for (int y = rc.top + 2; y < rc.bottom - 1; y += 2) {
    inv(rc.left, y);
    if (rc.right - 1 > rc.left) inv(rc.right - 1, y);
  }
}

BOOL CDC::DrawEdge(LPRECT r, UINT edge, UINT flags) {
  if (!r) return FALSE;
  CRect rc(*r);
  COLORREF outerTL, outerBR, innerTL, innerBR;
  // When both raised and sunken bits are set for a ring, the raised colours win.
  bool raisedOuter = edge & BDR_RAISEDOUTER, sunkenOuter = edge & BDR_SUNKENOUTER;
  bool raisedInner = edge & BDR_RAISEDINNER, sunkenInner = edge & BDR_SUNKENINNER;
  outerTL = raisedOuter ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_BTNSHADOW);
  outerBR = raisedOuter ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT);
  innerTL = raisedInner ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_3DDKSHADOW);
  innerBR = raisedInner ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_3DLIGHT);
  // Each ring is one pixel wide; top and left are drawn first, so bottom and right overwrite the
  // shared corners. The deflate then moves the inner ring one pixel inside the outer.
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (flags & BF_TOP) FillSolidRect(rc.left, rc.top, rc.Width(), 1, tl);
    if (flags & BF_LEFT) FillSolidRect(rc.left, rc.top, 1, rc.Height(), tl);
    if (flags & BF_BOTTOM) FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, br);
    if (flags & BF_RIGHT) FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), br);
    rc.DeflateRect(1, 1);
  };
  // EDGE_SUNKEN, for example, gives an outer ring of BTNSHADOW and BTNHIGHLIGHT with an inner ring
  // of 3DDKSHADOW and 3DLIGHT.
  if (raisedOuter || sunkenOuter) ring(outerTL, outerBR);
  if (raisedInner || sunkenInner) ring(innerTL, innerBR);
  return TRUE;
}

BOOL CDC::DrawFrameControl(LPRECT r, UINT type, UINT state) {
  // Only DFC_BUTTON is handled; any other type returns FALSE and draws nothing.
  if (!r || type != DFC_BUTTON) return FALSE;
  CRect rc(*r);
  // The low five bits pick the button kind: push buttons get a two-ring 3D edge, and every other
  // kind gets the white box.
  if ((state & 0x1f) == DFCS_BUTTONPUSH) {
    if (state & DFCS_PUSHED) {
      DrawEdge(rc, EDGE_SUNKEN, BF_RECT);
    } else {
      DrawEdge(rc, EDGE_RAISED, BF_RECT);
    }
    CRect inner = rc;
    // Two pixels in clears the two edge rings before the face is filled.
    inner.DeflateRect(2, 2);
    FillSolidRect(inner, GetSysColor(COLOR_BTNFACE));
    return TRUE;
  }
  // Check boxes and radio buttons: a white box with a mark.
  FillSolidRect(rc, RGB(255, 255, 255));
  CBrush frame(RGB(0, 0, 0));
  FrameRect(rc, &frame);
  if (state & DFCS_CHECKED) {
    CRect in = rc;
    // Checkboxes and radios alike get a black square inset three pixels as the mark.
    in.DeflateRect(3, 3);
    FillSolidRect(in, RGB(0, 0, 0));
  }
  return TRUE;
}

BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
  if (!rgn || !brush) return FALSE;
  QPainter p;
  if (!Begin(p)) return FALSE;
  // When a clip exists the region is intersected with it; otherwise the region becomes the clip.
  // Filling the bounding rect then paints only the region's shape.
  p.setClipRegion(rgn->GetQRegion(), clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
  // Hatched brushes get no background colour here, unlike FillRect.
  QBrush qb = brush->style == BS_HATCHED ? QBrush(Q(brush->color), HatchStyle(brush->hatch)) : QBrush(Q(brush->color));
  if (brush->style != BS_NULL) p.fillRect(rgn->GetQRegion().boundingRect(), qb);
  return TRUE;
}

BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
  if (!rgn || !brush) return FALSE;
  QRegion outer = rgn->GetQRegion();
  // inner keeps only pixels whose copies shifted by w left and right, and by h up and down, all
  // stay inside. Subtracting it leaves a band w wide at the sides and h at top and bottom; a 10x10
  // rect with w=h=1 leaves an 8x8 inner.
  QRegion inner = outer.intersected(outer.translated(w, 0)).intersected(outer.translated(-w, 0));
  inner = inner.intersected(outer.translated(0, h)).intersected(outer.translated(0, -h));
  CRgn ring;
  // CombineRgn writes into an existing region, so ring and both operands are created empty first;
  // a and b then get the regions directly.
  ring.CreateRectRgn(0, 0, 0, 0);
  CRgn a, b;
  a.CreateRectRgn(0, 0, 0, 0);
  b.CreateRectRgn(0, 0, 0, 0);
  const_cast<QRegion&>(a.GetQRegion()) = outer;
  const_cast<QRegion&>(b.GetQRegion()) = inner;
  ring.CombineRgn(&a, &b, RGN_DIFF);
  return FillRgn(&ring, brush);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
  // The pixel is plotted with R2_COPYPEN so the current mix mode cannot alter it; the mode is
  // restored afterwards.
  int keep = rop2_;
  rop2_ = R2_COPYPEN;
  PlotPixel(x, y, c);
  rop2_ = keep;
  // The return value is the requested colour with its top byte cleared, not a readback of the
  // pixel.
  return c & 0xffffff;
}

COLORREF CDC::GetPixel(int x, int y) const {
  x += origin_.x;
  y += origin_.y;
  // No target, or a point outside the image after the origin offset, gives CLR_NONE.
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return CLR_NONE;
  return platform::QRgbToColor(target_->pixel(x, y));
}
