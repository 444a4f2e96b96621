// A point stored from a receiver that sends GGA and RMC but no ZDA carries
// the date of its fix: the scripted receiver replays a real log epoch by
// epoch, a quick point is stored, and its Point and GPSCoordinate rows are
// read back with the sqlite3 shell. A log with ZDA keeps the ZDA's date.
// Receivers that stamp RMC with the second before their GGA, or whose RMC
// comes in a read after the GGA, date their fixes too, across midnight as
// well: the stored rows, the local date and the stakeout bar's time cell
// against gpsdecode's dates of the same bytes.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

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

std::string RmcDateSentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char ch : body) sum ^= ch;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return "$" + body + tail;
}

// A UTC second as seconds since 1970, and its sentence fields.
std::string ClockField(time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string RmcOf(time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char date[8];
  std::snprintf(date, sizeof date, "%02d%02d%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
  return RmcDateSentence("GPRMC," + ClockField(t) + ",A,3130.00000,N,11703.00000,E,0.02,0.0," + date + ",,,D");
}

std::string GgaOf(time_t t) {
  return RmcDateSentence("GPGGA," + ClockField(t) + ",3130.00000,N,11703.00000,E,4,14,0.7,12.345,M,3.210,M,1.0,0001");
}

std::string GsaLine() { return RmcDateSentence("GPGSA,A,3,02,05,13,15,18,20,24,29,,,,,1.2,0.7,1.0"); }

time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return timegm(&tm);
}

struct RmcStream {
  const char* name;
  time_t first;             // the first GGA's second
  bool rmcBehind;           // RMC of the second before in the GGA's read; else RMC in a read after its GGA
  std::vector<int> stored;  // epochs (from 0) after which a quick point is stored
};

void PrintTo(const RmcStream& c, std::ostream* os) { *os << c.name; }

class RecordRmcDateTest : public rectest::RecordTest, public ::testing::WithParamInterface<RmcStream> {
 protected:
  void SetUp() override {
    rectest::RecordTest::SetUp();
    if (HasFatalFailure()) return;
    WorkOption option = frame_->m_Project.GetWorkOption();
    option.Zone = 8;
    frame_->m_Project.SetWorkOption(option);
  }

  // One read of the receiver's port: the bytes written at once to the
  // receiver's end of the line, taken in by the frame (a fix when they hold
  // a GGA) before anything else is written.
  void Read(const std::string& bytes, bool fix) {
    const size_t fixes = view_->fixes.size();
    const size_t from = view_->received.size();
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(peer_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      ASSERT_TRUE(n < 0 && errno == EAGAIN) << "writing to the receiver's end: " << std::strerror(errno);
      pollfd writable{peer_, POLLOUT, 0};
      ASSERT_EQ(::poll(&writable, 1, 10000), 1) << "the receiver's end stays full";
    }
    ASSERT_TRUE(uitest::PumpUntil(
        [&] {
          return view_->received.find(bytes, from) != std::string::npos && (!fix || view_->fixes.size() > fixes) &&
                 !frame_->m_GPSManage.GetGPSParse()->HasCompleteLine();
        },
        10000));
  }

  int peer_ = -1;
};

// gpsd's date of each second it reports a fix for ("hhmmss" -> "yyyymmdd").
std::map<std::string, std::string> GpsdecodeDates(const std::string& bytes) {
  platform::testing::TempDir dir;
  std::ofstream(dir / "stream.nmea", std::ios::binary) << bytes;
  int status = -1;
  const std::string json =
      platform::testing::RunCommand("gpsdecode -j < '" + (dir / "stream.nmea").string() + "'", &status);
  EXPECT_EQ(status, 0);
  std::map<std::string, std::string> dates;
  std::istringstream in(json);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("\"time\":\"");
    if (line.find("\"class\":\"TPV\"") == std::string::npos || at == std::string::npos) continue;
    const std::string iso = line.substr(at + 8, 19);  // yyyy-mm-ddThh:mm:ss
    dates[iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2)] =
        iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
  }
  return dates;
}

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
      reads.emplace_back(RmcOf(t - 1) + GgaOf(t) + GsaLine(), true);
    } else {
      reads.emplace_back(GgaOf(t) + GsaLine(), true);
      reads.emplace_back(RmcOf(t), false);
    }
  }
  std::string all;
  for (const auto& r : reads) all += r.first;
  const auto gpsd = GpsdecodeDates(all);
  while (reads.size() > static_cast<size_t>(c.rmcBehind ? epochs : 2 * epochs)) reads.pop_back();

  OpenReceiver({"--duration", "120"});
  peer_ = pty_->OpenPeer();
  ASSERT_GE(peer_, 0);
  std::vector<std::string> ids;
  int epoch = -1;
  for (const auto& [bytes, gga] : reads) {
    Read(bytes, gga);
    if (!gga) continue;
    ++epoch;
    if (std::find(c.stored.begin(), c.stored.end(), epoch) == c.stored.end()) continue;

    const time_t t = c.first + epoch;
    const std::string clock = ClockField(t);
    ASSERT_EQ(gpsd.count(clock), 1u) << "gpsdecode reports no fix at " << clock;
    const std::string id = gpsd.at(clock) + "_" + clock + ".00";
    ids.push_back(id);
    // The fix's local date and time (zone 8) as the frame shows them.
    std::tm local{};
    const time_t shifted = t + 8 * 3600;
    gmtime_r(&shifted, &local);
    char date[16], cell[32];
    std::snprintf(date, sizeof date, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(cell, sizeof cell, "时间:%02d:%02d:%.2f", local.tm_hour, local.tm_min,
                  static_cast<double>(local.tm_sec));
    EXPECT_EQ(CPointManage::GPSRowID(frame_->m_CurrentPosition.UTCDate, frame_->m_CurrentPosition.UTCTime).ToUtf8(),
              id);
    EXPECT_EQ(frame_->m_StatusText[PositionStatusText::LocalDate].ToUtf8(), date) << clock;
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
    ::testing::Values(RmcStream{"RmcSecondBehind", Utc(2025, 10, 26, 23, 1, 49), true, {0, 1}},
                      RmcStream{"RmcInLaterRead", Utc(2025, 10, 26, 23, 1, 49), false, {1, 2}},
                      RmcStream{"RmcSecondBehindAcrossMidnight", Utc(2026, 12, 31, 23, 59, 57), true, {2, 3, 4}},
                      RmcStream{"RmcInLaterReadAcrossMidnight", Utc(2026, 12, 31, 23, 59, 57), false, {2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
