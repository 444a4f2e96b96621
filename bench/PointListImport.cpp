// links: cartwell Qt6::Gui
// Point lists: importing a 1,000,000-point list beside ogrinfo reading the
// same rows, the line reader beside wc -l, and a pass with 10,000 points in
// view (plane and geodetic).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <sys/resource.h>

#include "MapBenchSupport.h"
#include "cartwell/MapLayer_DAT.h"
#include "cartwell/TextFileReader.h"
#include "platform/Gdi.h"

namespace {

using mapbench::Seconds;

// Writes the 1,000,000-line list once and reuses the file if it already exists. Seed 1 fixes its
// contents. A line looks like PT0000005,x,y,h,CODE5 with CRLF, where x is 3000000–3100000, y is
// 400000–500000 and h is 0–100.
const std::filesystem::path& ListFile() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "bench_points_1m.txt";
    if (!std::filesystem::exists(p)) {
      std::ofstream out(p, std::ios::binary);
      std::mt19937 rng(1);
      std::uniform_real_distribution<double> x(3000000, 3100000), y(400000, 500000), h(0, 100);
      char line[128];
      for (int i = 0; i < 1000000; ++i) {
        const int n = std::snprintf(line, sizeof line, "PT%07d,%.4f,%.4f,%.3f,CODE%d\r\n", i, x(rng), y(rng), h(rng), i % 7);
        out.write(line, n);
      }
    }
    // The copy under a .csv name, made on the first call, is the file that ogrinfo reads in
    // BM_ImportData.
    std::filesystem::copy_file(p, std::filesystem::temp_directory_path() / "bench_points_1m.csv",
                               std::filesystem::copy_options::overwrite_existing);
    return p;
  }();
  return path;
}

// CPU seconds (user + system) of finished children so far.
double ChildrenCpu() {
  // RUSAGE_CHILDREN counts only children that have finished and been waited for; std::system
  // waits, so each ogrinfo run is included once it returns. Example: 1 s 200000 µs user plus 0 s
  // 300000 µs system gives 1.5.
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ogrinfo prints the feature count and extent only without -q, and only then
// reads every row; with -q it stops after opening.
void BM_ImportData(benchmark::State& state) {
  // Calling ListFile first guarantees the .csv copy exists before its path is used.
  const auto file = ListFile();
  const auto csv = std::filesystem::temp_directory_path() / "bench_points_1m.csv";
  double ogrWall = 0, ogrCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The layer is built and given its file while timing is paused, so only Open is timed.
    auto layer = std::make_unique<CMapLayer_DAT>();
    MapConfigItem item = layer->GetMapItem();
    item.FullPathName = CString::FromUtf8(file.string());
    layer->SetMapItem(item);
    state.ResumeTiming();
    layer->Open();
    state.PauseTiming();
    benchmark::DoNotOptimize(layer->GetMapDAT()->GetPointCount());
    // The reset happens while paused, so freeing the loaded points is not timed.
    layer.reset();
    const double cpu0 = ChildrenCpu();
    // With HEADERS=NO the columns are named field_1 to field_5. The third column (400000–500000)
    // is taken as X and the second as Y.
    ogrWall += Seconds("ogrinfo -so -al -oo HEADERS=NO -oo X_POSSIBLE_NAMES=field_3 -oo Y_POSSIBLE_NAMES=field_2 '" +
                       csv.string() + "' > /dev/null 2>&1");
    ogrCpu += ChildrenCpu() - cpu0;
    state.ResumeTiming();
  }
  // Averages the summed ogrinfo wall and CPU seconds over the iterations.
  const double n = static_cast<double>(state.iterations());
  state.counters["ogrinfo_wall_s"] = ogrWall / n;
  state.counters["ogrinfo_cpu_s"] = ogrCpu / n;
}
BENCHMARK(BM_ImportData)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReaderAlone(benchmark::State& state) {
  const auto file = ListFile();
  const double mb = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  double wc = 0;
  for (auto _ : state) {
    CTextFileReader reader;
    reader.Open(CString::FromUtf8(file.string()));
    // One byte more than the 1024 passed to ReadLine.
    char line[1025];
    long n = 0;
    while (reader.ReadLine(line, 1024)) ++n;
    benchmark::DoNotOptimize(n);
    state.PauseTiming();
    // The wc run happens while paused. Its wall time goes only into wc, the divisor of
    // wc_MB_per_s.
    wc += Seconds("wc -l '" + file.string() + "' > /dev/null");
    state.ResumeTiming();
  }
  state.counters["MB"] = mb;
  // kIsRate divides by the timed seconds, so the reader's rate leaves out the paused wc runs.
  state.counters["reader_MB_per_s"] = benchmark::Counter(mb * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["wc_MB_per_s"] = mb * static_cast<double>(state.iterations()) / wc;
}
BENCHMARK(BM_ReaderAlone)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PassWithPoints(benchmark::State& state) {
  mapbench::EnsureApp();
  const bool geodetic = state.range(0) != 0;
  // The file is rewritten on every run with seed 2. Geodetic lines hold a latitude 39.9–39.904 and
  // a longitude 116.4–116.405; plane lines hold values inside a 400 x 400 square.
  auto file = std::filesystem::temp_directory_path() / (geodetic ? "bench_points_geo.txt" : "bench_points_plane.txt");
  {
    std::ofstream out(file, std::ios::binary);
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 10000; ++i) {
      if (geodetic)
        out << "P" << i << "," << 39.9 + 0.004 * u(rng) << "," << 116.4 + 0.005 * u(rng) << ",1,C\n";
      else
        out << "P" << i << "," << 4420000 + 400 * u(rng) << "," << 450000 + 400 * u(rng) << ",1,C\n";
    }
  }
  CMapLayer_DAT layer;
  CMapConvert view;
  view.SetClientRect(CRect(0, 0, 480, 640));
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = CString::FromUtf8(file.string());
  item.DisplayField = 0;
  layer.SetMapItem(item);
  CoordinateSystem_EllipsoidParameter e;
  e.Axis = 6378137.0;
  e.ReciprocalofFlatRate = 298.257223563;
  CoordinateSystem_ProjectParameter p;
  p.Type = 0;
  // 117 degrees, given in radians.
  p.CentralMeridian = 117 * 3.14159265358979323846 / 180;
  p.Ty = 500000;
  p.TK = 1;
  layer.SetEllipsoid(e);
  layer.SetProjection(p);
  layer.Open();
  layer.SetConvert(&view);
  double minX, maxX, minY, maxY;
  layer.GetRange(minX, maxX, minY, maxY, 0);
  view.SetStartCor(xyhCoord{minX, minY, 0});
  // Takes the larger of the two ranges per pixel and adds 1%. Example: ranges of 400 and 300 give
  // max(0.625, 0.625) × 1.01 = 0.63125 units per pixel.
  view.SetScale(std::max((maxX - minX) / 640, (maxY - minY) / 480) * 1.01);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 480, 640);
  dc.SelectObject(&bitmap);
  // Only DrawAll is timed; writing and opening the file happen before the loop.
  for (auto _ : state) layer.DrawAll(&dc, 0);
}
BENCHMARK(BM_PassWithPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
