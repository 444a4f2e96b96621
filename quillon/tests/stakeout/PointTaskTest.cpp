// The point stakeout task: guidance numbers against hand-computed geometry,
// display texts, the prompt state machine heard through a logging output,
// the overlays drawn twice, picking and the settings file.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "cartwell/MapConvert.h"
#include "common/LoggingSoundOutput.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"
#include "stakeout/StakeoutTask_Point.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

TEST(PointTask, GuidanceAgainstHandComputedGeometry) {
  struct Case {
    double tn, te, px, py, distance, azimuth;
  } cases[] = {
      {100, 200, 103, 204, 5.0, 53.13010235415598},  // 3-4-5 to the north-east
      {100, 200, 97, 204, 5.0, 126.86989764584402},
      {100, 200, 97, 196, 5.0, 233.13010235415598},
      {100, 200, 103, 196, 5.0, 306.86989764584402},
      {100, 200, 110, 200, 10.0, 360.0},  // due north reads 360, never 0
      {100, 200, 100, 200, 0.0, 360.0},   // standing on the target
      {100, 200, 100, 190, 10.0, 270.0},
  };
  for (const Case& c : cases) {
    CStakeoutTask_Point task;
    task.SetTarget(Point(u"T", c.tn, c.te, 5.0), 0);
    ASSERT_TRUE(task.UpdatePosition(Fix(c.px, c.py, 2.0, 10, 0, 0)));
    const Stakeout_PointGuidance g = task.GetGuidance();
    EXPECT_EQ(1, g.Valid);
    EXPECT_NEAR(c.distance, g.Distance, 1e-12);
    EXPECT_NEAR(c.azimuth, g.Azimuth, 1e-9) << c.px << "," << c.py;
    EXPECT_DOUBLE_EQ(c.tn - c.px, g.dN);
    EXPECT_DOUBLE_EQ(c.te - c.py, g.dE);
    EXPECT_DOUBLE_EQ(3.0, g.dH);
  }
}

TEST(PointTask, NoGuidanceWithoutTargetValidFixOrQuality) {
  CStakeoutTask_Point task;
  EXPECT_FALSE(task.UpdatePosition(Fix(1, 2, 3, 1, 0, 0)));
  task.SetTarget(Point(u"T", 0, 0), 0);
  CGPSPositionData f = Fix(1, 2, 3, 1, 0, 0);
  f.PosType = 0;
  EXPECT_FALSE(task.UpdatePosition(f));
  f.PosType = 4;
  f.Valid = 0;
  EXPECT_FALSE(task.UpdatePosition(f));
  task.UpdateInfoText();
  EXPECT_EQ(CString(u"T"), task.m_InfoText[0]);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(CString(u"?"), task.m_InfoText[i]);
}

TEST(PointTask, TimeToGoTexts) {
  struct Case {
    double distance;
    float speed;
    const char16_t* text;
  } cases[] = {
      {0.0, 0.0f, u""},                   // no speed yet after a new target
      {100.0, 0.005f, u""},               // too slow: keeps the empty time
      {100.0, 1.0f, u"0:01:40"},
      {89999.0, 1.0f, u"24:59:59"},       // still printed
      {90000.0, 1.0f, u"大于1天"},         // 25 h
      {120.0, 1.0f, u"0:02:0"},            // whole seconds print without padding
      {100.0, -2.0f, u"0:00:49"},          // backwards: magnitude of the rounded value
      {1e300, 1e-2f + 1e-6f, u"大于1天"},    // far beyond int: clamped, not undefined
  };
  for (const Case& c : cases) {
    CStakeoutTask_Point task;
    task.SetTarget(Point(u"T", 0, 0), 0);
    task.UpdatePosition(Fix(c.distance, 0, 0, 1, 0, 0, c.speed));
    task.UpdateInfoText();
    EXPECT_EQ(CString(c.text), task.m_InfoText[6]) << c.distance << " " << c.speed;
  }
}

