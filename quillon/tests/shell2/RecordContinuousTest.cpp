// Continuous points stored fix by fix from a 10 Hz RTK recording fed to the
// frame: by time and by distance step, paused, averaged over several fixes
// (checked with numpy), after a failed insert, and across midnight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "RecordSupport.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "shell/FixFields.h"

namespace {

using platform::testing::RunCommand;
using rectest::LooseCondition;

class RecordContinuousTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    rectest::RecordTest::SetUp();
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
    cs.ProjectPar.Type = 0;
    cs.ProjectPar.CentralMeridian = -93.0 * 0.017453292519943295;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 0.9996;
    frame_->ApplyCoordinateSystemParameter(cs);
    Config_GPSParameter par;
    par.InstrumentType = 0;
    frame_->m_GPSConfig.SetGPSParameter(par);
    ASSERT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
  }
  // The recording fed from its second epoch on, its first taken as the
  // run's first stored point.
  void Run(const std::string& bytes, int state) {
    // Line by line until the first fix comes out.
    size_t second = 0;
    while (!frame_->m_CurrentPosition.Valid && second < bytes.size()) {
      const size_t end = bytes.find('\n', second);
      const size_t next = end == std::string::npos ? bytes.size() : end + 1;
      Feed(bytes.substr(second, next - second));
      second = next;
    }
    ASSERT_TRUE(frame_->m_CurrentPosition.Valid);
    frame_->m_LastStoredPosition = frame_->m_CurrentPosition;
    first_ = CPointManage::GPSRowID(frame_->m_CurrentPosition.UTCDate, frame_->m_CurrentPosition.UTCTime).ToUtf8();
    frame_->m_nContinuousState = state;
    Feed(bytes.substr(second));
  }
  // Point rows in order: GPSID, North, East, Height per line.
  std::string Points() { return Sql("select GPSID, North, East, Height from Point order by ID;"); }
  // Seconds of the day of each GPS ID, the first stored point's first.
  std::vector<double> Times(const std::string& points) {
    std::vector<double> out{TimeOf(first_)};
    std::istringstream in(points);
    for (std::string line; std::getline(in, line);) out.push_back(TimeOf(line.substr(0, line.find('|'))));
    return out;
  }
  static double TimeOf(const std::string& id) {
    const std::string t = id.substr(id.find('_') + 1);
    return std::stoi(t.substr(0, 2)) * 3600.0 + std::stoi(t.substr(2, 2)) * 60.0 + std::stod(t.substr(4));
  }
  std::string first_;
};

TEST_F(RecordContinuousTest, TimeStepStoresFixesFiveSecondsApart) {
  const std::string log = rectest::SharedLog("nmea-rtk.log");
  REQUIRE_DATA(platform::testing::SharedData() / "gpsd" / "nmea-rtk.log");
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(0, 5.0));
  Run(log, 1);
  frame_->m_PointManage.Close();
  const std::string points = Points();
  const auto times = Times(points);
  ASSERT_GE(times.size(), 3u) << points;
  // Each point is the first fix at least five seconds after the one before
  // (the recording has a gap of ten minutes).
  std::vector<double> fixTimes;
  for (const CGPSPositionData& f : view_->fixes)
    fixTimes.push_back(TimeOf(CPointManage::GPSRowID(f.UTCDate, f.UTCTime).ToUtf8()));
  for (size_t i = 1; i < times.size(); ++i) {
    const auto due = std::find_if(fixTimes.begin(), fixTimes.end(),
                                  [&](double t) { return t >= times[i - 1] + 5.0 - 1e-6; });
    ASSERT_NE(due, fixTimes.end());
    EXPECT_DOUBLE_EQ(times[i], *due) << points;
  }
  // Every point was told to the view, and each carries the run's names.
  EXPECT_EQ(view_->points.size(), times.size() - 1);
  EXPECT_EQ(Sql("select NAME, CODE, PointType, CoordinateType from Point where ID=1;"), "C1||1|0\n");
  EXPECT_EQ(Sql("select NAME from Point where ID=2;"), "C2\n");
  EXPECT_EQ(Sql("select count(*) from GPSCoordinate where RecordMode=3;"), std::to_string(times.size() - 1) + "\n");
  EXPECT_EQ(Sql("select count(*) from GPSBackup where Sub_Total=1;"), std::to_string(times.size() - 1) + "\n");
}

