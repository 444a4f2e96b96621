// Vertical profiles: set-up, elevations of the three methods against an
// independent numpy model, the lookup, degenerate elements and the ".VR" file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "design/VerCurveElement.h"
#include "platform/testing/Paths.h"

namespace {

// Entered builds a vertex at mileage 1000 and height 50, with grades of +2 and -1 in percent. For
// methods 0 and 1 the length is R times the 3-point grade change over 100. For example, R = 10000
// gives Length 300, split into halves of 150. Method 2 takes L1 and L2 as given.
VerCurveElement Entered(int method, double R, double L1 = 0, double L2 = 0) {
  VerCurveElement e;
  e.Mileage = 1000;
  e.Height = 50;
  e.GradeIn = 2;
  e.GradeOut = -1;
  e.Radius = R;
  e.Method = method;
  if (method == 2) {
    e.LengthIn = L1;
    e.LengthOut = L2;
    e.Length = L1 + L2;
  } else {
    e.Length = R * 3 / 100;
    e.LengthIn = e.LengthOut = e.Length / 2;
  }
  return e;
}

// At checks that the elevation call returns 1 and echoes the station back in s, then returns the
// height.
double At(const VerCurveElement& e, double x) {
  double s = -1, z = -1;
  EXPECT_EQ(1, CalculateVerCurveElevation(e, x, s, z));
  EXPECT_EQ(x, s);
  return z;
}

// R = 10000 gives L = 300, so the curve spans 1000 ± 150 = 850 to 1150. Sign is 1 because the
// incoming grade is steeper. Off the curve the grade lines hold: 50 − 300·0.02 = 44. At the vertex
// the mid ordinate is 3%·300/800 = 1.125, giving 48.875.
TEST(Profile, ParabolaWorkedValues) {
  VerCurveElement e;
  InitVerCurveElement(e, Entered(1, 10000));
  EXPECT_EQ(1, e.Sign);
  EXPECT_DOUBLE_EQ(850.0, e.StartMileage);
  EXPECT_DOUBLE_EQ(1150.0, e.EndMileage);
  EXPECT_NEAR(44.000, At(e, 700), 5e-4);
  EXPECT_NEAR(47.000, At(e, 850), 5e-4);
  EXPECT_NEAR(48.875, At(e, 1000), 5e-4);
  EXPECT_NEAR(48.500, At(e, 1150), 5e-4);
  EXPECT_NEAR(47.000, At(e, 1300), 5e-4);
}

// A true circle touches the grade lines slightly off the parabola's points, at 850.0337 and
// 1149.9888. Its centre lies about R below the crest. The last two checks step 1e-7 past each
// tangent point to show the height does not jump there.
TEST(Profile, CircleTangentToBothGrades) {
  VerCurveElement e;
  InitVerCurveElement(e, Entered(0, 10000));
  EXPECT_NEAR(850.0337, e.StartMileage, 5e-5);
  EXPECT_NEAR(47.0007, e.StartHeight, 5e-5);
  EXPECT_NEAR(1149.9888, e.EndMileage, 5e-5);
  EXPECT_NEAR(48.5001, e.EndHeight, 5e-5);
  EXPECT_NEAR(1049.9938, e.CenterMileage, 5e-5);
  EXPECT_NEAR(-9950.9999, e.CenterHeight, 5e-5);
  EXPECT_NEAR(48.8751, At(e, 1000), 5e-5);
  EXPECT_NEAR(44.0000, At(e, 700), 5e-5);
  EXPECT_NEAR(47.0000, At(e, 1300), 5e-5);
  // No step where the circle meets the grade lines.
  EXPECT_NEAR(At(e, e.StartMileage - 1e-7), At(e, e.StartMileage), 1e-6);
  EXPECT_NEAR(At(e, e.EndMileage + 1e-7), At(e, e.EndMileage), 1e-6);
}

// With L1 = 100 and L2 = 200 the curve spans 900 to 1200. The mid ordinate is
// 100·200·(−0.03)/(2·300) = −1, so the vertex is at 49. At 950, halfway along L1: 48 + 0.02·50 −
// 1·0.25 = 48.75.
TEST(Profile, AsymmetricParabolaWorkedValues) {
  VerCurveElement e;
  InitVerCurveElement(e, Entered(2, 0, 100, 200));
  EXPECT_DOUBLE_EQ(900.0, e.StartMileage);
  EXPECT_DOUBLE_EQ(1200.0, e.EndMileage);
  const double expected[][2] = {{800, 46.0}, {900, 48.0}, {950, 48.75}, {1000, 49.0},
                                {1100, 48.75}, {1200, 48.0}, {1300, 47.0}};
  for (const auto& c : expected) EXPECT_NEAR(c[1], At(e, c[0]), 1e-9) << c[0];
}

// Each case is evaluated at 81 stations, from 1700 to 2300 in steps of 7.5. The cases cover a
// crest, a sag and two falling grades for the circle, then symmetric and asymmetric parabolas. All
// results are compared with the Python model to 1e-4.
TEST(Profile, AgainstIndependentModel) {
  // numpy: circle tangent to both grade lines (centre on the normal of the
  // incoming grade at distance R, end where the outgoing grade touches),
  // AASHTO parabolas.
  const char* script = R"PY(
import numpy as np, sys
def circle(xv, zv, g1, g2, R, xs):
    t1 = np.array([1.0, g1]) / np.hypot(1.0, g1); t2 = np.array([1.0, g2]) / np.hypot(1.0, g2)
    s = 1.0 if g1 > g2 else -1.0
    n1 = s * np.array([t1[1], -t1[0]])  # towards the centre
    # centre C: distance R from both grade lines through V
    V = np.array([xv, zv]); bis = n1 + s * np.array([t2[1], -t2[0]])
    bis /= np.linalg.norm(bis)
    sinh = abs(np.dot(bis, np.array([t1[1], -t1[0]])))
    C = V + bis * R / sinh
    A = C - n1 * R; B = C - s * np.array([t2[1], -t2[0]]) * R
    out = []
    for x in xs:
        if A[0] <= x <= B[0]:
            out.append(C[1] + s * np.sqrt(R * R - (x - C[0]) ** 2))
        else:
            out.append(zv + (x - xv) * (g1 if x < xv else g2))
    return out
def parabola(xv, zv, g1, g2, L1, L2, xs):
    out = []
    xa = xv - L1; za = zv - g1 * L1; L = L1 + L2
    # AASHTO unsymmetrical curve: the mid ordinate e = L1 L2 (g2 - g1) / (2 L)
    e = L1 * L2 * (g2 - g1) / (2 * L)
    for x in xs:
        if x < xa or x > xv + L2:
            out.append(zv + (x - xv) * (g1 if x < xv else g2)); continue
        if x <= xv:
            y = (x - xa) / L1; out.append(za + g1 * (x - xa) + e * y * y)
        else:
            y = (xv + L2 - x) / L2; out.append(zv + g2 * (x - xv) + e * y * y)
    return out
for line in sys.stdin:
    f = [float(v) for v in line.split()]
    kind, xv, zv, g1, g2, a, b = f[:7]; xs = f[7:]
    r = circle(xv, zv, g1, g2, a, xs) if kind == 0 else parabola(xv, zv, g1, g2, a, b, xs)
    print(" ".join("%.10f" % v for v in r))
)PY";
  platform::testing::TempDir tmp;
  {
    std::ofstream(tmp / "m.py") << script;
  }
  struct Case {
    int method;
    double g1, g2, a, b;
  };
  const Case cases[] = {{0, 8, -5, 3000, 0}, {0, -3, 4, 2500, 0}, {0, -1, -6, 8000, 0},
                        {1, 8, -5, 3000, 0}, {1, -3, 4, 2500, 0}, {2, 1.5, -2.5, 120, 60},
                        {2, -4, 3, 80, 150}};
  std::ostringstream in;
  std::vector<std::vector<double>> stations;
  for (const Case& c : cases) {
    VerCurveElement raw;
    raw.Mileage = 2000;
    raw.Height = 100;
    raw.GradeIn = c.g1;
    raw.GradeOut = c.g2;
    raw.Method = c.method;
    raw.Radius = c.a;
    if (c.method == 2) {
      raw.LengthIn = c.a;
      raw.LengthOut = c.b;
      raw.Length = c.a + c.b;
    } else {
      // This uses the same length rule as Entered, with the absolute grade change so that sags get
      // a positive length.
      raw.Length = c.a * std::fabs(c.g1 - c.g2) / 100;
    }
    std::vector<double> xs;
    for (double x = 1700; x <= 2300; x += 7.5) xs.push_back(x);
    stations.push_back(xs);
    // A parabola of length L is the AASHTO curve with L1 = L2 = L/2.
    const double a = c.method == 1 ? raw.Length / 2 : c.a, b = c.method == 1 ? raw.Length / 2 : c.b;
    in << (c.method == 0 ? 0 : 1) << " 2000 100 " << c.g1 / 100 << " " << c.g2 / 100 << " " << a << " " << b;
    for (double x : xs) in << " " << x;
    in << "\n";
  }
  std::ofstream(tmp / "in.txt") << in.str();
  int status = 0;
  // The script reads in.txt on stdin and prints one line per case, in the same order as the cases,
  // with one value per station.
  const std::string out = platform::testing::RunCommand(
      "python3 '" + (tmp / "m.py").string() + "' < '" + (tmp / "in.txt").string() + "'", &status);
  ASSERT_EQ(0, status) << "python3 with numpy is needed: " << out;
  std::istringstream lines(out);
  for (size_t k = 0; k < std::size(cases); ++k) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream values(line);
    // The element is rebuilt exactly as in the first loop, so that stations[k] and the k-th output
    // line refer to the same curve.
    VerCurveElement raw;
    raw.Mileage = 2000;
    raw.Height = 100;
    raw.GradeIn = cases[k].g1;
    raw.GradeOut = cases[k].g2;
    raw.Method = cases[k].method;
    raw.Radius = cases[k].a;
    if (raw.Method == 2) {
      raw.LengthIn = cases[k].a;
      raw.LengthOut = cases[k].b;
      raw.Length = cases[k].a + cases[k].b;
    } else {
      raw.Length = cases[k].a * std::fabs(cases[k].g1 - cases[k].g2) / 100;
    }
    VerCurveElement e;
    InitVerCurveElement(e, raw);
    for (double x : stations[k]) {
      double expected;
      values >> expected;
      EXPECT_NEAR(expected, At(e, x), 1e-4) << "case " << k << " station " << x;
    }
  }
}

