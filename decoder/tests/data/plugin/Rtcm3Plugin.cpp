// An RTCM 3 framing plug-in for the tests: 0xD3, 10-bit length, +6, CRC-24Q.
// Each decoded frame ends the engine's loop.
#include "PluginSupport.h"

namespace {

// Bitwise CRC, most significant bit first: each byte enters at bits 16-23, and every shift that
// carries into bit 24 XORs in the 25-bit generator, so the remainder stays within 24 bits.
std::uint32_t Crc24q(const unsigned char* p, int n) {
  std::uint32_t crc = 0;
  for (int i = 0; i < n; ++i) {
    crc ^= static_cast<std::uint32_t>(p[i]) << 16;
    for (int k = 0; k < 8; ++k) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

// The payload length is the low two bits of byte 1 followed by byte 2, so it runs from 0 to 1023;
// for example, D3 01 2C gives 0x12C = 300.
int FrameLength(void*, int, const unsigned char* h) { return ((h[1] & 0x03) << 8) | h[2]; }

int Verify(void*, int, const unsigned char* f, int size, char* text) {
  if (size < 6) return 0;
  // The last three bytes hold the CRC, big-endian; it is computed over everything before them,
  // header and payload alike.
  std::uint32_t crc = (static_cast<std::uint32_t>(f[size - 3]) << 16) | (f[size - 2] << 8) | f[size - 1];
  if (Crc24q(f, size - 3) != crc) return 0;
  // "ok" is written only when the caller passes a text buffer.
  if (text) std::strcpy(text, "ok");
  return 1;
}

}  // namespace

TEST_PLUGIN_EXPORT void JudgementType(DecoderPluginDesc* d) {
  std::strcpy(d->Version, "3.0");
  std::strcpy(d->Name, "RTCM3");
  std::strcpy(d->DateText, "Dec 12 2026");
  d->TypeId = 40;
  d->SyncPatterns[0][0] = 0xD3;
  d->SyncLength[0] = 1;
  d->HeaderLength[0] = 3;
  d->LengthAdjust[0] = 6;
  testplugin::SetCallbacks(d, 2, FrameLength, Verify, testplugin::DecodeByCopy);
}
