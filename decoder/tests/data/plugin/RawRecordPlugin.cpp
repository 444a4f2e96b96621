// The raw-file records as a plug-in type (8): "@SBEF" or "@STNJ", the length
// at bytes 7-8 counts the whole record, the 16-bit sum of bytes 7 onwards at
// 5-6. Each decoded record is copied to the text buffer and ends the loop.
#include "PluginSupport.h"

namespace {

int FrameLength(void*, int, const unsigned char* h) { return static_cast<int>(testplugin::U16(h + 7)); }

int Verify(void*, int, const unsigned char* f, int size, char*) {
  if (size < 20) return 0;
  unsigned sum = 0;
  for (int i = 7; i < size; ++i) sum += f[i];
  return (sum & 0xFFFF) == testplugin::U16(f + 5) ? 1 : 0;
}

}  // namespace

TEST_PLUGIN_EXPORT void JudgementType(DecoderPluginDesc* d) {
  testplugin::Describe(d, "RAWREC", kDataTypeRawRecords);
  testplugin::AddPattern(d, 0, "@SBEF", 5, 9, 0);
  testplugin::AddPattern(d, 1, "@STNJ", 5, 9, 0);
  testplugin::SetCallbacks(d, 4, FrameLength, Verify, testplugin::DecodeByCopy);
}
