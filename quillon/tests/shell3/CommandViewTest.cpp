// The map view's view commands: zoom about the centre, the full extent by
// work type, jumping to the position, the stakeout options by work type,
// stepping the point target by ten, and the lines of the existing-line tool
// column (continued line, perpendicular auxiliary line).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CommandTestSupport.h"
#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/WorkElectricSurveySetDlg.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "stakeout/Work_Stakeout_OptionDlgs.h"
#include "support/UiHarness.h"

namespace viewcmd {
namespace {

// Adds to the command fixture only a reader for the active tool.
class CommandViewTest : public CommandTest {
 protected:
  // The map manager's mouse-listener sub key, read as the chosen tool: 11 after zoom in, 12 zoom
  // out, 13 pan, 17 property view, 22 perimeter and area, 23 point-stakeout selection, 0 after a
  // jump to the position.
  int SubKey() const { return frame_->m_MapManage.GetMouseListenerManage()->GetMouseListenerSubKey(); }
};

// A command zooms as a tap in the middle of the view does: the map engine
// fits a rectangle of 0.8 (in) or 1.25 (out) times the view, with its tenth
// of margin, about that point.
TEST_F(CommandViewTest, ZoomInAndOutScaleAboutTheMiddleOfTheView) {
  const xyhCoord before = Centre();
  const double s0 = Scale();
  view_->OnZoomIn();
  // The ratio is 0.8 times the tenth of margin, 0.88; the tolerance of one scale on the centre is
  // one pixel in world units.
  EXPECT_NEAR(Scale() / s0, 0.8 * 1.1, 0.005);
  EXPECT_NEAR(Centre().x, before.x, Scale());  // the middle pixel keeps its world point
  EXPECT_NEAR(Centre().y, before.y, Scale());
  EXPECT_EQ(SubKey(), 11);
  EXPECT_EQ(view_->m_bFollowPosition, 0);
  const double s1 = Scale();
  view_->OnZoomOut();
  // Zooming out gives 1.25 x 1.1 = 1.375 times the scale after zooming in.
  EXPECT_NEAR(Scale() / s1, 1.25 * 1.1, 0.005);
  EXPECT_NEAR(Centre().x, before.x, Scale());
  EXPECT_NEAR(Centre().y, before.y, Scale());
  EXPECT_EQ(SubKey(), 12);
}

TEST_F(CommandViewTest, PanPropertyMeasureAndSelectChooseTheirTool) {
  view_->OnPan();
  EXPECT_EQ(SubKey(), 13);
  view_->m_bFollowPosition = 1;
  view_->OnPropertyView();
  EXPECT_EQ(SubKey(), 17);
  EXPECT_EQ(view_->m_bFollowPosition, 1);  // the property view keeps following
  CMouseListenerView* listener = frame_->m_MapManage.GetMouseListenerManage()->Find(MAP_LISTENER_KEY);
  ASSERT_NE(listener, nullptr);
  listener->m_arMeasurePoint.Add(xyhCoord{1, 2, 0});
  listener->m_arMeasurePoint.Add(xyhCoord{3, 4, 0});
  view_->OnPerimeterArea();
  EXPECT_EQ(SubKey(), 22);
  // The measuring tool starts with no measured points and stops following the position.
  EXPECT_EQ(listener->m_arMeasurePoint.GetSize(), 0);
  EXPECT_EQ(view_->m_bFollowPosition, 0);
  view_->OnSelectPointStakeout();
  EXPECT_EQ(SubKey(), 23);
  EXPECT_EQ(view_->m_nPenMode, 13);
  view_->m_bFollowPosition = 1;
  // A pen mode set directly keeps the point-stakeout tool (sub key 23) but still ends following.
  view_->SetPenMode(74);
  EXPECT_EQ(view_->m_nPenMode, 74);
  EXPECT_EQ(SubKey(), 23);
  EXPECT_EQ(view_->m_bFollowPosition, 0);
}

// Pen-down reaches the map's listener as an event of the active tool: in
// the measuring tool the first tap is the first measured point.
TEST_F(CommandViewTest, PenDownGoesToTheMapListenerWithTheActiveTool) {
  CMouseListenerView* listener = frame_->m_MapManage.GetMouseListenerManage()->Find(MAP_LISTENER_KEY);
  ASSERT_NE(listener, nullptr);
  view_->OnPerimeterArea();
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
  EXPECT_EQ(view_->m_ptLButtonDown, CPoint(120, 80));
  EXPECT_EQ(listener->m_ptDown, CPoint(120, 80));
  ASSERT_EQ(listener->m_arMeasurePoint.GetSize(), 1);
  xyhCoord world;
  // The measured point is the same pixel put through the map's own conversion, so the two agree to
  // 1e-9.
  frame_->m_MapManage.m_MapConvert.ClientToWorld(CPoint(120, 80), world);
  EXPECT_NEAR(listener->m_arMeasurePoint[0].x, world.x, 1e-9);
  EXPECT_NEAR(listener->m_arMeasurePoint[0].y, world.y, 1e-9);
  // In the pan tool a tap measures nothing.
  view_->OnPan();
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  // The listener still records where the pen went down; only the measuring array stays at its one
  // point.
  EXPECT_EQ(listener->m_ptDown, CPoint(30, 40));
  EXPECT_EQ(listener->m_arMeasurePoint.GetSize(), 1);
}

// The view's menu commands arrive through its message map.
TEST_F(CommandViewTest, MenuCommandsReachTheView) {
  const double s0 = Scale();
  view_->SendMessage(WM_COMMAND, CQuillonView::CMD_ZOOM_IN, 0);
  // A zoom in lowers the scale to 0.88 of it, so anything below the old value shows the command
  // arrived.
  EXPECT_LT(Scale(), s0);
  view_->SendMessage(WM_COMMAND, CQuillonView::CMD_PAN, 0);
  EXPECT_EQ(SubKey(), 13);
}

// The tool columns and keys ask through the view command message.
TEST_F(CommandViewTest, ViewCommandActionsReachTheSteppingAndPenOperations) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  CStakeoutTask_Point& task = frame_->m_PointStakeout;
  // Thirty points at x = 100 to 129 leave room for a step of eleven both ways from index 15.
  for (int i = 0; i < 30; ++i) task.m_PointList.push_back(Pt(u"P", 100.0 + i, 200.0));
  task.SetTarget(task.m_PointList[15], 15);
  view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_STAKEOUT_BACK_TEN);
  // From index 15 back by ten lands on 4: the step moves eleven places.
  EXPECT_EQ(task.m_nTargetIndex, 4);
  view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_STAKEOUT_FORWARD_TEN);
  // Forward from 4 by eleven returns to 15.
  EXPECT_EQ(task.m_nTargetIndex, 15);
  view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_PEN_TOOL_73);
  EXPECT_EQ(view_->m_nPenMode, 73);
  // Pen tool 73 also chooses the point-stakeout tool.
  EXPECT_EQ(SubKey(), 23);
  frame_->m_LineStakeout.SetTarget(Line(u"T", 0, 0, 10, 0));
  view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_EXISTING_LINE_76);
  // Command 76 sets the perpendicular auxiliary line against the target line from (0, 0) to (10,
  // 0).
  EXPECT_TRUE(frame_->m_LineStakeout.GetAuxiliaryGuidance().HasTarget);
  view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_EXISTING_LINE_75);  // no data file: nothing to continue to
  EXPECT_EQ(frame_->m_LineStakeout.m_LineList.m_LineArray.GetSize(), 0);
}

