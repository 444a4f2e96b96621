// A point stored from a receiver that sends GGA and RMC but no ZDA carries
// the date of its fix: the scripted receiver replays a real log epoch by
// epoch, a quick point is stored, and its Point and GPSCoordinate rows are
// read back with the sqlite3 shell. A log with ZDA keeps the ZDA's date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "RecordSupport.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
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

}  // namespace
