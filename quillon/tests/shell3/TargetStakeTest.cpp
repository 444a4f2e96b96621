// The view's stakeout commands: choosing the target from the libraries
// (the list replaced even on Cancel), previous at the first point, the
// geophysical pegs, and adding stakes on a line and a curve, the stake's
// position checked with numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CommandTestSupport.h"
#include "cartwell/MapManage.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/InputGeologyLibraryDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/InputTowerLibraryDlg.h"
#include "design/InputTowerLibrary_CalculateDlg.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "res/RoadDialogs.h"
#include "project/PointManage.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout_road/RoadTestSupport.h"
#include "stakeout/WorkStakeoutGeologySetingDlg.h"
#include "stakeout/Work_Stakeout_Curve_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Road_SettingDlg.h"
#include "support/PointEntryText.h"
#include "support/UiHarness.h"

namespace viewcmd {
namespace {

class TargetStakeTest : public CommandTest {};

// Selects a list row as a tap on it does.
void SelectRow(CListCtrl& list, int row) { list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }

TEST_F(TargetStakeTest, CancelInTheLineLibraryReplacesTheListAndClearsTheTarget) {
  WriteLines(DataHost("LineLibrary.SL"), {Line(u"A", 0, 0, 10, 0), Line(u"B", 10, 0, 10, 10)});
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  CStakeoutTask_Line& task = frame_->m_LineStakeout;
  for (int i = 0; i < 5; ++i) task.m_LineList.m_LineArray.Add(Line(u"OLD", 0, i, 1, i));
  task.SetTarget(task.m_LineList.m_LineArray[3]);
  uitest::OnNextDialog<CInputLineLibraryDlg>([](CInputLineLibraryDlg& d) { uitest::Click(&d, IDCANCEL); });
  view_->OnStakeoutTarget();
  ASSERT_EQ(task.m_LineList.m_LineArray.GetSize(), 2);
  EXPECT_EQ(task.m_LineList.m_LineArray[0].Name, CString(u"A"));
  EXPECT_EQ(task.m_LineList.m_LineArray[1].Name, CString(u"B"));
  LineLibraryItem target;
  EXPECT_FALSE(task.GetTarget(target));
}

TEST_F(TargetStakeTest, TheChosenLineBecomesTheTargetInView) {
  WriteLines(DataHost("LineLibrary.SL"), {Line(u"A", 0, 0, 10, 0), Line(u"B", 500, 600, 700, 600)});
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  uitest::OnNextDialog<CInputLineLibraryDlg>([](CInputLineLibraryDlg& d) {
    SelectRow(d.m_List, 1);
    uitest::Click(&d, IDOK);
  });
  view_->OnStakeoutTarget();
  LineLibraryItem target;
  ASSERT_TRUE(frame_->m_LineStakeout.GetTarget(target));
  EXPECT_EQ(target.Name, CString(u"B"));
  EXPECT_EQ(target.Index, 1);
  // Fitted: the middle of the line in the middle of the view, the line
  // (200 m along x, the view's height) within it.
  EXPECT_NEAR(Centre().x, 600.0, 1e-6);
  EXPECT_NEAR(Centre().y, 600.0, 1e-6);
  const CRect client = frame_->m_MapManage.m_MapConvert.GetClientRect();
  EXPECT_NEAR(Scale(), 1.1 * 200.0 / (client.Height() - 10), 1e-9);
  // Next and previous walk the list.
  EXPECT_FALSE(frame_->m_LineStakeout.SelectNextLine());
  view_->OnStakeoutPrevious();
  ASSERT_TRUE(frame_->m_LineStakeout.GetTarget(target));
  EXPECT_EQ(target.Name, CString(u"A"));
}

TEST_F(TargetStakeTest, PreviousAtTheFirstPointMovesNothing) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  CStakeoutTask_Point& task = frame_->m_PointStakeout;
  task.m_PointList = {Pt(u"P1", 10, 20), Pt(u"P2", 30, 40)};
  task.SetTarget(task.m_PointList[0], 0);
  const xyhCoord start = Start();
  view_->OnStakeoutPrevious();
  PointData target;
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.NAME, CString(u"P1"));
  EXPECT_EQ(Start().x, start.x);
  EXPECT_EQ(Start().y, start.y);
  view_->OnStakeoutNext();
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.NAME, CString(u"P2"));
  EXPECT_NEAR(Centre().x, 30.0, 1e-6);
}

