// Edge cases of the dispatch projections: Mercator, the Lambert conics, the
// oblique Mercator and the stereographic types, at the engine and at their
// own set-up and conversion members.
#include <gtest/gtest.h>

#include <cmath>

#include "cartwell/CoordinateProject.h"
#include "projections/ProjectionPeers.h"

using projtest::kDeg;
using projtest::kPi;

namespace {

const double kA = 6378137.0, kRf = 298.257223563, kF = 1.0 / kRf;
const double kMaxLat = 1.5707914786580854;

CCoordinateProject Engine(int type, double cmDeg, double refLatDeg, double tx, double ty, double tk,
                          double ph = 0, double p1Deg = 0, double p2Deg = 0, double a = kA,
                          double rf = kRf) {
  CCoordinateProject p;
  p.SetEllipsoidPar(a, rf);
  CoordinateSystem_ProjectParameter par;
  par.Type = type;
  par.CentralMeridian = cmDeg * kDeg;
  par.ReferenceLatitude = refLatDeg * kDeg;
  par.Tx = tx;
  par.Ty = ty;
  par.TK = tk;
  par.ProjectionHeight = ph;
  par.Parallel1 = p1Deg * kDeg;
  par.Parallel2 = p2Deg * kDeg;
  p.SetProjectPar(par);
  return p;
}

struct Mask {
  const char* what;
  long got, want;
};

}  // namespace

// ---- Mercator ---------------------------------------------------------------

TEST(Mercator, ScaleReplacesTheEngineScaleFactor) {
  CCoordinateProject eng = Engine(5, 20, 30, 1000, 2000, 0.5);
  double x, y, h;
  ASSERT_TRUE(eng.Proj_BLHtoxyh(0, 20 * kDeg, 0, x, y, h));
  const double es = 2 * kF - kF * kF, s = std::sin(30 * kDeg);
  EXPECT_NEAR(eng.GetProjectPar().TK, std::cos(30 * kDeg) / std::sqrt(1 - es * s * s), 1e-15);
  // The origin of the northings stays on the equator.
  EXPECT_NEAR(x, 1000, 1e-9);
  EXPECT_NEAR(y, 2000, 1e-9);
  // A new record brings its own scale back.
  CoordinateSystem_ProjectParameter par = eng.GetProjectPar();
  par.TK = 0.5;
  eng.SetProjectPar(par);
  EXPECT_EQ(eng.GetProjectPar().TK, 0.5);
  // A refused set-up leaves scale 0 and no coordinates.
  CCoordinateProject bad = Engine(5, 20, 30, 1000, 2000, 1.0, 0, 0, 0, kA, 200.0);
  EXPECT_FALSE(bad.Proj_BLHtoxyh(0.1, 0.4, 0, x, y, h));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(bad.GetProjectPar().TK, 0.0);
}

