// Geodetic (B, L in radians, h in metres) and earth-centred conversions.
#pragma once

namespace decoder {

void WGS84GeodeticToCartesian(double B, double L, double H, double* X, double* Y, double* Z);
void WGS84CartesianToGeodetic(const double* X, const double* Y, const double* Z, double* B, double* L, double* H);
// On an ellipsoid of semi-major axis a and semi-minor axis b.
void GeodeticToCartesian(double B, double L, double h, double a, double b, double* X, double* Y, double* Z);
void CartesianToGeodetic(double X, double Y, double Z, double a, double b, double* B, double* L, double* h);

}  // namespace decoder
