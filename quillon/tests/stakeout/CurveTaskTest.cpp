// The curve stakeout task: guidance against hand-computed geometry, the
// inner-circle prompts heard through a logging output, the overlays drawn
// twice, the curve and its labels, picking, targets and the settings file.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <thread>

#include "cartwell/MapConvert.h"
#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

// Builds a SurveyCoord whose x is north and y is east, as the pixel mappings below use them;
// height and code default to 0 and empty.
SurveyCoord CurvePoint(const char16_t* name, double x, double y, double h = 0.0, const char16_t* code = u"") {
  return SurveyCoord{name, xyhCoord{x, y, h}, code};
}

// Replaces the whole list with a decoy at (-50, -50) at index 0 and the wanted point at index 1,
// then selects index 1, so guidance taken from index 0 would show the decoy's name and coordinates
// instead. A refused selection fails the calling test through EXPECT_TRUE, and the task is
// returned for chaining.
CStakeoutTask_Curve& Targeted(CStakeoutTask_Curve& task, SurveyCoord target) {
  task.m_PointList = {CurvePoint(u"first", -50, -50), target};
  EXPECT_TRUE(task.SetTargetIndex(1));
  return task;
}

// A fresh task reports type 14, the six show-information codes in the order later written to the
// settings file, a prompt range of 1 m, no target (-1) and "?" in every info text.
TEST(CurveTask, DefaultsOfTheCurveTask) {
  CStakeoutTask_Curve task;
  EXPECT_EQ(14, task.GetStakeoutType());
  const Stakeout_ShowInformation s = task.GetShowInformation();
  EXPECT_EQ((std::vector<int>{9, 11, 53, 54, 52, 51}),
            (std::vector<int>{s.Show1_1, s.Show1_2, s.Show2_1, s.Show2_2, s.Show3_1, s.Show3_2}));
  EXPECT_EQ(RGB(136, 0, 0), task.m_TrackColor);
  EXPECT_DOUBLE_EQ(1.0, task.GetStakeoutOption().PromptRange);
  EXPECT_EQ(-1, task.GetGuidance().TargetIndex);
  for (const CString& text : task.m_InfoText) EXPECT_EQ(CString(u"?"), text);
}

// Azimuth is the bearing from the target to the position, measured from north (x) toward east (y)
// in degrees. In the first case the position lies 3 m north and 4 m east of the target, and
// atan2(4, 3) gives 53.13; a bearing of 0 is reported as 360. DeltaN and DeltaE run the other way,
// target minus position (-3 and -4).
TEST(CurveTask, GuidanceAgainstHandComputedGeometry) {
  struct Case {
    double tx, ty, px, py, distance, azimuth;
  } cases[] = {
      {100, 200, 103, 204, 5.0, 53.13010235415598},  // 3-4-5 to the north-east
      {100, 200, 97, 204, 5.0, 126.86989764584402},
      {100, 200, 97, 196, 5.0, 233.13010235415598},
      {100, 200, 103, 196, 5.0, 306.86989764584402},
      {100, 200, 110, 200, 10.0, 360.0},  // due north reads 360, never 0
      {100, 200, 100, 200, 0.0, 360.0},   // standing on the point
      {100, 200, 100, 190, 10.0, 270.0},
      {3.4e6, 5e5, 3.4e6 + 0.6, 5e5 - 0.8, 1.0, 306.86989764584402},  // grid magnitudes
  };
  for (const Case& c : cases) {
    CStakeoutTask_Curve task;
    // The target height 5 minus the third Fix argument 2.0 gives the expected DeltaH of 3.0, and
    // the peg's code comes back as TargetCode.
    Targeted(task, CurvePoint(u"K1+050", c.tx, c.ty, 5.0, u"1050.0000"));
    ASSERT_TRUE(task.UpdatePosition(Fix(c.px, c.py, 2.0, 10, 0, 0)));
    const Stakeout_CurveGuidance g = task.GetGuidance();
    EXPECT_EQ(1, g.Valid);
    EXPECT_EQ(1, g.TargetIndex);
    EXPECT_EQ(CString(u"1050.0000"), g.TargetCode);
    EXPECT_NEAR(c.distance, g.Distance, 1e-9);
    EXPECT_NEAR(c.azimuth, g.Azimuth, 1e-6) << c.px << "," << c.py;
    EXPECT_DOUBLE_EQ(c.tx - c.px, g.DeltaN);
    EXPECT_DOUBLE_EQ(c.ty - c.py, g.DeltaE);
    EXPECT_DOUBLE_EQ(3.0, g.DeltaH);
  }
}