// Pegs of a road chosen for point stakeout: the road's start and end and
// every whole 100 m between, the first the target; then the next peg.
TEST_F(TargetStakeTest, RoadPegsFromTheLibraryAndTheSettings) {
  std::filesystem::create_directories(Host("Proj/Data"));
  RoadLibraryItem road = StraightRoad(Host("Proj/Data"), 1000.0, 2000.0, 395.0, 105.0);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  std::ofstream(road.FilePath.ToUtf8()) << "";  // the design file the library lists
  road.Name = u"R1";
  road.Length = 395.0;
  CRoadLibrary library;
  library.Items.Add(road);
  ASSERT_TRUE(library.SaveFile(CString::FromUtf8(DataHost("RoadLibrary.SR").string())));
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  uitest::OnNextDialog<CInputRoadLibraryDlg>([](CInputRoadLibraryDlg& d) {
    SelectRow(d.m_List, 0);
    d.SendMessage(WM_COMMAND, ID_ROAD_STAKE_POINTS, 0);
  });
  uitest::OnNextDialog<CWork_Stakeout_Road_SettingDlg>([](CWork_Stakeout_Road_SettingDlg& d) {
    d.CheckRadioButton(1133, 1134, 1133);  // whole peg numbers
    d.SetDlgItemText(1069, u"100");
    d.SetDlgItemText(1136, u"105");
    uitest::Click(&d, IDOK);
  });
  view_->OnStakeoutTarget();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(frame_->m_nWorkType, WORK_ROAD_STAKEOUT);
  EXPECT_EQ(frame_->m_nWorkKind, 2);
  CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
  EXPECT_EQ(roadway.GetSubMode(), 2);
  const auto& pegs = roadway.GetPointTask().m_PointList;
  const char16_t* names[] = {u"Start_105.000", u"R1_200.000", u"R1_300.000", u"R1_400.000", u"End_500.000"};
  ASSERT_EQ(pegs.size(), std::size(names));
  for (size_t i = 0; i < pegs.size(); ++i) EXPECT_EQ(pegs[i].NAME, CString(names[i])) << i;
  EXPECT_NEAR(pegs[2].North, 1000.0 + 300.0 - 105.0, 1e-6);
  EXPECT_NEAR(pegs[2].East, 2000.0, 1e-6);
  PointData target;
  ASSERT_TRUE(roadway.GetPointTask().GetTarget(target));
  EXPECT_EQ(target.NAME, CString(u"Start_105.000"));
  // Next from the start: the whole peg number 200.
  view_->OnStakeoutNext();
  EXPECT_NEAR(roadway.GetRoadwaySetting().StakeoutMileage, 200.0, 1e-9);
}

// A tower's footing computed in the tower library, then its corners staked
// as points (the corner picked the target) and as lines from the centre.
TEST_F(TargetStakeTest, TowerCornersAsPointsOrAsLinesFromTheCentre) {
  WriteLines(DataHost("ElectricLineLibrary.SL"), {Line(u"E1", 0, 0, 0, 100)});
  frame_->m_nWorkType = WORK_TOWER_STAKEOUT;
  CStakeoutTask_Tower& task = frame_->m_MapFeatureStakeout;
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    uitest::OnNextDialog<CInputTowerLibraryDlg>([mode](CInputTowerLibraryDlg& d) {
      SelectRow(d.m_TowerList, 0);
      if (mode == 1) {
        uitest::OnNextDialog<CInputTowerLibrary_CalculateDlg>([](CInputTowerLibrary_CalculateDlg& c) {
          c.SetDlgItemText(1125, u"10");
          c.SetDlgItemText(1158, u"6");
          uitest::Click(&c, 1058);
          uitest::Click(&c, IDOK);
        });
        uitest::Click(&d, 1035);
      }
      SelectRow(d.m_CornerList, 2);
      uitest::Click(&d, mode == 1 ? 1048 : 1049);
    });
    view_->OnStakeoutTarget();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(frame_->m_nWorkType, WORK_TOWER_STAKEOUT);
    EXPECT_EQ(frame_->m_nWorkKind, mode);
    EXPECT_EQ(task.GetSelectMode(), mode);
    ASSERT_EQ(task.m_Towers.GetSize(), 2);
    if (mode == 1) {
      const auto& corners = task.GetPointTask().m_PointList;
      ASSERT_EQ(corners.size(), 4u);
      const char16_t* names[] = {u"A", u"B", u"C", u"D"};
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(corners[k].NAME, CString(names[k]));
        EXPECT_NEAR(std::hypot(corners[k].North, corners[k].East), 10.0, 1e-9);  // L from the centre stake
        EXPECT_EQ(corners[k].PointType, POINTTYPE_CALCULATE);
      }
      PointData target;
      ASSERT_TRUE(task.GetPointTask().GetTarget(target));
      EXPECT_EQ(target.NAME, CString(u"C"));
      EXPECT_NEAR(Centre().x, target.North, 1e-6);
    } else {
      const auto& lines = task.GetLineTask().m_LineList.m_LineArray;
      ASSERT_EQ(lines.GetSize(), 4);
      EXPECT_EQ(lines[2].Name, CString(u"E1s-C"));
      EXPECT_EQ(lines[2].Start.x, 0.0);
      EXPECT_EQ(lines[2].Start.y, 0.0);
      EXPECT_NEAR(std::hypot(lines[2].End.x, lines[2].End.y), 10.0, 1e-9);
      LineLibraryItem target;
      ASSERT_TRUE(task.GetLineTask().GetTarget(target));
      EXPECT_EQ(target.Name, CString(u"E1s-C"));
    }
  }
}

