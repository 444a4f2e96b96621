#include "streams/StreamSupport.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/Peers.h"

namespace streamtest {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Shared(const std::string& name) { return decodertest::SharedData() + "/" + name; }

std::vector<std::string> ScanFrames(const std::string& bytes, const Format& format) {
  std::vector<std::string> frames;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0;
  while ((at = bytes.find(format.sync, at)) != std::string::npos) {
    const size_t n = format.size(p + at, bytes.size() - at);
    if (n > 0 && at + n <= bytes.size() && format.valid(p + at, n)) {
      frames.push_back(bytes.substr(at, n));
      at += n;
    } else {
      ++at;
    }
  }
  return frames;
}

namespace {
unsigned U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
}  // namespace

Format UbxFormat() {
  return {"\xB5\x62",
          [](const unsigned char* p, size_t left) -> size_t { return left < 6 ? 0 : U16(p + 4) + 8; },
          [](const unsigned char* p, size_t n) {
            unsigned a = 0, b = 0;
            for (size_t i = 2; i < n - 2; ++i) a = (a + p[i]) & 0xFF, b = (b + a) & 0xFF;
            return a == p[n - 2] && b == p[n - 1];
          }};
}

Format Oem4Format() {
  return {"\xAA\x44\x12",
          [](const unsigned char* p, size_t left) -> size_t {
            if (left < 10) return 0;
            const size_t n = p[3] + U16(p + 8);
            return n > 4096 ? 0 : n + 4;
          },
          [](const unsigned char* p, size_t n) {
            // CRC-32 (reflected 0xEDB88320), computed bytewise from its table.
            static const auto table = [] {
              std::array<unsigned, 256> t{};
              for (unsigned i = 0; i < 256; ++i) {
                unsigned c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
                t[i] = c;
              }
              return t;
            }();
            unsigned crc = 0;
            for (size_t i = 0; i + 4 < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
            return crc == (U16(p + n - 4) | (U16(p + n - 2) << 16));
          }};
}

Format BinFormat() {
  return {"$BIN",
          [](const unsigned char* p, size_t left) -> size_t {
            if (left < 8) return 0;
            const size_t n = U16(p + 6);
            return n > 4096 ? 0 : n + 12;
          },
          [](const unsigned char* p, size_t n) {
            unsigned sum = 0;
            for (size_t i = 8; i + 4 < n; ++i) sum += p[i];
            return p[n - 2] == '\r' && p[n - 1] == '\n' && (sum & 0xFFFF) == U16(p + n - 4);
          }};
}

PluginDecoder::PluginDecoder() : text_(1 << 20) {
  const std::pair<const char*, const char*> plugins[] = {
      {PLUGIN_R_FILE, "EDeRtcm3R.so"}, {PLUGIN_UBX_FILE, "EDeUbxR.so"}, {PLUGIN_OEM4_FILE, "EDeOem4R.so"},
      {PLUGIN_BIN_FILE, "EDeBinR.so"}, {PLUGIN_RAW_FILE, "EDeRawR.so"}};
  for (auto [built, name] : plugins) fs::copy_file(built, folder_.Path() / name, fs::copy_options::overwrite_existing);
  if (dll_.Load()) dll_.GetGpsDataPointer(&decoder_, 0, nullptr, nullptr, &area_, &length_);
}

PluginDecoder::~PluginDecoder() {
  if (decoder_) dll_.FreeDataPointer(decoder_);
}

void PluginDecoder::Feed(const std::string& bytes, size_t chunk,
                         const std::function<void(const DecodeResultPointers&, const std::string&)>& onResult) {
  DecodeResultPointers results{};
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    const size_t n = std::min(chunk, bytes.size() - at);
    dll_.AppendData(decoder_, reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n));
    for (;;) {
      int length = static_cast<int>(text_.size());
      if (dll_.DeGpsData(decoder_, reinterpret_cast<std::intptr_t>(text_.data()), &length, &results) != 1) break;
      const int kind = results.Status->ResultKind;
      // A recognition pass leaves the length word at the capacity.
      const bool framed = kind != 4 && kind != 14 && length > 0 && length < static_cast<int>(text_.size());
      onResult(results, framed ? std::string(text_.data(), length) : std::string());
    }
  }
}

}  // namespace streamtest
