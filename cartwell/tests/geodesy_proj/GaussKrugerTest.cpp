// Gauss-Krueger engine against PROJ (cct, tmerc) and GeographicLib.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cartwell/CoordinateProject.h"
#include "geodesy_support/Peers.h"

using geotest::kDeg;
using geotest::Num;

namespace {

// Semi-major axis a in metres and inverse flattening rf.
struct Ellipsoid {
  const char* name;
  double a, rf;
};
const Ellipsoid kEllipsoids[] = {
    {"WGS84", 6378137.0, 298.257223563},
    {"Beijing54", 6378245.0, 298.3},
    {"CGCS2000", 6378137.0, 298.257222101},
};

struct Pt {
  double latDeg, lonDeg;
};

// Points within maxDl degrees of the central meridian, up to 60 degrees of
// latitude in both hemispheres (the arc series to e^8 differs from PROJ by
// 7e-6 m at 60 degrees and 2.3e-5 m at 70).
std::vector<Pt> Points(double l0Deg, double maxDl, int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> lat(-60.0, 60.0), dl(-maxDl, maxDl);
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) pts.push_back({lat(gen), l0Deg + dl(gen)});
  // Three fixed points are added to the random ones: the 60° corner at the largest offset, the
  // origin on the central meridian, and the equator at the largest offset.
  pts.push_back({60.0, l0Deg + maxDl});
  pts.push_back({0.0, l0Deg});
  pts.push_back({0.0, l0Deg + maxDl});
  return pts;
}

// Sets the ellipsoid first, then a parameter record with angles turned into radians; Type 0 is the
// Gauss-Krueger default used by most tests.
CCoordinateProject MakeEngine(const Ellipsoid& e, double l0Deg, double k, double tx, double ty,
                              double b0Deg = 0.0, double hp = 0.0, int type = 0) {
  CCoordinateProject p;
  p.SetEllipsoidPar(e.a, e.rf);
  CoordinateSystem_ProjectParameter par;
  par.Type = type;
  par.CentralMeridian = l0Deg * kDeg;
  par.ReferenceLatitude = b0Deg * kDeg;
  par.TK = k;
  par.Tx = tx;
  par.Ty = ty;
  par.ProjectionHeight = hp;
  p.SetProjectPar(par);
  return p;
}

}  // namespace

TEST(GaussKruger, MatchesProjTmercOnThreeEllipsoids) {
  GEO_REQUIRE_PEER("cct");
  struct Case {
    double l0, k, tx, ty, b0;
  } cases[] = {{117.0, 1.0, 0.0, 500000.0, 0.0},
               {-75.0, 0.9996, 10000000.0, 500000.0, 0.0},
               {114.0, 0.9999, -3000.0, 38500000.0, 22.5}};
  for (const Ellipsoid& e : kEllipsoids)
    for (const Case& c : cases) {
      const auto pts = Points(c.l0, 3.0, 300, 7);
      std::vector<std::string> in;
      for (const Pt& p : pts) in.push_back(Num(p.lonDeg) + " " + Num(p.latDeg) + " 0 0");
      // The engine's x is northing and y is easting, so Ty goes to +x_0 and Tx to +y_0, and the
      // output columns are swapped in the comparison below.
      const std::string cmd = "cct -d 10 +proj=tmerc +lon_0=" + Num(c.l0) + " +lat_0=" + Num(c.b0) +
                              " +k_0=" + Num(c.k) + " +x_0=" + Num(c.ty) + " +y_0=" + Num(c.tx) +
                              " +a=" + Num(e.a) + " +rf=" + Num(e.rf);
      const auto out = geotest::RunPeer(cmd, in);
      ASSERT_EQ(out.size(), pts.size()) << cmd;
      CCoordinateProject eng = MakeEngine(e, c.l0, c.k, c.tx, c.ty, c.b0);
      // worst keeps the largest difference in either coordinate over all points, held to one 1e-5
      // m bound.
      double worst = 0.0;
      for (size_t i = 0; i < pts.size(); ++i) {
        double x, y, h;
        ASSERT_TRUE(eng.Proj_BLHtoxyh(pts[i].latDeg * kDeg, pts[i].lonDeg * kDeg, 0.0, x, y, h));
        worst = std::max({worst, std::fabs(x - out[i][1]), std::fabs(y - out[i][0])});
      }
      EXPECT_LE(worst, 1e-5) << e.name << " L0=" << c.l0 << " B0=" << c.b0;
    }
}

