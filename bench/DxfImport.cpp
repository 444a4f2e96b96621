// links: cartwell
// DXF drawings on the map: import of a 100,000-LWPOLYLINE drawing and a
// 100,000-hatch drawing written by ogr2ogr (beside GDAL's own parse with
// ogrinfo), a block of 50 entities inserted 100,000 times, and whole and
// zoomed drawing passes at 480 x 640.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cartwell/MapConvert.h"
#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"
#include "platform/Gdi.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  // The folder is created once per process and kept between runs, so later runs reuse the
  // drawings.
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "bench_dxf_import";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// A drawing made by ogr2ogr from 100,000 random lines or polygons.
fs::path OgrDrawing(bool polygons) {
  const fs::path dxf = Folder() / (polygons ? "polygons.dxf" : "lines.dxf");
  // A drawing that already exists is reused, and ogr2ogr runs only when the file is missing.
  if (fs::exists(dxf)) return dxf;
  const fs::path csv = Folder() / (polygons ? "polygons.csv" : "lines.csv");
  // The fixed seed makes every build produce the same drawing.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> pos(0, 100000), step(-50, 50);
  std::ofstream out(csv);
  out.precision(10);
  out << "WKT,id\n";
  for (int i = 0; i < 100000; ++i) {
    double x = pos(rng), y = pos(rng);
    out << (polygons ? "\"POLYGON ((" : "\"LINESTRING (");
    const double x0 = x, y0 = y;
    // Twelve vertices are written with trailing commas; a line then ends on a thirteenth point,
    // and a polygon closes back on its first point.
    for (int k = 0; k < 12; ++k) {
      out << x << " " << y << ",";
      x += step(rng);
      y += step(rng);
    }
    if (polygons)
      out << x0 << " " << y0 << "))\"," << i << "\n";
    else
      out << x << " " << y << ")\"," << i << "\n";
  }
  out.close();
  // GEOM_POSSIBLE_NAMES tells GDAL's CSV driver which column holds the WKT geometry.
  const std::string cmd = "ogr2ogr -f DXF '" + dxf.string() + "' '" + csv.string() +
                          "' -oo GEOM_POSSIBLE_NAMES=WKT > /dev/null 2>&1";
  // A failed conversion is only reported, and the import that follows then fails and skips the
  // benchmark.
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "ogr2ogr failed\n");
  return dxf;
}

// DXF is written as pairs of lines: the group code, then its value.
std::string Group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

// One block of 50 entities inserted 100,000 times.
fs::path BlockDrawing() {
  const fs::path dxf = Folder() / "blocks.dxf";
  if (fs::exists(dxf)) return dxf;
  std::ofstream out(dxf);
  // The extents 0 to 100000 match the insert positions, so a whole-drawing pass covers them all.
  out << Group(0, "SECTION") << Group(2, "HEADER") << Group(9, "$EXTMIN") << Group(10, "0") << Group(20, "0")
      << Group(9, "$EXTMAX") << Group(10, "100000") << Group(20, "100000") << Group(9, "$LIMMIN") << Group(0, "ENDSEC");
  out << Group(0, "SECTION") << Group(2, "BLOCKS") << Group(0, "BLOCK") << Group(8, "0") << Group(2, "SYMBOL")
      << Group(70, "0") << Group(10, "0") << Group(20, "0");
  for (int i = 0; i < 25; ++i)
    out << Group(0, "LINE") << Group(8, "0") << Group(62, "0") << Group(10, std::to_string(i)) << Group(20, "0")
        << Group(11, std::to_string(i)) << Group(21, "5");
  for (int i = 0; i < 25; ++i)
    out << Group(0, "CIRCLE") << Group(8, "0") << Group(62, "0") << Group(10, std::to_string(i)) << Group(20, "2")
        << Group(40, "1");
  out << Group(0, "ENDBLK") << Group(8, "0") << Group(0, "ENDSEC");
  out << Group(0, "SECTION") << Group(2, "ENTITIES");
  std::mt19937 rng(7);
  // Quarter turns keep the circles circles; turned ones would be traced as
  // 316-point outlines (790 million vertices here, past the insert budget).
  std::uniform_real_distribution<double> pos(0, 100000);
  for (int i = 0; i < 100000; ++i)
    out << Group(0, "INSERT") << Group(8, "0") << Group(62, std::to_string(1 + i % 7)) << Group(2, "SYMBOL")
        << Group(10, std::to_string(pos(rng))) << Group(20, std::to_string(pos(rng))) << Group(50, std::to_string(90 * (i % 4)));
  out << Group(0, "ENDSEC") << Group(0, "EOF");
  return dxf;
}

bool Load(CMap_DXF& dxf, const fs::path& p) {
  MapConfigItem item;
  item.FullPathName = CString(platform::FromUtf8(p.string()).c_str());
  dxf.SetMapItem(item);
  // Import runs only when Open succeeds.
  return dxf.Open() && dxf.Import();
}