// A zero radius or zero lengths, including L2 = 0 alone, must collapse to the two grade lines. For
// example, at 999 the height is 50 − 0.02 = 49.98, and it must stay finite.
TEST(Profile, DegenerateElementsStayFinite) {
  const VerCurveElement raws[] = {Entered(0, 0), Entered(1, 0), Entered(2, 0, 0, 0), Entered(2, 0, 100, 0)};
  for (const VerCurveElement& raw : raws) {
    VerCurveElement e;
    InitVerCurveElement(e, raw);
    for (double x : {700.0, 999.0, 1000.0, 1001.0, 1300.0}) {
      const double z = At(e, x);
      EXPECT_TRUE(std::isfinite(z));
      EXPECT_NEAR(50 + (x - 1000) * (x < 1000 ? 0.02 : -0.01), z, 1e-9) << x;
    }
  }
  // Equal grades give Sign 0 and no vertical offset at the vertex.
  VerCurveElement equal = Entered(0, 5000);
  equal.GradeOut = 2;
  VerCurveElement e;
  InitVerCurveElement(e, equal);
  EXPECT_EQ(0, e.Sign);
  EXPECT_NEAR(50.0, At(e, 1000), 1e-12);
  // Method 2 with a filed length shorter than L1 + L2: the grade line beyond.
  VerCurveElement shortL = Entered(2, 0, 100, 200);
  shortL.Length = 150;
  InitVerCurveElement(e, shortL);
  EXPECT_NEAR(50 - 0.01 * 190, At(e, 1190), 1e-9);
  // For an unknown method the call returns 0 and leaves z untouched.
  VerCurveElement unknown = Entered(5, 100);
  InitVerCurveElement(e, unknown);
  double s = 7, z = 7;
  EXPECT_EQ(0, CalculateVerCurveElevation(e, 1000, s, z));
  EXPECT_EQ(7, z);
}

