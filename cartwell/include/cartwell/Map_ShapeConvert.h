// Conversion between a shapefile's own coordinates (x = file Y, north;
// y = file X, east), the survey grid and the screen. Per pass only the view's
// corners go through the geodetic chain; vertices use a linear transform.
#pragma once

#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConvert.h"
#include "cartwell/RangeData.h"
#include "platform/Types.h"

struct ShapePrjParameter {
  CString Name;
  CoordinateSystem_EllipsoidParameter Ellipsoid;
  CoordinateSystem_ProjectParameter Projection;
  double PrimeMeridian = 0.0;
  double AngularUnits = 0.0;
  double LinearUnits = 1.0;
  ShapePrjParameter() { Projection.Type = -1; }
};

class CMap_ShapeConvert : public CObject {
 public:
  CMap_ShapeConvert();

  void SetSurveyDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid);
  void SetSurveyDestinationEllipsoid(double axis, double reciprocalFlattening);
  void SetSurveyProjection(CoordinateSystem_ProjectParameter projection);
  void SetSurveyProjection(int type, double d1, double d2, double d3, double d4, double d5, double d6, double d7,
                           double d8);
  void SetShapeDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid);
  void SetShapeDestinationEllipsoid(double axis, double reciprocalFlattening);
  void SetShapeProjection(CoordinateSystem_ProjectParameter projection);
  void SetShapeProjection(int type, double d1, double d2, double d3, double d4, double d5, double d6, double d7,
                          double d8);

  void ShapeToSurvey(double x, double y, double& outX, double& outY);
  void SurveyToShape(double x, double y, double& outX, double& outY);

  void SetConvert(CMapConvert* convert) { m_pMapConvert = convert; }
  int ResetConvert();
  void ShapeToClient(double x, double y, long& px, long& py) const { m_ShapeMapConvert.WorldToClient(x, y, px, py); }
  void ClientToShape(long px, long py, double& x, double& y) const { m_ShapeMapConvert.ClientToWorld(px, py, x, y); }
  RangeData GetShapeRangeofClientRect() const;
  CRect GetClientRect() const { return m_pMapConvert ? m_pMapConvert->GetClientRect() : CRect(0, 0, 0, 0); }
  void SetShapeRange(RangeData range) { m_ShapeRange = range; }
  RangeData GetShapeRange() const { return m_ShapeRange; }

  CCoordinateConvert m_ShapeCoordinateConvert;
  CCoordinateConvert m_SurveyCoordinateConvert;
  CMapConvert* m_pMapConvert = nullptr;
  CMapConvert m_ShapeMapConvert;
  RangeData m_ShapeRange;
  ShapePrjParameter m_ShapePrjParameter;

 private:
  bool SameSystems();
  // The file holds degrees only when its whole extent fits |x| <= 90 and
  // |y| <= 180; anything else is grid already.
  bool HoldsDegrees() const;
};
