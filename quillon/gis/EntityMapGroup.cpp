/*
 * Holds and draws the map objects of one feature type. m_nGeometryType (0 points, 1 lines, 2
 * areas) chooses which of the three owned arrays the index-based methods read. Adding an object
 * widens a cached extent, and removing or updating one recomputes it from the rest. SelectEntity
 * stores indices into the active array in m_arSelect, which every change clears so stale indices
 * are not drawn. DrawAll culls objects to the view, and in point mode a symbol can be a font glyph
 * or a filled square.
 */
#include "gis/EntityMapGroup.h"

#include <ogr_geometry.h>

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "gis/Entity.h"
#include "gis/MapRange.h"
#include "gis/VertexNumberCells.h"
#include "shell/FrameServices.h"

// Looks for the face among Qt's installed families without regard to case. An empty face is never
// installed.
BOOL IsFontFaceInstalled(const CString& face) {
  if (face.IsEmpty()) return FALSE;
  return QFontDatabase::families().contains(QString::fromUtf16(face.GetString()), Qt::CaseInsensitive);
}

namespace {

template <class T>
void DeleteAll(CArray<T*, T*>& objects) {
  // Deletes each pointer and empties the array, so the destructor leaves no dangling entries.
  for (INT_PTR i = 0; i < objects.GetSize(); ++i) delete objects[i];
  objects.RemoveAll();
}

// The non-null vertices of a feature, in order, into a line or an area.
void CopyVertices(const CEntity& feature, CMapPolyline& target) {
  for (INT_PTR i = 0; i < feature.m_Vertices.GetSize(); ++i) {
    const PointGPSData* v = feature.m_Vertices[i];
    if (v) target.AddPoint(v->North, v->East, v->Height);
  }
}

// Returns the first non-null vertex, or null when the feature has none.
const PointGPSData* FirstVertex(const CEntity& feature) {
  for (INT_PTR i = 0; i < feature.m_Vertices.GetSize(); ++i)
    if (feature.m_Vertices[i]) return feature.m_Vertices[i];
  return nullptr;
}

}  // namespace

CEntityMapGroup::CEntityMapGroup(int geometryType) : m_nGeometryType(geometryType) {}

CEntityMapGroup::~CEntityMapGroup() {
  // All three arrays are owned and deleted whatever the geometry type.
  DeleteAll(m_arPointSymbol);
  DeleteAll(m_arPolyline);
  DeleteAll(m_arPolygon);
}

INT_PTR CEntityMapGroup::GetCount() const {
  // An unknown code gives 0, so every loop bounded by GetCount does nothing.
  switch (m_nGeometryType) {
    case 0:
      return m_arPointSymbol.GetSize();
    case 1:
      return m_arPolyline.GetSize();
    case 2:
      return m_arPolygon.GetSize();
    default:
      return 0;
  }
}

// index must be below GetCount(). Any code other than 0 or 1 reads the polygon array.
long CEntityMapGroup::EntityIdAt(int index) const {
  switch (m_nGeometryType) {
    case 0:
      return m_arPointSymbol[index]->EntityID;
    case 1:
      return m_arPolyline[index]->EntityID;
    default:
      return m_arPolygon[index]->EntityID;
  }
}

BOOL CEntityMapGroup::IsGlyphMode() const {
  // A glyph of a substitute font would show a wrong symbol: without the
  // face the square is drawn.
  return !m_strFontName.IsEmpty() && m_nSymbolIndex > 32 && IsFontFaceInstalled(m_strFontName);
}

void CEntityMapGroup::Widen(double minX, double maxX, double minY, double maxY) {
  // The first extent starts the range, later ones widen it.
  gis::PutRange(minX, maxX, minY, maxY, m_MinX, m_MaxX, m_MinY, m_MaxY, m_bHasRange != 0);
  m_bHasRange = TRUE;
}

