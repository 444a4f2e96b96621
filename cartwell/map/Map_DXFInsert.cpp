// Block inserts of a DXF drawing: every record of the block copied through
// the insert's scale, rotation and position, into the colour groups or,
// inside another block definition, into that block.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cartwell/Map_DXF.h"

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The block point (X, Y) of a stored (Y, X) vector, placed by the insert.
struct Placement {
  // Insertion point, scales, and the turn in radians with its cosine and sine worked out once for
  // each insert.
  double ix, iy, sx, sy, theta, c, s;
  CVector operator()(CVector stored) const {
    const double x = stored.y, y = stored.x;
    double px, py;
    // An exact zero turn skips the rotation terms.
    if (theta == 0.0) {
      px = ix + sx * x;
      py = iy + sy * y;
    } else {
      px = ix + sx * x * c - sy * y * s;
      py = iy + sx * x * s + sy * y * c;
    }
    return CVector(py, px);
  }
};

// Angles within 1e-8 radians count as equal.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-8; }

// A block circle placed with this turn and these scales stays a circle
// (or an axis-aligned ellipse) unless it has to be traced.
bool Traced(double theta, double sx, double sy, double rx, double ry) {
  // At quarter and half turns an ellipse stays axis-aligned, with radii swapped at quarter turns.
  if (Near(theta, std::numbers::pi / 2) || Near(theta, 3 * std::numbers::pi / 2)) return false;
  if (Near(theta, 0) || Near(theta, std::numbers::pi)) return false;
  // At any other turn only unequal scaled radii need tracing; a scaled circle stays a circle.
  return std::fabs(rx * sx) != std::fabs(ry * sy);
}

// What one insert of the block stores.
size_t VerticesOf(const CMap_DXFBlock& b, double theta, double sx, double sy) {
  // Points and texts count one each, as the layer's VertexCount does.
  size_t n = b.Points().size() + b.Texts().size();
  for (const auto& l : b.Lines()) n += l->GetPoints().size();
  for (const auto& p : b.Planes()) n += p->GetPoints().size();
  // 316 is InsertBlock's trace count: 2π / 0.02 ≈ 314.16 is cut to 314, plus 2.
  for (const auto& e : b.Ellipses()) n += Traced(theta, sx, sy, e->GetRadius1(), e->GetRadius2()) ? 316 : 1;
  return n;
}
}  // namespace

void CMap_DXF::addInsert(const DL_InsertData& d) {
  DL_InsertData data = d;
  // Anonymous blocks (dimensions, hatches) hold their geometry in place.
  if (!data.name.empty() && data.name[0] == '*') {
    data.ipx = data.ipy = data.ipz = 0.0;
    data.sx = data.sy = data.sz = 1.0;
    data.angle = 0.0;
    data.cols = data.rows = 1;
  }
  InsertBlock(data);
}

bool CMap_DXF::ChargeInsert(size_t vertices) {
  // Compared with the remaining budget rather than a sum, so a huge count cannot wrap; the reader
  // is marked failed and nothing is added.
  if (vertices > kInsertVertexBudget - m_nInsertVertices) {
    m_Reader.Fail();
    return false;
  }
  m_nInsertVertices += vertices;
  return true;
}