double ProcessCpuSeconds() {
  timespec t{};
  // This clock sums all threads of the process, so it includes the reader and parsing threads.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double ChildrenCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_CHILDREN, &use);
  // Only children that have been waited for are counted, and std::system waits for each ogrinfo
  // run.
  return use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

// The CPU column is the importing thread's (it replays what the parsing
// threads recorded); process_cpu_ms adds the thread that reads the lines
// ahead and the parsing threads.
void Import(benchmark::State& state, const fs::path& p, size_t planesExpected = 0) {
  // The CPU time is measured across the whole loop and divided by the iteration count.
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    CMap_DXF dxf;
    if (!Load(dxf, p)) state.SkipWithError("import failed");
    size_t vertices = 0, planes = 0;
    // Vertices and planes are summed over all color groups and overwritten on each iteration, so
    // they show the last import.
    for (const auto& g : dxf.GetColorGroups()) {
      vertices += g->VertexCount();
      planes += g->Planes().size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["planes"] = static_cast<double>(planes);
    // Every hatch of the polygon drawing is one filled plane.
    if (planesExpected && planes != planesExpected) state.SkipWithError("hatches lost");
  }
  state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / state.iterations();
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  // On Linux, ru_maxrss is in KiB, so this gives MiB; it is the peak of the whole process,
  // including earlier benchmarks.
  state.counters["maxRSS_MB"] = use.ru_maxrss / 1024.0;
  state.counters["file_MB"] = fs::file_size(p) / 1048576.0;
}

void Ogrinfo(benchmark::State& state, const fs::path& p) {
  const std::string cmd = "ogrinfo -al -q -geom=NO '" + p.string() + "' > /dev/null";
  const double cpu0 = ChildrenCpuSeconds();
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ogrinfo failed");
  // Its own CPU time, beside the importer's.
  state.counters["process_cpu_ms"] = (ChildrenCpuSeconds() - cpu0) * 1000 / state.iterations();
}

void Draw(benchmark::State& state, const fs::path& p, bool zoomed) {
  if (!qApp) {
    // The statics stay alive because QGuiApplication keeps argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // The last argument, 0, leaves a QT_QPA_PLATFORM that is already set unchanged.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The application is created once and never deleted, and later Draw calls find it through
    // qApp.
    new QGuiApplication(argc, argv);
  }
  CMapConvert convert;
  convert.SetClientRect(CRect(0, 0, 480, 640));
  xyhCoord start;
  if (zoomed) {
    start.x = 50000;
    start.y = 50000;
    // At scale 1, a 480 × 640 window starting at (50000, 50000) shows only a small part of the
    // drawing.
    convert.SetScale(1.0);
  } else {
    // The scale 100000 / 480 ≈ 208.3 units per pixel fits the 100,000-unit width into 480 pixels.
    convert.SetScale(100000.0 / 480);
  }
  convert.SetStartCor(start);
  CMap_DXF dxf;
  dxf.SetConvert(&convert);
  // The import happens once, before the loop, so only drawing is timed.
  if (!Load(dxf, p)) state.SkipWithError("import failed");
  QImage image(480, 640, QImage::Format_RGB32);
  for (auto _ : state) {
    // Clearing the image each time makes every pass draw onto a blank image.
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    dxf.Draw(&dc);
  }
}

void BM_ImportLines(benchmark::State& s) { Import(s, OgrDrawing(false)); }
void BM_OgrinfoLines(benchmark::State& s) { Ogrinfo(s, OgrDrawing(false)); }
void BM_DrawLinesWhole(benchmark::State& s) { Draw(s, OgrDrawing(false), false); }
void BM_DrawLinesZoomed(benchmark::State& s) { Draw(s, OgrDrawing(false), true); }
void BM_ImportHatches(benchmark::State& s) { Import(s, OgrDrawing(true), 100000); }
void BM_OgrinfoHatches(benchmark::State& s) { Ogrinfo(s, OgrDrawing(true)); }
void BM_DrawHatchesWhole(benchmark::State& s) { Draw(s, OgrDrawing(true), false); }
void BM_DrawHatchesZoomed(benchmark::State& s) { Draw(s, OgrDrawing(true), true); }
void BM_ImportBlockInserts(benchmark::State& s) { Import(s, BlockDrawing()); }
void BM_DrawBlockInsertsWhole(benchmark::State& s) { Draw(s, BlockDrawing(), false); }
void BM_DrawBlockInsertsZoomed(benchmark::State& s) { Draw(s, BlockDrawing(), true); }

BENCHMARK(BM_ImportLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OgrinfoLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawLinesWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLinesZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHatches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OgrinfoHatches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawHatchesWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawHatchesZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBlockInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawBlockInsertsWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBlockInsertsZoomed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
