// Dimensions, leaders, hatches and the end of a polyline in a DXF drawing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"

namespace {
// A full turn is 2π, used to wrap angles and bound the spans of the sectors and hatch arcs.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kStep = 0.02;
// The coordinates are swapped on storage, so DXF point (10, 20) is kept as (20, 10).
CVector Stored(double x, double y) { return CVector(y, x); }
// Two angles count as equal within 1e-4 radians.
bool Matches(double a, double b) { return std::fabs(a - b) < 1e-4; }
}  // namespace

int CMap_DXF::GetPointOfLineLine(CVector a1, CVector a2, CVector b1, CVector b2, CVector& result) {
  result.set(0, 0);
  // The value d is the cross product of the two lines' directions, and the lines are treated as
  // unbounded. For example, a from (0,0) to (2,0) and b from (1,-1) to (1,1) give d = 4 and u =
  // 0.5, so the result is (1,0).
  const double d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
  // Parallel or nearly parallel lines return 0 with the result left at (0,0).
  if (std::fabs(d) <= 1e-6) return 0;
  const double u = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
  result = a1 + (a2 - a1) * u;
  return 1;
}

int CMap_DXF::addDimensionInsert(const CString& name) {
  // Only the name's emptiness is checked; the block looked up is always m_strDimBlk.
  if (name.IsEmpty()) return 0;
  CMap_DXFBlock* block = GetBlock(m_strDimBlk);
  if (!block) return 0;
  block->SetColor(RawColor());
  // The name is turned back into the file's byte encoding, UTF-8 or the ANSI code page, for the
  // dxflib insert data. That data places one copy at the origin, unscaled and unrotated.
  const std::string bytes = m_Reader.IsUtf8() ? platform::ToUtf8(std::u16string_view(m_strDimBlk.GetString(),
                                                                                        m_strDimBlk.GetLength()))
                                              : platform::ToMultiByte(std::u16string_view(
                                                    m_strDimBlk.GetString(), m_strDimBlk.GetLength()));
  InsertBlock(DL_InsertData(bytes, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0));
  return 1;
}

void CMap_DXF::addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) {
  if (m_strDimBlk.IsEmpty()) return;
  addDimensionInsert(m_strDimBlk);
}
void CMap_DXF::addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) { addDimensionInsert(m_strDimBlk); }
void CMap_DXF::addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) { addDimensionInsert(m_strDimBlk); }
void CMap_DXF::addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) {
  addDimensionInsert(m_strDimBlk);
}
void CMap_DXF::addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) {
  addDimensionInsert(m_strDimBlk);
}
void CMap_DXF::addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) {
  addDimensionInsert(m_strDimBlk);
}

