// Decoder plug-in descriptors: what a plug-in's JudgementType fills in (sync
// patterns, header lengths, length adjustments, kept tail, type, name,
// version and date texts, unterminated where the input says so) registered
// as the loader registers it, then a byte stream recognised and framed by it
// and the description lines listed.
//
// Input: a flag byte, one or two descriptors, then the stream.
//   descriptor: flags, type, pattern count, per pattern (sync length, sync
//   bytes, header length, length adjustment), kept tail, frame length
//   (little-endian 16 bits), name length and name bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/GnssDecoder.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// What the harness's plug-in does with the frames of one descriptor.
struct Behaviour {
  int lengthMode = 0;  // 0 from the header's last two bytes, 1 the fixed length, 2 none
  int fixedLength = 0;
  bool verifyAll = false;
  bool decodes = false;
  uint8_t header[50] = {};
  int releases = 0;
};

int FrameLength(void* user, int pattern, const unsigned char* header) {
  const Behaviour& b = *static_cast<Behaviour*>(user);
  if (pattern < 0 || pattern >= 50) return -1;
  const int n = b.header[pattern];
  switch (b.lengthMode) {
    case 0: return n >= 2 ? header[n - 2] | (header[n - 1] << 8) : n;
    case 1: return b.fixedLength;
    default: return 0;
  }
}

// A frame verifies when its bytes sum to zero (mod 256), or always.
int VerifyFrame(void* user, int, const unsigned char* frame, int size, char* text20) {
  const Behaviour& b = *static_cast<Behaviour*>(user);
  if (text20) std::memcpy(text20, "frame verified here", 20);
  if (b.verifyAll) return 1;
  unsigned sum = 0;
  for (int i = 0; i < size; ++i) sum += frame[i];
  return (sum & 0xFF) == 0 ? 1 : 0;
}

int DecodeFrame(const unsigned char*, int size, int, char* text, int* textLength, int* frameCounter,
                DecodeResultPointers*, const double* leapTable, void* user) {
  const Behaviour& b = *static_cast<Behaviour*>(user);
  (void)leapTable[0];
  if (text && textLength && *textLength > 8) {
    std::memcpy(text, "decoded", 8);
    *textLength = 8;
  }
  if (frameCounter) ++*frameCounter;
  return b.decodes && size > 0 ? 1 : 0;
}

void Release(void* user) { ++static_cast<Behaviour*>(user)->releases; }

void Describe(Reader& in, DecoderPluginDesc& d, Behaviour& b) {
  std::memset(&d, 0, sizeof d);
  const uint8_t flags = in.Byte();
  d.TypeId = static_cast<int8_t>(in.Byte());
  const int patterns = in.Byte() % 51;
  for (int i = 0; i < patterns; ++i) {
    d.SyncLength[i] = in.Byte() % 12;
    for (int k = 0; k < 10 && k < d.SyncLength[i]; ++k) d.SyncPatterns[i][k] = in.Byte();
    d.HeaderLength[i] = in.Byte();
    d.LengthAdjust[i] = static_cast<int8_t>(in.Byte());
  }
  d.KeepTail = in.Byte();
  b.fixedLength = static_cast<int16_t>(in.Byte() | (in.Byte() << 8));
  const int nameLength = in.Byte() % 60;
  for (int i = 0; i < nameLength && i < 53; ++i) d.Name[i] = static_cast<char>(in.Byte());
  // Texts as long as their fields, without a terminating zero.
  if (flags & 0x10) {
    std::memset(d.Version, 'v', sizeof d.Version);
    std::memset(d.DateText, 'd', sizeof d.DateText);
    std::memset(d.Name, 'n', sizeof d.Name);
  } else {
    std::strcpy(d.Version, "1.0");
    std::strcpy(d.DateText, "Dec 12 2026");
  }
  b.lengthMode = flags & 3;
  b.verifyAll = flags & 4;
  b.decodes = flags & 8;
  std::memcpy(b.header, d.HeaderLength, sizeof b.header);
  if (!(flags & 0x20)) d.GetFrameLength = FrameLength;
  if (!(flags & 0x40)) d.VerifyFrame = VerifyFrame;
  if (!(flags & 0x80)) d.DecodeFrame = DecodeFrame;
  d.Release = Release;
  d.UserData = &b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const uint8_t flags = in.Byte();
  Behaviour behaviours[2];
  {
    CGnssDecoder decoder;
    const int count = 1 + (flags & 1);
    for (int k = 0; k < count; ++k) {
      DecoderPluginDesc& d = decoder.m_scratch;
      Describe(in, d, behaviours[k]);
      // As the loader: the first plug-in of a type stays, a later one is released.
      if (decoder.m_plugins.count(d.TypeId)) {
        d.Release(d.UserData);
        continue;
      }
      decoder.m_plugins.emplace(d.TypeId, d);
    }
    decoder.m_nmeaOn = (flags >> 1) & 1;
    if (flags & 4) {
      decoder.m_passThrough.reset(new CByteFifo);
      decoder.m_passThroughOn = 1;
    }
    // The stream arrives in pieces of up to 1 KiB, each followed by passes.
    std::vector<char> text(4096);
    DecodeResultPointers results{};
    while (in.at < size) {
      const int piece = static_cast<int>(std::min<size_t>(size - in.at, 1 + (flags >> 3) * 64));
      decoder.Append(data + in.at, piece);
      in.at += piece;
      for (int pass = 0; pass < 64; ++pass) {
        int length = static_cast<int>(text.size());
        if (decoder.Decode(text.data(), &length, &results) != 1) break;
      }
    }
    char line[kDecoderDescriptionSize];
    for (int i = 0; i < decoder.DescriptionLine(nullptr, 0) + 1; ++i) decoder.DescriptionLine(line, i);
    decoder.UnloadPlugins();
  }
  return 0;
}