TEST_F(CommandViewTest, NearestAndFarthestTargetFromTheValidPosition) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  CStakeoutTask_Point& task = frame_->m_PointStakeout;
  task.m_PointList = {Pt(u"A", 0, 0), Pt(u"B", 100, 0), Pt(u"C", 40, 10)};
  frame_->m_CurrentPosition.Grid = xyhCoord{45.0, 5.0, 0.0};
  // Position (45, 5) is about 7.07 from C, 45.28 from A and 55.23 from B, so C is nearest and B
  // farthest; with Valid 0 no target is set.
  frame_->m_CurrentPosition.Valid = 0;
  view_->OnNearestTarget();
  PointData target;
  EXPECT_FALSE(task.GetTarget(target));
  frame_->m_CurrentPosition.Valid = 1;
  view_->OnNearestTarget();
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.NAME, CString(u"C"));
  // The view centres on the chosen target's x.
  EXPECT_NEAR(Centre().x, 40.0, 1e-6);
  view_->OnFarthestTarget();
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.NAME, CString(u"B"));
  EXPECT_NEAR(Centre().x, 100.0, 1e-6);
}

TEST_F(CommandViewTest, FullExtentOfOnePointCentresOnItAtTheSameScale) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  frame_->m_PointStakeout.m_PointList = {Pt(u"P1", 3000.0, 4000.0)};
  const double s0 = Scale();
  view_->OnZoomFull();
  // A single point has no extent, so the scale stays and only the start moves.
  EXPECT_DOUBLE_EQ(Scale(), s0);
  EXPECT_NEAR(Centre().x, 3000.0, 1e-6);
  EXPECT_NEAR(Centre().y, 4000.0, 1e-6);
}

