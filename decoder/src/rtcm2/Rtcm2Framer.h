// RTCM 2.x (RTCM 10402.3) word alignment, message framing and decoding into
// Rtcm2Result. Bytes carry six data bits each, least significant bit first;
// words are 30 bits with the GPS navigation-message parity.
#pragma once

#include <cstdint>

#include "decoder/DecoderApi.h"

struct Rtcm2Framing {
  // 0 searching alignment, 1 aligning, 2 aligned between messages,
  // 3 in a message (not yet locked), 4 in a message (locked).
  std::int32_t state = 0;
  std::uint32_t reg = 0;      // sliding window of the last 32 bits received
  std::uint32_t word = 0;     // bits of the word being assembled
  std::int32_t wordBits = 0;  // how many of its 30 bits are in
  std::uint32_t previous = 0;  // D29*, D30*: the last two bits of the previous word
  std::int32_t goodWords = 0;
  std::int32_t failures = 0;
  std::int32_t preambles = 0;
  std::int32_t wordIndex = -1;  // -1 preamble word, 0 second header word, 1..N data
  std::int32_t length = 0;      // N of the current message
  std::int32_t lastSequence = -1;
  std::uint32_t lastWord = 0;
  std::uint32_t words[40] = {};  // the preamble word first
  std::int32_t firstBadWord = -1;  // index into words, -1 none
};

namespace decoder {

// True when the 32-bit word (D29*, D30* in bits 31-30, the 30 transmitted
// bits below) passes the parity; *data receives it with bits 29-6
// complemented back when D30* is 1.
bool Rtcm2Parity(std::uint32_t word, std::uint32_t* data);

// Feeds one byte of the stream; bytes outside 0x40..0x7F are ignored.
// True when a message was dispatched into result. Status texts go to status
// (the "Find_Start Errore" one only when streamIsRtcm2).
bool FeedRtcm2Byte(Rtcm2Framing& f, std::uint8_t byte, bool streamIsRtcm2, DecodeStatus& status,
                   Rtcm2Result& result);

// Decodes a complete message (words[0] the preamble word, n data words
// after the two header words, firstBad the index of the first bad word or -1).
void DispatchRtcm2(const std::uint32_t* words, int n, int firstBad, int sequence, Rtcm2Result& result);

}  // namespace decoder
