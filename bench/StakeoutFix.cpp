// links: quillon_core Qt6::Gui
// One fix of the point, line and curve stakeout tasks with 10,000 list entries:
// UpdatePosition, UpdateInfoText and DrawGuide (10 m prompt range at
// 0.01 m per pixel), and the line guidance alone per fix, to set beside
// shapely's vectorised project + distance per point.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>

#include "cartwell/MapConvert.h"
#include "common/SilentSoundOutput.h"
#include "common/SoundPlayer.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"

namespace {

// Builds a fix at the given grid point, 10.0 m high, with a local clock taken from the second
// counter: second 125 gives 10:02:05.0. Minutes wrap at 60 while the hour stays 10.
CGPSPositionData Fix(double x, double y, int second) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = 4;
  f.Grid = xyhCoord{x, y, 10.0};
  f.LocalTime = TimeData{10, second / 60 % 60, static_cast<double>(second % 60)};
  f.Velocity = 1.2f;
  return f;
}

// Each benchmark creates this setup. It is a white 480x640 RGB32 image attached to the device
// context, and a map view over the same client rect at 0.01 m per pixel whose start coordinate is
// the south-west corner of the point grids below. The sound player is process-wide, and its output
// is replaced by a silent one before any task runs.
struct Scene {
  Scene() : image(480, 640, QImage::Format_RGB32) {
    CSoundPlayer::Instance().SetOutput(std::make_shared<CSilentSoundOutput>());
    image.fill(0xffffffffu);
    dc.AttachImage(&image);
    view.SetClientRect(CRect(0, 0, 480, 640));
    view.SetScale(0.01);
    view.SetStartCor(xyhCoord{3400000.0, 500000.0, 0});
  }
  // The destructor body runs before the members are destroyed, so the context is released while
  // the image it draws into still exists.
  ~Scene() { dc.DeleteDC(); }
  QImage image;
  CDC dc;
  CMapConvert view;
};

void BM_PointFix(benchmark::State& state) {
  Scene s;
  CStakeoutTask_Point task;
  task.SetMapConvert(&s.view);
  // Builds a 100 x 100 grid stepping 0.06 m north and 0.048 m east, spanning 5.94 m by 4.752 m.
  // Index 5050 (row 50, column 50) lies at 3400003.0, 500002.4.
  for (int i = 0; i < 10000; ++i) {
    PointData p;
    p.North = 3400000.0 + (i % 100) * 0.06;
    p.East = 500000.0 + (i / 100) * 0.048;
    task.m_PointList.push_back(p);
  }
  Stakeout_Option o;
  o.PromptRange = 10.0;
  task.SetStakeoutOption(o);
  task.SetTarget(task.m_PointList[5050], 5050);
  int n = 0;
  for (auto _ : state) {
    // The fix starts on the target and steps 0.01 m north each iteration, up to 0.49 m, then
    // repeats every 50 iterations. This keeps it well inside the 10 m prompt range. n also
    // advances the fix's clock.
    const CGPSPositionData f = Fix(3400003.0 + (n % 50) * 0.01, 500002.4, n);
    task.UpdatePosition(f);
    task.UpdateInfoText();
    task.DrawGuide(&s.dc, f);
    ++n;
  }
}
BENCHMARK(BM_PointFix);

void BM_LineFix(benchmark::State& state) {
  Scene s;
  CStakeoutTask_Line task;
  task.SetMapConvert(&s.view);
  for (int i = 0; i < 10000; ++i) {
    LineLibraryItem l;
    l.Start = xyhCoord{3400000.0 + i * 0.0006, 500000.0, 0};
    l.End = xyhCoord{3400000.0 + i * 0.0006, 500004.8, 0};
    l.Index = i;
    task.m_LineList.m_LineArray.Add(l);
  }
  Stakeout_Option o;
  o.PromptRange = 10.0;
  task.SetStakeoutOption(o);
  task.SetTarget(task.m_LineList.m_LineArray[5000]);
  int n = 0;
  for (auto _ : state) {
    const CGPSPositionData f = Fix(3400003.0 + (n % 50) * 0.01, 500002.4, n);
    task.UpdatePosition(f);
    task.UpdateInfoText();
    task.DrawGuide(&s.dc, f);
    ++n;
  }
}
BENCHMARK(BM_LineFix);

void BM_CurveFix(benchmark::State& state) {
  Scene s;
  CStakeoutTask_Curve task;
  task.SetMapConvert(&s.view);
  // Uses the same 100 x 100 grid as the point benchmark, so target index 5050 is again at
  // 3400003.0, 500002.4.
  for (int i = 0; i < 10000; ++i)
    task.m_PointList.push_back(SurveyCoord{u"P", xyhCoord{3400000.0 + (i % 100) * 0.06, 500000.0 + (i / 100) * 0.048, 0}, u""});
  Stakeout_Option o;
  o.PromptRange = 10.0;
  task.SetStakeoutOption(o);
  task.SetTargetIndex(5050);
  int n = 0;
  for (auto _ : state) {
    const CGPSPositionData f = Fix(3400003.0 + (n % 50) * 0.01, 500002.4, n);
    task.UpdatePosition(f);
    task.UpdateInfoText();
    task.DrawGuide(&s.dc, f);
    ++n;
  }
}
BENCHMARK(BM_CurveFix);

// Entering the range: the curve's three circles (1,000, 2,000 and 3,000
// pixels), drawn although the larger ones enclose the whole view.
void BM_CurvePromptCircles(benchmark::State& state) {
  Scene s;
  CStakeoutTask_Curve task;
  task.SetMapConvert(&s.view);
  task.m_PointList.push_back(SurveyCoord{u"T", xyhCoord{3400003.0, 500002.4, 0}, u""});
  Stakeout_Option o;
  o.PromptRange = 10.0;
  task.SetStakeoutOption(o);
  task.SetTargetIndex(0);
  // The position drawn from is the target point itself, at zero distance.
  for (auto _ : state) task.DrawPromptRange(&s.dc, xyhCoord{3400003.0, 500002.4, 0});
}
BENCHMARK(BM_CurvePromptCircles);

// The guidance alone, for the ratio to shapely's project + distance.
void BM_LineGuidanceOnly(benchmark::State& state) {
  // There is no map view or drawing here, so only UpdatePosition is timed. Its result goes through
  // DoNotOptimize so the call is kept. The segment runs 200 m north and 100 m east.
  CStakeoutTask_Line task;
  LineLibraryItem l;
  l.Start = xyhCoord{3412345.678, 512345.678, 0};
  l.End = xyhCoord{3412545.678, 512445.678, 0};
  task.SetTarget(l);
  int n = 0;
  for (auto _ : state) {
    // Successive fixes step 0.1 m north from 3412400 and wrap after 1,000 steps, at a fixed east
    // of 512380.
    benchmark::DoNotOptimize(task.UpdatePosition(Fix(3412400.0 + (n % 1000) * 0.1, 512380.0, n)));
    ++n;
  }
}
BENCHMARK(BM_LineGuidanceOnly);

}  // namespace

BENCHMARK_MAIN();
