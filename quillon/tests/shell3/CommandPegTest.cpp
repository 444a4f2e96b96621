// Stepping the road stakeout's peg: both peg calculation modes, key points
// of the road that come first, the ends of the road, intervals below a
// metre and an interval of 0.
#include <gtest/gtest.h>

#include <cmath>

#include "CommandTestSupport.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout_road/RoadTestSupport.h"

namespace viewcmd {
namespace {

class CommandPegTest : public CommandTest {
 protected:
  // A straight road due north from (1000, 2000), from mileage `start` to 500.
  void LoadRoad(double start, int subMode = 2) {
    std::filesystem::create_directories(Host("Proj/Data"));
    RoadLibraryItem road = StraightRoad(Host("Proj/Data"), 1000.0, 2000.0, 500.0 - start, start);
    ASSERT_FALSE(road.FilePath.IsEmpty());
    road.Length = 500.0 - start;
    road.Name = u"R1";
    ASSERT_TRUE(roadway().GetRoadTask().SetRoad(road));
    roadway().SetSubMode(subMode);
    frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
    frame_->m_nWorkKind = subMode;
  }
  CStakeoutTask_Roadway& roadway() { return frame_->m_RoadwayStakeout; }
  void At(double mileage, int mode, double interval) {
    Stakeout_RoadwaySetting s = roadway().GetRoadwaySetting();
    s.StakeoutMileage = mileage;
    s.PegCalculateMode = mode;
    s.PegCalInterval = interval;
    roadway().SetRoadwaySetting(s);
  }
  double Mileage() { return roadway().GetRoadwaySetting().StakeoutMileage; }
};

struct Step {
  double start;     // road start mileage
  int mode;         // PegCalculateMode
  double interval;  // PegCalInterval
  double from;
  int next;
  double to;
  const char16_t* name = nullptr;  // a key point's; else the mileage
};

TEST_F(CommandPegTest, PegTablesOfBothModes) {
  const Step steps[] = {
      // Counted from the road start 105.
      {105, 1, 20, 105, 1, 125},
      {105, 1, 20, 118, 0, 105, u"QD"},  // the road's start is a key point
      {105, 1, 20, 125, 0, 105, u"QD"},
      {105, 1, 20, 125, 1, 145},
      // Whole multiples of the interval on a road from 0.
      {0, 0, 20, 118, 1, 120},
      {0, 0, 20, 118, 0, 100},
      {0, 0, 20, 120, 0, 100},
      {0, 0, 20, 0, 1, 20},
      // Intervals below a metre step by the interval itself.
      {0, 0, 0.5, 118.2, 1, 118.5},
      {0, 0, 0.5, 118.2, 0, 118.0},
      {0, 0, 0.5, 118.5, 0, 118.0},
      {105, 1, 0.5, 105.7, 1, 106.0},
      {105, 1, 0.5, 105.7, 0, 105.5},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.start << " mode " << s.mode << " I " << s.interval << " from " << s.from
                                    << (s.next ? " next" : " previous"));
    LoadRoad(s.start);
    At(s.from, s.mode, s.interval);
    EXPECT_EQ(view_->StepRoadPeg(s.next), 1);
    EXPECT_NEAR(Mileage(), s.to, 1e-9);
    const auto& points = roadway().GetPointTask().m_PointList;
    ASSERT_EQ(points.size(), 1u);
    CString name = s.name ? CString(s.name) : CString();
    if (!s.name) name.Format(u"%.3f", s.to);
    EXPECT_EQ(points[0].NAME, name);
    CString code;
    code.Format(u"R1_%.3f", s.to);
    EXPECT_EQ(points[0].CODE, code);
    EXPECT_NEAR(points[0].North, 1000.0 + s.to - s.start, 1e-6);
    EXPECT_NEAR(points[0].East, 2000.0, 1e-6);
    EXPECT_EQ(points[0].PointType, POINTTYPE_CALCULATE);
    PointData target;
    ASSERT_TRUE(roadway().GetPointTask().GetTarget(target));
    EXPECT_EQ(target.NAME, name);
    EXPECT_NEAR(Centre().x, points[0].North, 1e-6);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CommandPegTest, AKeyPointBeforeTheNextPegIsTakenWithItsName) {
  LoadRoad(105);
  roadway().GetRoadTask().m_RoadDesign.SignPoints.Add(SurveyCoord{u"K122", xyhCoord{1017, 2000, 0}, u"122.0000"});
  At(105, 1, 20);
  EXPECT_EQ(view_->StepRoadPeg(1), 1);
  EXPECT_NEAR(Mileage(), 122.0, 1e-9);
  EXPECT_EQ(roadway().GetPointTask().m_PointList.at(0).NAME, CString(u"K122"));
  // Going back from 125 meets it as well.
  At(125, 1, 20);
  EXPECT_EQ(view_->StepRoadPeg(0), 1);
  EXPECT_NEAR(Mileage(), 122.0, 1e-9);
}

TEST_F(CommandPegTest, TheEndsOfTheRoadAndAZeroIntervalWarn) {
  struct Case {
    double from;
    int next;
    double interval;
    const char16_t* text;
  };
  const Case cases[] = {
      {500, 1, 20, u"已经是终点里程！"},
      {105, 0, 20, u"已经是起点里程！"},
      {510, 1, 20, u"超出里程范围，计算错误！"},
      {100, 0, 20, u"超出里程范围，计算错误！"},
      // A settings file holding no interval must not divide by zero.
      {118, 1, 0, u"间隔输入错误，请重新输入！"},
      {118, 0, -5, u"间隔输入错误，请重新输入！"},
  };
  LoadRoad(105);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    boxes_->Clear();
    At(c.from, 1, c.interval);
    EXPECT_EQ(view_->StepRoadPeg(c.next), 0);
    EXPECT_EQ(Mileage(), c.from);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], CString(c.text));
    EXPECT_EQ(boxes_->Shown()[0].caption, CString(u"Warning"));
  }
  EXPECT_TRUE(roadway().GetPointTask().m_PointList.empty());
}

