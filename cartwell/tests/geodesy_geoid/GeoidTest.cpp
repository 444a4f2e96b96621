// Geoid grids: bilinear modes against PROJ vgridshift on the same nodes,
// biquadratic and spline modes against numpy/scipy, and the edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "cartwell/GeoidFileConvert.h"
#include "geodesy_geoid/GeoidFixture.h"
#include "geodesy_support/Peers.h"

using geotest::Grid;
using geotest::kDeg;
using geotest::Num;
using geotest::RowOrder;

namespace {

// Builds a south-first grid whose north and east bounds follow from the node counts: 13 rows of
// 0.5 degree from 30 give a north of 36. The tests below read -999.0 back for queries outside the
// bounds, 11.0 at latitude 90 and -22.0 at latitude -90.
Grid RandomGrid(double south, double west, int rows, int cols, double step, unsigned seed) {
  Grid g{south, south + (rows - 1) * step, west, west + (cols - 1) * step, step, step, rows, cols,
         -999.0, 11.0, -22.0, {}};
  // A fixed seed keeps the node values, and so every reference value, the same on each run.
  std::mt19937 gen(seed);
  // Scaled by 0.05 below, the noise spans -2 to 3 on top of a smooth field between -35 and 35.
  std::uniform_real_distribution<float> v(-40.0f, 60.0f);
  // A smooth field plus noise, like a geoid.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      g.v.push_back(static_cast<float>(20.0 * std::sin(i * 0.4) + 15.0 * std::cos(j * 0.3)) +
                    v(gen) * 0.05f);
  return g;
}

// SetGeoidFile takes a CString, built here from the path's UTF-16 form.
CString Str(const std::filesystem::path& p) { return CString(p.u16string()); }

// A query position in degrees.
struct Query {
  double lat, lon;
};

// Returns n random points kept 1e-9 degree inside the bounds, then three fixed points: one on a
// node, one on the north edge and one on the west edge. The result has n + 3 entries.
std::vector<Query> Inside(const Grid& g, int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> lat(g.south + 1e-9, g.north - 1e-9),
      lon(g.west + 1e-9, g.east - 1e-9);
  std::vector<Query> q;
  for (int i = 0; i < n; ++i) q.push_back({lat(gen), lon(gen)});
  q.push_back({g.south + 2 * g.dlat, g.west + 3 * g.dlon});  // on a node
  q.push_back({g.north, g.west + 0.5 * g.dlon});
  q.push_back({g.south + 0.25 * g.dlat, g.west});
  return q;
}

// Converts degrees to radians for ResolveNewH. N starts as NaN, so a call that never writes it
// fails any later comparison. The return code is stored only when rc is given.
double Lookup(CGeoidFileConvert& geo, double lat, double lon, int mode, int* rc = nullptr) {
  double N = std::nan("");
  const int r = geo.ResolveNewH(lat * kDeg, lon * kDeg, &N, mode);
  if (rc) *rc = r;
  return N;
}

// The grid's value by bilinear interpolation in PROJ (vgridshift, multiplier 1).
std::vector<double> ProjValues(const platform::testing::TempDir& dir, const Grid& g,
                               const std::vector<Query>& q) {
  // cct runs from the temporary directory so the relative ./t.gtx resolves there, and
  // PROJ_NETWORK=OFF keeps PROJ to local grids. Each input line is longitude, latitude, height 0
  // and time 0, printed to 10 decimals.
  geotest::WriteGTX(dir / "t.gtx", g);
  std::vector<std::string> in;
  for (const Query& p : q) in.push_back(Num(p.lon) + " " + Num(p.lat) + " 0 0");
  const auto out = geotest::RunPeer("cd '" + dir.path().string() +
                                        "' && PROJ_NETWORK=OFF cct -d 10 +proj=vgridshift "
                                        "+grids=./t.gtx +multiplier=1",
                                    in);
  std::vector<double> v;
  // The third output column is the reference. A short row gives NaN, which fails the comparison
  // for that point rather than shifting every later value by one.
  for (const auto& row : out) v.push_back(row.size() > 2 ? row[2] : std::nan(""));
  return v;
}

}  // namespace

