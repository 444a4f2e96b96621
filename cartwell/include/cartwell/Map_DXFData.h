// Drawable entities of a DXF drawing layer, each drawing itself through
// the world/screen converter. Positions: x north, y east, metres.
#pragma once

#include <vector>

#include "cartwell/Vector.h"
#include "platform/CString.h"
#include "platform/Types.h"

// Only pointers to these types appear in this header, so forward declarations are enough.
class CDC;
class CMapConvert;

// A point entity holding one position and drawn as a single pixel.
class CMap_DXFPointData : public CObject {
 public:
  CMap_DXFPointData() = default;
  ~CMap_DXFPointData() override = default;
  void SetPoint(CVector p) { m_Point = p; }
  CVector GetPoint() const { return m_Point; }
  // The single pixel left of the converted position.
  void Draw(CDC* dc, CMapConvert* convert) const;

 private:
  // x north, y east, in metres.
  CVector m_Point;
};

// A polyline whose vertex count is fixed at construction; SetPoint fills the slots afterwards.
class CMap_DXFLineData : public CObject {
 public:
  // A negative or zero count gives an empty line instead of a huge size_t; for example, count 4
  // gives four default vectors to fill.
  explicit CMap_DXFLineData(int count) : m_Points(count > 0 ? static_cast<size_t>(count) : 0) {}
  ~CMap_DXFLineData() override = default;
  int GetPointNum() const { return static_cast<int>(m_Points.size()); }
  void SetPoint(int index, CVector p);
  // No bounds check: index must lie in 0 to GetPointNum() - 1.
  CVector GetPoint(int index) const { return m_Points[static_cast<size_t>(index)]; }
  void Draw(CDC* dc, CMapConvert* convert) const;

 protected:
  std::vector<CVector> m_Points;
};

// A filled polygon; its closing edge is implied.
class CMap_DXFPlaneData : public CMap_DXFLineData {
 public:
  // Same vertex storage as a line; only Draw differs.
  explicit CMap_DXFPlaneData(int count) : CMap_DXFLineData(count) {}
  ~CMap_DXFPlaneData() override = default;
  // Draw is not virtual in the base, so a call through a CMap_DXFLineData pointer or reference
  // runs the line's Draw, not this one.
  void Draw(CDC* dc, CMapConvert* convert) const;
};

// Height, angle and alignment are fixed at construction, while the position and text are set
// afterwards.
class CMap_DXFTextData : public CObject {
 public:
  CMap_DXFTextData(double height, double angle, int horizontal, int vertical)
      : m_dHeight(height), m_dAngle(angle), m_nHorizontal(horizontal), m_nVertical(vertical) {}
  ~CMap_DXFTextData() override = default;
  void SetPos(CVector p) { m_Pos = p; }
  void SetText(const CString& text) { m_strText = text; }
  CVector GetPos() const { return m_Pos; }
  const CString& GetText() const { return m_strText; }
  double GetHeight() const { return m_dHeight; }
  double GetAngle() const { return m_dAngle; }
  int GetHorizontal() const { return m_nHorizontal; }
  int GetVertical() const { return m_nVertical; }
  void Draw(CDC* dc, CMapConvert* convert) const;

 private:
  CVector m_Pos;
  CString m_strText;
  double m_dHeight;
  double m_dAngle;  // degrees, counterclockwise
  int m_nHorizontal;
  int m_nVertical;
};

// Axis-aligned on the screen: the horizontal radius runs east.
class CMap_DXFEllipseData : public CObject {
 public:
  // Both radii are 0 until SetRadius is called.
  CMap_DXFEllipseData() = default;
  ~CMap_DXFEllipseData() override = default;
  void SetCenter(CVector c) { m_Center = c; }
  // The first argument is the east (screen horizontal) radius and the second the north (vertical)
  // one.
  void SetRadius(double horizontal, double vertical) {
    m_dRadius1 = horizontal;
    m_dRadius2 = vertical;
  }
  CVector GetCenter() const { return m_Center; }
  double GetRadius1() const { return m_dRadius1; }
  double GetRadius2() const { return m_dRadius2; }
  void Draw(CDC* dc, CMapConvert* convert) const;

 private:
  CVector m_Center;
  double m_dRadius1 = 0.0;
  double m_dRadius2 = 0.0;
};
