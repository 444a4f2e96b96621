/*
 * Holds two coordinate converters: one for the shape file's own system and one for the survey grid
 * the program works in. Both use WGS84 as their source ellipsoid. The shape setters copy the
 * converter's stored values back into m_ShapePrjParameter, so that member always mirrors the
 * converter. ShapeToSurvey and SurveyToShape copy a point unchanged when the systems match, pass
 * it through geocentric XYZ when both are projected, or treat it as degrees when the file is
 * geographic. ResetConvert must run before GetShapeRangeofClientRect, because it sets up
 * m_ShapeMapConvert from the main view.
 */
#include "cartwell/Map_ShapeConvert.h"

#include <cmath>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

CoordinateSystem_EllipsoidParameter Wgs84() {
  CoordinateSystem_EllipsoidParameter e;
  e.Name = u"WGS84";
  e.Axis = 6378137.0;
  e.ReciprocalofFlatRate = 298.257223563;
  return e;
}
}  // namespace

CMap_ShapeConvert::CMap_ShapeConvert() {
  // Both converters start with WGS84 as their source ellipsoid.
  m_ShapeCoordinateConvert.SetSouceEllipsoid(Wgs84());
  m_SurveyCoordinateConvert.SetSouceEllipsoid(Wgs84());
}

void CMap_ShapeConvert::SetSurveyDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_SurveyCoordinateConvert.SetDestinationEllipsoid(ellipsoid);
}

void CMap_ShapeConvert::SetSurveyDestinationEllipsoid(double axis, double reciprocalFlattening) {
  CoordinateSystem_EllipsoidParameter e;
  e.Axis = axis;
  e.ReciprocalofFlatRate = reciprocalFlattening;
  SetSurveyDestinationEllipsoid(e);
}

void CMap_ShapeConvert::SetSurveyProjection(CoordinateSystem_ProjectParameter projection) {
  m_SurveyCoordinateConvert.SetProjection(projection);
}

void CMap_ShapeConvert::SetSurveyProjection(int type, double d1, double d2, double d3, double d4, double d5,
                                            double d6, double d7, double d8) {
  CoordinateSystem_ProjectParameter p;
  p.Type = type;
  p.Tx = d1;
  p.Ty = d2;
  p.CentralMeridian = d3;
  p.TK = d4;
  p.Parallel1 = d5;
  p.Parallel2 = d6;
  p.ReferenceLongitude = d7;
  p.ProjectionHeight = d8;
  // ReferenceLatitude is not among the nine arguments and is always set to 0 here.
  p.ReferenceLatitude = 0.0;
  SetSurveyProjection(p);
}

void CMap_ShapeConvert::SetShapeDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_ShapeCoordinateConvert.SetDestinationEllipsoid(ellipsoid);
  // The parameter copy is read back from the converter, not taken from the argument.
  m_ShapePrjParameter.Ellipsoid = m_ShapeCoordinateConvert.GetDestinationEllipsoid();
}

void CMap_ShapeConvert::SetShapeDestinationEllipsoid(double axis, double reciprocalFlattening) {
  m_ShapeCoordinateConvert.SetDestinationEllipsoid(axis, reciprocalFlattening);
  m_ShapePrjParameter.Ellipsoid = m_ShapeCoordinateConvert.GetDestinationEllipsoid();
}

void CMap_ShapeConvert::SetShapeProjection(CoordinateSystem_ProjectParameter projection) {
  m_ShapeCoordinateConvert.SetProjection(projection);
  m_ShapePrjParameter.Projection = m_ShapeCoordinateConvert.GetProjection();
}

void CMap_ShapeConvert::SetShapeProjection(int type, double d1, double d2, double d3, double d4, double d5,
                                           double d6, double d7, double d8) {
  m_ShapeCoordinateConvert.SetProjection(type, d1, d2, d3, d4, d5, d6, d7, d8);
  m_ShapePrjParameter.Projection = m_ShapeCoordinateConvert.GetProjection();
}

bool CMap_ShapeConvert::SameSystems() {
  const CoordinateSystem_EllipsoidParameter a = m_ShapeCoordinateConvert.GetDestinationEllipsoid();
  const CoordinateSystem_EllipsoidParameter b = m_SurveyCoordinateConvert.GetDestinationEllipsoid();
  // The checks are written as negated comparisons, so a NaN on either side counts as a different
  // system.
  if (!(std::fabs(a.Axis - b.Axis) < 1e-6)) return false;
  if (!(std::fabs(a.ReciprocalofFlatRate - b.ReciprocalofFlatRate) < 1e-8)) return false;
  const CoordinateSystem_ProjectParameter p = m_ShapeCoordinateConvert.GetProjection();
  const CoordinateSystem_ProjectParameter q = m_SurveyCoordinateConvert.GetProjection();
  if (p.Type != q.Type) return false;
  const double pairs[][2] = {{p.CentralMeridian, q.CentralMeridian},
                             {p.Tx, q.Tx},
                             {p.Ty, q.Ty},
                             {p.TK, q.TK},
                             {p.ProjectionHeight, q.ProjectionHeight},
                             {p.ReferenceLongitude, q.ReferenceLongitude},
                             {p.ReferenceLatitude, q.ReferenceLatitude},
                             {p.Parallel1, q.Parallel1},
                             {p.Parallel2, q.Parallel2}};
  for (const auto& pair : pairs)
    if (!(std::fabs(pair[0] - pair[1]) < 1e-8)) return false;
  return true;
}