// Takes ownership of a non-null object. An object that reports no range is still added but does
// not widen the extent.
template <class T>
BOOL CEntityMapGroup::AddObject(CArray<T*, T*>& objects, T* object) {
  if (!object) return FALSE;
  double a = 0, b = 0, c = 0, d = 0;
  if (object->GetRange(a, b, c, d, FALSE)) Widen(a, b, c, d);
  objects.Add(object);
  return TRUE;
}

BOOL CEntityMapGroup::AddPointSymbol(CMapPointSymbol* symbol) { return AddObject(m_arPointSymbol, symbol); }
BOOL CEntityMapGroup::AddPolyline(CMapPolyline* line) { return AddObject(m_arPolyline, line); }
BOOL CEntityMapGroup::AddPolygon(CMapPolygon* area) { return AddObject(m_arPolygon, area); }

// Removes only the first object with the ID. The selection is cleared first because indices after
// the removed one shift down. When nothing with a range is left, GetRange returns FALSE and
// m_bHasRange becomes FALSE.
BOOL CEntityMapGroup::RemoveEntity(long entityID) {
  m_arSelect.RemoveAll();
  const INT_PTR n = GetCount();
  for (INT_PTR i = 0; i < n; ++i) {
    if (EntityIdAt(static_cast<int>(i)) != entityID) continue;
    switch (m_nGeometryType) {
      case 0:
        delete m_arPointSymbol[i];
        m_arPointSymbol.RemoveAt(i);
        break;
      case 1:
        delete m_arPolyline[i];
        m_arPolyline.RemoveAt(i);
        break;
      default:
        delete m_arPolygon[i];
        m_arPolygon.RemoveAt(i);
        break;
    }
    double a = 0, b = 0, c = 0, d = 0;
    m_bHasRange = GetRange(a, b, c, d, FALSE, TRUE);
    return TRUE;
  }
  return FALSE;
}

// Updates the first object with the feature's ID. A point takes its position from the first
// non-null vertex and keeps its old one if there is none. A line or area is emptied and refilled
// from the non-null vertices.
BOOL CEntityMapGroup::UpdateEntity(CEntity* feature) {
  m_arSelect.RemoveAll();
  if (!feature) return FALSE;
  const long id = feature->m_Head.EntityID;
  const INT_PTR n = GetCount();
  INT_PTR found = -1;
  for (INT_PTR i = 0; i < n && found < 0; ++i)
    if (EntityIdAt(static_cast<int>(i)) == id) found = i;
  if (found < 0) return FALSE;
  if (m_nGeometryType == 0) {
    CMapPointSymbol* symbol = m_arPointSymbol[found];
    symbol->m_strLabel1 = feature->m_Head.LabelValue1;
    symbol->m_strLabel2 = feature->m_Head.LabelValue2;
    if (const PointGPSData* v = FirstVertex(*feature)) symbol->SetPoint(v->North, v->East, v->Height);
  } else {
    // A CMapPolygon pointer is assigned to a CMapPolyline pointer here, so lines and areas share
    // the label and point code.
    CMapPolyline* shape = m_nGeometryType == 1 ? m_arPolyline[found] : m_arPolygon[found];
    shape->m_strLabel1 = feature->m_Head.LabelValue1;
    shape->m_strLabel2 = feature->m_Head.LabelValue2;
    shape->ClearPoints();
    CopyVertices(*feature, *shape);
  }
  double a = 0, b = 0, c = 0, d = 0;
  m_bHasRange = GetRange(a, b, c, d, FALSE, TRUE);
  return TRUE;
}

