// The geophysical line stakeout task: its defaults, forwarding by stake
// mode, the guide handed from the line to the peg within 3 x PtPromptrange,
// its two files through xmllint with their round trips, the order in which
// SetConfigPath reads the parts' files, and the voice switch of its parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/Paths.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

LineLibraryItem Line(double sx, double sy, double ex, double ey, double mileage = 0.0) {
  LineLibraryItem l;
  l.Name = u"G1";
  l.StartMileage = mileage;
  l.Start = xyhCoord{sx, sy, 0};
  l.End = xyhCoord{ex, ey, 0};
  l.Index = 0;
  return l;
}

CString Folder(const TempDir& dir) { return CString::FromUtf8(dir.path().string()); }

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Pegs along an east-bound line from (0, 0) to (100, 0), the peg at 10 m
// targeted, both parts on a 0.01 m-per-pixel view.
struct PegWalk {
  PegWalk() : view(View(0.01)) {
    task.SetMapConvert(&view);
    task.m_LinePart.SetTarget(Line(0, 0, 100, 0, 0));
    for (int m = 0; m <= 100; m += 10) {
      CString name;
      name.Format(u"K0+%03d", m);
      task.m_PointPart.m_PointList.push_back(Point(name.GetString(), m, 0));
    }
    task.m_PointPart.SetTarget(task.m_PointPart.m_PointList[1], 1);
    task.m_PointPart.m_Option.ShowTrack = 0;
    task.m_LinePart.m_Option.ShowTrack = 0;
    task.m_LinePart.m_Option.PromptRange = 5.0;
    task.SetStakeMode(1);
  }
  // As the frame and the view do for each fix.
  void Step(double x, double y, int second) {
    const CGPSPositionData f = Fix(x, y, 0, 9, 0, second);
    task.UpdatePosition(f);
    task.DrawGuide(&canvas.dc, f);
  }
  bool PegGuides() const { return !task.m_PointPart.m_GuideLine.empty(); }
  // The line's guide either drew its prompt lines or took its first snapshot.
  bool LineGuides() const { return task.m_LinePart.m_bPromptLinesShown || task.m_LinePart.m_bHavePrevFix; }
  CMapConvert view;
  CStakeoutTask_Geology task;
  Canvas canvas;
};

TEST(GeologyTask, StartsWithItsDefaults) {
  CStakeoutTask_Geology t;
  const Stakeout_GeologyOption o = t.GetGeologyOption();
  EXPECT_DOUBLE_EQ(2.0, o.PromptRange);
  EXPECT_EQ(1, o.ShowTrack);
  EXPECT_EQ(1, o.ShowInfo);
  EXPECT_EQ(5, o.MileagePromptStep);
  EXPECT_DOUBLE_EQ(5.0, o.MileagePromptRang);
  EXPECT_DOUBLE_EQ(1.0, o.PtPromptrange);
  EXPECT_EQ(1, o.Showinfo);
  EXPECT_EQ(0, o.ResetSetting);
  EXPECT_EQ(0, o.ResetShow);
  EXPECT_EQ(0, t.m_PegCalculateMode);
  EXPECT_DOUBLE_EQ(50.0, t.m_PegCalInterval);
  EXPECT_DOUBLE_EQ(0.0, t.m_StakeoutMileage);
  EXPECT_EQ(0, t.GetStakeMode());
  EXPECT_EQ(18, t.GetStakeoutType());
  // The first five fields lie as a Stakeout_Option does, so the block can go to the line part whole.
  static_assert(offsetof(Stakeout_GeologyOption, MileagePromptRang) == offsetof(Stakeout_Option, MileagePromptRang));
  static_assert(offsetof(Stakeout_GeologyOption, ShowInfo) == offsetof(Stakeout_Option, ShowInfo));
}

TEST(GeologyTask, TheGuideMovesToThePegWithinThreePointPromptRanges) {
  uitest::EnsureApp();
  struct Case {
    double y;
    double ptRange;
    bool peg;
  } cases[] = {
      {3.2, 1.0, false}, {3.0000001, 1.0, false}, {3.0, 1.0, true}, {2.9, 1.0, true},
      {3.2, 2.0, true},  {6.1, 2.0, false},       {0.0, 0.5, true}, {1.6, 0.5, false},
  };
  for (const Case& c : cases) {
    PegWalk w;
    Stakeout_GeologyOption o;
    o.PtPromptrange = c.ptRange;
    w.task.m_GeologyOption = o;
    w.Step(10, c.y, 0);
    EXPECT_EQ(c.peg, w.PegGuides()) << c.y << " " << c.ptRange;
    EXPECT_EQ(!c.peg, w.LineGuides()) << c.y << " " << c.ptRange;
  }
}