// The geophysical line library's stake command stakes pegs along the line
// from the settings dialog's interval; a line of a thousand kilometres at
// 0.1 m would be ten million pegs, which is refused.
TEST_F(TargetStakeTest, GeophysicalPegsFollowTheLineAndTooManyAreRefused) {
  for (const bool huge : {false, true}) {
    SCOPED_TRACE(huge);
    boxes_->Clear();
    const double length = huge ? 1.0e6 : 100.0;
    WriteLines(DataHost("GeologyLineLibrary.SL"),
               {Line(u"G1", 0, 0, 5, 5), Line(u"G2", 100.0, 200.0, 100.0 + length * 0.6, 200.0 + length * 0.8, 10.0)});
    frame_->m_nWorkType = WORK_GEOLOGY_STAKEOUT;
    CStakeoutTask_Geology& task = frame_->m_GeologyStakeout;
    task.GetPointTask().m_PointList = {Pt(u"OLD", 1, 1)};
    uitest::OnNextDialog<CInputGeologyLibraryDlg>([](CInputGeologyLibraryDlg& d) {
      SelectRow(d.m_List, 1);
      uitest::Click(&d, 1048);
    });
    uitest::OnNextDialog<CWorkStakeoutGeologySetingDlg>([huge](CWorkStakeoutGeologySetingDlg& d) {
      d.SetDlgItemText(1069, huge ? u"0.1" : u"30");
      d.CheckRadioButton(1133, 1134, 1134);  // whole intervals from the start
      d.SetDlgItemText(1136, u"40");
      uitest::Click(&d, IDOK);
    });
    view_->OnStakeoutTarget();
    if (huge) {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0], CString(u"间隔输入错误，请重新输入！"));
      ASSERT_EQ(task.GetPointTask().m_PointList.size(), 1u);
      EXPECT_EQ(task.GetPointTask().m_PointList[0].NAME, CString(u"OLD"));
      continue;
    }
    EXPECT_TRUE(Boxes().empty());
    const auto& pegs = task.GetPointTask().m_PointList;
    const double expected[] = {10, 40, 70, 100, 110};
    ASSERT_EQ(pegs.size(), std::size(expected));
    for (size_t i = 0; i < pegs.size(); ++i) {
      CString name;
      name.Format(u"%.3f", expected[i]);
      EXPECT_EQ(pegs[i].NAME, name);
      CString code;
      code.Format(u"G2_%.3f", expected[i]);
      EXPECT_EQ(pegs[i].CODE, code);
      EXPECT_NEAR(pegs[i].North, 100.0 + (expected[i] - 10.0) * 0.6, 1e-9);
      EXPECT_NEAR(pegs[i].East, 200.0 + (expected[i] - 10.0) * 0.8, 1e-9);
    }
    PointData target;
    ASSERT_TRUE(task.GetPointTask().GetTarget(target));
    EXPECT_EQ(target.NAME, CString(u"40.000"));
    EXPECT_EQ(task.GetStakeMode(), 1);
    LineLibraryItem line;
    ASSERT_TRUE(task.GetLineTask().GetTarget(line));
    EXPECT_EQ(line.Name, CString(u"G2"));
    EXPECT_EQ(task.GetLineTask().m_LineList.m_LineArray.GetSize(), 2);
  }
}