TEST_F(CommandPegTest, CrossSectionPegIsSquareToTheRoadAndCentredOnIt) {
  LoadRoad(105, 3);
  Stakeout_RoadwaySetting s = roadway().GetRoadwaySetting();
  s.TransectNormalLength = 15.0;
  roadway().SetRoadwaySetting(s);
  At(105, 1, 20);
  EXPECT_EQ(view_->StepRoadPeg(1), 1);
  const auto& lines = roadway().GetLineTask().m_LineList.m_LineArray;
  ASSERT_EQ(lines.GetSize(), 1);
  const LineLibraryItem& l = lines[0];
  EXPECT_EQ(l.Name, CString(u"125.000"));
  EXPECT_EQ(l.StartPointName, CString(u"Start_125.000"));
  EXPECT_EQ(l.EndPointName, CString(u"End_125.000"));
  // The road runs north: the section runs east-west through the peg.
  EXPECT_NEAR(l.Start.x, 1020.0, 1e-6);
  EXPECT_NEAR(l.End.x, 1020.0, 1e-6);
  EXPECT_NEAR(std::fabs(l.End.y - l.Start.y), 30.0, 1e-6);
  EXPECT_NEAR((l.Start.y + l.End.y) / 2, 2000.0, 1e-6);
  LineLibraryItem target;
  ASSERT_TRUE(roadway().GetLineTask().GetTarget(target));
  EXPECT_EQ(target.Name, l.Name);
}

TEST_F(CommandPegTest, OnlyPointAndSectionSubModesStep) {
  LoadRoad(105, 1);
  At(105, 1, 20);
  EXPECT_EQ(view_->StepRoadPeg(1), 0);
  EXPECT_EQ(Mileage(), 105.0);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace viewcmd
