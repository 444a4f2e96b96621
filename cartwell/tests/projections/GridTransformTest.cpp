// Grid-file zone transformation of types 8 and 9: the stereographic step and
// the plane similarity against PROJ's cct, the bicubic grid lookup on small
// grid files written here, and the engine's use of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "cartwell/CoordinateProject.h"
#include "cartwell/GridTransform.h"
#include "projections/ProjectionPeers.h"

using projtest::Box;
using projtest::kDeg;
using projtest::kPi;
using projtest::LatLon;
using projtest::Num;

namespace {

const double kGridTransformA = 6378137.0, kGridTransformRf = 298.257222101;

// A grid file: header of six doubles, then rows from the south, each of C
// nodes with `values` doubles.
void WriteGrd(const std::filesystem::path& path, double q0, double q1, double p0, double p1,
              double dq, double dp, int values,
              const std::function<void(double q, double p, double* out)>& node, int dropBytes = 0) {
  std::vector<double> d = {q0, q1, p0, p1, dq, dp};
  const int C = static_cast<int>((q1 - q0) / dq + 1.5);
  const int R = static_cast<int>((p1 - p0) / dp + 1.5);
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      double v[2] = {0, 0};
      node(q0 + c * dq, p0 + r * dp, v);
      for (int k = 0; k < values; ++k) d.push_back(v[k]);
    }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(d.data()),
          static_cast<std::streamsize>(d.size() * sizeof(double)) - dropBytes);
}

// Smooth quadratic surfaces: the bicubic patch with these derivative
// estimates reproduces them exactly.
double ShiftE(double e, double n) { return 0.3 + 2e-7 * (e - 5e5) - 1e-7 * (n - 5e5) + 3e-13 * (e - 5e5) * (n - 5e5); }
double ShiftN(double e, double n) { return -0.2 + 1e-7 * (e - 5e5) + 4e-13 * (n - 5e5) * (n - 5e5); }
double Zeta(double lon, double lat) { return 30.0 + 0.8 * (lon - 25) - 0.5 * (lat - 46) + 0.02 * (lon - 25) * (lat - 46); }

void WriteAll(const std::filesystem::path& dir, bool withZone30 = true) {
  auto shift = [](double e, double n, double* v) {
    v[0] = ShiftE(e, n);
    v[1] = ShiftN(e, n);
  };
  WriteGrd(dir / "ETRS89_KRASOVSCHI42_2DJ.GRD", 100000, 900000, 0, 800000, 5000, 5000, 2, shift);
  if (withZone30)
    WriteGrd(dir / "ETRS89_Stereo30_2DJ.GRD", 0, 900000, 200000, 900000, 5000, 5000, 2, shift);
  WriteGrd(dir / "EGG97_QGRJ.GRD", 19, 31, 42, 50, 0.1, 0.1, 1,
           [](double lon, double lat, double* v) { v[0] = Zeta(lon, lat); });
}

}  // namespace

TEST(GridTransform, StereographicStepMatchesProjSterea) {
  GEO_REQUIRE_PEER("cct");
  double n, e;
  GridTransform::Stereo_BLtoxy(kGridTransformA, kGridTransformRf, 46 * kDeg, 25 * kDeg, n, e);
  EXPECT_NEAR(e, 500000.0, 1e-9);
  EXPECT_NEAR(n, 500000.0, 1e-9);
  const std::string pipe = "+proj=sterea +lat_0=46 +lon_0=25 +k=0.99975 +x_0=500000 +y_0=500000 +ellps=GRS80";
  const auto pts = Box(43.5, 48.5, 20, 30, 300, 1);
  const auto out = projtest::CctForward(pipe, pts);
  ASSERT_EQ(out.size(), pts.size());
  double worst = 0, worstBack = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    GridTransform::Stereo_BLtoxy(kGridTransformA, kGridTransformRf, pts[i].lat * kDeg, pts[i].lon * kDeg, n, e);
    worst = std::max({worst, std::fabs(e - out[i][0]), std::fabs(n - out[i][1])});
    double B, L;
    GridTransform::Stereo_xytoBL(kGridTransformA, kGridTransformRf, n, e, B, L);
    worstBack = std::max({worstBack, std::fabs(B - pts[i].lat * kDeg), std::fabs(L - pts[i].lon * kDeg)});
  }
  EXPECT_LE(worst, 1e-8);
  // The latitude iteration stops once an update is below one arc-second.
  EXPECT_LE(worstBack, 1e-9);
}