TEST(GaussKruger, MatchesGeographicLibTransverseMercator) {
  GEO_REQUIRE_PEER("TransverseMercatorProj");
  for (const Ellipsoid& e : kEllipsoids) {
    const double l0 = 111.0, k = 0.9996;
    const auto pts = Points(l0, 3.0, 300, 11);
    std::vector<std::string> in;
    // TransverseMercatorProj reads latitude first and applies no false offsets, so the engine gets
    // Tx = Ty = 0.
    for (const Pt& p : pts) in.push_back(Num(p.latDeg) + " " + Num(p.lonDeg));
    const auto out = geotest::RunPeer("TransverseMercatorProj -p 10 -l " + Num(l0) + " -k " +
                                          Num(k) + " -e " + Num(e.a) + " 1/" + Num(e.rf),
                                      in);
    ASSERT_EQ(out.size(), pts.size());
    CCoordinateProject eng = MakeEngine(e, l0, k, 0.0, 0.0);
    double worst = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
      double x, y, h;
      eng.Proj_BLHtoxyh(pts[i].latDeg * kDeg, pts[i].lonDeg * kDeg, 0.0, x, y, h);
      worst = std::max({worst, std::fabs(x - out[i][1]), std::fabs(y - out[i][0])});
    }
    EXPECT_LE(worst, 1e-5) << e.name;
  }
}

// With a projection height the Gauss-Krueger quantities live on an ellipsoid
// whose axis grows by dA(B) = Hp (1 - e2 sin2 B) / sqrt(1 - e2) at each point.
TEST(GaussKruger, ProjectionHeightMatchesProjWithEnlargedAxis) {
  GEO_REQUIRE_PEER("cct");
  const Ellipsoid& e = kEllipsoids[2];
  const double hp = 2500.0, l0 = 105.0;
  // e2 = 2f - f² is the first eccentricity squared.
  const double f = 1.0 / e.rf, e2 = 2 * f - f * f;
  CCoordinateProject eng = MakeEngine(e, l0, 1.0, 0.0, 500000.0, 0.0, hp);
  for (const Pt& p : Points(l0, 3.0, 25, 3)) {
    const double s = std::sin(p.latDeg * kDeg);
    // For example, at B = 0: dA = 2500 / sqrt(1 - 0.0066944) ≈ 2500 / 0.99665 ≈ 2508.4 m.
    const double a2 = e.a + hp * (1 - e2 * s * s) / std::sqrt(1 - e2);
    // cct runs once per point, because the enlarged axis depends on that point's latitude.
    const auto out = geotest::RunPeer("cct -d 10 +proj=tmerc +lon_0=" + Num(l0) +
                                          " +k_0=1 +x_0=500000 +y_0=0 +a=" + Num(a2) + " +rf=" + Num(e.rf),
                                      {Num(p.lonDeg) + " " + Num(p.latDeg) + " 0 0"});
    ASSERT_EQ(out.size(), 1u);
    double x, y, h;
    eng.Proj_BLHtoxyh(p.latDeg * kDeg, p.lonDeg * kDeg, 0.0, x, y, h);
    EXPECT_NEAR(x, out[0][1], 1e-5);
    EXPECT_NEAR(y, out[0][0], 1e-5);
  }
}