// Adding a stake on the target line: the point for a mileage, offset and
// angle, answered "no" twice so nothing is stored, read from the prompt.
class AddStakeTest : public TargetStakeTest {
 protected:
  struct Stake {
    double mileage, offset;
    const char16_t* angle;  // as typed, degrees.minutes seconds
    double degrees;
  };
  // The prompt's x and y after the dialog took the values.
  bool AddStake(const Stake& s, double& x, double& y) {
    boxes_->Clear();
    boxes_->Answer(IDCANCEL);
    boxes_->Answer(IDCANCEL);
    uitest::OnNextDialog<CWork_Stakeout_Line_AddStakeDlg>([s](CWork_Stakeout_Line_AddStakeDlg& d) {
      CString text;
      text.Format(u"%.7f", s.mileage);
      d.SetDlgItemText(1136, text);
      text.Format(u"%.7f", s.offset);
      d.SetDlgItemText(1418, text);
      d.SetDlgItemText(1422, s.angle);
      uitest::Click(&d, IDOK);
    });
    view_->OnAddStake();
    if (Boxes().empty()) return false;
    std::string text = Boxes()[0].ToUtf8();
    const size_t a = text.find("坐标x:"), b = text.find("坐标y:");
    if (a == std::string::npos || b == std::string::npos) return false;
    x = std::stod(text.substr(a + std::string("坐标x:").size()));
    y = std::stod(text.substr(b + std::string("坐标y:").size()));
    return true;
  }
};

TEST_F(AddStakeTest, StakePositionsMatchNumpy) {
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  const LineLibraryItem line = Line(u"A", 100.0, 200.0, 160.0, 280.0, 10.0);  // 100 m long
  frame_->m_LineStakeout.SetTarget(line);
  const Stake stakes[] = {
      {30.0, 5.0, u"90", 90.0},           // to the right
      {30.0, 5.0, u"45", 45.0},           // turned off the square
      {30.0, 5e-7, u"90", 90.0},          // below a micrometre: on the line
      {150.0, 0.0, u"90", 90.0},          // past the end: extrapolated
      {-20.0, 2.5, u"120.3000", 120.5},   // before the start, 120°30'
  };
  std::ostringstream py;
  py.precision(17);
  py << "import numpy as np\n"
     << "s=np.array([100.0,200.0]); e=np.array([160.0,280.0]); L=np.linalg.norm(e-s); u=(e-s)/L\n"
     << "right=np.array([-u[1],u[0]])\n"  // x north, y east: right of the direction of travel
     << "def stake(m,o,a):\n"
     << "  p=s+(m-10.0)*u\n"
     << "  if abs(o)<1e-6: return p\n"
     << "  t=np.radians(a-90.0)\n"  // the angle from the line, turned from square
     << "  R=np.array([[np.cos(t),-np.sin(t)],[np.sin(t),np.cos(t)]])\n"
     << "  return p+o*(R@right)\n";
  for (const Stake& s : stakes) {
    py << "print('%.4f %.4f'%tuple(stake(" << s.mileage << "," << s.offset << "," << s.degrees << ")))\n";
  }
  std::istringstream expected(Python(py.str()));
  for (const Stake& s : stakes) {
    SCOPED_TRACE(testing::Message() << s.mileage << " " << s.offset << " " << CString(s.angle).ToUtf8());
    double x = 0, y = 0, ex = 0, ey = 0;
    expected >> ex >> ey;
    ASSERT_TRUE(AddStake(s, x, y));
    EXPECT_NEAR(x, ex, 1.5e-4);
    EXPECT_NEAR(y, ey, 1.5e-4);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], CString(u"是否将该坐标加入坐标点库？"));
    EXPECT_EQ(frame_->m_nWorkType, WORK_LINE_STAKEOUT);
  }
  // The last values come back the next time.
  EXPECT_EQ(view_->m_AddStakeLastValues[0], -20.0);
  EXPECT_EQ(view_->m_AddStakeLastValues[1], 2.5);
}