void CMap_DXF::InsertBlock(const DL_InsertData& d) {
  // A spline still open is finished before the insert's records are added.
  endSpline();
  // By layer follows the INSERT's own layer; a layer missing from the table
  // keeps 256, as every other entity does.
  int insertLayerColor = 256;
  GetLayerColor(CurrentLayerName(), &insertLayerColor);
  const CMap_DXFBlock* block = GetBlock(m_Reader.Decode(d.name));
  // A block being defined is not inserted into itself, since its lists would grow while being
  // walked.
  if (!block || block == m_pActiveBlock) return;
  const double theta = d.angle / kDegreesPerRadian;
  // The whole insert is charged before anything is added, so a refused insert stores nothing.
  if (!ChargeInsert(VerticesOf(*block, theta, d.sx, d.sy))) return;

  const Placement place{d.ipx, d.ipy, d.sx, d.sy, theta, std::cos(theta), std::sin(theta)};
  int blockColor = block->GetColor();
  // Block colours 0, 256 or out of range become 7.
  if (blockColor < 1 || blockColor > 255) blockColor = 7;
  // Example: raw 256 gives the insert's layer colour, raw 0 the block colour, and raw 3 stays 3.
  auto resolve = [&](int raw) { return raw == 256 ? insertLayerColor : raw == 0 ? blockColor : raw; };
  // When nested in another definition, raw colours are kept for that block's own insert to
  // resolve.
  CMap_DXFBlock* into = m_pActiveBlock;

  for (const auto& r : block->Points()) {
    if (into) {
      auto* p = new CMap_DXFPointTemData(r->GetColor());
      p->SetPoint(place(r->GetPoint()));
      into->AddData(p);
    } else {
      auto* p = new CMap_DXFPointData;
      p->SetPoint(place(r->GetPoint()));
      GetActiveLayer(resolve(r->GetColor()))->AddData(p);
    }
  }
  for (const auto& r : block->Lines()) {
    if (into) {
      auto* l = new CMap_DXFLineTemData(r->GetColor(), 0);
      for (const CVector& v : r->GetPoints()) l->AddPoint(place(v));
      into->AddData(l);
    } else {
      auto* l = new CMap_DXFLineData(static_cast<int>(r->GetPoints().size()));
      for (size_t i = 0; i < r->GetPoints().size(); ++i) l->SetPoint(static_cast<int>(i), place(r->GetPoints()[i]));
      GetActiveLayer(resolve(r->GetColor()))->AddData(l);
    }
  }
  for (const auto& r : block->Planes()) {
    if (into) {
      auto* p = new CMap_DXFPlaneTemData(r->GetColor());
      for (const CVector& v : r->GetPoints()) p->AddPoint(place(v));
      into->AddData(p);
    } else {
      auto* p = new CMap_DXFPlaneData(static_cast<int>(r->GetPoints().size()));
      for (size_t i = 0; i < r->GetPoints().size(); ++i) p->SetPoint(static_cast<int>(i), place(r->GetPoints()[i]));
      GetActiveLayer(resolve(r->GetColor()))->AddData(p);
    }
  }
  for (const auto& r : block->Texts()) {
    // Degrees: the insert's turn is added to the text's own angle.
    const double angle = r->m_dAngle + d.angle;
    if (into) {
      auto* t = new CMap_DXFTextTemData(r->GetColor(), r->GetText());
      t->m_nHorizontal = r->m_nHorizontal;
      t->m_nVertical = r->m_nVertical;
      t->m_dHeight = r->m_dHeight;
      t->m_dAngle = angle;
      t->SetPos(place(r->GetPos()));
      into->AddData(t);
    } else {
      auto* t = new CMap_DXFTextData(r->m_dHeight, angle, r->m_nHorizontal, r->m_nVertical);
      t->SetPos(place(r->GetPos()));
      t->SetText(r->GetText());
      GetActiveLayer(resolve(r->GetColor()))->AddData(t);
    }
  }
  for (const auto& r : block->Ellipses()) {
    const CVector centre = place(r->GetCenter());
    const double rx = r->GetRadius1(), ry = r->GetRadius2();
    double horizontal, vertical;
    bool unturned;
    // Quarter turns swap which radius lies horizontal: rx 2, sx 1, ry 1, sy 3 at π/2 give
    // horizontal 3 and vertical 2.
    if (Near(theta, std::numbers::pi / 2) || Near(theta, 3 * std::numbers::pi / 2)) {
      horizontal = ry * d.sy;
      vertical = rx * d.sx;
      unturned = true;
    } else {
      horizontal = rx * d.sx;
      vertical = ry * d.sy;
      unturned = Near(theta, 0) || Near(theta, std::numbers::pi);
    }
    // A mirrored insert gives negative radii: drawn with their size.
    horizontal = std::fabs(horizontal);
    vertical = std::fabs(vertical);
    // Equal radii are a circle at any turn, so nothing is traced.
    if (horizontal == vertical || unturned) {
      if (into) {
        into->AddData(new CMap_DXFEllipseTemData(r->GetColor(), centre, horizontal, vertical));
      } else {
        auto* e = new CMap_DXFEllipseData;
        e->SetCenter(centre);
        e->SetRadius(horizontal, vertical);
        GetActiveLayer(resolve(r->GetColor()))->AddData(e);
      }
      continue;
    }
    // A turned ellipse, traced as a closed outline in the drawing's axes.
    const double along = std::fabs(rx * d.sx), across = std::fabs(ry * d.sy);
    CVector major;
    // The longer radius becomes the major axis, turned with the insert. Example: along 1, across
    // 4, θ 0.3 gives a major of 4 at 0.3 + π/2 and ratio 0.25.
    if (along >= across)
      major.setPolar(along, theta);
    else
      major.setPolar(across, theta + std::numbers::pi / 2);
    const double ratio = std::min(along, across) / std::max(along, across);
    // The centre goes back to (X, Y) for the curve; the samples are swapped back to (Y, X) when
    // kept.
    const CMap_DXFEllipseCurve curve(CVector(centre.y, centre.x), major, ratio);
    // 316 samples, the count VerticesOf charges for a traced ellipse.
    const int n = static_cast<int>(kTwoPi / 0.02) + 2;
    std::vector<CVector> points;
    double a = 0.0;
    for (int i = 0; i < n; ++i) {
      if (i > 0) {
        a += 0.02;
        if (a > kTwoPi && a < kTwoPi + 0.02) a = kTwoPi;
      }
      CVector p;
      if (curve.PointAtPolarAngle(a, 0.0, kTwoPi, p)) points.emplace_back(p.y, p.x);
    }
    if (into) {
      auto* l = new CMap_DXFLineTemData(r->GetColor(), 0);
      for (const CVector& p : points) l->AddPoint(p);
      into->AddData(l);
    } else {
      auto* l = new CMap_DXFLineData(static_cast<int>(points.size()));
      for (size_t i = 0; i < points.size(); ++i) l->SetPoint(static_cast<int>(i), points[i]);
      GetActiveLayer(resolve(r->GetColor()))->AddData(l);
    }
  }
}