TEST(PointTask, SlowFixKeepsTheLastTimeToGo) {
  CStakeoutTask_Point task;
  task.SetTarget(Point(u"T", 0, 0), 0);
  task.UpdatePosition(Fix(60, 0, 0, 1, 0, 0, 1.0f));
  task.UpdatePosition(Fix(30, 0, 0, 1, 0, 1, 0.01f));
  task.UpdateInfoText();
  EXPECT_EQ(CString(u"0:01:0"), task.m_InfoText[6]);
  EXPECT_EQ(CString(u"30.000m"), task.m_InfoText[1]);
  EXPECT_EQ(CString(u"-30.000m"), task.m_InfoText[3]);
}

TEST(PointTask, NearestFarthestAndStepping) {
  CStakeoutTask_Point task;
  task.m_PointList = {Point(u"A", 10, 0), Point(u"B", -10, 0), Point(u"C", 0, 5)};
  ASSERT_TRUE(task.SelectNearestTarget(0, 0));
  EXPECT_EQ(2, task.m_nTargetIndex);
  // Equal distances: nearest takes the later point, farthest keeps the earlier.
  ASSERT_TRUE(task.SelectFarthestTarget(0, 0));
  EXPECT_EQ(0, task.m_nTargetIndex);
  task.m_PointList.push_back(Point(u"D", 0, -5));
  ASSERT_TRUE(task.SelectNearestTarget(0, 0));
  EXPECT_EQ(3, task.m_nTargetIndex);
  EXPECT_FALSE(task.SelectNextTarget());
  task.SetTarget(task.m_PointList[0], 0);
  EXPECT_FALSE(task.SelectPreviousTarget());
  EXPECT_EQ(0, task.m_nTargetIndex);
  ASSERT_TRUE(task.SelectNextTarget());
  PointData t;
  ASSERT_TRUE(task.GetTarget(t));
  EXPECT_EQ(CString(u"B"), t.NAME);
  CStakeoutTask_Point empty;
  EXPECT_FALSE(empty.SelectNearestTarget(0, 0));
  EXPECT_FALSE(empty.GetTarget(t));
}

TEST(PointTask, AFailedJumpRestoresTheIndex) {
  CStakeoutTask_Point task;
  for (int i = 0; i < 30; ++i) task.m_PointList.push_back(Point(u"P", i, 0));
  struct Case {
    int start;
    BOOL back;
    bool next;
    BOOL ok;
    int index;
  } cases[] = {
      {5, FALSE, true, TRUE, 16},   // a good jump moves eleven places
      {20, TRUE, false, TRUE, 9},
      {25, FALSE, true, FALSE, 25},  // beyond the end: back where it was
      {3, TRUE, false, FALSE, 3},   // before the start
      {25, FALSE, false, FALSE, 25},
      {12, TRUE, false, TRUE, 1},
  };
  for (const Case& c : cases) {
    task.SetTarget(task.m_PointList[c.start], c.start);
    task.MoveTargetIndex(c.back, 10);
    const BOOL ok = c.next ? task.SelectNextTarget() : task.SelectPreviousTarget();
    EXPECT_EQ(c.ok, ok) << c.start;
    EXPECT_EQ(c.index, task.m_nTargetIndex) << c.start;
    // Stepping works again after a failed jump.
    if (!ok) {
      EXPECT_TRUE(task.SelectNextTarget());
    }
  }
}

TEST(PointTask, ExtentAndAutoView) {
  CStakeoutTask_Point task;
  double a, b, c, d;
  EXPECT_FALSE(task.GetExtent(a, b, c, d));
  task.m_PointList = {Point(u"A", 5, -2), Point(u"B", -1, 7)};
  ASSERT_TRUE(task.GetExtent(a, b, c, d));
  EXPECT_EQ(-1, a);
  EXPECT_EQ(5, b);
  EXPECT_EQ(-2, c);
  EXPECT_EQ(7, d);
  CMapConvert view = View(0.01);
  xyhCoord origin{};
  double scale = 0.01;
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{1, 1, 0}, origin, scale));  // no converter
  task.SetMapConvert(&view);
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{1, 1, 0}, origin, scale));  // no target
  task.SetTarget(Point(u"T", 3, 2), 0);
  // Both on screen and 1 m (100 pixels) apart: the view stays.
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{3, 3, 0}, origin, scale));
  // Position off screen 60 m north: scale = 2 * 57 / 640 * 1.2, target centred.
  ASSERT_TRUE(task.CalcAutoView(xyhCoord{60, 2, 0}, origin, scale));
  EXPECT_NEAR(2 * 57.0 / 640 * 1.2, scale, 1e-12);
  EXPECT_NEAR(3 - 640 * scale / 2, origin.x, 1e-9);
  EXPECT_NEAR(2 - 480 * scale / 2, origin.y, 1e-9);
  // Both on screen, 0.5 m apart but under 60 pixels at 0.1 m/pixel: zoom to at least 0.01.
  view.SetScale(0.1);
  ASSERT_TRUE(task.CalcAutoView(xyhCoord{3, 2.5, 0}, origin, scale));
  EXPECT_NEAR(std::max(2 * 0.5 / 480 * 1.2, 0.01), scale, 1e-12);
}