void CMap_DXF::addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata) {
  // When a dimension block exists it is inserted, and nothing is built here. Otherwise the arc,
  // the extension lines and the text are made from the definition points.
  if (addDimensionInsert(m_strDimBlk)) return;
  const CVector p1(edata.dpx1, edata.dpy1), p2(edata.dpx2, edata.dpy2), p3(edata.dpx3, edata.dpy3),
      p4(edata.dpx4, edata.dpy4), p0(data.dpx, data.dpy);
  CVector c;
  // The arc's centre is where the two leg lines cross, and parallel legs give nothing.
  if (!GetPointOfLineLine(p1, p2, p0, p3, c)) return;
  const double radius = c.distanceTo(p4);
  double a = c.angleTo(p2), b = c.angleTo(p3);
  const double t = c.angleTo(p4);
  // Folding by π makes each leg count as a line direction, whichever way its points run.
  if (a > std::numbers::pi) a -= std::numbers::pi;
  if (b > std::numbers::pi) b -= std::numbers::pi;
  double s = std::min(a, b), e = std::max(a, b);
  // The sector between the legs that holds the arc's point.
  if (e <= t && t < s + std::numbers::pi) {
    const double from = e, to = s + std::numbers::pi;
    s = from;
    e = to;
  } else if (s + std::numbers::pi <= t && t < e + std::numbers::pi) {
    const double from = s + std::numbers::pi, to = e + std::numbers::pi;
    s = from;
    e = to;
  } else if (s <= t && t < e) {
    // from s to e as they are
  } else {
    const double from = e + std::numbers::pi, to = s + kTwoPi;
    s = from;
    e = to;
  }
  // The arc is stored as an ellipse with ratio 1 and major axis (radius, 0).
  addEllipse(DL_EllipseData(c.x, c.y, 0, radius, 0, 0, 1.0, s, e));

  const CMap_DXFEllipseCurve circle(c, CVector(radius, 0), 1.0);
  const double dir2 = c.angleTo(p2);
  // This checks whether the first leg lies along the arc's start angle, in either direction, so
  // that each leg is paired with the arc end it touches.
  const bool firstWithStart = Matches(dir2, s) || Matches(dir2, s + std::numbers::pi);
  struct Leg {
    CVector near, far;
    double angle;
  };
  const Leg legs[] = {{p1, p2, firstWithStart ? s : e}, {p0, p3, firstWithStart ? e : s}};
  for (const Leg& leg : legs) {
    const CVector q = circle.PointAt(c.angleTo(leg.far));
    const double da = c.distanceTo(leg.near), db = c.distanceTo(leg.far);
    const double alpha = c.angleTo(leg.near), beta = c.angleTo(leg.far);
    const CVector* from = nullptr;
    // The extension line runs from the leg's definition point nearest the arc to where the leg
    // meets the arc. No line is drawn when the leg already reaches the arc. When neither point
    // lies on the arc's side, the line starts at the centre.
    if (Matches(beta, leg.angle) && Matches(alpha, leg.angle)) {
      if (da < radius && db < radius)
        from = da < db ? &leg.far : &leg.near;
      else if (da > radius && db > radius)
        from = da < db ? &leg.near : &leg.far;
    } else if (Matches(beta, leg.angle)) {
      if (db < radius) from = &leg.far;
    } else if (Matches(alpha, leg.angle)) {
      if (da < radius) from = &leg.near;
    } else {
      from = &c;
    }
    if (from) addLine(DL_LineData(from->x, from->y, 0, q.x, q.y, 0));
  }

  const std::string& text = data.text;
  // A single blank means the dimension has no text. Empty text or "<>" shows the measured angle
  // instead.
  if (text == " ") return;
  CString shown;
  if (!text.empty() && text != "<>") {
    shown = m_Reader.Decode(text);
  } else {
    double m = e - s;
    if (m < 0) m += kTwoPi;
    const double degrees = m * 180.0 / std::numbers::pi;
    // The degrees, minutes and seconds are truncated, not rounded. For example, 0.5 rad is
    // 28.6479°, which shows as 28°38′52″.
    const int d = static_cast<int>(degrees);
    const double minutes = (degrees - d) * 60.0;
    const int mn = static_cast<int>(minutes);
    const int sec = static_cast<int>((minutes - mn) * 60.0);
    shown.Format(u"%d°%d′%d″", d, mn, sec);
  }
  // The text is turned a quarter turn from the direction of the arc point, backwards when that
  // direction is up to π and forwards when it is beyond π.
  const double r = t <= std::numbers::pi ? t - std::numbers::pi / 2 : t + std::numbers::pi / 2;
  const std::u16string wide(shown.GetString(), static_cast<size_t>(shown.GetLength()));
  // The bytes must be in m_MTextBytes before StoreMText runs, since the text itself is not one of
  // its arguments.
  m_MTextBytes = m_Reader.IsUtf8() ? platform::ToUtf8(wide) : platform::ToMultiByte(wide);
  StoreMText(data.mpx, data.mpy, m_dDimTxtHigh, 5, (data.angle + r) * 180.0 / std::numbers::pi);
}

void CMap_DXF::addLeader(const DL_LeaderData& data) {
  // An unfinished polyline is dropped here, not stored, and a pending spline is flushed first.
  m_pCurPolyline.reset();
  m_bRepeatFirstVertex = false;
  endSpline();
  m_nLeaderVertexCount = 0;
  if (data.leaderPathType == 0) {
    m_pCurPolyline = std::make_unique<CMap_DXFLineTemData>(RawColor(), 0);
    m_pCurPolyline->SetPointNum(data.number);
  } else if (data.leaderPathType == 1) {
    // A spline leader's degree is its vertex count when that count is 1 or 2, and 3 otherwise. Any
    // path type other than 0 or 1 collects nothing, so its vertices are ignored.
    const int degree = data.number >= 1 && data.number <= 2 ? data.number : 3;
    m_pCurSpline = std::make_unique<CMap_DXFSplineTemData>(CurrentLayerName(), RawColor(), data.number, degree, 1);
  }
}