TEST_F(AddStakeTest, ALineOfLengthZeroIsRefused) {
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  frame_->m_LineStakeout.SetTarget(Line(u"Z", 100.0, 200.0, 100.0, 200.0));
  double x = 0, y = 0;
  EXPECT_FALSE(AddStake({0.0, 1.0, u"90", 90.0}, x, y));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CString(u"加桩计算错误，不在里程范围内！"));
  EXPECT_EQ(boxes_->Shown()[0].type & 0xF0u, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(AddStakeTest, WithoutATargetLineNothingOpens) {
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  view_->OnAddStake();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CString(u"没有指定放样线段，不能加桩！"));
}

TEST_F(AddStakeTest, StoredOnlyOrStoredAndStakedAtOnce) {
  OpenDataFile();
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  frame_->m_LineStakeout.SetTarget(Line(u"A", 0.0, 0.0, 100.0, 0.0));
  // Not staked, stored.
  boxes_->Answer(IDCANCEL);
  boxes_->Answer(IDOK);
  uitest::OnNextDialog<CWork_Stakeout_Line_AddStakeDlg>([](CWork_Stakeout_Line_AddStakeDlg& d) {
    d.SetDlgItemText(1136, u"40");
    d.SetDlgItemText(1418, u"3");
    uitest::Click(&d, IDOK);
  });
  view_->OnAddStake();
  PointData stored;
  ASSERT_TRUE(frame_->m_PointManage.GetLastPoint(stored, 99));
  EXPECT_EQ(stored.NAME, CString(u"40.000"));
  EXPECT_EQ(stored.CODE, CString(u"3.000_90"));
  EXPECT_NEAR(stored.North, 40.0, 1e-9);
  EXPECT_NEAR(stored.East, 3.0, 1e-9);
  EXPECT_EQ(stored.PointType, POINTTYPE_CALCULATE);
  EXPECT_EQ(frame_->m_nWorkType, WORK_LINE_STAKEOUT);
  // Staked: the screen-point stakeout takes it as its one point.
  boxes_->Clear();
  boxes_->Answer(IDOK);
  uitest::OnNextDialog<CWork_Stakeout_Line_AddStakeDlg>([](CWork_Stakeout_Line_AddStakeDlg& d) {
    d.SetDlgItemText(1136, u"60");
    d.SetDlgItemText(1418, u"0");
    uitest::Click(&d, IDOK);
  });
  view_->OnAddStake();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(frame_->m_nWorkType, WORK_SCREEN_POINT_STAKEOUT);
  ASSERT_EQ(frame_->m_arrScreenPoints.GetSize(), 1);
  EXPECT_EQ(frame_->m_arrScreenPoints[0].Point.Name, CString(u"60.000"));
  PointData target;
  ASSERT_TRUE(frame_->m_ScreenPointStakeout.GetTarget(target));
  EXPECT_NEAR(target.North, 60.0, 1e-9);
  EXPECT_NEAR(Centre().x, 60.0, 1e-6);
}

