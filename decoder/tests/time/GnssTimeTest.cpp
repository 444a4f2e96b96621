#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "epoch/GnssTimeConversion.h"
#include "support/Peers.h"

namespace {

using decodertest::RunCommand;

GnssTime Calendar(int week, double sow) {
  GnssTime t{};
  t.week = week;
  t.secondsOfWeek = sow;
  decoder::GpsTimeToCalendar(&t);
  return t;
}

struct CalendarCase {
  int week;
  double sow;
  int year, month, day, hour, minute;
  double second;
  int dayOfYear;
};

TEST(GpsTimeToCalendar, TableOfCases) {
  const CalendarCase cases[] = {
      {0, 0.0, 1980, 1, 6, 0, 0, 0.0, 6},
      {1356, 0.0, 2006, 1, 1, 0, 0, 0.0, 1},
      {1024, 518400.0, 1999, 8, 28, 0, 0, 0.0, 240},
      {1051, 172800.0, 2000, 2, 29, 0, 0, 0.0, 60},
      {6269, 86400.0, 2100, 3, 1, 0, 0, 0.0, 60},
      {1721, 86400.0, 2012, 12, 31, 0, 0, 0.0, 366},
      // A hair before midnight stays in its day (never hour 24 or a
      // negative second); within 0.05 us it rounds into the next.
      {0, 86399.999996, 1980, 1, 6, 23, 59, 59.999996, 6},
      {0, 86399.99999996, 1980, 1, 7, 0, 0, 0.0, 7},
      {0, 3599.9999999, 1980, 1, 6, 0, 59, 59.9999999, 6},
      {0, 59.99999, 1980, 1, 6, 0, 0, 59.99999, 6},
      // Last second of a week, and of the last day of a year.
      {2034, 604799.5, 2019, 1, 5, 23, 59, 59.5, 5},
      // 1-3 January of years after 1980 (month 13 once).
      {51, 345600.0, 1981, 1, 1, 0, 0, 0.0, 1},
      {51, 518400.0, 1981, 1, 3, 0, 0, 0.0, 3},
      {677, 345600.0, 1992, 12, 31, 0, 0, 0.0, 366},
      {678, 0.0, 1993, 1, 3, 0, 0, 0.0, 3},
      // Negative and oversized seconds carry into the week.
      {1000, -1.0, 1999, 3, 6, 23, 59, 59.0, 65},
      {1000, 604800.0, 1999, 3, 14, 0, 0, 0.0, 73},
  };
  for (const auto& c : cases) {
    GnssTime t = Calendar(c.week, c.sow);
    SCOPED_TRACE(testing::Message() << "week " << c.week << " sow " << c.sow);
    EXPECT_EQ(t.year, c.year);
    EXPECT_EQ(t.month, c.month);
    EXPECT_EQ(t.day, c.day);
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_NEAR(t.second, c.second, 1e-9);
    EXPECT_EQ(t.dayOfYear, c.dayOfYear);
    EXPECT_EQ(t.week, c.week);
    EXPECT_EQ(t.secondsOfWeek, c.sow);
  }
}

TEST(GpsTimeToCalendar, EveryDayOfWeeks0To6300AgainstPythonDatetime) {
  const char* script =
      "import datetime,random\n"
      "random.seed(7)\n"
      "o=datetime.datetime(1980,1,6)\n"
      "for w in range(0,6301):\n"
      "  for d in range(7):\n"
      "    ms=d*86400000+random.randrange(86400000)\n"
      "    t=o+datetime.timedelta(weeks=w,milliseconds=ms)\n"
      "    print(w,ms,t.year,t.month,t.day,t.hour,t.minute,t.second*1000+t.microsecond//1000,t.timetuple().tm_yday)\n";
  std::string path = (std::filesystem::temp_directory_path() / ("decoder_calendar_" + std::to_string(::getpid()) + ".py")).string();
  std::ofstream(path) << script;
  int code = 0;
  std::string out = RunCommand("/usr/bin/python3 " + path, &code);
  ASSERT_EQ(code, 0) << "python3 is needed for this check";
  std::istringstream in(out);
  int w, y, mo, d, h, mi, doy;
  long long ms, secMs;
  int rows = 0, bad = 0;
  while (in >> w >> ms >> y >> mo >> d >> h >> mi >> secMs >> doy) {
    GnssTime t = Calendar(w, ms / 1000.0);
    bool ok = t.year == y && t.month == mo && t.day == d && t.hour == h && t.minute == mi &&
              std::fabs(t.second - secMs / 1000.0) < 1e-6 && t.dayOfYear == doy;
    if (!ok && ++bad < 5) ADD_FAILURE() << "week " << w << " ms " << ms;
    ++rows;
  }
  EXPECT_EQ(rows, 6301 * 7);
  EXPECT_EQ(bad, 0);
}

TEST(LeapSeconds, BuiltInTableAgainstTzdataADayEitherSide) {
  // tzdata lists TAI-UTC from the instant of each leap (00:00 UTC after it);
  // GPS-UTC = TAI-UTC - 19. The table's dates are noon of the day before,
  // so between that noon and midnight the new value already holds: the
  // check stays a whole day away on both sides.
  std::ifstream list("/usr/share/zoneinfo/leap-seconds.list");
  ASSERT_TRUE(list) << "tzdata's leap-seconds.list is needed";
  double table[kLeapTableSize];
  decoder::FillBuiltInLeapTable(table);
  const long long kNtpToGps = 2524953600LL;  // 1900-01-01 to 1980-01-06, seconds
  std::string line;
  int previous = -1, checked = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    long long ntp;
    int taiUtc;
    if (std::sscanf(line.c_str(), "%lld %d", &ntp, &taiUtc) != 2) continue;
    int gpsUtc = taiUtc - 19;
    long long gps = ntp - kNtpToGps;
    if (gps > 0) {
      for (long long at : {gps - 86400, gps + 86400}) {
        int week = static_cast<int>(at / 604800);
        double sow = static_cast<double>(at % 604800);
        int expect = at < gps ? previous : gpsUtc;
        // Dates before the table's first entry (mid-1982) give the number
        // of entries, as the lookup always has.
        if (decoder::GpsJulianDate(week, sow) < table[0]) expect = 18;
        EXPECT_EQ(decoder::LeapSecondsAt(table, week, sow), expect) << line;
        ++checked;
      }
    }
    previous = gpsUtc;
  }
  EXPECT_EQ(checked, 2 * 18);
  EXPECT_EQ(decoder::LeapSecondsAt(table, 2400, 0.0), 18);  // 2026
  EXPECT_EQ(decoder::LeapSecondsAt(table, 1700, 0.0), 16);  // 2012-08-05
}