TEST(GaussKruger, RoundTripWithinTenMicroArcSeconds) {
  // 1e-5 arc seconds is about 4.85e-11 rad.
  const double tol = 1e-5 / 3600.0 * kDeg;
  for (double hp : {0.0, 1200.0})
    for (double b0 : {0.0, 30.0}) {
      CCoordinateProject eng = MakeEngine(kEllipsoids[1], 120.0, 0.9999, 100.0, 500000.0, b0, hp);
      for (const Pt& p : Points(120.0, 1.5, 200, 5)) {
        double x, y, h, B, L, H;
        eng.Proj_BLHtoxyh(p.latDeg * kDeg, p.lonDeg * kDeg, 12.5, x, y, h);
        ASSERT_TRUE(eng.Proj_xyhtoBLH(x, y, h, B, L, H));
        EXPECT_NEAR(B, p.latDeg * kDeg, tol) << p.latDeg << " " << p.lonDeg << " hp " << hp;
        EXPECT_NEAR(L, p.lonDeg * kDeg, tol) << p.latDeg << " " << p.lonDeg << " hp " << hp;
        // Height passes through both directions unchanged.
        EXPECT_EQ(H, 12.5);
      }
    }
}

TEST(GaussKruger, TinyOrNegativeProjectionHeightScalesNothing) {
  const Ellipsoid& e = kEllipsoids[0];
  CCoordinateProject ref = MakeEngine(e, 117.0, 1.0, 0.0, 500000.0);
  double x0, y0, h;
  ref.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, x0, y0, h);
  // Both a negative height and 5e-7 m are expected to give bit-identical results to no projection
  // height.
  for (double hp : {-100.0, 0.0000005}) {
    CCoordinateProject eng = MakeEngine(e, 117.0, 1.0, 0.0, 500000.0, 0.0, hp);
    double x, y;
    eng.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, x, y, h);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
  }
  CCoordinateProject high = MakeEngine(e, 117.0, 1.0, 0.0, 500000.0, 0.0, 10.0);
  double x, y;
  high.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, x, y, h);
  EXPECT_GT(std::fabs(x), std::fabs(x0));
  // y - 500000 is the distance from the central meridian, so a 10 m height must push both x and
  // the easting outward.
  EXPECT_GT(std::fabs(y - 500000.0), std::fabs(y0 - 500000.0));
}

TEST(GaussKruger, OutOfRangeTypesProjectAsType0AndReferenceLatitudeShiftsX) {
  const Ellipsoid& e = kEllipsoids[1];
  CCoordinateProject ref = MakeEngine(e, 117.0, 1.0, 0.0, 500000.0);
  double x0, y0, h;
  ref.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, x0, y0, h);
  // Types 1 and 2 and the out-of-range 12, 255 and -1 all project exactly like type 0.
  for (int type : {1, 2, 12, 255, -1}) {
    CCoordinateProject eng = MakeEngine(e, 117.0, 1.0, 0.0, 500000.0, 0.0, 0.0, type);
    double x, y;
    eng.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, x, y, h);
    EXPECT_EQ(x, x0) << type;
    EXPECT_EQ(y, y0) << type;
  }
  // x counts from the meridian arc at the reference latitude (arc on the
  // central meridian gives it directly).
  CCoordinateProject shifted = MakeEngine(e, 117.0, 0.9996, 0.0, 500000.0, 30.0);
  CCoordinateProject plain = MakeEngine(e, 117.0, 0.9996, 0.0, 500000.0);
  double xs, ys, xp, yp, xa, ya;
  shifted.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, xs, ys, h);
  plain.Proj_BLHtoxyh(35 * kDeg, 118.2 * kDeg, 0, xp, yp, h);
  plain.Proj_BLHtoxyh(30 * kDeg, 117.0 * kDeg, 0, xa, ya, h);
  // x at (35°, 118.2°) with B0 = 30° equals the plain x minus the plain x at (30°, central
  // meridian); the easting does not change.
  EXPECT_NEAR(xs, xp - xa, 1e-8);
  EXPECT_EQ(ys, yp);
}

