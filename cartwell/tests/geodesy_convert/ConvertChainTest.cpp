// The conversion pipeline against composite PROJ pipelines, forward and back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cartwell/CoordinateCalculate_SevenParameter.h"
#include "cartwell/CoordinateConvert.h"
#include "geodesy_convert/ChainConfig.h"
#include "geodesy_geoid/GeoidFixture.h"
#include "geodesy_support/Peers.h"

using namespace geotest;

namespace {

// Each ellipsoid is given as a name, a semi-major axis in metres and a reciprocal flattening.
const CoordinateSystem_EllipsoidParameter kBeijing{u"Beijing54", 6378245.0, 298.3};
const CoordinateSystem_EllipsoidParameter kCgcs{u"CGCS2000", 6378137.0, 298.257222101};

// Builds a transverse Mercator record (Type 0) from degrees, storing radians. By default the false
// easting is 500000 and the false northing 0.
CoordinateSystem_ProjectParameter GK(double l0Deg, double k = 1.0, double tx = 0.0,
                                     double ty = 500000.0, double b0Deg = 0.0) {
  CoordinateSystem_ProjectParameter p;
  p.Type = 0;
  p.CentralMeridian = l0Deg * kDeg;
  p.ReferenceLatitude = b0Deg * kDeg;
  p.TK = k;
  p.Tx = tx;
  p.Ty = ty;
  return p;
}

// The tests below take configs[1] and configs[2] by index, so this order must hold.
std::vector<ChainConfig> Configs() {
  std::vector<ChainConfig> v;
  ChainConfig plain{"projection only", kBeijing, GK(117.0)};
  v.push_back(plain);

  ChainConfig rigorous{"seven rigorous + plane chain", kBeijing, GK(117.0, 0.9999, -100.0, 500000.0, 30.0)};
  // The seven-parameter list reads Use, Mode (1 rigorous), the shifts in metres, RX, RY, RZ in
  // radians, and then the scale.
  rigorous.seven = {1, 1, -112.5, 134.25, 96.0, 2.1 * kArcSec, -3.4 * kArcSec, 5.2 * kArcSec, 4.5e-6};
  rigorous.four = {1, 12.5, -7.25, 0.0012, 1.000015, 4000000.0, 500000.0};
  rigorous.correct = {1, 0.05, -0.03, 0.12};
  rigorous.fit = {1, 1.5, 2e-6, -3e-6, 0.0, 0.0, 0.0, 4400000.0, 520000.0};
  rigorous.vertical = {1, 1, 4400000.0, 510000.0, 0.25, 1.5, -2.5};
  v.push_back(rigorous);

  // The large false easting exercises the Ty offset well away from 500000.
  ChainConfig linear{"seven linear + four", kCgcs, GK(114.0, 1.0, 0.0, 38500000.0)};
  linear.seven = {1, 0, 100.0, -50.0, 75.0, 2.0 * kArcSec, 1.5 * kArcSec, -2.5 * kArcSec, 5e-6};
  linear.four = {1, -25.0, 40.0, -0.0008, 0.99998, 0.0, 0.0};
  v.push_back(linear);

  ChainConfig noRy{"seven rigorous with RY = 0", kBeijing, GK(120.0)};
  noRy.seven = {1, 1, 20.0, -100.0, -50.0, 0.0, 0.0, 0.0, 0.0};
  v.push_back(noRy);

  ChainConfig noRyRot{"seven rigorous with RY = 0, RX and RZ on", kBeijing, GK(120.0)};
  noRyRot.seven = {1, 1, -15.0, 60.0, 35.0, 4.0 * kArcSec, 0.0, -6.0 * kArcSec, -3e-6};
  v.push_back(noRyRot);

  // Even with every parameter zero, the datum step still goes WGS 84 → cartesian → Beijing54. The
  // result is therefore a re-expression on the other ellipsoid, not the identity.
  ChainConfig zero{"seven on, all zero: re-expressed on the local ellipsoid", kBeijing, GK(117.0)};
  zero.seven = {1, 1, 0, 0, 0, 0, 0, 0, 0};
  v.push_back(zero);

  ChainConfig geoid{"seven rigorous + geoid", kCgcs, GK(117.0)};
  geoid.seven = rigorous.seven;
  geoid.correct = {1, 0.5, 0.25, 3.0};  // replaced in h by the geoid
  geoid.geoid = true;
  v.push_back(geoid);
  return v;
}

// 40 reproducible points per seed. Latitudes 30.2 to 41.8, and longitudes within 2° of the central
// meridian, keep every point inside the geoid grid for central meridians 114, 117 and 120.
std::vector<BLHCoord> ChainPoints(const ChainConfig& k, unsigned seed) {
  std::mt19937 gen(seed);
  const double l0 = k.proj.CentralMeridian / kDeg;
  std::uniform_real_distribution<double> lat(30.2, 41.8), dl(-2.0, 2.0), h(-50.0, 3000.0);
  std::vector<BLHCoord> v;
  for (int i = 0; i < 40; ++i) v.push_back({lat(gen), l0 + dl(gen), h(gen)});
  return v;
}

geotest::Grid GeoidGrid() {
  // 49 rows and 41 columns match the 0.25° steps over 12° and 10°. -999 is the value outside the
  // grid, checked in the last test. The sine term keeps bilinear interpolation from being exact
  // between nodes.
  geotest::Grid g{30.0, 42.0, 112.0, 122.0, 0.25, 0.25, 49, 41, -999.0, 0.0, 0.0, {}};
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j)
      g.v.push_back(static_cast<float>(-10.0 + 0.3 * i + 0.2 * j + 2.0 * std::sin(i * 0.3 + j * 0.2)));
  return g;
}

}  // namespace