// Without a target, or with PosType 0, or with Valid 0, UpdatePosition refuses the position; the
// target's name still fills text 0 while the other six stay "?".
TEST(CurveTask, TextsWithoutTargetOrValidFix) {
  CStakeoutTask_Curve task;
  EXPECT_FALSE(task.UpdatePosition(Fix(1, 2, 3, 1, 0, 0)));
  Targeted(task, CurvePoint(u"T", 0, 0));
  CGPSPositionData f = Fix(1, 2, 3, 1, 0, 0);
  f.PosType = 0;
  EXPECT_FALSE(task.UpdatePosition(f));
  f.PosType = 4;
  f.Valid = 0;
  EXPECT_FALSE(task.UpdatePosition(f));
  task.UpdateInfoText();
  EXPECT_EQ(CString(u"T"), task.m_InfoText[0]);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(CString(u"?"), task.m_InfoText[i]);
  // From (-30, 40) to the target at (0, 0): distance 50, DeltaN 30, DeltaE -40, DeltaH 0 - 1 = -1,
  // and the 25 seconds shown equal 50 divided by the 2.0 passed last.
  ASSERT_TRUE(task.UpdatePosition(Fix(-30, 40, 1, 1, 0, 0, 2.0f)));
  task.UpdateInfoText();
  EXPECT_EQ(CString(u"50.000m"), task.m_InfoText[1]);
  EXPECT_EQ(CString(u"30.000m"), task.m_InfoText[3]);
  EXPECT_EQ(CString(u"-40.000m"), task.m_InfoText[4]);
  EXPECT_EQ(CString(u"-1.000m"), task.m_InfoText[5]);
  EXPECT_EQ(CString(u"0:00:25"), task.m_InfoText[6]);
}

// Indices 2 and -1 fall outside the two-entry list and leave target and validity as they were.
// ResetTarget then zeroes the target fields, distance and time to go, while FixTime (minute 30
// from 9:30:15) survives.
TEST(CurveTask, ResetKeepsTheFixTimeAndABadIndexChangesNothing) {
  CStakeoutTask_Curve task;
  Targeted(task, CurvePoint(u"T", 10, 0));
  task.UpdatePosition(Fix(0, 0, 0, 9, 30, 15, 1.0f));
  EXPECT_FALSE(task.SetTargetIndex(2));
  EXPECT_FALSE(task.SetTargetIndex(-1));
  EXPECT_EQ(1, task.GetGuidance().TargetIndex);
  EXPECT_EQ(1, task.GetGuidance().Valid);
  task.ResetTarget();
  const Stakeout_CurveGuidance g = task.GetGuidance();
  EXPECT_EQ(0, g.HasTarget);
  EXPECT_EQ(-1, g.TargetIndex);
  EXPECT_TRUE(g.TargetName.IsEmpty());
  EXPECT_EQ(0.0, g.TargetCoord.x);
  EXPECT_EQ(0.0, g.Distance);
  EXPECT_EQ(0.0, g.TimeToGo.Second);
  EXPECT_EQ(30, g.FixTime.Minute);
  SurveyCoord out;
  EXPECT_FALSE(task.GetTarget(out));
}

// Distances from the origin are 10 m for A and B and 5 m for C and D. Nearest picks the later of
// equal distances (D, index 3), and farthest picks the earlier (A, index 0). Stepping needs a
// selected target and stops at both ends without moving: previous from 0 and next from 3 fail.
TEST(CurveTask, NearestFarthestAndStepping) {
  CStakeoutTask_Curve task;
  const xyhCoord origin{0, 0, 0};
  EXPECT_FALSE(task.SelectNearestTarget(origin));
  EXPECT_FALSE(task.SelectFarthestTarget(origin));
  EXPECT_FALSE(task.GetGuidance().HasTarget);
  task.m_PointList = {CurvePoint(u"A", 10, 0), CurvePoint(u"B", -10, 0), CurvePoint(u"C", 0, 5),
                      CurvePoint(u"D", 0, -5)};
  EXPECT_FALSE(task.SelectNextTarget());  // no target yet
  EXPECT_FALSE(task.SelectPreviousTarget());
  ASSERT_TRUE(task.SelectNearestTarget(origin));
  EXPECT_EQ(3, task.GetGuidance().TargetIndex);  // C and D tie: the later
  ASSERT_TRUE(task.SelectFarthestTarget(origin));
  EXPECT_EQ(0, task.GetGuidance().TargetIndex);  // A and B tie: the earlier
  EXPECT_FALSE(task.SelectPreviousTarget());
  ASSERT_TRUE(task.SelectNextTarget());
  SurveyCoord t;
  ASSERT_TRUE(task.GetTarget(t));
  EXPECT_EQ(CString(u"B"), t.Name);
  ASSERT_TRUE(task.SetTargetIndex(3));
  EXPECT_FALSE(task.SelectNextTarget());
  EXPECT_EQ(3, task.GetGuidance().TargetIndex);
}

