// links: quillon_core platform_testing
// Survey database throughput: 100,000 points with their GPS rows inserted in
// one transaction, then exported as a text list, KML and GPX. The ceiling
// beside it: the sqlite3 shell importing the same rows from a script.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/Paths.h"
#include "project/PointManage.h"

namespace {

// Each point also gets one GPS row, so every fill writes 2 * kPoints rows. That is the items count
// the insert and shell benchmarks report.
constexpr int kPoints = 100000;

// Times step by hundredths of a second: i = 6150 gives 00:01:01.50, and the last point, 99,999,
// gives 00:16:39.99. Latitude and longitude each grow by 1e-6 degrees per point.
GPSCoordinateData Fix(int i) {
  GPSCoordinateData g;
  CGPSPositionData& p = g.Position;
  p.Valid = 1;
  p.UTCDate = {2024, 3, 9};
  p.UTCTime = {i / 360000 % 24, i / 6000 % 60, (i % 6000) / 100.0};
  p.LocalDate = p.UTCDate;
  p.LocalTime = p.UTCTime;
  p.Position = {30.5 + i * 1e-6, 114.25 + i * 1e-6, 25.0};
  p.PosState = u"固定解";
  g.ID = CPointManage::GPSRowID(p.UTCDate, p.UTCTime);
  g.Sub_Index = g.Sub_Total = 1;
  return g;
}

// Points SUITE_DEVICE_ROOT at a fresh temporary directory for as long as the object lives. The
// shell benchmark then reads the file it created as \\source.PD from source.PD in that directory.
struct Root {
  Root() { setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1); }
  platform::testing::TempDir dir;
};

// Fills a fresh data file; the statements go to 'script' when given.
void Fill(CPointManage& m, std::string* script) {
  m.BeginTransaction();
  CString statement;
  for (int i = 0; i < kPoints; ++i) {
    GPSCoordinateData g = Fix(i);
    m.AddGPSCoordinate(g, statement);
    if (script) *script += statement.ToAnsi() + "\n";
    PointData p;
    p.NAME.Format(u"P%d", i);
    p.CODE = u"树";
    p.PointType = POINTTYPE_SURVEY;
    p.Latitude = g.Position.Position.B;
    p.Longitude = g.Position.Position.L;
    p.GPSID = g.ID;
    m.InsertPoint(p, statement);
    if (script) *script += statement.ToAnsi() + "\n";
  }
  m.CommitTransaction();
}

void BM_InsertPointsWithGpsRows(benchmark::State& state) {
  Root root;
  int round = 0;
  for (auto _ : state) {
    CPointManage m;
    // Each round creates a new file, s0.PD, s1.PD and so on, so no round inserts into rows left by
    // an earlier one.
    m.Create(CString::FromUtf8("\\s" + std::to_string(round++) + ".PD"), nullptr);
    Fill(m, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kPoints * 2);  // rows
}
BENCHMARK(BM_InsertPointsWithGpsRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The rows are captured once, while the source file is filled through CPointManage. Its schema is
// dumped with the sqlite3 shell. Each round then builds a new file from that schema and replays
// every row inside one begin/commit. A non-zero exit from either shell step marks the run as
// failed.
void BM_SqliteShellImport(benchmark::State& state) {
  Root root;
  std::string script;
  {
    CPointManage m;
    m.Create(u"\\source.PD", nullptr);
    Fill(m, &script);
  }
  // Same schema, empty tables, then the same statements in one transaction.
  std::system(("sqlite3 '" + (root.dir.path() / "source.PD").string() + "' .schema > '" +
               (root.dir.path() / "schema.sql").string() + "'")
                  .c_str());
  std::ofstream(root.dir.path() / "rows.sql", std::ios::binary) << "begin;\n" << script << "commit;\n";
  int round = 0;
  for (auto _ : state) {
    std::string db = (root.dir.path() / ("shell" + std::to_string(round++) + ".PD")).string();
    std::string cmd = "sqlite3 '" + db + "' < '" + (root.dir.path() / "schema.sql").string() + "' && sqlite3 '" + db +
                      "' < '" + (root.dir.path() / "rows.sql").string() + "'";
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 shell failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints * 2);
}
BENCHMARK(BM_SqliteShellImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The three export benchmarks share one filled data file. SetUp creates it on its first call only
// and keeps it in static members. Whichever export runs first pays for the fill, and that cost
// falls outside its timed loop.
class Exports : public benchmark::Fixture {
 public:
  void SetUp(benchmark::State&) override {
    if (!root) {
      root = new Root;
      m = new CPointManage;
      m->Create(u"\\export.PD", nullptr);
      Fill(*m, nullptr);
    }
  }
  static Root* root;
  static CPointManage* m;
};
Root* Exports::root = nullptr;
CPointManage* Exports::m = nullptr;

BENCHMARK_DEFINE_F(Exports, Text)(benchmark::State& state) {
  for (auto _ : state) m->ExportNameXYHCode(u"\\out.txt");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK_REGISTER_F(Exports, Text)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_DEFINE_F(Exports, Kml)(benchmark::State& state) {
  for (auto _ : state) {
    // The KML output is deleted before each export. The text and GPX exports write to their names
    // without doing so.
    DeleteFile(u"\\out.kml");
    m->ExportKML(u"\\out.kml");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK_REGISTER_F(Exports, Kml)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_DEFINE_F(Exports, Gpx)(benchmark::State& state) {
  for (auto _ : state) m->ExportGPX(u"\\out.gpx");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK_REGISTER_F(Exports, Gpx)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
