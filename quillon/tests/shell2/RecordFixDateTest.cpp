// A point stored from a receiver that sends GGA and RMC but no ZDA carries
// the date of its fix: the scripted receiver replays a real log epoch by
// epoch, a quick point is stored, and its Point and GPSCoordinate rows are
// read back with the sqlite3 shell. A log with ZDA keeps the ZDA's date.
// Receivers that stamp RMC with the second before their GGA, or whose RMC
// comes in a read after the GGA, date their fixes too, across midnight as
// well: the stored rows, the local date and the stakeout bar's time cell
// against gpsdecode's dates of the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "RecordSupport.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/InfoBarStakeoutPointDlg.h"
#include "support/UiHarness.h"

namespace {

struct DatedLog {
  const char* log;
  const char* date;  // the log's own UTC date, yyyy-mm-dd
};

void PrintTo(const DatedLog& c, std::ostream* os) { *os << c.log; }

class RecordFixDateTest : public rectest::RecordTest, public ::testing::WithParamInterface<DatedLog> {
 protected:
  // The receiver's next epoch, taken in by the frame as a fix with every
  // line it brought parsed.
  void NextEpoch() {
    const size_t before = view_->fixes.size();
    ASSERT_EQ(frame_->m_GPSManage.m_Port.WritePort(CString(u"#next")), 1);
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return view_->fixes.size() > before && !frame_->m_GPSManage.GetGPSParse()->HasCompleteLine(); },
        10000))
        << receiver_->LineLog();
  }
};

TEST_P(RecordFixDateTest, StoredPointCarriesTheDateOfItsFix) {
  GEO_REQUIRE_PEER("sqlite3");
  const DatedLog& c = GetParam();
  REQUIRE_DATA(platform::testing::SharedData() / "gpsd" / c.log);
  platform::testing::TempDir dir;
  std::ofstream(dir / "replay.nmea", std::ios::binary) << rectest::SharedLog(c.log);
  OpenReceiver({"--replay", (dir / "replay.nmea").string(), "--step", "#next", "--duration", "120"});
  NextEpoch();
  NextEpoch();
  const CGPSPositionData fix = frame_->m_CurrentPosition;
  {
    platform::testing::MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2));
    EXPECT_TRUE(boxes.Texts().empty());
  }
  frame_->m_PointManage.Close();

  std::string day(c.date);
  day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%05.2f", fix.UTCTime.Hour, fix.UTCTime.Minute, fix.UTCTime.Second);
  EXPECT_EQ(Sql("select GPSID from Point;"), day + "_" + time + "\n");
  EXPECT_EQ(Sql("select ID, UTCDate from GPSCoordinate;"), day + "_" + time + "|" + c.date + "\n");
}

INSTANTIATE_TEST_SUITE_P(Logs, RecordFixDateTest,
                         ::testing::Values(DatedLog{"ublox-f9p-hpnmea.log", "2021-12-23"},
                                           DatedLog{"ublox-zed-f9p-nmea.log", "2019-04-12"}),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "WithoutZda" : "WithZda");
                         });

// ---- receivers whose RMC is of another second than their GGA --------------

// A receiver's read of one second: its RMC (a good one with the date), or
// its GGA with the GSA after it.
std::string RmcOf(time_t t) { return rectest::Rmc(rectest::ClockField(t), "A", "0.02,0.0", rectest::DateField(t)); }
std::string GgaOf(time_t t) { return rectest::Gga(rectest::ClockField(t)) + rectest::Gsa(); }

struct RmcStream {
  const char* name;
  time_t first;             // the first GGA's second
  bool rmcBehind;           // RMC of the second before in the GGA's read; else RMC in a read after its GGA
  std::vector<int> stored;  // epochs (from 0) after which a quick point is stored
};

void PrintTo(const RmcStream& c, std::ostream* os) { *os << c.name; }

class RecordRmcDateTest : public rectest::ZonedRecordTest, public ::testing::WithParamInterface<RmcStream> {};

