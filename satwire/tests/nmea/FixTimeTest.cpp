// A fix carries the time of its own position sentence, whatever order the
// receiver sends ZDA and GST in; framing survives noise and a stray "$".
#include <gtest/gtest.h>

#include <string>

#include "satwire/GPSParse_NMEA.h"
#include "satwire/GPSParse_Trimble.h"

namespace {

std::string Nmea(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return "$" + body + "*" + hex + "\r\n";
}

template <class Parser>
void FixTimeFeed(Parser& p, const std::string& bytes) {
  p.Process(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::string Gga(const std::string& talker, const std::string& time) {
  return Nmea(talker + "GGA," + time + ",4552.65403,S,17030.00668,E,1,12,0.64,14.2,M,1.8,M,,");
}

std::string Zda(const std::string& talker, const std::string& time, const std::string& date) {
  return Nmea(talker + "ZDA," + time + "," + date + ",00,00");
}

std::string Text(const CGPSPositionData& d) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%05.2f", d.UTCDate.Year, d.UTCDate.Month, d.UTCDate.Day,
                d.UTCTime.Hour, d.UTCTime.Minute, d.UTCTime.Second);
  return buf;
}

struct Case {
  const char* name;
  const char* zdaTime;
  const char* zdaDate;  // "dd,mm,yyyy"
  const char* ggaTime;
  const char* expected;
};

// The previous cycle's ZDA is still held when the GGA of the next second is
// taken; midnight between the two moves the date either way.
const Case kCases[] = {
    {"previous second", "003955.00", "12,04,2019", "003956.00", "2019-04-12 00:39:56.00"},
    {"same second", "003956.00", "12,04,2019", "003956.00", "2019-04-12 00:39:56.00"},
    {"midnight passed", "235959.00", "31,12,2019", "000000.00", "2020-01-01 00:00:00.00"},
    {"leap day passed", "235959.00", "28,02,2020", "000000.00", "2020-02-29 00:00:00.00"},
    {"ZDA already past midnight", "000000.00", "01,03,2021", "235959.00", "2021-02-28 23:59:59.00"},
};

}  // namespace

TEST(FixTime, NmeaFixKeepsTheGgaTimeAndTakesTheDateFromZda) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CGPSParse_NMEA p;
    FixTimeFeed(p, Zda("GN", c.zdaTime, c.zdaDate));
    FixTimeFeed(p, Gga("GN", c.ggaTime));
    ASSERT_TRUE(p.IsHavingPosData());
    CGPSPositionData d;
    ASSERT_EQ(p.GetGPSData(d, 0), 1);
    EXPECT_EQ(Text(d), c.expected);
  }
}

TEST(FixTime, TrimbleFixKeepsTheGgaTimeAndTakesTheDateFromZda) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CGPSParse_Trimble p;
    FixTimeFeed(p, Zda("GP", c.zdaTime, c.zdaDate));
    FixTimeFeed(p, Nmea(std::string("GPGST,") + c.zdaTime + ",1.2,0.8,0.6,45.0,0.012,0.009,0.021"));
    FixTimeFeed(p, Gga("GP", c.ggaTime));
    CGPSPositionData d;
    ASSERT_EQ(p.GetGPSData(d, 0), 1);
    EXPECT_EQ(Text(d), c.expected) << "neither ZDA nor GST may restamp the fix";
  }
}

// Without a GGA position the ZDA still gives the receiver's clock.
TEST(FixTime, ZdaAloneStillSetsTheClock) {
  CGPSParse_NMEA p;
  FixTimeFeed(p, Zda("GP", "120015.00", "18,03,2020"));
  CGPSPositionData d;
  EXPECT_EQ(p.GetGPSData(d, 0), 0);
  EXPECT_EQ(Text(d), "2020-03-18 12:00:15.00");
}

// A damaged time field (digits run together, as on a noisy line) gives no
// seconds beyond what the field can hold, for the fix and for the staleness
// checks that compare times of day; the sentences after it are read as usual.
TEST(FixTime, DamagedTimeFieldGivesNoSecondsBeyondTheField) {
  for (const char* time : {"4444444444444444444444444444444444444444444444444444444444444444444444112258.00",
                           "1122-5.00", "1122nan", "1122inf", "1122-inf"}) {
    SCOPED_TRACE(time);
    CGPSParse_NMEA p;
    FixTimeFeed(p, Zda("GP", "112258.00", "18,03,2020"));
    FixTimeFeed(p, Gga("GP", time));
    CGPSPositionData d;
    p.GetGPSData(d, 0);
    EXPECT_GE(d.UTCTime.Second, 0.0);
    EXPECT_LT(d.UTCTime.Second, 100.0);
    FixTimeFeed(p, Gga("GP", "112259.00"));
    p.GetGPSData(d, 0);
    EXPECT_EQ(Text(d), "2020-03-18 11:22:59.00");
  }
}

// Noise in front of a sentence, a doubled "$" and a "*" in the noise are all
// dropped; the sentence itself is kept.
TEST(FixTime, SentenceStartsAtTheLastDollarBeforeItsStar) {
  for (const std::string prefix : {"$", "\x01\xfe\x7f", "xx*yy$", "$$", "@Q"}) {
    SCOPED_TRACE(prefix);
    CGPSParse_NMEA nmea;
    FixTimeFeed(nmea, prefix + Gga("GN", "003956.00"));
    CGPSPositionData d;
    EXPECT_EQ(nmea.GetGPSData(d, 0), 1);
    EXPECT_NEAR(d.Position.B, -(45 + 52.65403 / 60), 1e-12);

    CGPSParse_Trimble trimble;
    FixTimeFeed(trimble, prefix + Gga("GP", "003956.00"));
    CGPSPositionData t;
    EXPECT_EQ(trimble.GetGPSData(t, 0), 1);
    EXPECT_NEAR(t.Position.B, -(45 + 52.65403 / 60), 1e-12);
  }
}

// A receiver whose every GGA line begins "$$": each one is a fix.
TEST(FixTime, DoubledDollarLogDeliversEveryFix) {
  std::string log;
  for (int s = 0; s < 5; ++s) {
    char t[16];
    std::snprintf(t, sizeof t, "0039%02d.00", 50 + s);
    log += "$" + Gga("GN", t) + Nmea("GNGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83,1");
  }
  CGPSParse_NMEA p;
  int fixes = 0;
  FixTimeFeed(p, log);
  do {
    CGPSPositionData d;
    if (p.IsHavingPosData() && p.GetGPSData(d, 0) == 1) ++fixes;
    p.Process(nullptr, 0);
  } while (p.HasCompleteLine() || p.IsHavingPosData());
  EXPECT_EQ(fixes, 5);
}