// Each configuration is sent through our converter and through cct with the same pipeline, both
// ways. The same file is written as GGF for our reader and as GTX for PROJ.
TEST(ConvertChain, ForwardAndBackMatchProjPipelines) {
  GEO_REQUIRE_PEER("cct");
  platform::testing::TempDir dir;
  const geotest::Grid g = GeoidGrid();
  geotest::WriteGGF(dir / "g.ggf", g, geotest::RowOrder::FromNorth);
  geotest::WriteGTX(dir / "t.gtx", g);
  unsigned seed = 1;
  for (const ChainConfig& k : Configs()) {
    CCoordinateConvert c;
    Load(c, k, (dir / "g.ggf").string());
    const auto pts = ChainPoints(k, seed++);
    std::vector<std::string> in;
    // Each line is longitude, latitude, height and a time of 0, the four columns cct expects.
    for (const BLHCoord& p : pts) in.push_back(Num(p.L) + " " + Num(p.B) + " " + Num(p.H) + " 0");
    // Running inside the temporary directory lets the relative grid path resolve. PROJ_NETWORK=OFF
    // keeps PROJ from fetching grids.
    const std::string cmd = "cd '" + dir.path().string() + "' && PROJ_NETWORK=OFF cct -d 10 " +
                            Pipeline(k, "./t.gtx");
    const auto fwd = RunPeer(cmd, in);
    ASSERT_EQ(fwd.size(), pts.size()) << k.name << "\n" << cmd;
    std::vector<std::string> back;
    for (size_t i = 0; i < pts.size(); ++i) {
      xyhCoord xyh;
      c.BLHToxyh(pts[i], xyh);
      // cct prints easting first, so our northing x is compared with column 1 and our easting y
      // with column 0.
      EXPECT_NEAR(xyh.x, fwd[i][1], 1e-4) << k.name;
      EXPECT_NEAR(xyh.y, fwd[i][0], 1e-4) << k.name;
      EXPECT_NEAR(xyh.h, fwd[i][2], 1e-4) << k.name;
      back.push_back(Num(xyh.y) + " " + Num(xyh.x) + " " + Num(xyh.h) + " 0");
    }
    // 12 decimals for the inverse, because its output is in degrees and is checked to 1e-9.
    const auto inv = RunPeer("cd '" + dir.path().string() + "' && PROJ_NETWORK=OFF cct -I -d 12 " +
                                 Pipeline(k, "./t.gtx"),
                             back);
    ASSERT_EQ(inv.size(), pts.size()) << k.name;
    std::vector<std::string> ours;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& r = fwd[i];
      BLHCoord blh;
      // Our back conversion starts from PROJ's forward output, so both inverses begin from the
      // same numbers.
      c.xyhToBLH(xyhCoord{r[1], r[0], r[2]}, blh);
      ours.push_back(Num(blh.L) + " " + Num(blh.B) + " " + Num(blh.H) + " 0");
      if (k.geoid && k.seven.Use) continue;  // checked below
      // 1e-4 m on the ground is about 1e-9 degree.
      EXPECT_NEAR(blh.B, inv[i][1], 1e-9) << k.name;
      EXPECT_NEAR(blh.L, inv[i][0], 1e-9) << k.name;
      EXPECT_NEAR(blh.H, inv[i][2], 1e-4) << k.name;
    }
    if (k.geoid && k.seven.Use) {
      // PROJ's inverse pipeline shifts the datum back at the grid height; our
      // back chain inverts the forward chain exactly instead: PROJ's forward
      // pipeline must bring our result back onto the grid point.
      const auto again = RunPeer(cmd, ours);
      ASSERT_EQ(again.size(), pts.size());
      for (size_t i = 0; i < pts.size(); ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(again[i][j], fwd[i][j], 1e-4) << k.name;
    }
  }
}