TEST(GridTransform, Helmert2DMatchesProjHelmert) {
  GEO_REQUIRE_PEER("cct");
  struct H {
    double tE, tN, s, r;
  } sets[] = {{119.7358, 31.8051, 0.11559991, -0.22739706},
              {-32701.361, 13962.1632, 13.97707176, -1006.26886396},
              {32768.6284, -13802.2702, -13.97689927, 1006.26886393}};
  for (const H& h : sets) {
    const std::string pipe = "+proj=helmert +x=" + Num(h.tE) + " +y=" + Num(h.tN) + " +s=" + Num(1 + h.s * 1e-6) +
                             " +theta=" + Num(-h.r);
    std::vector<std::string> in;
    const double pts[][2] = {{500000, 500000}, {312345.6, 687654.3}, {0, 0}, {899999, 123456}};
    for (const auto& p : pts) in.push_back(Num(p[0]) + " " + Num(p[1]) + " 0 0");
    const auto out = geotest::RunPeer("cct -d 9 " + pipe, in);
    ASSERT_EQ(out.size(), 4u) << pipe;
    for (int i = 0; i < 4; ++i) {
      double e = pts[i][0], n = pts[i][1];
      GridTransform::Helmert2D(h.tE, h.tN, h.s, h.r, e, n);
      EXPECT_NEAR(e, out[i][0], 1e-8) << pipe;
      EXPECT_NEAR(n, out[i][1], 1e-8) << pipe;
    }
  }
}

TEST(GridTransform, BicubicLookupRulesOnSmallGrids) {
  platform::testing::TempDir dir;
  WriteAll(dir.path());
  GridTransform g(dir.path());
  ASSERT_NE(g.Stereo70ShiftFile().fp, nullptr);
  double de, dn;
  // Anywhere inside, the quadratic surfaces come back exactly.
  for (const auto& p : std::vector<std::pair<double, double>>{{500000, 500000}, {123456.7, 654321.1}, {876543.2, 10001.5}, {105000.5, 5000.5}}) {
    ASSERT_EQ(g.InterpolateShiftGrid(p.first, p.second, g.Stereo70ShiftFile(), de, dn), 1) << p.first;
    EXPECT_NEAR(de, ShiftE(p.first, p.second), 1e-12);
    EXPECT_NEAR(dn, ShiftN(p.first, p.second), 1e-12);
  }
  double zeta = 0;
  ASSERT_EQ(g.InterpolateHeightGrid(45.123, 23.456, g.QuasigeoidFile(), zeta), 1);
  EXPECT_NEAR(zeta, Zeta(23.456, 45.123), 1e-10);
  // Within one spacing of a border, or outside, the lookup fails.
  const double fails[][2] = {{104999, 500000}, {895001, 500000}, {500000, 4999}, {500000, 795001}, {50000, 500000}, {100000, 500000}};
  for (const auto& f : fails) EXPECT_EQ(g.InterpolateShiftGrid(f[0], f[1], g.Stereo70ShiftFile(), de, dn), 0) << f[0] << " " << f[1];
  EXPECT_EQ(g.InterpolateHeightGrid(42.05, 25, g.QuasigeoidFile(), zeta), 0);
}

