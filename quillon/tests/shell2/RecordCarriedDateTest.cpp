// A fix that no sentence of its own dates is stored with the right day or
// none, never with a day carried blindly from the fix before. The test
// writes a receiver's reads to its end of the line, stores a quick point
// after each, and reads the GPSCoordinate rows back with the sqlite3 shell:
// an RMC that is void (no date) across midnight or for 40 s within a day,
// and a receiver whose RMC of the first second comes in a read after its
// GGA. Where gpsdecode dates a second from the same bytes, the row must have
// its date once the sentence that dates it has arrived; elsewhere the true
// day or none. An undated row keeps its local time of day.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "RecordSupport.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "project/Project.h"

namespace record_carried_date {

using rectest::ClockField;
using rectest::Gsa;
using rectest::Utc;

std::string Gga(time_t t) { return rectest::Gga(ClockField(t) + ".00"); }

// An RMC with status A and its date, or void: status V without a date.
std::string Rmc(time_t t, bool good) {
  return rectest::Rmc(ClockField(t) + ".00", good ? "A" : "V", "0.02,0.0", good ? rectest::DateField(t) : "");
}

struct Case {
  const char* name;
  time_t first;     // the first epoch's second
  int epochs;
  time_t voidFrom;  // RMC void from this second
  time_t voidTo;    // to this one, both included
  bool rmcInLaterRead;  // GGA in one read, the RMC of its second in the next; else RMC then GGA in one
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Read {
  std::string bytes;
  bool fix;      // holds a GGA
  time_t epoch;  // the second of the fix current after it
  bool dated;    // the fix's own dating sentence has arrived by then
};

std::vector<Read> Reads(const Case& c) {
  std::vector<Read> out;
  for (int e = 0; e < c.epochs; ++e) {
    const time_t t = c.first + e;
    const bool good = t < c.voidFrom || t > c.voidTo;
    if (c.rmcInLaterRead) {
      out.push_back({Gga(t) + Gsa(), true, t, false});
      out.push_back({Rmc(t, good), false, t, good});
    } else {
      out.push_back({Rmc(t, good) + Gga(t) + Gsa(), true, t, good});
    }
  }
  return out;
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  for (std::string f; std::getline(in, f, '|');) out.push_back(f);
  return out;
}

class RecordCarriedDateTest : public rectest::ZonedRecordTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RecordCarriedDateTest, RowsHaveTheDayOfTheirFixOrNone) {
  GEO_REQUIRE_PEER("sqlite3");
  GEO_REQUIRE_PEER("gpsdecode");
  const Case& c = GetParam();
  const std::vector<Read> reads = Reads(c);
  std::string all;
  for (const Read& r : reads) all += r.bytes;
  // gpsd reports an epoch once the next has begun: one more second for it.
  all += Rmc(c.first + c.epochs, true) + Gga(c.first + c.epochs);
  const auto gpsd = rectest::GpsdecodeDates(all);

  OpenReceiver({"--duration", "120"});
  OpenPeer();
  for (const Read& r : reads) {
    PeerRead(r.bytes, r.fix);
    platform::testing::MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2)) << ClockField(r.epoch);
    EXPECT_TRUE(boxes.Texts().empty()) << ClockField(r.epoch);
  }
  frame_->m_PointManage.Close();

  std::istringstream rows(
      Sql("select ID, UTCDate, UTCTime, LocalDate, LocalTime from GPSCoordinate order by rowid;"));
  size_t i = 0;
  int gpsdDated = 0, undated = 0;
  for (std::string row; std::getline(rows, row); ++i) {
    SCOPED_TRACE(row);
    ASSERT_LT(i, reads.size()) << "more rows than points stored";
    const Read& r = reads[i];
    const std::vector<std::string> f = Fields(row);
    ASSERT_EQ(f.size(), 5u);
    const std::string clock = ClockField(r.epoch);
    const auto known = gpsd.find(clock);
    if (known != gpsd.end())
      ASSERT_EQ(known->second + "_" + clock + ".00", rectest::GpsId(r.epoch))
          << "the test's own clock against gpsdecode";
    const bool isDated = f[0].rfind("00000_", 0) != 0;
    if (r.dated && known != gpsd.end()) {
      EXPECT_TRUE(isDated) << "gpsdecode dates " << clock;
      ++gpsdDated;
    }
    if (isDated) {
      EXPECT_EQ(f[0], rectest::GpsId(r.epoch));
      EXPECT_EQ(f[1], rectest::RowDate(r.epoch));
      EXPECT_EQ(f[3], rectest::RowDate(Local(r.epoch)));
    } else {
      ++undated;
      EXPECT_EQ(f[0], rectest::GpsId(r.epoch, false));
      EXPECT_EQ(f[1], "0-00-00");
      EXPECT_EQ(f[3], "00-00-00");
    }
    EXPECT_EQ(f[2], rectest::RowTime(r.epoch));
    EXPECT_EQ(f[4], rectest::RowTime(Local(r.epoch))) << "the local time of day, dated or not";
  }
  EXPECT_EQ(i, reads.size()) << "a row for every point stored";
  EXPECT_GT(gpsdDated, 0) << "gpsdecode dated no fix of the stream";
  RecordProperty("undated", undated);
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, RecordCarriedDateTest,
    ::testing::Values(Case{"RmcVoidAcrossMidnight", Utc(2025, 12, 31, 23, 59, 45), 41,
                           Utc(2025, 12, 31, 23, 59, 50), Utc(2026, 1, 1, 0, 0, 20), false},
                      Case{"RmcVoidWithinADay", Utc(2025, 10, 26, 10, 0, 0), 51, Utc(2025, 10, 26, 10, 0, 5),
                           Utc(2025, 10, 26, 10, 0, 44), false},
                      Case{"RmcInALaterReadFromTheFirstFix", Utc(2025, 10, 26, 3, 1, 29), 3, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace record_carried_date
