// NovAtel and Compass binary logs. Every frame header found in the input gets
// its CRC-32 made right, so the fuzzer reaches the log decoders behind it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "satwire/GPSParse_Compass.h"
#include "satwire/GPSParse_Novatel.h"

namespace {

// Reflected CRC-32 with polynomial 0xEDB88320, computed bit by bit over n bytes, starting from 0
// with no final inversion.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

void FixFrames(std::vector<uint8_t>& b) {
  for (size_t i = 0; i + 10 <= b.size(); ++i) {
    if (b[i] != 0xAA || b[i + 1] != 0x44 || b[i + 2] != 0x12) continue;
    // Header byte 3 is taken as the header length and bytes 8-9 as a little-endian message length;
    // their sum is the span the CRC covers, with the CRC in the 4 bytes after it, e.g. 28 + 16 =
    // 44.
    const size_t covered = b[i + 3] + static_cast<size_t>(b[i + 8] | (b[i + 9] << 8));
    // A frame that runs past the end stops the scan, so later frames are left unchanged.
    if (i + covered + 4 > b.size()) break;
    const uint32_t crc = Crc32(&b[i], covered);
    // The CRC is stored least significant byte first.
    for (int k = 0; k < 4; ++k) b[i + covered + k] = static_cast<uint8_t>(crc >> (8 * k));
    // Together with the loop's ++i, scanning resumes at i + covered + 4, just past the CRC.
    i += covered + 3;
  }
}

template <class Parser>
void Run(Parser& parser, const std::vector<uint8_t>& b) {
  size_t off = 0;
  while (off < b.size()) {
    // Each block's first byte sets its size, from 1 to 256 bytes.
    const size_t n = std::min<size_t>(b.size() - off, 1 + b[off] % 256);
    parser.Process(b.data() + off, static_cast<int>(n));
    off += n;
    CGPSPositionData pos;
    CGPSSatelliteData sats;
    parser.GetGPSData(pos, 1);
    parser.GetSatData(sats);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> b(data, data + size);
  FixFrames(b);
  CGPSParse_Novatel novatel;
  Run(novatel, b);
  CGPSParse_Compass compass;
  Run(compass, b);
  return 0;
}
