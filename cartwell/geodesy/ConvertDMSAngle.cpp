#include "cartwell/ConvertDMSAngle.h"

#include <cmath>
#include <charconv>

namespace {
constexpr double kPi = 3.141592653589793;

// Whole part and fraction, nudged by 1e-12 so that 30.3 splits as 30 / 0.3.
void Split(double v, double& whole, double& frac) {
  v += 1e-12;
  whole = std::floor(v);
  frac = v - whole;
}
}  // namespace

double ConvertDMSAngle(double angle, int fromDMS) {
  bool negative = false;
  if (angle < 1e-10) {
    negative = true;
    angle = -angle;
  }
  double result = 0.0;
  if (std::fabs(angle) > 1e-9) {
    double D, M, S, f1, f2, f3;
    if (fromDMS != 0) {
      Split(angle, D, f1);
      Split(100.0 * f1, M, f2);
      Split(100.0 * f2, S, f3);
      const double degrees = D + M / 60.0 + S / 3600.0 + (100.0 * f3) / 360000.0;
      result = degrees * kPi / 180.0;
    } else {
      const double d = angle * 180.0 / kPi;
      Split(d, D, f1);
      Split(60.0 * f1, M, f2);
      Split(60.0 * f2, S, f3);
      if (f3 * 10000.0 >= 9999.0) {
        S += 1.0;
        f3 = 0.0;
      }
      if (S >= 60.0) {
        M += 1.0;
        S = 0.0;
      }
      if (M >= 60.0) {
        D += 1.0;
        M = 0.0;
      }
      const double r = D + M / 100.0 + S / 10000.0 + (f3 * 1000.0) / 10000000.0;
      // Round to 12 decimals through text, independent of the locale.
      // A value too long for the text (an absurd angle) is left unrounded.
      char text[64];
      auto printed = std::to_chars(text, text + sizeof text, r, std::chars_format::fixed, 12);
      if (printed.ec != std::errc() || std::from_chars(text, printed.ptr, result).ec != std::errc()) result = r;
    }
  }
  return negative ? -result : result;
}