TEST(Mercator, MasksAndLimits) {
  CCoordinateProject p;
  double k = -1, e = -1, n = -1, lat, lon;
  ASSERT_EQ(p.Set_Mercator_Parameters(kA, kF, 0, 0, 0, 0, k), 0);
  EXPECT_EQ(k, 1.0);
  EXPECT_EQ(p.Convert_Geodetic_To_Mercator(89.9998 * kDeg, 0, e, n), 0x01);
  EXPECT_EQ(e, -1);
  EXPECT_EQ(p.Convert_Geodetic_To_Mercator(kMaxLat, 0, e, n), 0);
  const double nMax = n;
  EXPECT_EQ(p.Convert_Mercator_To_Geodetic(0, nMax * 1.02, lat, lon), 0x08);
  EXPECT_EQ(p.Convert_Mercator_To_Geodetic(0, nMax, lat, lon), 0);
  // A refused set-up does not hand a scale back.
  k = -1;
  const Mask masks[] = {
      {"phi0", p.Set_Mercator_Parameters(kA, kF, 89.9998 * kDeg, 0, 0, 0, k), 0x10},
      {"lambda0", p.Set_Mercator_Parameters(kA, kF, 0, 6.3, 0, 0, k), 0x20},
      {"a", p.Set_Mercator_Parameters(0, kF, 0, 0, 0, 0, k), 0x40},
      {"1/f 200", p.Set_Mercator_Parameters(kA, 1 / 200.0, 0, 0, 0, 0, k), 0x80},
      {"1/f 250 passes", p.Set_Mercator_Parameters(kA, 1 / 250.0, 0, 0, 0, 0, k), 0},
      {"lon", p.Convert_Geodetic_To_Mercator(0, -3.2, e, n), 0x02},
      {"easting", p.Convert_Mercator_To_Geodetic(3e7, 0, lat, lon), 0x04},
  };
  for (const Mask& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
  // The range is measured from the false origin, whatever its size.
  ASSERT_EQ(p.Set_Mercator_Parameters(kA, kF, 0, 0, 5e7, -5e7, k), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Mercator(80 * kDeg, 170 * kDeg, e, n), 0);
  EXPECT_EQ(p.Convert_Mercator_To_Geodetic(e, n, lat, lon), 0);
  EXPECT_NEAR(lat, 80 * kDeg, 1e-9);
  for (double rf : {250.0, 350.0}) {
    ASSERT_EQ(p.Set_Mercator_Parameters(kA, 1 / rf, 0.3, 0.2, 0, 0, k), 0);
    ASSERT_EQ(p.Convert_Geodetic_To_Mercator(-1.2, -2.9, e, n), 0);
    ASSERT_EQ(p.Convert_Mercator_To_Geodetic(e, n, lat, lon), 0);
    EXPECT_NEAR(lat, -1.2, 1e-9);
    EXPECT_NEAR(lon, -2.9, 1e-9);
  }
}

// ---- Lambert ----------------------------------------------------------------

TEST(Lambert, OneParallelCases) {
  CCoordinateProject p;
  double e = -1, n = -1, lat, lon;
  // Before any set-up: the one-parallel projection at 45 degrees, scale 1,
  // and the two-parallel one at 40/50 with its false origin at 45 degrees.
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_1(45 * kDeg, 0, e, n), 0);
  EXPECT_NEAR(n, 0.0, 1e-9);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_1(kPi / 2, 0, e, n), 0);
  EXPECT_NEAR(n, 6388838.2901212, 1e-6);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert(45 * kDeg, 0, e, n), 0);
  EXPECT_NEAR(n, 0.0, 1e-6);
  e = n = -1;
  const Mask masks[] = {
      {"phi0 = 0", p.Set_Lambert_1_Parameters(kA, kF, 0, 0, 0, 0, 1), 0x10},
      {"phi0 beyond", p.Set_Lambert_1_Parameters(kA, kF, kPi / 2, 0, 0, 0, 1), 0x10},
      {"lambda0", p.Set_Lambert_1_Parameters(kA, kF, 0.5, -3.2, 0, 0, 1), 0x20},
      {"k0 0.29", p.Set_Lambert_1_Parameters(kA, kF, 0.5, 0, 0, 0, 0.29), 0x40},
      {"a", p.Set_Lambert_1_Parameters(0, kF, 0.5, 0, 0, 0, 1), 0x80},
      {"1/f", p.Set_Lambert_1_Parameters(kA, 1 / 350.1, 0.5, 0, 0, 0, 1), 0x100},
      {"k0 3.0 passes", p.Set_Lambert_1_Parameters(kA, kF, 0.5, 0, 0, 0, 3.0), 0},
  };
  for (const Mask& m : masks) EXPECT_EQ(m.got, m.want) << m.what;

  ASSERT_EQ(p.Set_Lambert_1_Parameters(kA, kF, 45 * kDeg, 0, 100, 200, 1.0), 0);
  double eo, no;
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_1(45 * kDeg, 0, eo, no), 0);
  EXPECT_NEAR(no, 200, 1e-9);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_1(kPi / 2, 0.3, e, n), 0);
  EXPECT_EQ(e, 100);
  const double rhoOrigin = n - 200;
  EXPECT_GT(rhoOrigin, 6e6);
  e = n = -1;
  EXPECT_EQ(p.Convert_Geodetic_To_Lambert_1(-kPi / 2, 0.3, e, n), 0x01);
  EXPECT_EQ(e, -1);
  // Longitudes just beyond pi come back as pi; near 0 as 0.
  ASSERT_EQ(p.Set_Lambert_1_Parameters(kA, kF, 45 * kDeg, kPi - 1e-6, 0, 0, 1.0), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_1(0.8, kPi - 1e-6 + 3e-6, e, n), 0);
  ASSERT_EQ(p.Convert_Lambert_1_To_Geodetic(e, n, lat, lon), 0);
  EXPECT_EQ(lon, kPi);
  ASSERT_EQ(p.Set_Lambert_1_Parameters(kA, kF, 45 * kDeg, 0, 0, 0, 1.0), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_1(0.8, 1e-7, e, n), 0);
  ASSERT_EQ(p.Convert_Lambert_1_To_Geodetic(e, n, lat, lon), 0);
  EXPECT_EQ(lon, 0.0);
  EXPECT_EQ(p.Convert_Lambert_1_To_Geodetic(4.1e7, 0, lat, lon), 0x04);
}

