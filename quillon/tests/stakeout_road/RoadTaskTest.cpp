// The road stakeout task: loading roads, guidance on straight and bent
// alignments, design heights from a profile of all three methods, the band
// and mileage prompts heard through a logging output, time to go, the
// track, the automatic view, drawing, picking and the settings file.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "cartwell/MapConvert.h"
#include "common/AngleText.h"
#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"
#include "stakeout/StakeoutTask_Road.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

// A view of `scale` metres per pixel with the grid point (x, y) at pixel (240, 320).
CMapConvert ViewAt(double x, double y, double scale) {
  CMapConvert v;
  v.SetClientRect(CRect(0, 0, 480, 640));
  v.SetScale(scale);
  v.SetStartCor(xyhCoord{x - 320 * scale, y - 240 * scale, 0});
  return v;
}

// A road task with a straight road due north from (x0, y0), `length` long from `mileage`.
struct StraightTask {
  StraightTask(double x0, double y0, double length, double mileage) {
    road = StraightRoad(dir.path(), x0, y0, length, mileage);
    EXPECT_FALSE(road.FilePath.IsEmpty());
    EXPECT_TRUE(task.SetRoad(road));
  }
  Stakeout_RoadGuidance Place(double x, double y, double h = 0.0, float speed = 0.0f) {
    EXPECT_TRUE(task.UpdatePosition(Fix(x, y, h, 8, 0, 0, speed)));
    return task.GetGuidance();
  }
  TempDir dir;
  RoadLibraryItem road;
  CStakeoutTask_Road task;
};

TEST(RoadTask, DefaultsAndNothingWithoutARoad) {
  CStakeoutTask_Road task;
  EXPECT_EQ(15, task.GetStakeoutType());
  const Stakeout_ShowInformation s = task.GetShowInformation();
  EXPECT_EQ((std::vector<int>{9, 7, 11, 12, 80, 81}),
            (std::vector<int>{s.Show1_1, s.Show1_2, s.Show2_1, s.Show2_2, s.Show3_1, s.Show3_2}));
  const Stakeout_Option o = task.GetStakeoutOption();
  EXPECT_DOUBLE_EQ(1.0, o.PromptRange);
  EXPECT_EQ(1, o.ShowTrack);
  EXPECT_EQ(1, o.ShowInfo);
  EXPECT_EQ(50, o.MileagePromptStep);
  EXPECT_DOUBLE_EQ(5.0, o.MileagePromptRang);
  EXPECT_EQ(RGB(136, 0, 0), task.m_TrackColor);
  EXPECT_DOUBLE_EQ(0.0, task.GetDesignHeight());
  RoadLibraryItem loaded;
  xyhCoord start{};
  EXPECT_FALSE(task.GetLoadedRoad(loaded));
  EXPECT_FALSE(task.GetStakePosition(start));
  EXPECT_FALSE(task.UpdatePosition(Fix(1, 1, 0, 1, 0, 0)));
  task.UpdateInfoText();
  for (const CString& text : task.m_InfoText) EXPECT_EQ(CString(u"?"), text);
  double a, b, c, d;
  EXPECT_FALSE(task.GetExtent(a, b, c, d));
  SurveyCoord hit;
  CMapConvert view = View();
  task.SetMapConvert(&view);
  EXPECT_FALSE(task.SelectInRect(CRect(0, 0, 480, 640)));
  EXPECT_FALSE(task.HitTest(CPoint(10, 10), hit));
}