TEST_F(CommandViewTest, FullExtentOfPointsSharingOneXFitsThem) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  frame_->m_PointStakeout.m_PointList = {Pt(u"P1", 3000.0, 4000.0), Pt(u"P2", 3000.0, 4480.0)};
  view_->OnZoomFull();
  const CRect client = frame_->m_MapManage.m_MapConvert.GetClientRect();
  // The 480 m spread in y alone sets the scale: 480 m over the 480-pixel width is 1 m per pixel,
  // and the tenth of margin makes it 1.1.
  EXPECT_NEAR(Scale(), 1.1 * 480.0 / client.Width(), 1e-9);
  EXPECT_NEAR(Centre().x, 3000.0, 1e-6);
  // The middle of 4000 and 4480.
  EXPECT_NEAR(Centre().y, 4240.0, 1e-6);
}

TEST_F(CommandViewTest, FullExtentOfAScreenPointFollowsTheWorkBeneathIt) {
  frame_->m_PointStakeout.m_PointList = {Pt(u"P1", 0.0, 0.0), Pt(u"P2", 100.0, 100.0)};
  frame_->m_ScreenPointStakeout.m_PointList = {Pt(u"S1", 5000.0, 5000.0)};
  frame_->m_nWorkType = WORK_SCREEN_POINT_STAKEOUT;
  // On top of point stakeout: the point stakeout's points alone.
  frame_->m_nPrevWorkType = WORK_POINT_STAKEOUT;
  view_->OnZoomFull();
  // The middle of P1 (0, 0) and P2 (100, 100); the screen point at (5000, 5000) is left out.
  EXPECT_NEAR(Centre().x, 50.0, 1e-6);
  EXPECT_NEAR(Centre().y, 50.0, 1e-6);
  // On top of the survey: the map (nothing here) with the screen point.
  frame_->m_nPrevWorkType = WORK_POINT_SURVEY;
  view_->OnZoomFull();
  EXPECT_NEAR(Centre().x, 5000.0, 1e-6);
  EXPECT_NEAR(Centre().y, 5000.0, 1e-6);
}

