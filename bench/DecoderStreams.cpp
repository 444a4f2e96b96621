// links: decoder_core
// The decoder module on long recorded streams, each beside its peer on the
// same input and the same machine:
// - u-blox raw to RINEX 3.02: a ~50 MB stream built from ubx_20080526.ubx
//   (each copy's RXM-RAW times moved on by the recording's length, checksums
//   recomputed) is appended in 4 KiB chunks with NMEA on; a first pass finds
//   the observation types and time span (convbin scans first too), the second
//   writes the header and every epoch to a file. Beside it
//   `convbin -r ubx -v 3.02 -od -os`; the counter "convbin/ours" is the ratio
//   of wall times (goal >= 1).
// - NMEA sentences per second over the concatenated gpsd NMEA logs, beside
//   `gpsdecode` reading the same bytes.
// The UBX test plug-in is taken from the build tree (decoder/test_plugins) or
// from DECODER_UBX_PLUGIN.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decoder/DecoderApi.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives an empty string rather than an error.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// This relies on the Linux /proc file system to find the benchmark's own folder.
fs::path ExeDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path Scratch() { return fs::temp_directory_path() / ("decoder_bench_" + std::to_string(getpid())); }

// The module's exports by name.
struct Module {
  void* handle = nullptr;
  PFN_GetGpsDataPointer GetGpsDataPointer = nullptr;
  PFN_FreeDataPointer FreeDataPointer = nullptr;
  PFN_AppendData AppendData = nullptr;
  PFN_DeGpsData DeGpsData = nullptr;
  PFN_SetDecoderNema0183 SetDecoderNema0183 = nullptr;
  PFN_SetDecoderBin SetDecoderBin = nullptr;
  PFN_GenObsHeader GenObsHeader = nullptr;
  PFN_GenObs GenObs = nullptr;

  Module() {
    // The library is looked up in bin beside the benchmark's parent folder, and RTLD_NOW resolves
    // all of its symbols when it is loaded.
    handle = dlopen((ExeDir().parent_path() / "bin" / "libdecoder.so").c_str(), RTLD_NOW);
    // When the load fails, every pointer stays null and Ready() reports false.
    if (!handle) return;
    Bind(GetGpsDataPointer, "GetGpsDataPointer");
    Bind(FreeDataPointer, "FreeDataPointer");
    Bind(AppendData, "AppendData");
    Bind(DeGpsData, "DeGpsData");
    Bind(SetDecoderNema0183, "SetDecoderNema0183");
    Bind(SetDecoderBin, "SetDecoderBin");
    Bind(GenObsHeader, "GenObsHeader");
    Bind(GenObs, "GenObs");
  }
  template <typename F>
  void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(handle, name));
  }
  // Only these three pointers are checked; the remaining exports are called as bound.
  bool Ready() const { return handle && GetGpsDataPointer && GenObs; }
};

Module& Dll() {
  // The module is opened once, on first use, and stays loaded for the life of the process.
  static Module m;
  return m;
}

// ~50 MB of RXM-RAW-bearing u-blox stream: copies of the recording, each
// one's RXM-RAW time moved on by the recording's span.
fs::path BuildUbxStream() {
  const fs::path out = Scratch() / "long.ubx";
  // A stream already built in this process's scratch folder is reused by the next benchmark.
  if (fs::exists(out)) return out;
  const std::string one = ReadFile(fs::path(SUITE_SHARED_DATA) / "rtklib" / "ubx_20080526.ubx");
  std::ofstream file(out, std::ios::binary);
  // The max with 1 keeps an empty or missing recording from dividing by zero.
  const int copies = static_cast<int>(50'000'000 / std::max<size_t>(one.size(), 1));
  constexpr std::int32_t kSpanMs = 3600 * 1000;  // an hour on per copy
  for (int c = 0; c < copies; ++c) {
    std::string copy = one;
    // Each match of the four-byte marker starts a frame; the search continues two bytes past it.
    for (size_t at = 0; (at = copy.find("\xB5\x62\x02\x10", at)) != std::string::npos; at += 2) {
      if (at + 8 > copy.size()) break;
      // The payload length is read little-endian from the two bytes after the marker.
      const size_t length = static_cast<unsigned char>(copy[at + 4]) | (static_cast<unsigned char>(copy[at + 5]) << 8);
      // Frames that would run past the copy's end, or that are too short to hold the time, are
      // left unchanged.
      if (at + length + 8 > copy.size() || length < 8) continue;
      std::int32_t tow;
      std::memcpy(&tow, &copy[at + 6], 4);
      // Copy c moves on by c hours; for example, copy 3 adds 10,800,000 ms to the first four
      // payload bytes.
      tow += kSpanMs * c;
      std::memcpy(&copy[at + 6], &tow, 4);
      std::uint8_t a = 0, b = 0;
      // The two running byte sums cover every byte after the first two marker bytes up to the end
      // of the payload, and they are stored in the two bytes that follow it.
      for (size_t i = at + 2; i < at + 6 + length; ++i) {
        a = static_cast<std::uint8_t>(a + static_cast<std::uint8_t>(copy[i]));
        b = static_cast<std::uint8_t>(b + a);
      }
      copy[at + 6 + length] = static_cast<char>(a);
      copy[at + 7 + length] = static_cast<char>(b);
    }
    file << copy;
  }
  return out;
}

