// Shared bits of the test plug-ins: the export's visibility and the
// descriptor's first pattern.
#pragma once

#include <cstdint>
#include <cstring>

#include "decoder/DecoderApi.h"

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace testplugin {

inline void Describe(DecoderPluginDesc* d, const char* name, int type) {
  std::strcpy(d->Version, "1.0");
  std::strcpy(d->Name, name);
  std::strcpy(d->DateText, "Dec 12 2026");
  d->TypeId = type;
}

inline void AddPattern(DecoderPluginDesc* d, int index, const char* sync, int syncLength, int header, int adjust) {
  std::memcpy(d->SyncPatterns[index], sync, syncLength);
  d->SyncLength[index] = static_cast<std::uint8_t>(syncLength);
  d->HeaderLength[index] = static_cast<std::uint8_t>(header);
  d->LengthAdjust[index] = static_cast<std::int8_t>(adjust);
}

inline std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t U32(const unsigned char* p) { return U16(p) | (U16(p + 2) << 16); }

// Appends the frame to the caller's text buffer when it has room.
inline void CopyText(const unsigned char* frame, int size, char* text, const int* textLength, int* counter) {
  if (text && textLength && counter && size > 0 && *counter + size <= *textLength) {
    std::memcpy(text + *counter, frame, size);
    *counter += size;
  }
}

// A decode callback that only hands the frame on as text; each frame ends
// the engine's loop.
inline int DecodeByCopy(const unsigned char* frame, int size, int, char* text, int* textLength, int* counter,
                        DecodeResultPointers*, const double*, void*) {
  CopyText(frame, size, text, textLength, counter);
  return size > 0 ? 1 : 0;
}

inline void SetCallbacks(DecoderPluginDesc* d, int keepTail, PluginGetFrameLength length, PluginVerifyFrame verify,
                         PluginDecodeFrame decode) {
  d->KeepTail = static_cast<std::uint8_t>(keepTail);
  d->GetFrameLength = length;
  d->VerifyFrame = verify;
  d->DecodeFrame = decode;
}

}  // namespace testplugin
