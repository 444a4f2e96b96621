// Transverse Mercator by the classical series (Redfearn). Measured against
// PROJ's exact tmerc: well under 1 mm within 3 degrees of the central
// meridian, about 1 mm at 6 degrees; it degrades quickly beyond 9 degrees.
#pragma once

#include <string>

namespace decoder {

struct EllipsoidDefinition {
  std::string name;
  std::string description;
  double a = 0;
  double inverseFlattening = 0;
  double b = 0;
  double flattening = 0;
  double e = 0;
  double secondE = 0;
};

EllipsoidDefinition MakeEllipsoidDefinition(double a, double b, const std::string& name);

struct ProjectionSetup {
  double falseEasting;
  double falseNorthing;
  double centralMeridian;  // rad
  double originLatitude;   // rad
  double scaleCorrection;  // k0 - 1
  double projectionHeight; // m
};

struct PointArray {
  int count;
  const double* x;
  int xStride;  // bytes
  const double* y;
  int yStride;
  const double* z;
  int zStride;
};
struct PointArrayOut {
  int count;
  double* x;
  int xStride;
  double* y;
  int yStride;
  double* z;
  int zStride;
};

double MeridianArc(double phi, double e2, double a, double A0, double A2, double A4, double A6, double A8, double v);
void TransverseMercatorForward(const EllipsoidDefinition& ellipsoid, const ProjectionSetup& setup, double k0,
                               const PointArray& in, const PointArrayOut& out);
// One point; the scale factor is 1 + setup.scaleCorrection.
void ProjectPoints(const EllipsoidDefinition& ellipsoid, int kind, const ProjectionSetup& setup, double latitude,
                   double longitude, double* x, double* y);

}  // namespace decoder