bool CMap_ShapeConvert::HoldsDegrees() const {
  const RangeData& r = m_ShapeRange;
  // X is latitude and Y is longitude. A range of 39..40 by 116..117 passes, while a projected
  // range with northings near 4,400,000 does not.
  return std::fabs(r.MinX) <= 90 && std::fabs(r.MaxX) <= 90 && std::fabs(r.MinY) <= 180 && std::fabs(r.MaxY) <= 180;
}

void CMap_ShapeConvert::ShapeToSurvey(double x, double y, double& outX, double& outY) {
  if (m_ShapePrjParameter.Projection.Type != -1) {
    if (SameSystems()) {
      outX = x;
      outY = y;
      return;
    }
    // The point goes from shape grid to geocentric XYZ to survey grid at height 0, and the
    // resulting height is discarded.
    double X = 0, Y = 0, Z = 0, h = 0;
    m_ShapeCoordinateConvert.xyhToXYZ_2(x, y, 0.0, X, Y, Z);
    m_SurveyCoordinateConvert.XYZToxyh(X, Y, Z, outX, outY, h);
    return;
  }
  // A file with type -1 whose range is not in degrees is copied unchanged.
  if (!HoldsDegrees()) {
    outX = x;
    outY = y;
    return;
  }
  double h = 0;
  // x is taken as latitude and y as longitude, both in degrees.
  const double lat = x * kDegToRad, lon = y * kDegToRad;
  m_SurveyCoordinateConvert.BLHToxyh(lat, lon, 0.0, outX, outY, h);
}

void CMap_ShapeConvert::SurveyToShape(double x, double y, double& outX, double& outY) {
  if (m_ShapePrjParameter.Projection.Type != -1) {
    if (SameSystems()) {
      outX = x;
      outY = y;
      return;
    }
    double X = 0, Y = 0, Z = 0, h = 0;
    m_SurveyCoordinateConvert.xyhToXYZ_2(x, y, 0.0, X, Y, Z);
    m_ShapeCoordinateConvert.XYZToxyh(X, Y, Z, outX, outY, h);
    return;
  }
  if (!HoldsDegrees()) {
    outX = x;
    outY = y;
    return;
  }
  double b = 0, l = 0, h = 0;
  // The survey grid point is turned into latitude and longitude in radians, then returned in
  // degrees in the same x-latitude order.
  m_SurveyCoordinateConvert.xyhToBLH(x, y, 0.0, b, l, h);
  outX = b * kRadToDeg;
  outY = l * kRadToDeg;
}

int CMap_ShapeConvert::ResetConvert() {
  if (!m_pMapConvert) return 0;
  const CRect rect = m_pMapConvert->GetClientRect();
  const int width = rect.right - rect.left;
  // A zero width would divide the scale below by zero.
  if (width == 0) return 0;
  m_ShapeMapConvert.SetClientRect(rect);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_pMapConvert->ClientToWorld(rect.left, rect.top, x1, y1);
  m_pMapConvert->ClientToWorld(rect.right, rect.bottom, x2, y2);
  // x and y are passed by value, so the same variables can serve as both input and output.
  SurveyToShape(x1, y1, x1, y1);
  SurveyToShape(x2, y2, x2, y2);
  // The start corner is the bottom edge's northing with the left edge's easting. The scale is
  // easting per pixel; for example, 1000 across 800 pixels gives 1.25.
  m_ShapeMapConvert.SetStartCor(xyhCoord{x2, y1, 0.0});
  m_ShapeMapConvert.SetScale((y2 - y1) / width);
  return 1;
}

RangeData CMap_ShapeConvert::GetShapeRangeofClientRect() const {
  const CRect rect = GetClientRect();
  double xa = 0, ya = 0, xb = 0, yb = 0;
  m_ShapeMapConvert.ClientToWorld(rect.left, rect.top, xa, ya);
  m_ShapeMapConvert.ClientToWorld(rect.right, rect.bottom, xb, yb);
  // The bottom edge gives the minimum northing and the top edge the maximum, followed by easting
  // from left to right, in the order the extent uses.
  return RangeData{xb, xa, ya, yb};
}