// Walks fixes through DrawGuide on a canvas and returns the codes heard.
struct Walk {
  explicit Walk(double range = 1.0) : view(View(0.01)) {
    task.SetMapConvert(&view);
    Stakeout_Option o;
    o.PromptRange = range;
    task.SetStakeoutOption(o);
    task.SetTarget(Point(u"T", 3, 2), 0);
  }
  void Step(const CGPSPositionData& f) {
    task.UpdatePosition(f);
    task.DrawGuide(&canvas.dc, f);
  }
  CMapConvert view;
  CStakeoutTask_Point task;
  Canvas canvas;
};

TEST(PointTask, PromptsComingCloseArrivingAndLeaving) {
  uitest::EnsureApp();
  Voice voice;
  Walk w;
  w.Step(Fix(3, 6, 0, 10, 0, 0));    // 4 m: outside
  w.Step(Fix(3, 4.9, 0, 10, 0, 1));  // 2.9 m: inside, close prompt
  w.Step(Fix(3, 2.01, 0, 10, 0, 2));  // 0.01 m: arrival
  w.Step(Fix(3, 2.015, 0, 10, 0, 3));  // 0.015 m: arrival again, no second close prompt
  w.Step(Fix(3, 5.5, 0, 10, 0, 4));   // 3.5 m: leaving
  w.Step(Fix(3, 4.0, 0, 10, 0, 5));   // back in: close prompt again
  EXPECT_EQ((std::vector<int>{6, 10, 10, 7, 6}), voice.Codes(5));
}

// A full repaint wipes the circles and guide line: after ResetPrompt the next
// fix draws them afresh without a second close prompt. A new target forgets
// the prompt state, guide line and track, so coming close is announced again.
TEST(PointTask, ARepaintOrANewTargetStartsThePromptsAfresh) {
  uitest::EnsureApp();
  Voice voice;
  Walk w;
  w.task.m_Option.ShowTrack = 0;
  w.Step(Fix(3, 2.5, 0, 10, 0, 0));  // inside: close prompt, circles about pixel (200, 340)
  EXPECT_NE(qRgb(255, 255, 255), w.canvas.image.pixel(300, 340));
  w.task.ResetPrompt();
  EXPECT_EQ(0, w.task.m_bInPromptRange);
  EXPECT_TRUE(w.task.m_GuideLine.empty());
  Canvas repainted;
  const CGPSPositionData again = Fix(3, 2.6, 0, 10, 0, 1);
  w.task.UpdatePosition(again);
  w.task.DrawGuide(&repainted.dc, again);
  EXPECT_EQ(1, w.task.m_bInPromptRange);
  EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(300, 340));  // drawn, not erased
  EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(230, 340));  // the guide line to (260, 340)

  w.task.m_Option.ShowTrack = 1;
  w.task.m_Track.push_back(xyhCoord{3, 2.6, 0});
  const int snapshot = w.task.m_bHavePrevFix;
  w.task.SetTarget(Point(u"U", 3, 3.5), 1);
  EXPECT_EQ(0, w.task.m_bInPromptRange);
  EXPECT_EQ(0, w.task.m_bClosePrompted);
  EXPECT_TRUE(w.task.m_GuideLine.empty());
  EXPECT_TRUE(w.task.m_Track.empty());
  EXPECT_EQ(snapshot, w.task.m_bHavePrevFix);  // the off-course snapshot outlives the target
  Canvas next;
  const CGPSPositionData near = Fix(3, 4.2, 0, 10, 0, 2);
  w.task.UpdatePosition(near);
  w.task.DrawGuide(&next.dc, near);
  EXPECT_NE(qRgb(255, 255, 255), next.image.pixel(450, 340));  // the new target's inner circle
  EXPECT_EQ((std::vector<int>{6, 6}), voice.Codes(2));
}

