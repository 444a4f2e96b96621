// Framing of the "$BIN" binary messages and "$>JI" replies shared by the
// Hemisphere and Crescent parsers.
#pragma once

#include "platform/afx.h"
#include "satwire/BufferData.h"

namespace satwire {

constexpr int kBinBlockSize = 2000;

enum class BinStep {
  NeedMore,         // wait for more bytes
  Dropped,          // bytes were removed (stray byte, unknown id, bad checksum)
  Block,            // a checked block stands in the block buffer
  Reply,            // a complete "$>JI" reply
  ReplyIncomplete,  // the part of a "$>JI" reply that has arrived
};

struct BinMessage {
  unsigned id = 0;
  int length = 0;  // bytes in the block buffer
  CString reply;
};

// One step over the receive buffer. `accept` decides which ids are taken
// (others are removed whole, unchecked).
BinStep BinNextMessage(CBufferData& queue, bool (*accept)(unsigned id), BYTE* block, BinMessage& msg);

// Signal level in dB-Hz from a raw value (0 gives 0).
float BinLevelA(double v);
float BinLevelB(double v);
float BinLevelC(double v, double scale = 1000.0);

}  // namespace satwire
