// links: cartwell
// Station and offset of a plane point on a 1,000-element alignment (the
// road stakeout asks it for every position fix).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RoadBenchSupport.h"
#include "cartwell/RoadDesign.h"

namespace {

CRoadDesign& Road() {
  static CRoadDesign road;
  static bool loaded = false;
  if (!loaded) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench-road-1000.TDFE";
    WriteBenchRoad(path);
    loaded = road.LoadTDFEFile(CString::FromUtf8(path.string())) == 1;
    std::filesystem::remove(path);
    if (!loaded) std::fprintf(stderr, "the benchmark alignment did not load\n");
  }
  return road;
}

void BM_GetPegAndOffset(benchmark::State& state) {
  CRoadDesign& road = Road();
  const INT_PTR n = road.Elements.GetSize();
  const double s0 = road.Elements[0].StartMileage, s1 = road.Elements[n - 1].EndMileage;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> station(s0, s1), side(-15.0, 15.0);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 256; ++i) {
    double x, y, a;
    road.GetAngleAndXY(station(rng), x, y, a, side(rng));
    points.emplace_back(x, y);
  }
  size_t k = 0;
  for (auto _ : state) {
    double mileage = 0, offset = 0;
    const auto& p = points[k++ % points.size()];
    benchmark::DoNotOptimize(road.GetPegAndOffset(p.first, p.second, mileage, offset, 0, 0.0));
    benchmark::DoNotOptimize(mileage);
  }
  state.counters["elements"] = static_cast<double>(n);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPegAndOffset)->Unit(benchmark::kMicrosecond);

// A 5 m arc of radius 1 followed by the longest spiral a road may have
// (1,000 km; it turns half a million radians): the work of one query is
// bounded whatever the element's length. The same file with a spiral of
// 80,015,099 m is refused when read.
void BM_GetPegAndOffset_PathologicalSpiral(benchmark::State& state) {
  static CRoadDesign road;
  static const bool loaded = [] {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench-road-spiral.TDFE";
    std::ofstream(path, std::ios::binary)
        << "CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,0.0\r\nHORIZ\r\nRN,bench\r\n"
        << "PT,0,0,\r\nR.,10,0,\r\nCC,5,1,\r\nCL,1000000,3,\r\nR.,10,0,\r\n";
    const bool ok = road.LoadTDFEFile(CString::FromUtf8(path.string())) == 1;
    std::filesystem::remove(path);
    return ok;
  }();
  if (!loaded) {
    state.SkipWithError("the alignment did not load");
    return;
  }
  const double points[][2] = {{5.0, 3.0}, {12.0, 3.0}, {100.0, 3.0}, {-50.0, 3.0}, {1e4, 3.0}};
  size_t k = 0;
  for (auto _ : state) {
    double mileage = 0, offset = 0;
    const auto& p = points[k++ % 5];
    benchmark::DoNotOptimize(road.GetPegAndOffset(p[0], p[1], mileage, offset, 0, 0.0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPegAndOffset_PathologicalSpiral)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