TEST_F(RecordContinuousTest, DistanceStepStoresPointsFiveMetresApartByNumpy) {
  const std::string log = rectest::SharedLog("nmea-rtk.log");
  REQUIRE_DATA(platform::testing::SharedData() / "gpsd" / "nmea-rtk.log");
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(1, 5.0));
  Run(log, 1);
  frame_->m_PointManage.Close();
  const std::string points = Points();
  ASSERT_GE(std::count(points.begin(), points.end(), '\n'), 1) << points;
  // The first stored point's grid position leads the rows.
  const CGPSPositionData& f0 = view_->fixes.front();
  char head[128];
  std::snprintf(head, sizeof head, "x|%.6f|%.6f|%.6f\n", f0.Grid.x, f0.Grid.y, f0.Grid.h);
  const std::string table = std::string(head) + points;
  int status = -1;
  const std::string out = RunCommand(
      "printf '%s' '" + table +
          "' | python3 -c \"import sys, numpy as np\n"
          "p=np.array([[float(v) for v in l.split('|')[1:]] for l in sys.stdin if l.strip()])\n"
          "d=np.linalg.norm(np.diff(p,axis=0),axis=1)\n"
          "print(int((d>=5.0-1e-4).all()), len(d))\"",
      &status);
  ASSERT_EQ(status, 0) << "python3 with numpy is needed";
  EXPECT_EQ(out.substr(0, 1), "1") << table;
}

TEST_F(RecordContinuousTest, PausedRunStoresNothing) {
  const std::string log = rectest::SharedLog("nmea-rtk.log");
  REQUIRE_DATA(platform::testing::SharedData() / "gpsd" / "nmea-rtk.log");
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(0, 1.0));
  Run(log, 2);
  EXPECT_TRUE(view_->points.empty());
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select count(*) from Point;"), "0\n");
}

// Averaging over three fixes: each point is numpy's mean of the three fixes
// ending at the one whose time its GPS ID carries.
TEST_F(RecordContinuousTest, SmoothNumberThreeStoresTheMeanOfThreeFixes) {
  const std::string log = rectest::SharedLog("nmea-rtk.log");
  REQUIRE_DATA(platform::testing::SharedData() / "gpsd" / "nmea-rtk.log");
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(0, 2.0, 3));
  Run(log, 1);
  frame_->m_PointManage.Close();
  const std::string points = Points();
  ASSERT_GE(std::count(points.begin(), points.end(), '\n'), 3) << points;
  std::string fixes;
  for (const CGPSPositionData& f : view_->fixes) {
    char line[160];
    std::snprintf(line, sizeof line, "%s|%.9f|%.9f|%.9f\n",
                  CPointManage::GPSRowID(f.UTCDate, f.UTCTime).ToUtf8().c_str(), f.Grid.x, f.Grid.y, f.Grid.h);
    fixes += line;
  }
  platform::testing::TempDir dir;
  std::ofstream(dir / "fixes.txt") << fixes;
  std::ofstream(dir / "points.txt") << points;
  int status = -1;
  const std::string out = RunCommand(
      "python3 -c \"import sys, numpy as np\n"
      "rows=lambda f:[l.strip().split('|') for l in open(f) if l.strip()]\n"
      "fx=rows(sys.argv[1]); ids=[r[0] for r in fx]; g=np.array([[float(v) for v in r[1:]] for r in fx])\n"
      "bad=0\n"
      "for r in rows(sys.argv[2]):\n"
      "  i=ids.index(r[0]); m=g[i-2:i+1].mean(axis=0)\n"
      "  bad+=int(np.abs(m-np.array([float(v) for v in r[1:]])).max()>2e-6)\n"
      "print(bad)\" '" +
          (dir / "fixes.txt").string() + "' '" + (dir / "points.txt").string() + "'",
      &status);
  ASSERT_EQ(status, 0) << "python3 with numpy is needed";
  EXPECT_EQ(out, "0\n") << points;
}

