// links: cartwell proj
// Full-chain conversions per second (WGS 84 -> local grid) for several
// coordinate systems, beside the same chain as a PROJ pipeline.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cartwell/CoordinateConvert.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;
// One arcsecond in radians; the seven-parameter rotations below are given in arcseconds and scaled
// by it.
constexpr double kSec = kDeg / 3600.0;

std::vector<BLHCoord> Points() {
  std::vector<BLHCoord> v;
  // Latitudes run from 30 to 39.6 (96 × 0.1), longitudes from 116 to 117.8 (60 × 0.03) and heights
  // from 100 to 149, all inside the 29 to 41 and 115 to 119 span of the geoid grids.
  for (int i = 0; i < 1024; ++i) v.push_back({30.0 + (i % 97) * 0.1, 116.0 + (i % 61) * 0.03, 100.0 + i % 50});
  return v;
}

// A small GGF geoid in the temporary folder.
std::string GeoidFile() {
  const auto path = std::filesystem::temp_directory_path() / "bench-geoid.ggf";
  std::vector<char> b(146, 0);
  // The same extents and 0.25 spacing give the grid size: (41 − 29) / 0.25 + 1 = 49 rows and (119
  // − 115) / 0.25 + 1 = 17 columns.
  const double hdr[] = {29.0, 41.0, 115.0, 119.0, 0.25, 0.25};
  std::memcpy(&b[48], hdr, sizeof hdr);
  const int32_t rc[] = {49, 17};
  std::memcpy(&b[96], rc, sizeof rc);
  // The grid values follow the header, with one float for each of the 49 × 17 nodes, and value i
  // is −5 + 0.01·i.
  for (int i = 0; i < 49 * 17; ++i) {
    const float f = static_cast<float>(-5.0 + 0.01 * i);
    const char* p = reinterpret_cast<const char*>(&f);
    b.insert(b.end(), p, p + 4);
  }
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  return path.string();
}

// The same grid as a GTX file for PROJ's vgridshift: big-endian, rows from
// the south.
std::string GtxFile() {
  const auto path = std::filesystem::temp_directory_path() / "bench-geoid.gtx";
  std::vector<char> b;
  // Each value is written with its bytes in reverse order, so on a little-endian host the file
  // comes out big-endian as GTX requires.
  auto put = [&](const void* v, size_t n) {
    const char* p = static_cast<const char*>(v);
    for (size_t k = n; k-- > 0;) b.push_back(p[k]);
  };
  const double hdr[] = {29.0, 115.0, 0.25, 0.25};
  for (double d : hdr) put(&d, 8);
  const int32_t rc[] = {49, 17};
  for (int32_t v : rc) put(&v, 4);
  // Rows are written from index 48 down to 0, but each node keeps the value row·17 + col, so both
  // files hold the same surface.
  for (int row = 48; row >= 0; --row)
    for (int col = 0; col < 17; ++col) {
      const float f = static_cast<float>(-5.0 + 0.01 * (row * 17 + col));
      put(&f, 4);
    }
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  return path.string();
}

enum Chain { GaussOnly, Seven, SevenLinearFour, SevenGeoid };

void Setup(CCoordinateConvert& c, Chain chain) {
  c.SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter{u"Beijing54", 6378245.0, 298.3});
  c.SetProjection(0, 0.0, 500000.0, 117.0 * kDeg, 1.0, 0, 0, 0, 0);
  if (chain != GaussOnly) {
    // The second field is the only one that differs for SevenLinearFour; ProjPipeline matches that
    // case with an affine small-angle matrix, and the other cases with exact Helmert rotations.
    CoordinateSystem_SevenParameter s{1, chain == SevenLinearFour ? 0 : 1, -112.5, 134.25, 96.0,
                                      2.1 * kSec, -3.4 * kSec, 5.2 * kSec, 4.5e-6};
    c.SetSevenParameter(s);
  }
  if (chain == SevenLinearFour) c.SetFourParameter(1, 12.5, -7.25, 0.0012, 1.000015, 4e6, 5e5);
  if (chain == SevenGeoid) {
    const std::string g = GeoidFile();
    // The temporary file's path is widened byte by byte to a u16string, which works for the ASCII
    // paths that temp_directory_path normally gives.
    c.SetGeoidPar(1, 0, CString(std::u16string(g.begin(), g.end())));
  }
}