TEST_P(RecordRmcDateTest, StoredRowsAndTimeCellCarryTheDateOfTheFix) {
  GEO_REQUIRE_PEER("sqlite3");
  GEO_REQUIRE_PEER("gpsdecode");
  const RmcStream& c = GetParam();
  // The reads up to the last epoch stored; gpsd reports an epoch once the
  // next has begun, so it is given one more.
  const int epochs = *std::max_element(c.stored.begin(), c.stored.end()) + 1;
  std::vector<std::pair<std::string, bool>> reads;  // bytes, with a GGA
  for (int e = 0; e <= epochs; ++e) {
    const time_t t = c.first + e;
    if (c.rmcBehind) {
      reads.emplace_back(RmcOf(t - 1) + GgaOf(t), true);
    } else {
      reads.emplace_back(GgaOf(t), true);
      reads.emplace_back(RmcOf(t), false);
    }
  }
  std::string all;
  for (const auto& r : reads) all += r.first;
  const auto gpsd = rectest::GpsdecodeDates(all);
  while (reads.size() > static_cast<size_t>(c.rmcBehind ? epochs : 2 * epochs)) reads.pop_back();

  OpenReceiver({"--duration", "120"});
  OpenPeer();
  std::vector<std::string> ids;
  int epoch = -1;
  for (const auto& [bytes, gga] : reads) {
    PeerRead(bytes, gga);
    if (!gga) continue;
    ++epoch;
    if (std::find(c.stored.begin(), c.stored.end(), epoch) == c.stored.end()) continue;

    const time_t t = c.first + epoch;
    const std::string clock = rectest::ClockField(t);
    ASSERT_EQ(gpsd.count(clock), 1u) << "gpsdecode reports no fix at " << clock;
    const std::string id = gpsd.at(clock) + "_" + clock + ".00";
    ids.push_back(id);
    // The fix's local date and time as the frame shows them.
    std::tm local{};
    const time_t shifted = Local(t);
    gmtime_r(&shifted, &local);
    char cell[32];
    std::snprintf(cell, sizeof cell, "时间:%02d:%02d:%.2f", local.tm_hour, local.tm_min,
                  static_cast<double>(local.tm_sec));
    EXPECT_EQ(CPointManage::GPSRowID(frame_->m_CurrentPosition.UTCDate, frame_->m_CurrentPosition.UTCTime).ToUtf8(),
              id);
    EXPECT_EQ(frame_->m_StatusText[PositionStatusText::LocalDate].ToUtf8(), rectest::RowDate(shifted)) << clock;
    EXPECT_EQ(frame_->m_wndStakeoutPointBar.FormatItem(8).ToUtf8(), cell) << clock;
    platform::testing::MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2)) << clock;
    EXPECT_TRUE(boxes.Texts().empty()) << clock;
  }
  frame_->m_PointManage.Close();

  std::string points, rows;
  for (const std::string& id : ids) {
    points += id + "\n";
    rows += id + "|" + id.substr(0, 4) + "-" + id.substr(4, 2) + "-" + id.substr(6, 2) + "\n";
  }
  EXPECT_EQ(Sql("select GPSID from Point order by ID;"), points);
  EXPECT_EQ(Sql("select GPSID from Stakeout order by rowid;"), points);
  EXPECT_EQ(Sql("select ID, UTCDate from GPSCoordinate order by rowid;"), rows);
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, RecordRmcDateTest,
    ::testing::Values(
        RmcStream{"RmcSecondBehind", rectest::Utc(2025, 10, 26, 23, 1, 49), true, {0, 1}},
        RmcStream{"RmcInLaterRead", rectest::Utc(2025, 10, 26, 23, 1, 49), false, {1, 2}},
        RmcStream{"RmcSecondBehindAcrossMidnight", rectest::Utc(2026, 12, 31, 23, 59, 57), true, {2, 3, 4}},
        RmcStream{"RmcInLaterReadAcrossMidnight", rectest::Utc(2026, 12, 31, 23, 59, 57), false, {2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
