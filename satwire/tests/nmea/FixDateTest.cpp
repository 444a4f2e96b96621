// The date of a fix from a receiver that sends GGA and RMC but no ZDA: the
// RMC sentence of the fix's own second gives it, in whichever order the two
// come; ZDA, where it is sent, keeps giving it as before. Real receivers'
// logs are checked against gpsd's decoding of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nmea/PeerSupport.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"
#include "satwire/GPSParse_NMEA.h"

using namespace nmea_test;
using platform::testing::NmeaSentence;

namespace {

std::string FixDateGga(const std::string& talker, const std::string& time) {
  return NmeaSentence(talker + "GGA," + time + ",4134.49795,N,09345.03431,W,4,12,0.9,278.161,M,-31.442,M,1.0,0133");
}

std::string FixDateRmc(const std::string& talker, const std::string& time, const std::string& status,
                const std::string& date) {
  return NmeaSentence(talker + "RMC," + time + "," + status + ",4134.49795,N,09345.03431,W,0.1,12.5," + date + ",,,D");
}

std::string FixDateText(const CGPSPositionData& d) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%05.2f", d.UTCDate.Year, d.UTCDate.Month, d.UTCDate.Day,
                d.UTCTime.Hour, d.UTCTime.Minute, d.UTCTime.Second);
  return buf;
}

// Each block as one read of the port, the complete lines left over drained
// as the manager does; the date and time of every fix handed over, each
// into a record of its own.
std::vector<std::string> FixDateFixes(const std::vector<std::string>& blocks) {
  CGPSParse_NMEA parser;
  std::vector<std::string> out;
  for (const std::string& block : blocks) {
    Feed(parser, block, block.size(), [&] {
      CGPSPositionData d;
      if (parser.GetGPSData(d, 0)) out.push_back(FixDateText(d));
    });
  }
  return out;
}

struct FixDateCase {
  const char* name;
  std::vector<std::string> blocks;
  std::vector<std::string> fixes;
};

}  // namespace

TEST(FixDate, WithoutZdaTheRmcOfTheFixsOwnSecondGivesTheDate) {
  const std::vector<FixDateCase> cases = {
      {"RMC before GGA", {FixDateRmc("GN", "132819.60", "A", "180320") + FixDateGga("GN", "132819.60")},
       {"2020-03-18 13:28:19.60"}},
      {"RMC after GGA in the same read",
       {FixDateGga("GP", "132819.60") + NmeaSentence("GNGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83,1") +
        FixDateRmc("GP", "132819.60", "A", "180320")},
       {"2020-03-18 13:28:19.60"}},
      {"BeiDou talker", {FixDateRmc("BD", "132819.60", "A", "180320") + FixDateGga("BD", "132819.60")}, {"2020-03-18 13:28:19.60"}},
      // A receiver that sends RMC first: the next second's RMC, already
      // read, lies past midnight and must not date the fix before it.
      {"next second's RMC behind the GGA",
       {FixDateRmc("GN", "235959.00", "A", "311226") + FixDateGga("GN", "235959.00") + FixDateRmc("GN", "000000.00", "A", "010127"),
        FixDateGga("GN", "000000.00")},
       {"2026-12-31 23:59:59.00", "2027-01-01 00:00:00.00"}},
      {"GGA first across midnight",
       {FixDateGga("GN", "235959.00") + FixDateRmc("GN", "235959.00", "A", "311226"),
        FixDateGga("GN", "000000.00") + FixDateRmc("GN", "000000.00", "A", "010127")},
       {"2026-12-31 23:59:59.00", "2027-01-01 00:00:00.00"}},
      // Many receivers stamp RMC with the second before their GGA: its date
      // is the fix's as well.
      {"RMC of the second before", {FixDateRmc("GN", "132818.60", "A", "180320") + FixDateGga("GN", "132819.60")},
       {"2020-03-18 13:28:19.60"}},
      {"RMC without a fix (status V)", {FixDateRmc("GN", "235946.00", "V", "050180") + FixDateGga("GN", "235946.00")},
       {"0000-00-00 23:59:46.00"}},
      {"years from 80 on are the 1900s", {FixDateRmc("GP", "120824.76", "A", "130399") + FixDateGga("GP", "120824.76")},
       {"1999-03-13 12:08:24.76"}},
      {"no such day", {FixDateRmc("GN", "132819.60", "A", "310620") + FixDateGga("GN", "132819.60")}, {"0000-00-00 13:28:19.60"}},
      {"29 February of a common year", {FixDateRmc("GN", "132819.60", "A", "290223") + FixDateGga("GN", "132819.60")},
       {"0000-00-00 13:28:19.60"}},
      {"date field empty", {FixDateRmc("GN", "132819.60", "A", "") + FixDateGga("GN", "132819.60")}, {"0000-00-00 13:28:19.60"}},
      {"date field short", {FixDateRmc("GN", "132819.60", "A", "1803") + FixDateGga("GN", "132819.60")}, {"0000-00-00 13:28:19.60"}},
      // Where ZDA is sent its date stays the fix's, whatever RMC says.
      {"ZDA current",
       {NmeaSentence("GNZDA,132818.60,17,03,2020,00,00") + FixDateRmc("GN", "132819.60", "A", "010199") + FixDateGga("GN", "132819.60")},
       {"2020-03-17 13:28:19.60"}},
  };
  for (const FixDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FixDateFixes(c.blocks), c.fixes);
  }
}

