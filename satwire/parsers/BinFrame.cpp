#include "parsers/BinFrame.h"

#include <cmath>
#include <cstring>

#include "parsers/ParseSupport.h"

namespace satwire {

namespace {

constexpr int kReplyLook = 200;

bool StartsWith(const CBufferData& q, const char* text) {
  for (int i = 0; text[i]; ++i)
    if (q.GetAt(i) != static_cast<BYTE>(text[i])) return false;
  return true;
}

}  // namespace

BinStep BinNextMessage(CBufferData& queue, bool (*accept)(unsigned id), BYTE* block, BinMessage& msg) {
  const UINT len = queue.GetBufferLen();
  if (len < 4) return BinStep::NeedMore;

  if (StartsWith(queue, "$BIN")) {
    if (len <= 8) return BinStep::NeedMore;
    const BYTE* p = queue.GetBuffer(0);
    const unsigned id = ReadLE<std::uint16_t>(p, 4);
    const unsigned n = ReadLE<std::uint16_t>(p, 6);
    const unsigned total = n + 12;
    if (len < total) return BinStep::NeedMore;
    if (!accept(id)) {
      queue.Delete(total);
      return BinStep::Dropped;
    }
    const int l = total < static_cast<unsigned>(kBinBlockSize) ? static_cast<int>(total) : kBinBlockSize;
    std::memset(block, 0, kBinBlockSize);
    queue.Read(block, static_cast<UINT>(l));
    unsigned sum = 0;
    for (int i = 8; i <= l - 5; ++i) sum = (sum + block[i]) & 0xFFFF;
    if (sum != ReadLE<std::uint16_t>(block, static_cast<size_t>(l - 4))) return BinStep::Dropped;
    msg.id = id;
    msg.length = l;
    return BinStep::Block;
  }

  if (StartsWith(queue, "$>JI")) {
    msg.id = 100;
    msg.length = 0;
    msg.reply = u"$>JI";
    for (int pos = 4; pos < kReplyLook; ++pos) {
      if (static_cast<UINT>(pos) >= len) return BinStep::ReplyIncomplete;
      const BYTE c = queue.GetAt(pos);
      msg.reply += static_cast<char16_t>(c);
      if (c == '\r' || c == '\n' || c == '$') {
        queue.Delete(static_cast<UINT>(pos));  // the ending byte stays: it may start the next message
        return BinStep::Reply;
      }
    }
    // No end within the bytes looked at: take them, so the search moves on.
    queue.Delete(kReplyLook);
    return BinStep::Reply;
  }

  // Resynchronise in one step: every byte before the next '$' would be
  // dropped one at a time anyway (down to the last three, which may start a
  // header), and each single-byte delete moves the whole queue.
  const BYTE* p = queue.GetBuffer(0);
  const void* next = std::memchr(p + 1, '$', len - 1);
  UINT skip = next ? static_cast<UINT>(static_cast<const BYTE*>(next) - p) : len;
  if (skip > len - 3) skip = len - 3;
  queue.Delete(skip);
  return BinStep::Dropped;
}

float BinLevelA(double v) { return v == 0.0 ? 0.0f : static_cast<float>(10.0 * std::log10(v * 4096 / 80000 * 1000)); }

float BinLevelB(double v) { return v == 0.0 ? 0.0f : static_cast<float>(10.0 * std::log10(v * 0.1164 * 1000)); }

float BinLevelC(double v, double scale) {
  return v == 0.0 ? 0.0f : static_cast<float>(10.0 * std::log10(v * 0.8192 * scale));
}

}  // namespace satwire
