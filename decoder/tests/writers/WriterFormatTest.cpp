// Navigation, raw-file and observation products of the writer, checked
// byte by byte on small inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>

#include "writers/OutputWriter.h"
#include "writers/RawRecord.h"
#include "writers/TextFormat.h"

namespace {

// Tests the writer's text and binary products one call at a time. Each test gets a fresh
// CGnssOutputWriter. After each call, Product reads back whatever that call left in the writer's
// output area. Lines splits text products into lines and also checks that the text ends with a
// line feed. Single fields come first: the D-exponent and fixed forms, the latter compared against
// printf. Then come whole navigation, raw and observation products, event blocks and the
// calendar-to-week conversion. Several tests also rely on a failing call leaving the previous
// product in place.
class Writer : public ::testing::Test {
 protected:
  // The area holds only the latest product, not everything written so far: the first header call
  // yields 3 lines, and the second header call yields 8 lines on its own.
  std::string Product() const { return std::string(w->m_output, w->m_length); }
  std::unique_ptr<CGnssOutputWriter> w = std::make_unique<CGnssOutputWriter>();
};

// Splits on line feeds and drops them. Empty text gives no lines and passes the final check.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, nl;
  while ((nl = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  // This only holds when the last character is a line feed. A trailing line without one would be
  // missing from the result, so the check flags it.
  EXPECT_EQ(start, text.size()) << "text ends with a line feed";
  return lines;
}

// Each D field is right-aligned in `width` columns with one digit before the point, `digits` after
// it, and a two-digit exponent. For example, 1.1176e-8 at width 12 and 3 digits rounds to
// 1.118D-08, which is 9 characters, so 3 spaces of padding come first. Zero and the underflowing
// 1e-120 both print as a zero mantissa with D+00. A value of 1e100, NaN or infinity makes the call
// return false.
TEST(DField, FormsOfTheNumbers) {
  char slot[64];
  struct Case {
    double v;
    int width, digits;
    const char* text;
  } cases[] = {
      {0.0000123456789012, 19, 11, "  1.23456789012D-05"}, {-0.0000123456789012, 19, 11, " -1.23456789012D-05"},
      {0.0, 19, 11, "  0.00000000000D+00"},                {1.1176e-8, 12, 3, "   1.118D-08"},
      {-1.1176e-8, 12, 3, "  -1.118D-08"},                  {0.0, 12, 3, "   0.000D+00"},
      {1e-120, 19, 11, "  0.00000000000D+00"},
  };
  for (const auto& c : cases) {
    // ASSERT stops the test at the first case that cannot be formatted, and the expected text
    // identifies which case it was.
    ASSERT_TRUE(decoder::FormatDField(c.v, c.width, c.digits, slot, sizeof slot)) << c.text;
    EXPECT_STREQ(slot, c.text);
  }
  EXPECT_FALSE(decoder::FormatDField(1e100, 19, 11, slot, sizeof slot));
  EXPECT_FALSE(decoder::FormatDField(std::nan(""), 19, 11, slot, sizeof slot));
  EXPECT_FALSE(decoder::FormatDField(INFINITY, 19, 11, slot, sizeof slot));
}

// The observation fields' fixed form against printf itself: magnitudes of
// every size, exact halves and values next to them, both signs.
TEST(FixedForm, SameTextAsPrintf) {
  // A fixed seed keeps the 400,014 values the same from run to run, so a failure can be
  // reproduced.
  std::mt19937_64 random(20261212);
  // The fixed values sit on or near the rounding point of the third decimal. Some are wider than
  // 14 columns, such as -1e13 and 1e300, where printf widens the field rather than cutting it.
  std::vector<double> values = {0.0, -0.0, 0.0005, -0.0005, 0.0015, 2.5e-4, -1e-4, 0.9995, 999999999999.9995, 1e12,
                                -1e13, 1e300, 22000000.0015, 123456.7895};
  for (int i = 0; i < 200000; ++i) {
    switch (i % 4) {
      // These are integers below 2^40 scaled by 2^-k with k from 0 to 19. They are exact binary
      // fractions, so true ties such as 0.0625 at three decimals occur.
      case 0: values.push_back(std::ldexp(static_cast<double>(random() % (1ull << 40)), -static_cast<int>(random() % 20))); break;
      // These are sixteenths in about ±6.25e9, which again gives exact ties such as x.0625 and
      // x.1875.
      case 1: values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 200000000000ull) - 100000000000LL) / 16.0); break;
      case 2: values.push_back(std::uniform_real_distribution<double>(-1e9, 1e9)(random)); break;
      // These are multiples of 0.0005 in about ±5e8. Each product is the double nearest a decimal
      // half, which may fall on either side of it.
      default: values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000000000000ull) - 1000000000000LL) * 0.0005); break;
    }
    // The neighbour one step toward zero tests rounding just inside each value. For 0.0 it stays
    // 0.0.
    values.push_back(std::nextafter(values.back(), 0.0));
  }
  for (double v : values) {
    char expected[400];
    // The buffer has room for 1e300, whose %14.3f text is 301 digits plus ".000".
    std::snprintf(expected, sizeof expected, "%14.3f", v);
    std::string text;
    decoder::AppendFixed(&text, v, 14, 3);
    // Hexfloat prints the exact bits of a value whose text differs.
    ASSERT_EQ(text, expected) << std::hexfloat << v;
  }
}

