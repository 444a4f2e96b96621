// CByteBuffer against a std::deque model: random appends, reads, deletes
// and look-ups keep the same bytes; the capacity grows in whole steps and
// never shrinks; the edge cases of the look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "ByteBuffer.h"

namespace {

TEST(ByteBuffer, FollowsADequeModelThroughRandomOperations) {
  CByteBuffer buf;
  std::deque<BYTE> model;
  std::mt19937 rng(7);
  UINT lastCapacity = 0;
  for (int step = 0; step < 3000; ++step) {
    int op = static_cast<int>(rng() % 5);
    if (op <= 1) {
      std::vector<BYTE> bytes(rng() % 700);
      for (BYTE& b : bytes) b = static_cast<BYTE>(rng() % 8);
      ASSERT_EQ(buf.Append(bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
      model.insert(model.end(), bytes.begin(), bytes.end());
      EXPECT_EQ(buf.GetCapacity() % 1024, 0u);
    } else if (op == 2) {
      UINT n = rng() % 900;
      std::vector<BYTE> out(n);
      UINT expect = n > buf.GetCapacity() ? 0 : std::min<UINT>(n, static_cast<UINT>(model.size()));
      ASSERT_EQ(buf.Read(out.data(), n), expect);
      for (UINT i = 0; i < expect; ++i) {
        ASSERT_EQ(out[i], model.front());
        model.pop_front();
      }
    } else if (op == 3) {
      UINT n = rng() % 300;
      UINT expect = n > buf.GetCapacity() ? 0 : std::min<UINT>(n, static_cast<UINT>(model.size()));
      ASSERT_EQ(buf.Delete(n), expect);
      model.erase(model.begin(), model.begin() + expect);
    } else {
      BYTE v = static_cast<BYTE>(rng() % 9);
      auto it = std::find(model.begin(), model.end(), v);
      EXPECT_EQ(buf.Find(v), it == model.end() ? -1 : static_cast<int>(it - model.begin()));
    }
    ASSERT_EQ(buf.GetBufferLen(), model.size());
    for (size_t i = 0; i < model.size(); i += 97) ASSERT_EQ(buf.GetAt(static_cast<int>(i)), model[i]);
    EXPECT_GE(buf.GetCapacity(), lastCapacity) << "the capacity never shrinks";
    lastCapacity = buf.GetCapacity();
  }
}

TEST(ByteBuffer, LookUpsOutsideTheHeldBytes) {
  CByteBuffer buf;
  EXPECT_EQ(buf.GetBufferLen(), 0u);
  EXPECT_EQ(buf.Find(0), -1);
  const BYTE bytes[] = {'a', 'b', 'c'};
  buf.Append(bytes, 3);
  EXPECT_EQ(buf.GetCapacity(), 1024u);
  EXPECT_EQ(buf.GetAt(-1), 0);
  EXPECT_EQ(buf.GetAt(3), 0);
  BYTE b = 0;
  EXPECT_FALSE(buf.GetByte(3, &b));
  EXPECT_TRUE(buf.GetByte(2, &b));
  EXPECT_EQ(b, 'c');
  // More than the capacity: nothing is taken.
  BYTE out[4096];
  EXPECT_EQ(buf.Read(out, 1025), 0u);
  EXPECT_EQ(buf.GetBufferLen(), 3u);
  // More than the held count: the held count; nothing held needs no bigger block.
  EXPECT_EQ(buf.Read(out, 10), 3u);
  EXPECT_EQ(buf.GetCapacity(), 1024u);
  // Clearing re-sizes for 2,048 bytes.
  buf.ClearBuffer();
  EXPECT_EQ(buf.GetCapacity(), 2048u);
  EXPECT_EQ(buf.GetBufferLen(), 0u);
}

}  // namespace
