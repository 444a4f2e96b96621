// NMEA sentences and the text logs that travel with them, in blocks as a
// serial port delivers them; every record the parser fills is read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "satwire/GPSParse_NMEA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGPSParse_NMEA parser;
  size_t off = 0;
  while (off < size) {
    // The first byte of each block gives its length, so block boundaries fall anywhere.
    const size_t n = std::min<size_t>(size - off, 1 + data[off] % 64);
    parser.Process(data + off, static_cast<int>(n));
    off += n;
    for (;;) {
      CGPSPositionData pos;
      CGPSSatelliteData sats;
      parser.GetGPSData(pos, static_cast<int>(off % 2));
      parser.GetSatData(sats);
      if (!parser.HasCompleteLine()) break;
      parser.Process(nullptr, 0);
    }
  }
  return 0;
}
