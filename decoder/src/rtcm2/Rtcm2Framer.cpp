// RTCM 2.x framing: alignment by the parity test, preamble and header
// framing with sequence numbers, and the byte handler's state machine.
#include "rtcm2/Rtcm2Framer.h"

#include <bit>
#include <cstring>

namespace {

// Parity equations of the GPS navigation message (D25..D30): bit 31 is D29*,
// bit 30 D30*, data bit d_i sits in bit 30 - i.
constexpr std::uint32_t ParityMask(bool fromD29, std::initializer_list<int> dataBits) {
  // D29* starts the equations of D25, D27 and D30; D30* starts those of D26, D28 and D29.
  std::uint32_t m = fromD29 ? 1u << 31 : 1u << 30;
  for (int i : dataBits) m |= 1u << (30 - i);
  return m;
}

// Mask k checks parity bit D25+k, which Rtcm2Parity reads from bit 5 - k.
constexpr std::uint32_t kParityMasks[6] = {
    ParityMask(true, {1, 2, 3, 5, 6, 10, 11, 12, 13, 14, 17, 18, 20, 23}),
    ParityMask(false, {2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 19, 21, 24}),
    ParityMask(true, {1, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 19, 20, 22}),
    ParityMask(false, {2, 4, 5, 6, 8, 9, 13, 14, 15, 16, 17, 20, 21, 23}),
    ParityMask(false, {1, 3, 5, 6, 7, 9, 10, 14, 15, 16, 17, 18, 21, 22, 24}),
    ParityMask(true, {3, 5, 6, 8, 9, 10, 11, 13, 15, 19, 22, 23, 24}),
};

// Bits 29..6: the 24 data bits d1..d24.
constexpr std::uint32_t kDataBits = 0x3FFFFFC0u;
constexpr int kMaxFailures = 10;
// goodWords starts at 1, rises on each good word and falls on each bad one, so six good words in a
// row align.
constexpr int kWordsToAlign = 6;
// preambles starts at 1 on alignment, so the second message confirmed by a following preamble
// locks.
constexpr int kPreamblesToLock = 3;

bool IsPreamble(std::uint32_t data) { return ((data >> 22) & 0xFF) == 0x66; }

void SetStatus(DecodeStatus& s, const char* text) {
  s.StatusCode = 1;
  std::memset(s.StatusText, 0, sizeof s.StatusText);
  // The zeroed buffer and the size - 1 bound keep the text terminated; longer texts are cut.
  std::strncpy(s.StatusText, text, sizeof s.StatusText - 1);
  s.OffendingByteCount = static_cast<std::int32_t>(std::strlen(text));
}

void StartMessage(Rtcm2Framing& f, std::uint32_t data) {
  f.wordIndex = -1;
  f.words[0] = data;
  f.firstBadWord = -1;
}

// One complete 30-bit word in states 1 to 4. True when a message was dispatched.
bool HandleWord(Rtcm2Framing& f, std::uint32_t raw, bool streamIsRtcm2, DecodeStatus& status, Rtcm2Result& result) {
  std::uint32_t data = 0;
  // An all-zero word satisfies every parity equation, so it is counted as bad explicitly.
  const bool good = raw != 0 && decoder::Rtcm2Parity(raw, &data);
  if (!good) data = 0;
  f.lastWord = data;
  switch (f.state) {
    case 1:
      if (good) {
        if (++f.goodWords >= kWordsToAlign) {
          f.state = 2;
          f.failures = 0;
          f.preambles = 1;
          // The sixth good word may already be a preamble; lastSequence -1 then accepts any
          // sequence number.
          if (IsPreamble(data)) {
            f.lastSequence = -1;
            StartMessage(f, data);
            f.state = 3;
          }
        }
      } else if (--f.goodWords <= 0) {
        f.state = 0;
      }
      return false;
    case 2:
      if (!good) {
        if (++f.failures >= kMaxFailures) f.state = 0;
        return false;
      }
      f.failures = 0;
      if (IsPreamble(data)) {
        f.lastSequence = -1;
        StartMessage(f, data);
        f.state = 3;
      } else if (streamIsRtcm2) {
        SetStatus(status, "Find_Start Errore");
      }
      return false;
    default:
      break;
  }
  // States 3 and 4: a word of the current message.
  if (good) {
    f.failures = 0;
  } else if (++f.failures >= kMaxFailures) {
    f.state = 0;
    SetStatus(status, "Error Parity_Fail");
    return false;
  }
  ++f.wordIndex;
  if (f.wordIndex == 0) {
    // A bad second header word drops the message; with preambles at 2, the next confirmed message
    // locks.
    if (!good) {
      f.state = 2;
      f.preambles = 2;
      return false;
    }
    f.words[1] = data;
    // d17..d21 give N, 0..31, so words[1 + N] stays inside the 40 slots.
    f.length = static_cast<int>((data >> 9) & 0x1F);
    const int sequence = static_cast<int>((data >> 14) & 7);
    // Example: after sequence 7 only 0 passes, as (7 + 1) % 8 = 0.
    if (f.lastSequence >= 0 && sequence != (f.lastSequence + 1) % 8) {
      f.state = 2;
      SetStatus(status, "Sequence error ");
      return false;
    }
    f.lastSequence = sequence;
    // A message without data words is complete with its header.
    if (f.length == 0 && f.state == 4) {
      decoder::DispatchRtcm2(f.words, 0, f.firstBadWord, sequence, result);
      return true;
    }
    return false;
  }
  if (f.wordIndex <= f.length) {
    f.words[1 + f.wordIndex] = data;
    // This is an index into words: a bad third data word gives 1 + 3 = 4.
    if (!good && f.firstBadWord < 0) f.firstBadWord = 1 + f.wordIndex;
    if (f.wordIndex == f.length && f.state == 4) {
      decoder::DispatchRtcm2(f.words, f.length, f.firstBadWord, f.lastSequence, result);
      return true;
    }
    return false;
  }
  // The word after the message: it must be the next preamble.
  bool dispatched = false;
  // Anything but a good preamble here sends an unlocked framer back to state 2.
  if (f.state == 3) {
    if (good && IsPreamble(data)) {
      if (++f.preambles >= kPreamblesToLock) {
        f.state = 4;
        decoder::DispatchRtcm2(f.words, f.length, f.firstBadWord, f.lastSequence, result);
        dispatched = true;
      }
    } else {
      f.state = 2;
    }
    StartMessage(f, data);
    return dispatched;
  }
  StartMessage(f, data);
  if (!good) f.firstBadWord = 0;
  // Losing lock keeps preambles at 3 or more, so the first message confirmed after the next
  // preamble relocks.
  if (!IsPreamble(data)) f.state = 2;
  return false;
}

}  // namespace