// The satellite number chooses the system in the writer: 5, 165, 120 and 1030 are each written
// under some kind, while 33 is written under none. Fields not set here stay zero through
// value-initialisation.
GnssEphemeris Ephemeris(int satellite) {
  GnssEphemeris e{};
  e.satellite = satellite;
  e.clockTime.year = 2014;
  e.clockTime.month = 4;
  e.clockTime.day = 17;
  e.clockTime.hour = 1;
  e.clockTime.minute = 2;
  e.clockTime.second = 3.0;
  e.af0 = 1.5e-4;
  e.week = 3146;
  e.toe = 345600;
  e.sqrtA = 5153.6;
  e.health = 0;
  e.iodc = 12;
  return e;
}

// Kind 0 with no ionosphere arrays and no comments gives exactly three lines. The second line
// carries the given number after the program text.
TEST_F(Writer, NavigationHeaderLines) {
  ASSERT_EQ(w->NavigationHeader(0, nullptr, nullptr, nullptr, "surveyor", 20140417), 1);
  auto lines = Lines(Product());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "     2.10           NAVIGATION DATA     G: GPS              RINEX VERSION / TYPE");
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(VidUzoVavuv20140417 surveyor            \d\d-[A-Z][a-z][a-z]-\d\d \d\d:\d\d     PGM / RUN BY / DATE)")))
      << lines[1];
  // At width 12 with 3 digits, 1.1176e-8 becomes 1.118D-08, as in the DField cases.
  double alpha[4] = {1.1176e-8, 0, -1.1176e-8, 0};
  std::string longComment(70, 'x');
  // The comment list ends at the null pointer. The 70-character comment is split into a
  // 60-character line and a 10-character line padded to 60.
  const char* comments[] = {"first", longComment.c_str(), nullptr};
  // Under kind 4 the 30-character run-by text is cut to its 20 columns, and the date field takes a
  // different form from kind 0.
  ASSERT_EQ(w->NavigationHeader(4, alpha, alpha, comments, std::string(30, 'r').c_str(), 20140417), 1);
  lines = Lines(Product());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "GPSA    1.118D-08   0.000D+00  -1.118D-08   0.000D+00       IONOSPHERIC CORR ");
  EXPECT_EQ(lines[3].substr(0, 5), "GPSB ");
  EXPECT_EQ(lines[1].substr(20, 20), std::string(20, 'r'));  // run-by cut to its field
  EXPECT_TRUE(std::regex_match(lines[1].substr(40), std::regex(R"(\d{8} \d{6} UTC PGM / RUN BY / DATE)")));
  EXPECT_EQ(lines[5], std::string(60, 'x') + "COMMENT             ");
  EXPECT_EQ(lines[6], std::string(10, 'x') + std::string(50, ' ') + "COMMENT             ");
  for (size_t i : {0u, 4u, 5u, 6u, 7u}) EXPECT_EQ(lines[i].size(), 80u) << lines[i];
  // Kinds outside 0..4 write nothing.
  int before = w->m_length;
  EXPECT_EQ(w->NavigationHeader(5, nullptr, nullptr, nullptr, "", 1), 0);
  EXPECT_EQ(w->m_length, before);
}