// With recompute, it takes the minimum and maximum over every object that has a range. For
// example, x spans [0,2] and [1,5] give 0 and 5. If no object has a range it returns FALSE and
// leaves the cached range as it was. Without recompute it uses the cache. In either case PutRange
// then sets the caller's range, or widens it when merge is set.
BOOL CEntityMapGroup::GetRange(double& minX, double& maxX, double& minY, double& maxY, BOOL merge, BOOL recompute) {
  if (recompute) {
    BOOL any = FALSE;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    const INT_PTR n = GetCount();
    for (INT_PTR i = 0; i < n; ++i) {
      double a = 0, b = 0, c = 0, d = 0;
      BOOL has = FALSE;
      if (m_nGeometryType == 0)
        has = m_arPointSymbol[i]->GetRange(a, b, c, d, FALSE);
      else if (m_nGeometryType == 1)
        has = m_arPolyline[i]->GetRange(a, b, c, d, FALSE);
      else
        has = m_arPolygon[i]->GetRange(a, b, c, d, FALSE);
      if (!has) continue;
      if (!any || a < x0) x0 = a;
      if (!any || b > x1) x1 = b;
      if (!any || c < y0) y0 = c;
      if (!any || d > y1) y1 = d;
      any = TRUE;
    }
    if (!any) return FALSE;
    m_MinX = x0;
    m_MaxX = x1;
    m_MinY = y0;
    m_MaxY = y1;
    m_bHasRange = TRUE;
  } else if (!m_bHasRange) {
    return FALSE;
  }
  gis::PutRange(m_MinX, m_MaxX, m_MinY, m_MaxY, minX, maxX, minY, maxY, merge);
  return TRUE;
}

BOOL CEntityMapGroup::SelectEntity(int x1, int y1, int x2, int y2, CMapConvert* convert) {
  m_arSelect.RemoveAll();
  if (!convert) return FALSE;
  // A drag narrower than the limit on an axis is treated as a tap and widened around the first
  // corner. For example, a glyph tap at x = 100 gives the span 95 to 115. Areas use the rectangle
  // as given.
  const int dx = x1 > x2 ? x1 - x2 : x2 - x1;
  const int dy = y1 > y2 ? y1 - y2 : y2 - y1;
  if (m_nGeometryType == 0 && IsGlyphMode()) {
    // The glyph stands right of and below the point.
    if (dx < 6) x2 = x1 + 15, x1 -= 5;
    if (dy < 6) y2 = y1 + 15, y1 -= 5;
  } else if (m_nGeometryType == 0) {
    if (dx < 6) x2 = x1 + 3, x1 -= 3;
    if (dy < 6) y2 = y1 + 3, y1 -= 3;
  } else if (m_nGeometryType == 1) {
    if (dx < 3) x2 = x1 + 2, x1 -= 2;
    if (dy < 3) y2 = y1 + 2, y1 -= 2;
  }
  // After the widening, the corners are put in order so that x1 and y1 are the smaller values.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Screen top is world north: the top-left corner gives MaxX and MinY.
  double maxX = 0, minY = 0, minX = 0, maxY = 0;
  convert->ClientToWorld(x1, y1, maxX, minY);
  convert->ClientToWorld(x2, y2, minX, maxY);
  // The rectangle as a closed OGR polygon, so lines and areas can be tested for real intersection
  // and not just for overlapping bounds.
  OGRLinearRing ring;
  ring.addPoint(minX, minY);
  ring.addPoint(maxX, minY);
  ring.addPoint(maxX, maxY);
  ring.addPoint(minX, maxY);
  ring.closeRings();
  OGRPolygon box;
  box.addRing(&ring);
  const INT_PTR n = GetCount();
  for (INT_PTR i = 0; i < n; ++i) {
    BOOL hit = FALSE;
    if (m_nGeometryType == 0) {
      // A point is hit when it falls in the box. A line or area must overlap the box's bounds and
      // also intersect the box polygon.
      hit = m_arPointSymbol[i]->IsInRange(minX, maxX, minY, maxY);
    } else if (m_nGeometryType == 1) {
      CMapPolyline* line = m_arPolyline[i];
      hit = line->IsInRange(minX, maxX, minY, maxY) && line->IntersectsGeometry(&box);
    } else {
      CMapPolygon* area = m_arPolygon[i];
      hit = area->IsInRange(minX, maxX, minY, maxY) && area->IntersectsGeometry(&box);
    }
    if (hit) m_arSelect.Add(static_cast<int>(i));
  }
  return m_arSelect.GetSize() > 0;
}