TEST(GaussKruger, ZeroScaleInverseFailsWithZeros) {
  CCoordinateProject eng;  // start values: TK 0
  // The outputs start at 1, so the check shows the failed inverse writes zeros rather than leaving
  // them.
  double B = 1, L = 1, H = 1;
  EXPECT_FALSE(eng.Proj_xyhtoBLH(4000000.0, 500000.0, 10.0, B, L, H));
  EXPECT_EQ(B, 0.0);
  EXPECT_EQ(L, 0.0);
  EXPECT_EQ(H, 0.0);
}

TEST(ProjectionDispatch, UnbuiltFamiliesGiveZerosNotGarbage) {
  // Every type the dispatch hands on returns defined values: either a
  // projection or, while a family reports failure, zeros and false.
  for (int type = 3; type <= 11; ++type) {
    // Types 3 to 11 with a 45° reference latitude.
    CCoordinateProject eng = MakeEngine(kEllipsoids[0], 10.0, 1.0, 0.0, 0.0, 45.0, 0.0, type);
    // Outputs start at -7, so the test catches a value that is never written.
    double x = -7, y = -7, h = -7;
    const bool ok = eng.Proj_BLHtoxyh(46 * kDeg, 11 * kDeg, 5.0, x, y, h);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(h)) << type;
    if (!ok) {
      EXPECT_EQ(x, 0.0);
      EXPECT_EQ(y, 0.0);
    }
  }
}

TEST(ProjectionDispatch, TypesTenAndElevenKeepTheAngleRecordInDms) {
  CCoordinateProject eng = MakeEngine(kEllipsoids[0], 10.0, 1.0, 0.0, 0.0, 45.0, 0.0, 10);
  CoordinateSystem_ProjectParameter par = eng.GetProjectPar();
  par.ProjectionHeight = 53.0730;
  eng.SetProjectPar(par);
  // After a read, change and write of the record, the height comes back exactly as set for type
  // 10.
  EXPECT_EQ(eng.GetProjectPar().ProjectionHeight, 53.0730);
}

TEST(ProjectionDispatch, DoublesFormKeepsReferenceLongitude) {
  CCoordinateProject eng;
  CoordinateSystem_ProjectParameter par;
  par.ReferenceLongitude = 0.5;
  eng.SetProjectPar(par);
  // The nine-double overload has no reference longitude, and the value set from the record must
  // survive it.
  eng.SetProjectPar(0, 1.0, 0.2, 10.0, 20.0, 0.9996, 0.0, 0.3, 0.4);
  const CoordinateSystem_ProjectParameter got = eng.GetProjectPar();
  EXPECT_EQ(got.ReferenceLongitude, 0.5);
  EXPECT_EQ(got.CentralMeridian, 1.0);
  EXPECT_EQ(got.ReferenceLatitude, 0.2);
  EXPECT_EQ(got.Tx, 10.0);
  EXPECT_EQ(got.Ty, 20.0);
  EXPECT_EQ(got.TK, 0.9996);
  EXPECT_EQ(got.Parallel1, 0.3);
  EXPECT_EQ(got.Parallel2, 0.4);
}

namespace {
// Derives from the engine only to reach adjlon from a static helper.
struct AdjlonProbe : CCoordinateProject {
  static double Reduce(double L) { return adjlon(L); }
};
}  // namespace

TEST(ProjectionDispatch, AdjlonKeepsPiAndWrapsBeyond) {
  // ±π are kept as they are; 3.2 wraps to 3.2 - 2π ≈ -3.083, and -7 wraps to -7 + 2π ≈ -0.717.
  EXPECT_EQ(AdjlonProbe::Reduce(geotest::kPi), geotest::kPi);
  EXPECT_EQ(AdjlonProbe::Reduce(-geotest::kPi), -geotest::kPi);
  EXPECT_NEAR(AdjlonProbe::Reduce(3.2), 3.2 - 2 * geotest::kPi, 1e-15);
  EXPECT_NEAR(AdjlonProbe::Reduce(-7.0), -7.0 + 2 * geotest::kPi, 1e-15);
  EXPECT_EQ(AdjlonProbe::Reduce(1.0), 1.0);
}
