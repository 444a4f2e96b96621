// The Trimble NMEA parser over arbitrary bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "satwire/GPSParse_Trimble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGPSParse_Trimble parser;
  size_t off = 0;
  while (off < size) {
    // Chunk length is 1 + first byte % 64, so 1 to 64 bytes; a byte of 70 gives 7. Position and
    // satellites are read after every chunk, even in mid-sentence.
    const size_t n = std::min<size_t>(size - off, 1 + data[off] % 64);
    parser.Process(data + off, static_cast<int>(n));
    off += n;
    CGPSPositionData pos;
    CGPSSatelliteData sats;
    parser.GetGPSData(pos, 0);
    parser.GetSatData(sats);
  }
  return 0;
}