TEST(GeologyTask, PromptsComeFromTheLineAwayFromThePegAndFromThePegNearIt) {
  uitest::EnsureApp();
  Voice voice;
  PegWalk w;
  w.Step(10, 3.5, 0);  // inside the line's band: its close prompt
  EXPECT_EQ(1, w.task.m_LinePart.m_bPromptLinesShown);
  EXPECT_FALSE(w.PegGuides());
  w.Step(10, 2.5, 1);  // the peg takes over: its close prompt and circles
  EXPECT_TRUE(w.PegGuides());
  EXPECT_EQ(1, w.task.m_PointPart.m_bInPromptRange);
  w.Step(10, 3.5, 2);  // away again: the peg's prompt state is reset
  EXPECT_EQ(0, w.task.m_PointPart.m_bInPromptRange);
  EXPECT_EQ((std::vector<int>{8, 6}), voice.Codes(2));

  // Line mode: the line guides whatever the point part holds.
  voice.Clear();
  PegWalk line;
  line.task.SetStakeMode(2);
  line.Step(10, 0.5, 0);
  EXPECT_FALSE(line.PegGuides());
  EXPECT_EQ(1, line.task.m_LinePart.m_bPromptLinesShown);
  EXPECT_EQ((std::vector<int>{8}), voice.Codes(1));
}

TEST(GeologyTask, PartsFollowTheVoiceSwitch) {
  uitest::EnsureApp();
  Voice voice;
  PegWalk w;
  w.task.m_bPlaySound = 0;  // as the frame copies the project's switch
  w.Step(10, 3.5, 0);
  w.Step(10, 0.01, 1);  // on the peg: only the alert, which ignores the switch
  EXPECT_EQ(0, w.task.m_PointPart.m_bPlaySound);
  EXPECT_EQ(0, w.task.m_LinePart.m_bPlaySound);
  EXPECT_EQ((std::vector<int>{10}), voice.Codes(1));
  CVoicePrompt::WaitIdle(5000);
  EXPECT_EQ(1u, voice.Codes(1).size());

  TempDir dir;
  CStakeoutTask_Geology opened;
  opened.m_bPlaySound = 0;  // copied before the project's folder is given
  opened.SetConfigPath(Folder(dir));
  EXPECT_EQ(0, opened.m_PointPart.m_bPlaySound);
  EXPECT_EQ(0, opened.m_LinePart.m_bPlaySound);
  opened.SetPlaySound(1);
  EXPECT_EQ(1, opened.m_PointPart.m_bPlaySound);
}

TEST(GeologyTask, UpdatePositionAnswersOnlyForPegs) {
  struct Case {
    int mode;
    bool lineTarget, pegTarget;
    int quality;
    BOOL expected;
    int pegValid;
  } cases[] = {
      {1, true, true, 4, TRUE, 1},  {2, true, true, 4, FALSE, 0},  // line guidance made, still FALSE
      {0, true, true, 4, FALSE, 0}, {1, false, true, 4, FALSE, 0},  // no line: the peg is not guided
      {1, true, false, 4, FALSE, 0}, {1, true, true, 0, FALSE, 0},
  };
  for (const Case& c : cases) {
    CStakeoutTask_Geology t;
    t.SetStakeMode(c.mode);
    if (c.lineTarget) t.m_LinePart.SetTarget(Line(0, 0, 100, 0, 500));
    if (c.pegTarget) t.m_PointPart.SetTarget(Point(u"K", 10, 0), 0);
    CGPSPositionData f = Fix(12, 3, 0, 1, 0, 0);
    f.PosType = c.quality;
    EXPECT_EQ(c.expected, t.UpdatePosition(f)) << c.mode << c.lineTarget << c.pegTarget << c.quality;
    EXPECT_EQ(c.pegValid, t.m_PointPart.GetGuidance().Valid);
    if (c.lineTarget && c.quality) {
      EXPECT_EQ(1, t.m_LinePart.GetGuidance().Valid);
      EXPECT_NEAR(512.0, t.m_LinePart.GetGuidance().Mileage, 1e-9);
    }
  }
}

