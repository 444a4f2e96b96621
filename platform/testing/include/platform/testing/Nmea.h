// Sentences as a receiver sends them, for the tests that write receiver
// bytes of their own: the NMEA tests of the receiver library and Quillon's
// recording tests build every line through this one helper.
#pragma once

#include <cstdio>
#include <string>

namespace platform::testing {

// "<marker><body>*hh\r\n": the body's checksum (the XOR of its bytes, two
// upper-case hex digits) and the line end. A receiver's own sentences start
// with another marker ('@' for a covariance sentence).
inline std::string NmeaSentence(const std::string& body, char marker = '$') {
  unsigned sum = 0;
  for (unsigned char ch : body) sum ^= ch;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return marker + body + tail;
}

}  // namespace platform::testing
