// The road stakeout composite by what each sub-mode does (results, the
// parts' pixels, taps), the construction cross-section it computes and
// draws, its settings file and the voice switch reaching every part.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "cartwell/MapConvert.h"
#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

// A composite in View(0.01): the road runs north 4 m from (1, 2) (pixel
// column 200, rows 540 to 140); the point part's target at (3, 3.5) (pixel
// 350, 340), a listed point at (2, 4.2) (420, 440); the line part's target
// across the screen at x 1.5 (row 490), a listed line at x 4.5 (row 190).
struct Composite {
  Composite() : view(View(0.01)) {
    road = StraightRoad(dir.path(), 1, 2, 4, 0);
    task.SetMapConvert(&view);
    EXPECT_TRUE(task.m_RoadPart.SetRoad(road));
    task.m_PointPart.m_PointList = {Point(u"P1", 3, 3.5), Point(u"P2", 2, 4.2)};
    task.m_PointPart.SetTarget(Point(u"P1", 3, 3.5), 0);
    task.m_LinePart.SetTarget(LineLibraryItem{u"L1", 0, {1.5, 0.5, 0}, {1.5, 4.5, 0}, 0, u"", u""});
    task.m_LinePart.m_LineList.m_LineArray.Add(LineLibraryItem{u"L2", 0, {4.5, 0.5, 0}, {4.5, 4.5, 0}, 0, u"", u""});
    task.m_ConstructPart.SetConstructSetting(Stakeout_ConstructSetting{1.0, 0.2, 0.3, 0.5, 0.5});
    task.m_RoadPart.m_Option.ShowTrack = 0;
    task.m_PointPart.m_Option.ShowTrack = 0;
    task.m_LinePart.m_Option.ShowTrack = 0;
  }
  TempDir dir;
  RoadLibraryItem road;
  CMapConvert view;
  CStakeoutTask_Roadway task;
};

TEST(RoadwayTask, Defaults) {
  CStakeoutTask_Roadway task;
  EXPECT_EQ(15, task.GetStakeoutType());
  EXPECT_EQ(0, task.GetSubMode());
  const Stakeout_RoadwaySetting s = task.GetRoadwaySetting();
  EXPECT_EQ(0, s.PegCalculateMode);
  EXPECT_DOUBLE_EQ(50.0, s.PegCalInterval);
  EXPECT_DOUBLE_EQ(25.0, s.TransectNormalLength);
  EXPECT_DOUBLE_EQ(0.0, s.StakeoutMileage);
  EXPECT_EQ(&task.m_RoadPart, &task.GetRoadTask());
  EXPECT_EQ(19, task.m_ConstructPart.GetStakeoutType());
  const Stakeout_ConstructSetting c = task.m_ConstructPart.GetConstructSetting();
  EXPECT_EQ(0.0, c.RoadWidth + c.LeftShoulder + c.RightShoulder + c.LeftSlope + c.RightSlope);
  LineLibraryItem line;
  EXPECT_FALSE(task.m_ConstructPart.GetLine(line));
}