// Round trips need no cct, so configurations PROJ's plane pipeline can't express can be added
// here: quadratic height fitting and a large small-angle shift.
TEST(ConvertChain, RoundTripsEveryConfiguration) {
  platform::testing::TempDir dir;
  const geotest::Grid g = GeoidGrid();
  geotest::WriteGGF(dir / "g.ggf", g, geotest::RowOrder::FromNorth);
  auto configs = Configs();
  ChainConfig quad = configs[1];
  quad.name = "quadratic height fitting";
  quad.fit = {1, 1.5, 2e-6, -3e-6, 1e-11, -2e-11, 3e-11, 4400000.0, 520000.0};
  configs.push_back(quad);
  ChainConfig big = configs[2];
  big.name = "large linear shift";
  big.seven = {1, 0, 500.0, -450.0, 480.0, 20.0 * kArcSec, -20.0 * kArcSec, 20.0 * kArcSec, 20e-6};
  configs.push_back(big);
  unsigned seed = 50;
  for (const ChainConfig& k : configs) {
    CCoordinateConvert c;
    Load(c, k, (dir / "g.ggf").string());
    for (const BLHCoord& p : ChainPoints(k, seed++)) {
      xyhCoord xyh;
      BLHCoord back;
      c.BLHToxyh(p, xyh);
      c.xyhToBLH(xyh, back);
      // 1e-4 m: 9e-10 degree of latitude.
      EXPECT_NEAR(back.B, p.B, 9e-10) << k.name;
      // The longitude tolerance widens as meridians converge. At B = 41.8° cos ≈ 0.745, which
      // allows about 1.2e-9°.
      EXPECT_NEAR(back.L, p.L, 9e-10 / std::cos(p.B * kDeg)) << k.name;
      EXPECT_NEAR(back.H, p.H, 1e-4) << k.name;
    }
  }
}