// Same corner mapping as SelectEntity, applied to the whole client area.
void CEntityMapGroup::ViewRect(CMapConvert* convert, double& minX, double& maxX, double& minY, double& maxY) {
  const CRect client = convert->GetClientRect();
  convert->ClientToWorld(client.left, client.top, maxX, minY);
  convert->ClientToWorld(client.right, client.bottom, minX, maxY);
}

// A line or area without points is never counted as in view.
BOOL CEntityMapGroup::IsInView(INT_PTR i, double minX, double maxX, double minY, double maxY) const {
  switch (m_nGeometryType) {
    case 0:
      return m_arPointSymbol[i]->IsInRange(minX, maxX, minY, maxY);
    case 1:
      return m_arPolyline[i]->IsInRange(minX, maxX, minY, maxY) && m_arPolyline[i]->m_arPoint.GetSize() > 0;
    default:
      return m_arPolygon[i]->IsInRange(minX, maxX, minY, maxY) && m_arPolygon[i]->m_arPoint.GetSize() > 0;
  }
}

void CEntityMapGroup::CreateGlyphFont(CFont& font) const {
  // In MFC, CreatePointFont takes tenths of a point, so a symbol size of 10 asks for a 4-point
  // face.
  font.CreatePointFont(m_nSymbolSize * 4, m_strFontName.GetString(), nullptr);
}

