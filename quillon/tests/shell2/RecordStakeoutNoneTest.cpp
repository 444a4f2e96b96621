// Road stakeout values of a stored point come from its own fix alone. The
// live road guidance has followed a fix on the road at mileage 550; the
// point stored (a quick point, the fix of the moment) is then at another
// peg, at a peg the alignment has no stake for, or off the road. Its
// Stakeout row, and the construction cross-section stored with it as two
// calculated points, are those of the stored fix's peg: the section is the
// one placed at that peg, named from the Sub_Mileage the cross-section
// export groups it by, and a fix with no section there stores none, never
// the section the live fix left in the task.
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
// Road width 1, shoulders 0.5 left and 0.25 right, side slopes of 0.5 both
// sides: at a design height of 0 a fix at height h has its section's ends
// 2h + 1.5 to the left and 2h + 1.25 to the right of the centre line.
const Stakeout_ConstructSetting kConstruct{1.0, 0.5, 0.25, 0.5, 0.5};

struct Case {
  const char* name;
  double x, y, h;        // the stored fix
  double dx, dy;         // the Stakeout row's Dx, Dy
  double mileage;        // its Mileage and Sub_Mileage
  double distance;       // its Distance (the offset), by size
  const char* sections;  // the calculated points' names
  double left, right;    // their offsets across the road, when there are any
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

TEST_P(RecordStakeoutNoneTest, RowAndSectionAreTheStoredFixs) {
  const Case c = GetParam();
  OpenReceiver();
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
  const RoadLibraryItem road = StraightRoad(dir_.path(), kX0, kY0, kLength, kStart);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  ASSERT_TRUE(roadway.m_RoadPart.SetRoad(road));
  roadway.SetSubMode(4);
  roadway.GetConstructTask().SetConstructSetting(kConstruct);

  // The live guidance: a fix on the road, 3 m off its centre line, whose
  // section the construction task now holds.
  CGPSPositionData walking = rectest::Fix(kX0 + 50.0, kY0 + 3.0, 20.0, 10.0);
  walking.Velocity = 0.5F;
  ASSERT_TRUE(roadway.UpdatePosition(walking));
  ASSERT_EQ(1, roadway.GetRoadTask().GetGuidance().Valid);
  ASSERT_NEAR(kStart + 50.0, roadway.GetRoadTask().GetGuidance().Mileage, 1e-6);
  LineLibraryItem live{CString(), 0.0, {}, {}, -1, CString(), CString()};
  ASSERT_TRUE(roadway.GetConstructTask().GetLine(live));
  ASSERT_NEAR(kY0 - 41.5, live.Start.y, 1e-6);

  frame_->m_CurrentPosition = rectest::Fix(c.x, c.y, c.h, 30.0);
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
  EXPECT_EQ(Sql("select count(*) from Point where PointType<>4;"), "1\n") << "the point itself";
  if (*c.sections == '\0') return;

  // The ends lie across the road at the Sub_Mileage their names give, as
  // wide as the stored fix's own height makes the section.
  CString left, right;
  left.Format(u"%.2f_Left\n", row[6]);
  right.Format(u"%.2f_Right\n", row[6]);
  EXPECT_EQ(c.sections, (left + right).ToUtf8());
  const std::vector<double> ends = Row("select North, East, Height from Point where PointType=4 order by ID;");
  ASSERT_EQ(ends.size(), 6u);
  EXPECT_NEAR(ends[0], kX0 + (row[6] - kStart), 1e-4) << "left end's north";
  EXPECT_NEAR(ends[1], kY0 + c.left, 1e-4) << "left end's east";
  EXPECT_NEAR(ends[3], kX0 + (row[6] - kStart), 1e-4) << "right end's north";
  EXPECT_NEAR(ends[4], kY0 + c.right, 1e-4) << "right end's east";
  EXPECT_EQ(ends[2], 0.0);
  EXPECT_EQ(ends[5], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Fixes, RecordStakeoutNoneTest,
    ::testing::Values(
        // Another peg than the live fix's, and another height: the section
        // at 620, 2 x 25 + 1.5 to the left and 2 x 25 + 1.25 to the right.
        Case{"AnotherPeg", kX0 + 120.0, kY0 + 1.5, 25.0, 0.0, -1.5, kStart + 120.0, 1.5, "620.00_Left\n620.00_Right\n",
             -51.5, 51.25},
        // 4 mm before the start: a peg, and no centre-line point for it, so
        // no section either.
        Case{"PegWithoutStake", kX0 - 0.004, kY0 + 2.0, 20.0, 0.0, 0.0, kStart - 0.004, 2.0, "", 0.0, 0.0},
        // Beyond the road's end: no peg at all, no mileage and no section.
        Case{"OffTheRoad", kX0 + kLength + 50.0, kY0 + 2.0, 20.0, 0.0, 0.0, 0.0, 0.0, "", 0.0, 0.0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace record_stakeout_none