TEST(CurveTask, ExtentAndAutoView) {
  CStakeoutTask_Curve task;
  double a, b, c, d;
  // An empty list has no extent; with points the extent comes back as min x, max x, min y, max y,
  // here -1, 5, -2, 7.
  EXPECT_FALSE(task.GetExtent(a, b, c, d));
  task.m_PointList = {CurvePoint(u"A", 5, -2), CurvePoint(u"B", -1, 7)};
  ASSERT_TRUE(task.GetExtent(a, b, c, d));
  EXPECT_EQ((std::vector<double>{-1, 5, -2, 7}), (std::vector<double>{a, b, c, d}));
  CMapConvert view = View(0.01);
  xyhCoord origin{};
  double scale = 0.01;
  // Auto view needs both a map converter and a target before it moves anything.
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{1, 1, 0}, origin, scale));
  task.SetMapConvert(&view);
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{1, 1, 0}, origin, scale));  // no target
  task.m_PointList.push_back(CurvePoint(u"T", 3, 2));
  ASSERT_TRUE(task.SetTargetIndex(2));
  // At 0.01 m per pixel, a position 1 m from the target is 100 px away and still on screen, so the
  // view is left alone.
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{3, 3, 0}, origin, scale));    // 100 px apart
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{3, 2.3, 0}, origin, scale));  // 0.3 m: close enough
  // The position is 57 m north of the target. Scale becomes twice the distance over the 640 rows
  // with a 1.2 margin, 2 * 57 / 640 * 1.2 = 0.21375. The origin puts the target mid-screen by
  // subtracting half of 640 rows on x and half of 480 columns on y.
  ASSERT_TRUE(task.CalcAutoView(xyhCoord{60, 2, 0}, origin, scale));    // off screen
  EXPECT_NEAR(2 * 57.0 / 640 * 1.2, scale, 1e-12);
  EXPECT_NEAR(3 - 640 * scale / 2, origin.x, 1e-9);
  EXPECT_NEAR(2 - 480 * scale / 2, origin.y, 1e-9);
  // Twice 0.5 m over 640 with the margin is 0.001875, below 0.01, so the zoomed-in scale is
  // clamped to 0.01.
  view.SetScale(0.1);  // 0.5 m is 5 pixels: zoom in, to at least 0.01
  ASSERT_TRUE(task.CalcAutoView(xyhCoord{3, 2.5, 0}, origin, scale));
  EXPECT_NEAR(0.01, scale, 1e-12);
}

struct Walk {
  // view is declared before task, so it is built first and destroyed last; the task keeps reading
  // it after SetMapConvert, as the scale change in ExtentAndAutoView shows. The target is T at (3,
  // 2), index 1.
  explicit Walk(double range = 1.0) : view(View(0.01)) {
    task.SetMapConvert(&view);
    Stakeout_Option o;
    o.PromptRange = range;
    task.SetStakeoutOption(o);
    Targeted(task, CurvePoint(u"T", 3, 2));
  }
  // Each step both feeds the position and draws the guide; the voice prompts checked below come
  // from this pair of calls.
  void Step(const CGPSPositionData& f) {
    task.UpdatePosition(f);
    task.DrawGuide(&canvas.dc, f);
  }
  CMapConvert view;
  CStakeoutTask_Curve task;
  Canvas canvas;
};

// Against T at (3, 2) with the 1 m range, entering the inner circle at 0.9 m gives code 6 and
// reaching 0.01 m adds nothing. Leaving at 1.5 m gives 7, and coming back to 0.5 m gives 6 again.
TEST(CurveTask, PromptsAtTheInnerCircleWithoutArrivalAlert) {
  uitest::EnsureApp();
  Voice voice;
  Walk w;
  w.Step(Fix(3, 6, 0, 10, 0, 0));      // 4 m
  w.Step(Fix(3, 4.5, 0, 10, 0, 1));    // 2.5 m: inside the outer circles, not the inner one
  w.Step(Fix(3, 2.9, 0, 10, 0, 2));    // 0.9 m: close
  w.Step(Fix(3, 2.01, 0, 10, 0, 3));   // 0.01 m: no arrival alert on a curve
  w.Step(Fix(3, 3.5, 0, 10, 0, 4));    // 1.5 m: leaving
  w.Step(Fix(3, 2.5, 0, 10, 0, 5));    // back in
  EXPECT_EQ((std::vector<int>{6, 7, 6}), voice.Codes(3));
}

