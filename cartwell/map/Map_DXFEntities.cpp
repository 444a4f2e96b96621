// Points, lines, arcs, ellipses, circles, polylines, splines, solids and
// texts of a DXF drawing. Geometry is worked out in the drawing's axes and
// stored as (Y, X).
#include <cmath>
#include <numbers>

#include "cartwell/Map_DXF.h"

namespace {
// Used to turn degrees into radians for arcs and radians into degrees for MTEXT rotation.
constexpr double kDegreesPerRadian = 57.29577951308232;
// Radians between traced vertices; a full turn gives 314 steps, so at most 316 samples.
constexpr double kArcStep = 0.02;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every coordinate given to a record passes through here, so a stored vector's y is the drawing's
// X.
CVector Stored(double x, double y) { return CVector(y, x); }
}  // namespace

// Inside a block definition the raw colour is kept so an insert can resolve 0 and 256 later;
// outside, the colour is resolved now to choose the colour group.
void CMap_DXF::addPoint(const DL_PointData& d) {
  if (m_pActiveBlock) {
    auto* p = new CMap_DXFPointTemData(RawColor());
    p->SetPoint(Stored(d.x, d.y));
    m_pActiveBlock->AddData(p);
    return;
  }
  auto* p = new CMap_DXFPointData;
  p->SetPoint(Stored(d.x, d.y));
  GetActiveLayer(ResolveColor(RawColor()))->AddData(p);
}

void CMap_DXF::addLine(const DL_LineData& d) {
  if (m_pActiveBlock) {
    auto* l = new CMap_DXFLineTemData(RawColor(), 0);
    l->AddPoint(Stored(d.x1, d.y1));
    l->AddPoint(Stored(d.x2, d.y2));
    m_pActiveBlock->AddData(l);
    return;
  }
  auto* l = new CMap_DXFLineData(2);
  l->SetPoint(0, Stored(d.x1, d.y1));
  l->SetPoint(1, Stored(d.x2, d.y2));
  GetActiveLayer(ResolveColor(RawColor()))->AddData(l);
}

// An angle at or above π is turned back by π, since the reversed direction gives the same infinite
// line.
void CMap_DXF::addXLine(const DL_XLineData& d) {
  // The infinite line, cut to the header's extents.
  double theta = CVector(d.dx, d.dy).angle();
  if (theta >= std::numbers::pi) theta -= std::numbers::pi;
  DL_LineData line(0, 0, 0, 0, 0, 0);
  // Near vertical the tangent would blow up, so the line spans the north extents at x = bx.
  if (std::fabs(theta - std::numbers::pi / 2) < 1e-4) {
    line = DL_LineData(d.bx, m_dMinNorth, 0, d.bx, m_dMaxNorth, 0);
  } else if (std::fabs(theta) < 1e-4) {
    line = DL_LineData(m_dMinEast, d.by, 0, m_dMaxEast, d.by, 0);
  } else {
    // The slope through the base point. Example: base (10, 5), θ = π/4, k = 1, MinEast 0 gives the
    // start point (0, -5).
    const double k = std::tan(theta);
    line = DL_LineData(m_dMinEast, d.by + k * (m_dMinEast - d.bx), 0, m_dMaxEast, d.by + k * (m_dMaxEast - d.bx), 0);
  }
  addLine(line);
}

void CMap_DXF::addArc(const DL_ArcData& d) {
  // Equal start and end would wrap into a full ellipse in addEllipse, so such arcs are dropped.
  if (std::fabs(d.angle1 - d.angle2) <= 1e-6) return;
  // An arc is an ellipse with major axis (radius, 0) and ratio 1, its degrees turned into radians.
  addEllipse(DL_EllipseData(d.cx, d.cy, d.cz, d.radius, 0, 0, 1.0, d.angle1 / kDegreesPerRadian,
                            d.angle2 / kDegreesPerRadian));
}

void CMap_DXF::addEllipse(const DL_EllipseData& d) {
  const CMap_DXFEllipseCurve curve(CVector(d.cx, d.cy), CVector(d.mx, d.my), d.ratio);
  // The parameters are turned into polar angles from the major axis through points on the curve,
  // because AddEllipseCurve samples by polar angle.
  double s = curve.AngleOf(curve.PointAt(d.angle1));
  if (std::fabs(s) < 1e-6) s = 0;
  double e = curve.AngleOf(curve.PointAt(d.angle2));
  // An end at or before the start wraps once: s = 5.5, e = 0.5 gives e ≈ 6.78, a 1.28 rad arc
  // through 0.
  if (s >= e) e += kTwoPi;
  AddEllipseCurve(curve, s, e);
}