// Four files carry one grid: GGF and SGF, each with rows stored from the north or from the south.
// North-first files are queried in Mode 0 and south-first files in Mode 3, and each must give
// PROJ's value to 1e-7.
TEST(Geoid, BilinearModesMatchProjVgridshift) {
  GEO_REQUIRE_PEER("cct");
  platform::testing::TempDir dir;
  // One grid lies in the northern and eastern hemispheres and one in the southern and western, so
  // both signs of both coordinates are covered.
  for (auto [south, west] : {std::pair{30.0, 100.0}, std::pair{-40.0, -70.0}}) {
    const Grid g = RandomGrid(south, west, 13, 21, 0.5, 9);
    const auto q = Inside(g, 150, 4);
    const auto ref = ProjValues(dir, g, q);
    ASSERT_EQ(ref.size(), q.size());
    struct File {
      const char* name;
      bool ggf;
      RowOrder order;
      int mode;
    } files[] = {{"n.ggf", true, RowOrder::FromNorth, 0},
                 {"n.sgf", false, RowOrder::FromNorth, 0},
                 {"s.sgf", false, RowOrder::FromSouth, 3},
                 {"s.ggf", true, RowOrder::FromSouth, 3}};
    for (const File& f : files) {
      if (f.ggf)
        geotest::WriteGGF(dir / f.name, g, f.order);
      else
        geotest::WriteSGF(dir / f.name, g, f.order);
      // A fresh converter per file, so nothing from an earlier load carries over.
      CGeoidFileConvert geo;
      ASSERT_EQ(geo.SetGeoidFile(Str(dir / f.name)), 1) << f.name;
      for (size_t i = 0; i < q.size(); ++i) {
        int rc = -1;
        const double N = Lookup(geo, q[i].lat, q[i].lon, f.mode, &rc);
        // A nonzero code stops at once instead of comparing a value that was never written.
        ASSERT_EQ(rc, 0) << f.name << " " << q[i].lat << " " << q[i].lon;
        EXPECT_NEAR(N, ref[i], 1e-7) << f.name << " " << q[i].lat << " " << q[i].lon;
      }
    }
  }
}