TEST_F(CommandViewTest, JumpToThePositionNeedsFourSatellites) {
  frame_->m_CurrentPosition.Valid = 1;
  frame_->m_CurrentPosition.Grid = xyhCoord{7000.0, 8000.0, 10.0};
  frame_->m_CurrentPosition.SatellitesLocked = 3;
  view_->m_bFollowPosition = 0;
  const xyhCoord start = Start();
  view_->OnJumpToCurrent();
  // Three locked satellites are too few: one prompt box, the start unchanged and no following.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CString(u"当前GPS位置无效，请稍候。"));
  EXPECT_EQ(boxes_->Shown()[0].caption, CString(u"Prompt"));
  EXPECT_EQ(Start().x, start.x);
  EXPECT_EQ(view_->m_bFollowPosition, 0);

  frame_->m_CurrentPosition.SatellitesLocked = 4;
  view_->OnPan();
  view_->OnJumpToCurrent();
  // With four satellites no further box is shown; the view centres on the grid position, follows
  // it and leaves the pan tool for sub key 0.
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_NEAR(Centre().x, 7000.0, 1e-6);
  EXPECT_NEAR(Centre().y, 8000.0, 1e-6);
  EXPECT_EQ(view_->m_bFollowPosition, 1);
  EXPECT_EQ(SubKey(), 0);
}

TEST_F(CommandViewTest, JumpCentresOnThePointTargetWhenThereIsOne) {
  frame_->m_CurrentPosition.Valid = 1;
  frame_->m_CurrentPosition.Grid = xyhCoord{7000.0, 8000.0, 10.0};
  frame_->m_CurrentPosition.SatellitesLocked = 9;
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  frame_->m_PointStakeout.m_PointList = {Pt(u"P1", 100.0, 200.0)};
  frame_->m_PointStakeout.SetTarget(frame_->m_PointStakeout.m_PointList[0], 0);
  // The point target (100, 200) wins over the position (7000, 8000).
  view_->OnJumpToCurrent();
  EXPECT_NEAR(Centre().x, 100.0, 1e-6);
  EXPECT_NEAR(Centre().y, 200.0, 1e-6);
}

// The options dialog of line stakeout reaches the computed-line task in line
// stakeout, not in road cross-section stakeout.
TEST_F(CommandViewTest, LineOptionsReachTheComputedLineTaskOnlyInLineStakeout) {
  struct Case {
    int workType;
    int subMode;
    bool computedLine;
  };
  // Road stakeout with sub mode 3 is the case in which the computed-line task must stay unchanged.
  for (const Case c : {Case{WORK_LINE_STAKEOUT, 0, true}, Case{WORK_ROAD_STAKEOUT, 3, false}}) {
    SCOPED_TRACE(c.workType);
    Stakeout_Option reset;
    // Each of the five line tasks is reset first, so a 7 left by the previous case cannot pass for
    // this one; the reset prompt range reads 1.0, as the last expectation shows.
    for (CStakeoutTask* t : {static_cast<CStakeoutTask*>(&frame_->m_LineStakeout),
                             static_cast<CStakeoutTask*>(&frame_->m_ComputedLineStakeout),
                             static_cast<CStakeoutTask*>(&frame_->m_ElectricLine),
                             static_cast<CStakeoutTask*>(&frame_->m_RoadwayStakeout.GetLineTask()),
                             static_cast<CStakeoutTask*>(&frame_->m_MapFeatureStakeout.GetLineTask())})
      t->SetStakeoutOption(reset);
    frame_->m_nWorkType = c.workType;
    frame_->m_RoadwayStakeout.SetSubMode(c.subMode);
    // The handler is registered before the dialog opens; when it opens, control 1002 gets "7m" and
    // OK is pressed, which gives a prompt range of 7.
    uitest::OnNextDialog<CWork_Stakeout_Line_OptionDlg>([](CWork_Stakeout_Line_OptionDlg& d) {
      d.SetDlgItemText(1002, u"7m");
      uitest::Click(&d, IDOK);
    });
    view_->OnStakeoutOption();
    EXPECT_DOUBLE_EQ(frame_->m_LineStakeout.GetStakeoutOption().PromptRange, 7.0);
    EXPECT_DOUBLE_EQ(frame_->m_ElectricLine.GetStakeoutOption().PromptRange, 7.0);
    EXPECT_DOUBLE_EQ(frame_->m_RoadwayStakeout.GetLineTask().GetStakeoutOption().PromptRange, 7.0);
    EXPECT_DOUBLE_EQ(frame_->m_MapFeatureStakeout.GetLineTask().GetStakeoutOption().PromptRange, 7.0);
    // Only line stakeout reaches the computed-line task; in road stakeout it keeps the reset 1.0.
    EXPECT_DOUBLE_EQ(frame_->m_ComputedLineStakeout.GetStakeoutOption().PromptRange, c.computedLine ? 7.0 : 1.0);
  }
}