// An empty profile returns 0. Each element's Length stays at 300 from Entered, so b's curve spans
// 1850 to 2150. FindVerCurveElement gives index 0 before the first vertex and index 1 for any
// station past it, including stations beyond the last vertex.
TEST(Profile, LookupBeforeBetweenAndAfter) {
  VerCurveProfile profile;
  double z;
  EXPECT_EQ(0, CalculateProfileElevation(profile, 100, z));
  VerCurveElement a = Entered(1, 10000), b = Entered(1, 10000);
  b.Mileage = 2000;
  b.Height = 40;
  b.GradeIn = -1;
  b.GradeOut = 3;
  VerCurveElement e;
  InitVerCurveElement(e, a);
  profile.Add(e);
  InitVerCurveElement(e, b);
  profile.Add(e);
  EXPECT_EQ(0, FindVerCurveElement(profile, 0));
  EXPECT_EQ(1, FindVerCurveElement(profile, 1500));
  EXPECT_EQ(1, FindVerCurveElement(profile, 5000));
  ASSERT_EQ(1, CalculateProfileElevation(profile, 1500, z));
  // 40 + (1500 − 2000)·(−0.01) = 45.
  EXPECT_NEAR(40 + 500 * 0.01, z, 1e-9);  // the second element's incoming grade
  ASSERT_EQ(1, CalculateProfileElevation(profile, 3000, z));
  EXPECT_NEAR(40 + 1000 * 0.03, z, 1e-9);
}