TEST(RoadwayTask, EachSubModeHandsTheOperationsToItsPart) {
  uitest::EnsureApp();
  struct Case {
    int subMode;
    BOOL updated;
    const char* part;  // "road", "point", "line" or "construct"
  } cases[] = {{0, FALSE, "road"},  {1, FALSE, "road"}, {2, TRUE, "point"},
               {3, TRUE, "line"},   {4, TRUE, "construct"}, {5, FALSE, "road"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subMode);
    Composite w;
    w.task.SetSubMode(c.subMode);
    const std::string part = c.part;
    EXPECT_EQ(c.updated, w.task.UpdatePosition(Fix(2, 2.3, 0, 10, 0, 0)));
    EXPECT_EQ(1, w.task.m_RoadPart.GetGuidance().Valid);  // the road always follows
    EXPECT_EQ(part == "point", w.task.m_PointPart.GetGuidance().Valid == 1);
    EXPECT_EQ(part == "line", w.task.m_LinePart.GetGuidance().Valid == 1);
    LineLibraryItem section;
    EXPECT_EQ(part == "construct", w.task.m_ConstructPart.GetLine(section) == TRUE);

    w.task.UpdateInfoText();
    EXPECT_EQ(CString(u"S1"), w.task.m_RoadPart.m_InfoText[0]);
    EXPECT_EQ(part == "point", w.task.m_PointPart.m_InfoText[1] != CString(u"?"));
    EXPECT_EQ(part == "line", w.task.m_LinePart.m_InfoText[1] != CString(u"?"));

    const Stakeout_ShowInformation cells = w.task.GetShowInformation();
    const int expectedCell = part == "point" ? w.task.m_PointPart.GetShowInformation().Show1_2
                             : part == "line" ? w.task.m_LinePart.GetShowInformation().Show1_2
                                              : 7;
    EXPECT_EQ(expectedCell, cells.Show1_2);

    Canvas objects;
    w.task.DrawObjects(&objects.dc);
    EXPECT_EQ(qRgb(0, 0, 0), objects.image.pixel(200, 400));  // the road, always
    EXPECT_EQ(part == "point", !White(objects.image, CRect(416, 436, 425, 445)));
    EXPECT_EQ(part == "line", !White(objects.image, CRect(210, 188, 440, 193)));

    Canvas targets;
    w.task.DrawTarget(&targets.dc);
    const bool roadFlag = !White(targets.image, CRect(192, 514, 224, 546));
    EXPECT_EQ(part == "road" || part == "construct", roadFlag);
    EXPECT_EQ(part == "point", !White(targets.image, CRect(342, 314, 374, 346)));
    EXPECT_EQ(part == "line", !White(targets.image, CRect(100, 488, 400, 493)));
    // The cross-section through the fix's peg at x 2 (row 440), from 1.2 m left to 1.3 m right.
    EXPECT_EQ(part == "construct", !White(targets.image, CRect(150, 438, 190, 443)));

    // Selections go to the part; the road answers a rectangle over it.
    w.task.SelectInRect(CRect(190, 300, 210, 320));
    EXPECT_EQ(part == "road" || part == "construct", w.task.HasSelection() == TRUE);
    w.task.ClearSelection();
    EXPECT_FALSE(w.task.m_RoadPart.HasSelection());
  }
}

TEST(RoadwayTask, AFixTheRoadRejectsReachesNoOtherPart) {
  Composite w;
  w.task.SetSubMode(2);
  CGPSPositionData f = Fix(3, 3.5, 0, 10, 0, 0);
  f.PosType = 0;
  EXPECT_FALSE(w.task.UpdatePosition(f));
  EXPECT_EQ(0, w.task.m_PointPart.GetGuidance().Valid);
  // Off the road's ends the road accepts the fix unplaced and the point part still runs.
  EXPECT_TRUE(w.task.UpdatePosition(Fix(9, 3.5, 0, 10, 0, 1)));
  EXPECT_EQ(0, w.task.m_RoadPart.GetGuidance().Valid);
  EXPECT_EQ(1, w.task.m_PointPart.GetGuidance().Valid);
  // Nothing loaded: FALSE in every sub-mode.
  w.task.ResetTarget();
  EXPECT_FALSE(w.task.m_RoadPart.IsRoadLoaded());
  EXPECT_TRUE(w.task.m_PointPart.m_PointList.empty());
  EXPECT_EQ(0, w.task.m_LinePart.m_LineList.m_LineArray.GetSize());
  EXPECT_FALSE(w.task.UpdatePosition(Fix(3, 3.5, 0, 10, 0, 2)));
}