TEST(Lambert, TwoParallelCases) {
  CCoordinateProject p;
  double e, n, lat, lon;
  ASSERT_EQ(p.Set_Lambert_2_Parameters(kA, kF, 35 * kDeg, 0.2, 30 * kDeg, 60 * kDeg, 1000, 2000), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_2(35 * kDeg, 0.2, e, n), 0);
  EXPECT_NEAR(e, 1000, 1e-9);
  EXPECT_NEAR(n, 2000, 1e-6);
  // Equal parallels: a tangent cone, northings still counted from the false origin.
  ASSERT_EQ(p.Set_Lambert_2_Parameters(kA, kF, 35 * kDeg, 0, 40 * kDeg, 40 * kDeg, 0, 0), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_2(35 * kDeg, 0, e, n), 0);
  EXPECT_NEAR(n, 0, 1e-6);
  const Mask masks[] = {
      {"opposite", p.Set_Lambert_2_Parameters(kA, kF, 0, 0, 30 * kDeg, -30 * kDeg, 0, 0), 0x400},
      {"both zero", p.Set_Lambert_2_Parameters(kA, kF, 0, 0, 0, 0, 0, 0), 0xC00},
      {"phi1", p.Set_Lambert_2_Parameters(kA, kF, 0, 0, kPi / 2, 0.5, 0, 0), 0x10},
      {"phi2", p.Set_Lambert_2_Parameters(kA, kF, 0, 0, 0.5, -kPi / 2, 0, 0), 0x20},
      {"lambda0", p.Set_Lambert_2_Parameters(kA, kF, 0, 6.3, 0.5, 0.6, 0, 0), 0x80},
      {"a", p.Set_Lambert_2_Parameters(-1, kF, 0, 0, 0.5, 0.6, 0, 0), 0x100},
      {"1/f", p.Set_Lambert_2_Parameters(kA, 1 / 249.0, 0, 0, 0.5, 0.6, 0, 0), 0x200},
      {"lat", p.Convert_Geodetic_To_Lambert_2(1.6, 0, e, n), 0x1},
      {"lon", p.Convert_Geodetic_To_Lambert_2(0.5, 6.3, e, n), 0x2},
  };
  for (const Mask& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
  // Round trips at the limits of the flattening.
  for (double rf : {250.0, 350.0}) {
    ASSERT_EQ(p.Set_Lambert_2_Parameters(kA, 1 / rf, 0.6, -0.3, 0.5, 0.9, 500, -300), 0);
    ASSERT_EQ(p.Convert_Geodetic_To_Lambert_2(1.1, 0.4, e, n), 0);
    ASSERT_EQ(p.Convert_Lambert_2_To_Geodetic(e, n, lat, lon), 0);
    EXPECT_NEAR(lat, 1.1, 1e-9);
    EXPECT_NEAR(lon, 0.4, 1e-9);
  }
  // A pole on the far side of the cone has no image: the failure is passed on.
  e = -1;
  EXPECT_EQ(p.Convert_Geodetic_To_Lambert_2(-kPi / 2, 0.4, e, n), 0x1);
  EXPECT_EQ(e, -1);
}

TEST(Lambert, RefusedEquivalentProjectionIsReportedAndNotUsed) {
  // -80/81 degrees reduce to an equivalent one-parallel projection with a
  // scale of 0.17, which the one-parallel set-up refuses.
  CCoordinateProject p;
  ASSERT_EQ(p.Set_Lambert_2_Parameters(kA, kF, 0.6, 0, 0.5, 0.9, 0, 0), 0);
  double e0, n0;
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_2(0.7, 0.1, e0, n0), 0);
  EXPECT_EQ(p.Set_Lambert_2_Parameters(kA, kF, 0, 0, -80 * kDeg, 81 * kDeg, 0, 0),
            CLambertProjection::kEquivalentRefused);
  EXPECT_EQ(p.Set_Lambert_Parameters(kA, kF, 0, 0, -80 * kDeg, 81 * kDeg, 0, 0),
            CLambertProjection::kEquivalentRefused);
  double v[8];
  p.Get_Lambert_Parameters(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(v[4], 0.5);  // the earlier set-up is still in force, whole
  double e, n;
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert_2(0.7, 0.1, e, n), 0);
  EXPECT_EQ(e, e0);
  EXPECT_EQ(n, n0);
  // The engine gives no coordinates for such a record.
  CCoordinateProject eng = Engine(7, 0, 0, 0, 0, 1, 0, -80, 81);
  double x = 1, y = 1, h;
  EXPECT_FALSE(eng.Proj_BLHtoxyh(0.7, 0.1, 0, x, y, h));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  // Likewise a one-parallel record the set-up refuses.
  CCoordinateProject eng6 = Engine(6, 0, 0, 0, 0, 1);
  EXPECT_FALSE(eng6.Proj_BLHtoxyh(0.7, 0.1, 0, x, y, h));
  EXPECT_EQ(x, 0.0);
}

