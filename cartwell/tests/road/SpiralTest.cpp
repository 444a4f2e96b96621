// Transition spirals and spirals between two radii against exact Fresnel
// integrals (SciPy), and station/offset round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "RoadTestUtil.h"
#include "cartwell/XHuanQu.h"
#include "cartwell/XLuoXuan.h"

namespace {
constexpr double kSpiralPi = std::numbers::pi;

// The reference: a curve whose curvature is k0 + c*s, from the origin along
// the x axis; x = integral of cos, y = integral of sin of k0*t + c*t^2/2,
// written with Fresnel integrals by completing the square.
const char* kFresnelScript = R"(
import sys, numpy as np
from scipy.special import fresnel
for line in sys.stdin:
    if not line.strip():
        continue
    k0, c, s = map(float, line.split())
    a = np.sqrt(np.pi / abs(c))
    def F(u):
        S, C = fresnel(u / a)
        z = a * (C + 1j * S)
        return z if c > 0 else np.conj(z)
    u0 = k0 / c
    z = np.exp(-1j * k0 * k0 / (2 * c)) * (F(s + u0) - F(u0))
    print('%.15e %.15e' % (z.real, z.imag))
)";

struct SpiralCase {
  const char* name;
  double r1, r2;  // signed radii at start and end (0: tangent)
  double length;
};

// Local coordinates of a world point in the frame of the element's start.
void ToLocal(double x0, double y0, double a0, double x, double y, double& X, double& Y) {
  X = (x - x0) * std::cos(a0) + (y - y0) * std::sin(a0);
  Y = -(x - x0) * std::sin(a0) + (y - y0) * std::cos(a0);
}

// Evaluates an element of either class; false when it refuses its values.
struct AnySpiral {
  CXHuanQu hq;
  CXLuoXuan lx;
  bool luo = false;
  bool Set(const SpiralCase& c, double x0, double y0, double a0) {
    if (c.r1 != 0 && c.r2 != 0) {
      luo = true;
      return lx.SetPars(x0, y0, a0, c.length, c.r1, c.r2) == 1;
    }
    if (c.r1 != 0) return hq.SetPars(x0, y0, a0, c.length, c.r1, 0) == 1;
    return hq.SetPars(x0, y0, a0, c.length, c.r2, 1) == 1;
  }
  void Point(double s, double& a, double& x, double& y, double off) {
    if (luo) lx.GetVXY(s, a, x, y, off);
    else hq.GetVXY(s, a, x, y, off);
  }
  int Compute(double x, double y, double& peg, double& off) {
    return luo ? lx.Compute(x, y, peg, off) : hq.Compute(x, y, peg, off);
  }
};

const SpiralCase kCases[] = {
    {"entry R300 L80 right", 0, 300, 80},    {"entry R300 L80 left", 0, -300, 80},
    {"exit R300 L80 right", 300, 0, 80},     {"exit R300 L80 left", -300, 0, 80},
    {"entry R100 L100", 0, 100, 100},        {"exit R60 L80 left", -60, 0, 80},
    {"entry R60 L80", 0, 60, 80},            {"entry R200 L100", 0, -200, 100},
    {"R500 to R200", 500, 200, 60},          {"R200 to R500 left", -200, -500, 60},
    {"R310 to R300", 310, 300, 80},          {"R301 to R300 left", -301, -300, 80},
    {"R300 to R301", 300, 301, 80},
};

TEST(Spiral, PointsMatchFresnelIntegrals) {
  const std::string python = roadtest::ScipyPython();
  ASSERT_FALSE(python.empty()) << "SciPy (python3-scipy) is needed as the Fresnel reference";
  std::ostringstream in;
  in.precision(17);
  const double pegs[] = {0.0, 7.5, 0.5, 1.0};  // fractions of the length, plus a fixed 7.5 m
  for (const SpiralCase& c : kCases) {
    const double k0 = c.r1 == 0 ? 0.0 : 1.0 / c.r1, k1 = c.r2 == 0 ? 0.0 : 1.0 / c.r2;
    const double rate = (k1 - k0) / c.length;
    for (double p : pegs) {
      const double s = p == 7.5 ? 7.5 : p * c.length;
      in << k0 << ' ' << rate << ' ' << (s == 0.0 ? 1e-9 : s) << '\n';
    }
  }
  const std::vector<double> ref = roadtest::RunPython(python, kFresnelScript, in.str());
  ASSERT_EQ(ref.size(), std::size(kCases) * 4 * 2);
  size_t k = 0;
  for (const SpiralCase& c : kCases) {
    AnySpiral sp;
    const double x0 = 3000.0, y0 = 5000.0, a0 = 1.1;
    ASSERT_TRUE(sp.Set(c, x0, y0, a0)) << c.name;
    const double k0 = c.r1 == 0 ? 0.0 : 1.0 / c.r1, k1 = c.r2 == 0 ? 0.0 : 1.0 / c.r2;
    for (double p : pegs) {
      const double s = p == 7.5 ? 7.5 : p * c.length;
      double a = 0, x = 0, y = 0, X, Y;
      sp.Point(s, a, x, y, 0.0);
      ToLocal(x0, y0, a0, x, y, X, Y);
      const double refX = ref[k++], refY = ref[k++];
      EXPECT_NEAR(X, s == 0.0 ? 0.0 : refX, 1e-7) << c.name << " s=" << s;
      EXPECT_NEAR(Y, s == 0.0 ? 0.0 : refY, 1e-7) << c.name << " s=" << s;
      const double turn = s * (k0 + (k1 - k0) / c.length * s / 2.0);
      EXPECT_NEAR(std::remainder(a - (a0 + turn), 2 * kSpiralPi), 0.0, 1e-12) << c.name;
    }
  }
}