TEST(CurveTask, InnerCircleEdgeAndTheVoiceSwitch) {
  uitest::EnsureApp();
  Voice voice;
  struct Case {
    double distance;
    int playSound;
    size_t heard;
    int inside;
  } cases[] = {{1.0 - 1e-4, 1, 0, 0}, {1.0 - 1.5e-4, 1, 1, 1}, {1.0, 1, 0, 0}, {0.5, 0, 0, 1}};
  // The inner-circle edge lies between 1 - 1e-4 (outside) and 1 - 1.5e-4 (inside), and exactly 1 m
  // counts as outside. With m_bPlaySound at 0 the task still marks itself inside at 0.5 m, but
  // nothing is heard.
  for (const Case& c : cases) {
    voice.Clear();
    Walk w;
    w.task.m_bPlaySound = c.playSound;
    w.Step(Fix(3, 2 + c.distance, 0, 10, 0, 0));
    EXPECT_EQ(c.heard, voice.Codes(c.heard).size()) << c.distance;
    EXPECT_EQ(c.inside, w.task.m_bInPromptRange) << c.distance;
  }
}

// From a snapshot 10 m south of the point the surveyor walks a step in a
// direction `deviation` degrees off the bearing to the point.
TEST(CurveTask, OffCoursePromptsAtTheirEdges) {
  uitest::EnsureApp();
  Voice voice;
  struct Case {
    double deviation;
    double step;
    int seconds;
    std::vector<int> codes;
  } cases[] = {
      {30.0, 1.0, 3, {}},       {30.001, 1.0, 3, {5}},    {-30.0, 1.0, 3, {4}},
      {-29.9998, 1.0, 3, {}},   {90.0, 0.3, 3, {}},       {90.0, 0.3001, 3, {5}},
      {-90.0, 1.0, 2, {}},      {-90.0, 1.0, 3599, {4}},  {-90.0, 1.0, 3600, {}},
      {180.0, 0.31, 3, {7}},    {0.0, 5.0, 3, {}},
  };
  for (const Case& c : cases) {
    voice.Clear();
    Walk w(0.1);
    // The snapshot is at (-7, 2), 10 m due south of T, far outside the 0.1 m range. heading turns
    // the deviation into radians, and the step goes north by its cosine and east by its sine.
    w.Step(Fix(3 - 10, 2, 0, 10, 0, 0));
    const double heading = c.deviation / 57.29577951308232;
    // Seconds after 10:00:00 are split into hour, minute and second, so 3599 gives 10:59:59 and
    // 3600 gives 11:00:00. The cases pin these edges: turning more than 30 degrees east gives 5,
    // and reaching -30 west gives 4. The step must exceed 0.3 m, and the gap must be at least 3 s
    // and under 3600 s. Walking 0.31 m straight away gives 7.
    const int h = 10 + c.seconds / 3600, m = (c.seconds % 3600) / 60, s = c.seconds % 60;
    w.Step(Fix(3 - 10 + c.step * std::cos(heading), 2 + c.step * std::sin(heading), 0, h, m, s));
    EXPECT_EQ(c.codes, voice.Codes(c.codes.size())) << c.deviation << " " << c.step << " " << c.seconds;
  }
}

// After reaching 2.5 m, choosing index 0 clears both prompt flags, the track and the guide line.
// The snapshot still holds the first position's y of 10, not the second's 2.5.
TEST(CurveTask, ANewTargetClearsTrackGuideAndFlagsButKeepsTheSnapshot) {
  uitest::EnsureApp();
  Walk w;
  w.Step(Fix(3, 10, 0, 10, 0, 0));
  w.Step(Fix(3, 2.5, 0, 10, 0, 1));
  ASSERT_EQ(1, w.task.m_bInPromptRange);
  ASSERT_FALSE(w.task.m_Track.empty());
  ASSERT_TRUE(w.task.SetTargetIndex(0));
  EXPECT_EQ(0, w.task.m_bInPromptRange);
  EXPECT_EQ(0, w.task.m_bClosePrompted);
  EXPECT_TRUE(w.task.m_Track.empty());
  EXPECT_TRUE(w.task.m_GuideLine.empty());
  EXPECT_EQ(1, w.task.m_bHavePrevFix);
  EXPECT_DOUBLE_EQ(10, w.task.m_PrevPosition.y);
}

TEST(CurveTask, TrackHalvesAt301) {
  uitest::EnsureApp();
  Walk w;
  for (int i = 0; i < 300; ++i) w.Step(Fix(50 + i * 0.001, 2, 0, 10, 0, 0));
  ASSERT_EQ(300u, w.task.m_Track.size());
  w.Step(Fix(60, 2, 0, 10, 0, 0));
  ASSERT_EQ(150u, w.task.m_Track.size());
  EXPECT_DOUBLE_EQ(50.001, w.task.m_Track[0].x);
  EXPECT_DOUBLE_EQ(50.299, w.task.m_Track[149].x);
  w.task.m_Option.ShowTrack = 0;
  w.Step(Fix(61, 2, 0, 10, 0, 0));
  EXPECT_EQ(150u, w.task.m_Track.size());
}

// Counts pixels that differ from colour, so a count of 0 against white means nothing was drawn.
int CountNot(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != colour;
  return n;
}

