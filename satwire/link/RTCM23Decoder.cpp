/*
 * Decodes an RTCM-style stream that arrives as six-of-eight bytes. Each byte's six data bits are
 * reversed and shifted into a 30-bit word register, and each complete word is checked with a
 * parity that also uses the last two parity bits of the word before. A state machine in m_nState
 * moves through five states: bit search (0), word-sync confirmation (1), preamble search (2),
 * frame checking (3) and locked (4). Words are buffered in m_dwFrame, and New_Frame decodes header
 * fields and any type 3 base position from them. New_Byte is the entry point and returns 1 when a
 * frame has been handed to New_Frame.
 */
#include "satwire/RTCM23Decoder.h"

#include <cstdint>
#include <cstring>

namespace {

// Data bits d1..d24 of a register (d1 the highest).
DWORD DataBits(DWORD word) { return (word >> 6) & 0xFFFFFFu; }

// d(i) of a 24-bit data value, i from 1 to 24.
inline DWORD Bit(DWORD data, int i) { return (data >> (24 - i)) & 1u; }

// XOR of the listed data bits, i.e. their parity: 1 when an odd number of them are set.
DWORD XorBits(DWORD data, std::initializer_list<int> bits) {
  DWORD v = 0;
  for (int i : bits) v ^= Bit(data, i);
  return v;
}

// Mirrors the six low bits, bit 0 to bit 5 and so on; e.g. 0x01 becomes 0x20 and 0x03 becomes
// 0x30. The byte's low bit is thus the first one Find_Sync shifts into the register.
BYTE Reverse6(BYTE b) {
  BYTE r = 0;
  for (int i = 0; i < 6; ++i)
    if (b & (1u << i)) r |= static_cast<BYTE>(1u << (5 - i));
  return r;
}

}  // namespace

CRTCM23Decoder::CRTCM23Decoder() { Initialize(); }

CRTCM23Decoder::~CRTCM23Decoder() = default;

void CRTCM23Decoder::Initialize() {
  m_nState = 0;
  m_nBadWords = 0;
  m_nFillShift = 0;
  m_nSyncScore = 0;
  m_nFrameChecks = 0;
  m_nWordIndex = 0;
  m_dwWord = 0;
  m_dwCurrent = 0;
  m_byLeftover = 0;
  std::memset(m_dwFrame, 0, sizeof m_dwFrame);
  m_nFramePos = 0;
  m_nBadWord = -1;
  m_nFrameLength = 0;
  // -1 means no sequence number has been seen yet, so the next second header word sets it without
  // a check.
  m_nSequence = -1;
  m_nMessageType = 0;
  m_nStationID = 0;
  m_fZCount = 0.0f;
  m_nHealth = 0;
  m_bBasePosition = 0;
  m_dX = m_dY = m_dZ = 0.0;
}

// Register layout: bits 31 and 30 hold the previous word's D29 and D30, bits 29..6 hold d1..d24,
// and bits 5..0 hold the received parity. Returns 0 for a failed check or an all-zero register.
// Otherwise it returns the register with the data bits uncomplemented, so callers can read data
// straight from it.
DWORD CRTCM23Decoder::Parity_ok(DWORD word) {
  if (word == 0) return 0;
  DWORD d29 = (word >> 31) & 1u;
  DWORD d30 = (word >> 30) & 1u;
  DWORD data = DataBits(word);
  if (d30) data ^= 0xFFFFFFu;  // the data bits were sent complemented
  DWORD p25 = d29 ^ XorBits(data, {1, 2, 3, 5, 6, 10, 11, 12, 13, 14, 17, 18, 20, 23});
  DWORD p26 = d30 ^ XorBits(data, {2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 19, 21, 24});
  DWORD p27 = d29 ^ XorBits(data, {1, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 19, 20, 22});
  DWORD p28 = d30 ^ XorBits(data, {2, 4, 5, 6, 8, 9, 13, 14, 15, 16, 17, 20, 21, 23});
  DWORD p29 = d30 ^ XorBits(data, {1, 3, 5, 6, 7, 9, 10, 14, 15, 16, 17, 18, 21, 22, 24});
  DWORD p30 = d29 ^ XorBits(data, {3, 5, 6, 8, 9, 10, 11, 13, 15, 19, 22, 23, 24});
  // Packs p25..p30 into bits 5..0 in the order they sit in the register, so one compare with the
  // low six bits checks all of them.
  DWORD parity = (p25 << 5) | (p26 << 4) | (p27 << 3) | (p28 << 2) | (p29 << 1) | p30;
  if (parity != (word & 0x3Fu)) return 0;
  return (word & 0xC000003Fu) | (data << 6);
}

int CRTCM23Decoder::New_Byte(BYTE byte) {
  // Six-of-eight form: only bytes 0x40..0x7F carry data.
  if ((byte & 0xC0u) != 0x40u) return 0;
  return Data_Byte(Reverse6(static_cast<BYTE>(byte & 0x3Fu)));
}