TEST(ConvertChain, SevenParameterStepsMatchHelmertAndAffine) {
  GEO_REQUIRE_PEER("cct");
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<XYZCoord> pts;
  for (int i = 0; i < 30; ++i) {
    double X, Y, Z;
    // The arguments are in radians: latitudes within ±1.2 and longitudes within ±3 spread the
    // points over much of the globe.
    CCoordinateConvert::BLH2XYZ(d(gen) * 1.2, d(gen) * 3.0, 500 * d(gen), X, Y, Z, 6378137.0, 298.257223563);
    pts.push_back({X, Y, Z});
  }
  std::vector<std::string> in;
  for (auto& p : pts) in.push_back(Num(p.X) + " " + Num(p.Y) + " " + Num(p.Z) + " 0");
  const CoordinateSystem_SevenParameter sets[] = {
      {1, 1, -112.5, 134.25, 96.0, 2.1 * kArcSec, -3.4 * kArcSec, 5.2 * kArcSec, 4.5e-6},
      {1, 1, 10.0, 20.0, 30.0, 1e-5, 2e-5, -3e-5, -8e-6},
      {1, 0, 100.0, -50.0, 75.0, 2.0 * kArcSec, 1.5 * kArcSec, -2.5 * kArcSec, 5e-6},
      {1, 0, 500.0, -450.0, 480.0, 20.0 * kArcSec, -20.0 * kArcSec, 20.0 * kArcSec, 20e-6}};
  for (const auto& s : sets) {
    const auto ref = RunPeer("cct -d 10 +proj=pipeline" + SevenStep(s), in);
    ASSERT_EQ(ref.size(), pts.size());
    CCoordinateConvert c;
    c.SetSevenParameter(s);
    for (size_t i = 0; i < pts.size(); ++i) {
      XYZCoord q = pts[i];
      // The earth-centred step alone is checked, to 1e-8 m, against PROJ's helmert or affine step.
      // For Mode 1 the separate calculator must also invert it.
      c.XYZToXYZ(q);
      EXPECT_NEAR(q.X, ref[i][0], 1e-8) << s.Mode;
      EXPECT_NEAR(q.Y, ref[i][1], 1e-8) << s.Mode;
      EXPECT_NEAR(q.Z, ref[i][2], 1e-8) << s.Mode;
      if (s.Mode == 1) {
        CCoordinateCalculate_SevenParameter seven;
        seven.SetParameter(s);
        const XYZCoord p = seven.CalculateCoordinate_Back(q);
        EXPECT_NEAR(p.X, pts[i].X, 1e-8);
        EXPECT_NEAR(p.Y, pts[i].Y, 1e-8);
        EXPECT_NEAR(p.Z, pts[i].Z, 1e-8);
      }
    }
  }
}

TEST(ConvertChain, ReExpressionAndUseFlags) {
  CCoordinateConvert c;
  // Transverse Mercator with a false easting of 500000 about 117°, and no datum steps.
  c.SetProjection(0, 0.0, 500000.0, 117.0 * kDeg, 1.0, 0, 0, 0, 0);
  const BLHCoord p{36.5, 117.8, 100.0};
  xyhCoord a, b;
  c.BLHToxyh(p, a);
  c.SetSevenParameter(1, 0, 0, 0, 0, 0, 0, 0);
  c.BLHToxyh(p, b);
  EXPECT_GT(std::fabs(a.x - b.x), 1.0);  // WGS 84 vs Beijing54 latitude differ
  // BLHToBLH re-expresses even with the shift off.
  c.SetSevenParameter(0, 0, 0, 0, 0, 0, 0, 0);
  double B, L, H;
  c.BLHToBLH(p.B * kDeg, p.L * kDeg, p.H, B, L, H);
  EXPECT_GT(std::fabs(B - p.B * kDeg), 1e-7);
  // The doubles form keeps Mode; a reset keeps Mode too.
  CoordinateSystem_SevenParameter s;
  s.Mode = 1;
  c.SetSevenParameter(s);
  c.SetSevenParameter(1, 1, 2, 3, 0, 0, 0, 0);
  EXPECT_EQ(c.GetSevenParameter().Mode, 1);
  c.InitializeParameter();
  EXPECT_EQ(c.GetSevenParameter().Mode, 1);
  EXPECT_EQ(c.GetSevenParameter().Use, 0);
  // Ellipsoid names: the doubles form of the destination clears the name,
  // that of the source keeps it.
  c.SetDestinationEllipsoid(6378140.0, 298.257);
  EXPECT_TRUE(c.GetDestinationEllipsoid().Name.IsEmpty());
  c.SetSouceEllipsoid(6378137.0, 298.257223563);
  EXPECT_EQ(c.GetSouceEllipsoid().Name, CString(u"WGS84"));
  // A four-parameter record with Ck 1, Ca 0 shifts by Cx, Cy whatever the origin.
  c.InitializeParameter();
  c.SetFourParameter(1, 10.0, -20.0, 0.0, 1.0, 12345.0, -999.0);
  double x, y, h;
  c.xyhToxyh(1000.0, 2000.0, 5.0, x, y, h);
  EXPECT_EQ(x, 1010.0);
  EXPECT_EQ(y, 1980.0);
  // Ck 0 is guarded in the back step: numbers, not infinities.
  c.SetFourParameter(1, 10.0, -20.0, 0.1, 0.0, 0.0, 0.0);
  c.SetProjection(0, 0.0, 500000.0, 117.0 * kDeg, 1.0, 0, 0, 0, 0);
  c.xyhToBLH(4000000.0, 500000.0, 10.0, B, L, H);
  EXPECT_TRUE(std::isfinite(B) && std::isfinite(L) && std::isfinite(H));
  // A fresh converter projects on WGS 84 in BLH2xyh, on Beijing54 in BLHToxyh.
  CCoordinateConvert f;
  f.SetProjection(0, 0.0, 500000.0, 117.0 * kDeg, 1.0, 0, 0, 0, 0);
  double x1, y1, h1, x2, y2, h2;
  f.BLH2xyh(36.5 * kDeg, 117.8 * kDeg, 0, x1, y1, h1);
  f.BLHToxyh(36.5 * kDeg, 117.8 * kDeg, 0, x2, y2, h2);
  EXPECT_GT(std::fabs(x1 - x2), 1.0);
  // A reset converter has no scale: the back chain gives zeros, not NaN.
  CCoordinateConvert r;
  r.xyhToBLH(4000000.0, 500000.0, 10.0, B, L, H);
  EXPECT_TRUE(std::isfinite(B) && std::isfinite(L) && std::isfinite(H));
}