// Receivers that stamp RMC with the second before their GGA, or whose RMC
// reaches the port in a read after the GGA block was handed over: the
// latest RMC the receiver vouched for, while it is current as ZDA would be,
// dates the fix, its date carried to the fix's time of day across midnight.
TEST(FixDate, WithoutZdaTheLatestRmcDatesTheFixesAfterIt) {
  std::vector<FixDateCase> cases = {
      {"RMC after GGA in a read of its own",
       {FixDateGga("GP", "132819.60"), FixDateRmc("GP", "132819.60", "A", "180320"), FixDateGga("GP", "132820.60"),
        FixDateRmc("GP", "132820.60", "A", "180320"), FixDateGga("GP", "132821.60")},
       {"0000-00-00 13:28:19.60", "2020-03-18 13:28:20.60", "2020-03-18 13:28:21.60"}},
      {"RMC a second behind across midnight",
       {FixDateRmc("GP", "235958.00", "A", "311226") + FixDateGga("GP", "235959.00"),
        FixDateRmc("GP", "235959.00", "A", "311226") + FixDateGga("GP", "000000.00"),
        FixDateRmc("GP", "000000.00", "A", "010127") + FixDateGga("GP", "000001.00")},
       {"2026-12-31 23:59:59.00", "2027-01-01 00:00:00.00", "2027-01-01 00:00:01.00"}},
      {"RMC after GGA in reads of their own across midnight",
       {FixDateGga("GN", "235958.00"), FixDateRmc("GN", "235958.00", "A", "311226"), FixDateGga("GN", "235959.00"),
        FixDateRmc("GN", "235959.00", "A", "311226"), FixDateGga("GN", "000000.00"),
        FixDateRmc("GN", "000000.00", "A", "010127"), FixDateGga("GN", "000001.00")},
       {"0000-00-00 23:59:58.00", "2026-12-31 23:59:59.00", "2027-01-01 00:00:00.00", "2027-01-01 00:00:01.00"}},
      // A receiver whose RMC runs ahead of its GGA: back to the day before.
      {"RMC of the next day before the day's last GGA",
       {FixDateRmc("GN", "000000.00", "A", "010127") + FixDateGga("GN", "235959.00")},
       {"2026-12-31 23:59:59.00"}},
      {"a later RMC without a fix leaves the date of the last one with",
       {FixDateRmc("GN", "132818.60", "A", "180320") + FixDateGga("GN", "132818.60"),
        FixDateRmc("GN", "132819.60", "V", "050180") + FixDateGga("GN", "132819.60")},
       {"2020-03-18 13:28:18.60", "2020-03-18 13:28:19.60"}},
      // A GGA whose time field is empty reads 00:00:00: no neighbour of
      // the RMC's second, and no day to carry to.
      {"a GGA far from the RMC's time",
       {FixDateRmc("GN", "132818.60", "A", "180320") + FixDateGga("GN", "132818.60"), FixDateGga("GN", ""),
        FixDateGga("GN", "132829.60"), FixDateGga("GN", "132828.60")},
       {"2020-03-18 13:28:18.60", "0000-00-00 00:00:00.00", "0000-00-00 13:28:29.60", "2020-03-18 13:28:28.60"}},
      {"the fix's own RMC wins over the one before",
       {FixDateRmc("GN", "235959.00", "A", "311226") + FixDateGga("GN", "000000.00") +
        FixDateRmc("GN", "000000.00", "A", "020127")},
       {"2027-01-02 00:00:00.00"}},
  };
  // An RMC that is not refreshed dates the GGA epochs as a ZDA would: it is
  // dropped at the tenth GGA sentence after it.
  FixDateCase stale{"an RMC no longer refreshed", {FixDateRmc("GP", "132800.00", "A", "180320")}, {}};
  for (int s = 0; s < 12; ++s) {
    char t[16];
    std::snprintf(t, sizeof t, "1328%02d.00", s);
    stale.blocks.push_back(FixDateGga("GP", t));
    stale.fixes.push_back(std::string(s < 9 ? "2020-03-18" : "0000-00-00") + " 13:28:" + (t + 4));
  }
  cases.push_back(stale);
  for (const FixDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FixDateFixes(c.blocks), c.fixes);
  }
}