// In state 0 every value goes to bit search. Otherwise values are packed until Filled_Word reports
// a full word, which the current state then handles. Returns 1 only from Fill_Frame, when a frame
// was decoded.
int CRTCM23Decoder::Data_Byte(BYTE six) {
  if (m_nState == 0) {
    Find_Sync(six);
    return 0;
  }
  if (!Filled_Word(six)) return 0;
  switch (m_nState) {
    case 1: {
      m_dwCurrent = Parity_ok(m_dwWord);
      Next_Word();
      if (m_dwCurrent) {
        // Each good word raises the score and each bad one lowers it. Starting from 1 after bit
        // sync, five more good words than bad reach 6, and word sync counts as found.
        if (++m_nSyncScore >= 6) {
          State_Change(2);
          m_nBadWords = 0;
          m_nFrameChecks = 1;
          // The word that confirms sync may itself be a preamble; then the frame starts at once
          // instead of waiting in state 2.
          if (Preamble()) {
            Frame_Start();
            State_Change(3);
          }
        }
      } else if (--m_nSyncScore <= 0) {
        State_Change(0);
      }
      return 0;
    }
    case 2:
      Find_Start();
      return 0;
    default:
      return Fill_Frame();
  }
}

// Shifts bits in one at a time and tests the register after each, so sync can be found at any bit
// offset. Example: a match after i = 2 bits leaves 4 bits as the leftover at the top of the next
// word (bits 29..26). The next value then goes in at shift 20, just below them.
void CRTCM23Decoder::Find_Sync(BYTE six) {
  for (int i = 1; i <= 6; ++i) {
    m_dwWord = (m_dwWord << 1) | ((six >> (6 - i)) & 1u);
    DWORD word = Parity_ok(m_dwWord);
    if (word) {
      m_dwCurrent = word;
      int left = 6 - i;
      // The unused bits, left-aligned in a 6-bit field.
      m_byLeftover = static_cast<BYTE>((six << i) & 0x3Fu);
      if (left == 0) m_byLeftover = 0;
      m_nFillShift = i + 18;
      State_Change(1);
      m_nSyncScore = 1;
      Next_Word();
      return;
    }
  }
}

void CRTCM23Decoder::State_Change(int state) { m_nState = state; }

// Moves the finished word's low two bits (its D29 and D30) to bits 31 and 30 for the next parity
// check. It then places any leftover bits from the last value as the new word's first data bits
// (bits 29..24).
void CRTCM23Decoder::Next_Word() {
  m_dwWord = (m_dwWord << 30) | (static_cast<DWORD>(m_byLeftover) << 24);
  m_byLeftover = 0;
}

// Packs one 6-bit value at m_nFillShift; shifts 24, 18, 12, 6 and 0 fill a 30-bit word from five
// aligned values. A negative shift means the word ends inside this value. Example: at shift -2 the
// top 4 bits complete the word, the low 2 become the leftover, and the next value goes in at shift
// 22. Returns 1 when a word is complete.
int CRTCM23Decoder::Filled_Word(BYTE six) {
  int s = m_nFillShift;
  if (s > 0) {
    m_dwWord |= static_cast<DWORD>(six) << s;
    m_nFillShift = s - 6;
    return 0;
  }
  if (s == 0) {
    m_dwWord |= six;
    m_byLeftover = 0;
    m_nFillShift = 24;
    return 1;
  }
  int k = -s;  // 1..5 bits of this byte belong to the next word
  m_dwWord |= static_cast<DWORD>(six >> k);
  m_byLeftover = static_cast<BYTE>((six << (6 - k)) & 0x3Fu);
  m_nFillShift = 24 - k;
  return 1;
}

// A preamble word has 0x66 in d1..d8, the top eight data bits.
int CRTCM23Decoder::Preamble() const { return m_dwCurrent && ((DataBits(m_dwCurrent) >> 16) & 0xFFu) == 0x66u; }

// The current word becomes buffered word 0. m_nWordIndex -1 gives the next word, the second header
// word, index 0.
void CRTCM23Decoder::Frame_Start() {
  m_nWordIndex = -1;
  m_nFramePos = 0;
  m_nBadWord = -1;
  Buffer(m_dwCurrent);
}

// Counts failed words in a row, and a good word resets the count. The tenth failure in a row drops
// back to bit search (state 0) and returns true, so the caller handles this word no further.
bool CRTCM23Decoder::CountBadWord(bool failed) {
  if (!failed) {
    m_nBadWords = 0;
    return false;
  }
  if (++m_nBadWords >= 10) {
    State_Change(0);
    return true;
  }
  return false;
}

int CRTCM23Decoder::Find_Start() {
  m_dwCurrent = Parity_ok(m_dwWord);
  if (CountBadWord(m_dwCurrent == 0)) return 0;
  Next_Word();
  if (Preamble()) {
    Frame_Start();
    State_Change(3);
  }
  return 0;
}

