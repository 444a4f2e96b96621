// Road stakeout values of a stored point where its fix gives none. The live
// road guidance has followed a fix on the road at mileage 550; the point
// stored (a quick point, the fix of the moment) is then one the alignment
// has no stake for, or one off the road. Its Stakeout row and the names of
// the cross-section's calculated points take the road's "none" (zero) for
// what the stored fix cannot give, never the live guidance's values.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "RecordSupport.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace record_stakeout_none {

constexpr double kX0 = 3512000.0, kY0 = 512000.0;  // the road runs due north from here
constexpr double kStart = 500.0, kLength = 200.0;

struct Case {
  const char* name;
  double x, y;           // the stored fix
  double dx, dy;         // the Stakeout row's Dx, Dy
  double mileage;        // its Mileage and Sub_Mileage
  double distance;       // its Distance (the offset), by size
  const char* sections;  // the calculated points' names
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RecordStakeoutNoneTest : public rectest::RecordTest, public ::testing::WithParamInterface<Case> {
 protected:
  std::vector<double> Row(const std::string& statement) {
    std::string text = Sql(statement);
    for (char& ch : text)
      if (ch == '|') ch = ' ';
    std::istringstream in(text);
    std::vector<double> out;
    for (double v; in >> v;) out.push_back(v);
    return out;
  }
  platform::testing::TempDir dir_;
};

TEST_P(RecordStakeoutNoneTest, RowHoldsNoneWhereTheStoredFixGivesNothing) {
  const Case c = GetParam();
  OpenReceiver();
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
  const RoadLibraryItem road = StraightRoad(dir_.path(), kX0, kY0, kLength, kStart);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  ASSERT_TRUE(roadway.m_RoadPart.SetRoad(road));
  roadway.SetSubMode(4);
  roadway.GetConstructTask().SetConstructSetting(Stakeout_ConstructSetting{1.0, 0.2, 0.3, 0.5, 0.5});

  // The live guidance: a fix on the road, 3 m off its centre line.
  CGPSPositionData walking = rectest::Fix(kX0 + 50.0, kY0 + 3.0, 20.0, 10.0);
  walking.Velocity = 0.5F;
  ASSERT_TRUE(roadway.UpdatePosition(walking));
  ASSERT_EQ(1, roadway.GetRoadTask().GetGuidance().Valid);
  ASSERT_NEAR(kStart + 50.0, roadway.GetRoadTask().GetGuidance().Mileage, 1e-6);
  LineLibraryItem section{CString(), 0.0, {}, {}, -1, CString(), CString()};
  ASSERT_TRUE(roadway.GetConstructTask().GetLine(section));

  frame_->m_CurrentPosition = rectest::Fix(c.x, c.y, 20.0, 30.0);
  platform::testing::MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(2)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();

  const std::vector<double> row =
      Row("select WorkMode, Dx, Dy, Mileage, Distance, Sub_WorkMode, Sub_Mileage from Stakeout;");
  ASSERT_EQ(row.size(), 7u) << Sql("select * from Stakeout;");
  EXPECT_EQ(row[0], WORK_ROAD_STAKEOUT);
  EXPECT_NEAR(row[1], c.dx, 1e-4) << "Dx";
  EXPECT_NEAR(row[2], c.dy, 1e-4) << "Dy";
  EXPECT_NEAR(row[3], c.mileage, 1e-4) << "Mileage";
  EXPECT_NEAR(std::fabs(row[4]), c.distance, 1e-4) << "Distance";
  EXPECT_EQ(row[5], 4);
  EXPECT_NEAR(row[6], c.mileage, 1e-4) << "Sub_Mileage";
  EXPECT_EQ(Sql("select NAME from Point where PointType=4 order by ID;"), c.sections);
}

INSTANTIATE_TEST_SUITE_P(
    Fixes, RecordStakeoutNoneTest,
    ::testing::Values(
        // 4 mm before the start: a peg, and no centre-line point for it.
        Case{"PegWithoutStake", kX0 - 0.004, kY0 + 2.0, 0.0, 0.0, kStart - 0.004, 2.0, "500.00_Left\n500.00_Right\n"},
        // Beyond the road's end: no peg at all. The section is the one the
        // construction task holds, named from no mileage.
        Case{"OffTheRoad", kX0 + kLength + 50.0, kY0 + 2.0, 0.0, 0.0, 0.0, 0.0, "0.00_Left\n0.00_Right\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace record_stakeout_none