TEST(LeapSeconds, LookupRules) {
  double table[kLeapTableSize] = {};
  table[0] = 2445151.0;
  table[1] = 2445516.0;
  // Before the first entry: the number of entries.
  EXPECT_EQ(decoder::LeapSecondsAt(table, 0, 0.0), 2);
  // Exactly on an entry: the new interval.
  double onEntry = (2445151.0 - 2444244.5) * 86400.0;
  int week = static_cast<int>(onEntry / 604800);
  EXPECT_EQ(decoder::LeapSecondsAt(table, week, onEntry - week * 604800.0), 2);
  for (double& v : table) v = 2440000.0 + (&v - table);
  EXPECT_EQ(decoder::LeapSecondsAt(table, 5000, 0.0), 101);
}

class LeapFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = std::filesystem::temp_directory_path() / ("leap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".sec");
    decoder::FillBuiltInLeapTable(table);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove(path, ec);
  }
  std::filesystem::path path;
  double table[kLeapTableSize];
};

TEST_F(LeapFile, ReadOnlyFileWithThreeDatesReplacesTheFirstThree) {
  std::ofstream(path) << "leap seconds\nJulian dates\n  2440000.0\n2440001.5\n2440002.0\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_EQ(decoder::LoadLeapSecondFile(path, table), 3);
  EXPECT_EQ(table[0], 2440000.0);
  EXPECT_EQ(table[1], 2440001.5);
  EXPECT_EQ(table[2], 2440002.0);
  EXPECT_EQ(table[3], 2447161.0);
  EXPECT_EQ(table[17], 2457755.0);
  EXPECT_EQ(table[18], 0.0);
}

TEST_F(LeapFile, LongLineGoesOnAsTheNextValueAndTextEndsTheTable) {
  std::string longLine = "2441000.0" + std::string(291, ' ');  // 300 characters
  std::ofstream(path) << "h1\nh2\n" << longLine << "\n2442000.0\nnot a number\n2443000.0\n";
  int n = decoder::LoadLeapSecondFile(path, table);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(table[0], 2441000.0);
  EXPECT_EQ(table[1], 0.0);  // the blank rest of the long line
  EXPECT_EQ(table[2], 2442000.0);
  EXPECT_EQ(table[3], 0.0);  // "not a number" ends the table here
  EXPECT_EQ(table[4], 2443000.0);
  EXPECT_EQ(decoder::LeapSecondsAt(table, 2000, 0.0), 1);
}

TEST_F(LeapFile, MissingFileAndHeaderOnlyFileChangeNothing) {
  EXPECT_EQ(decoder::LoadLeapSecondFile(path, table), -1);
  std::ofstream(path) << "h1\nh2\n";
  EXPECT_EQ(decoder::LoadLeapSecondFile(path, table), 0);
  EXPECT_EQ(table[0], 2445151.0);
}

}  // namespace