TEST_F(CommandViewTest, PointOptionsReachTheFourPointTasks) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  uitest::OnNextDialog<CWork_Stakeout_Point_OptionDlg>([](CWork_Stakeout_Point_OptionDlg& d) {
    d.SetDlgItemText(1002, u"3m");
    uitest::Click(&d, IDOK);
  });
  view_->OnStakeoutOption();
  // Every one of the four point tasks, the road's and map feature's included, gets the 3 m range
  // entered once.
  for (CStakeoutTask_Point* t : {&frame_->m_PointStakeout, &frame_->m_ScreenPointStakeout,
                                 &frame_->m_RoadwayStakeout.GetPointTask(), &frame_->m_MapFeatureStakeout.GetPointTask()})
    EXPECT_DOUBLE_EQ(t->GetStakeoutOption().PromptRange, 3.0);
}

// The power-line settings' record form is the project's: Mode_Sub in the
// project file, read back by xmllint.
TEST_F(CommandViewTest, PowerLineSettingsStoreTheRecordFormInTheProjectFile) {
  ProjectInfo info;
  info.Name = u"Line";
  std::filesystem::create_directories(Host("Projects"));
  // Creates the project Line under \Projects, whose project file Line.GSW is read back below.
  ASSERT_TRUE(frame_->m_Project.Create(u"\\Projects", info));
  DataOption data = frame_->m_Project.GetDataOption();
  data.Mode = 1;
  data.Mode_Sub = 0;
  ASSERT_TRUE(frame_->m_Project.SetDataOption(data));
  frame_->m_nWorkType = WORK_ELECTRIC_SURVEY;
  uitest::OnNextDialog<CWorkElectricSurveySetDlg>([](CWorkElectricSurveySetDlg& d) {
    // Radio 1033, the second of the group 1032 to 1033, is the record form saved as Mode_Sub 1;
    // Mode stays 1.
    d.CheckRadioButton(1032, 1033, 1033);
    uitest::Click(&d, IDOK);
  });
  view_->OnStakeoutOption();
  EXPECT_EQ(frame_->m_Project.GetDataOption().Mode_Sub, 1);
  EXPECT_EQ(frame_->m_Project.GetDataOption().Mode, 1);
  const std::filesystem::path file = Host("Projects/Line/Line.GSW");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  int status = -1;
  const std::string out = platform::testing::RunCommand(
      "xmllint --xpath 'string(//Mode_Sub)' '" + file.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  // The file on disk holds Mode_Sub 1, not only the option in memory.
  EXPECT_EQ(out, "1\n");
}

TEST_F(CommandViewTest, StepByTenMovesElevenPlacesWithTheSelection) {
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  CStakeoutTask_Point& task = frame_->m_PointStakeout;
  for (int i = 0; i < 40; ++i) {
    CString name;
    name.Format(u"P%d", i);
    task.m_PointList.push_back(Pt(name.GetString(), 100.0 + i, 200.0));
  }
  task.SetTarget(task.m_PointList[20], 20);
  EXPECT_EQ(view_->StepTargetBackTen(), 1);
  // 20 back by eleven is 9, and the view centres on P9 at x = 100 + 9 = 109.
  EXPECT_EQ(task.m_nTargetIndex, 9);
  EXPECT_NEAR(Centre().x, 109.0, 1e-6);
  task.SetTarget(task.m_PointList[20], 20);
  EXPECT_EQ(view_->StepTargetForwardTen(), 1);
  // 20 forward by eleven is 31; the next step would reach 42, past the last index 39, so it
  // returns 0.
  EXPECT_EQ(task.m_nTargetIndex, 31);
  // Past the end nothing moves.
  EXPECT_EQ(view_->StepTargetForwardTen(), 0);
  EXPECT_EQ(task.m_nTargetIndex, 31);
}

TEST_F(CommandViewTest, ContinuedLineIsNamedAfterTheListAndFiledInTheLineLibrary) {
  OpenDataFile();
  PointData surveyed = Pt(u"K9", 150.0, 260.0, 12.5);
  surveyed.PointType = POINTTYPE_SURVEY;
  ASSERT_TRUE(frame_->m_PointManage.AddPoint(surveyed));
  // L1 runs 100 m from mileage 5 and L2 200 m from mileage 105, both written to the data folder's
  // line library.
  const LineLibraryItem l1 = Line(u"L1", 0, 0, 100, 0, 5.0), l2 = Line(u"L2", 100, 0, 100, 200, 105.0);
  WriteLines(DataHost("LineLibrary.SL"), {l1, l2});
  CStakeoutTask_Line& task = frame_->m_LineStakeout;
  task.m_LineList.m_LineArray.RemoveAll();
  task.m_LineList.m_LineArray.Add(l1);
  task.m_LineList.m_LineArray.Add(l2);
  // The target is L1, yet the new line continues from L2, the last one listed.
  task.SetTarget(l1);
  // Joins the last listed line's end to the surveyed point K9.
  view_->ContinueLineToLastPoint();
  ASSERT_EQ(task.m_LineList.m_LineArray.GetSize(), 3);
  const LineLibraryItem l3 = task.m_LineList.m_LineArray[2];
  EXPECT_EQ(l3.Name, CString(u"L3"));
  EXPECT_EQ(l3.Start.x, 100.0);
  EXPECT_EQ(l3.Start.y, 200.0);
  EXPECT_EQ(l3.StartPointName, CString(u"L2e"));
  // 105 plus the 200 m length of L2 is 305.
  EXPECT_DOUBLE_EQ(l3.StartMileage, 305.0);
  EXPECT_EQ(l3.End.x, 150.0);
  EXPECT_EQ(l3.End.h, 12.5);
  // The end takes the surveyed point's name and its height 12.5.
  EXPECT_EQ(l3.EndPointName, CString(u"K9"));
  LineLibraryItem target;
  ASSERT_TRUE(task.GetTarget(target));
  EXPECT_EQ(target.Name, CString(u"L3"));
  // The library file, read back by its own reader.
  CLineLibrary filed;
  filed.m_LineArray.RemoveAll();
  // The new line is also appended to LineLibrary.SL on disk, three lines in all.
  ASSERT_TRUE(filed.ReadFile(CString::FromUtf8(DataHost("LineLibrary.SL").string())));
  ASSERT_EQ(filed.m_LineArray.GetSize(), 3);
  EXPECT_EQ(filed.m_LineArray[2].Name, CString(u"L3"));
  EXPECT_NEAR(filed.m_LineArray[2].End.y, 260.0, 1e-4);
}

TEST_F(CommandViewTest, ContinuingWithoutATargetLineWarns) {
  view_->ContinueLineToLastPoint();
  ASSERT_EQ(Boxes().size(), 1u);
  // Without a target line a single warning box is shown.
  EXPECT_EQ(Boxes()[0], CString(u"没选择初始放样线！"));
}

// With an empty line list the continued line starts at the target line's
// end instead of reading a last line that is not there.
TEST_F(CommandViewTest, ContinuingFromAnEmptyListStartsAtTheTargetLinesEnd) {
  OpenDataFile();
  PointData surveyed = Pt(u"K1", 50.0, 60.0);
  ASSERT_TRUE(frame_->m_PointManage.AddPoint(surveyed));
  CStakeoutTask_Line& task = frame_->m_LineStakeout;
  task.m_LineList.m_LineArray.RemoveAll();
  task.SetTarget(Line(u"T", 0, 0, 10, 20));
  view_->ContinueLineToLastPoint();
  ASSERT_EQ(task.m_LineList.m_LineArray.GetSize(), 1);
  const LineLibraryItem l1 = task.m_LineList.m_LineArray[0];
  // With nothing listed the new line is L1.
  EXPECT_EQ(l1.Name, CString(u"L1"));
  EXPECT_EQ(l1.Start.x, 10.0);
  EXPECT_EQ(l1.Start.y, 20.0);
  // The mileage starts at 0, not at the target's mileage plus its length of about 22.36 m.
  EXPECT_EQ(l1.StartMileage, 0.0);
}

// The auxiliary line is 100 km long, square to the target line, through the
// end of the last listed line (the target line when none is listed); numpy
// computes the same line from the geometry alone.
TEST_F(CommandViewTest, AuxiliaryLineIsSquareToTheTargetThroughTheLastLinesEnd) {
  CStakeoutTask_Line& task = frame_->m_LineStakeout;
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed);
    task.m_LineList.m_LineArray.RemoveAll();
    // Target direction (30, -40), 50 m long.
    const LineLibraryItem target = Line(u"T", 1000, 2000, 1030, 1960, 7.0);
    if (listed) {
      task.m_LineList.m_LineArray.Add(Line(u"A", 0, 0, 5, 5, 3.0));
      task.m_LineList.m_LineArray.Add(Line(u"B", 5, 5, 12, -3, 11.0));
    }
    task.SetTarget(target);
    view_->SetPerpendicularAuxiliaryLine();
    LineLibraryItem aux;
    ASSERT_TRUE(task.GetTarget(aux));  // the target stays
    std::ostringstream py;
    // 17 digits carry each double to the script unchanged.
    py.precision(17);
    // The end the auxiliary line passes through: B's (12, -3) when listed, otherwise the target's
    // own end (1030, 1960).
    const LineLibraryItem last = listed ? Line(u"B", 5, 5, 12, -3, 11.0) : target;
    // The unit normal of (30, -40) is (0.8, 0.6); 50 km each way from B's end gives (40012, 29997)
    // and (-39988, -30003), with mileage 11 + hypot(7, -8), about 21.63; without the list the
    // mileage is 7 + 50 = 57.
    py << "import numpy as np\n"
       << "t=np.array([" << target.End.x - target.Start.x << "," << target.End.y - target.Start.y << "])\n"
       << "E=np.array([" << last.End.x << "," << last.End.y << "])\n"
       << "n=np.array([-t[1],t[0]])/np.linalg.norm(t)\n"  // 90 degrees to the left of x north, y east
       << "a=E+50000*n; b=E-50000*n\n"
       << "m=" << last.StartMileage << "+np.hypot(*(E-np.array([" << last.Start.x << "," << last.Start.y
       << "])))\n"
       << "print('%.6f %.6f %.6f %.6f %.6f'%(a[0],a[1],b[0],b[1],m))\n";
    std::istringstream out(Python(py.str()));
    double ax = 0, ay = 0, bx = 0, by = 0, m = 0;
    out >> ax >> ay >> bx >> by >> m;
    // The auxiliary guidance line, not the task's target, carries the perpendicular.
    const LineLibraryItem got = task.GetAuxiliaryGuidance().Target;
    // Either orientation of the same segment.
    const bool same = std::hypot(got.Start.x - ax, got.Start.y - ay) < 1e-5 && std::hypot(got.End.x - bx, got.End.y - by) < 1e-5;
    const bool swapped = std::hypot(got.Start.x - bx, got.Start.y - by) < 1e-5 && std::hypot(got.End.x - ax, got.End.y - ay) < 1e-5;
    EXPECT_TRUE(same || swapped) << got.Start.x << " " << got.Start.y << " " << got.End.x << " " << got.End.y;
    // The start mileage is the mileage at the through point, whichever end the line starts from.
    EXPECT_NEAR(got.StartMileage, m, 1e-6);
  }
}

}  // namespace
}  // namespace viewcmd