// labels 0 or 1 turn on the label passes for lines, areas and glyph points. In glyph mode all
// symbols are drawn first and the labels after, so labels sit on top. The square-symbol branch
// calls DrawLabel for each visible point whatever the labels value.
void CEntityMapGroup::DrawAll(CDC* dc, CMapConvert* convert, BOOL maskFill, int labels) {
  if (!dc || !convert) return;
  if (m_arPointSymbol.GetSize() == 0 && m_arPolyline.GetSize() == 0 && m_arPolygon.GetSize() == 0) return;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  ViewRect(convert, minX, maxX, minY, maxY);
  const INT_PTR n = GetCount();
  const BOOL withLabels = labels == 0 || labels == 1;

  if (m_nGeometryType == 0 && IsGlyphMode()) {
    CFont font;
    CreateGlyphFont(font);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldText = dc->SetTextColor(m_clrSymbol);
    CString glyph;
    // The symbol is the single character whose code is m_nSymbolIndex.
    glyph.AppendChar(static_cast<char16_t>(m_nSymbolIndex));
    for (INT_PTR i = 0; i < n; ++i)
      if (IsInView(i, minX, maxX, minY, maxY)) m_arPointSymbol[i]->DrawSymbol(dc, convert, glyph);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    if (withLabels)
      for (INT_PTR i = 0; i < n; ++i)
        if (IsInView(i, minX, maxX, minY, maxY)) m_arPointSymbol[i]->DrawLabel(dc, convert, labels);
    return;
  }

  // The text colour and background mode are saved here so they can be restored at the end of the
  // call.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->GetTextColor();
  CPen pen;
  CBrush brush;
  CFont numbers;
  CPen* oldPen = nullptr;
  CBrush* oldBrush = nullptr;
  CFont* oldFont = nullptr;
  const int numberHeight = 13 * g_ScreenMetrics[2];
  // One cells object serves every line or area drawn in this call.
  CVertexNumberCells cells(dc, numberHeight);
  // Only the line and area branches call this, each at most once, so the numbers font is created
  // at most once per call.
  auto selectNumbers = [&](COLORREF colour) {
    dc->SetTextColor(colour);
    numbers.CreateFont(numberHeight, 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"");
    oldFont = dc->SelectObject(&numbers);
    dc->SetTextAlign(TA_CENTER);
  };
  if (m_nGeometryType == 0) {
    // Points are drawn as filled squares of size 3 in the symbol colour, with no outline.
    pen.CreatePen(PS_NULL, 0, 0);
    brush.CreateSolidBrush(m_clrSymbol);
    oldPen = dc->SelectObject(&pen);
    oldBrush = dc->SelectObject(&brush);
    for (INT_PTR i = 0; i < n; ++i) {
      if (!IsInView(i, minX, maxX, minY, maxY)) continue;
      m_arPointSymbol[i]->DrawRect(dc, 3, convert);
      m_arPointSymbol[i]->DrawLabel(dc, convert, labels);
    }
  } else if (m_nGeometryType == 1) {
    pen.CreatePen(m_nLineStyle, m_nLineWidth, m_clrLine);
    oldPen = dc->SelectObject(&pen);
    selectNumbers(m_clrLine);
    for (INT_PTR i = 0; i < n; ++i)
      if (IsInView(i, minX, maxX, minY, maxY)) m_arPolyline[i]->Draw(dc, convert, TRUE, &cells);
    if (withLabels)
      for (INT_PTR i = 0; i < n; ++i)
        if (IsInView(i, minX, maxX, minY, maxY)) m_arPolyline[i]->DrawLabel(dc, convert, labels);
  } else if (m_nGeometryType == 2) {
    pen.CreatePen(m_nOutlineStyle, m_nOutlineWidth, m_clrOutline);
    oldPen = dc->SelectObject(&pen);
    selectNumbers(m_clrOutline);
    // Fill style 0 draws solid fills. Any other style draws outlines only.
    if (m_nFillStyle == 0) {
      brush.CreateSolidBrush(m_clrFill);
      oldBrush = dc->SelectObject(&brush);
    }
    for (INT_PTR i = 0; i < n; ++i) {
      if (!IsInView(i, minX, maxX, minY, maxY)) continue;
      if (m_nFillStyle == 0)
        m_arPolygon[i]->Draw(dc, convert, maskFill, TRUE, &cells);
      else
        m_arPolygon[i]->DrawOutline(dc, convert, TRUE, &cells);
    }
    if (withLabels)
      for (INT_PTR i = 0; i < n; ++i)
        if (IsInView(i, minX, maxX, minY, maxY)) m_arPolygon[i]->DrawLabel(dc, convert, labels);
  }
  // Restores only what was selected. The text alignment goes back to TA_LEFT | TA_TOP, not to the
  // value it had before.
  if (oldPen) dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldText);
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->SetBkMode(oldMode);
}

// Draws the selection over the map: a red glyph, a square of size 4, or the shape drawn again with
// the pen the DC already holds. Indices at or past the current count are skipped.
void CEntityMapGroup::DrawSelectEntity(CDC* dc, CMapConvert* convert) {
  if (!dc || !convert || m_arSelect.GetSize() == 0) return;
  const INT_PTR n = GetCount();
  if (m_nGeometryType == 0 && IsGlyphMode()) {
    CFont font;
    CreateGlyphFont(font);
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldText = dc->SetTextColor(RGB(255, 0, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CString glyph;
    glyph.AppendChar(static_cast<char16_t>(m_nSymbolIndex));
    for (INT_PTR k = 0; k < m_arSelect.GetSize(); ++k)
      if (m_arSelect[k] < n) m_arPointSymbol[m_arSelect[k]]->DrawSymbol(dc, convert, glyph);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
    return;
  }
  for (INT_PTR k = 0; k < m_arSelect.GetSize(); ++k) {
    const int i = m_arSelect[k];
    if (i >= n) continue;
    if (m_nGeometryType == 0)
      m_arPointSymbol[i]->DrawRect(dc, 4, convert);
    else if (m_nGeometryType == 1)
      m_arPolyline[i]->Draw(dc, convert, FALSE);
    else
      m_arPolygon[i]->Draw(dc, convert, TRUE, FALSE);
  }
}
