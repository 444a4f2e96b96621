// What a fix takes from the sentences of its own epoch only: the speed and
// course of its VTG (whether the receiver sends it before or after GGA) or
// of the RMC of its second, and a date. The record handed to the parser is
// the fix before, as the main program keeps it, with speed and course
// cleared: a VTG of another epoch must leave them so, and a fix that
// nothing dates takes the day of the fix before only across the time of
// day (midnight included), never a day it does not lie on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "nmea/PeerSupport.h"
#include "platform/testing/Nmea.h"
#include "satwire/GPSParse_NMEA.h"

using namespace nmea_test;
using platform::testing::NmeaSentence;

namespace {

std::string EpochGga(const std::string& time) {
  return NmeaSentence("GPGGA," + time + ",3130.00000,N,11703.00000,E,4,14,0.7,12.345,M,3.210,M,1.0,0001");
}
std::string EpochVtg(double course, double kmh) {
  char body[80];
  std::snprintf(body, sizeof body, "GPVTG,%.1f,T,,M,,N,%.1f,K,D", course, kmh);
  return NmeaSentence(body);
}
std::string EpochRmc(const std::string& time, const std::string& status, const std::string& motion,
                     const std::string& date) {
  return NmeaSentence("GPRMC," + time + "," + status + ",3130.00000,N,11703.00000,E," + motion + "," + date + ",,,D");
}

struct Fix {
  std::string date;  // yyyy-mm-dd, 0000-00-00 undated
  double speed;      // m/s
  double course;
};

struct EpochCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<Fix> fixes;
};

std::vector<Fix> EpochFixes(const std::vector<std::string>& reads) {
  CGPSParse_NMEA parser;
  CGPSPositionData record;
  std::vector<Fix> out;
  for (const std::string& read : reads) {
    Feed(parser, read, read.size(), [&] {
      CGPSPositionData next = record;
      next.Velocity = 0.0F;
      next.Direction = 0.0F;
      if (!parser.GetGPSData(next, 0)) return;
      record = next;
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", next.UTCDate.Year, next.UTCDate.Month, next.UTCDate.Day);
      out.push_back({date, next.Velocity, next.Direction});
    });
  }
  return out;
}

}  // namespace

TEST(FixEpoch, SpeedCourseAndDateComeOnlyFromTheFixsOwnEpoch) {
  const std::string none = "0000-00-00";
  const std::vector<EpochCase> cases = {
      {"VTG after GGA, in the same read",
       {EpochGga("100000.00") + EpochVtg(60.0, 5.4), EpochGga("100001.00") + EpochVtg(150.0, 3.6)},
       {{none, 1.5, 60.0}, {none, 1.0, 150.0}}},
      {"VTG before GGA, after the RMC that opens the epoch",
       {EpochRmc("100000.00", "A", ",", "261025") + EpochVtg(60.0, 5.4) + EpochGga("100000.00"),
        EpochRmc("100001.00", "A", ",", "261025") + EpochVtg(150.0, 3.6) + EpochGga("100001.00")},
       {{"2025-10-26", 1.5, 60.0}, {"2025-10-26", 1.0, 150.0}}},
      {"a VTG of the epoch before is not this fix's",
       {EpochGga("100000.00") + EpochVtg(60.0, 5.4), EpochGga("100001.00")},
       {{none, 1.5, 60.0}, {none, 0.0, 0.0}}},
      {"VTG after GGA but after the next second's RMC",
       {EpochGga("100000.00") + EpochRmc("100001.00", "A", ",", "261025") + EpochVtg(150.0, 3.6) +
        EpochGga("100001.00")},
       {{none, 0.0, 0.0}, {"2025-10-26", 1.0, 150.0}}},
      {"RMC speed and course of the fix's own second",
       {EpochRmc("100000.00", "A", "2.916,60.00", "261025") + EpochGga("100000.00"),
        EpochRmc("100000.00", "A", "2.916,60.00", "261025") + EpochGga("100001.00")},
       {{"2025-10-26", 1.5, 60.0}, {"2025-10-26", 0.0, 0.0}}},
      {"a void RMC across midnight: the day follows the time of day",
       {EpochRmc("235959.00", "A", ",", "311225") + EpochGga("235959.00"),
        EpochRmc("235959.00", "A", ",", "311225") + EpochGga("000015.00"),
        EpochRmc("000016.00", "V", ",", "") + EpochGga("000016.00")},
       {{"2025-12-31", 0.0, 0.0}, {"2026-01-01", 0.0, 0.0}, {"2026-01-01", 0.0, 0.0}}},
      {"no day is carried over a long silence",
       {EpochRmc("100000.00", "A", ",", "261025") + EpochGga("100000.00"), EpochGga("110000.00")},
       {{"2025-10-26", 0.0, 0.0}, {none, 0.0, 0.0}}},
  };
  for (const EpochCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Fix> fixes = EpochFixes(c.reads);
    ASSERT_EQ(fixes.size(), c.fixes.size());
    for (size_t i = 0; i < fixes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(fixes[i].date, c.fixes[i].date);
      EXPECT_NEAR(fixes[i].speed, c.fixes[i].speed, 0.001);
      EXPECT_NEAR(fixes[i].course, c.fixes[i].course, 0.001);
    }
  }
}

TEST(FixEpoch, AnRmcOfTheFixsSecondInALaterReadDatesIt) {
  CGPSParse_NMEA parser;
  CGPSPositionData fix;
  Feed(parser, EpochGga("030129.00"), 1000, [&] { parser.GetGPSData(fix, 0); });
  DateData date;
  EXPECT_EQ(parser.GetDateOfFix(fix.UTCTime, date), 0) << "no RMC yet";
  const std::string rmc = EpochRmc("030129.00", "A", "0.02,0.0", "010413");
  parser.Process(reinterpret_cast<const BYTE*>(rmc.data()), static_cast<int>(rmc.size()));
  ASSERT_EQ(parser.GetDateOfFix(fix.UTCTime, date), 1);
  EXPECT_EQ(date.Year, 2013);
  EXPECT_EQ(date.Month, 4);
  EXPECT_EQ(date.Day, 1);
  EXPECT_EQ(parser.GetDateOfFix(TimeData{3, 1, 30.0}, date), 0) << "an RMC of another second";
}
