// Recomputing a data file after the coordinate system changed: every point
// type against PROJ's cs2cs on the stored coordinates, the validity date of
// a protected system, and a refused row that must leave the file as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "RefreshSupport.h"
#include "geodesy_support/Peers.h"
#include "project/PointManage.h"

namespace {

using platform::testing::MessageBoxRecorder;
using refreshtest::GaussProj;
using refreshtest::GaussSystem;

SYSTEMTIME Day(int year, int month, int day) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  return t;
}

class RefreshDataFileTest : public refreshtest::RefreshFrameTest {
 protected:
  // A point of the type with geodetic coordinates and the grid of the
  // system in force.
  PointData MakePoint(int type, int coordinateType, double lat, double lon, double alt) {
    PointData p;
    p.NAME.Format(u"P%d", ++serial_);
    p.PointType = type;
    p.CoordinateType = coordinateType;
    p.Latitude = lat;
    p.Longitude = lon;
    p.Altitude = alt;
    xyhCoord grid;
    frame_->m_CoordinateConvert.BLHToxyh(BLHCoord{lat, lon, alt}, grid);
    p.North = grid.x;
    p.East = grid.y;
    p.Height = grid.h;
    return p;
  }
  GPSCoordinateData Fix(int year, int month, int day) {
    GPSCoordinateData g;
    ++serial_;
    g.Position.Position = BLHCoord{30.5, 114.2, 40.0};
    g.Position.UTCDate = DateData{year, month, day};
    g.Position.UTCTime = TimeData{1, serial_ / 60, static_cast<double>(serial_ % 60)};
    return g;
  }
  // One line per point: ID, type, coordinate type and the six coordinates.
  std::vector<std::vector<double>> Rows() {
    return geotest::ParseRows(
        Sql("select ID,PointType,CoordinateType,printf('%.12f %.12f %.6f %.6f %.6f %.6f',Latitude,Longitude,"
            "Altitude,North,East,Height) from Point order by ID"));
  }
  int serial_ = 0;
};

TEST_F(RefreshDataFileTest, EveryPointTypeFollowsTheNewSystemAsCs2csComputesIt) {
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("sqlite3");
  ASSERT_TRUE(frame_->m_PointManage.BeginTransaction());
  for (int i = 0; i < 7000; ++i) {
    const int type = i % 7;  // assistant, survey, control, input, calculated, stakeout, screen
    const int n = i / 7;
    // Control and assistant points half from geodetic, half from grid
    // coordinates; survey points always geodetic, the others grid.
    const int coordinateType = type == POINTTYPE_SURVEY ? 1 : (type == 0 || type == 2) ? n % 2 : 0;
    AddPoint(MakePoint(type, coordinateType, 30.0 + (n % 97) * 0.0103, 113.1 + (n % 89) * 0.0311, 15.0 + (n % 13) * 37.5));
  }
  ASSERT_TRUE(frame_->m_PointManage.CommitTransaction());
  const auto before = Rows();
  ASSERT_EQ(before.size(), 7000u);

  const std::string plane = GaussProj(114.5, 0.9999);
  frame_->ApplyCoordinateSystemParameter(GaussSystem(114.5, 0.9999));
  MessageBoxRecorder boxes;
  EXPECT_TRUE(frame_->RefreshDataFile());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(view_->actions, std::vector<LPARAM>{3});
  EXPECT_NE(LogText().find("刷新数据文件Survey.PD成功！"), std::string::npos);

  const auto after = Rows();
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::string> geodetic, grid;
  std::vector<size_t> geodeticRows, gridRows;
  for (size_t i = 0; i < after.size(); ++i) {
    const auto& b = before[i];
    const auto& a = after[i];
    ASSERT_EQ(a.size(), 9u);
    const int type = static_cast<int>(a[1]);
    if (type == POINTTYPE_ASSISTANT) {
      EXPECT_EQ(a, b) << "an assistant point keeps its coordinates, row " << i;
    } else if (type == POINTTYPE_SURVEY || a[2] == 1) {
      for (int k = 3; k < 6; ++k) EXPECT_EQ(a[k], b[k]) << "geodetic coordinates kept, row " << i;
      geodetic.push_back(geotest::Num(a[4]) + " " + geotest::Num(a[3]) + " " + geotest::Num(a[5]));
      geodeticRows.push_back(i);
    } else {
      for (int k = 6; k < 9; ++k) EXPECT_EQ(a[k], b[k]) << "grid coordinates kept, row " << i;
      grid.push_back(geotest::Num(a[7]) + " " + geotest::Num(a[6]) + " " + geotest::Num(a[8]));
      gridRows.push_back(i);
    }
  }
  ASSERT_EQ(geodetic.size(), 1000u + 500u);  // survey points, half the control points
  ASSERT_EQ(grid.size(), 500u + 4 * 1000u);
  const auto forward = geotest::RunPeer("cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " + plane, geodetic);
  ASSERT_EQ(forward.size(), geodetic.size());
  for (size_t j = 0; j < forward.size(); ++j) {
    const auto& a = after[geodeticRows[j]];
    EXPECT_NEAR(a[6], forward[j][1], 1e-4) << "north, row " << geodeticRows[j];
    EXPECT_NEAR(a[7], forward[j][0], 1e-4) << "east, row " << geodeticRows[j];
    EXPECT_NEAR(a[8], forward[j][2], 1e-6) << "height, row " << geodeticRows[j];
  }
  // Points entered as grid coordinates get the geodetic ones of the new
  // system, so that maps and geodetic exports agree with their grid.
  const auto inverse = geotest::RunPeer("cs2cs -f %.12f " + plane + " +to +proj=longlat +ellps=WGS84", grid);
  ASSERT_EQ(inverse.size(), grid.size());
  for (size_t j = 0; j < inverse.size(); ++j) {
    const auto& a = after[gridRows[j]];
    EXPECT_NEAR(a[3], inverse[j][1], 1e-9) << "latitude, row " << gridRows[j];
    EXPECT_NEAR(a[4], inverse[j][0], 1e-9) << "longitude, row " << gridRows[j];
    EXPECT_NEAR(a[5], inverse[j][2], 1e-6) << "altitude, row " << gridRows[j];
  }
}

