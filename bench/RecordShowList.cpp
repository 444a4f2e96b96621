// links: quillon_core
// The record list opened on a data file of 20,000 surveyed points: the
// points loaded and their rows made (redraw off while filling), then the
// dialog closed. Beside it, the sqlite3 shell printing the same rows as CSV.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui.h"
#include "project/PointManage.h"
#include "record/RecordShowDlg.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "QuillonBenchApp.h"

namespace {

constexpr int kPoints = 20000;

std::string DataFile() {
  return (std::filesystem::temp_directory_path() / "bench_record_show.PD").string();
}

void Fill(CMainFrame& frame, const std::string& path) {
  std::filesystem::remove(path);
  frame.m_PointManage.Create(CString::FromUtf8(path), nullptr);
  frame.m_PointManage.BeginTransaction();
  for (int i = 0; i < kPoints; ++i) {
    PointData p;
    p.NAME.Format(u"P%d", i + 1);
    p.CODE = u"DL";
    p.North = 3400000.0 + i * 1.5;
    p.East = 500000.0 + (i % 100) * 0.7;
    p.Height = 50.0 + (i % 7);
    p.Latitude = 30.5 + i * 1e-6;
    p.Longitude = 114.3;
    p.Altitude = p.Height + 10.0;
    p.PointType = POINTTYPE_SURVEY;
    p.DeleteSign = i % 50 == 0 ? 1 : 0;
    frame.m_PointManage.AddPoint(p);
  }
  frame.m_PointManage.CommitTransaction();
}

void BM_RecordListOpen(benchmark::State& state) {
  QuillonBenchApp();
  CMainFrame frame;
  const std::string path = DataFile();
  Fill(frame, path);
  for (auto _ : state) {
    CRecordShowDlg dlg;
    if (!dlg.Create(IDD_RECORD_SHOW, nullptr)) {
      state.SkipWithError("the dialog did not open");
      return;
    }
    benchmark::DoNotOptimize(dlg.m_List.GetItemCount());
    dlg.DestroyWindow();
  }
  state.counters["points"] = kPoints;
}
BENCHMARK(BM_RecordListOpen)->Unit(benchmark::kMillisecond);

// The anchor: the same rows printed by the sqlite3 shell (process start included).
void BM_Sqlite3ShellCsv(benchmark::State& state) {
  const std::string path = DataFile();
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("run BM_RecordListOpen first: it writes the data file");
    return;
  }
  const std::string command = "sqlite3 -csv '" + path +
                              "' 'select ID,NAME,North,East,Height,Latitude,Longitude,Altitude,CODE from Point "
                              "where PointType=1 and DeleteSign=0;' >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the sqlite3 shell failed");
      return;
    }
  }
}
BENCHMARK(BM_Sqlite3ShellCsv)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