TEST(PointTask, PromptRangeEdgeIsOutside) {
  uitest::EnsureApp();
  Voice voice;
  struct Case {
    double distance;
    size_t heard;
  } cases[] = {{3.0 - 1e-4, 0}, {3.0 - 1.5e-4, 1}, {3.0, 0}};
  for (const Case& c : cases) {
    voice.Clear();
    Walk w;
    w.Step(Fix(3, 2 + c.distance, 0, 10, 0, 0));
    EXPECT_EQ(c.heard, voice.Codes(c.heard).size()) << c.distance;
    EXPECT_EQ(c.heard == 1 ? 1 : 0, w.task.m_bInPromptRange);
  }
}

TEST(PointTask, ArrivalSoundsWithoutTheVoiceSwitch) {
  uitest::EnsureApp();
  Voice voice;
  Walk w;
  w.task.m_bPlaySound = 0;
  w.Step(Fix(3, 6, 0, 10, 0, 0));
  w.Step(Fix(3, 2.5, 0, 10, 0, 1));
  w.Step(Fix(3, 2.0, 0, 10, 0, 2));
  w.Step(Fix(3, 6, 0, 10, 0, 3));
  EXPECT_EQ((std::vector<int>{10}), voice.Codes(1));
}

// Off-course prompts: from a snapshot 10 m south of the target the surveyor
// walks 1 m in a direction d degrees from the bearing to the target.
TEST(PointTask, OffCoursePromptsAtTheirEdges) {
  uitest::EnsureApp();
  Voice voice;
  struct Case {
    double deviation;  // degrees, positive to the right
    double step;       // m walked
    int seconds;       // after the snapshot
    std::vector<int> codes;
  } cases[] = {
      {30.0, 1.0, 3, {}},
      {30.001, 1.0, 3, {5}},
      {-30.0, 1.0, 3, {4}},
      {-29.9998, 1.0, 3, {}},
      {90.0, 0.3, 3, {}},        // 0.3 m: too short
      {90.0, 0.3001, 3, {5}},
      {-90.0, 1.0, 2, {}},       // too soon
      {-90.0, 1.0, 3599, {4}},
      {-90.0, 1.0, 3600, {}},    // too late: the old snapshot stays
      {180.0, 0.31, 3, {7}},     // 0.31 m farther away: leaving
  };
  for (const Case& c : cases) {
    voice.Clear();
    Walk w(0.1);
    const double tn = 3, te = 2;
    w.Step(Fix(tn - 10, te, 0, 10, 0, 0));
    const double heading = c.deviation / 57.29577951308232;  // bearing to the target is north
    const int h = 10 + c.seconds / 3600, m = (c.seconds % 3600) / 60, s = c.seconds % 60;
    w.Step(Fix(tn - 10 + c.step * std::cos(heading), te + c.step * std::sin(heading), 0, h, m, s));
    EXPECT_EQ(c.codes, voice.Codes(c.codes.size())) << c.deviation << " " << c.step << " " << c.seconds;
  }
}

TEST(PointTask, ASnapshotTooOldIsNeverReplaced) {
  uitest::EnsureApp();
  Voice voice;
  Walk w(0.1);
  w.Step(Fix(-7, 2, 0, 10, 0, 0));
  w.Step(Fix(-8, 3, 0, 11, 0, 0));  // 3600 s: ignored
  EXPECT_EQ(10, w.task.m_PrevFixTime.Hour);
  EXPECT_DOUBLE_EQ(-7, w.task.m_PrevPosition.x);
}