TEST(RoadwayTask, TheRoadAnswersTapsFirst) {
  TempDir dir;
  const RoadLibraryItem road = BendRoad(dir.path(), 3512000, 512000, 1000);
  CStakeoutTask_Roadway task;
  ASSERT_TRUE(task.m_RoadPart.SetRoad(road));
  const SurveyCoord key = (*task.m_RoadPart.m_RoadDesign.GetSignPointArray())[2];
  CMapConvert view;
  view.SetClientRect(CRect(0, 0, 480, 640));
  view.SetScale(0.01);
  view.SetStartCor(xyhCoord{key.Coord.x - 3.2, key.Coord.y - 2.4, 0});
  task.SetMapConvert(&view);
  // A point and a line end under the key point, and another point 0.5 m east.
  task.m_PointPart.m_PointList = {Point(u"under", key.Coord.x, key.Coord.y), Point(u"aside", key.Coord.x, key.Coord.y + 0.5)};
  task.m_LinePart.m_LineList.m_LineArray.Add(
      LineLibraryItem{u"L", 0, key.Coord, {key.Coord.x + 1, key.Coord.y, 0}, 0, u"", u""});
  for (int mode : {0, 2, 3, 4}) {
    task.SetSubMode(mode);
    SurveyCoord hit;
    ASSERT_TRUE(task.HitTest(CPoint(240, 320), hit)) << mode;
    EXPECT_EQ(key.Name, hit.Name) << mode;
    // Away from the road only the sub-mode's part answers.
    EXPECT_EQ(mode == 2, task.HitTest(CPoint(290, 320), hit) == TRUE) << mode;
  }
}

TEST(RoadwayTask, PromptRangeBySubMode) {
  uitest::EnsureApp();
  Composite w;
  const xyhCoord centre{3, 3.5, 0};
  w.task.SetSubMode(3);
  Canvas lines;
  w.task.DrawPromptRange(&lines.dc, centre);  // about the target line at row 490: 1 m off is row 390
  EXPECT_FALSE(White(lines.image, CRect(100, 389, 400, 392)));
  w.task.m_LinePart.ResetTarget();
  Canvas none;
  w.task.DrawPromptRange(&none.dc, centre);
  EXPECT_TRUE(White(none.image, CRect(0, 0, 480, 640)));
  w.task.SetSubMode(2);
  Canvas circles;
  w.task.DrawPromptRange(&circles.dc, centre);
  EXPECT_FALSE(White(circles.image, CRect(0, 0, 480, 640)));
  w.task.SetSubMode(0);
  Canvas road;
  w.task.DrawPromptRange(&road.dc, centre);
  EXPECT_TRUE(White(road.image, CRect(0, 0, 480, 640)));
  w.task.SetMapConvert(nullptr);
  w.task.SetSubMode(2);
  w.task.DrawPromptRange(&road.dc, centre);
  EXPECT_TRUE(White(road.image, CRect(0, 0, 480, 640)));
}

// The cross-section of a fix on a straight road due north (start mileage
// 0): its ends are the offsets across the road at the fix's mileage.
struct Section {
  double leftY, rightY, x;
  bool set;
};

Section CrossSection(const Stakeout_ConstructSetting& setting, double designHeight, double fixHeight,
                     double x = 100, double y = 0.3) {
  TempDir dir;
  CStakeoutTask_Roadway task;
  EXPECT_TRUE(task.m_RoadPart.SetRoad(StraightRoad(dir.path(), 0, 0, 1000, 0)));
  task.m_RoadPart.SetDesignHeight(designHeight);
  task.m_ConstructPart.SetConstructSetting(setting);
  task.SetSubMode(4);
  EXPECT_TRUE(task.UpdatePosition(Fix(x, y, fixHeight, 10, 0, 0)));
  LineLibraryItem line;
  if (!task.m_ConstructPart.GetLine(line)) return Section{0, 0, 0, false};
  EXPECT_NEAR(line.Start.x, line.End.x, 1e-6);
  EXPECT_EQ(0.0, line.Start.h);
  EXPECT_EQ(0.0, line.End.h);
  EXPECT_TRUE(line.Name.IsEmpty());
  EXPECT_NEAR(x, line.StartMileage, 1e-6);
  return Section{line.Start.y, line.End.y, line.Start.x, true};
}

