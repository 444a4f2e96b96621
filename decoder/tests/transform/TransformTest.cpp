/*
 * Tests a point transformation made of a Helmert datum shift, a residual-grid correction and a
 * transverse Mercator projection against outside references: PROJ's cct command, scipy's
 * RegularGridInterpolator and hand-worked bilinear weights. Beijing54ish gives a base parameter
 * set that each test edits, and Transformed calls decoder::TransformOnePoint and collects its five
 * outputs and its result code. HelmertSteps and Ellipsoid build the PROJ pipeline text that
 * matches the edited parameters. Parse3 reads the three-column output of cct or python back into
 * numbers. RandomGrid builds the 4×4 residual grid used by the interpolation, height-indicator and
 * error-code tests.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Peers.h"
#include "transform/ResidualGrid.h"
#include "transform/TransformPoint.h"

namespace {

using decodertest::HavePeer;
using decodertest::RunCommand;
// Radians per degree: degree inputs are multiplied by it, and radian outputs are divided by it
// before they are compared with cct's degrees.
constexpr double kTransformDeg = 0.017453292519943295;
// Radians per arc-second: grid positions and residuals are in arc-seconds, so positions are
// divided by it for lookups and corrections are multiplied by it.
constexpr double kArcSec = 4.848136811095278e-06;

// Axes are stored as offsets: adding 6370000 to A and 6350000 to B gives the full axes. For
// example 6370000 + 8245 = 6378245, which the tests expect in output slot 3.
TransformParameter Beijing54ish() {
  TransformParameter p;
  // Zeroing leaves the pivots, area, grid, projection and UsedMessages at 0, so only the plain
  // Helmert shift applies until a test sets more.
  std::memset(&p, 0, sizeof p);
  HelmertBlock& h = p.Helmert;
  h.SystemId = 7;
  h.ComputationIndicator = 0;
  h.Dx = 15.8;
  h.Dy = -154.4;
  h.Dz = -82.3;
  h.Rx = 1.2;
  h.Ry = -2.7;
  h.Rz = 3.1;
  h.ScalePpm = -4.5;
  h.SourceAxisA = 8137.0;  // WGS84
  h.SourceAxisB = 6752.314245179;
  h.TargetAxisA = 8245.0;  // Krassovsky
  h.TargetAxisB = 6863.0188;
  std::strcpy(h.TargetName, "Krassowsky");
  return p;
}

// Slots 0–2 hold the transformed coordinates. Slots 3 and 4 come back as the full target
// semi-axes.
struct Out {
  double v[5];
  int code;
};

Out Transformed(const TransformParameter& p, double d1, double d2, double d3) {
  Out o{};
  o.code = decoder::TransformOnePoint(&p, d1, d2, d3, &o.v[0], &o.v[1], &o.v[2], &o.v[3], &o.v[4]);
  return o;
}

// Lines without three numbers are skipped, so error text from a command gives a short vector that
// the callers' size checks catch.
std::vector<std::array<double, 3>> Parse3(const std::string& out) {
  std::vector<std::array<double, 3>> r;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::array<double, 3> v;
    if (l >> v[0] >> v[1] >> v[2]) r.push_back(v);
  }
  return r;
}

std::string Ellipsoid(double a, double b) {
  std::ostringstream s;
  // 17 significant digits make each double round-trip exactly through the command line.
  s.precision(17);
  s << " +a=" << a << " +b=" << b;
  return s.str();
}

// The datum part of the pipeline as PROJ builds it.
std::string HelmertSteps(const HelmertBlock& h) {
  std::ostringstream s;
  s.precision(17);
  // Any nonzero pivot coordinate selects the Molodensky-Badekas form, unless indicator 1 takes the
  // strict branch first.
  bool pivot = h.PivotX != 0.0 || h.PivotY != 0.0 || h.PivotZ != 0.0;
  // Indicator 1 moves the pivot to the origin, applies exact rotations about x, y and z one at a
  // time, then moves back while adding the shift and the scale. Other indicators, such as 0 and 3,
  // fall to the linear branches.
  if (h.ComputationIndicator == 1) {
    s << " +step +proj=helmert +x=" << -h.PivotX << " +y=" << -h.PivotY << " +z=" << -h.PivotZ;
    s << " +step +proj=helmert +exact +convention=coordinate_frame +rx=" << h.Rx;
    s << " +step +proj=helmert +exact +convention=coordinate_frame +ry=" << h.Ry;
    s << " +step +proj=helmert +exact +convention=coordinate_frame +rz=" << h.Rz;
    // The pivot is restored in the same step as the translation. With a zero pivot this step is
    // just the shift plus the scale.
    s << " +step +proj=helmert +x=" << h.PivotX + h.Dx << " +y=" << h.PivotY + h.Dy << " +z=" << h.PivotZ + h.Dz
      << " +s=" << h.ScalePpm;
  } else if (pivot) {
    s << " +step +proj=molobadekas +convention=coordinate_frame +x=" << h.Dx << " +y=" << h.Dy << " +z=" << h.Dz
      << " +rx=" << h.Rx << " +ry=" << h.Ry << " +rz=" << h.Rz << " +s=" << h.ScalePpm << " +px=" << h.PivotX
      << " +py=" << h.PivotY << " +pz=" << h.PivotZ;
  } else {
    s << " +step +proj=helmert +convention=coordinate_frame +x=" << h.Dx << " +y=" << h.Dy << " +z=" << h.Dz
      << " +rx=" << h.Rx << " +ry=" << h.Ry << " +rz=" << h.Rz << " +s=" << h.ScalePpm;
  }
  return s.str();
}

struct Variant {
  const char* name;
  int indicator;
  double px, py, pz;
  bool projection;
};

class TransformAgainstCct : public ::testing::TestWithParam<Variant> {};

TEST_P(TransformAgainstCct, GeodeticAndEarthCentredInput) {
  ASSERT_TRUE(HavePeer("cct")) << "PROJ's cct (proj-bin) is needed";
  const Variant v = GetParam();
  TransformParameter p = Beijing54ish();
  p.Helmert.ComputationIndicator = static_cast<std::uint8_t>(v.indicator);
  p.Helmert.PivotX = v.px;
  p.Helmert.PivotY = v.py;
  p.Helmert.PivotZ = v.pz;
  if (v.projection) {
    // UsedMessages 4 turns on the projection. The projection's SystemId must equal the Helmert
    // SystemId 7, otherwise the decoder returns 5, as EveryResultCode checks.
    p.Helmert.UsedMessages = 4;
    p.Projection.SystemId = 7;
    p.Projection.ProjectionType = 1;
    p.Projection.CentralMeridian = 117.0;
    p.Projection.ScaleCorrection = 0.0;
    p.Projection.FalseEasting = 500000.0;
  }
  const HelmertBlock& h = p.Helmert;
  // The chain is cart on the source ellipsoid, then the datum steps, then inverse cart on the
  // target ellipsoid, which yields geodetic coordinates in the target datum.
  std::string pipeline = "+proj=pipeline +step +proj=cart" + Ellipsoid(6370000.0 + h.SourceAxisA, 6350000.0 + h.SourceAxisB) +
                         HelmertSteps(h) + " +step +inv +proj=cart" +
                         Ellipsoid(6370000.0 + h.TargetAxisA, 6350000.0 + h.TargetAxisB);
  // lon_0 and x_0 mirror CentralMeridian and FalseEasting above.
  if (v.projection)
    pipeline += " +step +proj=tmerc +lon_0=117 +x_0=500000" + Ellipsoid(6370000.0 + h.TargetAxisA, 6350000.0 + h.TargetAxisB);
  // The fixed seed gives the same 60 points on every run: latitudes 20–50°, longitudes 113–121°
  // around the 117° meridian, heights −50 to 3000 m.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> lat(20, 50), lon(113, 121), hgt(-50, 3000);
  std::vector<std::array<double, 3>> pts;
  std::ostringstream in;
  in.precision(17);
  // cct reads longitude first, so each line writes lon, lat, height, while pts keeps lat, lon,
  // height.
  for (int i = 0; i < 60; ++i) {
    pts.push_back({lat(rng), lon(rng), hgt(rng)});
    in << pts.back()[1] << ' ' << pts.back()[0] << ' ' << pts.back()[2] << '\n';
  }
  auto expect = Parse3(RunCommand("printf -- '" + in.str() + "' | cct -d 12 " + pipeline));
  ASSERT_EQ(expect.size(), pts.size()) << pipeline;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The decoder takes latitude and longitude in radians and returns latitude first, so the
    // geodetic checks below swap the cct columns.
    Out o = Transformed(p, pts[i][0] * kTransformDeg, pts[i][1] * kTransformDeg, pts[i][2]);
    ASSERT_EQ(o.code, 0);
    if (v.projection) {
      // Projected outputs are in metres and are compared in cct's column order within 1 mm.
      EXPECT_NEAR(o.v[0], expect[i][0], 0.001) << i;
      EXPECT_NEAR(o.v[1], expect[i][1], 0.001) << i;
    } else {
      EXPECT_NEAR(o.v[0] / kTransformDeg, expect[i][1], 1e-9) << i;  // about 0.1 mm
      EXPECT_NEAR(o.v[1] / kTransformDeg, expect[i][0], 1e-9) << i;
    }
    // Height must agree within 0.1 mm. Slots 3 and 4 must equal 6370000 + 8245 and 6350000 +
    // 6863.0188.
    EXPECT_NEAR(o.v[2], expect[i][2], 1e-4) << i;
    EXPECT_EQ(o.v[3], 6378245.0);
    EXPECT_EQ(o.v[4], 6356863.0188);
  }
  if (v.projection) return;
  // Earth-centred input gives earth-centred output of the same datum shift.
  std::string xyzPipeline = "+proj=pipeline" + HelmertSteps(h);
  std::ostringstream xin;
  xin.precision(17);
  std::vector<std::array<double, 3>> xyz = {{-2374601.28, 4660417.43, 3637924.27}, {-2100000.0, 4800000.0, 3500000.0}};
  for (auto& x : xyz) xin << x[0] << ' ' << x[1] << ' ' << x[2] << '\n';
  auto xexpect = Parse3(RunCommand("printf -- '" + xin.str() + "' | cct -d 6 " + xyzPipeline));
  ASSERT_EQ(xexpect.size(), xyz.size());
  for (size_t i = 0; i < xyz.size(); ++i) {
    // A first value far beyond π/2 radians makes the decoder read the triple as XYZ metres, and it
    // then returns XYZ.
    Out o = Transformed(p, xyz[i][0], xyz[i][1], xyz[i][2]);
    ASSERT_EQ(o.code, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.v[k], xexpect[i][k], 1e-4);
  }
}

// Test names come from Variant.name. linear3, with indicator 3, is checked against the same linear
// pipeline as indicator 0.
INSTANTIATE_TEST_SUITE_P(Formulas, TransformAgainstCct,
                         ::testing::Values(Variant{"linear", 0, 0, 0, 0, false}, Variant{"linear3", 3, 0, 0, 0, false},
                                           Variant{"strict", 1, 0, 0, 0, false},
                                           Variant{"pivot", 0, -2200000.0, 4700000.0, 3600000.0, false},
                                           Variant{"strictPivot", 1, -2200000.0, 4700000.0, 3600000.0, false},
                                           Variant{"projected", 0, 0, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The grid has 4×4 nodes centred on 36°, 117° in arc-seconds (129600, 421200), spaced 300" by
// 450", so nodes sit at ±0.5 and ±1.5 spacings from the centre. Node (r, c) is at index 4r + c,
// with row 0 to the north. Residuals are within ±0.5 (heights ±5), and the means are separate
// offsets.
ResidualGridBlock RandomGrid(std::mt19937& rng) {
  ResidualGridBlock g;
  std::memset(&g, 0, sizeof g);
  g.SystemId = 7;
  g.GridLat = 36.0 * 3600;
  g.GridLon = 117.0 * 3600;
  g.GridLatSpacing = 300.0;
  g.GridLonSpacing = 450.0;
  g.MeanLat = 0.8;
  g.MeanLon = -1.3;
  g.MeanHeight = 2.5;
  std::uniform_real_distribution<double> r(-0.5, 0.5);
  for (int i = 0; i < 16; ++i) {
    g.LatResidual[i] = r(rng);
    g.LonResidual[i] = r(rng);
    g.HeightResidual[i] = 10 * r(rng);
  }
  return g;
}

TEST(ResidualGrid, BilinearAgainstScipy) {
  std::mt19937 rng(5);
  ResidualGridBlock g = RandomGrid(rng);
  std::uniform_real_distribution<double> u(-1.5, 1.5);
  std::vector<std::array<double, 2>> pts;  // offsets in spacings
  for (int i = 0; i < 200; ++i) pts.push_back({u(rng), u(rng)});
  // Besides the random points, a 5×5 lattice hits nodes, cell centres and the outer edges at ±1.5
  // spacings.
  for (double a : {-1.5, -0.5, 0.0, 0.5, 1.5})
    for (double b : {-1.5, -0.5, 0.0, 0.5, 1.5}) pts.push_back({a, b});
  std::ostringstream py;
  py.precision(17);
  py << "import numpy as np\nfrom scipy.interpolate import RegularGridInterpolator as R\n";
  // The axes are arc-second offsets from the grid centre, matching the node positions in
  // RandomGrid.
  py << "lat=np.array([-1.5,-0.5,0.5,1.5])*" << g.GridLatSpacing << "\nlon=np.array([-1.5,-0.5,0.5,1.5])*"
     << g.GridLonSpacing << "\n";
  for (const char* name : {"a", "b", "c"}) {
    // The arrays a, b and c are the latitude, longitude and height residuals.
    const double* v = name[0] == 'a' ? g.LatResidual : name[0] == 'b' ? g.LonResidual : g.HeightResidual;
    py << name << "=np.array([";
    // Rows run north to south; the interpolator wants ascending latitude.
    for (int r = 3; r >= 0; --r) {
      py << "[";
      for (int c = 0; c < 4; ++c) py << v[4 * r + c] << ",";
      py << "],";
    }
    py << "])\n";
  }
  py << "P=np.array([";
  for (auto& p : pts) py << "[" << p[0] * g.GridLatSpacing << "," << p[1] * g.GridLonSpacing << "],";
  py << "])\nfor t in zip(R((lat,lon),a)(P),R((lat,lon),b)(P),R((lat,lon),c)(P)): print('%.15g %.15g %.15g'%t)\n";
  // The process id in the file name keeps parallel runs from overwriting each other's script.
  std::string script = (std::filesystem::temp_directory_path() / ("decoder_grid_" + std::to_string(::getpid()) + ".py")).string();
  std::ofstream(script) << py.str();
  int code = 0;
  // A nonzero exit code means python3 or scipy is not available.
  auto expect = Parse3(RunCommand("/usr/bin/python3 " + script, &code));
  ASSERT_EQ(code, 0) << "python3 with scipy (python3-scipy) is needed";
  ASSERT_EQ(expect.size(), pts.size());
  decoder::TransformWorkspace ws;
  for (size_t i = 0; i < pts.size(); ++i) {
    double out[3];
    // B and L are absolute arc-seconds: the centre plus the offset times the spacing.
    double B = g.GridLat + pts[i][0] * g.GridLatSpacing, L = g.GridLon + pts[i][1] * g.GridLonSpacing;
    ASSERT_EQ(decoder::InterpolateResiduals(&ws, g, B, L, out), 0) << pts[i][0] << ' ' << pts[i][1];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], expect[i][k], 1e-9) << i;
  }
}

TEST(ResidualGrid, CellsAndWeights) {
  std::mt19937 rng(1);
  ResidualGridBlock g = RandomGrid(rng);
  decoder::TransformWorkspace ws;
  // FindGridCell reads the nodes that BuildGridNodes stores in ws, so the nodes must be built
  // first.
  decoder::BuildGridNodes(&ws, g);
  double s = g.GridLatSpacing, t = g.GridLonSpacing;
  // Cells are numbered 0–8 over the 3×3 cells, with the centre cell 4. Arguments are arc-second
  // offsets from the centre, latitude first.
  EXPECT_EQ(decoder::FindGridCell(ws, 0.25 * s, 0.25 * t), 4);
  EXPECT_EQ(decoder::FindGridCell(ws, 0.0, 0.0), 4);  // the centre belongs to a cell
  // The north-west corner node (+1.5 lat, −1.5 lon) lies in cell 0 and the south-east one in cell
  // 8, so numbering starts at the north-west and the outer edges count as inside.
  EXPECT_EQ(decoder::FindGridCell(ws, 1.5 * s, -1.5 * t), 0);
  EXPECT_EQ(decoder::FindGridCell(ws, -1.5 * s, 1.5 * t), 8);
  // Points 1.6 spacings from the centre lie beyond the outer nodes and give −1.
  EXPECT_EQ(decoder::FindGridCell(ws, 1.6 * s, 0.0), -1);
  EXPECT_EQ(decoder::FindGridCell(ws, 0.0, -1.6 * t), -1);
  // Weights at +0.25/+0.25 in the centre cell.
  EXPECT_DOUBLE_EQ(decoder::InterpolateCell(-0.5, 0.5, -0.5, 0.5, 0, 1, 0, 0, 0.25, 0.25), 0.5625);
  EXPECT_DOUBLE_EQ(decoder::InterpolateCell(-0.5, 0.5, -0.5, 0.5, 1, 0, 0, 0, 0.25, 0.25), 0.1875);
  EXPECT_DOUBLE_EQ(decoder::InterpolateCell(-0.5, 0.5, -0.5, 0.5, 0, 0, 0, 1, 0.25, 0.25), 0.1875);
  EXPECT_DOUBLE_EQ(decoder::InterpolateCell(-0.5, 0.5, -0.5, 0.5, 0, 0, 1, 0, 0.25, 0.25), 0.0625);
  // The weights sum to 1, so four equal corners reproduce 3 at any point.
  EXPECT_DOUBLE_EQ(decoder::InterpolateCell(-0.5, 0.5, -0.5, 0.5, 3, 3, 3, 3, 0.1, -0.4), 3.0);
}

TEST(Transform, GridCorrectionAndHeightIndicators) {
  std::mt19937 rng(9);
  TransformParameter p = Beijing54ish();
  p.Grid = RandomGrid(rng);
  // UsedMessages 1 turns on the grid correction, whose SystemId 7 matches the Helmert block.
  p.Helmert.UsedMessages = 1;
  // The point lies 72" and 108" from the grid centre, which is 0.24 spacings each way.
  double B = 36.02 * kTransformDeg, L = 117.03 * kTransformDeg, H = 80.0;
  TransformParameter plain = p;
  plain.Helmert.UsedMessages = 0;
  Out base = Transformed(plain, B, L, H);
  ASSERT_EQ(base.code, 0);
  decoder::TransformWorkspace ws;
  double r[3];
  // The grid is read at the Helmert-shifted position in arc-seconds, and the decoder's corrections
  // below must match that lookup.
  ASSERT_EQ(decoder::InterpolateResiduals(&ws, p.Grid, base.v[0] / kArcSec, base.v[1] / kArcSec, r), 0);
  // The horizontal correction is the same for every height indicator. Only the height changes.
  for (int indicator : {0, 1, 2, 5}) {
    p.Helmert.HeightIndicator = static_cast<std::uint8_t>(indicator);
    Out o = Transformed(p, B, L, H);
    ASSERT_EQ(o.code, 0);
    EXPECT_NEAR(o.v[0], base.v[0] + (p.Grid.MeanLat + r[0]) * kArcSec, 1e-12);
    EXPECT_NEAR(o.v[1], base.v[1] + (p.Grid.MeanLon + r[1]) * kArcSec, 1e-12);
    // Indicator 1 subtracts the residual and the mean height from the Helmert height, 2 subtracts
    // them from the input height H, and 0 and 5 keep the Helmert height.
    double expectH = indicator == 1 ? base.v[2] - r[2] - p.Grid.MeanHeight
                     : indicator == 2 ? H - r[2] - p.Grid.MeanHeight
                                      : base.v[2];
    EXPECT_NEAR(o.v[2], expectH, 1e-9) << indicator;
  }
}

// change edits the default parameters. zeros means every one of the five outputs must come back 0.
struct CodeCase {
  const char* what;
  void (*change)(TransformParameter&);
  double d1, d2;
  int code;
  bool zeros;
};

TEST(Transform, EveryResultCode) {
  const double B = 36.0 * kTransformDeg, L = 117.0 * kTransformDeg;
  const CodeCase cases[] = {
      {"done", [](TransformParameter&) {}, B, L, 0, false},
      {"no target axes", [](TransformParameter& p) { p.Helmert.TargetAxisA = p.Helmert.TargetAxisB = 0; }, B, L, 2, true},
      {"zero lon extent", [](TransformParameter& p) { p.Helmert.AreaLon = 1; p.Helmert.AreaLatExtent = 5; }, B, L, 2, true},
      {"zero lat extent", [](TransformParameter& p) { p.Helmert.AreaLon = 1; p.Helmert.AreaLonExtent = 5; }, B, L, 2, true},
      {"indicator 2", [](TransformParameter& p) { p.Helmert.ComputationIndicator = 2; }, B, L, 1, true},
      {"indicator 7", [](TransformParameter& p) { p.Helmert.ComputationIndicator = 7; }, B, L, 16, true},
      {"grid id", [](TransformParameter& p) { p.Helmert.UsedMessages = 1; p.Grid.SystemId = 3; }, B, L, 3, true},
      {"plane grid", [](TransformParameter& p) { p.Helmert.UsedMessages = 2; }, B, L, 1, true},
      {"projection id", [](TransformParameter& p) { p.Helmert.UsedMessages = 4; p.Projection.SystemId = 1; }, B, L, 5, true},
      {"lambert", [](TransformParameter& p) { p.Helmert.UsedMessages = 8; }, B, L, 1, true},
      {"oblique", [](TransformParameter& p) { p.Helmert.UsedMessages = 16; }, B, L, 1, true},
      {"outside area",
       [](TransformParameter& p) {
         // In arc-seconds this area is near 30° N, 110° E with one-degree extents, so it excludes
         // the point at 36°, 117°. Code 8 still fills the outputs.
         p.Helmert.AreaLat = 30 * 3600.0;
         p.Helmert.AreaLon = 110 * 3600.0;
         p.Helmert.AreaLatExtent = p.Helmert.AreaLonExtent = 3600.0;
       },
       B, L, 8, false},
      {"inside the area",
       [](TransformParameter& p) {
         // The same extents near 35.5°, 116° cover the point, and the result is 0.
         p.Helmert.AreaLat = 35.5 * 3600.0;
         p.Helmert.AreaLon = 116 * 3600.0;
         p.Helmert.AreaLatExtent = p.Helmert.AreaLonExtent = 3600.0;
       },
       B, L, 0, false},
      {"outside grid",
       [](TransformParameter& p) {
         p.Helmert.UsedMessages = 1;
         p.Grid.SystemId = 7;
         // A grid with 60" spacing at 20° N reaches only ±90" from its centre, so the point at 36°
         // gives code 9.
         p.Grid.GridLat = 20 * 3600.0;
         p.Grid.GridLon = 117 * 3600.0;
         p.Grid.GridLatSpacing = p.Grid.GridLonSpacing = 60.0;
       },
       B, L, 9, false},
      {"outside area, projected",
       [](TransformParameter& p) {
         p.Helmert.UsedMessages = 4;
         p.Projection.SystemId = 7;
         p.Projection.ProjectionType = 1;
         p.Projection.CentralMeridian = 117;
         p.Helmert.AreaLat = 30 * 3600.0;
         p.Helmert.AreaLon = 110 * 3600.0;
         p.Helmert.AreaLatExtent = p.Helmert.AreaLonExtent = 3600.0;
       },
       B, L, 8, false},
      {"projection type 3",
       [](TransformParameter& p) {
         p.Helmert.UsedMessages = 4;
         p.Projection.SystemId = 7;
         // Projection type 3 gives code 18, which keeps the height and axes but zeroes both
         // horizontal outputs.
         p.Projection.ProjectionType = 3;
       },
       B, L, 18, false},
  };
  for (const auto& c : cases) {
    TransformParameter p = Beijing54ish();
    c.change(p);
    Out o = Transformed(p, c.d1, c.d2, 50.0);
    EXPECT_EQ(o.code, c.code) << c.what;
    // This loop runs only for cases whose outputs must be all zero.
    for (int k = 0; k < 5 && c.zeros; ++k) {
      EXPECT_EQ(o.v[k], 0.0) << c.what << ' ' << k;
    }
    // Success and codes 8, 9 and 18 still return the target axis and a height.
    if (!c.zeros) {
      EXPECT_EQ(o.v[3], 6378245.0) << c.what;
      EXPECT_NE(o.v[2], 0.0) << c.what;
    }
    if (c.code == 18) {
      EXPECT_EQ(o.v[0], 0.0);
      EXPECT_EQ(o.v[1], 0.0);
    }
  }
  // Geodetic bounds are inclusive; 1.6 rad is an X of 1.6 m.
  TransformParameter p = Beijing54ish();
  // The exact limits, latitude π/2 and longitude −π, are accepted.
  EXPECT_EQ(Transformed(p, 1.5707963267948966, -3.141592653589793, 0.0).code, 0);
  // 1.6 exceeds π/2, so the triple is read as XYZ and the output Y stays near 2e6 m.
  Out xyz = Transformed(p, 1.6, 2.0e6, 6.0e6);
  EXPECT_EQ(xyz.code, 0);
  EXPECT_GT(std::fabs(xyz.v[1]), 1e6);
  // Null outputs and parameters are refused, never dereferenced.
  double a, b, c2, d, e;
  EXPECT_EQ(decoder::TransformOnePoint(nullptr, 0, 0, 0, &a, &b, &c2, &d, &e), 2);
  EXPECT_EQ(decoder::TransformOnePoint(&p, 0, 0, 0, &a, nullptr, &c2, &d, &e), 2);
}

TEST(Transform, IndicatorsWithZeroRotationsAndPivotAgree) {
  TransformParameter p = Beijing54ish();
  // Indicator 3 gives results bit-identical to indicator 0.
  Out linear = Transformed(p, 0.6, 2.0, 10.0);
  p.Helmert.ComputationIndicator = 3;
  Out three = Transformed(p, 0.6, 2.0, 10.0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(linear.v[k], three.v[k]);
  // With zero rotations and a zero pivot, the strict and linear forms agree within 1e-12.
  p.Helmert.Rx = p.Helmert.Ry = p.Helmert.Rz = 0;
  p.Helmert.ComputationIndicator = 0;
  Out a = Transformed(p, 0.6, 2.0, 10.0);
  p.Helmert.ComputationIndicator = 1;
  Out b = Transformed(p, 0.6, 2.0, 10.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.v[k], b.v[k], 1e-12);
}

}  // namespace
