// The RMC date field: two-digit years and damaged dates whose year does not
// fit the record once 2000 is added.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "core/GnssDecoder.h"

namespace {

// Builds an RMC sentence around the given date field. The checksum is the XOR of every character
// after '$', written as "*HH\r\n" in upper-case hex.
std::string Sentence(const std::string& date) {
  const std::string body = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4," + date + ",003.1,W";
  unsigned x = 0;
  for (char c : body.substr(1)) x ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", x);
  return body + tail;
}

TEST(NmeaRmcDate, YearsThatDoNotFitReadAsNoDate) {
  // A year of 0 with day and month 0 means the date field was read as absent.
  const struct {
    const char* date;
    int day, month, year;
  } cases[] = {
      {"230394", 23, 3, 2094},
      {"0101-5", 1, 1, 1995},
      {"01012147481647", 1, 1, INT_MAX},  // the largest year that fits
      {"01012147483647", 0, 0, 0},
      {"0101", 0, 0, 0},
  };
  CGnssDecoder* d = nullptr;
  DecodeStatus* status = nullptr;
  // ASSERT, so a decoder that cannot be created ends the test before any sentence is fed.
  ASSERT_EQ(GetGpsDataPointer(&d, 0, &status, nullptr, nullptr, nullptr), 1);
  SetDecoderNema0183(d, 1);
  SetDecoderBin(d, 0);
  // One decoder serves all cases; every sentence is complete up to CR LF, so each pass returns
  // just that sentence.
  for (const auto& c : cases) {
    const std::string text = Sentence(c.date);
    AppendData(d, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    char buffer[4096];
    int length = sizeof buffer;
    DecodeResultPointers results{};
    ASSERT_EQ(DeGpsData(d, reinterpret_cast<std::intptr_t>(buffer), &length, &results), 1) << c.date;
    const NmeaRmc& r = results.Nmea->Rmc;
    EXPECT_EQ(r.Day, c.day) << c.date;
    EXPECT_EQ(r.Month, c.month) << c.date;
    EXPECT_EQ(r.Year, c.year) << c.date;
    // 4807.038 is 48 + 7.038 / 60 = 48.1173, which shows the rest of the sentence still decodes
    // when the date is rejected.
    EXPECT_NEAR(r.Latitude, 48.1173, 1e-12) << c.date;
  }
  FreeDataPointer(d);
}

}  // namespace
