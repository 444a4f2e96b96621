// links: quillon_core
// The port terminal's handling of raw receiver blocks (the list box drawn
// offscreen included) over gpsd's recorded logs in 1,024-byte blocks, beside
// gpsdecode decoding the same bytes. Both report bytes per second and that
// rate as a multiple of a 115,200-baud line; the complexity fit shows that
// the terminal stays linear in the amount of data.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ui.h"
#include "receiver/GPSTestDlg.h"
#include "res/ReceiverDialogs.h"
#include "shell/FrameMessages.h"

namespace {

namespace fs = std::filesystem;

// 115,200 baud with start and stop bits: 11,520 bytes a second.
constexpr double kLineBytesPerSecond = 11520.0;

void App() {
  static int argc = 1;
  static char name[] = "bench_ReceiverTerminal";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    platform::InitUiPlatform();
    return a;
  }();
  (void)app;
}

// The gpsd logs one after the other, repeated up to the size asked for.
const std::string& Logs(size_t size) {
  static std::string all;
  if (all.size() < size) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(SUITE_SHARED_DATA) / "gpsd"))
      if (e.path().extension() == ".log") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string once;
    for (const fs::path& f : files) {
      std::ifstream in(f, std::ios::binary);
      once.append(std::istreambuf_iterator<char>(in), {});
    }
    if (once.empty()) return all;
    while (all.size() < size) all += once;
  }
  return all;
}

void Rates(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["x115200baud"] = benchmark::Counter(static_cast<double>(bytes) * state.iterations() / kLineBytesPerSecond,
                                                     benchmark::Counter::kIsRate);
  state.SetComplexityN(static_cast<int64_t>(bytes));
}

void BM_TerminalBlocks(benchmark::State& state) {
  App();
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  const std::string& logs = Logs(size);
  if (logs.size() < size) {
    state.SkipWithError("gpsd logs missing");
    return;
  }
  CGPSTestDlg dlg(ReceiverContext{});
  dlg.Create(IDD_GPS_TEST, nullptr);
  dlg.ShowWindow(SW_SHOW);
  for (auto _ : state) {
    for (size_t at = 0; at < size; at += 1024) {
      const size_t n = std::min<size_t>(1024, size - at);
      dlg.SendMessage(WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(logs.data() + at), static_cast<LPARAM>(n));
    }
    // What was added gets drawn, as on the controller between blocks.
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(dlg.m_lReceived);
  dlg.DestroyWindow();
  Rates(state, size);
}
BENCHMARK(BM_TerminalBlocks)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// gpsdecode over the same bytes from a file (its start-up included).
void BM_Gpsdecode(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  const std::string& logs = Logs(size);
  if (logs.size() < size || std::system("command -v gpsdecode >/dev/null 2>&1") != 0) {
    state.SkipWithError("gpsd logs or gpsdecode missing");
    return;
  }
  const fs::path file = fs::temp_directory_path() / ("bench_gpsdecode_" + std::to_string(size) + ".log");
  std::ofstream(file, std::ios::binary).write(logs.data(), static_cast<std::streamsize>(size));
  const std::string command = "gpsdecode < '" + file.string() + "' > /dev/null 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  fs::remove(file);
  Rates(state, size);
}
BENCHMARK(BM_Gpsdecode)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
