// links: quillon_core Qt6::Gui
// One road stakeout fix on the 1,000-element alignment (UpdatePosition,
// UpdateInfoText and DrawGuide of the road task, as the frame and the view
// run them), beside the bare station-and-offset search of BM_GetPegAndOffset
// on the same alignment and shapely's project on the alignment densified to
// 1 m (python3-shapely, timed once at start-up). The counters give the
// fix's time as ratios to both. Run on a quiet machine: the ratios use the
// elapsed time.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RoadBenchSupport.h"
#include "cartwell/MapConvert.h"
#include "common/SilentSoundOutput.h"
#include "common/SoundPlayer.h"
#include "stakeout/StakeoutTask_Road.h"

namespace {

namespace fs = std::filesystem;

// The alignment loaded into a road task, and 256 positions up to 15 m either
// side of it.
struct RoadBench {
  RoadBench() {
    const fs::path folder = fs::temp_directory_path() / "bench-road-stakeout";
    fs::create_directories(folder);
    WriteBenchRoad(folder / "bench.RP.TDFE");
    RoadLibraryItem item;
    item.FilePath = CString::FromUtf8((folder / "bench.RP").string());
    loaded = task.SetRoad(item) == TRUE;
    fs::remove_all(folder);
    if (!loaded) return;
    CRoadDesign& road = task.m_RoadDesign;
    const INT_PTR n = road.Elements.GetSize();
    first = road.Elements[0].StartMileage;
    last = road.Elements[n - 1].EndMileage;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> station(first, last), side(-15.0, 15.0);
    for (int i = 0; i < 256; ++i) {
      double x = 0, y = 0, a = 0;
      road.GetAngleAndXY(station(rng), x, y, a, side(rng));
      positions.push_back(xyhCoord{x, y, 12.0});
    }
  }
  CStakeoutTask_Road task;
  bool loaded = false;
  double first = 0, last = 0;
  std::vector<xyhCoord> positions;
};

RoadBench& Bench() {
  static RoadBench bench;
  return bench;
}

// Seconds per fix of the road task, and of GetPegAndOffset alone, measured
// by their benchmarks for the ratios.
double g_fixSeconds = 0, g_pegSeconds = 0;

// Seconds per point of shapely's project on the alignment densified to 1 m;
// 0 when python3-shapely is missing.
double ShapelySeconds() {
  static const double seconds = [] {
    RoadBench& b = Bench();
    if (!b.loaded) return 0.0;
    const fs::path folder = fs::temp_directory_path() / "bench-road-shapely";
    fs::create_directories(folder);
    {
      std::ofstream line(folder / "line.txt");
      line.precision(15);
      double x = 0, y = 0, a = 0;
      for (double m = b.first; m <= b.last; m += 1.0)
        if (b.task.m_RoadDesign.GetAngleAndXY(m, x, y, a, 0.0)) line << x << " " << y << "\n";
      std::ofstream points(folder / "points.txt");
      points.precision(15);
      for (const xyhCoord& p : b.positions) points << p.x << " " << p.y << "\n";
      std::ofstream(folder / "time.py")
          << "import sys, time\n"
             "from shapely.geometry import LineString, Point\n"
             "line = LineString([tuple(map(float, r.split())) for r in open(sys.argv[1])])\n"
             "pts = [Point(*map(float, r.split())) for r in open(sys.argv[2])]\n"
             "n, t0 = 0, time.perf_counter()\n"
             "while time.perf_counter() - t0 < 1.0:\n"
             "    for p in pts:\n"
             "        line.project(p)\n"
             "    n += len(pts)\n"
             "print((time.perf_counter() - t0) / n)\n";
    }
    const std::string command = "/usr/bin/python3 '" + (folder / "time.py").string() + "' '" +
                                (folder / "line.txt").string() + "' '" + (folder / "points.txt").string() + "' 2>/dev/null";
    double s = 0;
    if (FILE* p = popen(command.c_str(), "r")) {
      if (std::fscanf(p, "%lf", &s) != 1) s = 0;
      pclose(p);
    }
    fs::remove_all(folder);
    return s;
  }();
  return seconds;
}

void Report(benchmark::State& state) {
  state.counters["fix_us"] = g_fixSeconds * 1e6;
  if (g_pegSeconds > 0) state.counters["fix_per_GetPegAndOffset"] = g_fixSeconds / g_pegSeconds;
  const double shapely = ShapelySeconds();
  state.counters["shapely_project_us"] = shapely * 1e6;
  if (shapely > 0) state.counters["fix_per_shapely_project"] = g_fixSeconds / shapely;
}

void BM_GetPegAndOffset(benchmark::State& state) {
  RoadBench& b = Bench();
  if (!b.loaded) {
    state.SkipWithError("the alignment did not load");
    return;
  }
  size_t k = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    double mileage = 0, offset = 0;
    const xyhCoord& p = b.positions[k++ % b.positions.size()];
    benchmark::DoNotOptimize(b.task.m_RoadDesign.GetPegAndOffset(p.x, p.y, mileage, offset, 0, 0.0));
  }
  g_pegSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPegAndOffset)->Unit(benchmark::kMicrosecond);

void BM_RoadFix(benchmark::State& state) {
  RoadBench& b = Bench();
  if (!b.loaded) {
    state.SkipWithError("the alignment did not load");
    return;
  }
  CSoundPlayer::Instance().SetOutput(std::make_shared<CSilentSoundOutput>());
  QImage image(480, 640, QImage::Format_RGB32);
  image.fill(0xffffffffu);
  CDC dc;
  dc.AttachImage(&image);
  CMapConvert view;
  view.SetClientRect(CRect(0, 0, 480, 640));
  view.SetScale(0.05);
  view.SetStartCor(xyhCoord{b.positions[0].x - 16, b.positions[0].y - 12, 0});
  b.task.SetMapConvert(&view);
  // The spoken offsets run on a thread of their own and wait for each other:
  // the fix's own work is measured without them.
  b.task.m_bPlaySound = 0;
  int second = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    CGPSPositionData fix;
    fix.Valid = 1;
    fix.PosType = 4;
    fix.Grid = b.positions[second % b.positions.size()];
    fix.Velocity = 1.5f;
    fix.LocalTime = TimeData{8, second / 60 % 60, static_cast<double>(second % 60)};
    b.task.UpdatePosition(fix);
    b.task.UpdateInfoText();
    b.task.DrawGuide(&dc, fix);
    ++second;
  }
  g_fixSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(state.iterations());
  b.task.SetMapConvert(nullptr);
  dc.DeleteDC();
  CSoundPlayer::Instance().SetOutput(nullptr);
  Report(state);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoadFix)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
