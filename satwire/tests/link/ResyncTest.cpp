// The binary parsers' resynchronisation over garbage skips to the next
// possible frame start in one step and leaves the queue exactly as dropping
// one byte at a time would.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "parsers/BinFrame.h"
#include "parsers/OemDecode.h"
#include "satwire/BufferData.h"

namespace {
bool Nothing(unsigned) { return false; }

std::string Contents(CBufferData& q) {
  return q.GetBufferLen() ? std::string(reinterpret_cast<const char*>(q.GetBuffer(0)), q.GetBufferLen()) : "";
}

// Byte-wise reference: drop the first byte while the front cannot start a
// frame and enough bytes remain to tell.
std::string OemReference(const std::string& s) {
  size_t i = 0;
  while (s.size() - i >= 3 && !(static_cast<BYTE>(s[i]) == 0xAA && static_cast<BYTE>(s[i + 1]) == 0x44 &&
                                static_cast<BYTE>(s[i + 2]) == 0x12))
    ++i;
  return s.substr(i);
}
std::string BinReference(const std::string& s) {
  size_t i = 0;
  while (s.size() - i >= 4 && s.compare(i, 4, "$BIN") != 0 && s.compare(i, 4, "$>JI") != 0) ++i;
  return s.substr(i);
}
}  // namespace

TEST(Resync, SkipsGarbageLikeByteWiseDropping) {
  std::mt19937 rng(7);
  const BYTE alphabet[] = {0xAA, 0x44, 0x12, '$', 'B', 'I', 'N', '>', 'J', 0x00, 0x55};
  for (int run = 0; run < 300; ++run) {
    std::string garbage(rng() % 3000, '\0');
    for (auto& c : garbage) c = static_cast<char>(alphabet[rng() % sizeof(alphabet)]);
    {
      CBufferData q;
      q.Append(reinterpret_cast<const BYTE*>(garbage.data()), static_cast<UINT>(garbage.size()));
      std::vector<BYTE> frame(satwire::kOemFrameBufferSize);
      satwire::OemHeader h{};
      while (q.GetBufferLen() >= 3 && !(q.GetAt(0) == 0xAA && q.GetAt(1) == 0x44 && q.GetAt(2) == 0x12))
        ASSERT_EQ(satwire::OemNextFrame(q, Nothing, frame.data(), h), satwire::OemStep::Dropped);
      EXPECT_EQ(Contents(q), OemReference(garbage)) << run;
    }
    {
      CBufferData q;
      q.Append(reinterpret_cast<const BYTE*>(garbage.data()), static_cast<UINT>(garbage.size()));
      std::vector<BYTE> block(satwire::kBinBlockSize);
      satwire::BinMessage msg{};
      auto front = [&q] {
        std::string f;
        for (int i = 0; i < 4; ++i) f += static_cast<char>(q.GetAt(i));
        return f;
      };
      while (q.GetBufferLen() >= 4 && front() != "$BIN" && front() != "$>JI")
        ASSERT_EQ(satwire::BinNextMessage(q, Nothing, block.data(), msg), satwire::BinStep::Dropped);
      EXPECT_EQ(Contents(q), BinReference(garbage)) << run;
    }
  }
}