TEST(GridTransform, MissingValuesAndBadHeaders) {
  platform::testing::TempDir dir;
  // A node of 999.4 poisons every window that holds it; 998.9 is a value.
  auto marked = [](double mark) {
    return [mark](double e, double n, double* v) {
      v[0] = (e == 500000 && n == 500000) ? mark : 0.1;
      v[1] = 0.2;
    };
  };
  WriteGrd(dir / "a.grd", 400000, 600000, 400000, 600000, 10000, 10000, 2, marked(999.4));
  WriteGrd(dir / "b.grd", 400000, 600000, 400000, 600000, 10000, 10000, 2, marked(998.9));
  GridTransform g(dir.path());
  auto open = [](const std::filesystem::path& p) {
    GridTransform::GridFile f;
    f.fp = std::fopen(p.c_str(), "rb");
    std::fseek(f.fp, 0, SEEK_END);
    f.size = std::ftell(f.fp);
    return f;
  };
  GridTransform::GridFile a = open(dir / "a.grd"), b = open(dir / "b.grd");
  double de, dn;
  EXPECT_EQ(g.InterpolateShiftGrid(495000, 495000, a, de, dn), 0);
  EXPECT_EQ(g.InterpolateShiftGrid(515000, 515000, a, de, dn), 0);  // node in the outer ring of the window
  EXPECT_EQ(g.InterpolateShiftGrid(535000, 535000, a, de, dn), 1);  // window clear of it
  EXPECT_EQ(g.InterpolateShiftGrid(495000, 495000, b, de, dn), 1);
  std::fclose(a.fp);
  std::fclose(b.fp);

  // Headers that cannot describe the file are refused.
  auto one = [](double, double, double* v) { v[0] = v[1] = 1.0; };
  struct Bad {
    const char* what;
    double q0, q1, p0, p1, dq, dp;
    int drop;
  } bad[] = {{"zero spacing", 0, 100, 0, 100, 0, 10, 0},
             {"negative spacing", 0, 100, 0, 100, 10, -10, 0},
             {"max below min", 100, 0, 0, 100, 10, 10, 0},
             {"file too short", 0, 100, 0, 100, 10, 10, 800}};
  for (const Bad& x : bad) {
    const auto path = dir / "bad.grd";
    if (x.dq > 0 && x.dp > 0 && x.q1 > x.q0) {
      WriteGrd(path, x.q0, x.q1, x.p0, x.p1, x.dq, x.dp, 2, one, x.drop);
    } else {
      std::vector<double> h = {x.q0, x.q1, x.p0, x.p1, x.dq, x.dp};
      h.resize(6 + 2 * 121, 1.0);
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(h.data()), h.size() * 8);
    }
    GridTransform::GridFile f = open(path);
    // A short file still serves the windows it holds.
    EXPECT_EQ(g.InterpolateShiftGrid(25, 25, f, de, dn), x.drop ? 1 : 0) << x.what;
    EXPECT_EQ(g.InterpolateShiftGrid(65, 65, f, de, dn), 0) << x.what;
    std::fclose(f.fp);
  }
  // Reading past the end or from a closed file gives nothing.
  double v = 5;
  EXPECT_FALSE(GridTransform::ReadGridDouble(GridTransform::GridFile{}, 0, v));
  EXPECT_EQ(v, 0.0);
}

TEST(GridTransform, ZoneConversionsAndHeights) {
  platform::testing::TempDir dir;
  WriteAll(dir.path());
  GridTransform g(dir.path());
  for (int zone : {70, 30}) {
    SCOPED_TRACE(zone);
    double e, n, h;
    ASSERT_EQ(g.ZoneBLHtoxyh(45.5, 24.2, 300.0, zone, e, n, h), 1);
    // By hand: stereographic, similarity, correction at the transformed point.
    double sn, se;
    GridTransform::Stereo_BLtoxy(kGridTransformA, kGridTransformRf, 45.5 * kDeg, 24.2 * kDeg, sn, se);
    if (zone == 70) GridTransform::Helmert2D(119.7358, 31.8051, 0.11559991, -0.22739706, se, sn);
    else GridTransform::Helmert2D(-32701.361, 13962.1632, 13.97707176, -1006.26886396, se, sn);
    EXPECT_NEAR(e, se + ShiftE(se, sn), 1e-9);
    EXPECT_NEAR(n, sn + ShiftN(se, sn), 1e-9);
    EXPECT_NEAR(h, 300.0 - Zeta(24.2, 45.5), 1e-9);
    // Back: the corrections are looked up once, at the given point.
    double B, L, H;
    ASSERT_EQ(g.ZonexyhtoBLH(e, n, h, zone, B, L, H), 1);
    EXPECT_NEAR(B, 45.5, 1e-8);
    EXPECT_NEAR(L, 24.2, 1e-8);
    EXPECT_NEAR(H, 300.0, 1e-7);
  }
  // Outside the quasigeoid the height conversions fail rather than use a
  // made-up undulation.
  double e, n, h = -7, B, L, H = -7;
  EXPECT_EQ(g.ZoneBLHtoxyh(42.05, 24.2, 300.0, 70, e, n, h), 0);
  EXPECT_EQ(h, -7);
  double ep, np;
  ASSERT_EQ(g.ZoneBLtoxy(42.05, 24.2, 70, ep, np), 1);
  EXPECT_EQ(g.ZonexyhtoBLH(ep, np, 10.0, 70, B, L, H), 0);
  // A failed correction lookup leaves the plain stereographic values forward
  // and touches nothing backward.
  double sn, se;
  GridTransform::Stereo_BLtoxy(kGridTransformA, kGridTransformRf, 55 * kDeg, 24 * kDeg, sn, se);
  EXPECT_EQ(g.ZoneBLtoxy(55, 24, 70, e, n), 0);
  EXPECT_NEAR(e, se, 1e-6);
  EXPECT_NEAR(n, sn, 1e-6);
  B = L = -1;
  EXPECT_EQ(g.ZonexytoBL(950000, 500000, 70, B, L), 0);
  EXPECT_EQ(B, -1);
  EXPECT_EQ(g.ZoneBLtoxy(45, 24, 50, e, n), 0);  // no such zone
}