// A GPS record under kind 0 is eight lines. Every refused call below returns 0 and leaves the
// previous product untouched.
TEST_F(Writer, NavigationRecordsBySystem) {
  GnssEphemeris gps = Ephemeris(5);
  ASSERT_EQ(w->NavigationRecord(0, &gps, nullptr), 1);
  auto lines = Lines(Product());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], " 5 14  4 17  1  2  3.0  1.50000000000D-04  0.00000000000D+00  0.00000000000D+00 ");
  EXPECT_EQ(lines[5].substr(41, 19), "  3.14600000000D+03");  // 2.10 keeps the week as stored
  // A number of no system: nothing, buffer as it was.
  std::string before = Product();
  GnssEphemeris none = Ephemeris(33);
  EXPECT_EQ(w->NavigationRecord(0, &none, nullptr), 0);
  EXPECT_EQ(Product(), before);
  EXPECT_EQ(w->NavigationRecord(5, &gps, nullptr), 0);
  EXPECT_EQ(Product(), before);
  // A value that cannot be written refuses the record.
  GnssEphemeris bad = gps;
  // A field value that FormatDField cannot write refuses the whole record, not just that field.
  bad.cuc = 1e200;
  EXPECT_EQ(w->NavigationRecord(0, &bad, nullptr), 0);
  EXPECT_EQ(Product(), before);

  // Satellite 165 under kind 4 appears as C05 with a four-digit year. The stored week 3146 is
  // written as 1790, which is 3146 − 1356.
  GnssEphemeris bds = Ephemeris(165);
  ASSERT_EQ(w->NavigationRecord(4, &bds, nullptr), 1);
  lines = Lines(Product());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].substr(0, 23), "C05 2014  4 17  1  2 03");
  EXPECT_EQ(lines[5].substr(42, 19), "  1.79000000000D+03");  // BDS week in 3.02

  // In this GLONASS record the positive tauN of 1e-5 is written with its sign flipped, and x is
  // written in kilometres. Slot 42 prints as 5 under kind 1 and as R05 under kind 4.
  GlonassEphemeris glo{};
  glo.slot = 42;
  glo.epochTime = gps.clockTime;
  glo.tauN = 1e-5;
  glo.x = 1.0e7;
  ASSERT_EQ(w->NavigationRecord(1, nullptr, &glo), 1);
  lines = Lines(Product());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 22), " 5 14  4 17  1  2  3.0");
  EXPECT_EQ(lines[0].substr(22, 19), " -1.00000000000D-05");
  EXPECT_EQ(lines[1].substr(3, 19), "  1.00000000000D+04");  // km
  // Under kind 4, the record with slot 5 returns 1 but leaves the area empty. The same call with
  // slot 42 writes R05.
  GlonassEphemeris slot5 = glo;
  slot5.slot = 5;
  GnssEphemeris sbas = Ephemeris(120);
  ASSERT_EQ(w->NavigationRecord(4, &sbas, &slot5), 1);
  EXPECT_EQ(w->m_length, 0);
  ASSERT_EQ(w->NavigationRecord(4, &sbas, &glo), 1);
  lines = Lines(Product());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 3), "R05");

  // Satellite 1030 under kind 3 gives a record whose line begins with "06" and a four-digit year.
  GnssEphemeris gal = Ephemeris(1030);
  gal.galileoClockFlag = 1;
  gal.galileoSignal = 2;
  ASSERT_EQ(w->NavigationRecord(3, &gal, nullptr), 1);
  lines = Lines(Product());
  EXPECT_EQ(lines[0].substr(0, 22), "06 2014  4 17  1  2 03");
  // Data sources: ((1 | 2) << 8) | (1 << 2) = 772.
  EXPECT_EQ(lines[5].substr(22, 19), "  7.72000000000D+02");
}

