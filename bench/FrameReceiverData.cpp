// links: quillon_core
// The frame's receiver handler over a recorded log, without a window: each
// iteration hands the whole log to OnReceiverData in 512-byte chunks, as the
// read thread does, and counts the fixes that came out of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/MainFrame.h"

namespace {

std::string LogBytes() {
  const std::filesystem::path path = std::filesystem::path(SUITE_SHARED_DATA) / "gpsd" / "ublox-zed-f9p-nmea.log";
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The comment lines at the top are not receiver output.
  std::string out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size() - 1;
    if (bytes[pos] != '#') out.append(bytes, pos, end - pos + 1);
    pos = end + 1;
  }
  return out;
}

void BM_FrameReceiverData(benchmark::State& state) {
  const std::string log = LogBytes();
  if (log.empty()) {
    state.SkipWithError("shared receiver log missing");
    return;
  }
  CMainFrame frame;
  Config_GPSParameter par;
  par.InstrumentType = 0;
  frame.m_GPSManage.SetGPSPar(par);
  size_t fixes = 0;
  size_t sentences = 0;
  for (char c : log) sentences += c == '$';
  for (auto _ : state) {
    for (size_t pos = 0; pos < log.size(); pos += 512) {
      const size_t n = std::min<size_t>(512, log.size() - pos);
      frame.m_nNoFixSeconds = 1;
      frame.OnReceiverData(reinterpret_cast<WPARAM>(log.data() + pos), static_cast<LPARAM>(n));
      if (frame.m_nNoFixSeconds == 0) ++fixes;  // a new position came out of this chunk
    }
  }
  state.counters["fixes/s"] = benchmark::Counter(static_cast<double>(fixes), benchmark::Counter::kIsRate);
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(sentences * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameReceiverData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