TEST(PointTask, TrackHalvesAt301) {
  uitest::EnsureApp();
  Walk w;
  for (int i = 0; i < 300; ++i) w.Step(Fix(50 + i * 0.001, 2, 0, 10, 0, 0));
  EXPECT_EQ(300u, w.task.m_Track.size());
  w.Step(Fix(60, 2, 0, 10, 0, 0));
  ASSERT_EQ(150u, w.task.m_Track.size());
  // Every second point went, from the newest down to the oldest.
  EXPECT_DOUBLE_EQ(50.001, w.task.m_Track[0].x);
  EXPECT_DOUBLE_EQ(50.003, w.task.m_Track[1].x);
  EXPECT_DOUBLE_EQ(50.299, w.task.m_Track[149].x);
}

int Count(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
  return n;
}

TEST(PointTask, OverlaysDrawnTwiceRestoreEveryPixel) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Point task;
  task.SetMapConvert(&view);
  task.SetTarget(Point(u"T", 3, 2), 0);
  Canvas c;
  for (int i = 0; i < 640; i += 7) c.dc.SetPixel(i % 480, i, RGB(12, 34, 56));
  const QImage before = c.image.copy();
  task.DrawPromptRange(&c.dc, xyhCoord{3, 2, 0});
  EXPECT_NE(before, c.image);
  task.DrawPromptRange(&c.dc, xyhCoord{3, 2, 0});
  EXPECT_EQ(before, c.image);
  // The guide line: each fix erases the previous one.
  task.m_Option.ShowTrack = 0;
  task.UpdatePosition(Fix(6, 4, 0, 1, 0, 0));
  task.DrawGuide(&c.dc, Fix(6, 4, 0, 1, 0, 0));
  task.UpdatePosition(Fix(5, 4, 0, 1, 0, 1));
  task.DrawGuide(&c.dc, Fix(5, 4, 0, 1, 0, 1));
  task.ResetPrompt();  // as after a repaint: nothing left to erase
  EXPECT_TRUE(task.m_GuideLine.empty());
  // A repaint wiped the overlays; the next fix draws its guide line afresh
  // (no stale line drawn again) and, inside the range, the circles.
  Canvas repainted;
  task.UpdatePosition(Fix(3.5, 2, 0, 1, 0, 2));
  task.DrawGuide(&repainted.dc, Fix(3.5, 2, 0, 1, 0, 2));
  // Target (200, 340), position (200, 290): the guide line between them.
  EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(200, 315));
  // Nothing where the old line to (400, 40) ran.
  EXPECT_EQ(qRgb(255, 255, 255), repainted.image.pixel(300, 190));
  // The inner circle (1 m = 100 px) is on screen.
  EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(300, 340));
}

TEST(PointTask, CircleVerticesAtTheFormulaPixels) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Point task;
  task.SetMapConvert(&view);
  Canvas c;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  c.dc.SelectObject(&pen);
  const int cx = 200, cy = 300, r = 50;
  task.DrawCircle(&c.dc, cx, cy, r);
  const int n = static_cast<int>(2 * r * 3.141592653589793);
  for (int i = 0; i < n; i += 13) {
    const double a = 2.0 * i * 3.141592653589793 / n;
    const int x = static_cast<int>(r * std::cos(a) + cx + 0.5), y = static_cast<int>(cy - r * std::sin(a) + 0.5);
    EXPECT_EQ(qRgb(0, 0, 0), c.image.pixel(x, y)) << i;
  }
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(cx, cy));
  // Radius 0, and a circle round the whole client area, draw nothing.
  Canvas empty;
  empty.dc.SelectObject(&pen);
  task.DrawCircle(&empty.dc, cx, cy, 0);
  task.DrawCircle(&empty.dc, 240, 320, 401);
  EXPECT_EQ(480 * 640, Count(empty.image, qRgb(255, 255, 255)));
  // 400 reaches the corners (rounded distance 400): drawn.
  task.DrawCircle(&empty.dc, 240, 320, 400);
  EXPECT_LT(Count(empty.image, qRgb(255, 255, 255)), 480 * 640);
}

