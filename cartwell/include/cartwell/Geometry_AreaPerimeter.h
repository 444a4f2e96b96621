// Area and length of a vertex list: the shoelace area of the closed ring and
// the length of the open path through the vertices.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/Collections.h"

class CGeometry_AreaPerimeter {
 public:
  CGeometry_AreaPerimeter() = default;
  ~CGeometry_AreaPerimeter() = default;

  void Add(xyhCoord point) { m_Points.Add(point); }
  int GetSize() const { return static_cast<int>(m_Points.GetSize()); }
  void RemoveAll() { m_Points.RemoveAll(); }
  // The closing edge joins the last vertex to the first; 0 below two vertices.
  double GetArea() const;
  // n - 1 segments: the path is not closed; 0 below two vertices.
  double GetPerimeter() const;

 private:
  CArray<xyhCoord, xyhCoord> m_Points;
};