// An RMC whose time field names no time of day cannot say which side of
// midnight its date lies on: read as 00:00:00, or as an hour past 23, it
// would carry its date a day the wrong way beside a GGA near midnight. It
// dates nothing, and the last good RMC goes on dating the fixes after it.
TEST(FixDate, RmcWithoutARealTimeDatesNothing) {
  const std::vector<FixDateCase> cases = {
      {"time field empty, GGA just before midnight",
       {FixDateRmc("GN", "", "A", "311226") + FixDateGga("GN", "235955.00")}, {"0000-00-00 23:59:55.00"}},
      {"time field empty, GGA just after midnight",
       {FixDateRmc("GN", "", "A", "311226") + FixDateGga("GN", "000003.00")}, {"0000-00-00 00:00:03.00"}},
      {"hour 25", {FixDateRmc("GN", "250000.00", "A", "010127") + FixDateGga("GN", "010000.00")},
       {"0000-00-00 01:00:00.00"}},
      {"minute 61", {FixDateRmc("GN", "236100.00", "A", "311226") + FixDateGga("GN", "000100.00")},
       {"0000-00-00 00:01:00.00"}},
      {"time field short", {FixDateRmc("GN", "0000", "A", "010127") + FixDateGga("GN", "000003.00")},
       {"0000-00-00 00:00:03.00"}},
      {"time field not digits", {FixDateRmc("GN", "23595x.00", "A", "311226") + FixDateGga("GN", "235906.00")},
       {"0000-00-00 23:59:06.00"}},
      {"after a good RMC",
       {FixDateRmc("GN", "235958.00", "A", "311226") + FixDateGga("GN", "235958.00"),
        FixDateRmc("GN", "", "A", "311226") + FixDateGga("GN", "235959.00"),
        FixDateRmc("GN", "250000.00", "A", "311226") + FixDateGga("GN", "000000.00")},
       {"2026-12-31 23:59:58.00", "2026-12-31 23:59:59.00", "2027-01-01 00:00:00.00"}},
      // A leap second is a real time of day.
      {"leap second", {FixDateRmc("GN", "235960.00", "A", "311216") + FixDateGga("GN", "000000.00")},
       {"2017-01-01 00:00:00.00"}},
  };
  for (const FixDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FixDateFixes(c.blocks), c.fixes);
  }
}

namespace {

// gpsd's date of each fix it reports, by the time of day as FixDateText
// writes it ("hh:mm:ss.ss").
std::map<std::string, std::string> GpsdecodeDates(const std::string& bytes) {
  std::map<std::string, std::string> dates;
  const std::string path = TempFile("fixdate.nmea");
  std::ofstream(path, std::ios::binary) << bytes;
  int rc = 0;
  const std::string json = RunCommand("gpsdecode -j < " + path, rc);
  std::remove(path.c_str());
  EXPECT_EQ(rc, 0);
  std::istringstream in(json);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("\"time\":\"");
    if (line.find("\"class\":\"TPV\"") == std::string::npos || at == std::string::npos) continue;
    const std::string iso = line.substr(at + 8, 23);  // yyyy-mm-ddThh:mm:ss.sss
    dates[iso.substr(11, 11)] = iso.substr(0, 10);
  }
  return dates;
}

std::string FixDateClock(int secondsOfDay) {
  const int s = (secondsOfDay + 86400) % 86400;
  char t[16];
  std::snprintf(t, sizeof t, "%02d%02d%02d.00", s / 3600, s / 60 % 60, s % 60);
  return t;
}

// The RMC date field of a second counted from 2027-01-01 00:00:00 UTC.
std::string FixDateDay(int seconds) { return seconds < 0 ? "311226" : "010127"; }

}  // namespace

