// "@GNSS" replies of the maker's receivers.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "satwire/GPSParse_Norvo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGPSParse_Norvo parser;
  size_t off = 0;
  while (off < size) {
    // Each block's first byte sets its length, from 1 to 128 bytes, so replies split at any point;
    // for example, byte 200 gives 200 % 128 + 1 = 73.
    const size_t n = std::min<size_t>(size - off, 1 + data[off] % 128);
    parser.Process(data + off, static_cast<int>(n));
    off += n;
  }
  return 0;
}
