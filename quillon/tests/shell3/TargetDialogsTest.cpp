// Targets chosen through the dialogs the surveyor uses: a point from the
// coordinate point library in its selection mode, a point of a curve from
// the curve list (both replace the task's list, even on Cancel), and the
// road fitted into the view once it is loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandTestSupport.h"
#include "cartwell/MapManage.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "design/CurveDesign.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "stakeout/CurvePointFile.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/Work_Stakeout_Curve_ListDlg.h"
#include "stakeout_road/RoadTestSupport.h"
#include "support/UiHarness.h"

namespace viewcmd {
namespace {

class TargetDialogsTest : public CommandTest {
 protected:
  static void SelectOnly(CListCtrl& list, int row) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
};

TEST_F(TargetDialogsTest, PointLibraryInSelectionModeGivesTheTargetAndTheList) {
  OpenDataFile();
  for (const PointData& p : {Pt(u"K1", 1010.0, 2010.0), Pt(u"K2", 1050.0, 2030.0), Pt(u"K3", 1090.0, 1990.0)}) {
    PointData stored = p;
    stored.PointType = POINTTYPE_INPUT;
    ASSERT_TRUE(frame_->m_PointManage.AddPoint(stored));
  }
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  CStakeoutTask_Point& task = frame_->m_PointStakeout;
  task.m_PointList = {Pt(u"OLD", 0.0, 0.0)};
  task.SetTarget(task.m_PointList[0], 0);

  int rows = 0;
  uitest::OnNextDialog<CInputCoordinateLibDlg>([&rows](CInputCoordinateLibDlg& d) {
    rows = d.m_List.GetItemCount();
    SelectOnly(d.m_List, 1);
    uitest::Click(&d, IDOK);
  });
  view_->OnStakeoutTarget();
  EXPECT_EQ(rows, 3);
  ASSERT_EQ(task.m_PointList.size(), 3u);
  EXPECT_EQ(task.m_PointList[0].NAME, CString(u"K1"));
  EXPECT_EQ(task.m_PointList[2].NAME, CString(u"K3"));
  PointData target;
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.NAME, CString(u"K2"));
  // Shown: the map centred on it at the same scale.
  EXPECT_NEAR(Centre().x, 1050.0, 1e-6);
  EXPECT_NEAR(Centre().y, 2030.0, 1e-6);
  EXPECT_DOUBLE_EQ(Scale(), 0.1);

  // Cancel: the list is the dialog's again, and no point is the target.
  uitest::OnNextDialog<CInputCoordinateLibDlg>([](CInputCoordinateLibDlg& d) { uitest::Click(&d, IDCANCEL); });
  task.m_PointList.clear();
  view_->OnStakeoutTarget();
  EXPECT_EQ(task.m_PointList.size(), 3u);
  EXPECT_FALSE(task.GetTarget(target));
}

TEST_F(TargetDialogsTest, CurveListGivesTheCurveItsPointsAndTheChosenTarget) {
  std::filesystem::create_directories(Host("Proj/Data"));
  std::filesystem::create_directories(Host("Proj/Config"));
  CurveData curve;
  curve.Reset();
  curve.Name = u"C1";
  curve.Type = 1;
  curve.StartPoint = SurveyCoord{u"S", xyhCoord{1000.0, 2000.0, 0.0}, CString()};
  curve.SecondPoint = SurveyCoord{u"E", xyhCoord{1100.0, 2000.0, 0.0}, CString()};
  curve.Mileage = 500.0;
  CCurveDesign design;
  ASSERT_TRUE(design.SetCurveData(curve));
  curve = design.GetCurveData();
  const CString file = frame_->m_Project.GetDataPath() + u"C1.dat";
  ASSERT_TRUE(WriteCurvePointFile(file, {SurveyCoord{u"S", xyhCoord{1000.0, 2000.0, 0.0}, u"500.0000"},
                                         SurveyCoord{u"M", xyhCoord{1050.0, 2000.0, 0.0}, u"550.0000"},
                                         SurveyCoord{u"E", xyhCoord{1100.0, 2000.0, 0.0}, u"600.0000"}}));
  {
    CWork_Stakeout_Curve_ListDlg settings;
    settings.m_strConfigPath = frame_->m_Project.GetConfigPath();
    settings.m_Curve = curve;
    settings.m_strFileName = file;
    ASSERT_TRUE(settings.SaveSettings());
  }
  frame_->m_nWorkType = WORK_CURVE_STAKEOUT;
  CStakeoutTask_Curve& task = frame_->m_CurveStakeout;
  int rows = 0;
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&rows](CWork_Stakeout_Curve_ListDlg& d) {
    rows = d.m_List.GetItemCount();
    SelectOnly(d.m_List, 1);
    uitest::Click(&d, IDOK);
  });
  view_->OnStakeoutTarget();
  EXPECT_EQ(rows, 3);
  ASSERT_EQ(task.m_PointList.size(), 3u);
  EXPECT_EQ(task.m_Curve.GetCurveData().Name, CString(u"C1"));
  SurveyCoord target;
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.Name, CString(u"M"));
  EXPECT_NEAR(Centre().x, 1050.0, 1e-6);
  EXPECT_NEAR(Centre().y, 2000.0, 1e-6);

  // Cancel replaces the list all the same and resets the target.
  task.m_PointList.clear();
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([](CWork_Stakeout_Curve_ListDlg& d) { uitest::Click(&d, IDCANCEL); });
  view_->OnStakeoutTarget();
  EXPECT_EQ(task.m_PointList.size(), 3u);
  EXPECT_FALSE(task.GetTarget(target));
}

// The road fit: nothing without a loaded road; with one, the whole road in
// the view with a tenth of margin, its middle in the middle.
TEST_F(TargetDialogsTest, FitRoadShowsTheWholeLoadedRoad) {
  const xyhCoord start = Start();
  EXPECT_EQ(view_->FitRoad(), 0);
  EXPECT_EQ(Start().x, start.x);
  EXPECT_EQ(Scale(), 0.1);

  std::filesystem::create_directories(Host("Proj/Data"));
  RoadLibraryItem road = StraightRoad(Host("Proj/Data"), 1000.0, 2000.0, 400.0, 0.0);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  road.Length = 400.0;
  ASSERT_TRUE(frame_->m_RoadwayStakeout.GetRoadTask().SetRoad(road));
  EXPECT_EQ(view_->FitRoad(), 1);
  const CRect client = frame_->m_MapManage.m_MapConvert.GetClientRect();
  // 400 m north over the view's height, nothing east.
  EXPECT_NEAR(Scale(), 400.0 / client.Height() * 1.1, 1e-9);
  EXPECT_NEAR(Centre().x, 1200.0, 1e-6);
  EXPECT_NEAR(Centre().y, 2000.0, 1e-6);
}

}  // namespace
}  // namespace viewcmd