void CMap_DXF::addLeaderVertex(const DL_LeaderVertexData& data) {
  ++m_nLeaderVertexCount;
  if (m_pCurPolyline) {
    m_pCurPolyline->AddPoint(Stored(data.x, data.y));
    // The leader ends by itself once the announced number of vertices has arrived.
    if (m_nLeaderVertexCount == m_pCurPolyline->GetPointNum()) {
      m_nLeaderVertexCount = 0;
      endEntity();
    }
  } else if (m_pCurSpline) {
    m_pCurSpline->AddControlPoint(Stored(data.x, data.y));
    if (m_nLeaderVertexCount == m_pCurSpline->GetControlNum()) {
      m_nLeaderVertexCount = 0;
      endSpline();
    }
  }
}

void CMap_DXF::addHatchLoop(const DL_HatchLoopData& data) {
  // A new loop replaces any unfinished one.
  m_pCurLoop = std::make_unique<CMap_DXFPlaneTemData>(RawColor());
  m_pCurLoop->SetEdgeNum(data.numEdges);
  m_nHatchEdgeCount = 0;
}

void CMap_DXF::AddHatchArc(const DL_HatchEdgeData& edge) {
  // A clockwise arc is walked from angle2 to angle1, so the sampling always runs upward.
  double start = edge.ccw ? edge.angle1 : edge.angle2;
  double end = edge.ccw ? edge.angle2 : edge.angle1;
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  // A start angle equal to or past the end wraps by one turn, so equal angles give a full circle.
  if (start >= end) end += kTwoPi;
  if (end - start > 2 * kTwoPi) return;
  const int n = static_cast<int>((end - start) / kStep) + 1;
  const CMap_DXFEllipseCurve circle(CVector(edge.cx, edge.cy), CVector(edge.radius, 0), 1.0);
  double a = start;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      a += kStep;
      if (a > end && a < end + kStep) a = end;
    }
    CVector unused;
    // Angles that the circle does not accept within start to end are skipped; kept points are
    // computed directly from the centre and radius.
    if (!circle.PointAtPolarAngle(a, start, end, unused)) continue;
    m_pCurLoop->AddPoint(Stored(edge.cx + edge.radius * std::cos(a), edge.cy + edge.radius * std::sin(a)));
  }
}

void CMap_DXF::addHatchEdge(const DL_HatchEdgeData& edge) {
  // Edges are counted even when they are undefined or there is no loop, so the loop still closes
  // on its last edge.
  ++m_nHatchEdgeCount;
  if (!m_pCurLoop) return;
  if (edge.defined) {
    if (edge.type == 1) {
      // A line edge adds only its start point; the next edge supplies the following vertex.
      m_pCurLoop->AddPoint(Stored(edge.x1, edge.y1));
    } else if (edge.type == 2) {
      AddHatchArc(edge);
    } else if (edge.type == 0) {
      // A polyline boundary path arrives as one edge carrying its vertices
      // (bulges are not used, as for polylines).
      for (const std::vector<double>& v : edge.vertices)
        if (v.size() >= 2) m_pCurLoop->AddPoint(Stored(v[0], v[1]));
    }
  }
  if (m_nHatchEdgeCount < m_pCurLoop->GetEdgeNum()) return;
  m_nHatchEdgeCount = 0;
  std::unique_ptr<CMap_DXFPlaneTemData> loop = std::move(m_pCurLoop);
  // A loop with two points or fewer makes no area and is dropped. Inside a block the loop stays a
  // template; otherwise it becomes plane data in the group of its resolved colour.
  if (loop->GetPoints().size() <= 2) return;
  if (m_pActiveBlock) {
    m_pActiveBlock->AddData(loop.release());
    return;
  }
  const std::vector<CVector>& points = loop->GetPoints();
  auto* plane = new CMap_DXFPlaneData(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) plane->SetPoint(static_cast<int>(i), points[i]);
  GetActiveLayer(ResolveColor(loop->GetColor()))->AddData(plane);
}

void CMap_DXF::endEntity() {
  if (!m_pCurPolyline) return;
  // Moving the polyline out makes any second call do nothing. When flagged, the first vertex is
  // repeated to close the ring, and the flag is cleared for the next entity.
  std::unique_ptr<CMap_DXFLineTemData> line = std::move(m_pCurPolyline);
  if (m_bRepeatFirstVertex && !line->GetPoints().empty()) line->AddPoint(line->GetPoints().front());
  m_bRepeatFirstVertex = false;
  line->CloseLine();
  StoreLine(std::move(line), CurrentLayerName());
}