// A trigger refuses the first continuous point: none of its rows stay, the
// transaction is ended, and the next point commits.
TEST_F(RecordContinuousTest, StoreAfterAFailedOneCommits) {
  const std::string log = rectest::SharedLog("nmea-rtk.log");
  REQUIRE_DATA(platform::testing::SharedData() / "gpsd" / "nmea-rtk.log");
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(0, 3.0));
  AlterDataFile(
      "create table Block(x); insert into Block values(1);"
      "create trigger refuse before insert on Stakeout when exists(select 1 from Block) "
      "begin select raise(abort, 'refused'); end;");
  Run(log, 1);
  ASSERT_TRUE(view_->points.empty());
  AlterDataFile("delete from Block;");
  // The recording again from its start, a day later: every point is due anew.
  std::string again = log;
  for (size_t p = again.find(",180320,"); p != std::string::npos; p = again.find(",180320,", p + 1))
    again.replace(p, 8, ",190320,");
  // The checksums of the changed sentences no longer hold: mend them.
  std::string mended;
  std::istringstream lines(again);
  for (std::string line; std::getline(lines, line);) {
    const size_t star = line.find('*');
    if (line.size() > 1 && line[0] == '$' && star != std::string::npos) {
      unsigned sum = 0;
      for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", sum);
      line = line.substr(0, star + 1) + hex;
    }
    mended += line + "\n";
  }
  frame_->m_LastStoredPosition = frame_->m_CurrentPosition;
  Feed(mended);
  ASSERT_FALSE(view_->points.empty());
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select count(*) from Point where GPSID like '20200318%';"), "0\n");
  EXPECT_EQ(Sql("select count(*) from GPSCoordinate where ID like '20200318%';"), "0\n");
  const std::string stored = Sql("select count(*) from Point;");
  EXPECT_EQ(stored, std::to_string(view_->points.size()) + "\n");
  EXPECT_EQ(Sql("select count(*) from Stakeout;"), stored);
}

// A receiver's clock passing 00:00 UTC: the time step keeps counting.
TEST_F(RecordContinuousTest, TimeStepKeepsStoringAcrossMidnight) {
  std::string bytes;
  const auto sentence = [&](const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    bytes += "$" + body + tail;
  };
  for (int s = -10; s <= 40; ++s) {
    const int t = (s + 86400) % 86400;
    char hms[16], body[160];
    std::snprintf(hms, sizeof hms, "%02d%02d%02d.00", t / 3600, t / 60 % 60, t % 60);
    const char* date = s < 0 ? "311226" : "010127";
    std::snprintf(body, sizeof body, "GPZDA,%s,%s,00,00", hms, s < 0 ? "31,12,2026" : "01,01,2027");
    sentence(body);
    std::snprintf(body, sizeof body, "GNGGA,%s,4134.49795,N,09345.03431,W,4,12,0.9,278.161,M,-31.442,M,1.0,0133",
                  hms);
    sentence(body);
    std::snprintf(body, sizeof body, "GNRMC,%s,A,4134.49795,N,09345.03431,W,0.0,0.0,%s,,,D", hms, date);
    sentence(body);
  }
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(0, 5.0));
  Run(bytes, 1);
  frame_->m_PointManage.Close();
  const std::string points = Points();
  EXPECT_EQ(Sql("select GPSID from Point order by ID limit 6;"),
            "20261231_235955.00\n20270101_000000.00\n20270101_000005.00\n20270101_000010.00\n"
            "20270101_000015.00\n20270101_000020.00\n")
      << points;
}

}  // namespace