// Road add-stake in sub-mode 1: the base point and direction from the road
// at the mileage, then the offset turned off it by the angle (the road runs
// due north, so right is east); the point mode reports where a point lies.
TEST_F(AddStakeTest, RoadStakeInSubModeOneFollowsTheRoadsDirection) {
  std::filesystem::create_directories(Host("Proj/Data"));
  RoadLibraryItem road = StraightRoad(Host("Proj/Data"), 1000.0, 2000.0, 400.0, 100.0);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  road.Length = 400.0;
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
  roadway.SetSubMode(1);
  view_->OnAddStake();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CString(u"没有加载线路，不能加桩！"));
  ASSERT_TRUE(roadway.GetRoadTask().SetRoad(road));

  struct Case {
    Stake stake;
    double x, y;
  };
  const double h = 4.0 / std::sqrt(2.0);
  const Case cases[] = {
      {{250.0, 4.0, u"90", 90.0}, 1150.0, 2004.0},          // square, to the right
      {{250.0, 4.0, u"45", 45.0}, 1150.0 + h, 2000.0 + h},  // turned ahead by 45°
      {{100.0, 0.0, u"90", 90.0}, 1000.0, 2000.0},          // the road's start
      {{500.0, 2.5e-7, u"90", 90.0}, 1400.0, 2000.0},       // its end, no offset below 1e-6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stake.mileage << " " << c.stake.offset);
    double x = 0, y = 0;
    ASSERT_TRUE(AddStake(c.stake, x, y));
    EXPECT_NEAR(x, c.x, 1.5e-4);
    EXPECT_NEAR(y, c.y, 1.5e-4);
    EXPECT_EQ(frame_->m_nWorkType, WORK_ROAD_STAKEOUT);
  }

  // A known point 3 m left of mileage 320: its mileage and distance.
  boxes_->Clear();
  uitest::OnNextDialog<CWork_Stakeout_Line_AddStakeDlg>([](CWork_Stakeout_Line_AddStakeDlg& d) {
    d.CheckRadioButton(1027, 1134, 1134);
    uitest::Click(&d, 1134);
    uitest::OnNextDialog<CInputCoordinateDlg>([](CInputCoordinateDlg& e) {
      e.SetDlgItemText(1006, u"Q");
      e.SetDlgItemText(1117, uitest::PointText(e, 1220.0));
      e.SetDlgItemText(1210, uitest::PointText(e, 1997.0));
      uitest::Click(&e, IDOK);
    });
    uitest::Click(&d, 1063);
    uitest::Click(&d, IDOK);
  });
  view_->OnAddStake();
  ASSERT_EQ(Boxes().size(), 1u);
  const std::string answer = Boxes()[0].ToUtf8();
  EXPECT_EQ(answer.rfind("该点对应的道路里程为: 320.0000, 到道路的垂直距离为: ", 0), 0u) << answer;
  EXPECT_NE(answer.find("3.0000m."), std::string::npos) << answer;
}

CurveData StraightCurve(const char16_t* name) {
  CurveData c;
  c.Reset();
  c.Name = name;
  c.Type = 1;
  c.StartPoint = SurveyCoord{u"A", xyhCoord{0.0, 0.0, 0.0}, CString()};
  c.SecondPoint = SurveyCoord{u"B", xyhCoord{0.0, 80.0, 0.0}, CString()};
  c.Mileage = 0.0;
  return c;
}

// The curve's point file is named after the curve in the data folder: a
// name that climbs out of it is refused before anything is written.
TEST_F(TargetStakeTest, ACurveWhoseNameLeavesTheDataFolderIsRefused) {
  frame_->m_nWorkType = WORK_CURVE_STAKEOUT;
  for (const char16_t* name : {u"..\\x", u"a/b", u"..", u""}) {
    SCOPED_TRACE(CString(name).ToUtf8());
    boxes_->Clear();
    ASSERT_TRUE(frame_->m_CurveStakeout.SetCurve(StraightCurve(name)) || CString(name).IsEmpty());
    view_->OnAddStake();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], CString(u"文件名无效!"));
    EXPECT_TRUE(frame_->m_CurveStakeout.m_PointList.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/x.dat")));
}

TEST_F(TargetStakeTest, ACurveStakeIsAppendedToItsFileAndStaked) {
  frame_->m_nWorkType = WORK_CURVE_STAKEOUT;
  ASSERT_TRUE(frame_->m_CurveStakeout.SetCurve(StraightCurve(u"C1")));
  std::ofstream(DataHost("C1.dat"), std::ios::binary) << "P0,0.000000,0.000000,0.000000,C1\r\n";
  boxes_->Answer(IDOK);
  uitest::OnNextDialog<CWork_Stakeout_Curve_AddStakeDlg>([](CWork_Stakeout_Curve_AddStakeDlg& d) {
    d.SetDlgItemText(1136, u"25");
    uitest::Click(&d, IDOK);
  });
  view_->OnAddStake();
  ASSERT_EQ(frame_->m_CurveStakeout.m_PointList.size(), 1u);
  std::ifstream in(DataHost("C1.dat"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "P0,0.000000,0.000000,0.000000,C1\r\n25.000,0.000000,25.000000,0.000000,C1\r\n");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CString(u"是否放样该点？"));
  SurveyCoord target;
  ASSERT_TRUE(frame_->m_CurveStakeout.GetTarget(target));
  EXPECT_EQ(target.Name, CString(u"25.000"));
}

}  // namespace
}  // namespace viewcmd
