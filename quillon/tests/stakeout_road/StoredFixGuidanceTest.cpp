// What the tasks make of a fix that is to be stored, after the live
// guidance has followed other fixes: every value comes from that fix and
// the target alone. Where the fix gives none (a surveyor at rest has no time
// to go; a peg just before the road's start has no stake), the value is the
// one a task holds for "none", never what the live guidance still shows. The
// live guidance itself keeps its earlier values in those cases, as the
// information bar has always shown them.
#include <gtest/gtest.h>

#include "platform/testing/Paths.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "tests/stakeout/StakeoutTestSupport.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace stored_fix_guidance {

bool NoTime(const TimeData& t) { return t.Hour == 0 && t.Minute == 0 && t.Second == 0.0; }

// The live guidance follows a surveyor walking at 0.5 m/s; the fix to store
// is one at rest. The fix for the task's guidance and what to read.
template <typename Task>
void AtRestHasNoTimeToGo(Task& task, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(task.UpdatePosition(Fix(1010.0, 2004.0, 5.0, 10, 0, 0, 0.5f)));
  const TimeData walking = task.GetGuidance().TimeToGo;
  ASSERT_FALSE(NoTime(walking));
  const CGPSPositionData rest = Fix(1030.0, 2003.0, 5.0, 10, 0, 9);
  const auto stored = task.GuidanceFor(rest);
  EXPECT_EQ(1, stored.Valid);
  EXPECT_TRUE(NoTime(stored.TimeToGo)) << stored.TimeToGo.Hour << ":" << stored.TimeToGo.Minute << ":"
                                       << stored.TimeToGo.Second;
  // The live guidance is not moved by the question, and keeps its time to
  // go when it follows the fix at rest.
  EXPECT_DOUBLE_EQ(walking.Second, task.GetGuidance().TimeToGo.Second);
  ASSERT_TRUE(task.UpdatePosition(rest));
  EXPECT_EQ(walking.Hour, task.GetGuidance().TimeToGo.Hour);
  EXPECT_EQ(walking.Minute, task.GetGuidance().TimeToGo.Minute);
  EXPECT_DOUBLE_EQ(walking.Second, task.GetGuidance().TimeToGo.Second);
}

TEST(StoredFixGuidance, AFixAtRestHasNoTimeToGoInEveryTask) {
  CStakeoutTask_Point point;
  point.SetTarget(Point(u"T1", 1100.0, 2000.0, 4.0), 0);
  AtRestHasNoTimeToGo(point, "point");

  CStakeoutTask_Line line;
  line.SetTarget(
      LineLibraryItem{u"L1", 100.0, xyhCoord{1000.0, 2000.0, 0.0}, xyhCoord{1200.0, 2000.0, 0.0}, -1, u"S", u"E"});
  AtRestHasNoTimeToGo(line, "line");

  CStakeoutTask_Curve curve;
  curve.m_PointList.push_back(SurveyCoord{u"K1", xyhCoord{1100.0, 2000.0, 4.0}, u"C"});
  ASSERT_TRUE(curve.SetTargetIndex(0));
  AtRestHasNoTimeToGo(curve, "curve");

  platform::testing::TempDir dir;
  CStakeoutTask_Road road;
  ASSERT_TRUE(road.SetRoad(StraightRoad(dir.path(), 1000.0, 2000.0, 200.0, 500.0)));
  AtRestHasNoTimeToGo(road, "road");
}