TEST(CurveTask, OverlaysDrawnTwiceRestoreEveryPixelAndLeavingErasesTheCircles) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Curve task;
  task.SetMapConvert(&view);
  Targeted(task, CurvePoint(u"T", 3, 2));
  task.m_Option.ShowTrack = 0;
  Canvas c;
  // Coloured pixels scattered at (i % 480, i), every seventh row, show that the second draw
  // restores non-white pixels too, not only white ones.
  for (int i = 0; i < 640; i += 7) c.dc.SetPixel(i % 480, i, RGB(12, 34, 56));
  const QImage before = c.image.copy();
  task.DrawPromptRange(&c.dc, xyhCoord{3, 2, 0});
  EXPECT_NE(before, c.image);
  // Drawing the same circles a second time gives back the exact earlier image.
  task.DrawPromptRange(&c.dc, xyhCoord{3, 2, 0});
  EXPECT_EQ(before, c.image);
  // In and out again: the circles come and go with the fixes, and the guide
  // line drawn twice over the same fix is gone too.
  const CGPSPositionData in = Fix(3.5, 2, 0, 1, 0, 0), out = Fix(6, 2, 0, 1, 0, 1);
  task.UpdatePosition(in);
  task.DrawGuide(&c.dc, in);
  EXPECT_EQ(1, task.m_bInPromptRange);
  // Target (3, 2) maps to pixel (200, 340). The 1 m inner circle has a radius of 100 px, so (300,
  // 340) lies on it once the position 0.5 m away is inside.
  EXPECT_NE(qRgb(255, 255, 255), c.image.pixel(300, 340));  // the inner circle, 100 px east
  task.UpdatePosition(out);
  task.DrawGuide(&c.dc, out);
  EXPECT_EQ(0, task.m_bInPromptRange);
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(300, 340));
  // After ClearGuideLine, the next DrawGuide over the same position draws that line a second time,
  // which takes it off the canvas and gives back the starting image.
  task.ClearGuideLine();
  task.DrawGuide(&c.dc, out);  // the same line again: erased
  EXPECT_EQ(before, c.image);
  // After a repaint wiped the overlays, ResetPrompt lets the next fix draw
  // its guide line and circles afresh, with no stale line drawn again.
  task.UpdatePosition(in);
  task.DrawGuide(&c.dc, in);
  // ResetPrompt empties the remembered guide line. On the fresh canvas only the new line appears,
  // from the target at (200, 340) to the position 0.2 m north at (200, 320), and the old end at
  // (200, 290) stays white.
  task.ResetPrompt();
  EXPECT_TRUE(task.m_GuideLine.empty());
  Canvas repainted;
  const CGPSPositionData near = Fix(3.2, 2, 0, 1, 0, 2);
  task.UpdatePosition(near);
  task.DrawGuide(&repainted.dc, near);
  EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(200, 330));  // target (200, 340) to fix (200, 320)
  EXPECT_EQ(qRgb(255, 255, 255), repainted.image.pixel(200, 300));  // the old line to (200, 290)
  EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(300, 340));  // the inner circle
}

TEST(CurveTask, CircleVerticesAtTheFormulaPixelsEvenRoundTheWholeScreen) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Curve task;
  task.SetMapConvert(&view);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  struct Case {
    int cx, cy, r;
  } cases[] = {{200, 300, 50}, {240, 320, 380}, {240, 320, 1}};
  for (const Case& k : cases) {
    Canvas c;
    c.dc.SelectObject(&pen);
    task.DrawCircle(&c.dc, k.cx, k.cy, k.r);
    // The expected vertices number floor(2 pi r), at angle 2 pi i / n, each rounded to (cx + r cos
    // a, cy - r sin a): 314 for radius 50 and 6 for radius 1. For radius 380, only vertices on the
    // 480 x 640 canvas are checked.
    const int n = static_cast<int>(2 * k.r * 3.141592653589793);
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * i * 3.141592653589793 / n;
      const int x = static_cast<int>(k.r * std::cos(a) + k.cx + 0.5), y = static_cast<int>(k.cy - k.r * std::sin(a) + 0.5);
      if (x >= 0 && x < 480 && y >= 0 && y < 640) {
        EXPECT_EQ(qRgb(0, 0, 0), c.image.pixel(x, y)) << k.r << " " << i;
      }
    }
  }
  // The base leaves out a circle round the whole client area; the curve
  // draws it (a 100 x 100 client area on the larger canvas shows it).
  CMapConvert small;
  // A radius of 80 around (50, 50) encloses the 100 x 100 client area, and the angle-0 vertex at
  // (130, 50) is still inked on the larger canvas.
  small.SetClientRect(CRect(0, 0, 100, 100));
  small.SetScale(0.01);
  task.SetMapConvert(&small);
  Canvas whole;
  whole.dc.SelectObject(&pen);
  task.DrawCircle(&whole.dc, 50, 50, 80);
  EXPECT_EQ(qRgb(0, 0, 0), whole.image.pixel(130, 50));
  task.SetMapConvert(&view);
  // Radius 0, and a prompt range under half a pixel, draw nothing.
  Canvas empty;
  empty.dc.SelectObject(&pen);
  task.DrawCircle(&empty.dc, 100, 100, 0);
  Targeted(task, CurvePoint(u"T", 3, 2));
  // 0.0049 m at 0.01 m per pixel is 0.49 px, under half a pixel, so no circle is drawn; together
  // with the radius-0 call above, the canvas stays all white.
  task.m_Option.PromptRange = 0.0049;
  task.DrawPromptRange(&empty.dc, xyhCoord{3, 2, 0});
  EXPECT_EQ(0, CountNot(empty.image, qRgb(255, 255, 255)));
}

