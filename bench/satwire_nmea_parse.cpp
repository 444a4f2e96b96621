// links: satwire
// NMEA sentences parsed per second on a long generated log, beside gpsd's
// gpsdecode on the same log (whole process, read from a file).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "satwire/GPSParse_NMEA.h"

namespace {

// Frames the body as $body*HH\r\n, where HH is the XOR of all body bytes in two uppercase hex
// digits. For example, body "A" (0x41) gives $A*41\r\n.
std::string Nmea(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[8];
  std::snprintf(hex, sizeof hex, "*%02X\r\n", sum & 0xFF);
  return "$" + body + hex;
}

// One epoch a second: ZDA, three GSA, GSV of four constellations, GST, VTG,
// RMC, GGA (17 sentences).
std::string MakeLog(int epochs, int& sentences) {
  std::string log;
  sentences = 0;
  // The clock comes from e mod 86400, so e = 3725 gives 010205.00. The latitude fraction cycles
  // with e % 1000 and the longitude with e % 997, so consecutive epochs report different
  // positions.
  for (int e = 0; e < epochs; ++e) {
    int s = e % 86400;
    char t[16];
    std::snprintf(t, sizeof t, "%02d%02d%02d.00", s / 3600, s / 60 % 60, s % 60);
    std::string T = t;
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "3030.%05d", 74074 + e % 1000);
    std::snprintf(lon, sizeof lon, "11420.%05d", 74073 + e % 997);
    const std::string lines[] = {
        "GPZDA," + T + ",18,03,2020,00,00",
        "GNGSA,A,3,02,05,12,15,29,,,,,,,,1.8,0.9,1.5",
        "GNGSA,A,3,65,66,81,,,,,,,,,,1.8,0.9,1.5",
        "GNGSA,A,3,06,09,19,,,,,,,,,,1.8,0.9,1.5",
        "GPGSV,2,1,06,02,45,120,44,05,12,300,31,12,67,045,48,15,23,210,38",
        "GPGSV,2,2,06,24,08,330,,29,54,080,46",
        "GLGSV,1,1,04,65,33,060,40,66,71,150,45,72,15,280,35,81,50,010,42",
        "GBGSV,1,1,03,06,40,100,41,09,62,200,47,19,28,320,37",
        "GAGSV,1,1,02,03,22,130,39,11,58,240,44",
        "GPGST," + T + ",1.2,0.8,0.6,45.0,0.012,0.009,0.021",
        "GPVTG,87.5,T,90.1,M,1.08,N,2.00,K,D",
        "GPRMC," + T + ",A," + lat + ",N," + lon + ",E,1.08,87.5,180320,,,D",
        "GPGGA," + T + "," + lat + ",N," + lon + ",E,4,11,0.9,42.318,M,-12.75,M,1.4,0133",
    };
    // sentences counts the lines actually appended, so the items rate follows the contents of
    // lines[].
    for (const auto& l : lines) {
      log += Nmea(l);
      ++sentences;
    }
  }
  return log;
}

const int kEpochs = 20000;

void BM_ParseNmea(benchmark::State& state) {
  int sentences = 0;
  const std::string log = MakeLog(kEpochs, sentences);
  // The log is fed in blocks of the argument's size, 512 or 4096 bytes, with a shorter last block.
  const size_t block = static_cast<size_t>(state.range(0));
  int64_t fixes = 0;
  for (auto _ : state) {
    // A new parser per iteration means no partial line is carried over from the previous pass.
    CGPSParse_NMEA parser;
    CGPSPositionData pos;
    CGPSSatelliteData sats;
    for (size_t off = 0; off < log.size(); off += block) {
      size_t n = std::min(block, log.size() - off);
      parser.Process(reinterpret_cast<const BYTE*>(log.data() + off), static_cast<int>(n));
      // After each block the loop drains the parser. It takes any position or satellite data, and
      // while a complete line is still buffered it calls Process with no new bytes to parse it.
      // fixes accumulates over all iterations and is averaged per iteration below.
      for (;;) {
        if (parser.IsHavingPosData()) {
          parser.GetGPSData(pos, 0);
          ++fixes;
        }
        if (parser.IsHavingSatData()) parser.GetSatData(sats);
        if (!parser.HasCompleteLine()) break;
        parser.Process(nullptr, 0);
      }
    }
    benchmark::DoNotOptimize(pos);
  }
  state.SetItemsProcessed(state.iterations() * sentences);
  state.counters["fixes/iter"] = static_cast<double>(fixes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseNmea)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_GpsdecodeWholeProcess(benchmark::State& state) {
  // When gpsdecode is not on PATH, the benchmark is skipped.
  if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) {
    state.SkipWithError("gpsdecode (package gpsd-tools) is not installed");
    return;
  }
  int sentences = 0;
  const std::string log = MakeLog(kEpochs, sentences);
  // The process id in the name keeps concurrent runs from sharing a log file.
  std::string path = "/tmp/satwire_bench_nmea_" + std::to_string(getpid()) + ".log";
  {
    std::ofstream f(path, std::ios::binary);
    f << log;
  }
  std::string cmd = "gpsdecode < " + path + " > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("gpsdecode failed");
      break;
    }
  }
  // The log is removed after the loop, including after a failed run breaks out of it.
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * sentences);
}
BENCHMARK(BM_GpsdecodeWholeProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