// Words beyond the buffer's capacity are dropped, and m_nFramePos then stays at the capacity.
void CRTCM23Decoder::Buffer(DWORD word) {
  if (m_nFramePos < static_cast<int>(sizeof m_dwFrame / sizeof m_dwFrame[0])) m_dwFrame[m_nFramePos++] = word;
}

// Handles states 3 and 4. Index 0 is the second header word, 1..m_nFrameLength are the data words,
// and m_nFrameLength + 1 is the next frame's preamble.
int CRTCM23Decoder::Fill_Frame() {
  m_dwCurrent = Parity_ok(m_dwWord);
  bool failed = m_dwCurrent == 0;
  if (CountBadWord(failed)) return 0;
  Next_Word();
  ++m_nWordIndex;

  if (m_nWordIndex == 0) {
    // Second header word.
    if (failed) {
      State_Change(2);
      m_nFrameChecks = 2;
      return 0;
    }
    Buffer(m_dwCurrent);
    DWORD data = DataBits(m_dwCurrent);
    // Frame length (in words) is d17..d21 and the sequence number is d14..d16.
    m_nFrameLength = static_cast<int>((data >> 3) & 0x1Fu);
    int sequence = static_cast<int>((data >> 8) & 0x7u);
    // Sequence numbers wrap modulo 8, so after 7 the next must be 0.
    if (m_nSequence < 0 || sequence == (m_nSequence + 1) % 8)
      m_nSequence = sequence;
    else
      State_Change(2);  // a lost frame: wait for the expected number
    return 0;
  }

  if (m_nWordIndex <= m_nFrameLength) {
    // Keeps the position of the first failed data word. The failed word is buffered as 0 so later
    // words keep their positions.
    if (failed && m_nBadWord < 0) m_nBadWord = m_nFramePos;
    Buffer(failed ? 0 : m_dwCurrent);
    // In state 4 a frame is decoded as soon as its last data word arrives; in state 3 it waits for
    // the next preamble to confirm it.
    if (m_nWordIndex == m_nFrameLength && m_nState == 4) {
      New_Frame();
      return 1;
    }
    return 0;
  }

  // The word after the last data word: the next frame's preamble.
  int result = 0;
  if (m_nState == 3) {
    if (failed || !Preamble()) {
      State_Change(2);
    } else if (++m_nFrameChecks >= 3) {
      State_Change(4);
      New_Frame();
      result = 1;
    }
    Frame_Start();
  } else {
    Frame_Start();
    // In state 4 a failed preamble word sets m_nBadWord to 0, so New_Frame skips the frame it
    // starts while the decoder stays locked.
    if (failed)
      m_nBadWord = 0;
    else if (!Preamble())
      State_Change(2);
  }
  return result;
}

void CRTCM23Decoder::New_Frame() {
  if (m_nBadWord == 0 || m_nFramePos < 2) return;
  DWORD first = DataBits(m_dwFrame[0]);
  DWORD second = DataBits(m_dwFrame[1]);
  m_nMessageType = static_cast<int>((first >> 10) & 0x3Fu);
  m_nStationID = static_cast<int>(first & 0x3FFu);
  m_fZCount = static_cast<float>((second >> 11) & 0x1FFFu);
  m_nHealth = static_cast<int>(second & 0x7u);
  if (m_nMessageType == 3) DecodeType3();
}

void CRTCM23Decoder::DecodeType3() {
  // Four data words carry X, Y and Z; a shorter frame has no position (its
  // places would hold words of an older frame).
  if (m_nFrameLength < 4 || m_nFramePos < 6) return;
  // A frame with any failed word leaves the last decoded position unchanged.
  if (m_nBadWord >= 0) return;
  std::uint64_t high = (static_cast<std::uint64_t>(DataBits(m_dwFrame[2])) << 24) | DataBits(m_dwFrame[3]);
  std::uint64_t low = (static_cast<std::uint64_t>(DataBits(m_dwFrame[4])) << 24) | DataBits(m_dwFrame[5]);
  // 96 bits: X = bits 95..64, Y = 63..32, Z = 31..0.
  auto x = static_cast<std::uint32_t>(high >> 16);
  auto y = static_cast<std::uint32_t>(((high & 0xFFFFu) << 16) | (low >> 32));
  auto z = static_cast<std::uint32_t>(low & 0xFFFFFFFFu);
  // Each 32-bit value is signed and scaled by 0.01; e.g. raw 0xFFFFFF9C is -100 and gives -1.00.
  m_dX = static_cast<std::int32_t>(x) * 0.01;
  m_dY = static_cast<std::int32_t>(y) * 0.01;
  m_dZ = static_cast<std::int32_t>(z) * 0.01;
  m_bBasePosition = 1;
}