// A straight curve (Type 1) from (1, 1) to (1, 4) at mileage 100.
CurveData StraightCurve() {
  CurveData c;
  c.Reset();
  c.Name = u"直线";
  c.Type = 1;
  c.StartPoint = CurvePoint(u"S", 1, 1);
  c.SecondPoint = CurvePoint(u"E", 1, 4);
  c.Mileage = 100;
  return c;
}

TEST(CurveTask, ObjectsDrawTheCurveAndOneLabelPerCell) {
  uitest::EnsureApp();
  FillScreenMetrics(480, 640);
  CMapConvert view = View(0.01);
  CStakeoutTask_Curve task;
  task.SetMapConvert(&view);
  // S, at north 1 and east 1, maps to pixel (100, 540), and E to (400, 540). A maps to (100, 100),
  // B to (103, 103) and C to (300, 300).
  ASSERT_TRUE(task.SetCurve(StraightCurve()));
  // Pixel (x, y) = (east / 0.01, 640 - north / 0.01).
  task.m_PointList = {CurvePoint(u"A", 6.40 - 1.00, 1.00, 0, u"a"), CurvePoint(u"B", 6.40 - 1.03, 1.03, 0, u"b"),
                      CurvePoint(u"C", 6.40 - 3.0, 3.0, 0, u"c")};
  task.m_Option.ShowInfo = 2;
  Canvas c;
  task.DrawObjects(&c.dc);
  // The straight curve from (100, 540) to (400, 540) in the curve's black.
  EXPECT_EQ(qRgb(0, 0, 0), c.image.pixel(250, 540));
  // A (100,100) and B (103,103) share the cell (12,12): only B's dot.
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(100, 98));
  // B's red dot shows two pixels above its point, and so does C's; A's would be at (100, 98) but
  // is absent.
  EXPECT_EQ(qRgb(255, 0, 0), c.image.pixel(103, 101));
  EXPECT_EQ(qRgb(255, 0, 0), c.image.pixel(300, 298));
  // Blue labels (COLORREF 0xFF0000) only in B's and C's rectangles (x + 8f .. x + 100f, y - 8f .. y + 8f).
  const int f = g_ScreenMetrics[2] >= 2 ? 2 : 1;
  auto blueIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(640, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(480, x1); ++x)
        n += qBlue(c.image.pixel(x, y)) > 200 && qRed(c.image.pixel(x, y)) < 100;
    return n;
  };
  EXPECT_GT(blueIn(103 + 8 * f, 103 - 8 * f, 103 + 100 * f, 103 + 8 * f), 0);
  EXPECT_GT(blueIn(300 + 8 * f, 300 - 8 * f, 300 + 100 * f, 300 + 8 * f), 0);
  // No blue above B's box and none between B's and C's boxes means A's label was left out.
  EXPECT_EQ(0, blueIn(0, 0, 480, 103 - 8 * f));
  EXPECT_EQ(0, blueIn(0, 103 + 8 * f + 8, 480, 300 - 8 * f));
}

// Painting the arc and 200 points from a worker thread must give the same image, pixel for pixel,
// as on the UI thread.
TEST(CurveTask, ObjectsOnAWorkerThreadPaintAsOnTheUiThread) {
  uitest::EnsureApp();
  CMapConvert view = View(0.05);
  CStakeoutTask_Curve task;
  task.SetMapConvert(&view);
  CurveData arc;
  arc.Reset();
  arc.Name = u"arc";
  arc.Type = 2;
  arc.StartPoint = CurvePoint(u"JD", 15, 12);
  arc.Radius = 20;
  arc.TurnAngle = 60;
  arc.TurnDirection = 1;
  arc.ReferenceAzimuth = 30;
  arc.Mileage = 0;
  arc.MileageAt = 1;
  task.SetCurve(arc);
  for (int i = 0; i < 200; ++i) task.m_PointList.push_back(CurvePoint(u"P", i * 0.13, i * 0.11));
  Canvas ui, worker;
  task.DrawObjects(&ui.dc);
  std::thread t([&] { task.DrawObjects(&worker.dc); });
  t.join();
  EXPECT_EQ(ui.image, worker.image);
}

