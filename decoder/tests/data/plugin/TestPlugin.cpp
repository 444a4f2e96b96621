// A decoder plug-in for the tests: it describes one sync pattern and counts
// its releases in a word it exports.
#include <cstring>

#include "decoder/DecoderApi.h"

extern "C" {
__attribute__((visibility("default"))) int g_releases = 0;
}

namespace {

int userData = 0;

void Release(void* data) {
  if (data == &userData) ++g_releases;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void JudgementType(DecoderPluginDesc* d) {
  std::strcpy(d->Version, "1.0");
  std::strcpy(d->Name, PLUGIN_NAME);
  std::strcpy(d->DateText, "Dec 12 2026");
  d->TypeId = PLUGIN_TYPE;
  d->SyncPatterns[0][0] = 0xB5;
  d->SyncPatterns[0][1] = 0x62;
  d->SyncLength[0] = 2;
  d->HeaderLength[0] = 6;
  d->LengthAdjust[0] = 8;
  d->Release = Release;
  d->UserData = &userData;
}