TEST(PointTask, LabelsOnePerCellLaterWins) {
  uitest::EnsureApp();
  FillScreenMetrics(480, 640);
  CMapConvert view = View(0.01);
  CStakeoutTask_Point task;
  task.SetMapConvert(&view);
  // Pixel (x, y) = (east / 0.01, 640 - north / 0.01).
  task.m_PointList = {Point(u"A", 6.40 - 1.00, 1.00), Point(u"B", 6.40 - 1.03, 1.03), Point(u"C", 6.40 - 3.0, 3.0)};
  Canvas c;
  task.DrawObjects(&c.dc);
  // A (100,100) and B (103,103) share the cell (12,12): only B's dot is drawn.
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(100, 98));
  EXPECT_EQ(qRgb(255, 0, 0), c.image.pixel(103, 101));
  EXPECT_EQ(qRgb(255, 0, 0), c.image.pixel(300, 298));
  // Blue label pixels (COLORREF 0xFF0000) inside B's label rectangle.
  int blue = 0;
  for (int y = 103 - 16; y < 103 + 32; ++y)
    for (int x = 103 + 16; x < 103 + 200; ++x) blue += qBlue(c.image.pixel(x, y)) > 200 && qRed(c.image.pixel(x, y)) < 100;
  EXPECT_GT(blue, 0);
}

TEST(PointTask, TargetFlagStandsOnTheTargetAndTheNameIsRed) {
  uitest::EnsureApp();
  FillScreenMetrics(480, 640);
  CMapConvert view = View(0.01);
  CStakeoutTask_Point task;
  task.SetMapConvert(&view);
  task.SetTarget(Point(u"T1", 6.40 - 3.0, 2.0), 0);  // pixel (200, 300)
  Canvas c;
  task.DrawTarget(&c.dc);
  // The flag's pole runs up from the point; its cloth lies to the right.
  EXPECT_NE(qRgb(255, 255, 255), c.image.pixel(200, 290));
  EXPECT_EQ(qRgb(255, 255, 255), c.image.pixel(190, 290));
  int red = 0;
  for (int y = 292; y < 316; ++y)
    for (int x = 216; x < 400; ++x) red += qRed(c.image.pixel(x, y)) > 200 && qBlue(c.image.pixel(x, y)) < 100;
  EXPECT_GT(red, 0);
}

TEST(PointTask, ObjectsOnAWorkerThreadPaintAsOnTheUiThread) {
  uitest::EnsureApp();
  CMapConvert view = View(0.05);
  CStakeoutTask_Point task;
  task.SetMapConvert(&view);
  for (int i = 0; i < 200; ++i) task.m_PointList.push_back(Point(u"P", i * 0.13, i * 0.11));
  Canvas ui, worker;
  task.DrawObjects(&ui.dc);
  std::thread t([&] { task.DrawObjects(&worker.dc); });
  t.join();
  EXPECT_EQ(ui.image, worker.image);
}

TEST(PointTask, SelectInRectStopsAbove200AndTapsPickTheFirst) {
  CMapConvert view = View(0.01);
  CStakeoutTask_Point task;
  EXPECT_FALSE(task.SelectInRect(CRect(0, 0, 10, 10)));
  task.SetMapConvert(&view);
  for (int i = 0; i < 300; ++i) task.m_PointList.push_back(Point(u"P", 1.0 + i * 0.001, 1.0));
  ASSERT_TRUE(task.SelectInRect(CRect(0, 0, 480, 640)));
  ASSERT_EQ(201u, task.GetSelection()->size());
  EXPECT_EQ(200, task.GetSelection()->back());
  EXPECT_FALSE(task.SelectInRect(CRect(400, 0, 480, 10)));
  EXPECT_FALSE(task.HasSelection());
  // A zero-size rectangle on a point still finds it.
  task.m_PointList = {Point(u"Q", 6.40 - 2.0, 2.0, 1.5, u"K")};
  EXPECT_TRUE(task.SelectInRect(CRect(200, 200, 200, 200)));
  SurveyCoord hit;
  EXPECT_TRUE(task.HitTest(CPoint(205, 195), hit));
  EXPECT_EQ(CString(u"Q"), hit.Name);
  EXPECT_EQ(CString(u"K"), hit.Code);
  EXPECT_DOUBLE_EQ(1.5, hit.Coord.h);
  EXPECT_FALSE(task.HitTest(CPoint(206, 200), hit));
}

