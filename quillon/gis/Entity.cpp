/*
 * Geometry, label and drawing helpers of a feature whose owned vertex and attribute arrays may
 * hold null slots, which are skipped. Range, length and area treat a vertex's North as x and East
 * as y. The drawing methods convert vertices through the map converter and draw red numbered
 * vertices under a VertexDrawing guard that restores the device context afterwards.
 */
#include "gis/Entity.h"

#include <ogr_geometry.h>

#include <cmath>

#include "cartwell/MapConvert.h"
#include "platform/Gdi.h"
#include "shell/FrameServices.h"

namespace {

// Distance in the North/East plane only; heights are ignored.
double Distance(const PointGPSData& a, const PointGPSData& b) {
  double dx = a.North - b.North, dy = a.East - b.East;
  return std::sqrt(dx * dx + dy * dy);
}

// The pen, font and text settings of vertex drawing, undone on leaving.
class VertexDrawing {
 public:
  // Selects a 2-pixel red pen and red, transparent, centred text, saving the previous pen, font,
  // colour and mode for the destructor.
  explicit VertexDrawing(CDC* dc) : dc_(dc), pen_(PS_SOLID, 2, RGB(255, 0, 0)) {
    font_.CreateFont(13 * g_ScreenMetrics[2], 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, u"");
    oldPen_ = dc_->SelectObject(&pen_);
    oldFont_ = dc_->SelectObject(&font_);
    oldColor_ = dc_->SetTextColor(RGB(255, 0, 0));
    oldMode_ = dc_->SetBkMode(TRANSPARENT);
    dc_->SetTextAlign(TA_CENTER);
  }
  // Alignment is set back to left-top, not to the value it had before.
  ~VertexDrawing() {
    dc_->SelectObject(oldPen_);
    dc_->SelectObject(oldFont_);
    dc_->SetTextColor(oldColor_);
    dc_->SetBkMode(oldMode_);
    dc_->SetTextAlign(TA_LEFT | TA_TOP);
  }
  VertexDrawing(const VertexDrawing&) = delete;
  VertexDrawing& operator=(const VertexDrawing&) = delete;

  void Number(CPoint p, int n) {
    CString text;
    text.Format(u"%d", n);
    dc_->TextOut(p.x, p.y, text);
  }

 private:
  CDC* dc_;
  CPen pen_;
  CFont font_;
  CPen* oldPen_ = nullptr;
  CFont* oldFont_ = nullptr;
  COLORREF oldColor_ = 0;
  int oldMode_ = 0;
};

// WorldToClient gives long coordinates, which are narrowed to int for CPoint.
CPoint ToClient(CMapConvert* convert, const PointGPSData& v) {
  long x = 0, y = 0;
  convert->WorldToClient(v.North, v.East, x, y);
  return CPoint(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

// Owns every attribute, every vertex and each vertex's pGPSCoordinate; null slots are passed over.
CEntity::~CEntity() {
  for (INT_PTR i = 0; i < m_Attributes.GetSize(); ++i) delete m_Attributes[i];
  for (INT_PTR i = 0; i < m_Vertices.GetSize(); ++i) {
    if (m_Vertices[i]) delete m_Vertices[i]->pGPSCoordinate;
    delete m_Vertices[i];
  }
}

// The first non-null vertex seeds all four bounds, so no sentinel values are needed. With only
// null slots the range stays zeroed.
RangeData& CEntity::GetRange(RangeData& range) const {
  range = RangeData{};
  bool first = true;
  for (INT_PTR i = 0; i < m_Vertices.GetSize(); ++i) {
    const PointGPSData* v = m_Vertices[i];
    if (!v) continue;
    if (first) {
      range.MinX = range.MaxX = v->North;
      range.MinY = range.MaxY = v->East;
      first = false;
      continue;
    }
    if (v->North < range.MinX) range.MinX = v->North;
    if (v->North > range.MaxX) range.MaxX = v->North;
    if (v->East < range.MinY) range.MinY = v->East;
    if (v->East > range.MaxY) range.MaxY = v->East;
  }
  return range;
}

double CEntity::GetLength() const {
  double length = 0.0;
  const PointGPSData* first = nullptr;
  const PointGPSData* last = nullptr;
  for (INT_PTR i = 0; i < m_Vertices.GetSize(); ++i) {
    const PointGPSData* v = m_Vertices[i];
    if (!v) continue;
    if (last) length += Distance(*last, *v);
    if (!first) first = v;
    last = v;
  }
  // Areas (type 2) add the closing edge from the last non-null vertex back to the first; with one
  // vertex this adds 0. For example, the triangle (0,0), (3,0), (3,4) measures 3+4 = 7 as a line
  // and 12 as an area.
  if (m_Head.Type == 2 && first) length += Distance(*last, *first);
  return length;
}

double CEntity::GetArea() const {
  // Fewer than three slots cannot enclose any area. The second check catches null slots that leave
  // too few points. closeRings repeats the first point when needed, and fabs makes both ring
  // directions give the same area.
  if (m_Vertices.GetSize() < 3) return 0.0;
  OGRLinearRing ring;
  for (INT_PTR i = 0; i < m_Vertices.GetSize(); ++i)
    if (const PointGPSData* v = m_Vertices[i]) ring.addPoint(v->North, v->East);
  ring.closeRings();
  if (ring.getNumPoints() < 3) return 0.0;
  return std::fabs(ring.get_Area());
}

BOOL CEntity::UpdateLabelValues() {
  for (INT_PTR i = 0; i < m_Attributes.GetSize(); ++i) {
    const CEntityAttribute* a = m_Attributes[i];
    if (!a) continue;
    // An empty label name matches nothing. A matching attribute without a value writes an empty
    // string, because GetValue returns empty in that case.
    if (!LABEL1.IsEmpty() && LABEL1 == a->GetName()) m_Head.LabelValue1 = a->GetValue();
    if (!LABEL2.IsEmpty() && LABEL2 == a->GetName()) m_Head.LabelValue2 = a->GetValue();
  }
  return TRUE;
}

void CEntity::DrawVertices(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert || m_Vertices.GetSize() == 0) return;
  VertexDrawing drawing(dc);
  int number = 0;
  for (INT_PTR i = 0; i < m_Vertices.GetSize(); ++i) {
    const PointGPSData* v = m_Vertices[i];
    if (!v) continue;
    CPoint p = ToClient(convert, *v);
    if (number == 0)
      dc->MoveTo(p);
    else
      dc->LineTo(p);
    drawing.Number(p, ++number);
    // The number is text: go on drawing from the vertex itself.
    dc->MoveTo(p);
  }
}

void CEntity::DrawLastSegment(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert) return;
  // Finds the newest non-null vertex and the non-null vertex before it. The number drawn is the
  // array position plus one.
  INT_PTR newest = m_Vertices.GetSize() - 1;
  while (newest >= 0 && !m_Vertices[newest]) --newest;
  if (newest < 0) return;
  INT_PTR before = newest - 1;
  while (before >= 0 && !m_Vertices[before]) --before;
  VertexDrawing drawing(dc);
  CPoint p = ToClient(convert, *m_Vertices[newest]);
  if (before >= 0) {
    dc->MoveTo(ToClient(convert, *m_Vertices[before]));
    dc->LineTo(p);
  }
  drawing.Number(p, static_cast<int>(newest + 1));
}