void BM_Chain(benchmark::State& state) {
  CCoordinateConvert c;
  Setup(c, static_cast<Chain>(state.range(0)));
  const auto pts = Points();
  size_t i = 0;
  for (auto _ : state) {
    xyhCoord out;
    // Masking with 1023 cycles through the 1024 prepared points without a bounds check.
    c.BLHToxyh(pts[i++ & 1023], out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Chain)->Arg(GaussOnly)->Arg(Seven)->Arg(SevenLinearFour)->Arg(SevenGeoid);

std::string ProjPipeline(Chain chain) {
  char s[2048];
  std::string p = "+proj=pipeline";
  if (chain != GaussOnly) {
    if (chain == SevenLinearFour) {
      // The matrix is the linearized rotation with the 4.5e-6 scale on its diagonal (1.0000045),
      // and the off-diagonal entries are the arcsecond rotations in radians.
      std::snprintf(s, sizeof s,
                    " +step +proj=cart +ellps=WGS84 +step +proj=affine +xoff=-112.5 +yoff=134.25 +zoff=96"
                    " +s11=1.0000045 +s12=%.17g +s13=%.17g +s21=%.17g +s22=1.0000045 +s23=%.17g"
                    " +s31=%.17g +s32=%.17g +s33=1.0000045 +step +inv +proj=cart +a=6378245 +rf=298.3",
                    5.2 * kSec, 3.4 * kSec, -5.2 * kSec, 2.1 * kSec, -3.4 * kSec, -2.1 * kSec);
    } else {
      // The exact rotations are applied one axis at a time (z, then y, then x), followed by the
      // translation and a 4.5 ppm scale, between a WGS 84 cart step and an inverse cart step on
      // the Krassovsky ellipsoid.
      std::snprintf(s, sizeof s,
                    " +step +proj=cart +ellps=WGS84 +step +proj=helmert +rz=5.2 +exact +convention=coordinate_frame"
                    " +step +proj=helmert +ry=-3.4 +exact +convention=coordinate_frame"
                    " +step +proj=helmert +rx=2.1 +exact +convention=coordinate_frame"
                    " +step +proj=helmert +x=-112.5 +y=134.25 +z=96 +s=4.5 +convention=coordinate_frame"
                    " +step +inv +proj=cart +a=6378245 +rf=298.3");
    }
    p += s;
  }
  if (chain == SevenGeoid) p += " +step +proj=vgridshift +grids=" + GtxFile() + " +multiplier=-1";
  // The transverse Mercator matches Setup's projection: central meridian 117°, scale 1, false
  // easting 500000 and the same ellipsoid.
  p += " +step +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +a=6378245 +rf=298.3";
  if (chain == SevenLinearFour) p += " +step +proj=affine +xoff=12.5 +yoff=-7.25 +s11=1 +s22=1";
  return p;
}

void BM_ProjPipeline(benchmark::State& state) {
  PJ_CONTEXT* ctx = proj_context_create();
  // Each benchmark builds its own context, so the PROJ object is not shared between runs.
  PJ* P = proj_create(ctx, ProjPipeline(static_cast<Chain>(state.range(0))).c_str());
  if (!P) {
    state.SkipWithError("proj_create failed");
    proj_context_destroy(ctx);
    return;
  }
  const auto pts = Points();
  size_t i = 0;
  for (auto _ : state) {
    const BLHCoord& p = pts[i++ & 1023];
    // PROJ expects radians in longitude, latitude order, so L goes first and both are converted
    // from degrees.
    PJ_COORD r = proj_trans(P, PJ_FWD, proj_coord(p.L * kDeg, p.B * kDeg, p.H, 0));
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
  proj_destroy(P);
  proj_context_destroy(ctx);
}
BENCHMARK(BM_ProjPipeline)->Arg(GaussOnly)->Arg(Seven)->Arg(SevenLinearFour)->Arg(SevenGeoid);
}  // namespace

BENCHMARK_MAIN();