TEST(GridTransform, EngineTypes8And9FromTheProgramFolder) {
  platform::testing::TempDir dir;
  WriteAll(dir.path(), /*withZone30=*/false);
  const char* old = std::getenv("SUITE_PROGRAM_DIR");
  const std::string saved = old ? old : "";
  setenv("SUITE_PROGRAM_DIR", dir.path().c_str(), 1);
  CCoordinateProject eng;
  if (old) setenv("SUITE_PROGRAM_DIR", saved.c_str(), 1);
  else unsetenv("SUITE_PROGRAM_DIR");
  eng.SetEllipsoidPar(kGridTransformA, kGridTransformRf);
  CoordinateSystem_ProjectParameter par;
  par.Type = 9;
  eng.SetProjectPar(par);
  double x, y, h, B, L, H;
  ASSERT_TRUE(eng.Proj_BLHtoxyh(46.2 * kDeg, 25.7 * kDeg, 250.0, x, y, h));
  GridTransform g(dir.path());
  double e, n, hh;
  ASSERT_EQ(g.Stereo70_BLHtoxyh(46.2, 25.7, 250.0, x, y, hh), 1);
  ASSERT_EQ(g.ZoneBLHtoxyh(46.2, 25.7, 250.0, 70, e, n, hh), 1);
  EXPECT_EQ(x, n);  // x is the northing
  EXPECT_EQ(y, e);
  double xe, ye, he;
  ASSERT_TRUE(eng.Proj_BLHtoxyh(46.2 * kDeg, 25.7 * kDeg, 250.0, xe, ye, he));
  EXPECT_EQ(xe, n);
  EXPECT_NEAR(he, 250.0 - Zeta(25.7, 46.2), 1e-9);
  ASSERT_TRUE(eng.Proj_xyhtoBLH(xe, ye, he, B, L, H));
  EXPECT_NEAR(B, 46.2 * kDeg, 1e-10);
  EXPECT_NEAR(L, 25.7 * kDeg, 1e-10);
  EXPECT_NEAR(H, 250.0, 1e-7);
  // Without the Stereo 30 file every type-8 conversion fails with zeros.
  par.Type = 8;
  eng.SetProjectPar(par);
  x = y = h = 1;
  EXPECT_FALSE(eng.Proj_BLHtoxyh(46.2 * kDeg, 25.7 * kDeg, 250.0, x, y, h));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(h, 0.0);
  EXPECT_FALSE(eng.Proj_xyhtoBLH(500000, 500000, 10, B, L, H));
  EXPECT_EQ(B, 0.0);
  EXPECT_EQ(H, 0.0);
  // A copy of the engine opens its own files and keeps working.
  par.Type = 9;
  eng.SetProjectPar(par);
  CCoordinateProject copy(eng);
  ASSERT_TRUE(copy.Proj_BLHtoxyh(46.2 * kDeg, 25.7 * kDeg, 250.0, x, y, h));
  EXPECT_EQ(x, n);
}

TEST(GridTransform, RoundTripTableOverBothZones) {
  platform::testing::TempDir dir;
  WriteAll(dir.path());
  const char* old = std::getenv("SUITE_PROGRAM_DIR");
  const std::string saved = old ? old : "";
  setenv("SUITE_PROGRAM_DIR", dir.path().c_str(), 1);
  CCoordinateProject eng;
  if (old) setenv("SUITE_PROGRAM_DIR", saved.c_str(), 1);
  else unsetenv("SUITE_PROGRAM_DIR");
  eng.SetEllipsoidPar(kGridTransformA, kGridTransformRf);
  for (int type : {8, 9}) {
    CoordinateSystem_ProjectParameter par;
    par.Type = type;
    eng.SetProjectPar(par);
    double worst = 0, worstH = 0;
    for (const LatLon& p : Box(43.8, 48.2, 20.5, 29.5, 300, type)) {
      double x, y, h, B, L, H;
      ASSERT_TRUE(eng.Proj_BLHtoxyh(p.lat * kDeg, p.lon * kDeg, 100.0, x, y, h)) << p.lat << " " << p.lon;
      ASSERT_TRUE(eng.Proj_xyhtoBLH(x, y, h, B, L, H));
      worst = std::max({worst, std::fabs(B - p.lat * kDeg), std::fabs(L - p.lon * kDeg)});
      worstH = std::max(worstH, std::fabs(H - 100.0));
    }
    // The backward corrections come from the forward point's grid position,
    // not the stereographic one: a few tenths of a micrometre here.
    EXPECT_LE(worst, 1e-9) << type;
    EXPECT_LE(worstH, 1e-6) << type;
  }
}
