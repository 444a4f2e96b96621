// The file cipher against a second implementation kept here: 64-bit
// integers instead of bit arrays, switchable between this variant and
// standard DES (checked on the standard's published example), so both
// share only the published tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cartwell/DES.h"

namespace {

// RefDes keeps each 64-bit block as an integer whose bit k is position k of the bit sequence. The
// variant flag changes only how bytes map to positions, how S-box outputs are ordered, and the
// final half order.
struct RefDes {
  bool variant;  // LSB-first bits, S-box output LSB-first, no swap before the final permutation

  // Like every table here, kIP lists one-based source positions; Permute subtracts 1.
  static constexpr int kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
  static constexpr int kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                 12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
  static constexpr int kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
  static constexpr int kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                   10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                   63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                   14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
  static constexpr int kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                   26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                   51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
  // The shifts add up to 28 (1+1+6×2+1+6×2+1), so C and D are back at their start after the 16th
  // round.
  static constexpr int kShift[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
  // S-boxes row-major, 64 entries each.
  static constexpr uint8_t kS[8][64] = {
      {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0,  15, 7,  4,  14, 2,
       13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
       3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
      {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
       8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5,  8,  12, 6,
       9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
      {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
       6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
       5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
      {7,  13, 14, 3, 0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
       0,  3,  4,  7, 2,  12, 1,  10, 14, 9,  10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
       5,  2,  8,  4, 3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
      {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,
       13, 1,  5,  0,  15, 10, 3,  9,  8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
       6,  3,  0,  14, 11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
      {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
       9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
       1,  13, 11, 6,  4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
      {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,
       1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,
       0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
      {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0, 12, 7,  1,  15, 13, 8,  10, 3,
       7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13,
       15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9, 0,  3,  5,  6,  11}};

  // Position k of the bit sequence lives at bit k of the integer.
  template <size_t N>
  static uint64_t Permute(uint64_t in, const int (&table)[N]) {
    // Output bit i takes input position table[i]-1, so N is both the table length and the output
    // width.
    uint64_t out = 0;
    for (size_t i = 0; i < N; ++i) out |= ((in >> (table[i] - 1)) & 1u) << i;
    return out;
  }
  // Position k comes from byte k/8. Standard DES takes bits from the most significant end: byte
  // 0x01 puts its 1 at position 7. The variant takes the least significant bit first and puts it
  // at position 0.
  uint64_t Load(const uint8_t* b) const {
    uint64_t x = 0;
    for (int k = 0; k < 64; ++k) {
      const int bit = variant ? (k % 8) : 7 - (k % 8);
      x |= static_cast<uint64_t>((b[k / 8] >> bit) & 1u) << k;
    }
    return x;
  }
  void Store(uint64_t x, uint8_t* b) const {
    // Clearing the bytes first is required because each bit is ORed in.
    std::memset(b, 0, 8);
    for (int k = 0; k < 64; ++k) {
      const int bit = variant ? (k % 8) : 7 - (k % 8);
      b[k / 8] = static_cast<uint8_t>(b[k / 8] | (((x >> k) & 1u) << bit));
    }
  }
  // Position k is integer bit k, so moving the sequence left is a right shift of the integer. For
  // v = 1 and n = 1, the bit moves from position 0 to position 27, and the mask keeps 28 bits.
  static uint32_t Rot28(uint32_t v, int n) {  // left rotation of the sequence
    return ((v >> n) | (v << (28 - n))) & 0xFFFFFFFu;
  }
  std::array<uint64_t, 16> Schedule(const uint8_t key[8]) const {
    // PC1 never selects positions 8, 16, …, 64. In the variant these are the top bit of each key
    // byte, which is why flipping such a bit in EdgeCases changes nothing.
    const uint64_t k56 = Permute(Load(key), kPC1);
    // C is the first 28 positions of the PC1 output and D is the next 28.
    uint32_t c = static_cast<uint32_t>(k56 & 0xFFFFFFFu), d = static_cast<uint32_t>(k56 >> 28);
    std::array<uint64_t, 16> ks{};
    for (int i = 0; i < 16; ++i) {
      c = Rot28(c, kShift[i]);
      d = Rot28(d, kShift[i]);
      ks[i] = Permute(static_cast<uint64_t>(c) | (static_cast<uint64_t>(d) << 28), kPC2);
    }
    return ks;
  }
  uint32_t F(uint32_t r, uint64_t k) const {
    // The expansion widens R from 32 to 48 bits before the round key is applied.
    const uint64_t x = Permute(r, kE) ^ k;
    uint32_t s = 0;
    for (int box = 0; box < 8; ++box) {
      const int y = static_cast<int>((x >> (6 * box)) & 0x3F);
      auto yb = [&](int i) { return (y >> i) & 1; };
      // The row comes from the first and last of the six bits, and the column from the middle
      // four.
      const int row = 2 * yb(0) + yb(5), col = 8 * yb(1) + 4 * yb(2) + 2 * yb(3) + yb(4);
      const int v = kS[box][row * 16 + col];
      for (int b = 0; b < 4; ++b) {
        // Standard DES places the 4-bit box output most significant bit first; the variant places
        // it least significant bit first.
        const int bit = variant ? (v >> b) & 1 : (v >> (3 - b)) & 1;
        s |= static_cast<uint32_t>(bit) << (4 * box + b);
      }
    }
    return static_cast<uint32_t>(Permute(s, kP));
  }
  void Block(const uint8_t in[8], uint8_t out[8], const std::array<uint64_t, 16>& ks, bool decipher) const {
    const uint64_t x = Permute(Load(in), kIP);
    // L is sequence positions 1–32 and R is positions 33–64.
    uint32_t L = static_cast<uint32_t>(x), R = static_cast<uint32_t>(x >> 32);
    for (int r = 0; r < 16; ++r) {
      // Deciphering uses the round keys in reverse order.
      const uint64_t k = ks[decipher ? 15 - r : r];
      const uint32_t t = L ^ F(R, k);
      L = R;
      R = t;
    }
    // Standard DES puts R16 first; the variant keeps L16 first. The variant's
    // decipher runs the mirrored rounds, which is the same as this with the
    // halves of its input and output exchanged.
    uint64_t pre = variant ? (static_cast<uint64_t>(L) | (static_cast<uint64_t>(R) << 32))
                           : (static_cast<uint64_t>(R) | (static_cast<uint64_t>(L) << 32));
    // kIPinv undoes kIP, so Permute(Permute(x, kIP), kIPinv) == x.
    static constexpr int kIPinv[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                       38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                       36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                       34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
    Store(Permute(pre, kIPinv), out);
  }
};

// Variant deciphering: rounds i = 15..0 with new R = L, new L = R ^ f(L, K_i),
// written out directly so it shares nothing with the enciphering loop above.
void VariantDecipherBlock(const RefDes& d, const uint8_t in[8], uint8_t out[8],
                          const std::array<uint64_t, 16>& ks) {
  const uint64_t x = RefDes::Permute(d.Load(in), RefDes::kIP);
  uint32_t L = static_cast<uint32_t>(x), R = static_cast<uint32_t>(x >> 32);
  for (int i = 15; i >= 0; --i) {
    const uint32_t newL = R ^ d.F(L, ks[i]);
    R = L;
    L = newL;
  }
  static constexpr int kIPinv[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                     38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                     36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                     34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
  // The halves are recombined with L first, matching the variant's encipher output.
  d.Store(RefDes::Permute(static_cast<uint64_t>(L) | (static_cast<uint64_t>(R) << 32), kIPinv), out);
}

// The file cipher as a whole: ECB, E-D-E with K2 from key bytes 8..15 when
// the key is longer than 8 bytes.
std::vector<uint8_t> RefCipher(std::vector<uint8_t> data, const std::string& key, bool decipher) {
  // RefCipher always uses the variant.
  const RefDes d{true};
  uint8_t kb[16] = {};
  // Missing key bytes stay zero and bytes past the 16th are ignored. For a key of 8 bytes or
  // fewer, k2 is built from zeros but is never used.
  std::memcpy(kb, key.data(), std::min<size_t>(key.size(), 16));
  const auto k1 = d.Schedule(kb), k2 = d.Schedule(kb + 8);
  // Triple mode starts at 9 key bytes, even if the 9th byte is zero.
  const bool triple = key.size() > 8;
  // The data is zero-padded to whole blocks. Each block is handled on its own, with no chaining.
  data.resize((data.size() + 7) / 8 * 8, 0);
  auto one = [&](const uint8_t* in, uint8_t* out, const std::array<uint64_t, 16>& ks, bool dec) {
    if (dec)
      VariantDecipherBlock(d, in, out, ks);
    else
      d.Block(in, out, ks, false);
  };
  for (size_t i = 0; i < data.size(); i += 8) {
    uint8_t t[8], u[8];
    if (!triple) {
      one(&data[i], t, k1, decipher);
    } else {
      one(&data[i], u, k1, decipher);
      // The middle step runs in the opposite direction with k2: E-D-E to encipher and D-E-D to
      // decipher.
      one(u, u, k2, !decipher);
      one(u, t, k1, decipher);
    }
    std::memcpy(&data[i], t, 8);
  }
  return data;
}

std::vector<uint8_t> Ours(const std::vector<uint8_t>& in, long len, const std::string& key, bool decipher) {
  // The output has one spare block filled with 0xEE, and the source is zero-padded to the same
  // size. Des_Go therefore reads defined bytes when len is not a multiple of 8.
  std::vector<uint8_t> out((static_cast<size_t>(len) + 7) / 8 * 8 + 8, 0xEE), src(in);
  src.resize(out.size(), 0);
  CDES des;
  EXPECT_TRUE(des.Des_Go(reinterpret_cast<char*>(out.data()), reinterpret_cast<const char*>(src.data()),
                         len, key.data(), static_cast<int>(key.size()), decipher));
  // Only the whole blocks that cover len are kept. For example, len 9 keeps 16 bytes.
  out.resize((static_cast<size_t>(len) + 7) / 8 * 8);
  return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(DESReference, StandardModeReproducesThePublishedExample) {
  // FIPS 46 worked example: key 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405.
  const RefDes std_des{false};
  const uint8_t key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const uint8_t plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const uint8_t expect[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
  uint8_t out[8], back[8];
  const auto ks = std_des.Schedule(key);
  std_des.Block(plain, out, ks, false);
  EXPECT_EQ(0, std::memcmp(out, expect, 8));
  std_des.Block(out, back, ks, true);
  EXPECT_EQ(0, std::memcmp(back, plain, 8));
}

TEST(DES, MatchesTheIndependentImplementation) {
  // A fixed seed keeps the data the same on every run.
  std::mt19937 gen(5);
  // The keys cover 1 byte (zero-filled), exactly 8 bytes (single mode), 9 bytes (triple), 16
  // bytes, 21 bytes (bytes past 16 ignored) and an embedded NUL.
  for (const std::string& key : {std::string("k"), std::string("12345678"), std::string("123456789"),
                                std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16),
                                std::string("abcdefghijklmnopqrstu"), std::string("pass\0word", 9)}) {
    for (long len : {1L, 8L, 9L, 100L, 1001L}) {
      std::vector<uint8_t> data(static_cast<size_t>(len));
      for (auto& b : data) b = static_cast<uint8_t>(gen());
      std::vector<uint8_t> padded(data);
      padded.resize((data.size() + 7) / 8 * 8, 0);
      const auto enc = Ours(data, len, key, false);
      EXPECT_EQ(enc, RefCipher(padded, key, false)) << key.size() << " " << len;
      // The ciphertext has the padded length, but len is passed again, so deciphering covers the
      // same number of blocks.
      EXPECT_EQ(Ours(enc, len, key, true), padded);
      EXPECT_EQ(RefCipher(enc, key, true), padded);
    }
  }
}

TEST(DES, EdgeCases) {
  const auto block = Bytes("ABCDEFGH");
  CDES des;
  char out[16];
  // A zero length, a null output or a null key each make the call return false.
  EXPECT_FALSE(des.Des_Go(out, "abc", 0, "k", 1, false));
  EXPECT_FALSE(des.Des_Go(nullptr, "abcdefgh", 8, "k", 1, false));
  EXPECT_FALSE(des.Des_Go(out, "abcdefgh", 8, nullptr, 1, false));
  // In place.
  char buf[16] = "in place text!!";
  char copy[16];
  std::memcpy(copy, buf, 16);
  // The 14-byte key selects triple mode.
  ASSERT_TRUE(des.Des_Go(buf, buf, 16, "secret key 123", 14, false));
  EXPECT_NE(0, std::memcmp(buf, copy, 16));
  ASSERT_TRUE(des.Des_Go(buf, buf, 16, "secret key 123", 14, true));
  EXPECT_EQ(0, std::memcmp(buf, copy, 16));
  // Short keys are zero-filled to 8; K2 = K1 collapses triple mode.
  EXPECT_EQ(Ours(block, 8, "abc", false), Ours(block, 8, std::string("abc\0\0\0\0\0", 8), false));
  // A 16-byte key made of the same 8 bytes twice gives K2 equal to K1. E-D-E then reduces to a
  // single encipher with K1.
  EXPECT_EQ(Ours(block, 8, "abcdefghabcdefgh", false), Ours(block, 8, "abcdefgh", false));
  // A 9th byte of zero still selects triple mode.
  EXPECT_NE(Ours(block, 8, std::string("abcdefgh\0", 9), false), Ours(block, 8, "abcdefgh", false));
  // Bytes past the 16th do not count; the top bit of every key byte neither.
  EXPECT_EQ(Ours(block, 8, "0123456789abcdefXYZ", false), Ours(block, 8, "0123456789abcdef", false));
  std::string flipped = "abcdefgh";
  flipped[3] = static_cast<char>(flipped[3] ^ 0x80);
  EXPECT_EQ(Ours(block, 8, flipped, false), Ours(block, 8, "abcdefgh", false));
  // No chaining: equal blocks give equal cipher blocks.
  const auto two = Ours(Bytes("SAMEBLK.SAMEBLK."), 16, "k", false);
  // Identical plaintext blocks give identical ciphertext blocks.
  EXPECT_TRUE(std::equal(two.begin(), two.begin() + 8, two.begin() + 8));
  // Not standard DES.
  const RefDes std_des{false};
  uint8_t s[8];
  const uint8_t key[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  std_des.Block(block.data(), s, std_des.Schedule(key), false);
  // The same block and key under standard DES must give a different result, which shows the file
  // cipher is the variant.
  EXPECT_NE(Ours(block, 8, "abcdefgh", false), std::vector<uint8_t>(s, s + 8));
}