TEST(RoadTask, LoadingKeepsTheEntryAndAMissingFileUnloads) {
  TempDir dir;
  const RoadLibraryItem road = StraightRoad(dir.path(), 100, 200, 400, 1000);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  CStakeoutTask_Road task;
  task.m_Track.push_back(xyhCoord{1, 2, 3});
  ASSERT_TRUE(task.SetRoad(road));
  EXPECT_TRUE(task.m_Track.empty());
  RoadLibraryItem loaded;
  ASSERT_TRUE(task.GetLoadedRoad(loaded));
  EXPECT_EQ(road.FilePath, loaded.FilePath);
  EXPECT_EQ(CString(u"S1"), task.m_InfoText[0]);  // the name the file gives
  xyhCoord start{};
  ASSERT_TRUE(task.GetStakePosition(start));
  EXPECT_NEAR(100.0, start.x, 1e-6);
  EXPECT_NEAR(200.0, start.y, 1e-6);
  double minX, maxX, minY, maxY;
  ASSERT_TRUE(task.GetExtent(minX, maxX, minY, maxY));
  EXPECT_NEAR(100.0, minX, 1e-6);
  EXPECT_NEAR(500.0, maxX, 1e-6);

  RoadLibraryItem missing = road;
  missing.FilePath = CString::FromUtf8((dir.path() / "none.RP").string());
  EXPECT_FALSE(task.SetRoad(missing));
  EXPECT_FALSE(task.IsRoadLoaded());
  EXPECT_FALSE(task.GetLoadedRoad(loaded));
  EXPECT_EQ(road.FilePath, task.GetRoadEntry().FilePath);  // the entry stays
  EXPECT_FALSE(task.UpdatePosition(Fix(200, 200, 0, 1, 0, 0)));
}

TEST(RoadTask, GuidanceOnAStraightRoad) {
  StraightTask s(0, 0, 2000, 1000);
  struct Case {
    double x, y, mileage, offset, azimuth;
  } cases[] = {
      {100, 5, 1100, 5, 90},      // right of a road running north: positive
      {250.5, -20, 1250.5, -20, 270},
      {1999, 0.25, 2999, 0.25, 90},
  };
  for (const Case& c : cases) {
    const Stakeout_RoadGuidance g = s.Place(c.x, c.y, 3.0);
    ASSERT_EQ(1, g.Valid) << c.x;
    EXPECT_NEAR(c.mileage, g.Mileage, 1e-6) << c.x;
    EXPECT_NEAR(c.offset, g.Offset, 1e-6) << c.x;
    EXPECT_NEAR(c.x, g.Stake.x, 1e-6);
    EXPECT_NEAR(0.0, g.Stake.y, 1e-6);
    EXPECT_EQ(0.0, g.Stake.h);
    EXPECT_NEAR(std::fabs(c.offset), g.Distance, 1e-6);
    EXPECT_NEAR(-c.offset, g.DeltaE, 1e-6);
    EXPECT_NEAR(0.0, g.DeltaN, 1e-6);
    EXPECT_NEAR(c.azimuth, g.Azimuth, 1e-6);
    EXPECT_DOUBLE_EQ(-3.0, g.DeltaH);  // design height 0 minus 3 m
    EXPECT_DOUBLE_EQ(g.DeltaH, g.CutFill);
  }
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(u"2999.000m"), s.task.m_InfoText[7]);
  EXPECT_EQ(CString(u"0.250m"), s.task.m_InfoText[8]);
  EXPECT_EQ(CString(u"0.000m"), s.task.m_InfoText[9]);
  EXPECT_EQ(CString(u"-3.000m"), s.task.m_InfoText[5]);

  // Quality 0 or an invalid fix: FALSE and no guidance.
  CGPSPositionData f = Fix(100, 1, 0, 8, 0, 1);
  f.PosType = 0;
  EXPECT_FALSE(s.task.UpdatePosition(f));
  EXPECT_EQ(0, s.task.GetGuidance().Valid);
  // Beyond the road's end: accepted, not placed, the stake and distance kept.
  const Stakeout_RoadGuidance before = s.Place(1999, 0.25);
  EXPECT_TRUE(s.task.UpdatePosition(Fix(2500, 3, 0, 8, 0, 2)));
  const Stakeout_RoadGuidance after = s.task.GetGuidance();
  EXPECT_EQ(0, after.Valid);
  EXPECT_DOUBLE_EQ(before.Stake.x, after.Stake.x);
  EXPECT_DOUBLE_EQ(before.Distance, after.Distance);
  EXPECT_EQ(2, after.FixTime.Second);
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(u"S1"), s.task.m_InfoText[0]);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(CString(u"?"), s.task.m_InfoText[i]) << i;
}