// Reads two bytes at `at` as a little-endian unsigned value.
std::uint16_t U16(const std::string& b, size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

// Sums the bytes from `from` to the end, keeping the low 16 bits. This is the checksum the raw
// products carry.
unsigned Sum(const std::string& b, size_t from) {
  unsigned s = 0;
  for (size_t i = from; i < b.size(); ++i) s += static_cast<std::uint8_t>(b[i]);
  return s & 0xFFFF;
}

// The raw header is 639 bytes. It begins with 32 bytes of text, has the checksum at 33 over bytes
// 78 to the end, the total size at 35, and 78 at 37. The first text field starts at byte 78.
TEST_F(Writer, RawHeaderAndRecordSizes) {
  RawHeaderInput in{};
  std::strcpy(in.text57, "receiver");
  in.value16 = -5.0;  // negative: clamps to 0
  in.values248[8] = 1.5;
  ASSERT_EQ(w->RawHeader(&in), 1);
  std::string h = Product();
  ASSERT_EQ(h.size(), 639u);
  EXPECT_EQ(h.substr(0, 32), "VEZ-GNSS COLLECTED DATA Ver 97.0");
  EXPECT_EQ(U16(h, 35), 639);
  EXPECT_EQ(U16(h, 37), 78);
  EXPECT_EQ(U16(h, 33), Sum(h, 78));
  EXPECT_EQ(h.substr(78, 8), "receiver");
  // The value 1.5 stored in values248[8] is written at byte 280 as 1500, in thousandths.
  EXPECT_EQ(U16(h, 280), 1500);
  EXPECT_EQ(static_cast<std::uint8_t>(h[263]), 255);

  GnssEphemeris e = Ephemeris(5);
  GlonassEphemeris g{};
  g.epochTime.week = 1800;
  g.epochTime.secondsOfWeek = 100.0;
  // Every record type checked here starts with "@SBEF". Each has its size at byte 7, its type at
  // byte 9, and a checksum at byte 5 over the bytes from 7 on. The unknown type 1234 still
  // produces a 20-byte record.
  struct Case {
    int type;
    const void* data;
    size_t size;
  };
  char text[200] = "";
  char slots[160] = {};
  double values[6] = {1, 2, 3, 4, 5, 0};
  EventMark mark{};
  for (const Case& c : {Case{1002, &e, 144}, Case{1003, &g, 88}, Case{1005, &e, 148}, Case{1990, values, 35},
                        Case{1998, text, 21}, Case{1991, slots, 25}, Case{1999, &mark, 120}, Case{1234, nullptr, 20}}) {
    ASSERT_EQ(w->RawRecord(c.type, c.data, nullptr), 1) << c.type;
    std::string r = Product();
    EXPECT_EQ(r.size(), c.size) << c.type;
    EXPECT_EQ(U16(r, 7), c.size) << c.type;
    EXPECT_EQ(U16(r, 9), c.type);
    EXPECT_EQ(U16(r, 5), Sum(r, 7)) << c.type;
    EXPECT_EQ(r.substr(0, 5), "@SBEF");
  }
  // Writes two records back to back, with the same sizes as types 1002 and 1003, but each starting
  // with "@STNJ".
  ASSERT_EQ(w->RawEphemerides(&e, &g), 1);
  std::string two = Product();
  ASSERT_EQ(two.size(), 144u + 88u);
  EXPECT_EQ(two.substr(0, 5), "@STNJ");
  EXPECT_EQ(two.substr(144, 5), "@STNJ");
}

// Satellite 5 has code 0 in all five kinds, plus code and phase for codes 11 and 12. The epoch
// time of week 1800, 3600.5 s later appears in the raw product as 3600500 milliseconds.
GnssEpoch ObservationEpoch() {
  GnssEpoch epoch{};
  epoch.time.week = 1800;
  epoch.time.secondsOfWeek = 3600.5;
  epoch.time.year = 2014;
  epoch.time.month = 7;
  epoch.time.day = 13;
  epoch.time.hour = 1;
  epoch.time.second = 0.5;
  SatelliteEpochData& s = epoch.satellites[5];
  s.satelliteNumber = 5;
  auto add = [&](int code, int kind, double v) {
    ObservationValue o{};
    o.signalCode = static_cast<std::int16_t>(code);
    o.kind = static_cast<std::int16_t>(kind);
    o.value = v;
    s.values.push_back(o);
  };
  add(0, 0, 22000000.0);
  add(0, 1, 115600000.0);
  add(0, 2, -1200.0);
  add(0, 3, 45.0);
  add(0, 4, 50000.0);
  add(11, 0, 22000000.0 - 0.0015);
  add(11, 1, 90000000.0);
  add(12, 0, 0.0);
  add(12, 1, 90000001.0);
  SatelliteEpochData& only = epoch.satellites[7];  // code without phase: no group
  only.satelliteNumber = 7;
  ObservationValue o{};
  o.value = 21000000.0;
  only.values.push_back(o);
  return epoch;
}

// Layout 2 is a 20-byte header, a 28-byte block for the single counted satellite, and one 20-byte
// block for each of its further signals, 11 and 12. That totals 88 bytes, and byte 47 holds the
// count 2.
TEST_F(Writer, ObservationRecord1001InBothLayouts) {
  GnssEpoch epoch = ObservationEpoch();
  ASSERT_EQ(w->RawObservation(&epoch, 2), 1);
  std::string r = Product();
  EXPECT_EQ(r.substr(0, 5), "@SBEF");
  EXPECT_EQ(r.size(), 20u + 28u + 20u + 20u);
  EXPECT_EQ(static_cast<std::uint8_t>(r[18]), 1);
  EXPECT_EQ(static_cast<std::uint8_t>(r[19]), 1);  // satellite 7 does not count
  EXPECT_EQ(static_cast<std::uint8_t>(r[20 + 27]), 2);
  // Code difference -1.5 mm rounds to -1: three bytes of 255.
  EXPECT_EQ(static_cast<std::uint8_t>(r[48 + 2]), 255);
  EXPECT_EQ(static_cast<std::uint8_t>(r[48 + 3]), 255);
  EXPECT_EQ(static_cast<std::uint8_t>(r[48 + 4]), 255);
  // A further signal with code 0 has difference 0.
  EXPECT_EQ(r.substr(68 + 2, 3), std::string(3, '\0'));
  EXPECT_EQ(U16(r, 5), Sum(r, 7));
  // Copied in native byte order from byte 11: 3600.5 s × 1000 = 3600500.
  std::uint32_t ms;
  std::memcpy(&ms, r.data() + 11, 4);
  EXPECT_EQ(ms, 3600500u);
  // The third argument chooses the "@STNJ" layout, 92 bytes for the same epoch.
  int three = 3;
  ASSERT_EQ(w->RawRecord(1001, &epoch, &three), 1);
  r = Product();
  EXPECT_EQ(r.substr(0, 5), "@STNJ");
  EXPECT_EQ(r.size(), 20u + 32u + 40u);
  EXPECT_EQ(static_cast<std::uint8_t>(r[18]), 2);
}

TEST_F(Writer, MultiSignalPayload) {
  GnssEpoch epoch{};
  SatelliteEpochData& s = epoch.satellites[5];
  s.satelliteNumber = 5;
  for (auto [kind, v] : {std::pair{0, 22000000.0}, {1, 115600000.0}, {2, -1200.0}, {3, 45.0}, {4, 50000.0}}) {
    ObservationValue o{};
    o.kind = static_cast<std::int16_t>(kind);
    o.value = v;
    s.values.push_back(o);
  }
  ASSERT_EQ(w->RawRecord(1004, &epoch, nullptr), 1);
  std::string r = Product();
  EXPECT_EQ(r.substr(20, 3), std::string("\x03\x00\x01", 3));
  EXPECT_EQ(static_cast<std::uint8_t>(r[19]), 1);
  // After the call the GPS record stays readable in the writer. Satellite 5 sets satelliteMask[4],
  // and signal code 0 sets signalMask[1].
  const MsmSystemRecord& gps = w->m_msmRecords[0];
  EXPECT_EQ(gps.satelliteMask[4], 1);
  EXPECT_EQ(gps.signalMask[1], 1);
  EXPECT_EQ(gps.cellCount, 1);
  // This is 22,000,000 m ÷ 299,792.458 m per ms ≈ 73.4, kept as 73. The strength 720 is 45 × 16.
  EXPECT_EQ(gps.roughIntegerMs[0], 73);
  EXPECT_EQ(gps.strengths[0], 720);
  EXPECT_EQ(LockTimeIndicator(50000), 368);
  EXPECT_EQ(LockTimeIndicator(-1), -1);
  EXPECT_EQ(LockTimeIndicator(70000000), 704);
  // The two bytes at 23 count the bytes that follow them.
  EXPECT_EQ(U16(r, 23) + 23u, r.size());

  // 40 GPS satellites with two signals each: three blocks of at most 64 cells.
  GnssEpoch many{};
  // Codes 0, 11 and 20 on 32 satellites give 96 cells, more than the 64 one block holds.
  for (int n = 1; n <= 32; ++n) {
    SatelliteEpochData& sat = many.satellites[n];
    sat.satelliteNumber = n;
    for (int code : {0, 11, 20}) {
      ObservationValue o{};
      o.signalCode = static_cast<std::int16_t>(code);
      o.value = 2.1e7 + n;
      sat.values.push_back(o);
    }
  }
  ASSERT_EQ(w->RawRecord(1004, &many, nullptr), 1);
  r = Product();
  EXPECT_EQ(static_cast<std::uint8_t>(r[22]), 2);  // 96 cells: two blocks
}

// The table maps a signal code to its observation kinds: code 0 with kinds 0, 1 and 2 becomes C1,
// L1 and D1 under kind 0. Here the argument 4 labels the first-observation time BDT.
TEST_F(Writer, ObservationHeaderTypeLines) {
  GnssTime first{}, none{};
  first.year = 2014;
  first.month = 4;
  first.day = 17;
  first.hour = 1;
  first.minute = 2;
  first.second = 3.5;
  ObservationTypeTable types{{0, {0, 1, 2}}};
  ASSERT_EQ(w->ObservationHeader(0, &types, "m", "", "r", "", "", "", "", "", 0, 0, 0, 0, 0, 0, 1.0, first, none,
                                 nullptr, 4, 20140417),
            1);
  auto lines = Lines(Product());
  std::map<std::string, std::string> byLabel;
  // Lines are keyed by their text from column 60. A shorter line uses its whole text as the key,
  // and a later line with the same label replaces an earlier one.
  for (const auto& l : lines) byLabel[l.size() > 60 ? l.substr(60) : l] = l;
  EXPECT_EQ(byLabel["# / TYPES OF OBSERV "], "     3    C1    L1    D1" + std::string(36, ' ') + "# / TYPES OF OBSERV ");
  EXPECT_EQ(byLabel["INTERVAL            "], "     1.000" + std::string(50, ' ') + "INTERVAL            ");
  EXPECT_EQ(byLabel["TIME OF FIRST OBS   "],
            "  2014    04    17    01    02    3.5000000     BDT         TIME OF FIRST OBS   ");
  EXPECT_EQ(byLabel["COMMENT"], "*** Above antenna height is from mark to PHASE CENTER.      COMMENT");
  EXPECT_EQ(byLabel["OBSERVER / AGENCY  "], std::string(60, ' ') + "OBSERVER / AGENCY  ");

  // Under kind 1 each system gets its own SYS / # / OBS TYPES line. An interval of 0.0 leaves out
  // the INTERVAL line.
  ObservationTypeTable t302{{0, {0, 1, 2}}, {11, {0, 1}}, {9, {0}}, {431, {1}}, {300, {0}}, {531, {0}}};
  ASSERT_EQ(w->ObservationHeader(1, &t302, "m", "", "r", "", "", "", "", "", 0, 0, 0, 0, 0, 0, 0.0, none, none,
                                 nullptr, 0, 20140417),
            1);
  std::string text = Product();
  EXPECT_NE(text.find("G    5 C1C L1C D1C C2P L2P" + std::string(34, ' ') + "SYS / # / OBS TYPES \n"), std::string::npos);
  EXPECT_NE(text.find("E    1 L6A"), std::string::npos);
  EXPECT_NE(text.find("C    1 C1I"), std::string::npos);
  EXPECT_NE(text.find("J    1 C6L"), std::string::npos);
  EXPECT_EQ(text.find("INTERVAL"), std::string::npos);

  // Seven GPS codes with two kinds each make 14 types. Thirteen fit on the first line (6 + 13 × 4
  // = 58 columns, then two spaces before the label), and the fourteenth goes to a continuation
  // line.
  ObservationTypeTable fourteen;
  for (int code : {0, 1, 2, 3, 4, 5, 6}) fourteen[code] = {0, 1};
  ASSERT_EQ(w->ObservationHeader(1, &fourteen, "", "", "", "", "", "", "", "", 0, 0, 0, 0, 0, 0, 0.0, none, none,
                                 nullptr, 0, 1),
            1);
  lines = Lines(Product());
  size_t at = 0;
  while (at < lines.size() && lines[at].substr(0, 1) != "G") ++at;
  ASSERT_LT(at + 1, lines.size());
  EXPECT_EQ(lines[at].size(), 80u);
  EXPECT_EQ(lines[at].substr(58), "  SYS / # / OBS TYPES ");
  EXPECT_EQ(lines[at + 1], "       L1L" + std::string(50, ' ') + "SYS / # / OBS TYPES ");
}

// Fourteen GPS satellites with five kinds each, written for a table of code and phase only. A
// clock offset of 0.299792458 is written as 0.000000001, since 0.299792458 m ÷ 299,792,458 m/s =
// 1e-9 s.
TEST_F(Writer, ObservationEpochs) {
  GnssEpoch epoch{};
  epoch.time.year = 2014;
  epoch.time.month = 4;
  epoch.time.day = 17;
  epoch.clockOffset = 0.299792458;
  for (int n = 1; n <= 14; ++n) {
    SatelliteEpochData& s = epoch.satellites[n];
    s.satelliteNumber = n;
    for (auto [kind, v] : {std::pair{0, 2.0e7}, {1, 12345.678}, {3, 45.0}, {6, 1.0}, {50, 1.0}}) {
      ObservationValue o{};
      o.kind = static_cast<std::int16_t>(kind);
      o.value = v;
      s.values.push_back(o);
    }
  }
  epoch.satellites[146].satelliteNumber = 146;  // no system: left out
  ObservationTypeTable types{{0, {0, 1}}};
  GnssTime none{};
  w->ObservationHeader(0, &types, "", "", "", "", "", "", "", "", 0, 0, 0, 0, 0, 0, 0, none, none, nullptr, 0, 1);
  ASSERT_EQ(w->ObservationOutput(0, &types, &epoch, 64), 1);
  auto lines = Lines(Product());
  // There is one epoch line, one continuation line for satellites 13 and 14, and one line per
  // satellite, because two types fit on a line.
  ASSERT_EQ(lines.size(), 2u + 14u);
  EXPECT_EQ(lines[0].size(), 80u);
  EXPECT_EQ(lines[0].substr(26, 6), "  0 14");
  EXPECT_EQ(lines[0].substr(68), " 0.000000001");
  EXPECT_EQ(lines[1], std::string(32, ' ') + "G13G14" + std::string(30, ' '));
  EXPECT_EQ(lines[2], "  20000000.000       12345.67817");
  // With flag 1 added to 64, the epoch line stops at 68 columns with no clock-offset field, and
  // the code value prints as 20000001.000.
  ASSERT_EQ(w->ObservationOutput(0, &types, &epoch, 64 | 1), 1);
  lines = Lines(Product());
  EXPECT_EQ(lines[0].size(), 68u);
  EXPECT_EQ(lines[2].substr(0, 16), "  20000001.000  ");

  // Under kind 1 the epoch line starts with ">" and each satellite line starts with its system
  // letter and number.
  ASSERT_EQ(w->ObservationOutput(1, &types, &epoch, 0), 1);
  lines = Lines(Product());
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "> 2014  4 17  0  0  0.0000000  0 14       0.000000001000");
  EXPECT_EQ(lines[1], "G01  20000000.000       12345.67818");
  // Versions outside 0..5 leave the area alone.
  std::string before = Product();
  EXPECT_EQ(w->ObservationOutput(9, &types, &epoch, 0), 1);
  EXPECT_EQ(Product(), before);
}

