// The seconds the recording tests write as a receiver's, and the rows they
// expect for them, are the seconds gpsdecode reads from the same bytes: a
// good RMC and a GGA of each second, across a year's end and a leap day.
#include <gtest/gtest.h>

#include <string>

#include "RecordSupport.h"
#include "geodesy_support/Peers.h"

namespace {

TEST(RecordClockHelpers, SentencesAndRowsNameTheSecondGpsdecodeReads) {
  GEO_REQUIRE_PEER("gpsdecode");
  struct Case {
    int year, month, day, hour, minute, second;
    const char* row;  // "yyyy-mm-dd hh:mm:ss.ss" as the data file holds it
  };
  const Case cases[] = {
      {2025, 12, 31, 23, 59, 58, "2025-12-31 23:59:58.00"},
      {2026, 1, 1, 0, 0, 1, "2026-01-01 00:00: 1.00"},
      {2028, 2, 29, 12, 34, 56, "2028-02-29 12:34:56.00"},
      {2019, 4, 12, 7, 5, 9, "2019-04-12 07:05: 9.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::time_t t = rectest::Utc(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(rectest::RowDate(t) + " " + rectest::RowTime(t), c.row);
    // gpsd learns the receiver's cycle from a first epoch that it does not
    // report: a second before the one checked, and one after.
    std::string bytes;
    for (const std::time_t s : {t - 1, t, t + 1}) {
      const std::string time = rectest::ClockField(s) + ".00";
      bytes += rectest::Rmc(time, "A", "0.02,0.0", rectest::DateField(s)) + rectest::Gga(time) + rectest::Gsa();
    }
    const auto dates = rectest::GpsdecodeDates(bytes);
    const std::string clock = rectest::ClockField(t);
    ASSERT_EQ(dates.count(clock), 1u) << "gpsdecode reports no fix at " << clock;
    EXPECT_EQ(dates.at(clock) + "_" + clock + ".00", rectest::GpsId(t));
    EXPECT_EQ(rectest::GpsId(t, false), "00000_" + clock + ".00");
  }
}

}  // namespace
