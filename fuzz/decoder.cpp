// The decoder's byte stream as the receiver side feeds it: AppendData, then
// DeGpsData until a pass decodes nothing, chunk after chunk. The decoder
// finds its plug-ins (RTCM 3, u-blox, OEM4, Crescent binary and raw-file
// records) in its program folder, as it does on the device. The first
// byte's low two bits pick the stream kinds that are on:
//   0  binary with every plug-in and RTCM 2.x recognition, and NMEA text;
//   1  binary only, without plug-ins (RTCM 2.x recognition alone);
//   2  NMEA text only;
//   3  binary with every plug-in, NMEA text, and raw-file records passed through.
// Its upper bits set the chunk size. Each completed epoch is written as a
// RINEX 2.10 and a 3.02 observation record.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "decoder/DecoderApi.h"

namespace {

namespace fs = std::filesystem;

// Program folders: with the plug-ins, and without any.
struct Folders {
  std::string withPlugins, bare;
};

const Folders& ProgramFolders() {
  static const Folders folders = [] {
    const fs::path run = fuzz::RunFolder();
    Folders f{(run / "program").string(), (run / "bare").string()};
    fs::create_directories(f.withPlugins);
    fs::create_directories(f.bare);
    const std::pair<const char*, const char*> plugins[] = {{PLUGIN_R_FILE, "EDeRtcm3R.so"},
                                                           {PLUGIN_UBX_FILE, "EDeUbxR.so"},
                                                           {PLUGIN_OEM4_FILE, "EDeOem4R.so"},
                                                           {PLUGIN_BIN_FILE, "EDeBinR.so"},
                                                           {PLUGIN_RAW_FILE, "EDeRawR.so"}};
    for (auto [built, name] : plugins) {
      const fs::path copy = fs::path(f.withPlugins) / name;
      fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
      // Held for the process's life: each decoder then only counts its
      // loads, instead of mapping and unmapping the modules per input.
      dlopen(copy.c_str(), RTLD_NOW);
    }
    return f;
  }();
  return folders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] & 3;
  const size_t chunk = static_cast<size_t>(1) << ((data[0] >> 2) % 13);
  const Folders& folders = ProgramFolders();
  setenv("SUITE_PROGRAM_DIR", (kind == 1 ? folders.bare : folders.withPlugins).c_str(), 1);
  CGnssDecoder* decoder = nullptr;
  char* area = nullptr;
  int* areaLength = nullptr;
  if (!GetGpsDataPointer(&decoder, 0, nullptr, nullptr, &area, &areaLength) || !decoder) return 0;
  SetDecoderBin(decoder, kind != 2);
  SetDecoderNema0183(decoder, kind != 1);
  if (kind == 3) SetDecoderSthMark(decoder, 1);
  static std::vector<char> text(1 << 16);
  DecodeResultPointers results{};
  size_t passes = 0;
  for (size_t at = 1; at < size; at += chunk) {
    const size_t n = std::min(chunk, size - at);
    AppendData(decoder, data + at, static_cast<int>(n));
    for (;;) {
      int length = static_cast<int>(text.size());
      if (DeGpsData(decoder, reinterpret_cast<std::intptr_t>(text.data()), &length, &results) != 1) break;
      // Every pass that decodes something takes bytes from the queues.
      if (++passes > size + 64) {
        std::fprintf(stderr, "the decoder keeps reporting results without taking bytes\n");
        std::abort();
      }
      if (results.Status && results.Status->ResultKind == 1 && results.Epoch) {
        GenObs(decoder, 0, &results.Epoch->observationTypes, results.Epoch, 64 | 16 | 2);
        GenObs(decoder, 1, &results.Epoch->observationTypes, results.Epoch, 0);
      }
    }
  }
  AppendData(decoder, nullptr, -1);
  FreeDataPointer(decoder);
  return 0;
}
