// Crescent "$BIN" framing: block id and length at 4-7, the data, a 16-bit
// byte sum of the data and CR LF (12 bytes around the data).
#include "PluginSupport.h"

namespace {

int FrameLength(void*, int, const unsigned char* h) { return static_cast<int>(testplugin::U16(h + 6)); }

int Verify(void*, int, const unsigned char* f, int size, char*) {
  if (size < 12 || f[size - 2] != '\r' || f[size - 1] != '\n') return 0;
  unsigned sum = 0;
  for (int i = 8; i < size - 4; ++i) sum += f[i];
  return (sum & 0xFFFF) == testplugin::U16(f + size - 4) ? 1 : 0;
}

}  // namespace

TEST_PLUGIN_EXPORT void JudgementType(DecoderPluginDesc* d) {
  testplugin::Describe(d, "CRESBIN", 80);
  testplugin::AddPattern(d, 0, "$BIN", 4, 8, 12);
  testplugin::SetCallbacks(d, 3, FrameLength, Verify, testplugin::DecodeByCopy);
}
