// Bit fields of RTCM 3 frames and of the decoder's packed blocks (most
// significant bit first), and the frames' CRC-24Q.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace decodertest {

class BitReader {
 public:
  // Reading starts at startBit, and the limit is the whole byte count times eight, so a read may
  // run on into the low padding bits of the last byte.
  BitReader(const std::uint8_t* p, size_t bytes, size_t startBit = 0) : p_(p), bits_(bytes * 8), at_(startBit) {}
  std::uint64_t Get(int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i, ++at_) {
      // A read that runs past the end throws, but only after the earlier bits of that same read
      // have already moved at_ on.
      if (at_ >= bits_) throw std::runtime_error("read past the end of the bits");
      // Bit at_ lies in byte at_/8 and is counted from that byte's top bit. For example, at_ = 10
      // takes bit 7 - 2 = 5 of byte 1.
      v = (v << 1) | ((p_[at_ / 8] >> (7 - at_ % 8)) & 1);
    }
    return v;
  }
  // Two's complement of the given width.
  std::int64_t Signed(int width) {
    const std::uint64_t v = Get(width);
    // A set top bit means the value is negative. For example, width 4 with v = 0b1110 = 14 gives
    // 14 - 16 = -2.
    return (v >> (width - 1)) & 1 ? static_cast<std::int64_t>(v) - (static_cast<std::int64_t>(1) << width)
                                  : static_cast<std::int64_t>(v);
  }
  size_t At() const { return at_; }

 private:
  const std::uint8_t* p_;
  size_t bits_;
  size_t at_;
};

class BitWriter {
 public:
  void Put(std::uint64_t v, int width) {
    // Each bit is stored as one byte, most significant first; any bits of v above width are
    // dropped.
    for (int i = width - 1; i >= 0; --i) bits_.push_back(static_cast<std::uint8_t>((v >> i) & 1));
  }
  std::vector<std::uint8_t> Bytes() const {
    // The last byte is padded with zeros at its low end: 10 bits give 2 bytes.
    std::vector<std::uint8_t> out((bits_.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits_.size(); ++i) out[i / 8] |= static_cast<std::uint8_t>(bits_[i] << (7 - i % 8));
    return out;
  }

 private:
  std::vector<std::uint8_t> bits_;
};

inline std::uint32_t Crc24q(const std::uint8_t* b, size_t n) {
  std::uint32_t crc = 0;
  for (size_t k = 0; k < n; ++k) {
    crc ^= static_cast<std::uint32_t>(b[k]) << 16;
    for (int i = 0; i < 8; ++i) {
      crc <<= 1;
      // A shift that carries a bit into position 24 is folded back by the 25-bit polynomial.
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  // Only the 24 low bits are the CRC.
  return crc & 0xFFFFFF;
}

}  // namespace decodertest
