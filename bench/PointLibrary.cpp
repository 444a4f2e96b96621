// links: quillon_core
// The coordinate point library: a 100,000-line text import (every field,
// both coordinate sides given, one transaction) beside the sqlite3 shell's
// ".import --csv" of the same file into a bare table; and one keystroke of
// the library screen's name filter over 50,000 listed points beside the
// shell's SELECT ... WHERE upper(NAME) LIKE '%A%'. Both shell runs include
// the process start; all four are timed on the wall clock.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "coordsys/CoordinateLibrary.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "platform/ui.h"
#include "project/PointManage.h"
#include "res/CoordinateLibraryDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "QuillonBenchApp.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImportLines = 100000;
constexpr int kListedPoints = 50000;

fs::path Temp(const char* name) { return fs::temp_directory_path() / name; }

// A Gauss-Krueger grid at 114 E on WGS 84, as the frame's converter.
void UseGrid(CMainFrame& frame) {
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame.ApplyCoordinateSystemParameter(cs);
}

// Layout 5: name, x, y, h, B, L, H (decimal degrees), code, type.
const fs::path& ImportFileOnDisk() {
  static const fs::path path = [] {
    const fs::path p = Temp("bench_pointlib_100k.csv");
    std::ofstream out(p, std::ios::binary);
    char line[160];
    for (int i = 0; i < kImportLines; ++i) {
      const int n = std::snprintf(line, sizeof line, "P%d,%.4f,%.4f,%.4f,%.9f,%.9f,%.4f,C%d,2\r\n", i + 1,
                                  3380000.0 + i * 0.5, 512000.0 + (i % 1000) * 0.25, 20.0 + (i % 9),
                                  30.5 + i * 4.5e-6, 114.125 + (i % 1000) * 2.6e-6, 40.0 + (i % 9), i % 17);
      out.write(line, n);
    }
    return p;
  }();
  return path;
}

void BM_LibraryTextImport(benchmark::State& state) {
  QuillonBenchApp();
  CMainFrame frame;
  UseGrid(frame);
  const CString source = CString::FromUtf8(ImportFileOnDisk().string());
  const std::string data = Temp("bench_pointlib_import.PD").string();
  for (auto _ : state) {
    state.PauseTiming();
    frame.m_PointManage.Close();
    fs::remove(data);
    frame.m_PointManage.Create(CString::FromUtf8(data), nullptr);
    CCoordinateLibrary library;
    library.ImportParameter.FileFormat = 5;
    library.ImportParameter.ListSeparator = CString(u",");
    library.ImportParameter.AngleFormat = 3;
    state.ResumeTiming();
    if (!library.ImportFile(source, library.ImportTypes, POINTTYPE_CONTROL)) {
      state.SkipWithError("the import failed");
      return;
    }
    benchmark::DoNotOptimize(library.ImportedPoints.GetSize());
  }
  frame.m_PointManage.Close();
  state.SetItemsProcessed(state.iterations() * kImportLines);
}
BENCHMARK(BM_LibraryTextImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The anchor: the shell's CSV import of the same file into a fresh table.
void BM_Sqlite3ImportCsv(benchmark::State& state) {
  const std::string csv = ImportFileOnDisk().string();
  const std::string db = Temp("bench_pointlib_shell.db").string();
  const std::string command = "sqlite3 '" + db +
                              "' 'create table T(NAME,North,East,Height,Latitude,Longitude,Altitude,CODE,Kind);' "
                              "'.import --csv " + csv + " T'";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(db);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the sqlite3 shell failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kImportLines);
}
BENCHMARK(BM_Sqlite3ImportCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

std::string FilterDataFile() { return Temp("bench_pointlib_filter.PD").string(); }

// 50,000 input points, a third of them holding an "a" or "A" in their name.
void FillFilterData(CMainFrame& frame) {
  const std::string path = FilterDataFile();
  frame.m_PointManage.Close();
  fs::remove(path);
  frame.m_PointManage.Create(CString::FromUtf8(path), nullptr);
  frame.m_PointManage.BeginTransaction();
  for (int i = 0; i < kListedPoints; ++i) {
    PointData p;
    p.NAME.Format(i % 3 == 0 ? u"Ka%d" : u"P%d", i + 1);
    p.North = 3380000.0 + i;
    p.East = 512000.0;
    p.Latitude = 30.5;
    p.Longitude = 114.125;
    p.PointType = POINTTYPE_INPUT;
    frame.m_PointManage.AddPoint(p);
  }
  frame.m_PointManage.CommitTransaction();
}

void BM_NameFilterKeystroke(benchmark::State& state) {
  QuillonBenchApp();
  CMainFrame frame;
  UseGrid(frame);
  FillFilterData(frame);
  CInputCoordinateLibDlg dlg;
  if (!dlg.Create(IDD_INPUT_COORDINATE_LIB, nullptr)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  // The edit holds "a"; each pass is the refill that one keystroke makes.
  dlg.GetDlgItem(1208)->SetWindowText(u"a");
  for (auto _ : state) {
    dlg.OnNameFilterChanged();
    benchmark::DoNotOptimize(dlg.m_List.GetItemCount());
  }
  state.counters["listed"] = static_cast<double>(dlg.m_Library.Points.GetSize());
  state.counters["shown"] = dlg.m_List.GetItemCount();
  dlg.DestroyWindow();
  frame.m_PointManage.Close();
}
BENCHMARK(BM_NameFilterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: the same choice made by the shell.
void BM_Sqlite3Like(benchmark::State& state) {
  const std::string path = FilterDataFile();
  if (!fs::exists(path)) {
    state.SkipWithError("run BM_NameFilterKeystroke first: it writes the data file");
    return;
  }
  const std::string command = "sqlite3 '" + path +
                              "' \"SELECT ID,NAME,North,East,Height,Latitude,Longitude,Altitude,CODE FROM Point "
                              "WHERE DeleteSign=0 AND upper(NAME) LIKE '%A%';\" >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the sqlite3 shell failed");
      return;
    }
  }
}
BENCHMARK(BM_Sqlite3Like)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