// Under kind 0, event flag 3 gives an event line carrying the flag and the count 3, followed by
// three header lines.
TEST_F(Writer, EventBlocks) {
  EventMark m{};
  m.eventFlag = 3;
  std::strcpy(m.markerName, "SITE 7");
  m.antennaHeight = 1.5;
  m.markNumber = 12;
  ASSERT_EQ(w->EventMarkOutput(0, &m), 1);
  auto lines = Lines(Product());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(26, ' ') + "  3  3" + std::string(33, ' '));
  EXPECT_EQ(lines[1], "SITE 7" + std::string(54, ' ') + "MARKER NAME         ");
  EXPECT_EQ(lines[3].substr(0, 10), "12  Number");
  ASSERT_EQ(w->EventMarkOutput(1, &m), 1);
  lines = Lines(Product());
  EXPECT_EQ(lines[0].substr(0, 29), ">" + std::string(28, ' '));
  m.approxX = 1.0;
  m.eventFlag = 2;
  // Flag 2 with a nonzero approxX gives the event line and the kinematic-start comment, two lines
  // in all.
  ASSERT_EQ(w->EventMarkOutput(1, &m), 1);
  lines = Lines(Product());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "               *** Start of Kinematic Data ***              COMMENT ");
  // Kind 4 gives a 120-byte raw record whose type bytes read 207 + 7 × 256 = 1999, the event type
  // in the raw size table.
  ASSERT_EQ(w->EventMarkOutput(4, &m), 1);
  std::string r = Product();
  ASSERT_EQ(r.size(), 120u);
  EXPECT_EQ(static_cast<std::uint8_t>(r[9]), 207);
  EXPECT_EQ(static_cast<std::uint8_t>(r[10]), 7);
  // Flag 5 under kind 1 returns 1 but leaves the area empty. Kind 7 also returns 1.
  m.eventFlag = 5;
  ASSERT_EQ(w->EventMarkOutput(1, &m), 1);
  EXPECT_EQ(w->m_length, 0);
  ASSERT_EQ(w->EventMarkOutput(7, &m), 1);
}

// 1980-01-06 is week 0, second 0. 2014-04-17 falls in week 1788, four days in, so 01:02:03.5 adds
// 3723.5 s. Month 13 makes the call return 0.
TEST(CalendarToGpsWeek, Origin) {
  int week;
  double sow;
  EXPECT_EQ(decoder::CalendarToGpsWeek(1980, 1, 6, 0, 0, 0.0, &week, &sow), 1);
  EXPECT_EQ(week, 0);
  EXPECT_EQ(sow, 0.0);
  EXPECT_EQ(decoder::CalendarToGpsWeek(2014, 4, 17, 1, 2, 3.5, &week, &sow), 1);
  EXPECT_EQ(week, 1788);
  EXPECT_EQ(sow, 4 * 86400 + 3723.5);
  EXPECT_EQ(decoder::CalendarToGpsWeek(2014, 13, 1, 0, 0, 0, &week, &sow), 0);
}

}  // namespace