TEST(RoadwayTask, CrossSections) {
  const Stakeout_ConstructSetting halves{3.5, 0.75, 1.0, 0.5, 0.5};
  struct Case {
    const char* what;
    Stakeout_ConstructSetting setting;
    double design, ground, left, right;
  } cases[] = {
      {"no cut or fill: the shoulder edges", halves, 10, 10, -4.25, 4.5},
      {"2 m of fill at 50 % slopes", halves, 12, 10, -8.25, 8.5},
      {"2 m of cut", halves, 8, 10, -8.25, 8.5},
      {"slope ratio 0: no side slope", {3.5, 0.75, 1.0, 0.0, 0.0}, 12, 10, -4.25, 4.5},
      {"one side without a slope", {3.5, 0.75, 1.0, 0.25, 0.0}, 12, 10, -12.25, 4.5},
      {"a new setting block", {}, 12, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const Section s = CrossSection(c.setting, c.design, c.ground);
    ASSERT_TRUE(s.set) << c.what;
    EXPECT_NEAR(100.0, s.x, 1e-6) << c.what;
    EXPECT_NEAR(c.left, s.leftY, 1e-6) << c.what;
    EXPECT_NEAR(c.right, s.rightY, 1e-6) << c.what;
  }
}

TEST(RoadwayTask, NoCrossSectionBeforeAPegIsPlaced) {
  TempDir dir;
  CStakeoutTask_Roadway task;
  ASSERT_TRUE(task.m_RoadPart.SetRoad(StraightRoad(dir.path(), 0, 0, 1000, 0)));
  task.m_ConstructPart.SetConstructSetting({3.5, 0.75, 1.0, 0.5, 0.5});
  task.SetSubMode(4);
  LineLibraryItem line;
  // Beyond the road's end before any fix was placed: no line.
  EXPECT_TRUE(task.UpdatePosition(Fix(1500, 0, 0, 10, 0, 0)));
  EXPECT_FALSE(task.m_ConstructPart.GetLine(line));
  // Placed, then off the road: the line stays at the last peg.
  EXPECT_TRUE(task.UpdatePosition(Fix(500, 1, 0, 10, 0, 1)));
  ASSERT_TRUE(task.m_ConstructPart.GetLine(line));
  EXPECT_TRUE(task.UpdatePosition(Fix(1500, 1, 0, 10, 0, 2)));
  ASSERT_TRUE(task.m_ConstructPart.GetLine(line));
  EXPECT_NEAR(500.0, line.Start.x, 1e-6);
  // A reset clears it.
  task.ResetTarget();
  EXPECT_FALSE(task.m_ConstructPart.GetLine(line));
}

TEST(RoadwayTask, TheCrossSectionIsDrawnDashedWithItsHalfLength) {
  uitest::EnsureApp();
  CStakeoutTask_Construct part;
  CMapConvert view = View(0.01);
  Canvas c;
  part.DrawTarget(&c.dc);  // no view, no line
  part.SetMapConvert(&view);
  part.DrawTarget(&c.dc);
  EXPECT_TRUE(White(c.image, CRect(0, 0, 480, 640)));
  part.SetLine(LineLibraryItem{u"", 0, {3, 0.5, 0}, {3, 4.5, 0}, -1, u"", u""});  // row 340, columns 50 to 450
  part.DrawTarget(&c.dc);
  // The dashes: red pixels along the row with gaps between them.
  int red = 0, gaps = 0;
  for (int x = 60; x < 440; ++x) {
    if (c.image.pixel(x, 340) == qRgb(255, 0, 0)) ++red;
    else if (c.image.pixel(x, 340) == qRgb(255, 255, 255)) ++gaps;
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(gaps, 30);
  // Icons at both ends and the middle; the label beside the start.
  for (int x : {50, 250, 450}) EXPECT_FALSE(White(c.image, CRect(x - 8, 314, x + 8, 330))) << x;
  EXPECT_FALSE(White(c.image, CRect(58, 332, 150, 356)));
  std::filesystem::create_directories("screenshots/quillon_stakeout_road");
  c.image.save(QStringLiteral("screenshots/quillon_stakeout_road/cross_section.png"));
}

TEST(RoadwayTask, SettingsFileHoldsThePegSettingsOnly) {
  TempDir dir;
  const CString folder = CString::FromUtf8(dir.path().string());
  CStakeoutTask_Roadway writer;
  writer.SetConfigPath(folder);
  EXPECT_EQ(folder, writer.m_PointPart.m_strConfigPath);
  EXPECT_EQ(folder, writer.m_LinePart.m_strConfigPath);
  EXPECT_EQ(folder, writer.m_RoadPart.m_strConfigPath);
  EXPECT_TRUE(writer.m_ConstructPart.m_strConfigPath.IsEmpty());
  const std::string file = (dir.path() / "Stakeout_Roadway.cfg").string();
  EXPECT_FALSE(std::filesystem::exists(file));
  writer.SetRoadwaySetting(Stakeout_RoadwaySetting{1, 20.0, 12.5, 1234.56789});
  ASSERT_TRUE(std::filesystem::exists(file));  // written at once
  int rc = -1;
  RunCommand("xmllint --noout '" + file + "'", &rc);
  EXPECT_EQ(0, rc);
  const std::string dump = RunCommand("xmllint --xpath '/HEAD' '" + file + "'");
  EXPECT_EQ("<HEAD><Stakeout_RoadwayConfig><Ver>1.0.1.1</Ver><StakeoutSetting><PegCalculateMode>1</PegCalculateMode>"
            "<PegCalInterval>20.0000</PegCalInterval><TransectNormalLength>12.5000</TransectNormalLength>"
            "<StakeoutMileage>1234.5679</StakeoutMileage></StakeoutSetting></Stakeout_RoadwayConfig></HEAD>",
            [&] {
              std::string s;
              for (char ch : dump)
                if (ch != '\n' && ch != '\r' && ch != '\t' && ch != ' ') s += ch;
              return s;
            }());
  CStakeoutTask_Roadway reader;
  reader.SetConfigPath(folder);
  const Stakeout_RoadwaySetting r = reader.GetRoadwaySetting();
  EXPECT_EQ(1, r.PegCalculateMode);
  EXPECT_DOUBLE_EQ(20.0, r.PegCalInterval);
  EXPECT_DOUBLE_EQ(12.5, r.TransectNormalLength);
  EXPECT_DOUBLE_EQ(1234.5679, r.StakeoutMileage);
  // An unreadable file leaves the block as it was.
  std::filesystem::resize_file(file, 20);
  CStakeoutTask_Roadway broken;
  broken.m_RoadwaySetting.PegCalInterval = 7.0;
  broken.SetConfigPath(folder);
  EXPECT_DOUBLE_EQ(7.0, broken.GetRoadwaySetting().PegCalInterval);
}

TEST(RoadwayTask, TheVoiceSwitchReachesEveryPart) {
  CStakeoutTask_Roadway task;
  auto all = [&task](int on) {
    return task.m_PointPart.m_bPlaySound == on && task.m_LinePart.m_bPlaySound == on &&
           task.m_RoadPart.m_bPlaySound == on && task.m_ConstructPart.m_bPlaySound == on;
  };
  task.SetPlaySound(0);
  EXPECT_TRUE(all(0));
  // Copied into the composite alone, as a project is opened: its folder brings the parts along.
  task.m_bPlaySound = 1;
  task.SetConfigPath(CString());
  EXPECT_TRUE(all(1));
  // Edited work options: the next fix brings them along.
  task.m_bPlaySound = 0;
  task.UpdatePosition(Fix(1, 1, 0, 1, 0, 0));
  EXPECT_TRUE(all(0));
}

}  // namespace
