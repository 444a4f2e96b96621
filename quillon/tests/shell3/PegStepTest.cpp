// Road pegs so far out along the road that the interval is lost in the
// rounding of the mileages: refused with the interval warning, in both peg
// calculation modes, instead of listing pegs that cannot be told apart (or
// never getting past the first).
#include <gtest/gtest.h>

#include <fstream>

#include "CommandTestSupport.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/RoadLibrary.h"
#include "res/RoadDialogs.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/Work_Stakeout_Road_SettingDlg.h"
#include "stakeout_road/RoadTestSupport.h"
#include "support/UiHarness.h"

namespace viewcmd {
namespace {

class PegStepTest : public CommandTest {};

TEST_F(PegStepTest, RoadPegsWhereAMetreIsLostInRoundingAreRefused) {
  std::filesystem::create_directories(Host("Proj/Data"));
  // The road's design as entered; its library entry starts at 1e17.
  RoadLibraryItem road = StraightRoad(Host("Proj/Data"), 1000.0, 2000.0, 395.0, 105.0);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  std::ofstream(road.FilePath.ToUtf8()) << "";  // the design file the library lists
  road.Name = u"R1";
  road.StartMileage = 1e17;
  road.Length = 395.0;
  CRoadLibrary library;
  library.Items.Add(road);
  ASSERT_TRUE(library.SaveFile(CString::FromUtf8(DataHost("RoadLibrary.SR").string())));
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  // Counted from the start, then at whole peg numbers.
  for (const int radio : {1134, 1133}) {
    SCOPED_TRACE(radio);
    boxes_->Clear();
    CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
    roadway.GetPointTask().m_PointList.clear();
    uitest::OnNextDialog<CInputRoadLibraryDlg>([](CInputRoadLibraryDlg& d) {
      d.m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      d.SendMessage(WM_COMMAND, ID_ROAD_STAKE_POINTS, 0);
    });
    uitest::OnNextDialog<CWork_Stakeout_Road_SettingDlg>([radio](CWork_Stakeout_Road_SettingDlg& d) {
      d.CheckRadioButton(1133, 1134, radio);
      d.SetDlgItemText(1069, u"1");
      uitest::Click(&d, IDOK);
    });
    view_->OnStakeoutTarget();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], CString(u"间隔输入错误，请重新输入！"));
    EXPECT_TRUE(roadway.GetPointTask().m_PointList.empty());
  }
}

}  // namespace
}  // namespace viewcmd
