/*
 * Tests CByteFifo, a byte queue whose storage grows in 4096-byte pages and never shrinks. The
 * fixed cases pin the return conventions: Append returns the bytes taken, or 0 when storage cannot
 * be had, and Find returns the index just past the first match, or 0 for none. Read and Erase cut
 * requests to the stored size but return 0 for requests too large for the capacity. A randomized
 * run then checks the same rules against a std::deque.
 */
#include <gtest/gtest.h>

#include <deque>
#include <numeric>
#include <random>
#include <vector>

#include "core/ByteFifo.h"

namespace {

// Reads the whole queue from offset 0; GetData(0) is expected to point at contiguous storage of
// GetSize() bytes.
std::vector<unsigned char> Contents(const CByteFifo& f) {
  return std::vector<unsigned char>(f.GetData(0), f.GetData(0) + f.GetSize());
}

TEST(ByteFifo, GrowsInWholePagesKeepingOrder) {
  CByteFifo f;
  EXPECT_EQ(f.GetCapacity(), 0u);
  std::vector<unsigned char> bytes(4097);
  std::iota(bytes.begin(), bytes.end(), 0);
  EXPECT_EQ(f.Append(bytes.data(), 4096), 4096u);
  EXPECT_EQ(f.GetCapacity(), 4096u);
  EXPECT_EQ(f.Append(bytes.data() + 4096, 1), 1u);
  // One byte past a full page adds a second whole page: 4097 bytes need 8192 of capacity.
  EXPECT_EQ(f.GetCapacity(), 8192u);
  EXPECT_EQ(Contents(f), bytes);
  EXPECT_EQ(f.Append(bytes.data(), 0), 0u);
  EXPECT_EQ(f.GetSize(), 4097u);
}

TEST(ByteFifo, FindReturnsTheEndOfTheMatch) {
  CByteFifo f;
  const unsigned char pattern[] = {0xD3, 0x00, 0x13};
  // Zero can stand for no match because any match ends at index 3 or later.
  EXPECT_EQ(f.Find(pattern, 3, 0), 0u);  // fewer bytes than the pattern
  std::vector<unsigned char> bytes(20, 0x11);
  bytes[0] = 0xD3, bytes[1] = 0x00, bytes[2] = 0x13;
  bytes[10] = 0xD3, bytes[11] = 0x00, bytes[12] = 0x13;
  f.Append(bytes.data(), 10);
  EXPECT_EQ(f.Find(pattern, 3, 0), 3u);
  f.Clear();
  std::vector<unsigned char> later(bytes);
  later[0] = 0x11;
  f.Append(later.data(), later.size());
  EXPECT_EQ(f.Find(pattern, 3, 0), 13u);
  // Searching from 11 starts past the match at 10..12, and no later copy follows.
  EXPECT_EQ(f.Find(pattern, 3, 11), 0u);
  EXPECT_EQ(f.Find(pattern, 3, 18), 0u);  // start + length beyond the bytes
}

TEST(ByteFifo, ReadPeekEraseAndClear) {
  CByteFifo f;
  unsigned char digits[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  f.Append(digits, 10);
  unsigned char out[64] = {};
  // A fourth argument of 1 peeks: 10 bytes are copied, since the request of 20 is cut to the size,
  // and the size stays 10.
  EXPECT_EQ(f.Read(out, 20, 0, 1), 10u);
  EXPECT_EQ(f.GetSize(), 10u);
  // Erase takes the count before the offset: 5 bytes from index 2 remove indexes 2..6, leaving 0,
  // 1, 7, 8, 9.
  EXPECT_EQ(f.Erase(5, 2), 5u);
  EXPECT_EQ(Contents(f), (std::vector<unsigned char>{0, 1, 7, 8, 9}));
  // A fourth argument of 0 consumes, so the two bytes read leave the queue.
  EXPECT_EQ(f.Read(out, 2, 0, 0), 2u);
  EXPECT_EQ(Contents(f), (std::vector<unsigned char>{7, 8, 9}));
  // Beyond the capacity: nothing.
  EXPECT_EQ(f.Read(out, 4096, 1, 1), 0u);
  EXPECT_EQ(f.Erase(4096, 1), 0u);
  EXPECT_EQ(f.GetSize(), 3u);

  std::vector<unsigned char> big(12000, 7);
  f.Append(big.data(), big.size());
  // 3 + 12000 = 12003 bytes need three pages, which is 12288 bytes.
  EXPECT_EQ(f.GetCapacity(), 12288u);
  f.Clear();
  EXPECT_EQ(f.GetCapacity(), 12288u);
  EXPECT_EQ(f.GetSize(), 0u);

  CByteFifo fresh;
  // Clear on a queue that never held storage gives it one page.
  fresh.Clear();
  EXPECT_EQ(fresh.GetCapacity(), 4096u);
}

TEST(ByteFifo, AnAppendWithoutStorageFailsAndChangesNothing) {
  CByteFifo f;
  unsigned char bytes[100] = {1, 2, 3};
  f.Append(bytes, 100);
  // A limit of 4096 bytes allows only the first page. The 5100 bytes needed next would take 8192,
  // so the append fails and the size and capacity stay as they were; a limit of 0 below lifts the
  // limit again.
  CByteFifo::SetAllocationLimitForTest(4096);
  std::vector<unsigned char> more(5000, 9);
  EXPECT_EQ(f.Append(more.data(), more.size()), 0u);
  EXPECT_EQ(f.GetSize(), 100u);
  EXPECT_EQ(f.GetCapacity(), 4096u);
  EXPECT_EQ(f.Grow(9000), 0u);
  CByteFifo::SetAllocationLimitForTest(0);
  EXPECT_EQ(f.Append(more.data(), more.size()), 5000u);
  EXPECT_EQ(f.GetSize(), 5100u);
}

TEST(ByteFifo, MatchesADequeUnderRandomOperations) {
  std::mt19937 rng(12345);
  CByteFifo f;
  std::deque<unsigned char> model;
  std::uint32_t capacity = 0;
  for (int step = 0; step < 20000; ++step) {
    // Ops 0 and 1 both append, so the queue tends to grow; bytes are kept to 0..3 so that
    // three-byte patterns are often found.
    int op = rng() % 5;
    if (op <= 1) {
      std::vector<unsigned char> bytes(rng() % 3000);
      for (auto& b : bytes) b = static_cast<unsigned char>(rng() % 4);
      ASSERT_EQ(f.Append(bytes.data(), bytes.size()), bytes.size());
      model.insert(model.end(), bytes.begin(), bytes.end());
    } else if (op == 2) {
      std::uint32_t count = rng() % 2000;
      std::uint32_t got = count < 5000 ? count : 0;
      std::vector<unsigned char> out(count + 1);
      got = f.Read(out.data(), count, 0, rng() % 2);
      std::uint32_t expect = std::min<std::uint32_t>(count, model.size());
      if (count > f.GetCapacity()) expect = 0;
      ASSERT_EQ(got, expect);
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + got, model.begin()));
      // A peek leaves the size unchanged and the model alone, while a consuming read has removed
      // got bytes from the front.
      if (f.GetSize() != model.size()) model.erase(model.begin(), model.begin() + got);
    } else if (op == 3 && !model.empty()) {
      std::uint32_t offset = rng() % model.size();
      std::uint32_t count = rng() % 500;
      std::uint32_t got = f.Erase(count, offset);
      // The expected result is the count cut at the end of the data after offset.
      std::uint32_t expect = std::min<std::uint32_t>(count, model.size() - offset);
      ASSERT_EQ(got, expect);
      model.erase(model.begin() + offset, model.begin() + offset + got);
    } else if (op == 4 && model.size() > 4) {
      std::uint32_t start = rng() % model.size();
      unsigned char pattern[3] = {static_cast<unsigned char>(rng() % 4), static_cast<unsigned char>(rng() % 4),
                                  static_cast<unsigned char>(rng() % 4)};
      std::uint32_t expect = 0;
      // The expected Find result is the index after the first match at or beyond start, or 0 when
      // no match fits.
      for (std::uint32_t p = start; p + 3 <= model.size(); ++p) {
        if (model[p] == pattern[0] && model[p + 1] == pattern[1] && model[p + 2] == pattern[2]) {
          expect = p + 3;
          break;
        }
      }
      ASSERT_EQ(f.Find(pattern, 3, start), expect);
    }
    ASSERT_EQ(f.GetSize(), model.size());
    ASSERT_EQ(f.GetCapacity() % 4096, 0u);
    ASSERT_GE(f.GetCapacity(), capacity);  // never shrinks
    capacity = f.GetCapacity();
    // Clearing past 200000 bytes bounds memory use; the capacity is kept, so the never-shrinks
    // check carries on across the clear.
    if (model.size() > 200000) {
      f.Clear();
      model.clear();
    }
  }
  EXPECT_TRUE(std::equal(model.begin(), model.end(), f.GetData(0)));
}

}  // namespace