void CMap_DXF::AddEllipseCurve(const CMap_DXFEllipseCurve& curve, double s, double e) {
  // More than two turns, or a non-finite angle, is refused; this bounds the vertex count n.
  if (!std::isfinite(s) || !std::isfinite(e) || e - s > 2 * kTwoPi) return;
  // Example s = 0, e = 1: 1 / 0.02 = 50, so 52 samples.
  const int n = static_cast<int>((e - s) / kArcStep) + 2;
  // Only the points the curve produces are kept: a refused angle would
  // otherwise leave a stray vertex at the origin.
  std::vector<CVector> points;
  points.reserve(static_cast<size_t>(n));
  double a = s;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      a += kArcStep;
      // A step overshooting e by less than one step is pulled back to e, so the outline ends on
      // its end angle.
      if (a > e && a < e + kArcStep) a = e;
    }
    CVector p;
    // PointAtPolarAngle normalises its angles, so samples past 2π still fall in a wrapped range.
    if (curve.PointAtPolarAngle(a, s, e, p)) points.push_back(Stored(p.x, p.y));
  }
  if (m_pActiveBlock) {
    auto* l = new CMap_DXFLineTemData(RawColor(), 0);
    for (const CVector& p : points) l->AddPoint(p);
    m_pActiveBlock->AddData(l);
    return;
  }
  // Sized from the kept points, so the record has no unset vertices.
  auto* l = new CMap_DXFLineData(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) l->SetPoint(static_cast<int>(i), points[i]);
  GetActiveLayer(ResolveColor(RawColor()))->AddData(l);
}

void CMap_DXF::addCircle(const DL_CircleData& d) {
  if (m_pActiveBlock) {
    m_pActiveBlock->AddData(new CMap_DXFEllipseTemData(RawColor(), Stored(d.cx, d.cy), d.radius, d.radius));
    return;
  }
  auto* c = new CMap_DXFEllipseData;
  c->SetCenter(Stored(d.cx, d.cy));
  c->SetRadius(d.radius, d.radius);
  GetActiveLayer(ResolveColor(RawColor()))->AddData(c);
}

void CMap_DXF::addPolyline(const DL_PolylineData& d) {
  // Bit 0 of the flags marks a closed polyline; the temporary line keeps it for CloseLine.
  const int closed = d.flags & 1;
  // Replaces any polyline still being built; its vertices then arrive through addVertex.
  m_pCurPolyline = std::make_unique<CMap_DXFLineTemData>(RawColor(), closed);
  // The library reports a closed LWPOLYLINE's vertices once; its first
  // vertex comes again before the end.
  m_bRepeatFirstVertex = closed && m_Reader.ReportedEntity().type == "LWPOLYLINE";
}

void CMap_DXF::addVertex(const DL_VertexData& d) {
  // Vertices that arrive with no polyline open are dropped.
  if (m_pCurPolyline) m_pCurPolyline->AddPoint(Stored(d.x, d.y));
}

void CMap_DXF::addSpline(const DL_SplineData& d) {
  // Only one spline is built at a time, so one still open is finished first.
  endSpline();
  // The spline keeps its own layer name, because it may be finished after later entities have
  // changed the current layer.
  m_pCurSpline = std::make_unique<CMap_DXFSplineTemData>(CurrentLayerName(), RawColor(), static_cast<int>(d.nControl),
                                                         static_cast<int>(d.degree), d.flags & 1);
}

void CMap_DXF::addControlPoint(const DL_ControlPointData& d) {
  if (m_pCurSpline) m_pCurSpline->AddControlPoint(Stored(d.x, d.y));
}

void CMap_DXF::endSpline() {
  if (!m_pCurSpline) return;
  // Moved out before building, so the member is empty even when CreateLine gives null and a
  // repeated call does nothing.
  std::unique_ptr<CMap_DXFSplineTemData> spline = std::move(m_pCurSpline);
  std::unique_ptr<CMap_DXFLineTemData> line(spline->CreateLine());
  if (line) StoreLine(std::move(line), spline->GetLayerName());
}

void CMap_DXF::StoreLine(std::unique_ptr<CMap_DXFLineTemData> line, const CString& layer) {
  if (m_pActiveBlock) {
    // Ownership passes to the block through release.
    m_pActiveBlock->AddData(line.release());
    return;
  }
  const std::vector<CVector>& points = line->GetPoints();
  auto* l = new CMap_DXFLineData(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) l->SetPoint(static_cast<int>(i), points[i]);
  // The colour resolves against the spline's own layer, not the current one.
  GetActiveLayer(ResolveColor(line->GetColor(), layer))->AddData(l);
}

void CMap_DXF::addSolid(const DL_SolidData& d) {
  // The third and fourth corners of a SOLID are swapped for its outline.
  static const int order[] = {0, 1, 3, 2};
  if (m_pActiveBlock) {
    auto* p = new CMap_DXFPlaneTemData(RawColor());
    for (int i : order) p->AddPoint(Stored(d.x[i], d.y[i]));
    m_pActiveBlock->AddData(p);
    return;
  }
  auto* p = new CMap_DXFPlaneData(4);
  for (int i = 0; i < 4; ++i) p->SetPoint(i, Stored(d.x[order[i]], d.y[order[i]]));
  GetActiveLayer(ResolveColor(RawColor()))->AddData(p);
}