TEST(GeologyTask, SelectionIsReadThroughTheParts) {
  CMapConvert view = View(0.01);
  CStakeoutTask_Geology t;
  t.SetMapConvert(&view);
  t.m_PointPart.m_PointList.push_back(Point(u"K", 3.0, 2.0));
  t.m_LinePart.m_LineList.m_LineArray.Add(Line(1, 1, 1, 4));
  const CRect all(0, 0, 480, 640);
  EXPECT_FALSE(t.SelectInRect(all));  // mode 0: nothing to read
  EXPECT_FALSE(t.HasSelection());
  EXPECT_EQ(nullptr, t.GetSelection());
  t.SetStakeMode(1);
  EXPECT_FALSE(t.SelectInRect(all));  // FALSE, though both parts took something
  ASSERT_TRUE(t.HasSelection());
  EXPECT_EQ(t.m_PointPart.GetSelection(), t.GetSelection());
  EXPECT_FALSE(t.m_LinePart.GetSelection()->empty());
  t.SetStakeMode(2);
  EXPECT_EQ(t.m_LinePart.GetSelection(), t.GetSelection());
  t.ClearSelection();
  EXPECT_FALSE(t.HasSelection());
  EXPECT_TRUE(t.m_PointPart.GetSelection() == nullptr || t.m_PointPart.GetSelection()->empty());

  // A tap finds the peg first, then a line end.
  SurveyCoord hit;
  ASSERT_TRUE(t.HitTest(CPoint(200, 340), hit));
  EXPECT_EQ(CString(u"K"), hit.Name);
  ASSERT_TRUE(t.HitTest(CPoint(100, 540), hit));
  EXPECT_EQ(CString(u"G1_Start"), hit.Name);
}

TEST(GeologyTask, InformationCellsByStakeMode) {
  CStakeoutTask_Geology t;
  const Stakeout_ShowInformation lineCells = t.m_LinePart.GetShowInformation();
  const Stakeout_ShowInformation geologyCells = t.m_LinePart.GetGeologyShowInformation();
  Stakeout_ShowInformation mine{1, 2, 3, 4, 5, 6};
  t.SetShowInformation(mine);  // mode 0 stores nothing
  EXPECT_EQ(lineCells.Show1_1, t.m_LinePart.GetShowInformation().Show1_1);
  EXPECT_EQ(geologyCells.Show1_1, t.m_LinePart.GetGeologyShowInformation().Show1_1);
  EXPECT_EQ(lineCells.Show2_2, t.GetShowInformation().Show2_2);
  t.SetStakeMode(1);
  EXPECT_EQ(92, t.GetShowInformation().Show2_1);
  t.SetShowInformation(mine);
  EXPECT_EQ(4, t.m_LinePart.GetGeologyShowInformation().Show2_2);
  EXPECT_EQ(lineCells.Show2_2, t.m_LinePart.GetShowInformation().Show2_2);
  t.SetStakeMode(2);
  t.SetShowInformation(Stakeout_ShowInformation{7, 8, 9, 10, 11, 12});
  EXPECT_EQ(10, t.GetShowInformation().Show2_2);
  EXPECT_EQ(4, t.m_LinePart.GetGeologyShowInformation().Show2_2);
}

TEST(GeologyTask, ResetTargetEmptiesBothListsAndKeepsTheMode) {
  PegWalk w;
  w.task.m_LinePart.m_LineList.m_LineArray.Add(Line(0, 0, 1, 1));
  w.task.ResetTarget();
  EXPECT_TRUE(w.task.m_PointPart.m_PointList.empty());
  EXPECT_EQ(0, w.task.m_LinePart.m_LineList.m_LineArray.GetSize());
  EXPECT_EQ(0, w.task.m_PointPart.GetGuidance().HasTarget);
  EXPECT_EQ(0, w.task.m_LinePart.GetGuidance().HasTarget);
  EXPECT_EQ(1, w.task.GetStakeMode());
}

