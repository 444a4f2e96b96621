/*
 * Tests CBufferData, a growable byte buffer, through its public calls. ProbeBuffer adds access to
 * the protected block size, so the tests can check that storage grows in whole 1024-byte blocks
 * and never shrinks. Read and Delete refuse counts larger than the block, and the space after the
 * stored data stays zero. The last test runs random appends, inserts, reads, deletes and finds
 * against a std::deque model. After every step it compares length, block size, the zeroed tail and
 * sampled bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <vector>

#include "platform/testing/Paths.h"
#include "satwire/BufferData.h"

namespace {
// Exposes the block size for the tests.
class ProbeBuffer : public CBufferData {
 public:
  using CBufferData::GetMemSize;
};

// strlen stops at the terminator, so the zero byte is never part of the result.
std::vector<BYTE> Bytes(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

// Append returns the number of bytes taken, so the assertion fails if the buffer takes fewer than
// n.
void AppendN(CBufferData& b, UINT n, BYTE v = 'x') {
  std::vector<BYTE> data(n, v);
  ASSERT_EQ(b.Append(data.data(), n), n);
}

// True when every byte of the block after the stored data is zero.
bool ZeroAfterData(ProbeBuffer& b) {
  BYTE* p = b.GetBuffer(0);
  // A buffer that has never allocated has no block and so no tail to check.
  if (!p) return true;
  for (UINT i = b.GetBufferLen(); i < b.GetMemSize(); ++i)
    if (p[i] != 0) return false;
  return true;
}
}  // namespace

TEST(BufferData, EmptyBuffer) {
  ProbeBuffer b;
  BYTE v = 7;
  EXPECT_EQ(b.GetBufferLen(), 0u);
  // GetByte fails on an empty buffer and leaves the output byte at 7.
  EXPECT_FALSE(b.GetByte(0, v));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(b.GetAt(0), 0);
  const BYTE pat[] = {'a', 0};
  EXPECT_EQ(b.Find(pat, 1), -1);
  EXPECT_EQ(b.Find(BYTE('a')), -1);
  // Scan reports 0 on an empty buffer, the same value it gives for no match (see ScanResults).
  EXPECT_EQ(b.Scan(pat, 0), 0);
  // No memory is reserved until the first write.
  EXPECT_EQ(b.GetMemSize(), 0u);
}

TEST(BufferData, GrowsInWholeSteps) {
  ProbeBuffer b;
  AppendN(b, 1);
  EXPECT_EQ(b.GetMemSize(), 1024u);
  // 1 + 1023 = 1024 bytes still fit in one block; the next single byte forces a second block of
  // 1024.
  AppendN(b, 1023);
  EXPECT_EQ(b.GetMemSize(), 1024u);
  AppendN(b, 1);
  EXPECT_EQ(b.GetMemSize(), 2048u);
}

TEST(BufferData, ReadRefusesCountsAboveTheBlock) {
  ProbeBuffer b;
  AppendN(b, 10);
  std::vector<BYTE> out(4096);
  // The limit is the block size (1024), not the stored length: asking for 1025 returns 0 and
  // leaves the 10 bytes in place.
  EXPECT_EQ(b.Read(out.data(), 1025), 0u);
  EXPECT_EQ(b.GetBufferLen(), 10u);
  EXPECT_EQ(b.Delete(1025), 0u);
  // A count within the block is cut to the stored length, so 500 reads the 10 bytes there are.
  EXPECT_EQ(b.Read(out.data(), 500), 10u);
  EXPECT_EQ(b.GetBufferLen(), 0u);
  EXPECT_EQ(b.GetMemSize(), 1024u);  // never shrinks
}

TEST(BufferData, ClearOnNewBufferReservesZeroBlock) {
  ProbeBuffer b;
  b.ClearBuffer();
  // ClearBuffer on a fresh buffer allocates one block and zero-fills it.
  EXPECT_EQ(b.GetMemSize(), 1024u);
  EXPECT_TRUE(ZeroAfterData(b));
}

TEST(BufferData, DeleteKeepsZeroAfterData) {
  for (UINT del : {10u, 2000u}) {
    ProbeBuffer b;
    AppendN(b, 3000, 0x5A);
    // 3000 bytes need three blocks of 1024, so 3072.
    EXPECT_EQ(b.GetMemSize(), 3072u);
    EXPECT_EQ(b.Delete(del), del);
    EXPECT_EQ(b.GetBufferLen(), 3000u - del);
    EXPECT_EQ(b.GetMemSize(), 3072u);
    // Deleting from the front moves the rest down, and the vacated tail must read as zero.
    EXPECT_TRUE(ZeroAfterData(b)) << del;
  }
}

TEST(BufferData, InsertInFront) {
  CBufferData b;
  b.Append(Bytes("CD").data(), 2);
  b.Insert(Bytes("AB").data(), 2);
  ASSERT_EQ(b.GetBufferLen(), 4u);
  EXPECT_EQ(std::memcmp(b.GetBuffer(0), "ABCD", 4), 0);
}

TEST(BufferData, FindAtEdges) {
  CBufferData b;
  auto all = Bytes("hello world");
  b.Append(all.data(), static_cast<UINT>(all.size()));
  EXPECT_EQ(b.Find(all.data(), static_cast<int>(all.size())), 0);
  EXPECT_EQ(b.Find(Bytes("rld").data(), 3), 8);
  EXPECT_EQ(b.Find(Bytes("rldx").data(), 4), -1);
  // A zero-length pattern or a null pointer gives -1 and does not count as a match.
  EXPECT_EQ(b.Find(Bytes("o").data(), 0), -1);
  EXPECT_EQ(b.Find(nullptr, 2), -1);
  EXPECT_EQ(b.Find(BYTE('w')), 6);
}

TEST(BufferData, ScanResults) {
  CBufferData b;
  b.Append(Bytes("xxOKyy").data(), 6);
  const BYTE ok[] = {'O', 'K', 0};
  // "OK" covers indices 2–3 of "xxOKyy", and Scan returns 4, the index just past the match.
  EXPECT_EQ(b.Scan(ok, 0), 4);
  // Starting at 3 skips the 'O', so no match, and Scan returns 0.
  EXPECT_EQ(b.Scan(ok, 3), 0);
  // A start beyond the 6 stored bytes gives -1.
  EXPECT_EQ(b.Scan(ok, 7), -1);
  // The searched text stops at a zero byte.
  CBufferData z;
  const BYTE withZero[] = {'a', 0, 'O', 'K'};
  z.Append(withZero, 4);
  // From 0 the scan stops at the zero byte at index 1, before it reaches "OK".
  EXPECT_EQ(z.Scan(ok, 0), 0);
  EXPECT_EQ(z.Scan(ok, 2), 4);
}

TEST(BufferData, CheckEcho) {
  const BYTE reply[] = {'a', 'b', '$', 'P', 'X'};
  const BYTE e1[] = {'$', 'P', 'X'};
  const BYTE e2[] = {'$', 'P', 'X', 'Y'};
  EXPECT_TRUE(CBufferData::ECmd_CheckEcho(reply, 5, e1, 3));
  EXPECT_FALSE(CBufferData::ECmd_CheckEcho(reply, 5, e2, 4));
  // With an echo length of 0, the check reports a match.
  EXPECT_TRUE(CBufferData::ECmd_CheckEcho(reply, 5, e2, 0));
}

TEST(BufferData, CopyAndFileWrite) {
  CBufferData src, dst, empty;
  src.Append(Bytes("abc").data(), 3);
  dst.Copy(src);
  ASSERT_EQ(dst.GetBufferLen(), 3u);
  EXPECT_EQ(std::memcmp(dst.GetBuffer(0), "abc", 3), 0);
  // Copying a buffer onto itself leaves its 3 bytes intact.
  dst.Copy(dst);
  EXPECT_EQ(dst.GetBufferLen(), 3u);
  dst.Copy(empty);
  EXPECT_EQ(dst.GetBufferLen(), 0u);

  platform::testing::TempDir tmp;
  const auto path = tmp / "out.bin";
  src.FileWrite(CString::FromUtf8(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "abc");
}

// Random operations against a deque model: same contents, same results.
TEST(BufferData, ModelAgainstDeque) {
  // A fixed seed makes every run perform the same operations, so a failure can be reproduced.
  std::mt19937 rng(20241212);
  for (int run = 0; run < 20; ++run) {
    ProbeBuffer b;
    std::deque<BYTE> model;
    for (int step = 0; step < 400; ++step) {
      // Cases 0 and 1 both append, so appends come up twice as often and the buffer tends to grow
      // past several blocks.
      const int op = static_cast<int>(rng() % 6);
      const UINT n = static_cast<UINT>(rng() % 1500);
      std::vector<BYTE> data(n);
      // Only the letters 'a' to 'd' are used, so short patterns often match and Find's match path
      // is exercised.
      for (auto& v : data) v = static_cast<BYTE>(rng() % 4 + 'a');
      switch (op) {
        case 0:
        case 1:
          EXPECT_EQ(b.Append(data.data(), n), n);
          model.insert(model.end(), data.begin(), data.end());
          break;
        case 2:
          EXPECT_EQ(b.Insert(data.data(), n), n);
          model.insert(model.begin(), data.begin(), data.end());
          break;
        case 3: {
          std::vector<BYTE> out(n + 1);
          const UINT block = b.GetMemSize();
          // Models the Read rule: more than one block's worth returns 0; otherwise the count is
          // cut to the stored length.
          const UINT want = n > block ? 0 : std::min<UINT>(n, static_cast<UINT>(model.size()));
          ASSERT_EQ(b.Read(out.data(), n), want);
          for (UINT i = 0; i < want; ++i) {
            ASSERT_EQ(out[i], model.front());
            model.pop_front();
          }
          break;
        }
        case 4: {
          const UINT block = b.GetMemSize();
          const UINT want = n > block ? 0 : std::min<UINT>(n, static_cast<UINT>(model.size()));
          ASSERT_EQ(b.Delete(n), want);
          model.erase(model.begin(), model.begin() + want);
          break;
        }
        case 5: {
          const int len = static_cast<int>(rng() % 4 + 1);
          // The pattern is the first 1–4 bytes of the random data; when n is 0 it is empty and the
          // step is skipped.
          std::vector<BYTE> pat(data.begin(), data.begin() + std::min<size_t>(len, data.size()));
          if (pat.empty()) break;
          int expect = -1;
          if (pat.size() <= model.size()) {
            for (size_t i = 0; i + pat.size() <= model.size(); ++i)
              if (std::equal(pat.begin(), pat.end(), model.begin() + i)) {
                expect = static_cast<int>(i);
                break;
              }
          }
          EXPECT_EQ(b.Find(pat.data(), static_cast<int>(pat.size())), expect);
          break;
        }
      }
      ASSERT_EQ(b.GetBufferLen(), model.size());
      ASSERT_EQ(b.GetMemSize() % 1024, 0u);
      ASSERT_TRUE(ZeroAfterData(b));
      // Only every 97th byte is compared, which keeps each step cheap while still covering the
      // whole length.
      for (size_t i = 0; i < model.size(); i += 97) ASSERT_EQ(b.GetAt(static_cast<int>(i)), model[i]);
    }
  }
}
