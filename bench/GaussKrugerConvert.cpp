// links: cartwell proj
// Gauss-Krueger BLH -> xyh conversions per second, beside PROJ's tmerc
// through its C API on the same points.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <vector>

#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateProject.h"

namespace {
// Multiplying degrees by this gives radians.
constexpr double kDeg = 3.141592653589793 / 180.0;

// 1024 points with latitude from 20 to 48.8 degrees in 0.3 steps and longitude from 111 to 117 in
// 0.1 steps; i = 100 gives 20.9, 114.9. The moduli 97 and 61 share no factor, so no pair repeats
// within 1024.
std::vector<BLHCoord> Points() {
  std::vector<BLHCoord> v;
  for (int i = 0; i < 1024; ++i) v.push_back({(20.0 + (i % 97) * 0.3), 114.0 + ((i % 61) - 30) * 0.1, 50.0});
  return v;
}

void BM_Engine_GaussKruger(benchmark::State& state) {
  CCoordinateProject eng;
  eng.SetEllipsoidPar(6378137.0, 298.257222101);
  CoordinateSystem_ProjectParameter par;
  par.CentralMeridian = 114.0 * kDeg;
  par.TK = 1.0;
  par.Ty = 500000.0;
  eng.SetProjectPar(par);
  const auto pts = Points();
  size_t i = 0;
  for (auto _ : state) {
    // Masking with 1023 cycles the index over the 1024 points without a division.
    const BLHCoord& p = pts[i++ & 1023];
    double x, y, h;
    // The engine takes latitude and longitude in radians, converted from the stored degrees.
    eng.Proj_BLHtoxyh(p.B * kDeg, p.L * kDeg, p.H, x, y, h);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Engine_GaussKruger);

void BM_Converter_BLHToxyh(benchmark::State& state) {
  CCoordinateConvert c;
  c.SetDestinationEllipsoid(6378137.0, 298.257222101);
  c.SetProjection(0, 0.0, 500000.0, 114.0 * kDeg, 1.0, 0, 0, 0, 0);
  const auto pts = Points();
  size_t i = 0;
  for (auto _ : state) {
    xyhCoord out;
    c.BLHToxyh(pts[i++ & 1023], out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Converter_BLHToxyh);

void BM_Proj_Tmerc(benchmark::State& state) {
  PJ_CONTEXT* ctx = proj_context_create();
  // Same ellipsoid, central meridian, false easting and scale as the engine benchmark.
  PJ* P = proj_create(ctx, "+proj=tmerc +lon_0=114 +k_0=1 +x_0=500000 +y_0=0 +a=6378137 +rf=298.257222101");
  if (!P) {
    state.SkipWithError("proj_create failed");
    return;
  }
  const auto pts = Points();
  size_t i = 0;
  for (auto _ : state) {
    const BLHCoord& p = pts[i++ & 1023];
    // proj_coord takes longitude first, in radians.
    PJ_COORD c = proj_coord(p.L * kDeg, p.B * kDeg, p.H, 0);
    PJ_COORD r = proj_trans(P, PJ_FWD, c);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
  proj_destroy(P);
  proj_context_destroy(ctx);
}
BENCHMARK(BM_Proj_Tmerc);
}  // namespace

BENCHMARK_MAIN();