// A geoid that loads replaces the correction's Dh in the height. A geoid that fails to load leaves
// the other steps in force.
TEST(ConvertChain, GeoidReplacesHeightsOnlyWhenItDeliversAValue) {
  platform::testing::TempDir dir;
  const geotest::Grid g = GeoidGrid();
  geotest::WriteGGF(dir / "g.ggf", g, geotest::RowOrder::FromNorth);
  CCoordinateConvert c;
  c.SetProjection(0, 0.0, 500000.0, 117.0 * kDeg, 1.0, 0, 0, 0, 0);
  c.SetCorrectPar(1, 0, 0, 3.0);
  // With rows from the north, row 24 is 42 - 24·0.25 = 36° and column 20 is 112 + 20·0.25 = 117°.
  // The point lies on a node, so N needs no interpolation.
  const BLHCoord p{36.0, 117.0, 100.0};  // on a node: N = g.at(24, 20)
  const double N = g.at(24, 20);
  xyhCoord xyh;
  const std::string path = (dir / "g.ggf").string();
  const CString cpath(std::u16string(path.begin(), path.end()));
  EXPECT_EQ(c.SetGeoidFile(cpath), 1);
  c.SetGeoidPar(1, 0, cpath);
  c.BLHToxyh(p, xyh);
  EXPECT_NEAR(xyh.h, 100.0 - N, 1e-6);
  BLHCoord back;
  c.xyhToBLH(xyh, back);
  EXPECT_NEAR(back.H, 100.0, 1e-6);
  // Missing file, or a mode that names no method: the other steps stand.
  for (auto [file, mode] : {std::pair{CString(u"/nonexistent/x.ggf"), 0}, std::pair{cpath, 7}}) {
    c.SetGeoidPar(1, mode, file);
    c.BLHToxyh(p, xyh);
    // 100 plus the correction's Dh of 3.
    EXPECT_NEAR(xyh.h, 103.0, 1e-9);
  }
  // Outside the grid the outside value is used.
  c.SetGeoidPar(1, 0, cpath);
  // Latitude 10 lies south of the grid, so N is the outside value -999, and h - N = 100 + 999.
  c.BLHToxyh(BLHCoord{10.0, 117.0, 100.0}, xyh);
  EXPECT_NEAR(xyh.h, 100.0 + 999.0, 1e-9);
}