void PlaceUbxPlugin() {
  const char* env = std::getenv("DECODER_UBX_PLUGIN");
  const fs::path built =
      env && *env ? fs::path(env) : ExeDir().parent_path() / "decoder" / "test_plugins" / "libdecoder_test_plugin_UBX.so";
  fs::create_directories(Scratch());
  // The plug-in is copied into the scratch folder under this name, and SUITE_PROGRAM_DIR is
  // pointed there before RunUbx creates any decoder.
  fs::copy_file(built, Scratch() / "EDeUbxR.so", fs::copy_options::overwrite_existing);
  setenv("SUITE_PROGRAM_DIR", Scratch().c_str(), 1);
}

// One run over the stream; with out, the header and epochs are written.
int RunUbx(const std::string& path, ObservationTypeTable* types, GnssTime* first, GnssTime* last, std::ofstream* out) {
  Module& m = Dll();
  CGnssDecoder* d = nullptr;
  char* area = nullptr;
  int* length = nullptr;
  // The call hands back the decoder and the output area with its length; anything other than 1
  // counts as no epochs.
  if (m.GetGpsDataPointer(&d, 0, nullptr, nullptr, &area, &length) != 1) return 0;
  m.SetDecoderNema0183(d, 1);
  // The header pass needs the types and the first and last times that an earlier pass without out
  // collected in the same table.
  if (out) {
    m.GenObsHeader(d, 1, types, "UBX", "", "bench", "", "", "", "", "", 0, 0, 0, 0, 0, 0, 1.0, *first, *last, nullptr,
                   0);
    out->write(area, *length);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chunk(4096);
  std::vector<char> text(65536);
  DecodeResultPointers results{};
  int epochs = 0;
  // A short final read fails the stream but still sets gcount; a 10,000-byte file, for example, is
  // appended as 4096, 4096 and 1808 bytes.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    m.AppendData(d, reinterpret_cast<unsigned char*>(chunk.data()), static_cast<int>(in.gcount()));
    for (;;) {
      // The capacity is reset before each call because it is passed by pointer to DeGpsData.
      int capacity = static_cast<int>(text.size());
      if (m.DeGpsData(d, reinterpret_cast<std::intptr_t>(text.data()), &capacity, &results) != 1) break;
      // Only results of kind 1 are counted and written as epochs; any other kind is read and
      // skipped.
      if (results.Status->ResultKind != 1) continue;
      ++epochs;
      const GnssEpoch& e = *results.Epoch;
      if (out) {
        m.GenObs(d, 1, types, &e, 0);
        out->write(area, *length);
      } else {
        // The observation types of each key are merged over all epochs, so the header lists every
        // kind seen.
        for (const auto& [key, kinds] : e.observationTypes) (*types)[key].insert(kinds.begin(), kinds.end());
        if (epochs == 1) *first = e.time;
        *last = e.time;
      }
    }
  }
  m.FreeDataPointer(d);
  return epochs;
}

// This is written by BM_UbxToRinex302 and read by BM_ConvbinOverOurs; if the first did not run
// before the second, the ratio stays 0.
double g_oursSeconds = 0;

