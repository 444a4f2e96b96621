// links: quillon_core platform_testing
// A 100,000-point data file with GPS and covariance rows: the point list
// loaded, and the user-format export of all 35 columns; the anchor is the
// sqlite3 shell printing the same joined rows as CSV.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/Paths.h"
#include "project/PointManage.h"

namespace {

constexpr int kPoints = 100000;

struct File {
  File() {
    setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1);
    m.Create(u"\\lists.PD", nullptr);
    // All 100,000 points and their GPS and covariance rows go in one transaction, so setup does
    // not pay a commit per row.
    m.BeginTransaction();
    CString statement;
    for (int i = 0; i < kPoints; ++i) {
      GPSCoordinateData g;
      CGPSPositionData& p = g.Position;
      p.Valid = 1;
      p.UTCDate = {2024, 3, 9};
      // Consecutive points are 0.01 s apart; for example, i = 123456 gives 00:20:34.56, and every
      // point in the run stays inside the first hours of the day.
      p.UTCTime = {i / 360000 % 24, i / 6000 % 60, (i % 6000) / 100.0};
      p.LocalDate = p.UTCDate;
      p.LocalTime = p.UTCTime;
      p.Position = {30.5 + i * 1e-6, 114.25 + i * 1e-6, 25.0};
      p.PosState = u"固定解";
      p.Sensor.Pitch = i % 7;
      p.Sensor.Roll = i % 11;
      // The GPS row id is derived from the date and time, which differ for each i.
      g.ID = CPointManage::GPSRowID(p.UTCDate, p.UTCTime);
      g.Sub_Index = g.Sub_Total = 1;
      m.AddGPSCoordinate(g, statement);
      PositionCovariance c{1, 0.001, 0, 0, 0, 0.001, 0, 0, 0, 0.002};
      // The covariance row is stored under the same id as the GPS row, and the sqlite join below
      // relies on that.
      m.AddCovariance(g.ID, c, statement);
      PointData pt;
      pt.NAME.Format(u"P%d", i);
      pt.CODE = u"树";
      pt.PointType = POINTTYPE_SURVEY;
      pt.Latitude = p.Position.B;
      pt.Longitude = p.Position.L;
      pt.GPSID = g.ID;
      m.InsertPoint(pt, statement);
    }
    m.CommitTransaction();
    // The format lists every export title as "[title]", separated by commas; this is the 35-column
    // export.
    for (INT_PTR i = 0; i < m.m_ExportTitles.GetSize(); ++i)
      all.DefineFormat += (i ? u"," : u"") + CString(u"[") + m.m_ExportTitles[i] + u"]";
  }
  platform::testing::TempDir dir;
  CPointManage m;
  ExportFileFormat all;
};

File& Shared() {
  // The file is built once, on the first call, and the three benchmarks share it; each calls
  // Shared before its timed loop, so the build stays out of the timings.
  static File f;
  return f;
}

void BM_LoadPoints(benchmark::State& state) {
  File& f = Shared();
  for (auto _ : state) f.m.LoadPoints(99);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LoadPoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExportUserFormat35(benchmark::State& state) {
  File& f = Shared();
  for (auto _ : state) f.m.ExportUserFormat(u"\\all.csv", f.all);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ExportUserFormat35)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same rows joined and printed by the sqlite3 shell.
void BM_SqliteShellCsv(benchmark::State& state) {
  File& f = Shared();
  // The left joins keep points that lack a GPS or covariance row, the order follows insertion, and
  // the output is discarded so that only querying and formatting are measured.
  const std::string cmd = "sqlite3 -csv '" + (f.dir.path() / "lists.PD").string() +
                          "' 'select Point.*, GPSCoordinate.*, Covariance.* from Point left join GPSCoordinate on "
                          "GPSCoordinate.ID = Point.GPSID left join Covariance on Covariance.ID = Point.GPSID "
                          "order by Point.rowid' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 shell failed");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SqliteShellCsv)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