TEST(GeologyTask, DrawsThePegsOnlyInPegsMode) {
  uitest::EnsureApp();
  for (int mode : {0, 1, 2}) {
    PegWalk w;
    w.view.SetStartCor(xyhCoord{-1, -1, 0});  // the peg at 0 m at pixel (100, 540)
    w.task.m_LinePart.m_Option.PromptRange = 1.0;
    w.task.SetStakeMode(mode);
    Canvas canvas;
    w.task.DrawObjects(&canvas.dc);
    bool red = false;
    for (int y = 536; y < 544; ++y)
      for (int x = 96; x < 104; ++x) red = red || canvas.image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(mode == 1, red) << mode;
    Canvas prompts;
    const QImage white = prompts.image.copy();
    w.task.DrawPromptRange(&prompts.dc, xyhCoord{0, 0, 0});
    // The line's prompt lines in every mode (it has a target); the peg's circles in pegs mode.
    EXPECT_NE(qRgb(255, 255, 255), prompts.image.pixel(200, 300)) << mode;
    EXPECT_EQ(mode == 1, prompts.image.pixel(100, 440) != qRgb(255, 255, 255)) << mode;
  }
}

// Both files through xmllint, their elements in order, and read back.
TEST(GeologyTask, BothFilesRoundTripWithTheCheckBoxStates) {
  TempDir dir;
  CStakeoutTask_Geology writer;
  writer.SetConfigPath(Folder(dir));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Stakeout_Geology.cfg"));
  writer.m_PegCalculateMode = 1;
  writer.m_PegCalInterval = 12.345678;
  writer.m_StakeoutMileage = 1500.00007;
  ASSERT_TRUE(writer.SaveConfig());
  Stakeout_GeologyOption o;
  o.PromptRange = 1.23456;
  o.ShowTrack = 0;
  o.MileagePromptStep = 200;
  o.MileagePromptRang = 3.5;
  o.PtPromptrange = 0.75;
  o.Showinfo = 2;
  o.ResetSetting = 1;
  o.ResetShow = 1;
  ASSERT_TRUE(writer.SetGeologyOption(o));

  const std::string expected[] = {
      "HEAD/Stakeout_GeologyConfig/Ver=1.0.1.1\n"
      "HEAD/Stakeout_GeologyConfig/StakeoutSetting/PegCalculateMode=1\n"
      "HEAD/Stakeout_GeologyConfig/StakeoutSetting/PegCalInterval=12.3457\n"
      "HEAD/Stakeout_GeologyConfig/StakeoutSetting/StakeoutMileage=1500.0001\n",
      "HEAD/Stakeout_GeologyOptionConfig/Ver=1.0.1.1\n"
      "HEAD/Stakeout_GeologyOptionConfig/StakeoutSetting/PromptRange=1.2346\n"
      "HEAD/Stakeout_GeologyOptionConfig/StakeoutSetting/MileagePromptRang=3.5000\n"
      "HEAD/Stakeout_GeologyOptionConfig/StakeoutSetting/MileagePromptStep=200\n"
      "HEAD/Stakeout_GeologyOptionConfig/StakeoutSetting/ShowTrack=0\n"
      "HEAD/Stakeout_GeologyOptionConfig/StakeoutSetting/PtPromptrange=0.7500\n"
      "HEAD/Stakeout_GeologyOptionConfig/StakeoutSetting/Showinfo=2\n"
      "HEAD/Stakeout_GeologyOptionConfig/DefaultSetting/ResetSetting=1\n"
      "HEAD/Stakeout_GeologyOptionConfig/DefaultSetting/ResetShow=1\n"};
  const char* names[] = {"Stakeout_Geology.cfg", "Stakeout_Geology_Option.cfg"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = (dir.path() / names[i]).string();
    int rc = -1;
    const std::string lint = RunCommand("xmllint --noout '" + path + "' 2>&1", &rc);
    EXPECT_EQ(0, rc) << names[i] << lint;
    EXPECT_EQ(0u, ReadAll(path).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0)) << names[i];
    // Every leaf with its path, in document order, as xmllint's own shell lists them.
    const std::string listed =
        RunCommand("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                   "def walk(e, p):\n"
                   "    p = p + '/' + e.tag if p else e.tag\n"
                   "    if len(e) == 0: print(p + '=' + (e.text or ''))\n"
                   "    for c in e: walk(c, p)\n"
                   "walk(E.parse(sys.argv[1]).getroot(), '')\" '" +
                   path + "'");
    EXPECT_EQ(expected[i], listed) << names[i];
  }

  CStakeoutTask_Geology reader;
  reader.SetConfigPath(Folder(dir));
  EXPECT_EQ(1, reader.m_PegCalculateMode);
  EXPECT_DOUBLE_EQ(12.3457, reader.m_PegCalInterval);
  EXPECT_DOUBLE_EQ(1500.0001, reader.m_StakeoutMileage);
  const Stakeout_GeologyOption r = reader.GetGeologyOption();
  EXPECT_DOUBLE_EQ(1.2346, r.PromptRange);
  EXPECT_EQ(0, r.ShowTrack);
  EXPECT_EQ(200, r.MileagePromptStep);
  EXPECT_DOUBLE_EQ(3.5, r.MileagePromptRang);
  EXPECT_DOUBLE_EQ(0.75, r.PtPromptrange);
  EXPECT_EQ(2, r.Showinfo);
  // The saved check-box states come back too.
  EXPECT_EQ(1, r.ResetSetting);
  EXPECT_EQ(1, r.ResetShow);

  // The option setter writes the pegs file through SaveConfig as well.
  std::filesystem::remove(dir.path() / "Stakeout_Geology.cfg");
  reader.SetStakeoutOption(Stakeout_Option{});
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Stakeout_Geology.cfg"));
}