void BM_UbxToRinex302(benchmark::State& state) {
  if (!Dll().Ready()) {
    state.SkipWithError("decoder module not found beside the benchmark");
    return;
  }
  PlaceUbxPlugin();
  const std::string stream = BuildUbxStream().string();
  int epochs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ObservationTypeTable types;
    GnssTime first{}, last{};
    // This first pass fills types, first and last; the second pass writes the header and the
    // epochs, and both passes fall within the manual time.
    RunUbx(stream, &types, &first, &last, nullptr);
    std::ofstream out(Scratch() / "ours.obs", std::ios::binary);
    epochs = RunUbx(stream, &types, &first, &last, &out);
    out.close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    g_oursSeconds = seconds;
  }
  state.counters["epochs"] = epochs;
  state.counters["MB"] = static_cast<double>(fs::file_size(stream)) / 1e6;
}
BENCHMARK(BM_UbxToRinex302)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Wall time of convbin beside ours as one counter.
void BM_ConvbinOverOurs(benchmark::State& state) {
  // When the earlier benchmark was skipped, the stream is built here, before the timed loop.
  const std::string stream = BuildUbxStream().string();
  double ratio = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "convbin -r ubx -v 3.02 -od -os -o " + (Scratch() / "convbin.obs").string() + " " +
                                stream + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("convbin (package rtklib) did not run");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    // For example, convbin at 12 s against ours at 8 s gives 1.5, which meets the goal of at least
    // 1.
    ratio = g_oursSeconds > 0 ? seconds / g_oursSeconds : 0;
  }
  state.counters["convbin/ours"] = ratio;
}
BENCHMARK(BM_ConvbinOverOurs)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The gpsd logs of NMEA receivers, comment lines left out.
std::string NmeaLogs() {
  std::string all;
  for (const char* name : {"bu353-glonass", "beidou-bd", "hemi", "nmea-rtk", "polarx2", "ublox-zed-f9p-nmea",
                           "ublox-f9p-hpnmea", "furuno_gl_ga", "st-teseo-liv3f", "mt3339", "mtk-3301",
                           "sirfstarv-nmea", "pharos-360", "telit-he910", "gr601-w", "gps-360", "magellan315", "tn200",
                           "jl-micro-jlt", "trimble-lassen_iq"}) {
    std::ifstream in(fs::path(SUITE_SHARED_DATA) / "gpsd" / (std::string(name) + ".log"), std::ios::binary);
    std::string line;
    // Empty lines and lines starting with '#' are dropped, and each kept line gets a single
    // newline.
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#') all += line + "\n";
  }
  return all;
}

void BM_NmeaSentences(benchmark::State& state) {
  if (!Dll().Ready()) {
    state.SkipWithError("decoder module not found beside the benchmark");
    return;
  }
  Module& m = Dll();
  const std::string logs = NmeaLogs();
  std::vector<char> text(512);
  std::int64_t sentences = 0;
  for (auto _ : state) {
    CGnssDecoder* d = nullptr;
    // No output area or length is requested, because this benchmark only counts sentences.
    m.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr);
    // Binary decoding is turned off and NMEA on, so only sentences come out.
    m.SetDecoderBin(d, 0);
    m.SetDecoderNema0183(d, 1);
    DecodeResultPointers results{};
    for (size_t at = 0; at < logs.size(); at += 4096) {
      // The last chunk is shorter when the log size is not a multiple of 4096.
      const int n = static_cast<int>(std::min<size_t>(4096, logs.size() - at));
      m.AppendData(d, reinterpret_cast<const unsigned char*>(logs.data() + at), n);
      for (;;) {
        int capacity = static_cast<int>(text.size());
        if (m.DeGpsData(d, reinterpret_cast<std::intptr_t>(text.data()), &capacity, &results) != 1) break;
        // Each successful call counts as one sentence, and the count accumulates over iterations
        // for the items rate.
        ++sentences;
      }
    }
    m.FreeDataPointer(d);
  }
  state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_NmeaSentences)->Unit(benchmark::kMillisecond);

void BM_GpsdecodeNmea(benchmark::State& state) {
  const fs::path file = Scratch() / "nmea.log";
  fs::create_directories(Scratch());
  const std::string logs = NmeaLogs();
  std::ofstream(file, std::ios::binary) << logs;
  std::int64_t lines = 0;
  // The lines are counted once, and each iteration credits gpsdecode with one sentence per line.
  for (char c : logs) lines += c == '\n';
  std::int64_t sentences = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(("gpsdecode < " + file.string() + " > /dev/null 2>&1").c_str()) != 0) {
      state.SkipWithError("gpsdecode (package gpsd-tools) did not run");
      return;
    }
    // The wall time includes starting the gpsdecode process and the shell redirection.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    sentences += lines;
  }
  state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_GpsdecodeNmea)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  // The scratch folder is removed only after every benchmark has run, since they share the built
  // stream and the plug-in copy.
  fs::remove_all(Scratch(), ignored);
  return 0;
}
