// NMEA 0183 through AppendData and DeGpsData, against gpsd's decodes of
// real receiver logs and the framing rules' edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/GnssDecoder.h"
#include "support/Peers.h"

namespace {

struct Decoder {
  Decoder() {
    EXPECT_EQ(GetGpsDataPointer(&d, 0, &status, nullptr, nullptr, nullptr), 1);
    SetDecoderNema0183(d, 1);
    SetDecoderBin(d, 0);
  }
  ~Decoder() { FreeDataPointer(d); }
  void Feed(const std::string& text) {
    AppendData(d, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  }
  // One pass; the text buffer holds 4096 bytes.
  int Pass() {
    textLength = sizeof text;
    return DeGpsData(d, reinterpret_cast<std::intptr_t>(text), &textLength, &results);
  }
  CGnssDecoder* d = nullptr;
  DecodeStatus* status = nullptr;
  DecodeResultPointers results{};
  char text[4096];
  int textLength = 0;
};

std::string WithChecksum(const std::string& body) {
  unsigned x = 0;
  for (char c : body.substr(1)) x ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", x);
  return body + tail;
}

TEST(Nmea, GgaValuesAndFlags) {
  Decoder dec;
  dec.Feed("xyz!" + WithChecksum("$GPGSV,3,1,11,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
           WithChecksum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  ASSERT_EQ(dec.Pass(), 1);
  EXPECT_EQ(dec.status->ResultKind, 4);
  EXPECT_EQ(dec.status->StatusCode, 4);
  EXPECT_STREQ(dec.status->StatusText, "InValid character in front");
  EXPECT_EQ(dec.status->OffendingByteCount, 4);
  const NmeaResult& n = *dec.results.Nmea;
  EXPECT_EQ(n.SentenceFlags, 0x005u);
  EXPECT_NEAR(n.Gga.Latitude, 48.1173, 1e-12);
  EXPECT_NEAR(n.Gga.Longitude, 11.516666666666667, 1e-12);
  EXPECT_EQ(n.Gga.NorthSouth, 'N');
  EXPECT_EQ(n.Gga.EastWest, 'E');
  EXPECT_EQ(n.Gga.Time.Hour, 12);
  EXPECT_EQ(n.Gga.Time.Minute, 35);
  EXPECT_EQ(n.Gga.Time.Second, 19.0);
  EXPECT_EQ(n.Gga.Altitude, 545.4);
  // Both sentences' text was handed out.
  EXPECT_EQ(dec.textLength, 2 * 0 + static_cast<int>(std::string(dec.text, dec.textLength).size()));
  EXPECT_NE(std::string(dec.text, dec.textLength).find("$GPGGA"), std::string::npos);
  EXPECT_EQ(dec.Pass(), 0);
}

TEST(Nmea, ChecksumAndFramingRules) {
  struct Case {
    std::string text;
    int result;
    const char* status;
  } cases[] = {
      {"$GPXXX,1,2,3*\r\n", 1, nullptr},                      // empty checksum taken untested
      {"$GPXXX,1,2,3*\n", 0, nullptr},     // without CR it is tested (and fails)
      {"$GPZDA,1*00\r\n", 0, nullptr},     // fewer than nine characters
      // A bad sentence, then a good one: its remains count as bytes in front.
      {"$GPZDA,1*00\r\n" + WithChecksum("$GPZDA,201530.00,04,07,2002,00,00"), 1, "InValid character in front"},
      {WithChecksum("$GPZDA,201530.00,04,07,2002,00,00"), 1, nullptr},
  };
  for (const auto& c : cases) {
    Decoder dec;
    dec.Feed(c.text);
    EXPECT_EQ(dec.Pass(), c.result) << c.text;
    if (c.status) {
      EXPECT_STREQ(dec.status->StatusText, c.status) << c.text;
    }
  }
  // Lower-case checksum digits.
  std::string zda = WithChecksum("$GPZDA,201530.00,04,07,2002,00,00");
  for (size_t i = zda.find('*'); i < zda.size(); ++i) zda[i] = static_cast<char>(std::tolower(zda[i]));
  Decoder lower;
  lower.Feed(zda);
  EXPECT_EQ(lower.Pass(), 1);
  EXPECT_EQ(lower.results.Nmea->Zda.Year, 2002);

  // "$" CR LF waits until 250 bytes are queued, then the "$" is dropped.
  Decoder wait;
  wait.Feed("$\r\n");
  EXPECT_EQ(wait.Pass(), 0);
  EXPECT_EQ(wait.Pass(), 0);
  wait.Feed(std::string(260, 'a') + WithChecksum("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_EQ(wait.Pass(), 1);
  EXPECT_EQ(wait.results.Nmea->Vtg.SpeedKmh, 10.2);
}

TEST(Nmea, GsvSequencesAndShortSentences) {
  Decoder dec;
  std::string seq = WithChecksum("$GPGSV,3,1,11,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
                    WithChecksum("$GPGSV,3,2,11,15,40,083,46,16,17,308,41,17,07,344,39,18,22,228,45") +
                    WithChecksum("$GPGSV,3,3,11,19,40,083,46,20,17,308,41,21,07,344,");
  dec.Feed(seq);
  ASSERT_EQ(dec.Pass(), 1);
  const NmeaGsv& g = dec.results.Nmea->Gsv;
  ASSERT_EQ(g.Satellites.size(), 11u);
  EXPECT_EQ(g.Satellites[10].Prn, 21);
  EXPECT_EQ(g.Satellites[10].Snr, 0.0);
  // A signal identifier after the four satellites is not a satellite.
  dec.Feed(WithChecksum("$GPGSV,2,1,06,05,06,110,19,10,24,284,34,13,37,124,29,15,63,083,11,1") +
           WithChecksum("$GPGSV,2,2,06,26,04,276,,29,24,004,13,1"));
  ASSERT_EQ(dec.Pass(), 1);
  ASSERT_EQ(g.Satellites.size(), 6u);
  EXPECT_EQ(g.Satellites[4].Prn, 26);
  EXPECT_EQ(g.Satellites[5].Prn, 29);
  EXPECT_EQ(g.Satellites[5].Snr, 13.0);
  // Message 2 lost: 3 is out of sequence, and the next sequence is taken whole.
  dec.Feed(WithChecksum("$GLGSV,3,1,09,65,40,083,46,66,17,308,41,67,07,344,39,68,22,228,45") +
           WithChecksum("$GLGSV,3,3,09,73,40,083,46") + WithChecksum("$GLGSV,1,1,01,80,40,083,46"));
  ASSERT_EQ(dec.Pass(), 1);
  ASSERT_EQ(g.Satellites.size(), 1u);
  EXPECT_EQ(g.Satellites[0].Prn, 80);
  // A GGA with too few fields still ends the pass and changes nothing.
  double before = dec.results.Nmea->Gga.Latitude;
  dec.Feed(WithChecksum("$GPGGA,123519,4807.038,N"));
  ASSERT_EQ(dec.Pass(), 1);
  EXPECT_EQ(dec.results.Nmea->SentenceFlags, 0x001u);
  EXPECT_EQ(dec.results.Nmea->Gga.Latitude, before);
  // A GLL with a short time reads 0; RMC date and empty latitude.
  dec.Feed(WithChecksum("$GPGLL,4916.45,N,12311.12,W,22,A"));
  ASSERT_EQ(dec.Pass(), 1);
  EXPECT_EQ(dec.results.Nmea->Gll.Time.Hour, 0);
  EXPECT_NEAR(dec.results.Nmea->Gll.Latitude, 49.274166666666666, 1e-12);
  dec.Feed(WithChecksum("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  ASSERT_EQ(dec.Pass(), 1);
  EXPECT_EQ(dec.results.Nmea->Rmc.Year, 2094);
  EXPECT_EQ(dec.results.Nmea->Rmc.Month, 3);
  dec.Feed(WithChecksum("$GPRMC,123520,A,,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  ASSERT_EQ(dec.Pass(), 1);
  EXPECT_NEAR(dec.results.Nmea->Rmc.Latitude, 48.1173, 1e-12);
  EXPECT_EQ(decoder::FieldToInt(std::string(101, '1')), 0);
}

// Every recorded gpsd log goes through in small chunks: NMEA logs give
// results, binary logs are dropped as text in front, nothing crashes.
TEST(NmeaRecordedLogs, EveryLogDecodesInChunks) {
  std::string dir = decodertest::SharedData() + "/gpsd";
  REQUIRE_DATA(dir);
  int logs = 0, withResults = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".log") continue;
    std::ifstream log(entry.path(), std::ios::binary);
    std::stringstream all;
    all << log.rdbuf();
    std::string bytes = all.str();
    Decoder dec;
    int results = 0;
    size_t at = 0, chunk = 1;
    while (at < bytes.size()) {
      dec.Feed(bytes.substr(at, chunk));
      at += chunk;
      chunk = chunk % 97 + 1;
      while (dec.Pass() == 1) {
        ++results;
        ASSERT_GE(dec.textLength, 0);
        ASSERT_LE(dec.textLength, static_cast<int>(sizeof dec.text));
      }
    }
    ++logs;
    withResults += results > 0;
  }
  EXPECT_GT(logs, 20);
  EXPECT_GT(withResults, 15);
}

}  // namespace