class ProfileFileTest : public DeviceRootTest {};

// The first saved line holds mileage, height, a field written as 0.000, the two grades, Length
// 300, L1, L2 and the method, each followed by a comma, then CRLF. Reading into a profile that
// holds one element yields 2, so ReadVerCurveProfile replaces what was there.
TEST_F(ProfileFileTest, RoundTripAndReaderRules) {
  VerCurveProfile p;
  p.Add(Entered(2, 0, 100, 200));
  p.Add(Entered(0, 3000));
  ASSERT_TRUE(SaveVerCurveProfile(u"\\道路.VR", p));
  std::ifstream in(Host("道路.VR"), std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ("1000.000,50.000,0.000,2.000,-1.000,300.000,100.000,200.000,2,\r", first);
  VerCurveProfile back;
  back.Add(VerCurveElement());
  ASSERT_TRUE(ReadVerCurveProfile(u"\\道路.VR", back));
  ASSERT_EQ(2, back.GetSize());
  EXPECT_DOUBLE_EQ(3000.0, back[1].Radius);
  EXPECT_EQ(0, back[1].Method);

  std::ostringstream many;
  for (int i = 0; i < 1001; ++i) many << i << ",1,2,3,4,5,6,7,1,\r\n";
  // The 1004 items are 1001 rows plus three more. The blank line gives an element with mileage 0.
  // The unreadable line gives one with height 0. "9,9" gives height 9. The unterminated "8,8" is
  // dropped.
  many << "\r\ngarbage\x01\xff,zz\n" << "9,9\r\n" << "8,8";  // the cut last point is not read
  std::ofstream(Host("m.VR"), std::ios::binary) << many.str();
  ASSERT_TRUE(ReadVerCurveProfile(u"\\m.VR", back));
  ASSERT_EQ(1004, back.GetSize());
  EXPECT_DOUBLE_EQ(1000.0, back[1000].Mileage);
  EXPECT_DOUBLE_EQ(0.0, back[1001].Mileage);
  EXPECT_DOUBLE_EQ(0.0, back[1002].Height);
  EXPECT_DOUBLE_EQ(9.0, back[1003].Height);
  // A failed read returns false and leaves the profile as it was, still at 1004 elements.
  EXPECT_FALSE(ReadVerCurveProfile(u"\\none.VR", back));
  EXPECT_EQ(1004, back.GetSize());
}

}  // namespace