// Mode 1 is checked against a quadratic through three nodes in each direction, and Mode 2 against
// natural cubic splines over nine nodes in each direction. Both references are built in Python
// from the same node values.
TEST(Geoid, BiquadraticAndSplineModesMatchNumpy) {
  if (!geotest::HaveNumpy()) FAIL() << "python3 with numpy/scipy is missing: run scripts/install-deps.sh";
  platform::testing::TempDir dir;
  // The west bound comes to 350, so the grid spans 350 to 354 east and 20 to 23.5 north.
  const Grid g = RandomGrid(20.0, 350.0 - 360.0 + 360.0, 15, 17, 0.25, 21);
  geotest::WriteSGF(dir / "g.sgf", g, RowOrder::FromNorth);
  CGeoidFileConvert geo;
  ASSERT_EQ(geo.SetGeoidFile(Str(dir / "g.sgf")), 1);
  auto q = Inside(g, 60, 8);
  // Half-node positions, where a nearest-node spline used to jump.
  for (double k : {3.5, 4.5, 6.5}) q.push_back({g.south + k * g.dlat, g.west + (k + 1.5) * g.dlon});
  // The reference reads the same window and interpolates with numpy/scipy.
  std::ostringstream py;
  py << "import numpy as np\nfrom scipy.interpolate import CubicSpline\n";
  py << "R,C=" << g.rows << "," << g.cols << "\nv=np.array([";
  for (float f : g.v) py << Num(f) << ",";
  py << "],dtype=np.float32).reshape(R,C)\n";  // v[iSouth, j]
  py << "north,west,d=" << Num(g.north) << "," << Num(g.west) << "," << Num(g.dlat) << "\n";
  // node() turns a row counted from the north into the south-first index: with R = 15, row 0 reads
  // v[14]. mode1 clamps the window centre to 1..R-2 so all three nodes exist, and mode2 clamps it
  // to 4..R-5 for nine. The 1e-5 nudge moves a point lying a hair short of a node onto it; for
  // latitude 22.6, row = int(0.9/0.25 + 1e-5) = 3. The float32 casts round intermediate values to
  // single precision.
  py << R"(def node(r, c):  # file row r counted from the north
    return float(v[R-1-r, c])
def quad(x, f0, f1, f2):
    p = np.polyfit([0.0, 1.0, 2.0], [f0, f1, f2], 2)
    return np.polyval(p, x)
def mode1(B, L):
    row = int((north-B)/d+1e-5); col = int((L-west)/d+1e-5)
    col = max(1, min(col, C-2)); row = max(1, min(row, R-2))
    u = np.float32((L-(west+(col-1)*d))/d); w = np.float32((B-(north-(row+1)*d))/d)
    t = [np.float32(quad(float(u), node(r,col-1), node(r,col), node(r,col+1))) for r in (row+1,row,row-1)]
    return quad(float(w), float(t[0]), float(t[1]), float(t[2]))
def mode2(B, L):
    row = int((north-B)/d+1e-5); col = int((L-west)/d+1e-5)
    col = max(4, min(col, C-5)); row = max(4, min(row, R-5))
    u = (L-(west+(col-4)*d))/d; w = (B-(north-(row+4)*d))/d
    xs = np.arange(9.0)
    t = [np.float32(CubicSpline(xs, [node(r, col-4+k) for k in range(9)], bc_type='natural')(u)) for r in range(row+4, row-5, -1)]
    return float(CubicSpline(xs, np.array(t, dtype=np.float64), bc_type='natural')(w))
)";
  // The script prints one line per query, Mode 1 then Mode 2, which are read back as ref[i][0] and
  // ref[i][1].
  py << "for B,L in [";
  for (const auto& p : q) py << "(" << Num(p.lat) << "," << Num(p.lon) << "),";
  py << "]:\n    print('%.12f %.12f' % (mode1(B,L), mode2(B,L)))\n";
  const auto ref = geotest::RunPython(py.str());
  ASSERT_EQ(ref.size(), q.size());
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_NEAR(Lookup(geo, q[i].lat, q[i].lon, 1), ref[i][0], 2e-5) << q[i].lat << " " << q[i].lon;
    EXPECT_NEAR(Lookup(geo, q[i].lat, q[i].lon, 2), ref[i][1], 2e-5) << q[i].lat << " " << q[i].lon;
  }
}

