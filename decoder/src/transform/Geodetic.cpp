// The inverse iterates latitude and height from a spherical start: at most
// 21 updates, stopping once both change by no more than 1e-11 rad and 1e-5 m.
#include "transform/Geodetic.h"

#include <cmath>
#include <numbers>

namespace decoder {
namespace {

constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84E2 = 0.006694379990141318;
constexpr double kWgs84OneMinusE2 = 0.9933056200098587;
constexpr double kWgs84E2A = 42697.672707179976;
constexpr double kWgs84B = 6356752.314245179;

constexpr int kMaxUpdates = 21;
constexpr double kLatitudeTolerance = 1e-11;
constexpr double kHeightTolerance = 1e-5;

double Longitude(double X, double Y) {
  double L = std::atan(Y / X);
  if (X < 0.0) {
    if (Y < 0.0) L -= std::numbers::pi;
    else if (Y > 0.0) L += std::numbers::pi;
    else L = std::numbers::pi;
  }
  return L;
}

// Shared iteration; e2a = e^2 * a.
void Iterate(double X, double Y, double Z, double a, double e2, double e2a, double* B, double* h) {
  double p = std::sqrt(X * X + Y * Y);
  double r = std::sqrt(X * X + Y * Y + Z * Z);
  double hCur = r - 6378137.0;
  double BCur = std::atan((Z / p) / (1.0 - e2a / (hCur + a)));
  for (int update = 1; update <= kMaxUpdates; ++update) {
    double s = std::sin(BCur);
    double N = a / std::sqrt(1.0 - e2 * s * s);
    // p / cos B - N written so that it stays exact near the poles, where
    // cos B vanishes; the two forms are equal.
    double hNew = p * std::cos(BCur) + Z * s - N * (1.0 - e2 * s * s);
    double BNew = std::atan((Z / p) / (1.0 - e2 * N / (N + hNew)));
    bool done = update == kMaxUpdates ||
                (std::fabs(BCur - BNew) <= kLatitudeTolerance && std::fabs(hCur - hNew) <= kHeightTolerance);
    BCur = BNew;
    hCur = hNew;
    if (done) break;
  }
  *B = BCur;
  *h = hCur;
}

}  // namespace

void WGS84GeodeticToCartesian(double B, double L, double H, double* X, double* Y, double* Z) {
  double s = std::sin(B);
  double N = kWgs84A / std::sqrt(1.0 - kWgs84E2 * s * s);
  *X = (N + H) * std::cos(L) * std::cos(B);
  *Y = (N + H) * std::sin(L) * std::cos(B);
  *Z = (N * kWgs84OneMinusE2 + H) * s;
}

void WGS84CartesianToGeodetic(const double* pX, const double* pY, const double* pZ, double* B, double* L, double* H) {
  double X = *pX, Y = *pY, Z = *pZ;
  if (X == 0.0 && Y == 0.0) {
    // On the polar axis the iteration has no direction: the pole itself.
    *L = 0.0;
    *B = Z < 0.0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    *H = std::fabs(Z) - kWgs84B;
    return;
  }
  *L = Longitude(X, Y);
  Iterate(X, Y, Z, kWgs84A, kWgs84E2, kWgs84E2A, B, H);
}

void GeodeticToCartesian(double B, double L, double h, double a, double b, double* X, double* Y, double* Z) {
  double c = std::cos(B), s = std::sin(B);
  double N = a * a / std::sqrt(a * a * c * c + b * b * s * s);
  *X = (N + h) * std::cos(L) * c;
  *Y = (N + h) * std::sin(L) * c;
  *Z = (N * b * b / (a * a) + h) * s;
}

void CartesianToGeodetic(double X, double Y, double Z, double a, double b, double* B, double* L, double* h) {
  if (X == 0.0) {
    *B = *L = *h = 0.0;
    return;
  }
  *L = Longitude(X, Y);
  double e2 = (a * a - b * b) / (a * a);
  Iterate(X, Y, Z, a, e2, e2 * a, B, h);
}

}  // namespace decoder