// Bytes gather until addMText takes them; addText replaces them instead.
void CMap_DXF::addMTextChunk(const std::string& text) {
  // Kept as bytes: a chunk boundary may split a double-byte character.
  m_MTextBytes += text;
}

void CMap_DXF::addMText(const DL_MTextData& d) {
  // The layer keeps degrees. dxflib hands over group 50 as written (degrees)
  // unless the file names dxflib above 2.0.2.0 (then radians), and a
  // rotation from the direction vector in radians.
  const DxfEntityGroups& groups = m_Reader.ReportedEntity();
  double degrees = 0.0;
  if (groups.has50)
    degrees = m_Reader.GetLibVersion() > 0x02000200 ? d.angle * kDegreesPerRadian : d.angle;
  else
    degrees = d.angle * kDegreesPerRadian;
  m_MTextBytes += d.text;
  StoreMText(d.ipx, d.ipy, d.height, d.attachmentPoint, degrees);
}

void CMap_DXF::StoreMText(double x, double y, double height, int attachment, double degrees) {
  // The whole byte string is decoded at once, and the buffer is cleared before any early return so
  // no chunk reaches the next text.
  const CString text = m_Reader.Decode(m_MTextBytes);
  m_MTextBytes.clear();
  if (text.IsEmpty()) return;
  // Attachments 1-3, 4-6 and 7-9 are the top, middle and bottom rows; columns come from attachment
  // % 3. Example: 5 gives vertical 6 and horizontal 6, and 9 gives 8 and 2.
  const int vertical = attachment > 6 ? 8 : attachment > 3 ? 6 : 0;
  const int horizontal = attachment % 3 == 1 ? 0 : attachment % 3 == 2 ? 6 : 2;
  if (m_pActiveBlock) {
    auto* t = new CMap_DXFTextTemData(RawColor(), text);
    t->m_nHorizontal = horizontal;
    t->m_nVertical = vertical;
    t->m_dHeight = height;
    // Texts of dimension blocks face the reader.
    if (m_pActiveBlock->GetBlockName().Left(2) == u"*D") degrees += degrees < 0 ? 360.0 : 180.0;
    t->m_dAngle = degrees;
    t->SetPos(Stored(x, y));
    m_pActiveBlock->AddData(t);
    return;
  }
  // Outside a block the colour is resolved now.
  auto* t = new CMap_DXFTextData(height, degrees, horizontal, vertical);
  t->SetPos(Stored(x, y));
  t->SetText(text);
  GetActiveLayer(ResolveColor(RawColor()))->AddData(t);
}

void CMap_DXF::addText(const DL_TextData& d) {
  double r = d.angle;
  double x = d.ipx, y = d.ipy;
  // 7 is the bottom-left attachment, used when both justifications are 0 and the insertion point
  // anchors the text.
  int attachment = 7;
  // A justified text anchors at its alignment point instead.
  if (d.hJustification != 0 || d.vJustification != 0) {
    int column = 1;
    x = d.apx;
    y = d.apy;
    switch (d.hJustification) {
      case 1:
      case 4:
        column = 2;
        break;
      case 2:
        column = 3;
        break;
      // For 3 and 5 the text spans the insertion and alignment points: it is centred at their
      // middle and turned along the line between them.
      case 3:
      case 5:
        column = 2;
        x = (d.ipx + d.apx) / 2;
        y = (d.ipy + d.apy) / 2;
        r = CVector(d.ipx, d.ipy).angleTo(CVector(d.apx, d.apy));
        break;
      default:
        break;
    }
    // Row 2 → middle (3), 3 → top (0), any other → bottom (6). Example: horizontal 2, vertical 3
    // gives 3 + 0 = 3.
    const int row = d.vJustification == 2 ? 3 : d.vJustification == 3 ? 0 : 6;
    attachment = column + row;
  }
  // Only flag values 2, 4 and 6 add a half turn; any other combination, such as 3, leaves r as it
  // is.
  if (d.textGenerationFlags == 2 || d.textGenerationFlags == 4 || d.textGenerationFlags == 6) r += std::numbers::pi;
  // Assigned, not appended, so leftover chunk bytes are dropped.
  m_MTextBytes = d.text;
  // r is in radians here, so it is turned into degrees before storing.
  StoreMText(x, y, d.height, attachment, r * 180.0 / std::numbers::pi);
}

void CMap_DXF::addAttribute(const DL_AttributeData& d) {
  // An attribute's vertical justification is its group 74.
  DL_TextData text = d;
  const DxfEntityGroups& groups = m_Reader.ReportedEntity();
  // With no group 74 the row falls back to 0, which row 6 (bottom) handles.
  text.vJustification = groups.has74 ? groups.code74 : 0;
  addText(text);
}