// A protected system holds up to its validity date: the newest stored fix
// decides, year first, then month, then day.
TEST_F(RefreshDataFileTest, ProtectedSystemRefusesFixesAfterItsValidityDate) {
  GEO_REQUIRE_PEER("sqlite3");
  struct Case {
    int encrypt;
    SYSTEMTIME limit;
    DateData newestFix;
    bool refused;
  };
  const Case cases[] = {
      {1, Day(2014, 12, 31), DateData{2015, 1, 1}, true},
      {1, Day(2014, 12, 31), DateData{2014, 12, 31}, false},
      {1, Day(2015, 3, 1), DateData{2015, 2, 28}, false},
      {1, Day(2015, 2, 28), DateData{2015, 3, 1}, true},
      {0, Day(2014, 12, 31), DateData{2015, 1, 1}, false},
  };
  const GPSCoordinateData older = Fix(2020, 1, 1);  // only the newest point counts
  AddPoint(MakePoint(POINTTYPE_SURVEY, 1, 30.4, 114.1, 20.0), &older);
  frame_->m_CurrentPosition.Base.Valid = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit.wYear << "-" << c.limit.wMonth << "-" << c.limit.wDay
                                    << ", fix " << c.newestFix.Year << "-" << c.newestFix.Month << "-"
                                    << c.newestFix.Day << ", protected " << c.encrypt);
    const GPSCoordinateData fix = Fix(c.newestFix.Year, c.newestFix.Month, c.newestFix.Day);
    const int id = AddPoint(MakePoint(POINTTYPE_SURVEY, 1, 30.5, 114.2, 25.0), &fix);
    frame_->m_CoordinateSystem.SetEncrypt(c.encrypt);
    frame_->m_CoordinateSystem.SetLimitDate(c.limit);
    frame_->ApplyCoordinateSystemParameter(GaussSystem(114.0 + id * 0.01, 1.0));
    const std::string dump = Dump();
    MessageBoxRecorder boxes;
    EXPECT_EQ(frame_->RefreshDataFile(), !c.refused);
    EXPECT_EQ(frame_->RefreshDataFileForStationCalibration(), !c.refused);
    if (c.refused) {
      ASSERT_EQ(boxes.Shown().size(), 2u);
      for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.text, CString(u"参数转换文件过期，请检查！"));
        EXPECT_EQ(box.caption, CString(u"Warning"));
        EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONEXCLAMATION));
      }
      EXPECT_EQ(Dump(), dump) << "nothing written";
    } else {
      EXPECT_TRUE(boxes.Shown().empty());
      EXPECT_NE(Dump(), dump);
    }
  }
  // A newest point without a fix is not checked.
  AddPoint(MakePoint(POINTTYPE_CONTROL, 0, 30.6, 114.3, 30.0));
  MessageBoxRecorder boxes;
  EXPECT_TRUE(frame_->RefreshDataFile());
  EXPECT_TRUE(boxes.Shown().empty());
}

// One row that cannot be written undoes the whole refresh: the file is as
// before, the failure is logged, and the next refresh starts clean.
TEST_F(RefreshDataFileTest, RefusedUpdateLeavesTheFileUnchangedAndIsLogged) {
  GEO_REQUIRE_PEER("sqlite3");
  GEO_REQUIRE_PEER("iconv");
  for (int i = 0; i < 50; ++i) AddPoint(MakePoint(i % 2 ? POINTTYPE_SURVEY : POINTTYPE_INPUT, 0, 30.0 + i * 0.01, 114.3, 9.0));
  FailUpdatesOf("Point", "old.ID = 37");
  frame_->ApplyCoordinateSystemParameter(GaussSystem(115.0, 1.0));
  const std::string dump = Dump();
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame_->RefreshDataFile());
  EXPECT_EQ(Dump(), dump);
  EXPECT_TRUE(view_->actions.empty());
  const std::string log = LogText();
  EXPECT_NE(log.find("刷新数据文件Survey.PD失败！\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("成功"), std::string::npos) << log;

  Sql("drop trigger refuse_update;");
  EXPECT_TRUE(frame_->RefreshDataFile());
  EXPECT_NE(Dump(), dump);
  EXPECT_NE(LogText().find("刷新数据文件Survey.PD成功！\r\n"), std::string::npos);
}

TEST_F(RefreshDataFileTest, EmptyFileRefreshesNothing) {
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame_->RefreshDataFile());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_TRUE(view_->actions.empty());
}

}  // namespace