TEST(RoadTask, DueNorthOfTheStakeReads360) {
  TempDir dir;
  const RoadLibraryItem road = WriteRoad(dir.path(), u"E1", {JD(u"A", 0, 0), JD(u"B", 0, 500), JD(u"C", 0, 1000)});
  CStakeoutTask_Road task;
  ASSERT_TRUE(task.SetRoad(road));
  ASSERT_TRUE(task.UpdatePosition(Fix(5, 100, 0, 1, 0, 0)));
  const Stakeout_RoadGuidance g = task.GetGuidance();
  EXPECT_NEAR(-5.0, g.Offset, 1e-9);  // left of a road running east
  EXPECT_EQ(0.0, g.DeltaE);
  EXPECT_DOUBLE_EQ(360.0, g.Azimuth);
  task.UpdateInfoText();
  EXPECT_EQ(AngleToString(360.0, 2, 2), task.m_InfoText[2]);
}

// A profile element with its grade change at `mileage` (height 50, grades +2 % and -1 %).
VerCurveElement ProfileElement(double mileage, int method) {
  VerCurveElement raw;
  raw.Mileage = mileage;
  raw.Height = 50;
  raw.GradeIn = 2;
  raw.GradeOut = -1;
  raw.Method = method;
  raw.Radius = 10000;
  raw.Length = 300;
  raw.LengthIn = method == 2 ? 100 : 150;
  raw.LengthOut = method == 2 ? 200 : 150;
  VerCurveElement e;
  InitVerCurveElement(e, raw);
  return e;
}

TEST(RoadTask, DesignHeightsFromAProfileOfAllThreeMethods) {
  StraightTask s(0, 0, 4000, 0);
  s.task.SetDesignHeight(42.5);
  // No profile: the entered height.
  Stakeout_RoadGuidance g = s.Place(1000, 1, 40.0);
  EXPECT_DOUBLE_EQ(42.5, g.DesignElevation);
  EXPECT_DOUBLE_EQ(2.5, g.CutFill);

  // Parabola at 1000, circle at 2000, asymmetric parabola at 3000.
  s.task.m_VerticalProfile.Add(ProfileElement(1000, 1));
  s.task.m_VerticalProfile.Add(ProfileElement(2000, 0));
  s.task.m_VerticalProfile.Add(ProfileElement(3000, 2));
  struct Case {
    double mileage, elevation, tolerance;
  } cases[] = {
      {700, 44.0, 5e-4},      // before the profile: the first element's incoming grade
      {1000, 48.875, 5e-4},   // on the parabola
      {1500, 40.0, 5e-4},     // the circle's element holds it, on its incoming grade
      {2000, 48.8751, 5e-5},  // on the circle
      {2950, 48.75, 1e-9},    // on the asymmetric parabola
      {3000, 49.0, 1e-9},
      {3500, 45.0, 1e-9},  // beyond the profile: the last element's outgoing grade
  };
  for (const Case& c : cases) {
    g = s.Place(c.mileage, -2, 40.0);
    ASSERT_EQ(1, g.Valid);
    EXPECT_NEAR(c.elevation, g.DesignElevation, c.tolerance) << c.mileage;
    EXPECT_NEAR(c.elevation - 40.0, g.CutFill, c.tolerance) << c.mileage;
    EXPECT_DOUBLE_EQ(g.CutFill, g.DeltaH);
  }
  EXPECT_DOUBLE_EQ(42.5, s.task.GetDesignHeight());  // the profile never changes it
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(u"45.000m"), s.task.m_InfoText[9]);

  // An element of no known method gives no elevation: the entered height stays.
  s.task.m_VerticalProfile[2].Method = 7;
  g = s.Place(3500, 0, 40.0);
  EXPECT_DOUBLE_EQ(42.5, g.DesignElevation);
  // The profile emptied (as the design-height dialog does): the entered height again.
  s.task.m_VerticalProfile.RemoveAll();
  g = s.Place(2000, 0, 41.0);
  EXPECT_DOUBLE_EQ(42.5, g.DesignElevation);
  EXPECT_DOUBLE_EQ(1.5, g.DeltaH);
}