TEST(PointTask, SettingsFileRoundTripsAndKeepsAbsentElements) {
  TempDir dir;
  CStakeoutTask_Point task;
  EXPECT_FALSE(task.SaveConfig());  // no folder: no file
  task.SetConfigPath(CString::FromUtf8((dir.path() / "missing").string()));
  task.SetStakeoutOption(Stakeout_Option{});
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  task.SetConfigPath(CString::FromUtf8(dir.path().string()));
  Stakeout_Option o;
  o.PromptRange = 1.23456;
  o.ShowTrack = 0;
  o.ShowInfo = 2;
  o.MileagePromptStep = 20;
  o.MileagePromptRang = 2.5;
  task.m_FilterProperty.Control = 0;
  task.SetStakeoutOption(o);
  const std::filesystem::path file = dir.path() / "Stakeout_Point.cfg";
  ASSERT_TRUE(std::filesystem::exists(file));
  int rc = -1;
  RunCommand("xmllint --noout '" + file.string() + "'", &rc);
  EXPECT_EQ(0, rc);
  std::string out = RunCommand("xmllint --xpath 'name(/HEAD/*)' '" + file.string() + "'; echo; xmllint --xpath "
                               "'/HEAD/Stakeout_PointConfig/*' '" + file.string() + "' | tr -d ' \\n\\r'", &rc);
  EXPECT_NE(std::string::npos, out.find("Stakeout_PointConfig")) << out;
  EXPECT_NE(std::string::npos,
            out.find("<Ver>1.0.1.1</Ver><PromptRange>1.2346</PromptRange><ShowTrack>0</ShowTrack><ShowInfo>2</"
                     "ShowInfo><MileagePromptStep>20</MileagePromptStep><MileagePromptRang>2.5000</"
                     "MileagePromptRang><ShowInformation><Show1_1>50</Show1_1><Show1_2>9</Show1_2><Show2_1>11</"
                     "Show2_1><Show2_2>51</Show2_2><Show3_1>53</Show3_1><Show3_2>54</Show3_2></"
                     "ShowInformation><Filter_Property><Assistant>1</Assistant><Survey>1</Survey><Control>0</"
                     "Control><Input>1</Input><Calculate>1</Calculate><Stakeout>1</Stakeout><Screen>1</Screen></"
                     "Filter_Property>"))
      << out;
  CStakeoutTask_Point back;
  back.m_ShowInformation.Show1_1 = 7;
  back.SetConfigPath(CString::FromUtf8(dir.path().string()));
  EXPECT_DOUBLE_EQ(1.2346, back.GetStakeoutOption().PromptRange);
  EXPECT_EQ(0, back.GetStakeoutOption().ShowTrack);
  EXPECT_EQ(2, back.GetStakeoutOption().ShowInfo);
  EXPECT_EQ(20, back.GetStakeoutOption().MileagePromptStep);
  EXPECT_DOUBLE_EQ(2.5, back.GetStakeoutOption().MileagePromptRang);
  EXPECT_EQ(0, back.m_FilterProperty.Control);
  EXPECT_EQ(50, back.GetShowInformation().Show1_1);
  // A file without ShowInformation keeps the codes set before.
  {
    std::ofstream f(file, std::ios::trunc);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><Stakeout_PointConfig><ShowInfo>0</ShowInfo>"
         "</Stakeout_PointConfig></HEAD>";
  }
  CStakeoutTask_Point partial;
  Stakeout_ShowInformation info;
  info.Show2_2 = 99;
  partial.m_ShowInformation = info;
  ASSERT_TRUE(partial.LoadConfig() == FALSE);  // no folder yet
  partial.m_strConfigPath = CString::FromUtf8(dir.path().string());
  ASSERT_TRUE(partial.LoadConfig());
  EXPECT_EQ(99, partial.GetShowInformation().Show2_2);
  EXPECT_EQ(0, partial.GetStakeoutOption().ShowInfo);
  EXPECT_DOUBLE_EQ(1.0, partial.GetStakeoutOption().PromptRange);
}

}  // namespace
