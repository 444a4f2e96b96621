// links: quillon_core
// The open recording dialog fed by the frame's position message: each
// iteration sends 10,000 fixes (lists refreshed, every fix averaged), with
// the event loop run between two fixes as it is between two receiver reads.
// Beside it, gpsdecode's time per sentence on a real NMEA log.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui.h"
#include "record/RecordPositionDlg.h"
#include "res/RecordDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "QuillonBenchApp.h"

namespace {

constexpr int kFixes = 10000;

void BM_RecordDialogFixes(benchmark::State& state) {
  QuillonBenchApp();
  CMainFrame frame;
  frame.m_nWorkType = WORK_POINT_SURVEY;
  CRecordPositionDlg dlg;
  StoreCondition c;
  c.PosState = 5;
  c.SmoothNumber = kFixes * 1000;  // collecting throughout
  dlg.m_Smooth.SetStoreCondition(c);
  dlg.m_strName = u"P1";
  dlg.m_Antenna.MeasureHeight = 1.8;
  CGPSPositionData fix;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.PosState = u"固定解";
  fix.HRMS = 0.01;
  fix.VRMS = 0.02;
  fix.Grid = xyhCoord{3400000.0, 500000.0, 50.0};
  fix.CorrectedPosition = BLHCoord{30.5, 114.3, 50.0};
  dlg.m_LastFix = fix;
  if (!dlg.Create(IDD_RECORD_POSITION, nullptr)) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  dlg.ShowWindow(SW_SHOW);
  const HWND target = frame.m_hWndPosition;
  for (auto _ : state) {
    for (int i = 0; i < kFixes; ++i) {
      frame.m_CurrentPosition = fix;
      frame.m_CurrentPosition.Grid.x += i * 1e-4;
      frame.m_CurrentPosition.LocalTime.Second = (i % 600) * 0.1;
      ::SendMessage(target, WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame.m_CurrentPosition),
                    POSITION_NEW_FIX);
      if (state.range(0)) QApplication::processEvents();
    }
    state.PauseTiming();
    dlg.m_Smooth.Start(1);
    state.ResumeTiming();
  }
  // Seconds per fix (printed with its SI prefix: "u" is microseconds).
  state.counters["s/fix"] = benchmark::Counter(static_cast<double>(kFixes) * state.iterations(),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  dlg.DestroyWindow();
}
BENCHMARK(BM_RecordDialogFixes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// gpsdecode over nmea-rtk.log, its start-up included: time per sentence.
void BM_GpsdecodeSentences(benchmark::State& state) {
  const std::filesystem::path log = std::filesystem::path(SUITE_SHARED_DATA) / "gpsd" / "nmea-rtk.log";
  std::ifstream in(log, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || std::system("command -v gpsdecode >/dev/null 2>&1") != 0) {
    state.SkipWithError("nmea-rtk.log or gpsdecode missing");
    return;
  }
  double sentences = 0;
  for (char ch : bytes) sentences += ch == '$';
  const std::string command = "gpsdecode < '" + log.string() + "' > /dev/null 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.counters["sentences"] = sentences;
  state.counters["s/sentence"] = benchmark::Counter(sentences * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GpsdecodeSentences)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
