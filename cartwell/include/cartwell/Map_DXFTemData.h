// Records of a DXF import: what arrives over several callbacks, or belongs
// to a block definition, before it becomes a stored entity. Positions are
// in whatever frame the producer uses (the callbacks store x north, y east).
#pragma once

#include <memory>
#include <vector>

#include "cartwell/Vector.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CMap_DXFPointTemData : public CObject {
 public:
  explicit CMap_DXFPointTemData(int color) : m_nColor(color) {}
  ~CMap_DXFPointTemData() override = default;
  void SetPoint(CVector p) { m_Point = p; }
  void SetPoint(double x, double y) { m_Point.set(x, y); }
  CVector GetPoint() const { return m_Point; }
  int GetColor() const { return m_nColor; }

 private:
  int m_nColor;
  CVector m_Point;
};

class CMap_DXFLineTemData : public CObject {
 public:
  CMap_DXFLineTemData(int color, int closed) : m_nColor(color), m_nClosed(closed) {}
  ~CMap_DXFLineTemData() override = default;
  void AddPoint(CVector p) { m_Points.push_back(p); }
  void SetPointNum(int n) { m_nPointNum = n; }
  int GetPointNum() const { return m_nPointNum; }
  int GetColor() const { return m_nColor; }
  // Appends the first vertex once to a closed line; 1 when it did.
  int CloseLine();
  const std::vector<CVector>& GetPoints() const { return m_Points; }

 private:
  int m_nPointNum = 0;
  int m_nColor;
  int m_nClosed;
  std::vector<CVector> m_Points;
};

class CMap_DXFPlaneTemData : public CObject {
 public:
  explicit CMap_DXFPlaneTemData(int color) : m_nColor(color) {}
  ~CMap_DXFPlaneTemData() override = default;
  void AddPoint(CVector p) { m_Points.push_back(p); }
  void SetEdgeNum(int n) { m_nEdgeNum = n; }
  int GetEdgeNum() const { return m_nEdgeNum; }
  int GetColor() const { return m_nColor; }
  const std::vector<CVector>& GetPoints() const { return m_Points; }

 private:
  int m_nEdgeNum = 0;
  int m_nColor;
  std::vector<CVector> m_Points;
};

class CMap_DXFTextTemData : public CObject {
 public:
  CMap_DXFTextTemData(int color, const CString& text) : m_nColor(color), m_strText(text) {}
  ~CMap_DXFTextTemData() override = default;
  int GetColor() const { return m_nColor; }
  void SetPos(CVector p) { m_Pos = p; }
  CVector GetPos() const { return m_Pos; }
  CString GetText() const { return m_strText; }

  int m_nHorizontal = 6;
  int m_nVertical = 6;
  double m_dHeight = 0.0;
  double m_dAngle = 0.0;  // degrees

 private:
  int m_nColor;
  CVector m_Pos;
  CString m_strText;
};

class CMap_DXFEllipseTemData : public CObject {
 public:
  CMap_DXFEllipseTemData(int color, CVector centre, double r1, double r2)
      : m_nColor(color), m_Center(centre), m_dRadius1(r1), m_dRadius2(r2) {}
  ~CMap_DXFEllipseTemData() override = default;
  int GetColor() const { return m_nColor; }
  CVector GetCenter() const { return m_Center; }
  double GetRadius1() const { return m_dRadius1; }
  double GetRadius2() const { return m_dRadius2; }

 private:
  int m_nColor;
  CVector m_Center;
  double m_dRadius1;
  double m_dRadius2;
};

// A spline (or spline-shaped leader) collecting its control points.
class CMap_DXFSplineTemData {
 public:
  CMap_DXFSplineTemData(const CString& layer, int color, int controlNum, int degree, int closed)
      : m_strLayer(layer), m_nColor(color), m_nControlNum(controlNum), m_nDegree(degree), m_nClosed(closed) {}
  void AddControlPoint(CVector p) { m_Controls.push_back(p); }
  int GetControlNum() const { return m_nControlNum; }
  CString GetLayerName() const { return m_strLayer; }
  int GetColor() const { return m_nColor; }
  int GetDegree() const { return m_nDegree; }
  int GetClosed() const { return m_nClosed; }
  const std::vector<CVector>& GetControlPoints() const { return m_Controls; }
  // Uniform B-spline of the control points, 15 points per control point;
  // null when there are fewer control points than the degree. Caller owns.
  CMap_DXFLineTemData* CreateLine() const;

 private:
  CString m_strLayer;
  int m_nColor;
  int m_nControlNum;
  int m_nDegree;
  int m_nClosed;
  std::vector<CVector> m_Controls;
};

// The geometry of one ellipse or circular arc.
class CMap_DXFEllipseCurve : public CObject {
 public:
  CMap_DXFEllipseCurve(CVector centre, CVector majorAxis, double ratio)
      : m_Center(centre), m_MajorAxis(majorAxis), m_dRatio(ratio) {}
  ~CMap_DXFEllipseCurve() override = default;
  // Point at a parametric angle (radians).
  CVector PointAt(double a) const;
  // Polar angle of a point, from the major axis; not normalised.
  double AngleOf(CVector p) const;
  // Into 0..2pi (2pi itself stays).
  static void NormalizeAngle(double& a);
  // Where the ray at polar angle t meets the ellipse, when t lies in the
  // range a1..a2 (through 0 when a2 <= a1); 1 when a point was produced.
  int PointAtPolarAngle(double t, double a1, double a2, CVector& out) const;

 private:
  CVector m_Center;
  CVector m_MajorAxis;
  double m_dRatio;
};