TEST(RoadTask, TimeToGoTexts) {
  StraightTask s(0, 0, 2000, 0);
  s.task.UpdateInfoText();
  s.Place(100, 5, 0, 0.01f);  // at 0.01 m/s the time to go stays (none yet)
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(), s.task.m_InfoText[6]);
  s.Place(100, 5, 0, 1.0f);
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(u"0:00:5"), s.task.m_InfoText[6]);
  s.Place(100, 50, 0, 0.005f);  // too slow: the 5 s stay
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(u"0:00:5"), s.task.m_InfoText[6]);
  s.Place(1000, 1800, 0, 0.02f);  // 90000 s
  EXPECT_EQ(25, s.task.GetGuidance().TimeToGo.Hour);
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(u"大于1天"), s.task.m_InfoText[6]);
  s.Place(1000, 0, 0, 3.0f);  // on the centre line: 0 s
  s.task.UpdateInfoText();
  EXPECT_EQ(CString(), s.task.m_InfoText[6]);
}

// A road of 1000 m due north from (0, 0) starting at mileage 1000, walked
// with a fix each second.
struct RoadWalk {
  RoadWalk() : s(0, 0, 1000, 1000), view(ViewAt(0, 0, 0.5)) { s.task.SetMapConvert(&view); }
  void Step(double x, double y) {
    ++second;
    const CGPSPositionData f = Fix(x, y, 0, 9, second / 60, second % 60);
    s.task.UpdatePosition(f);
    s.task.DrawGuide(&canvas.dc, f);
    CVoicePrompt::WaitIdle(5000);
  }
  StraightTask s;
  CMapConvert view;
  Canvas canvas;
  int second = 0;
};

TEST(RoadTask, BandAndMileagePromptWindows) {
  uitest::EnsureApp();
  Voice voice;
  RoadWalk w;
  w.Step(0, 0.5);       // at the start itself, in the band: close to the line
  w.Step(0.001, 0.01);  // (1000, 1005]: the mileage prompt
  w.Step(4.9, 0.5);     // the same window: nothing
  w.Step(5.2, 0.5);     // past it
  w.Step(49, 0.5);      // 1049: nothing
  w.Step(50, 0.5);      // [1050, 1055]
  w.Step(55, 0.5);      // still the same window
  w.Step(55.5, 0.5);
  w.Step(100.5, 0.2);   // (1100, 1105]
  w.Step(101, 1.5);     // out of the band: the offset spoken, the window re-armed ...
  w.Step(101.5, 0.2);   // ... so back in the band both prompts sound again
  std::vector<CString> expected{CVoicePrompt::PromptFile(8), CVoicePrompt::PromptFile(9),
                                CVoicePrompt::PromptFile(9), CVoicePrompt::PromptFile(9),
                                CVoicePrompt::PromptFile(5)};
  for (const CString& word : CVoicePrompt::DistanceWords(1.5)) expected.push_back(word);
  expected.push_back(CVoicePrompt::PromptFile(8));
  expected.push_back(CVoicePrompt::PromptFile(9));
  EXPECT_EQ(expected, voice.Names(expected.size()));
}

