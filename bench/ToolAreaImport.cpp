// links: quillon_core
// The area tool: perimeter and area of a 100,000-vertex ring beside
// shapely's area + length (GEOS, timed inside Python), and the text import
// of 100,000 points with their geodetic conversion beside cs2cs inverting
// the same points. Each reports the peer's time and ours / peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "stakeout/tools/ToolGeometry.h"
#include "stakeout/tools/ToolPointImport.h"

namespace {

namespace fs = std::filesystem;

// Returns the wall time of a whole shell command. The exit code is ignored, so a command that
// fails still yields a time.
double Seconds(const std::string& command) {
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(command.c_str());
  (void)rc;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Collects the command's standard output in chunks of up to 255 bytes. If popen fails, the result
// is empty.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A star-shaped ring at grid magnitudes, so that it does not cross itself.
std::vector<tools::PlanePoint> Ring(int n) {
  // The fixed seed gives the same ring on every run. Angles rise evenly with i, one step of 2π/n,
  // and only the radius varies, between 800 and 1000 m around 3400000, 500000.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> r(800, 1000);
  std::vector<tools::PlanePoint> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n, d = r(rng);
    v.push_back({3400000 + d * std::cos(a), 500000 + d * std::sin(a)});
  }
  return v;
}

void BM_AreaPerimeter(benchmark::State& state) {
  const auto ring = Ring(100000);
  const fs::path file = fs::temp_directory_path() / "bench_tool_ring.txt";
  {
    std::ofstream out(file);
    out.precision(17);
    // Each line is written as y then x, a reflection of the ring. That changes neither shapely's
    // area, which is reported unsigned, nor the length.
    for (const auto& p : ring) out << p.y << " " << p.x << "\n";
  }
  double area = 0, perimeter = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    tools::CalcAreaPerimeter(ring, area, perimeter);
    benchmark::DoNotOptimize(area);
    benchmark::DoNotOptimize(perimeter);
  }
  // ours is the wall time of the whole loop divided by the iteration count, so loop overhead is
  // included.
  const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  // shapely's own time for area + length of the same polygon, best of 20.
  const std::string out = Output(
      "/usr/bin/python3 -c \"import sys, timeit; from shapely.geometry import Polygon; "
      "p = Polygon([tuple(map(float, l.split())) for l in open(sys.argv[1])]); "
      "t = min(timeit.repeat(lambda: (p.area, p.length), number=1, repeat=20)); "
      "print(t, p.area, p.length)\" '" +
      file.string() + "'");
  // If Python or shapely is unavailable, out is empty and every peer value stays 0. The ratio is
  // then reported as 0, and area_diff and length_diff equal our own area and perimeter.
  double peer = 0, peerArea = 0, peerLength = 0;
  std::istringstream(out) >> peer >> peerArea >> peerLength;
  state.counters["shapely_s"] = peer;
  state.counters["ours_per_shapely"] = peer > 0 ? ours / peer : 0;
  state.counters["area_diff"] = std::fabs(area - peerArea);
  state.counters["length_diff"] = std::fabs(perimeter - peerLength);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ring.size()));
}
BENCHMARK(BM_AreaPerimeter)->Unit(benchmark::kMillisecond);

const char* const kGrid = "+proj=tmerc +lon_0=117 +k=1 +x_0=500000 +y_0=0 +ellps=GRS80";

// Writes two files from the same random values, with seed 4. One is comma-separated with CRLF line
// ends, for our import. The other holds east, north and height separated by spaces, the order
// cs2cs reads.
void BM_TextImport(benchmark::State& state) {
  const fs::path text = fs::temp_directory_path() / "bench_tool_points.dat";
  const fs::path plain = fs::temp_directory_path() / "bench_tool_points.en";
  {
    std::ofstream out(text, std::ios::binary), en(plain);
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> x(3300000, 3500000), y(400000, 600000), h(0, 100);
    char line[128];
    for (int i = 0; i < 100000; ++i) {
      const double n = x(rng), e = y(rng), z = h(rng);
      // snprintf's return value, the length of the formatted line, serves as the write count.
      // Every line fits in the 128-byte buffer.
      out.write(line, std::snprintf(line, sizeof line, "PT%06d,%.4f,%.4f,%.3f,CODE%d\r\n", i, n, e, z, i % 7));
      en.write(line, std::snprintf(line, sizeof line, "%.4f %.4f %.3f\n", e, n, z));
    }
  }
  std::ifstream in(text, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CCoordinateConvert convert;
  CoordinateSystem_ProjectParameter projection;
  // The projection mirrors kGrid. It uses central meridian 117° converted to radians and false
  // easting 500000 in Ty with scale 1. The ellipsoid's axis and reciprocal flattening equal
  // GRS80's.
  projection.Type = 0;
  projection.CentralMeridian = 117.0 * 0.017453292519943295;
  projection.Ty = 500000.0;
  projection.TK = 1.0;
  convert.InitializeParameter();
  convert.SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101});
  convert.SetProjection(projection);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    CArray<PointData, PointData&> points;
    tools::ImportPointText(bytes, &convert, points);
    benchmark::DoNotOptimize(points.GetSize());
  }
  const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  double peer = 0;
  // The peer time is the best of three cs2cs runs, with the first run seeding the minimum.
  for (int i = 0; i < 3; ++i) {
    const double s = Seconds(std::string("cs2cs -f %.10f ") + kGrid + " +to +proj=longlat +ellps=GRS80 < '" +
                             plain.string() + "' > /dev/null");
    peer = i == 0 ? s : std::min(peer, s);
  }
  state.counters["cs2cs_s"] = peer;
  state.counters["ours_per_cs2cs"] = peer > 0 ? ours / peer : 0;
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