// ---- oblique Mercator (types 10 and 11) ---------------------------------------

TEST(ObliqueMercatorRSO, CentreAndTypes) {
  double x10, y10, x11, y11, h;
  CCoordinateProject t10 = Engine(10, 110, 0, 100, 200, 0.9999, 30.0);
  CCoordinateProject t11 = Engine(11, 110, 0, 100, 200, 0.9999, 30.0);
  ASSERT_TRUE(t10.Proj_BLHtoxyh(0.02, 110.3 * kDeg, 0, x10, y10, h));
  ASSERT_TRUE(t11.Proj_BLHtoxyh(0.02, 110.3 * kDeg, 0, x11, y11, h));
  EXPECT_EQ(x10, x11);
  EXPECT_EQ(y10, y11);
  // phic = 0: the centre is the natural origin.
  ASSERT_TRUE(t10.Proj_BLHtoxyh(0, 110 * kDeg, 0, x10, y10, h));
  EXPECT_NEAR(x10, 100, 1e-8);
  EXPECT_NEAR(y10, 200, 1e-8);
  // phic != 0: the centre sits w along the grid's turn from the false origin.
  CCoordinateProject p;
  const double phic = 4 * kDeg, alphac = 53.3158 * kDeg;
  p.SetObliqueMercatorRSO(kA, kF, phic, 115 * kDeg, alphac, 0, 0, 0.99984);
  const double es = 2 * kF - kF * kF;
  const double B = std::sqrt(1 + es * std::pow(std::cos(phic), 4) / (1 - es));
  const double A = kA * B * 0.99984 * std::sqrt(1 - es) / (1 - es * std::pow(std::sin(phic), 2));
  const double D = B * std::sqrt(1 - es) / (std::cos(phic) * std::sqrt(1 - es * std::pow(std::sin(phic), 2)));
  const double g0 = std::asin(std::sin(alphac) / D);
  EXPECT_NEAR(p.Gamma0(), g0, 1e-15);
  const double w = A / B * std::atan(std::sqrt(D * D - 1) / std::cos(alphac));
  double e, n;
  ASSERT_EQ(p.convertFromGeodetic(phic, 115 * kDeg, &e, &n), 0);
  EXPECT_NEAR(e, w * std::sin(g0), 1e-6);
  EXPECT_NEAR(n, w * std::cos(g0), 1e-6);
  // The inverse takes the northing first.
  double lat, lon, lat2, lon2;
  ASSERT_EQ(p.convertToGeodetic(n, e, &lat, &lon), 0);
  EXPECT_NEAR(lat, phic, 1e-12);
  EXPECT_NEAR(lon, 115 * kDeg, 1e-12);
  ASSERT_EQ(p.convertToGeodetic(e, n, &lat2, &lon2), 0);
  EXPECT_GT(std::fabs(lat2 - lat) + std::fabs(lon2 - lon), 1e-6);
  // The poles use their own formulas and stay finite.
  for (double pole : {kPi / 2, -kPi / 2}) {
    ASSERT_EQ(p.convertFromGeodetic(pole, 0.3, &e, &n), 0);
    EXPECT_TRUE(std::isfinite(e) && std::isfinite(n));
  }
}