TEST(RoadTask, AStepOfZeroNeverPromptsTheMileage) {
  uitest::EnsureApp();
  Voice voice;
  RoadWalk w;
  Stakeout_Option o = w.s.task.GetStakeoutOption();
  o.MileagePromptStep = 0;
  w.s.task.SetStakeoutOption(o);
  for (double x : {0.001, 2.0, 50.0, 100.0, 150.5}) w.Step(x, 0.1);
  EXPECT_EQ((std::vector<int>{8}), voice.Codes(1));
}

TEST(RoadTask, OutsideTheBandTheOffsetIsSpokenAfterSixSecondsAndMoreThanAThirdOfAMetre) {
  uitest::EnsureApp();
  Voice voice;
  RoadWalk w;
  Stakeout_Option o = w.s.task.GetStakeoutOption();
  o.MileagePromptStep = 0;
  w.s.task.SetStakeoutOption(o);
  w.Step(10, -4);  // second 1, the first fix outside: the snapshot, no sound
  EXPECT_TRUE(w.s.task.m_bHavePrevFix);
  for (int i = 0; i < 4; ++i) w.Step(11 + i, -4);  // seconds 2 to 5: too soon
  w.Step(10.3, -4);                                // second 6, 0.3 m from the snapshot: too short
  w.Step(10.31, -4.1);                             // second 7, 0.31 m: spoken, new snapshot
  w.Step(20, -4.5);                                // second 8: one second after it
  EXPECT_DOUBLE_EQ(10.31, w.s.task.m_PrevPosition.x);
  std::vector<CString> expected{CVoicePrompt::PromptFile(4)};
  for (const CString& word : CVoicePrompt::DistanceWords(4.1)) expected.push_back(word);
  EXPECT_EQ(expected, voice.Names(expected.size()));
  // In the band and out again: the offset spoken once on leaving.
  voice.Clear();
  w.Step(21, 0.5);   // second 9
  w.Step(21, -2.5);  // second 10, 3 s after the snapshot
  expected = {CVoicePrompt::PromptFile(8), CVoicePrompt::PromptFile(4)};
  for (const CString& word : CVoicePrompt::DistanceWords(2.5)) expected.push_back(word);
  EXPECT_EQ(expected, voice.Names(expected.size()));
  // Silent with the voice switch off.
  voice.Clear();
  w.s.task.m_bPlaySound = 0;
  w.Step(30, 0.0);
  w.Step(40, -5);
  CVoicePrompt::WaitIdle(5000);
  EXPECT_TRUE(voice.Names(0).empty());
}

TEST(RoadTask, TheTrackIsDrawnAndThinned) {
  uitest::EnsureApp();
  RoadWalk w;
  for (int i = 0; i < 300; ++i) w.Step(1 + i * 0.1, 1.5);
  EXPECT_EQ(300u, w.s.task.m_Track.size());
  w.Step(40, 1.5);
  EXPECT_EQ(150u, w.s.task.m_Track.size());
  // Every second position gone from the newest down to the oldest: the second is now the first.
  EXPECT_DOUBLE_EQ(1.1, w.s.task.m_Track.front().x);
  EXPECT_DOUBLE_EQ(30.9, w.s.task.m_Track.back().x);
  Canvas fresh;
  w.s.task.DrawTrack(&fresh.dc);
  const CPoint p = StakeoutWorldToClient(w.view, 30.9, 1.5);
  EXPECT_EQ(qRgb(136, 0, 0), fresh.image.pixel(p.x, p.y));
  w.s.task.m_Option.ShowTrack = 0;
  Canvas none;
  w.s.task.DrawTrack(&none.dc);
  EXPECT_EQ(qRgb(255, 255, 255), none.image.pixel(p.x, p.y));
}

