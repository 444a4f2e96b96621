// One stored area feature as the map draws it. The members and the extent
// handling are the line's; the ring is closed implicitly (the first vertex
// is not repeated). No locking: the owning layer serialises access.
#pragma once

#include "gis/MapPolyline.h"

class CMapPolygon : public CMapPolyline {
 public:
  CMapPolygon();
  ~CMapPolygon() override;

  // FALSE with two vertices or fewer; TRUE when the outline crosses the
  // geometry along some length or the geometry's envelope centre lies in
  // the ring (a tap inside the area finds it).
  BOOL IntersectsGeometry(OGRGeometry* geometry);
  // With maskFill the brush is ANDed onto what lies under it and the outline
  // drawn on top; without it one polygon with pen and brush.
  // With cells, only the vertex numbers the pass's cells take are written.
  void Draw(CDC* dc, CMapConvert* convert, BOOL maskFill, BOOL numbered, CVertexNumberCells* cells = nullptr);
  void DrawOutline(CDC* dc, CMapConvert* convert, BOOL numbered, CVertexNumberCells* cells = nullptr);
  // Centred on the centre of the extent.
  void DrawLabel(CDC* dc, CMapConvert* convert, int which);
};