TEST(Spiral, EndAzimuthsOfTheEdgeCases) {
  CXHuanQu sp;
  double a, x, y;
  for (int from : {1, 0}) {
    sp.SetPars(0, 0, 0.3, 80, 300, from);
    sp.GetVXY(80, a, x, y, 0);
    EXPECT_NEAR(a, 0.3 + 80.0 / 600.0, 1e-12);
    sp.SetPars(0, 0, 0.3, 80, -300, from);
    sp.GetVXY(80, a, x, y, 0);
    EXPECT_NEAR(a, 0.3 - 80.0 / 600.0, 1e-12);
  }
  CXLuoXuan lx;
  ASSERT_EQ(lx.SetPars(0, 0, 1.0, 60, 500, 200), 1);
  lx.GetVXY(60, a, x, y, 0);
  EXPECT_NEAR(a, 1.21, 1e-12);
  ASSERT_EQ(lx.SetPars(0, 0, 1.0, 60, -200, -500), 1);
  lx.GetVXY(60, a, x, y, 0);
  EXPECT_NEAR(a, 0.79, 1e-12);
  EXPECT_EQ(lx.SetPars(0, 0, 1.0, 60, 300, 300.0005), 0);
  EXPECT_EQ(lx.SetPars(0, 0, 1.0, 60, 300, -200), 0);
  CXHuanQu bad;
  EXPECT_EQ(bad.SetPars(0, 0, 0, 80, 5e-7, 0), 0);
  EXPECT_EQ(bad.FromTangent, 0);
  a = 9;
  bad.GetVXY(1, a, x, y, 0);
  EXPECT_EQ(a, 9);
}

TEST(Spiral, StartPointAndAzimuthAtPegZero) {
  for (double r : {300.0, -300.0}) {
    for (int from : {0, 1}) {
      CXHuanQu sp;
      sp.SetPars(10, 20, 6.0, 80, r, from);
      double a, x, y;
      sp.GetVXY(0, a, x, y, 0);
      EXPECT_NEAR(x, 10, 1e-12);
      EXPECT_NEAR(y, 20, 1e-12);
      EXPECT_NEAR(a, 6.0, 1e-12);
    }
  }
}

// Points on and beside the spirals come back to their station and offset
// within a millimetre, also where the old truncated solutions went wrong
// (short radii, long spirals, nearly equal radii).
TEST(Spiral, StationOffsetRoundTrip) {
  for (const SpiralCase& c : kCases) {
    AnySpiral sp;
    ASSERT_TRUE(sp.Set(c, 2500.0, -1200.0, 4.0)) << c.name;
    for (int i = 0; i <= 16; ++i) {
      const double s = c.length * i / 16.0;
      for (double off : {0.0, 5.0, -3.0, 25.0, -25.0}) {
        double a, x, y;
        sp.Point(s, a, x, y, off);
        double peg = -1, o = -1;
        ASSERT_EQ(sp.Compute(x, y, peg, o), 1) << c.name << " s=" << s << " off=" << off;
        EXPECT_NEAR(peg, s, 1e-3) << c.name << " s=" << s << " off=" << off;
        EXPECT_NEAR(o, off, 1e-3) << c.name << " s=" << s << " off=" << off;
      }
    }
  }
}

TEST(Spiral, EndTolerances) {
  CXHuanQu hq;
  hq.SetPars(0, 0, 0, 80, 300, 1);
  double a, x, y, peg, off;
  // 0.005 m before the start on the tangent continued backwards: accepted.
  ASSERT_EQ(hq.Compute(-0.005, 2.0, peg, off), 1);
  EXPECT_NEAR(peg, -0.005, 1e-6);
  // Beyond the end by 1e-5: refused.
  hq.GetVXY(80.0, a, x, y, 0);
  const double ex = x + 1e-5 * std::cos(a), ey = y + 1e-5 * std::sin(a);
  EXPECT_EQ(hq.Compute(ex, ey, peg, off), 0);
  EXPECT_NEAR(peg, 80.00001, 1e-7);

  CXLuoXuan lx;
  lx.SetPars(0, 0, 0, 60, 500, 200);
  EXPECT_EQ(lx.Compute(-0.002, 1.0, peg, off), 0);  // any negative station
  lx.GetVXY(60.0, a, x, y, 0);
  EXPECT_EQ(lx.Compute(x + 0.009 * std::cos(a), y + 0.009 * std::sin(a), peg, off), 1);
  EXPECT_EQ(lx.Compute(x + 0.011 * std::cos(a), y + 0.011 * std::sin(a), peg, off), 0);
}

TEST(Spiral, ComputeMileageSolvesTheFootCondition) {
  // Point 4 m right of the clothoid A^2 = 300*80 at l = 60, in the origin frame.
  const std::string python = roadtest::ScipyPython();
  ASSERT_FALSE(python.empty()) << "SciPy (python3-scipy) is needed as the Fresnel reference";
  const std::vector<double> ref = roadtest::RunPython(python, kFresnelScript, "0 4.1666666666666667e-05 60\n");
  ASSERT_EQ(ref.size(), 2u);
  const double tau = 60.0 * 60.0 / (2.0 * 24000.0);
  const double u = ref[0] - 4.0 * std::sin(tau), v = ref[1] + 4.0 * std::cos(tau);
  CXHuanQu sp;
  EXPECT_NEAR(sp.ComputeMileage(300.0, 80.0, u, v), 60.0, 1e-9);
}
}  // namespace
