// The drawing objects of one feature type with the type's display style.
// Used only by CEntityMapLayer, which serialises every access (the drawing
// thread reads the groups under g_csMapDraw; changes take the same lock).
#pragma once

#include "cartwell/MapConvert.h"
#include "gis/MapPointSymbol.h"
#include "gis/MapPolygon.h"
#include "gis/MapPolyline.h"
#include "platform/Collections.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

class CEntity;

class CEntityMapGroup : public CObject {
 public:
  // 0 points, 1 lines, 2 areas.
  explicit CEntityMapGroup(int geometryType);
  ~CEntityMapGroup() override;
  CEntityMapGroup(const CEntityMapGroup&) = delete;
  CEntityMapGroup& operator=(const CEntityMapGroup&) = delete;

  // Each takes ownership and widens the range; FALSE for null.
  BOOL AddPointSymbol(CMapPointSymbol* symbol);
  BOOL AddPolyline(CMapPolyline* line);
  BOOL AddPolygon(CMapPolygon* area);
  // The first object of the identifier: deleted, the range recomputed.
  BOOL RemoveEntity(long entityID);
  // The first object of the feature's identifier takes its labels and
  // vertices; the range is recomputed.
  BOOL UpdateEntity(CEntity* feature);
  // recompute rebuilds the range from the objects first (FALSE, and the old
  // range kept, when none has an extent); merge widens the outputs.
  BOOL GetRange(double& minX, double& maxX, double& minY, double& maxY, BOOL merge, BOOL recompute);
  // Screen rectangle; a tap is widened by the kind of group.
  BOOL SelectEntity(int x1, int y1, int x2, int y2, CMapConvert* convert);
  void ClearSelectEntity() { m_arSelect.RemoveAll(); }
  // labels -1 none, 0 the first, 1 the second.
  void DrawAll(CDC* dc, CMapConvert* convert, BOOL maskFill, int labels);
  void DrawSelectEntity(CDC* dc, CMapConvert* convert);
  // Points drawn as a glyph of the symbol font rather than a square: the
  // font is named and installed and the index is a printable code.
  BOOL IsGlyphMode() const;
  long EntityIdAt(int index) const;
  INT_PTR GetCount() const;

  int m_nGeometryType;
  int m_bHasRange = 0;
  CString m_strEntityName;
  CString m_strFontName;
  int m_nSymbolIndex = 0;
  COLORREF m_clrSymbol = 13111205;
  int m_nSymbolSize = 3;
  int m_nLineStyle = 0;
  COLORREF m_clrLine = 4966415;
  int m_nLineWidth = 1;
  int m_nOutlineStyle = 0;
  COLORREF m_clrOutline = 0xFF00FF;
  int m_nOutlineWidth = 1;
  int m_nFillStyle = 0;
  COLORREF m_clrFill = 0xFFFF00;
  // Owned.
  CArray<CMapPointSymbol*, CMapPointSymbol*> m_arPointSymbol;
  CArray<CMapPolyline*, CMapPolyline*> m_arPolyline;
  CArray<CMapPolygon*, CMapPolygon*> m_arPolygon;
  double m_MinX = 0.0, m_MaxX = 0.0, m_MinY = 0.0, m_MaxY = 0.0;
  // Indices into the array of the group's geometry type.
  CArray<int, int> m_arSelect;

 private:
  template <class T>
  BOOL AddObject(CArray<T*, T*>& objects, T* object);
  void Widen(double minX, double maxX, double minY, double maxY);
  // The glyph font of the symbol style, sized through the screen.
  void CreateGlyphFont(CFont& font) const;
  // The world rectangle of the client area.
  static void ViewRect(CMapConvert* convert, double& minX, double& maxX, double& minY, double& maxY);
  BOOL IsInView(INT_PTR i, double minX, double maxX, double minY, double maxY) const;
};

// True when a font of that face name is known to the program.
BOOL IsFontFaceInstalled(const CString& face);
