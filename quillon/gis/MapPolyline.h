// One stored line feature as the map draws it: identifier, two label texts
// and the vertices in plane coordinates (x north, y east), with the extent
// kept up to date on every AddPoint so culling never walks the vertices.
// Drawing uses whatever pen, brush, font and alignment the DC has selected.
// No locking: the owning layer serialises access.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/MapConvert.h"
#include "platform/Collections.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

class OGRGeometry;
class CVertexNumberCells;

class CMapPolyline : public CObject {
 public:
  CMapPolyline();
  ~CMapPolyline() override;

  // The first vertex sets the extent, later ones widen it.
  void AddPoint(double x, double y, double h);
  // Removes the vertices and zeroes the extent.
  BOOL RemoveAll();
  // Removes the vertices and keeps the extent until the next AddPoint.
  void ClearPoints();
  // FALSE without vertices; merge widens the outputs instead of replacing.
  BOOL GetRange(double& minX, double& maxX, double& minY, double& maxY, BOOL merge);
  // Extent overlap, touching included.
  BOOL IsInRange(double minX, double maxX, double minY, double maxY);
  // TRUE when the line runs through the geometry along some length: a touch
  // in single points is no hit.
  BOOL IntersectsGeometry(OGRGeometry* geometry);
  // With cells, only the numbers the pass's cells take are written.
  void Draw(CDC* dc, CMapConvert* convert, BOOL numbered, CVertexNumberCells* cells = nullptr);
  // which 0 the first label, 1 the second, centred on the first segment.
  void DrawLabel(CDC* dc, CMapConvert* convert, int which);

  long EntityID = -1;
  CString m_strLabel1;
  CString m_strLabel2;
  CArray<xyhCoord, xyhCoord> m_arPoint;
  double m_MinX = 0.0, m_MaxX = 0.0, m_MinY = 0.0, m_MaxY = 0.0;

 protected:
  // The vertices converted to client points, the first repeated at the end
  // when closed.
  CArray<POINT, POINT> ToClient(CMapConvert* convert, BOOL closed) const;
  // "1".."n" at the first n client points with the DC's font and alignment;
  // with cells only those the cells take.
  static void DrawNumbers(CDC* dc, const CArray<POINT, POINT>& points, int n, CVertexNumberCells* cells);
  // The chosen label, or empty for an unknown index.
  CString Label(int which) const;
  // The label centred in a 400 x 20 rectangle around the anchor.
  void DrawLabelAt(CDC* dc, CMapConvert* convert, double x, double y, int which) const;
};

// TRUE when an intersection result is a line string or a multi-line string,
// the only results that mean a crossing along some length.
BOOL IsLinearIntersection(const OGRGeometry* intersection);
