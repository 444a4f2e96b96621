/*
 * Splits a byte string into the checksum-valid frames of one receiver format. ScanFrames searches
 * for the format's sync bytes and asks the format's size function for the frame length at that
 * spot. It then asks the valid function to check that frame, and keeps it only when the size is
 * nonzero, the frame fits in the input and the check passes. Each ...Format function bundles the
 * sync, size and valid parts for one format. A kept frame makes the search resume right after it,
 * so sync bytes inside its payload never start another frame.
 */
#include "support/FrameScan.h"

#include <array>

namespace streamtest {

std::vector<std::string> ScanFrames(const std::string& bytes, const Format& format) {
  std::vector<std::string> frames;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0;
  while ((at = bytes.find(format.sync, at)) != std::string::npos) {
    // The size function sees only the bytes from the sync onward, so it can return 0 when the
    // header is cut off.
    const size_t n = format.size(p + at, bytes.size() - at);
    // A frame whose stated size runs past the end of the input is dropped, even when its header is
    // whole.
    if (n > 0 && at + n <= bytes.size() && format.valid(p + at, n)) {
      frames.push_back(bytes.substr(at, n));
      at += n;
    } else {
      // A false or cut-off frame moves the search on by one byte only, so a real sync inside its
      // bytes is still found.
      ++at;
    }
  }
  return frames;
}

namespace {
// Little-endian 16-bit value at p.
unsigned U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
}  // namespace

Format UbxFormat() {
  // The frame size is the 16-bit length at bytes 4-5 plus 8. For example, a length of 20 gives a
  // 28-byte frame.
  return {"\xB5\x62",
          [](const unsigned char* p, size_t left) -> size_t { return left < 6 ? 0 : U16(p + 4) + 8; },
          [](const unsigned char* p, size_t n) {
            unsigned a = 0, b = 0;
            // Two running 8-bit sums cover every byte after the two sync bytes and before the last
            // two; the last two bytes must equal them.
            for (size_t i = 2; i < n - 2; ++i) a = (a + p[i]) & 0xFF, b = (b + a) & 0xFF;
            return a == p[n - 2] && b == p[n - 1];
          }};
}

Format Oem4Format() {
  return {"\xAA\x44\x12",
          [](const unsigned char* p, size_t left) -> size_t {
            if (left < 10) return 0;
            // The header length is in byte 3 and the payload length is in bytes 8-9. Any total
            // above 4096 counts as no frame, and the 4 CRC bytes come on top.
            const size_t n = p[3] + U16(p + 8);
            return n > 4096 ? 0 : n + 4;
          },
          [](const unsigned char* p, size_t n) {
            // CRC-32 (reflected 0xEDB88320), computed bytewise from its table.
            static const auto table = [] {
              std::array<unsigned, 256> t{};
              for (unsigned i = 0; i < 256; ++i) {
                unsigned c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
                t[i] = c;
              }
              return t;
            }();
            unsigned crc = 0;
            // The CRC runs over all bytes but the last four, starting from 0 with no final
            // inversion.
            for (size_t i = 0; i + 4 < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
            // The stored CRC is little-endian in the last four bytes.
            return crc == (U16(p + n - 4) | (U16(p + n - 2) << 16));
          }};
}

Format BinFormat() {
  return {"$BIN",
          [](const unsigned char* p, size_t left) -> size_t {
            if (left < 8) return 0;
            const size_t n = U16(p + 6);
            // The payload length is in bytes 6-7, and 12 bytes of header, checksum and line end
            // are added to it. Any length above 4096 counts as no frame.
            return n > 4096 ? 0 : n + 12;
          },
          [](const unsigned char* p, size_t n) {
            unsigned sum = 0;
            for (size_t i = 8; i + 4 < n; ++i) sum += p[i];
            // The byte sum runs from offset 8 up to the checksum. Its low 16 bits must match the
            // little-endian value just before the closing CR LF.
            return p[n - 2] == '\r' && p[n - 1] == '\n' && (sum & 0xFFFF) == U16(p + n - 4);
          }};
}

// RTCM 3 frames of a file: 0xD3, 10-bit length, +6 (CRC-24Q checked).
Format Rtcm3Format() {
  // The length is the low 2 bits of byte 1 followed by byte 2. For example, bytes 0x01 0x2C give
  // 300, which makes a 306-byte frame.
  return {"\xD3",
          [](const unsigned char* p, size_t left) -> size_t { return left < 3 ? 0 : (((p[1] & 3) << 8) | p[2]) + 6; },
          [](const unsigned char* p, size_t n) {
            unsigned crc = 0;
            // This is the same CRC-24Q as Crc24q, taken over all bytes but the last three.
            for (size_t i = 0; i + 3 < n; ++i) {
              crc ^= static_cast<unsigned>(p[i]) << 16;
              for (int k = 0; k < 8; ++k) {
                crc <<= 1;
                if (crc & 0x1000000) crc ^= 0x1864CFB;
              }
            }
            // The stored CRC is big-endian in the last three bytes.
            return (crc & 0xFFFFFFu) == ((static_cast<unsigned>(p[n - 3]) << 16) | (p[n - 2] << 8) | p[n - 1]);
          }};
}

}  // namespace streamtest