TEST(RoadTask, AutomaticViewCentresTheStake) {
  StraightTask s(0, 0, 1000, 0);
  xyhCoord origin{};
  double scale = 0;
  EXPECT_FALSE(s.task.CalcAutoView(xyhCoord{100, 0.4, 0}, origin, scale));  // no view
  CMapConvert view = ViewAt(100, 0, 0.01);
  s.task.SetMapConvert(&view);
  s.Place(100, 0.4);
  // Both on screen, 40 pixels and 0.4 m apart: the view zooms onto the stake.
  ASSERT_TRUE(s.task.CalcAutoView(xyhCoord{100, 0.4, 0}, origin, scale));
  EXPECT_DOUBLE_EQ(2.5 * 0.01, scale);  // a and b below 0.01
  EXPECT_NEAR(100 - 640 * scale * 0.5, origin.x, 1e-9);
  EXPECT_NEAR(0 - 480 * scale * 0.5, origin.y, 1e-9);
  // Both on screen and 60 pixels apart, or within 0.3 m: kept.
  s.Place(100, 0.6);
  EXPECT_FALSE(s.task.CalcAutoView(xyhCoord{100, 0.6, 0}, origin, scale));
  s.Place(100, 0.25);
  EXPECT_FALSE(s.task.CalcAutoView(xyhCoord{100, 0.25, 0}, origin, scale));
  // The position off screen: the scale takes in both with a margin.
  s.Place(600, 300);
  ASSERT_TRUE(s.task.CalcAutoView(xyhCoord{600, 300, 0}, origin, scale));
  EXPECT_NEAR(2.5 * 300.0 / 470.0, scale, 1e-12);
  EXPECT_NEAR(600 - 640 * scale * 0.5, origin.x, 1e-9);
  // Off the alignment: on screen kept; off screen centred on the position at the view's scale.
  s.Place(-50, 0.01);
  ASSERT_EQ(0, s.task.GetGuidance().Valid);
  EXPECT_FALSE(s.task.CalcAutoView(xyhCoord{99.99, 0.01, 0}, origin, scale));
  ASSERT_TRUE(s.task.CalcAutoView(xyhCoord{-50, 0.01, 0}, origin, scale));
  EXPECT_DOUBLE_EQ(0.01, scale);
  EXPECT_NEAR(-50 - 3.2, origin.x, 1e-9);
  EXPECT_NEAR(0.01 - 2.4, origin.y, 1e-9);
}

TEST(RoadTask, DrawingTheRoadItsStartAndItsSelection) {
  uitest::EnsureApp();
  StraightTask s(1, 2, 4, 0);  // pixels column 200, rows 540 up to 140
  CMapConvert view = View(0.01);
  Canvas nothing;
  s.task.DrawObjects(&nothing.dc);  // no view: nothing
  EXPECT_FALSE(AnyPixel(nothing.image, CRect(0, 0, 480, 640), qRgb(0, 0, 0)));
  s.task.SetMapConvert(&view);
  Canvas c;
  s.task.DrawObjects(&c.dc);
  std::filesystem::create_directories("screenshots/quillon_stakeout_road");
  c.image.save(QStringLiteral("screenshots/quillon_stakeout_road/road_objects.png"));
  // The line between the key points (QD, JD-01 at row 340, ZD), each a small ring with its name.
  EXPECT_EQ(qRgb(0, 0, 0), c.image.pixel(200, 400));
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(203, 400));
  EXPECT_TRUE(AnyPixel(c.image, CRect(208, 328, 300, 352), qRgb(255, 0, 0)));
  Canvas target;
  s.task.DrawTarget(&target.dc);
  // The start flag's icon has its top-left corner 8 pixels left of and 26 above the start.
  EXPECT_TRUE(AnyPixel(target.image, CRect(192, 514, 224, 546), qRgb(255, 255, 255), true));
  EXPECT_FALSE(AnyPixel(target.image, CRect(0, 0, 480, 500), qRgb(255, 255, 255), true));
  Canvas selected;
  s.task.DrawSelection(&selected.dc);  // nothing selected
  EXPECT_EQ(Canvas().image, selected.image);
  ASSERT_TRUE(s.task.SelectInRect(CRect(190, 300, 210, 320)));
  EXPECT_EQ(std::vector<int>{0}, *s.task.GetSelection());
  EXPECT_TRUE(s.task.HasSelection());
  s.task.DrawSelection(&selected.dc);
  // Two pixels wide.
  EXPECT_EQ(qRgb(255, 0, 0), selected.image.pixel(200, 400));
  EXPECT_EQ(qRgb(255, 0, 0), selected.image.pixel(201, 400));
  EXPECT_EQ(qRgb(255, 255, 255), selected.image.pixel(202, 400));
  EXPECT_EQ(qRgb(255, 255, 255), selected.image.pixel(199, 400));
  EXPECT_FALSE(AnyPixel(selected.image, CRect(208, 328, 300, 352), qRgb(255, 0, 0)));  // no labels
  EXPECT_FALSE(s.task.SelectInRect(CRect(300, 300, 320, 320)));
  EXPECT_FALSE(s.task.HasSelection());
}

