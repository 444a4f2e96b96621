// links: quillon_core
// The frame's data-file refresh on 100,000 survey points, beside what its
// work costs elsewhere: the sqlite3 shell writing the same rows in one
// transaction, and cs2cs converting the same coordinates. Each reports
// points per second; the refresh should stay within three times the sum
// of the two peers' times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuillonBenchApp.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kPoints = 100000;

CoordinateSystem_Parameter Gauss(double meridianDeg) {
  CoordinateSystem_Parameter par;
  par.EllipsoidPar = {u"WGS-84", 6378137.0, 298.257223563};
  par.ProjectPar.CentralMeridian = meridianDeg * 0.017453292519943295;
  par.ProjectPar.Ty = 500000.0;
  par.ProjectPar.TK = 1.0;
  return par;
}

// The data file with its survey points, and the peers' input files: the
// update script and the coordinates. Made once.
struct Data {
  std::filesystem::path folder;
  std::string file, script, coordinates;
  Data() {
    folder = std::filesystem::temp_directory_path() / ("bench_refresh_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    file = (folder / "Survey.PD").string();
    script = (folder / "update.sql").string();
    coordinates = (folder / "blh.txt").string();
    CPointManage points;
    points.Create(CString::FromUtf8(file), nullptr);
    points.BeginTransaction();
    std::ofstream sql(script), blh(coordinates);
    sql << "begin transaction;\n";
    char line[200];
    for (int i = 0; i < kPoints; ++i) {
      PointData p;
      p.NAME.Format(u"P%d", i + 1);
      p.PointType = POINTTYPE_SURVEY;
      p.CoordinateType = 1;
      p.Latitude = 30.0 + (i % 997) * 0.001;
      p.Longitude = 113.5 + (i % 991) * 0.002;
      p.Altitude = 20.0 + (i % 101);
      points.AddPoint(p);
      std::snprintf(line, sizeof line, "update Point set North=%.6f,East=%.6f,Height=%.6f where ID==%d;\n",
                    3300000.0 + i * 0.5, 500000.0 + i * 0.25, p.Altitude, p.ID);
      sql << line;
      std::snprintf(line, sizeof line, "%.12f %.12f %.6f\n", p.Longitude, p.Latitude, p.Altitude);
      blh << line;
    }
    sql << "commit transaction;\n";
    points.CommitTransaction();
    points.Close();
  }
  ~Data() {
    std::error_code e;
    std::filesystem::remove_all(folder, e);
  }
};

Data& Shared() {
  static Data data;
  return data;
}

void BM_RefreshDataFile(benchmark::State& state) {
  QuillonBenchApp();
  Data& data = Shared();
  CMainFrame frame;
  if (!frame.m_PointManage.Open(CString::FromUtf8(data.file))) {
    state.SkipWithError("data file not opened");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    // A new meridian each round, so that every row is rewritten.
    frame.ApplyCoordinateSystemParameter(Gauss(114.0 + 0.5 * (++round % 2)));
    if (!frame.RefreshDataFile()) state.SkipWithError("refresh failed");
  }
  frame.m_PointManage.Close();
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(kPoints) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RefreshDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunPeer(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(kPoints) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Sqlite3ShellUpdate(benchmark::State& state) {
  Data& data = Shared();
  RunPeer(state, "sqlite3 '" + data.file + "' < '" + data.script + "'");
}
BENCHMARK(BM_Sqlite3ShellUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cs2csConvert(benchmark::State& state) {
  Data& data = Shared();
  RunPeer(state, "cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=114 +k=1 +x_0=500000 "
                 "+ellps=WGS84 < '" + data.coordinates + "' > /dev/null");
}
BENCHMARK(BM_Cs2csConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
