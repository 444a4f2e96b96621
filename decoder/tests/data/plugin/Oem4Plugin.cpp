// NovAtel OEM4 binary framing: AA 44 12, header length in byte 3, message
// length at 8-9, CRC-32 after the message. Frames are counted, not decoded.
#include "PluginSupport.h"

namespace {

std::uint32_t Crc32(const unsigned char* p, int n) {
  std::uint32_t crc = 0;
  for (int i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

int FrameLength(void*, int, const unsigned char* h) { return static_cast<int>(h[3] + testplugin::U16(h + 8)); }

int Verify(void*, int, const unsigned char* f, int size, char*) {
  if (size < 32) return 0;
  return Crc32(f, size - 4) == testplugin::U32(f + size - 4) ? 1 : 0;
}

}  // namespace

TEST_PLUGIN_EXPORT void JudgementType(DecoderPluginDesc* d) {
  testplugin::Describe(d, "OEM4", 70);
  testplugin::AddPattern(d, 0, "\xAA\x44\x12", 3, 10, 4);
  testplugin::SetCallbacks(d, 2, FrameLength, Verify, testplugin::DecodeByCopy);
}
