// The checksum of the title text in the trailer of "Splash.dll": a
// reflected 32-bit cyclic check, bit by bit, with a polynomial and a
// starting value of our own and no final inversion. The trailer tool
// (tools/splash_trailer) includes this header, so both always agree.
#pragma once

#include <cstddef>
#include <cstdint>

// Castagnoli's polynomial 0x1EDC6F41 in reflected form: not the one of the
// common CRC-32 (0xEDB88320), with better error detection on short texts.
constexpr std::uint32_t kSplashPolynomial = 0x82F63B78u;
// Our own starting value, so that a common CRC-32C tool does not produce
// a matching trailer by accident.
constexpr std::uint32_t kSplashStart = 0x51A5C0DEu;

inline std::uint32_t SplashChecksumFrom(std::uint32_t reg, const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t x = (bytes[i] ^ reg) & 0xFFu;
    for (int bit = 0; bit < 8; ++bit) x = (x & 1u) ? (x >> 1) ^ kSplashPolynomial : x >> 1;
    reg = (reg >> 8) ^ x;
  }
  return reg;
}

inline std::uint32_t SplashChecksumOf(const unsigned char* bytes, std::size_t count) {
  return SplashChecksumFrom(kSplashStart, bytes, count);
}

// The trailer: 100 bytes of title text (ANSI code page, zero padded) and
// the checksum of all 100 as eight hexadecimal digits.
constexpr int kSplashTrailerSize = 108;
constexpr int kSplashTitleBytes = 100;