TEST(RoadTask, TapsFindKeyPoints) {
  TempDir dir;
  const RoadLibraryItem road = BendRoad(dir.path(), 3512000, 512000, 1000);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  CStakeoutTask_Road task;
  ASSERT_TRUE(task.SetRoad(road));
  const CArray<SurveyCoord, SurveyCoord>* keys = task.m_RoadDesign.GetSignPointArray();
  ASSERT_NE(nullptr, keys);
  ASSERT_GE(keys->GetSize(), 8);
  for (INT_PTR i = 1; i < keys->GetSize(); ++i) {
    const SurveyCoord& k = (*keys)[i];
    CMapConvert view = ViewAt(k.Coord.x, k.Coord.y, 0.01);
    task.SetMapConvert(&view);
    SurveyCoord hit;
    ASSERT_TRUE(task.HitTest(CPoint(243, 323), hit)) << i;  // within 5 pixels
    EXPECT_EQ(k.Name, hit.Name);
    EXPECT_EQ(k.Coord.x, hit.Coord.x);
    EXPECT_FALSE(task.HitTest(CPoint(246, 320), hit)) << i;
  }
}

TEST(RoadTask, SettingsFileRoundTrip) {
  TempDir dir;
  const CString folder = CString::FromUtf8(dir.path().string());
  CStakeoutTask_Road writer;
  writer.SetConfigPath(folder);
  Stakeout_Option o;
  o.PromptRange = 2.5;
  o.ShowTrack = 0;
  o.ShowInfo = 2;
  o.MileagePromptStep = 100;
  o.MileagePromptRang = 1.5;
  writer.SetStakeoutOption(o);
  writer.SetShowInformation(Stakeout_ShowInformation{1, 2, 3, 4, 80, 29});
  const std::string file = (dir.path() / "Stakeout_Road.cfg").string();
  int rc = -1;
  RunCommand("xmllint --noout '" + file + "'", &rc);
  EXPECT_EQ(0, rc);
  EXPECT_NE(std::string::npos, RunCommand("xmllint --xpath 'name(/HEAD/*)' '" + file + "'").find("Stakeout_RoadConfig"));
  EXPECT_EQ("100\n", RunCommand("xmllint --xpath 'string(/HEAD/Stakeout_RoadConfig/MileagePromptStep)' '" + file + "'"));
  CStakeoutTask_Road reader;
  reader.SetConfigPath(folder);
  const Stakeout_Option r = reader.GetStakeoutOption();
  EXPECT_DOUBLE_EQ(2.5, r.PromptRange);
  EXPECT_EQ(0, r.ShowTrack);
  EXPECT_EQ(2, r.ShowInfo);
  EXPECT_EQ(100, r.MileagePromptStep);
  EXPECT_DOUBLE_EQ(1.5, r.MileagePromptRang);
  EXPECT_EQ(29, reader.GetShowInformation().Show3_2);
}

}  // namespace