// The same streams through gpsd: every fix the parser dates has gpsd's date
// for its second, and only a fix that no RMC went before is left undated.
TEST(FixDate, CarriedRmcDatesAgreeWithGpsd) {
  if (!HaveProgram("gpsdecode")) FAIL() << "gpsdecode (gpsd-tools) is missing";
  const std::string gsa = NmeaSentence("GPGSA,A,3,13,16,21,,,,,,,,,,1.05,0.64,0.83");
  struct Stream {
    const char* name;
    int from;  // the first GGA's second, counted as FixDateDay counts
    bool rmcBehind;
  };
  for (const Stream& st : {Stream{"RMC a second behind, at noon", -43200 - 10, true},
                           Stream{"RMC in a read after its GGA, at noon", -43200 - 10, false},
                           Stream{"RMC a second behind, across midnight", -10, true},
                           Stream{"RMC in a read after its GGA, across midnight", -10, false}}) {
    SCOPED_TRACE(st.name);
    std::vector<std::string> blocks;
    for (int s = st.from; s < st.from + 20; ++s) {
      if (st.rmcBehind) {
        blocks.push_back(FixDateRmc("GP", FixDateClock(s - 1), "A", FixDateDay(s - 1)) +
                         FixDateGga("GP", FixDateClock(s)) + gsa);
      } else {
        blocks.push_back(FixDateGga("GP", FixDateClock(s)) + gsa);
        blocks.push_back(FixDateRmc("GP", FixDateClock(s), "A", FixDateDay(s)));
      }
    }
    std::string all;
    for (const std::string& b : blocks) all += b;
    const auto gpsd = GpsdecodeDates(all);
    ASSERT_GE(gpsd.size(), 15u);
    const std::vector<std::string> fixes = FixDateFixes(blocks);
    ASSERT_EQ(fixes.size(), 20u);
    int dated = 0;
    for (size_t i = 0; i < fixes.size(); ++i) {
      const std::string date = fixes[i].substr(0, 10), time = fixes[i].substr(11);
      if (date == "0000-00-00") {
        EXPECT_TRUE(i == 0 && !st.rmcBehind) << fixes[i];
        continue;
      }
      ++dated;
      const auto it = gpsd.find(time);
      if (it != gpsd.end()) EXPECT_EQ(date, it->second) << time;
    }
    EXPECT_EQ(dated, st.rmcBehind ? 20 : 19);
  }
}

// An RMC sentence that damages nothing else: the satellites and positions of
// the fixes around it are as without it.
TEST(FixDate, RmcLeavesTheRestOfTheFixAsItWas) {
  const std::string with = FixDateRmc("GN", "132819.60", "A", "180320") + FixDateGga("GN", "132819.60") +
                           FixDateRmc("GN", "132819.70", "A", "180320") + FixDateGga("GN", "132819.70");
  const std::string without = FixDateGga("GN", "132819.60") + FixDateGga("GN", "132819.70");
  for (size_t block : {size_t{1}, size_t{17}, with.size()}) {
    SCOPED_TRACE(block);
    CGPSParse_NMEA a, b;
    std::vector<CGPSPositionData> fa, fb;
    Feed(a, with, block, [&] {
      CGPSPositionData d;
      if (a.GetGPSData(d, 0)) fa.push_back(d);
    });
    Feed(b, without, block, [&] {
      CGPSPositionData d;
      if (b.GetGPSData(d, 0)) fb.push_back(d);
    });
    ASSERT_EQ(fa.size(), 2u);
    ASSERT_EQ(fb.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(fa[i].Position.B, fb[i].Position.B);
      EXPECT_EQ(fa[i].Position.L, fb[i].Position.L);
      EXPECT_EQ(fa[i].PosType, fb[i].PosType);
      EXPECT_EQ(ClockText(fa[i].UTCTime), ClockText(fb[i].UTCTime));
      EXPECT_EQ(fa[i].UTCDate.Year, 2020);
    }
  }
}

namespace {

class RecordedDates : public ::testing::TestWithParam<const char*> {};

// The log cut into reads that each begin with a GGA line of a talker the
// parser takes positions from, as a receiver's second arrives when the port
// is read after a pause; with `atRmc` an RMC line begins a read too, as when
// a receiver's RMC reaches the port after its GGA was handed over.
std::vector<std::string> FixDateReadsFromGga(const std::string& log, bool atRmc = false) {
  std::vector<std::string> reads(1);
  for (size_t pos = 0; pos < log.size();) {
    size_t end = log.find('\n', pos);
    end = end == std::string::npos ? log.size() : end + 1;
    const std::string line = log.substr(pos, end - pos);
    const size_t dollar = line.rfind('$', line.find('*'));
    const std::string talker = dollar == std::string::npos ? "" : line.substr(dollar + 1, 2);
    const bool position = talker == "GP" || talker == "GN" || talker == "BD";
    if (position && (line.compare(dollar + 3, 4, "GGA,") == 0 || (atRmc && line.compare(dollar + 3, 4, "RMC,") == 0)) &&
        !reads.back().empty())
      reads.emplace_back();
    reads.back() += line;
    pos = end;
  }
  return reads;
}

// gpsd's date of each fix of a recorded log, by time of day.
std::map<std::string, std::string> RecordedGpsdDates(const std::string& base) {
  int rc;
  const std::string out = RunCommand(Python() + " " + PeerScript() + " chk " + base + ".log.chk", rc);
  EXPECT_EQ(rc, 0) << "python3 is needed to read gpsd's JSON";
  std::map<std::string, std::string> gpsdDate;
  for (const auto& w : Lines(out))
    if (w[0] == "TPV" && w.size() >= 7) gpsdDate[w[1]] = w[6];
  return gpsdDate;
}

std::string FixDateOnly(const CGPSPositionData& d) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.UTCDate.Year, d.UTCDate.Month, d.UTCDate.Day);
  return date;
}

}  // namespace