// CalSpline(x, y, 9) must match a natural cubic spline through nodes 0..8. It is sampled every
// 0.125 from 0.25 before the first node to 0.25 past the last, 69 points in all. Because 0.125 is
// exact in binary, the loop reaches 8.25 exactly.
TEST(Geoid, CalSplineIsScipysNaturalSpline) {
  if (!geotest::HaveNumpy()) FAIL() << "python3 with numpy/scipy is missing: run scripts/install-deps.sh";
  const float y[9] = {1.5f, -2.25f, 3.0f, 7.125f, 6.0f, -1.0f, 0.5f, 4.0f, 2.0f};
  std::vector<double> xs;
  for (double x = -0.25; x <= 8.25; x += 0.125) xs.push_back(x);
  std::ostringstream py;
  py << "import numpy as np\nfrom scipy.interpolate import CubicSpline\n"
        "s=CubicSpline(np.arange(9.0),[1.5,-2.25,3.0,7.125,6.0,-1.0,0.5,4.0,2.0],bc_type='natural')\n"
        "for x in [";
  for (double x : xs) py << Num(x) << ",";
  py << "]:\n    print('%.12f' % s(x))\n";
  const auto ref = geotest::RunPython(py.str());
  ASSERT_EQ(ref.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_NEAR(CGeoidFileConvert::CalSpline(xs[i], y, 9), ref[i][0], 2e-6) << xs[i];
  // Integers give the node values; points on a line stay on the line.
  const float line[9] = {0, 2, 4, 6, 8, 10, 12, 14, 16};
  // At each integer the spline must return its node value.
  for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(CGeoidFileConvert::CalSpline(k, y, 9), y[k]);
  // A natural spline has zero end second derivatives, so it reproduces a straight line: 6.75 on y
  // = 2x gives 13.5.
  EXPECT_NEAR(CGeoidFileConvert::CalSpline(6.75, line, 9), 13.5, 1e-12);
  EXPECT_NEAR(CGeoidFileConvert::CalSpline(7.9, line, 9), 15.8, 1e-12);
}

// qfit(x, f0, f1, f2) takes the values at x = 0, 1 and 2 and must return them exactly there.
TEST(Geoid, QfitThroughItsThreeValues) {
  EXPECT_EQ(CGeoidFileConvert::qfit(0, 3, -1, 7), 3);
  EXPECT_EQ(CGeoidFileConvert::qfit(1, 3, -1, 7), -1);
  EXPECT_EQ(CGeoidFileConvert::qfit(2, 3, -1, 7), 7);
}

// Every interpolation mode reproduces a constant field. Twelve rows and columns leave room for the
// nine-node window of Mode 2.
TEST(Geoid, ConstantGridGivesTheConstantInEveryMode) {
  platform::testing::TempDir dir;
  Grid g = RandomGrid(10.0, 20.0, 12, 12, 1.0, 1);
  for (float& f : g.v) f = 12.75f;
  geotest::WriteSGF(dir / "c.sgf", g, RowOrder::FromNorth);
  CGeoidFileConvert geo;
  ASSERT_EQ(geo.SetGeoidFile(Str(dir / "c.sgf")), 1);
  for (const Query& p : Inside(g, 20, 2))
    for (int mode = 0; mode <= 3; ++mode) EXPECT_NEAR(Lookup(geo, p.lat, p.lon, mode), 12.75, 1e-5);
}

TEST(Geoid, BoundsToleranceOutsideValueAndPoles) {
  platform::testing::TempDir dir;
  // 13 rows of 15 degrees run from -90 to 90, and 25 columns run from 0 to 360.
  Grid g = RandomGrid(-90.0, 0.0, 13, 25, 15.0, 3);  // the whole globe, 0..360
  geotest::WriteSGF(dir / "w.sgf", g, RowOrder::FromNorth);
  CGeoidFileConvert geo;
  ASSERT_EQ(geo.SetGeoidFile(Str(dir / "w.sgf")), 1);
  int rc = -1;
  // At the poles the grid's pole values come back exactly with code 0, in Mode 0 and Mode 2 alike.
  EXPECT_EQ(Lookup(geo, 90.0, 10.0, 0, &rc), 11.0);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Lookup(geo, -90.0, 10.0, 2, &rc), -22.0);
  EXPECT_EQ(rc, 0);
  // Windows near the zero meridian of a global grid wrap to the other end.
  for (int mode = 0; mode <= 3; ++mode) {
    Lookup(geo, 10.0, -1.0, mode, &rc);
    EXPECT_EQ(rc, 0) << mode;
  }

  // Bounds of 30 to 34 north and 100 to 104 east.
  Grid small = RandomGrid(30.0, 100.0, 5, 5, 1.0, 4);
  geotest::WriteSGF(dir / "s.sgf", small, RowOrder::FromNorth);
  ASSERT_EQ(geo.SetGeoidFile(Str(dir / "s.sgf")), 1);
  // A point 5e-6 degree past the north bound is still accepted. At 2e-5 it gives the outside value
  // -999 with code 3, so the bounds tolerance lies between the two.
  Lookup(geo, 34.0 + 0.000005, 101.0, 0, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Lookup(geo, 34.0 + 0.00002, 101.0, 0, &rc), -999.0);
  EXPECT_EQ(rc, 3);
  // The same holds on the west bound, 2e-5 degree short of 100.
  EXPECT_EQ(Lookup(geo, 31.0, 99.99998, 0, &rc), -999.0);
  EXPECT_EQ(rc, 3);
  // On the southern bound the missing second row is never read (Mode 3
  // reads its rows from the south).
  geotest::WriteSGF(dir / "s3.sgf", small, RowOrder::FromSouth);
  CGeoidFileConvert fromSouth;
  ASSERT_EQ(fromSouth.SetGeoidFile(Str(dir / "s3.sgf")), 1);
  for (int mode : {0, 3}) {
    // At latitude 30 and longitude 101.5, halfway between columns 1 and 2 of the southern row,
    // both modes must give the mean of those two nodes.
    const double N = Lookup(mode == 0 ? geo : fromSouth, 30.0, 101.5, mode, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NEAR(N, 0.5 * (small.at(0, 1) + small.at(0, 2)) , 1e-5) << mode;
  }
}

TEST(Geoid, GgfWestOfGreenwichAndSouthernHemisphere) {
  platform::testing::TempDir dir;
  Grid g = RandomGrid(-45.0, -20.0, 11, 16, 1.0, 5);  // -20..-5 E, -45..-35 N
  // The mixed-case extension checks that GGF is recognised in any letter case.
  geotest::WriteGGF(dir / "x.GgF", g, RowOrder::FromNorth);
  CGeoidFileConvert geo;
  ASSERT_EQ(geo.SetGeoidFile(Str(dir / "x.GgF")), 1);
  int rc = -1;
  const double N = Lookup(geo, -40.0, -10.0, 0, &rc);  // -10 is taken as 350
  EXPECT_EQ(rc, 0);
  // The point (-40, -10) is node (5, 10): 5 rows north of -45 and 10 columns east of -20.
  EXPECT_NEAR(N, g.at(5, 10), 1e-6);
}

TEST(Geoid, FileKindsAndRefusedHeaders) {
  platform::testing::TempDir dir;
  const Grid g = RandomGrid(30.0, 100.0, 6, 6, 1.0, 6);
  CGeoidFileConvert geo;
  // An empty path and a missing file both give 0.
  EXPECT_EQ(geo.SetGeoidFile(CString()), 0);
  EXPECT_EQ(geo.SetGeoidFile(Str(dir / "missing.ggf")), 0);
  // Extension decides: GGF in any case, everything else SGF.
  for (const char* name : {"a.sgf", "a.dat", "noext"}) {
    geotest::WriteSGF(dir / name, g, RowOrder::FromNorth);
    EXPECT_EQ(geo.SetGeoidFile(Str(dir / name)), 1) << name;
  }
  geotest::WriteSGF(dir / "sgf.ggf", g, RowOrder::FromNorth);  // SGF content, GGF name
  EXPECT_EQ(geo.SetGeoidFile(Str(dir / "sgf.ggf")), 0);

  // Each bad header reuses the good grid's nodes; only the spacings and counts written at byte 128
  // differ.
  struct Bad {
    const char* what;
    Grid grid;
  };
  std::vector<Bad> bad;
  Grid z = g;
  z.dlat = 0.0;
  bad.push_back({"zero spacing", z});
  Grid n = g;
  n.dlon = -1.0;
  bad.push_back({"negative spacing", n});
  Grid c = g;
  c.rows = 0;
  bad.push_back({"no rows", c});
  Grid big = g;
  big.cols = 100000;
  bad.push_back({"more nodes than the file", big});
  for (Bad& b : bad) {
    const Grid& w = b.grid;
    Grid writer = g;  // the nodes of the good grid, the header of the bad one
    writer.dlat = w.dlat, writer.dlon = w.dlon, writer.rows = w.rows, writer.cols = w.cols;
    std::vector<char> bytes;
    geotest::WriteSGF(dir / "bad.sgf", g, RowOrder::FromNorth);
    // Rewrites the file in place: two doubles for the spacings, then two 32-bit counts for rows
    // and columns, 24 bytes from offset 128.
    std::fstream f(dir / "bad.sgf", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(128);
    f.write(reinterpret_cast<const char*>(&writer.dlat), 8);
    f.write(reinterpret_cast<const char*>(&writer.dlon), 8);
    int32_t rc[2] = {writer.rows, writer.cols};
    f.write(reinterpret_cast<const char*>(rc), 8);
    f.close();
    EXPECT_EQ(geo.SetGeoidFile(Str(dir / "bad.sgf")), 0) << b.what;
  }
  // Scrambled values cannot be read: version-3 files are refused.
  geotest::WriteSGF(dir / "v3.sgf", g, RowOrder::FromNorth, '3');
  EXPECT_EQ(geo.SetGeoidFile(Str(dir / "v3.sgf")), 0);
  // A refused file leaves the previous one loaded.
  int rc = -1;
  // The last file accepted was noext, which holds this grid, so a point inside it still resolves.
  Lookup(geo, 32.5, 102.5, 0, &rc);
  EXPECT_EQ(rc, 0);
}

// Version-2 files carry a method byte. With byte 1, Modes 0 and 2 give exactly Mode 1's value on
// the plain file; with byte 0, Mode 2 stays as asked.
TEST(Geoid, Version2MethodByteAndUnknownModes) {
  platform::testing::TempDir dir;
  const Grid g = RandomGrid(30.0, 100.0, 10, 10, 1.0, 7);
  geotest::WriteSGF(dir / "plain.sgf", g, RowOrder::FromNorth);
  geotest::WriteSGF(dir / "m1.sgf", g, RowOrder::FromNorth, '2', 1);
  geotest::WriteSGF(dir / "m0.sgf", g, RowOrder::FromNorth, '2', 0);
  CGeoidFileConvert plain, m1, m0;
  ASSERT_EQ(plain.SetGeoidFile(Str(dir / "plain.sgf")), 1);
  ASSERT_EQ(m1.SetGeoidFile(Str(dir / "m1.sgf")), 1);
  ASSERT_EQ(m0.SetGeoidFile(Str(dir / "m0.sgf")), 1);
  const double q1 = Lookup(plain, 33.3, 103.7, 1);
  EXPECT_EQ(Lookup(m1, 33.3, 103.7, 0), q1);
  EXPECT_EQ(Lookup(m1, 33.3, 103.7, 2), q1);
  EXPECT_EQ(Lookup(m0, 33.3, 103.7, 2), Lookup(plain, 33.3, 103.7, 2));
  // Mode 4 names no method: N is left alone and the result says so.
  double N = 123.0;
  EXPECT_EQ(plain.ResolveNewH(33.3 * kDeg, 103.7 * kDeg, &N, 4), CGeoidFileConvert::Resolve_NoMethod);
  EXPECT_EQ(N, 123.0);
  // Mode 0 and Mode 3 read different rows for the same cell.
  EXPECT_NE(Lookup(plain, 33.3, 103.7, 0), Lookup(plain, 33.3, 103.7, 3));
}

// A header whose bounds disagree with its spacing and counts is refused, whether it has spacings
// of 1e-12 over 5 degrees or a north of 50 for 6 one-degree rows.
TEST(Geoid, InconsistentHeadersAreRefusedAndNonNumbersFailTheLookup) {
  platform::testing::TempDir dir;
  Grid g = RandomGrid(30.0, 100.0, 6, 6, 1.0, 8);
  Grid odd = g;
  odd.dlat = odd.dlon = 1e-12;  // bounds say 5 degrees, spacing and counts say otherwise
  geotest::WriteSGF(dir / "odd.sgf", odd, RowOrder::FromNorth);
  Grid wide = g;
  wide.north = 50.0;  // 20 rows' worth of bounds for 6 rows
  geotest::WriteSGF(dir / "wide.sgf", wide, RowOrder::FromNorth);
  CGeoidFileConvert geo;
  EXPECT_EQ(geo.SetGeoidFile(Str(dir / "odd.sgf")), 0);
  EXPECT_EQ(geo.SetGeoidFile(Str(dir / "wide.sgf")), 0);
  geotest::WriteSGF(dir / "ok.sgf", g, RowOrder::FromNorth);
  ASSERT_EQ(geo.SetGeoidFile(Str(dir / "ok.sgf")), 1);
  for (int mode = 0; mode <= 3; ++mode) {
    double N = 42.0;
    // A NaN latitude gives Resolve_NoFile in every mode even though a file is loaded, and N keeps
    // 42.
    EXPECT_EQ(geo.ResolveNewH(std::nan(""), 102.5 * kDeg, &N, mode), CGeoidFileConvert::Resolve_NoFile);
    EXPECT_EQ(N, 42.0);
  }
}