namespace decoder {

bool Rtcm2Parity(std::uint32_t word, std::uint32_t* data) {
  // With D30* set the data bits were sent complemented; they are flipped back before checking.
  if (word & (1u << 30)) word ^= kDataBits;
  for (int k = 0; k < 6; ++k) {
    const std::uint32_t expected = (word >> (5 - k)) & 1u;
    if ((std::popcount(word & kParityMasks[k]) & 1) != static_cast<int>(expected)) return false;
  }
  if (data) *data = word;
  return true;
}

bool FeedRtcm2Byte(Rtcm2Framing& f, std::uint8_t byte, bool streamIsRtcm2, DecodeStatus& status,
                   Rtcm2Result& result) {
  // Other bytes leave the framing state untouched.
  if (byte < 0x40 || byte > 0x7F) return false;
  bool dispatched = false;
  // The first received bit is bit 0 of the byte.
  for (int k = 0; k < 6; ++k) {
    const std::uint32_t bit = (byte >> k) & 1u;
    // After 32 bits the top two are the previous word's last bits, as Rtcm2Parity expects.
    f.reg = (f.reg << 1) | bit;
    if (f.state == 0) {
      std::uint32_t data = 0;
      if (f.reg != 0 && Rtcm2Parity(f.reg, &data)) {
        // D29 and D30 of the found word feed the next word's parity.
        f.previous = f.reg & 3u;
        f.word = 0;
        f.wordBits = 0;
        f.goodWords = 1;
        f.state = 1;
      }
      continue;
    }
    f.word = (f.word << 1) | bit;
    if (++f.wordBits < 30) continue;
    const std::uint32_t raw = (f.previous << 30) | (f.word & 0x3FFFFFFFu);
    f.previous = f.word & 3u;
    f.word = 0;
    f.wordBits = 0;
    // With 6 bits per byte and 30 per word, at most one word completes per byte.
    if (HandleWord(f, raw, streamIsRtcm2, status, result)) dispatched = true;
  }
  return dispatched;
}

}  // namespace decoder
