// The drawable parts of a shapefile feature as the layer keeps them for the
// view: a point, a line string, the outer ring of a polygon, and a label.
// Coordinates are the file's own with x = file Y (north), y = file X (east),
// stored as 32-bit floats.
#pragma once

#include "cartwell/Map_ShapeConvert.h"
#include "cartwell/RangeData.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CDC;

struct ShapeVertex {
  float x;
  float y;
};

class CMap_ShapeLine : public CObject {
 public:
  // No vertex array when the count is below 1 or memory ran out: then
  // GetPointNum() is 0 and the entity draws nothing.
  CMap_ShapeLine(int pointNum, long fid);
  ~CMap_ShapeLine() override;
  CMap_ShapeLine(const CMap_ShapeLine&) = delete;
  CMap_ShapeLine& operator=(const CMap_ShapeLine&) = delete;

  void SetPoint(int index, float x, float y) { m_pPoints[index] = ShapeVertex{x, y}; }
  long GetFID() const { return m_lFID; }
  int GetPointNum() const { return m_nPointNum; }
  const ShapeVertex* GetPoints() const { return m_pPoints; }
  void Draw(CDC* dc, CMap_ShapeConvert* convert);
  void GetTextPos(float& x, float& y) const;

 protected:
  long m_lFID;
  int m_nPointNum = 0;
  ShapeVertex* m_pPoints = nullptr;
};

class CMap_ShapePlane : public CMap_ShapeLine {
 public:
  CMap_ShapePlane(int pointNum, long fid) : CMap_ShapeLine(pointNum, fid) {}

  int SetFillColor(COLORREF colour) {
    m_FillColor = colour;
    return 1;
  }
  COLORREF GetFillColor() const { return m_FillColor; }
  void Draw(CDC* dc, CMap_ShapeConvert* convert, int semiTransparent);
  void DrawNoFill(CDC* dc, CMap_ShapeConvert* convert);
  int GetTextPos(float& x, float& y, RangeData window, int refine) const;
  int PointInPlane(double x, double y) const;

 private:
  // The ring in screen points (new[], the caller frees it); its last point
  // is a copy of the first. Null when memory ran out.
  POINT* ScreenRing(CMap_ShapeConvert* convert) const;
  // The screen ring thinned for drawing: clamped to a band around the view,
  // duplicates and inner points of long axis-parallel runs dropped, closed.
  int ThinScreenRing(CMap_ShapeConvert* convert, POINT* points) const;
  COLORREF m_FillColor = 0xFFFFFFFFu;
};

class CMap_ShapePoint : public CObject {
 public:
  explicit CMap_ShapePoint(long fid) : m_lFID(fid) {}
  void SetPoint(float x, float y) {
    m_fX = x;
    m_fY = y;
  }
  void GetTextPos(float& x, float& y) const {
    x = m_fX;
    y = m_fY;
  }
  long GetFID() const { return m_lFID; }
  void Draw(CDC* dc, CMap_ShapeConvert* convert, int halfSize);

 private:
  long m_lFID;
  float m_fX = 0.0f;
  float m_fY = 0.0f;
};

class CMap_ShapeText : public CObject {
 public:
  CMap_ShapeText() = default;
  void SetPos(float x, float y) {
    m_fX = x;
    m_fY = y;
  }
  void SetFieldText(CString text) { m_strFieldText = text; }
  CString GetFieldText() const { return m_strFieldText; }
  float GetX() const { return m_fX; }
  float GetY() const { return m_fY; }
  void Draw(CDC* dc, CMap_ShapeConvert* convert);
  int IsPosInRect(RangeData range) const {
    return (range.MinX <= m_fX && m_fX <= range.MaxX && range.MinY <= m_fY && m_fY <= range.MaxY) ? 1 : 0;
  }

 private:
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  CString m_strFieldText;
};
