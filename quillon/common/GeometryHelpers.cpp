/*
 * Free functions for earth-centred coordinates, plane distances, point-to-line measures, clipping
 * a screen segment to a rectangle, and an antenna's height. They keep no state. Angles come in
 * degrees and are converted with kD2R and kR2D. Screen results are narrowed to int through ToInt.
 */
#include "common/GeometryHelpers.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;
constexpr double kOneMinusE2 = 0.9933056200098587;
constexpr double kD2R = 0.017453292519943295;
constexpr double kR2D = 57.29577951308232;

// NaN fails both comparisons, so it comes back as the int minimum.
int ToInt(double v) {
  // Screen arithmetic: out-of-range values saturate instead of wrapping.
  if (!(v > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(v < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// Brings an atan2 angle into [0, 360): -90 becomes 270, and 0 goes to 360 and back to 0.
double NormaliseAzimuth(double az) {
  if (az < 0.000001) az += 360.0;
  if (az >= 360.0) az -= 360.0;
  return az;
}
}  // namespace

// The standard geodetic-to-Cartesian formula, with N the prime-vertical radius. The result is
// written to out, and Z is also returned.
double BLHToXYZ_WGS84(double latitude, double longitude, double height, XYZCoord& out) {
  double B = latitude * kD2R, L = longitude * kD2R;
  double N = kA / std::sqrt(1 - kE2 * std::sin(B) * std::sin(B));
  out.X = (N + height) * std::cos(B) * std::cos(L);
  out.Y = (N + height) * std::cos(B) * std::sin(L);
  out.Z = (N * kOneMinusE2 + height) * std::sin(B);
  return out.Z;
}

double CalcSpatialDistanceBLH(double lat1, double lon1, double h1, double lat2, double lon2, double h2,
                              BOOL sameHeight) {
  XYZCoord a, b;
  BLHToXYZ_WGS84(lat1, lon1, h1, a);
  // With sameHeight, both points use h1, so the height difference drops out of the chord.
  BLHToXYZ_WGS84(lat2, lon2, sameHeight ? h1 : h2, b);
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

double CalcDistance(double x1, double y1, double h1, double x2, double y2, double h2, BOOL plane) {
  double dx = x2 - x1, dy = y2 - y1, dh = h2 - h1;
  // plane ignores h1 and h2 and gives the horizontal distance only.
  return plane ? std::sqrt(dx * dx + dy * dy) : std::sqrt(dx * dx + dy * dy + dh * dh);
}

int CalcPixelDistance(int x1, int y1, int x2, int y2) {
  // The differences are taken in double so large pixel values cannot overflow int. The result is
  // rounded half up.
  double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy) + 0.5);
}

BOOL CalcPointToLine(double x1, double y1, double x2, double y2, double x3, double y3, double& fromP1,
                     double& fromP2, double& alongFromP1, double& alongFromP2, double& perpendicular,
                     double& turnAngle) {
  // P1 and P2 that coincide to 1e-6 on both axes give no line to measure against, and nothing is
  // written.
  if (std::fabs(x1 - x2) < 0.000001 && std::fabs(y1 - y2) < 0.000001) return FALSE;
  double a = std::hypot(x3 - x2, y3 - y2);
  double b = std::hypot(x3 - x1, y3 - y1);
  double c = std::hypot(x2 - x1, y2 - y1);
  // Cross and dot products instead of Heron's formula: exact for points on
  // the line, where Heron's product can go slightly negative at grid
  // magnitudes and give NaN.
  double ux = x2 - x1, uy = y2 - y1;
  // For P1(0,0), P2(10,0) and P3(10,10): perpendicular |10*10-0|/10 = 10, along from P1 10, along
  // from P2 0, fromP1 14.14, fromP2 10.
  perpendicular = std::fabs(ux * (y3 - y1) - uy * (x3 - x1)) / c;
  alongFromP1 = std::fabs(ux * (x3 - x1) + uy * (y3 - y1)) / c;
  alongFromP2 = std::fabs(-ux * (x3 - x2) - uy * (y3 - y2)) / c;
  fromP1 = b;
  fromP2 = a;
  // These are angles from the +x axis, counter-clockwise, of P1 to P2 and P2 to P3. In the example
  // they are 0 and 90, so turnAngle is 90.
  double az1 = NormaliseAzimuth(std::atan2(y2 - y1, x2 - x1) * kR2D);
  double az2 = NormaliseAzimuth(std::atan2(y3 - y2, x3 - x2) * kR2D);
  // The difference is folded into (-180, 180], which makes a left turn positive and a right turn
  // negative.
  double turn = az2 - az1;
  if (turn > 180.0)
    turn -= 360.0;
  else if (turn <= -180.0)
    turn += 360.0;
  turnAngle = turn;
  return TRUE;
}

BOOL ClipLineToRect(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, int& outX1,
                    int& outY1, int& outX2, int& outY2) {
  // The slope and its inverse are taken once from the original endpoints. Each clipped point stays
  // on the same line, so both remain valid while x1 and y1 move.
  const double m = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
  const double u = (static_cast<double>(x2) - x1) / (static_cast<double>(y2) - y1);
  // Outcode bits: 1 left of the rectangle, 2 right of it, 4 above top, 8 below bottom, and 0
  // inside.
  auto code = [&](int x, int y) {
    int c = 0;
    if (x < left)
      c |= 1;
    else if (x > right)
      c |= 2;
    if (y < top)
      c |= 4;
    else if (y > bottom)
      c |= 8;
    return c;
  };
  int c1 = code(x1, y1), c2 = code(x2, y2);
  while (c1 || c2) {
    // When both ends lie outside on a shared side, no part of the segment is visible. All four
    // outputs become -1000.
    if (c1 & c2) {
      outX1 = outY1 = outX2 = outY2 = -1000;
      return FALSE;
    }
    // The end that is outside moves to the edge its code names. For rect (0,0,100,100) and
    // (-50,50)-(50,50), c1 is 1, so P1 moves to (0,50), and the result is (0,50)-(50,50).
    bool first = c1 != 0;
    int c = first ? c1 : c2;
    int x = first ? x1 : x2, y = first ? y1 : y2;
    if (c & 1) {
      y = y1 + ToInt((left - x1) * m);
      x = left;
    } else if (c & 2) {
      y = y1 + ToInt((right - x1) * m);
      x = right;
    } else if (c & 4) {
      x = x1 + ToInt((top - y1) * u);
      y = top;
    } else {
      x = x1 + ToInt((bottom - y1) * u);
      y = bottom;
    }
    if (first) {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    } else {
      x2 = x;
      y2 = y;
      c2 = code(x2, y2);
    }
  }
  outX1 = x1;
  outY1 = y1;
  outX2 = x2;
  outY2 = y2;
  return TRUE;
}

double CalcAntennaHeight(AntennaData antenna, int mode, double v) {
  // The phase-centre offset is the mean of HL1 and HL2. mode 1 returns the measured value
  // unchanged, and any unlisted mode returns 0.
  double pco = (antenna.HL1 + antenna.HL2) / 2;
  switch (mode) {
    case 0:
      return antenna.H + pco + v;
    case 1:
      return v;
    case 2: {
      // This is the vertical leg from a slant value and R. For R 0.1 and v 0.5 it is sqrt(0.24),
      // about 0.49, plus pco; v at or below R leaves only pco.
      double q = v * v - antenna.R * antenna.R;
      return q > 0.000001 ? std::sqrt(q) + pco : pco;
    }
    case 3: {
      double q = v * v - 0.0144;
      return q > 0.000001 ? antenna.H + std::sqrt(q) + pco : antenna.H + pco;
    }
    default:
      return 0.0;
  }
}