TEST(GeologyTask, MissingOrForeignFilesLeaveTheSettings) {
  TempDir dir;
  CStakeoutTask_Geology t;
  t.m_PegCalInterval = 20.0;
  EXPECT_FALSE(t.SaveConfig());  // no folder yet
  EXPECT_FALSE(t.SaveGeologyOption());
  t.SetConfigPath(Folder(dir));
  EXPECT_DOUBLE_EQ(20.0, t.m_PegCalInterval);
  std::ofstream(dir.path() / "Stakeout_Geology.cfg") << "<?xml version=\"1.0\"?><HEAD><Other/></HEAD>";
  std::ofstream(dir.path() / "Stakeout_Geology_Option.cfg")
      << "<?xml version=\"1.0\"?><HEAD><Stakeout_GeologyOptionConfig><DefaultSetting><ResetShow>1</ResetShow>"
         "</DefaultSetting></Stakeout_GeologyOptionConfig></HEAD>";
  EXPECT_FALSE(t.LoadConfig());
  ASSERT_TRUE(t.LoadGeologyOption());
  EXPECT_EQ(1, t.GetGeologyOption().ResetShow);
  EXPECT_DOUBLE_EQ(2.0, t.GetGeologyOption().PromptRange);
  EXPECT_DOUBLE_EQ(20.0, t.m_PegCalInterval);
}

// The parts read their own files after the task's, the line's geophysical
// file last, so its options are the line part's.
TEST(GeologyTask, SetConfigPathReadsTheFilesInItsOrder) {
  TempDir dir;
  const CString folder = Folder(dir);
  {
    CStakeoutTask_Point point;
    point.SetConfigPath(folder);
    Stakeout_Option p;
    p.PromptRange = 0.6;
    point.SetStakeoutOption(p);
    CStakeoutTask_Line line;
    line.SetConfigPath(folder);
    Stakeout_Option l;
    l.PromptRange = 2.5;
    line.SetStakeoutOption(l);
    l.PromptRange = 0.75;
    line.m_Option = l;
    line.SetGeologyShowInformation(Stakeout_ShowInformation{1, 2, 3, 4, 5, 6});
  }
  CStakeoutTask_Geology t;
  t.SetConfigPath(folder);
  EXPECT_EQ(folder, t.m_strConfigPath);
  EXPECT_DOUBLE_EQ(0.6, t.m_PointPart.GetStakeoutOption().PromptRange);
  EXPECT_DOUBLE_EQ(0.75, t.m_LinePart.GetStakeoutOption().PromptRange);
  EXPECT_EQ(4, t.m_LinePart.GetGeologyShowInformation().Show2_2);
  EXPECT_EQ(folder, t.m_PointPart.m_strConfigPath);
  EXPECT_EQ(folder, t.m_LinePart.m_strConfigPath);
}

}  // namespace