// The picture of a right-hand arc of radius 20 leaving (0, 0) northwards,
// centre (0, 20), with pegs, target, circles and guide line: the curve's
// pixels lie on the circle (20 sin t, 20 - 20 cos t).
TEST(CurveTask, ArcPictureLiesOnItsCircle) {
  uitest::EnsureApp();
  FillScreenMetrics(480, 640);
  // At 0.1 m per pixel with the start at north -25, east -5, a point maps to x = (east + 5) / 0.1
  // and y = 640 - (north + 25) / 0.1, which inked repeats with rounding.
  CMapConvert view;
  view.SetClientRect(CRect(0, 0, 480, 640));
  view.SetScale(0.1);
  view.SetStartCor(xyhCoord{-25, -5, 0});
  CStakeoutTask_Curve task;
  task.SetMapConvert(&view);
  CurveData arc;
  arc.Reset();
  arc.Name = u"arc";
  arc.Type = 2;
  arc.InputMode = 1;
  arc.StartPoint = CurvePoint(u"A", 0, 0);
  arc.SecondPoint = CurvePoint(u"B", 0, 40);
  arc.Radius = 20;
  arc.TurnAngle = 270;
  arc.TurnDirection = 1;
  arc.Mileage = 1000;
  ASSERT_TRUE(task.SetCurve(arc));
  // Ten pegs every 30 degrees from 0 to 270 are named and coded by their mileage 1000 + 20 t. For
  // example, k = 3 gives 1031.4159 at north 20, east 20, the peg later chosen as target.
  for (int k = 0; k <= 9; ++k) {
    const double t = k * 3.141592653589793 / 6;
    CString name;
    name.Format(u"%.4f", 1000 + 20 * t);
    task.m_PointList.push_back(CurvePoint(name, 20 * std::sin(t), 20 - 20 * std::cos(t), 0, name));
  }
  ASSERT_TRUE(task.SetTargetIndex(3));
  Canvas c;
  task.DrawObjects(&c.dc);
  auto inked = [&](double north, double east) {
    // floor(v + 0.5) rounds to the nearest pixel, and the lambda accepts any non-white pixel
    // within 2 px either way.
    const int x = static_cast<int>(std::floor((east + 5) / 0.1 + 0.5)), y = static_cast<int>(std::floor(640 - (north + 25) / 0.1 + 0.5));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (c.image.pixel(x + dx, y + dy) != qRgb(255, 255, 255)) return true;
    return false;
  };
  // The arc must be inked every 5 degrees from 5 to 265, and the centre at north 0, east 20 (pixel
  // (250, 390)) must not be.
  for (int k = 1; k < 54; ++k) {
    const double t = k * 3.141592653589793 / 36;
    EXPECT_TRUE(inked(20 * std::sin(t), 20 - 20 * std::cos(t))) << k;
  }
  EXPECT_FALSE(inked(0, 20));  // the centre
  task.DrawTarget(&c.dc);
  // The position 0.5 m south of the target at (20, 20) lies inside the 1 m inner circle. The
  // picture is saved for viewing.
  const CGPSPositionData fix = Fix(20 - 0.5, 20, 0, 8, 0, 0);
  task.UpdatePosition(fix);
  task.DrawGuide(&c.dc, fix);
  std::filesystem::create_directories("screenshots/quillon_stakeout");
  c.image.save("screenshots/quillon_stakeout/curve_task.png");
}

TEST(CurveTask, TargetFlagAndRedName) {
  uitest::EnsureApp();
  FillScreenMetrics(480, 640);
  CMapConvert view = View(0.01);
  CStakeoutTask_Curve task;
  task.SetMapConvert(&view);
  // North 3.4, east 2 maps to pixel (200, 300). The flag rises above the point, inked at (200,
  // 290) but not 10 px to the left, and the red name lies to the right, within x 216..400 and y
  // 292..316.
  Targeted(task, CurvePoint(u"QZ", 6.40 - 3.0, 2.0));  // pixel (200, 300)
  Canvas c;
  task.DrawTarget(&c.dc);
  EXPECT_NE(qRgb(255, 255, 255), c.image.pixel(200, 290));
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(190, 290));
  int red = 0;
  for (int y = 292; y < 316; ++y)
    for (int x = 216; x < 400; ++x) red += qRed(c.image.pixel(x, y)) > 200 && qBlue(c.image.pixel(x, y)) < 100;
  EXPECT_GT(red, 0);
}