// Receivers that send no ZDA: every fix of a second that gpsd dates from
// the log's RMC carries gpsd's date.
TEST_P(RecordedDates, FixesWithoutZdaCarryGpsdsDate) {
  const std::string base = (platform::testing::SharedData() / "gpsd" / GetParam()).string();
  REQUIRE_DATA(base + ".log");
  const auto gpsdDate = RecordedGpsdDates(base);
  ASSERT_FALSE(gpsdDate.empty());

  const std::string log = StripComments(ReadFile(base + ".log"));
  ASSERT_EQ(log.find("ZDA,"), std::string::npos) << "a log without ZDA is wanted";
  CGPSParse_NMEA parser;
  int compared = 0;
  for (const std::string& read : FixDateReadsFromGga(log)) {
    Feed(parser, read, read.size(), [&] {
      CGPSPositionData d;
      if (!parser.GetGPSData(d, 0)) return;
      const auto it = gpsdDate.find(ClockText(d.UTCTime));
      if (it == gpsdDate.end()) return;
      EXPECT_EQ(FixDateOnly(d), it->second) << ClockText(d.UTCTime);
      ++compared;
    });
  }
  EXPECT_GT(compared, 0) << "no fix of the log at a second gpsd dated";
  RecordProperty("compared", compared);
}

// The same logs with every RMC in a read after its GGA's: each fix is dated
// by the RMC before it, with gpsd's date, once a good RMC has come.
TEST_P(RecordedDates, FixesWithRmcInALaterReadCarryGpsdsDate) {
  const std::string base = (platform::testing::SharedData() / "gpsd" / GetParam()).string();
  REQUIRE_DATA(base + ".log");
  const auto gpsdDate = RecordedGpsdDates(base);
  ASSERT_FALSE(gpsdDate.empty());

  const std::string log = StripComments(ReadFile(base + ".log"));
  CGPSParse_NMEA parser;
  int compared = 0;
  double previous = -1.0;  // the time of day of the fix before, -1 before the first
  bool dated = false;
  for (const std::string& read : FixDateReadsFromGga(log, true)) {
    Feed(parser, read, read.size(), [&] {
      CGPSPositionData d;
      if (!parser.GetGPSData(d, 0)) return;
      const double now = d.UTCTime.Hour * 3600.0 + d.UTCTime.Minute * 60.0 + d.UTCTime.Second;
      // Only the fixes before the first good RMC, or right after a gap in
      // the log (a recording spliced), have no date.
      const bool afterGap = previous < 0.0 || now - previous > 10.0;
      previous = now;
      if (d.UTCDate.Year == 0) {
        EXPECT_TRUE(!dated || afterGap) << "an undated fix: " << ClockText(d.UTCTime);
        return;
      }
      dated = true;
      const auto it = gpsdDate.find(ClockText(d.UTCTime));
      if (it == gpsdDate.end()) return;
      EXPECT_EQ(FixDateOnly(d), it->second) << ClockText(d.UTCTime);
      ++compared;
    });
  }
  EXPECT_GT(compared, 0) << "no fix of the log at a second gpsd dated";
  RecordProperty("compared", compared);
}

// GGA first (nmea-rtk, gpsdf, magellan315), RMC first (gr601-w, st-teseo,
// ublox-f9p-hpnmea, jl-micro-jlt), RMC after GGA with other lines between
// (gps-360, pharos-360), and a GLONASS GGA the parser does not read between
// them (sirfstarv-nmea).
INSTANTIATE_TEST_SUITE_P(Gpsd, RecordedDates,
                         ::testing::Values("nmea-rtk", "gpsdf", "magellan315", "gr601-w", "st-teseo-liv3f",
                                           "ublox-f9p-hpnmea", "jl-micro-jlt", "gps-360", "pharos-360",
                                           "sirfstarv-nmea"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
