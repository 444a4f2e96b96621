/*
 * Projects geodetic latitude and longitude to Transverse Mercator grid coordinates by a series in
 * powers of the longitude difference. MakeEllipsoidDefinition derives flattening and
 * eccentricities from the two axes. TransverseMercatorForward uses only a and the flattening from
 * it, computes the meridian-arc coefficients once per call and then walks strided input and output
 * arrays, calling MeridianArc for each point and for the origin latitude. ProjectPoints wraps one
 * point into one-element arrays.
 */
#include "transform/Projection.h"

#include <cmath>
#include <type_traits>

namespace decoder {
namespace {

// Moves a pointer by stride bytes rather than elements and keeps its constness, so coordinates can
// be read from interleaved records.
template <typename T>
T* Step(T* p, int stride) {
  using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + stride);
}

// Reciprocals of 3! to 8!, the factorials of the series terms.
constexpr double kSixth = 1.0 / 6.0;
constexpr double k24th = 1.0 / 24.0;
constexpr double k120th = 1.0 / 120.0;
constexpr double k720th = 1.0 / 720.0;
constexpr double k5040th = 1.0 / 5040.0;
constexpr double k40320th = 1.0 / 40320.0;

}  // namespace

// Flattening is (a − b)/a, and the eccentricities are sqrt(a² − b²) over a and over b; a = 6378137
// with b = 6356752.314 gives a flattening near 1/298.257. The description is left empty.
EllipsoidDefinition MakeEllipsoidDefinition(double a, double b, const std::string& name) {
  EllipsoidDefinition e;
  e.name = name;
  e.a = a;
  e.b = b;
  e.flattening = (a - b) * (1.0 / a);
  e.inverseFlattening = 1.0 / e.flattening;
  e.e = (1.0 / a) * std::sqrt(a * a - b * b);
  e.secondE = std::sqrt(a * a - b * b) / b;
  return e;
}

// Sums the even-sine series and scales it by (a + v)(1 − e²), so v lengthens the axis used; phi =
// 0 gives 0.
double MeridianArc(double phi, double e2, double a, double A0, double A2, double A4, double A6, double A8, double v) {
  return (A0 * phi + A2 * std::sin(2 * phi) + A4 * std::sin(4 * phi) + A6 * std::sin(6 * phi) +
          A8 * std::sin(8 * phi)) *
         (a + v) * (1.0 - e2);
}

void TransverseMercatorForward(const EllipsoidDefinition& ell, const ProjectionSetup& setup, double k0,
                               const PointArray& in, const PointArrayOut& out) {
  const double f = ell.flattening;
  const double a = ell.a;
  // First eccentricity squared, 2f − f²; the A coefficients depend only on it and stay fixed for
  // the batch.
  const double e2 = 2 * f - f * f;
  const double e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double A0 = 1 + 0.75 * e2 + (45.0 / 64.0) * e4 + (175.0 / 256.0) * e6 + (11025.0 / 16384.0) * e8;
  const double A2 = -0.5 * (0.75 * e2 + (15.0 / 16.0) * e4 + (525.0 / 512.0) * e6 + (2205.0 / 2048.0) * e8);
  const double A4 = 0.25 * ((15.0 / 64.0) * e4 + (105.0 / 256.0) * e6 + (2205.0 / 4096.0) * e8);
  const double A6 = -(1.0 / 6.0) * ((35.0 / 512.0) * e6 + (315.0 / 2048.0) * e8);
  const double A8 = 0.125 * (315.0 / 16384.0) * e8;

  const double* px = in.x;
  const double* py = in.y;
  double* ox = out.x;
  double* oy = out.y;
  for (int i = 0; i < in.count; ++i) {
    // x carries latitude and y longitude, both in radians; every series term uses l = dl·cos(phi).
    const double phi = *px, lambda = *py;
    const double dl = lambda - setup.centralMeridian;
    const double l = dl * std::cos(phi);
    const double t = std::tan(phi);
    const double l2 = l * l, l3 = l2 * l, l5 = l3 * l2, l7 = l5 * l2;
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double s = std::sin(phi);
    double v = 0.0;
    // Only a projection height above 1e-6 m makes v nonzero, enlarging N, rho and both meridian
    // arcs.
    if (setup.projectionHeight > 1e-6) v = setup.projectionHeight * (1 - e2 * s * s) / std::sqrt(1 - e2);
    const double M = MeridianArc(phi, e2, a, A0, A2, A4, A6, A8, v);
    const double M0 = MeridianArc(setup.originLatitude, e2, a, A0, A2, A4, A6, A8, v);
    const double w = 1 - e2 * s * s;
    const double N = (a + v) / std::sqrt(w);
    const double rho = (a + v) * (1 - e2) / std::pow(w, 1.5);
    const double psi = N / rho, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;

    const double easting =
        setup.falseEasting +
        k0 * N *
            (l + l3 * kSixth * (psi - t2) +
             l5 * k120th * (4 * psi3 * (1 - 6 * t2) + psi2 * (1 + 8 * t2) - 2 * psi * t2 + t4) +
             l7 * k5040th * (61 - 479 * t2 + 179 * t4 - t6));
    // On the central meridian dl is 0, so northing reduces to the false northing plus k0·(M − M0).
    const double northing =
        setup.falseNorthing +
        k0 * ((M - M0) +
              N * s * dl *
                  (l * 0.5 + l3 * k24th * (4 * psi2 + psi - t2) +
                   l5 * k720th *
                       (8 * psi4 * (11 - 24 * t2) - 28 * psi3 * (1 - 6 * t2) + psi2 * (1 - 32 * t2) - 2 * psi * t2 + t4) +
                   l7 * k40320th * (1385 - 3111 * t2 + 543 * t4 - t6)));
    *ox = easting;
    *oy = northing;
    px = Step(px, in.xStride);
    py = Step(py, in.yStride);
    ox = Step(ox, out.xStride);
    oy = Step(oy, out.yStride);
  }
}

void ProjectPoints(const EllipsoidDefinition& ellipsoid, int kind, const ProjectionSetup& setup, double latitude,
                   double longitude, double* x, double* y) {
  // Count is 1, so the strides are never used before the single read.
  PointArray in{1, &latitude, 8, &longitude, 8, nullptr, 8};
  PointArrayOut out{1, x, 8, y, 8, nullptr, 8};
  // Any kind other than 0 leaves x and y untouched.
  if (kind == 0) TransverseMercatorForward(ellipsoid, setup, 1.0 + setup.scaleCorrection, in, out);
}

}  // namespace decoder