TEST(CurveTask, SelectInRectStopsAbove200TapsAndSelectionSquares) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Curve task;
  // Without a map converter, neither rectangle selection nor hit testing finds anything.
  EXPECT_FALSE(task.SelectInRect(CRect(0, 0, 10, 10)));
  SurveyCoord hit;
  EXPECT_FALSE(task.HitTest(CPoint(0, 0), hit));
  task.SetMapConvert(&view);
  // 300 points at east 1, north 1.000 to 1.299, all lie on screen; selection stops once it holds
  // 201 indices, the last being 200.
  for (int i = 0; i < 300; ++i) task.m_PointList.push_back(CurvePoint(u"P", 1.0 + i * 0.001, 1.0));
  ASSERT_TRUE(task.SelectInRect(CRect(0, 0, 480, 640)));
  ASSERT_EQ(201u, task.GetSelection()->size());
  EXPECT_EQ(200, task.GetSelection()->back());
  // A rectangle holding no point returns false and also empties the earlier selection.
  EXPECT_FALSE(task.SelectInRect(CRect(400, 0, 480, 10)));
  EXPECT_FALSE(task.HasSelection());
  // Q at north 4.4, east 2 is pixel (200, 200), and a zero-size rectangle on that pixel still
  // selects it.
  task.m_PointList = {CurvePoint(u"Q", 6.40 - 2.0, 2.0, 1.5, u"K")};
  EXPECT_TRUE(task.SelectInRect(CRect(200, 200, 200, 200)));
  EXPECT_TRUE(task.HasSelection());
  // A tap 5 px off on both axes hits and returns name, code and height; a tap 6 px off to the east
  // misses.
  EXPECT_TRUE(task.HitTest(CPoint(205, 195), hit));
  EXPECT_EQ(CString(u"Q"), hit.Name);
  EXPECT_EQ(CString(u"K"), hit.Code);
  EXPECT_DOUBLE_EQ(1.5, hit.Coord.h);
  EXPECT_FALSE(task.HitTest(CPoint(206, 200), hit));
  Canvas c;
  task.m_Selection.push_back(7);  // outside the list: skipped
  task.DrawSelection(&c.dc);
  // Q's square fills (200, 200) with RGB(202, 142, 194) and has a red edge within x 194..198,
  // while (206, 200) stays white.
  EXPECT_EQ(qRgb(202, 142, 194), c.image.pixel(200, 200));
  int red = 0;
  for (int x = 194; x <= 198; ++x) red += c.image.pixel(x, 200) == qRgb(255, 0, 0);
  EXPECT_GT(red, 0);
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(206, 200));
}

TEST(CurveTask, SettingsFilePassesXmllintInOrder) {
  TempDir dir;
  CStakeoutTask_Curve task;
  // Without a config path there is nowhere to save.
  EXPECT_FALSE(task.SaveConfig());
  task.SetConfigPath(CString::FromUtf8(dir.path().string()));
  Stakeout_Option o;
  o.PromptRange = 0.12345;
  o.ShowInfo = 2;
  // SetStakeoutOption writes Stakeout_Curve.cfg into the config path by itself, with no SaveConfig
  // call.
  task.SetStakeoutOption(o);
  const std::filesystem::path file = dir.path() / "Stakeout_Curve.cfg";
  ASSERT_TRUE(std::filesystem::exists(file));
  int rc = -1;
  RunCommand("xmllint --noout '" + file.string() + "'", &rc);
  EXPECT_EQ(0, rc);
  // Needs xmllint and tr on the PATH; tr strips spaces and line breaks so the children of
  // Stakeout_CurveConfig compare in order as one string. PromptRange 0.12345 is written with four
  // decimals as 0.1235, which is also what a new task reads back.
  const std::string out = RunCommand("xmllint --xpath '/HEAD/Stakeout_CurveConfig/*' '" + file.string() +
                                         "' | tr -d ' \\n\\r'",
                                     &rc);
  EXPECT_EQ("<Ver>1.0.1.1</Ver><PromptRange>0.1235</PromptRange><ShowTrack>1</ShowTrack><ShowInfo>2</ShowInfo>"
            "<MileagePromptStep>50</MileagePromptStep><MileagePromptRang>5.0000</MileagePromptRang>"
            "<ShowInformation><Show1_1>9</Show1_1><Show1_2>11</Show1_2><Show2_1>53</Show2_1><Show2_2>54</Show2_2>"
            "<Show3_1>52</Show3_1><Show3_2>51</Show3_2></ShowInformation>",
            out);
  CStakeoutTask_Curve back;
  back.SetConfigPath(CString::FromUtf8(dir.path().string()));
  EXPECT_DOUBLE_EQ(0.1235, back.GetStakeoutOption().PromptRange);
  EXPECT_EQ(2, back.GetStakeoutOption().ShowInfo);
}

}  // namespace
