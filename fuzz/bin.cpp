// Hemisphere and Crescent "$BIN" messages. Every message header found in the
// input gets its checksum made right, so the fuzzer reaches the decoders.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "satwire/GPSParse_Crescent.h"
#include "satwire/GPSParse_Hemisphere.h"

namespace {

// Rewrites the checksum of each "$BIN" message that fits whole in the buffer, scanning from the
// front; a message that runs past the end stops the scan.
void FixMessages(std::vector<uint8_t>& b) {
  for (size_t i = 0; i + 8 <= b.size(); ++i) {
    if (b[i] != '$' || b[i + 1] != 'B' || b[i + 2] != 'I' || b[i + 3] != 'N') continue;
    // The little-endian length at bytes 6 and 7 plus 12 gives the whole message: an 8-byte header,
    // the payload, then 4 tail bytes. For example, length 4 gives 16 bytes.
    const size_t total = static_cast<size_t>(b[i + 6] | (b[i + 7] << 8)) + 12;
    if (i + total > b.size()) break;
    unsigned sum = 0;
    // Sums the payload bytes as a 16-bit total, stored low byte first in the first two tail bytes.
    for (size_t k = i + 8; k + 4 < i + total; ++k) sum = (sum + b[k]) & 0xFFFF;
    b[i + total - 4] = static_cast<uint8_t>(sum);
    b[i + total - 3] = static_cast<uint8_t>(sum >> 8);
    i += total - 1;
  }
}

template <class Parser>
void Run(Parser& parser, const std::vector<uint8_t>& b) {
  size_t off = 0;
  while (off < b.size()) {
    // Each chunk is 1 to 256 bytes, sized by its own first byte (for example, 9 gives 10 bytes).
    const size_t n = std::min<size_t>(b.size() - off, 1 + b[off] % 256);
    parser.Process(b.data() + off, static_cast<int>(n));
    off += n;
    CGPSPositionData pos;
    CGPSSatelliteData sats;
    parser.GetGPSData(pos, 0);
    parser.GetSatData(sats);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> b(data, data + size);
  FixMessages(b);
  CGPSParse_Hemisphere hemisphere;
  Run(hemisphere, b);
  CGPSParse_Crescent crescent;
  Run(crescent, b);
  return 0;
}