TEST(ObliqueMercatorRSO, PointAtInfinityAndInverseCleanUp) {
  CCoordinateProject p;
  // phic = 0 and alphac = 0: the central line is the central meridian, and
  // the equator 90 degrees away on the sphere of the projection is at infinity.
  p.SetObliqueMercatorRSO(kA, kF, 0, 0, 0, 500, 600, 1.0);
  const double es = 2 * kF - kF * kF;
  double e = 7, n = 7;
  EXPECT_EQ(p.convertFromGeodetic(0, kPi / 2 * std::sqrt(1 - es), &e, &n), 1);
  EXPECT_EQ(e, 0.0);
  EXPECT_EQ(n, 0.0);
  double lat = 5, lon = 5;
  ASSERT_EQ(p.convertFromGeodetic(1e-8, 0.3, &e, &n), 0);
  ASSERT_EQ(p.convertToGeodetic(n, e, &lat, &lon), 0);
  EXPECT_EQ(lat, 0.0);  // within 2e-7 of the equator
  EXPECT_NEAR(lon, 0.3, 1e-12);
  // SetObliqueMercator moves the second longitude across the antimeridian.
  p.SetObliqueMercator(kA, kF, 45 * kDeg, 179 * kDeg, 40 * kDeg, -179 * kDeg, 50 * kDeg, 0, 0, 1);
  EXPECT_DOUBLE_EQ(p.StoredLambda2(), 181 * kDeg);
}

TEST(ObliqueMercatorRSO, AzimuthIsReadAsDegreesMinutesSeconds) {
  // 53.1858 is 53 degrees 18 minutes 58 seconds.
  CCoordinateProject eng = Engine(10, 115, 4, 0, 0, 0.99984, 53.1858);
  CCoordinateProject p;
  p.SetObliqueMercatorRSO(kA, kF, 4 * kDeg, 115 * kDeg, (53 + 18 / 60.0 + 58 / 3600.0) * kDeg, 0, 0, 0.99984);
  double x, y, h, e, n;
  ASSERT_TRUE(eng.Proj_BLHtoxyh(5 * kDeg, 116 * kDeg, 0, x, y, h));
  ASSERT_EQ(p.convertFromGeodetic(5 * kDeg, 116 * kDeg, &e, &n), 0);
  EXPECT_NEAR(x, n, 1e-6);
  EXPECT_NEAR(y, e, 1e-6);
}

// ---- stereographic types 3 and 4 ----------------------------------------------