// A fix 5 mm before the road's start is placed at a peg just before the start
// mileage, where the alignment gives no centre-line point: the stake, the
// differences to it, its azimuth and the distance are the task's "none"
// (as after ResetTarget), not the stake of the fix the live guidance last
// followed.
TEST(StoredFixGuidance, APegWithoutAStakeHasNoStakeValues) {
  platform::testing::TempDir dir;
  CStakeoutTask_Road road;
  ASSERT_TRUE(road.SetRoad(StraightRoad(dir.path(), 1000.0, 2000.0, 200.0, 500.0)));
  ASSERT_TRUE(road.UpdatePosition(Fix(1050.0, 2003.0, 5.0, 10, 0, 0, 0.5f)));
  const Stakeout_RoadGuidance live = road.GetGuidance();
  ASSERT_EQ(1, live.Valid);
  ASSERT_NEAR(3.0, live.Distance, 1e-6);

  const CGPSPositionData beforeStart = Fix(999.995, 2002.0, 5.0, 10, 0, 5);
  const Stakeout_RoadGuidance g = road.GuidanceFor(beforeStart);
  ASSERT_EQ(1, g.Valid) << "the peg is found";
  EXPECT_NEAR(499.995, g.Mileage, 1e-6);
  EXPECT_NEAR(2.0, std::fabs(g.Offset), 1e-6);
  EXPECT_EQ(0.0, g.Stake.x);
  EXPECT_EQ(0.0, g.Stake.y);
  EXPECT_EQ(0.0, g.DeltaN);
  EXPECT_EQ(0.0, g.DeltaE);
  EXPECT_EQ(0.0, g.Azimuth);
  EXPECT_EQ(0.0, g.Distance);
  EXPECT_TRUE(NoTime(g.TimeToGo));
  EXPECT_NEAR(0.0 - 5.0, g.DeltaH, 1e-9);

  // The live guidance keeps the stake it had.
  ASSERT_TRUE(road.UpdatePosition(beforeStart));
  EXPECT_EQ(1, road.GetGuidance().Valid);
  EXPECT_DOUBLE_EQ(live.Stake.x, road.GetGuidance().Stake.x);
  EXPECT_DOUBLE_EQ(live.Distance, road.GetGuidance().Distance);
}

// A fix the road cannot place on the alignment, or refuses, has no mileage,
// and the road's point and line parts have no guidance for a fix the road
// refuses: none of the live values.
TEST(StoredFixGuidance, AFixOffTheRoadHasNoMileageAndNoPartValues) {
  platform::testing::TempDir dir;
  CStakeoutTask_Roadway roadway;
  ASSERT_TRUE(roadway.m_RoadPart.SetRoad(StraightRoad(dir.path(), 1000.0, 2000.0, 200.0, 500.0)));
  roadway.m_PointPart.SetTarget(Point(u"T2", 1100.0, 2010.0, 4.0), 0);
  roadway.SetSubMode(2);
  ASSERT_TRUE(roadway.UpdatePosition(Fix(1050.0, 2003.0, 5.0, 10, 0, 0, 0.5f)));
  ASSERT_EQ(1, roadway.GetRoadTask().GetGuidance().Valid);
  ASSERT_NEAR(550.0, roadway.GetRoadTask().GetGuidance().Mileage, 1e-6);

  // Beyond the road's end: refused by the alignment, not by the road part.
  const Stakeout_RoadGuidance beyond = roadway.RoadGuidanceFor(Fix(1400.0, 2003.0, 5.0, 10, 0, 5));
  EXPECT_EQ(0, beyond.Valid);
  EXPECT_EQ(0.0, beyond.Mileage);
  EXPECT_EQ(0.0, beyond.Offset);
  EXPECT_EQ(0.0, beyond.Distance);
  EXPECT_EQ(0.0, beyond.DeltaN);
  EXPECT_EQ(0.0, beyond.DeltaH);

  // A fix without a solution: the road refuses it, and so do its parts.
  CGPSPositionData lost = Fix(1060.0, 2003.0, 5.0, 10, 0, 6);
  lost.PosType = 0;
  const Stakeout_RoadGuidance road = roadway.RoadGuidanceFor(lost);
  EXPECT_EQ(0, road.Valid);
  EXPECT_EQ(0.0, road.Mileage);
  const Stakeout_PointGuidance part = roadway.PointGuidanceFor(lost);
  EXPECT_EQ(0, part.Valid);
  EXPECT_EQ(0.0, part.Distance);
  EXPECT_EQ(0.0, part.dN);
  EXPECT_EQ(0.0, part.dE);
  EXPECT_TRUE(NoTime(part.TimeToGo));
  EXPECT_EQ(CString(u"T2"), part.Target.NAME) << "the target stays the task's";
}

}  // namespace stored_fix_guidance