TEST(Stereographic, OriginAxesAndScale) {
  for (int type : {3, 4}) {
    for (double lat0 : {52.0, 0.0, -35.0}) {
      SCOPED_TRACE(type * 1000 + lat0);
      CCoordinateProject eng = Engine(type, 5, lat0, 1000, 2000, 0.9999);
      double x, y, h, B, L, H;
      ASSERT_TRUE(eng.Proj_BLHtoxyh(lat0 * kDeg, 5 * kDeg, 0, x, y, h));
      EXPECT_NEAR(x, 1000, 1e-8);
      EXPECT_NEAR(y, 2000, 1e-8);
      ASSERT_TRUE(eng.Proj_xyhtoBLH(1000, 2000, 0, B, L, H));
      EXPECT_NEAR(B, lat0 * kDeg, 1e-10);
      EXPECT_EQ(L, 5 * kDeg);
      double xe, ye, xn, yn;
      eng.Proj_BLHtoxyh(lat0 * kDeg, 6 * kDeg, 0, xe, ye, h);
      eng.Proj_BLHtoxyh((lat0 + 1) * kDeg, 5 * kDeg, 0, xn, yn, h);
      EXPECT_GT(xe, 1000);  // east grows x
      EXPECT_GT(yn, 2000);  // north grows y
      // Doubling the scale doubles every distance from the false origin.
      CCoordinateProject twice = Engine(type, 5, lat0, 1000, 2000, 2 * 0.9999);
      double x2, y2;
      eng.Proj_BLHtoxyh((lat0 + 3) * kDeg, 9 * kDeg, 0, x, y, h);
      twice.Proj_BLHtoxyh((lat0 + 3) * kDeg, 9 * kDeg, 0, x2, y2, h);
      EXPECT_NEAR(x2 - 1000, 2 * (x - 1000), 1e-6);
      EXPECT_NEAR(y2 - 2000, 2 * (y - 2000), 1e-6);
    }
  }
}

TEST(Stereographic, PolarAspectsAndLongitudes) {
  double x, y, h, B, L, H;
  for (double pole : {90.0, -90.0}) {
    CCoordinateProject eng = Engine(3, -45, pole, 3000, 4000, 0.994);
    ASSERT_TRUE(eng.Proj_BLHtoxyh(std::copysign(70.0, pole) * kDeg, -45 * kDeg, 0, x, y, h));
    EXPECT_NEAR(x, 3000, 1e-8);
    // The scale at the pole is k0: a short step from the pole is k0 times the arc.
    ASSERT_TRUE(eng.Proj_BLHtoxyh(std::copysign(89.999, pole) * kDeg, -45 * kDeg, 0, x, y, h));
    const double es = 2 * kF - kF * kF;
    const double polarRadius = kA / std::sqrt(1 - es);  // radius of curvature at the pole
    EXPECT_NEAR(std::fabs(y - 4000) / (0.001 * kDeg * polarRadius), 0.994, 1e-6);
  }
  // A central meridian near pi: inverse longitudes stay within [-pi, pi],
  // and a point across the antimeridian projects the short way round (type
  // 4 scales the longitude on its Gaussian sphere).
  for (int type : {3, 4}) {
    CCoordinateProject eng = Engine(type, 179.5, 40, 0, 0, 1.0);
    ASSERT_TRUE(eng.Proj_BLHtoxyh(40 * kDeg, -179.0 * kDeg, 0, x, y, h));
    ASSERT_TRUE(eng.Proj_xyhtoBLH(x, y, 0, B, L, H));
    EXPECT_NEAR(L, -179.0 * kDeg, 1e-9);
    // A longitude difference beyond pi gives the reduced value's result.
    double x2, y2;
    ASSERT_TRUE(eng.Proj_BLHtoxyh(40 * kDeg, (-179.0 + 360.0) * kDeg, 0, x2, y2, h));
    EXPECT_NEAR(x2, x, 1e-6);
    EXPECT_NEAR(y2, y, 1e-6);
  }
}
