// The line stakeout task: guidance against hand-computed examples and
// against shapely's projection at grid magnitudes, the perpendicular foot,
// the prompts and mileage windows heard through a logging output, the
// prompt lines drawn twice, picking and both settings files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"
#include "stakeout/StakeoutTask_Line.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

LineLibraryItem Line(double sx, double sy, double ex, double ey, double mileage = 0.0, double sh = 0.0,
                     double eh = 0.0, const char16_t* name = u"L") {
  LineLibraryItem l;
  l.Name = name;
  l.StartMileage = mileage;
  l.Start = xyhCoord{sx, sy, sh};
  l.End = xyhCoord{ex, ey, eh};
  l.Index = -1;
  return l;
}

Stakeout_LineGuidance Guide(const LineLibraryItem& line, double x, double y, double h = 0.0) {
  CStakeoutTask_Line task;
  task.SetTarget(line);
  task.UpdatePosition(Fix(x, y, h, 1, 0, 0));
  return task.GetGuidance();
}

TEST(LineTask, GuidanceOfTheWorkedExamples) {
  struct Case {
    double x, y, offset, start, end, mileage, deltaN, deltaE, azimuth;
  } cases[] = {
      {50, 10, 10, 50, 50, 1050, 0, -10, 90},
      {-20, -5, -5, -20, 120, 980, 0, 5, 270},
      {130, 0, 0, 130, -30, 1130, 0, 0, 360},  // beyond End, on the extension
      {100, -3, -3, 100, 0, 1100, 0, 3, 270},
  };
  for (const Case& c : cases) {
    const Stakeout_LineGuidance g = Guide(Line(0, 0, 100, 0, 1000), c.x, c.y);
    ASSERT_EQ(1, g.Valid);
    EXPECT_NEAR(c.offset, g.Offset, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(c.start, g.StartDistance, 1e-12);
    EXPECT_NEAR(c.end, g.EndDistance, 1e-12);
    EXPECT_NEAR(c.mileage, g.Mileage, 1e-9);
    EXPECT_NEAR(c.deltaN, g.DeltaN, 1e-12);
    EXPECT_NEAR(c.deltaE, g.DeltaE, 1e-12);
    if (std::fabs(c.offset) > 0) {
      EXPECT_NEAR(c.azimuth, g.Azimuth, 1e-9);
    }
    EXPECT_NEAR(std::fabs(c.offset), g.Distance, 1e-12);
  }
  // The design height follows the line: a quarter of the way from 10 to 30.
  const Stakeout_LineGuidance h = Guide(Line(0, 0, 0, 100, 0, 10, 30), 3, 25, 12);
  EXPECT_NEAR(15 - 12, h.DeltaH, 1e-12);
  EXPECT_NEAR(-3, h.Offset, 1e-12);  // east-bound line, position to its north: left
}

TEST(LineTask, ShortLinesAndPositionsOnGridLinesStayFinite) {
  // A line of no length gives no guidance rather than a division by zero.
  const Stakeout_LineGuidance none = Guide(Line(3400000, 500000, 3400000, 500000), 3400001, 500000);
  EXPECT_EQ(0, none.Valid);
  const Stakeout_LineGuidance tiny = Guide(Line(0, 0, 0, 5e-7), 1, 1);
  EXPECT_EQ(0, tiny.Valid);
  // On a line at grid magnitudes: no NaN from cancelling triangle sides.
  const LineLibraryItem grid = Line(3412345.678, 512345.678, 3412545.678, 512445.678, 2000);
  for (double t : {0.0, 0.25, 0.5, 1.0, 1.5, -0.5}) {
    const Stakeout_LineGuidance g =
        Guide(grid, grid.Start.x + 200 * t, grid.Start.y + 100 * t);
    ASSERT_EQ(1, g.Valid) << t;
    EXPECT_TRUE(std::isfinite(g.Offset) && std::isfinite(g.Mileage)) << t;
    EXPECT_NEAR(0.0, g.Offset, 1e-6) << t;
    EXPECT_NEAR(2000 + t * std::hypot(200, 100), g.Mileage, 1e-6) << t;
  }
  CStakeoutTask_Line task;
  task.SetTarget(Line(0, 0, 10, 0));
  task.SetAuxiliaryLine(Line(5, 5, 5, 5));
  ASSERT_TRUE(task.UpdatePosition(Fix(1, 1, 0, 1, 0, 0)));
  EXPECT_EQ(0, task.GetAuxiliaryGuidance().Valid);
}

TEST(LineTask, AuxiliaryDistanceAndTexts) {
  CStakeoutTask_Line task;
  task.UpdateInfoText();
  EXPECT_EQ(CString(u"?"), task.m_InfoText[0]);
  task.SetTarget(Line(0, 0, 100, 0, 1000, 0, 0, u"AB"));
  task.SetAuxiliaryLine(Line(100, -50000, 100, 50000, 1100));
  ASSERT_TRUE(task.UpdatePosition(Fix(40, 3, 1, 1, 0, 0, 1.5f)));
  const Stakeout_LineGuidance a = task.GetAuxiliaryGuidance();
  EXPECT_EQ(1, a.Valid);
  EXPECT_NEAR(60, a.Offset, 1e-9);
  EXPECT_EQ(1100, a.Mileage);
  task.UpdateInfoText();
  const char16_t* expected[] = {u"AB", u"3.000m", nullptr, u"0.000m", u"-3.000m", u"-1.000m",
                                u"0:00:2", u"1040.000m", u"3.000m", u"40.000m", u"60.000m"};
  for (int i = 0; i < 11; ++i)
    if (expected[i]) {
      EXPECT_EQ(CString(expected[i]), task.m_InfoText[i]) << i;
    }
  EXPECT_EQ(CString(u"60.000m"), task.m_AuxiliaryInfoText[8]);
  EXPECT_EQ(CString(u"?"), task.m_AuxiliaryInfoText[7]);
}

TEST(LineTask, PerpendicularFoot) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, x, y;
    BOOL between;
  } cases[] = {
      {0, 0, 0, 10, 5, 4, 0, 4, TRUE},    // equal x: (x1, y3), y order tested
      {0, 10, 0, 0, 5, 4, 0, 4, TRUE},
      {0, 0, 0, 10, 5, 10, 0, 10, FALSE},  // on an end: not between
      {0, 0, 10, 0, 4, 7, 4, 0, TRUE},    // equal y: (x3, y1)
      {0, 0, 10, 0, 12, 7, 12, 0, FALSE},
      {0, 0, 10, 10, 10, 0, 5, 5, TRUE},
      {0, 0, 10, 10, -2, 0, -1, -1, FALSE},
  };
  for (const Case& c : cases) {
    CPerpendicularFoot foot;
    double x = 0, y = 0;
    EXPECT_EQ(c.between, foot.Calculate(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, x, y));
    EXPECT_NEAR(c.x, x, 1e-12);
    EXPECT_NEAR(c.y, y, 1e-12);
  }
}

TEST(LineTask, AutoViewCentresTheFootOrTheMidpoint) {
  CMapConvert view = View(0.01);
  CStakeoutTask_Line task;
  xyhCoord origin{};
  double scale = 0.01;
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{}, origin, scale));
  task.SetMapConvert(&view);
  task.SetTarget(Line(1, 1, 1, 4));
  // Foot (1, 2) on screen, position 0.5 m away: kept.
  EXPECT_FALSE(task.CalcAutoView(xyhCoord{1.5, 2, 0}, origin, scale));
  // 0.3 m and 30 pixels: zoomed, foot centred.
  ASSERT_TRUE(task.CalcAutoView(xyhCoord{1.3, 2, 0}, origin, scale));
  EXPECT_NEAR(0.025, scale, 1e-12);
  EXPECT_NEAR(1 - 640 * 0.025 / 2, origin.x, 1e-9);
  EXPECT_NEAR(2 - 480 * 0.025 / 2, origin.y, 1e-9);
  // Beyond the end and off screen: centred on the midpoint (1, 2.5).
  ASSERT_TRUE(task.CalcAutoView(xyhCoord{41, 10, 0}, origin, scale));
  EXPECT_NEAR(2.5 * 40.0 / 630, scale, 1e-12);
  EXPECT_NEAR(2.5 - 480 * scale / 2, origin.y, 1e-9);
}

// Shapely on lines at x ≈ 3.4e6, y ≈ 5e5: projection onto the line extended
// past both ends, distance to it, and the side from the ring's orientation.
TEST(LineTask, AgreesWithShapelyAtGridMagnitudes) {
  if (!std::filesystem::exists("/usr/bin/python3") ||
      RunCommand("/usr/bin/python3 -c 'import shapely' 2>&1").find("Error") != std::string::npos) {
    if (std::getenv("CI")) FAIL() << "python3-shapely is missing";
    GTEST_SKIP() << "python3-shapely is missing";
  }
  TempDir dir;
  std::mt19937_64 rng(70);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::ofstream csv(dir.path() / "cases.csv");
  csv.precision(17);
  std::vector<LineLibraryItem> lines;
  std::vector<xyhCoord> positions;
  for (int i = 0; i < 10000; ++i) {
    const double sx = 3.4e6 + 5000 * u(rng), sy = 5e5 + 5000 * u(rng);
    const double len = i % 7 == 0 ? 0.01 + 0.1 * std::fabs(u(rng)) : 2000 * std::fabs(u(rng)) + 1;
    const double a = 3.141592653589793 * u(rng);
    const LineLibraryItem l = Line(sx, sy, sx + len * std::cos(a), sy + len * std::sin(a));
    // Before Start, between, beyond End; every fifth exactly on the line.
    const double t = 1.5 * u(rng) + 0.5;
    const double off = i % 5 == 0 ? 0.0 : 50 * u(rng);
    xyhCoord p{sx + t * len * std::cos(a) - off * std::sin(a), sy + t * len * std::sin(a) + off * std::cos(a), 0};
    lines.push_back(l);
    positions.push_back(p);
    csv << l.Start.x << "," << l.Start.y << "," << l.End.x << "," << l.End.y << "," << p.x << "," << p.y << "\n";
  }
  csv.close();
  std::ofstream py(dir.path() / "oracle.py");
  py << "import sys\n"
        "from shapely.geometry import LineString, Point, LinearRing\n"
        "for row in open(sys.argv[1]):\n"
        "    sx, sy, ex, ey, px, py = map(float, row.split(','))\n"
        "    L = ((ex - sx) ** 2 + (ey - sy) ** 2) ** 0.5\n"
        "    ux, uy = (ex - sx) / L, (ey - sy) / L\n"
        "    ext = LineString([(sx - 1e4 * ux, sy - 1e4 * uy), (ex + 1e4 * ux, ey + 1e4 * uy)])\n"
        "    p = Point(px, py)\n"
        "    along = ext.project(p) - 1e4\n"
        "    d = ext.distance(p)\n"
        "    side = 0 if d < 1e-7 else (1 if LinearRing([(sx, sy), (ex, ey), (px, py)]).is_ccw else -1)\n"
        "    print('%.9f %.9f %d' % (along, d, side))\n";
  py.close();
  int rc = -1;
  const std::string out = RunCommand("/usr/bin/python3 '" + (dir.path() / "oracle.py").string() + "' '" +
                                         (dir.path() / "cases.csv").string() + "'",
                                     &rc);
  ASSERT_EQ(0, rc) << out;
  std::istringstream in(out);
  int compared = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    double along = 0, d = 0;
    int side = 0;
    ASSERT_TRUE(in >> along >> d >> side) << i;
    const Stakeout_LineGuidance g = Guide(lines[i], positions[i].x, positions[i].y);
    ASSERT_EQ(1, g.Valid);
    EXPECT_NEAR(along, g.StartDistance, 1e-6) << i;
    EXPECT_NEAR(lines[i].StartMileage + along, g.Mileage, 1e-6) << i;
    EXPECT_NEAR(d, std::fabs(g.Offset), 1e-6) << i;
    if (side != 0 && d > 1e-6) {
      EXPECT_EQ(side, g.Offset > 0 ? 1 : -1) << i;
    }
    ++compared;
  }
  EXPECT_EQ(10000, compared);
}

struct LineWalk {
  LineWalk() : view(View(0.01)) {
    task.SetMapConvert(&view);
    task.SetTarget(Line(0, 0, 2000, 0, 1000));
  }
  void Step(double x, double y, int hour, int minute, int second) {
    const CGPSPositionData f = Fix(x, y, 0, hour, minute, second);
    task.UpdatePosition(f);
    task.DrawGuide(&canvas.dc, f);
  }
  CMapConvert view;
  CStakeoutTask_Line task;
  Canvas canvas;
};

TEST(LineTask, CloseAlertAndMileageWindows) {
  uitest::EnsureApp();
  Voice voice;
  LineWalk w;
  w.Step(-1, 5, 10, 0, 0);   // mileage 999, outside: snapshot
  w.Step(0, 0.5, 10, 0, 1);  // at 1000 itself inside: close prompt, no mileage prompt
  w.Step(0.001, 0.01, 10, 0, 2);  // just above 1000, 0.01 m off: the alert and the mileage prompt
  w.Step(4.9, 0.5, 10, 0, 3);     // same window: nothing new
  w.Step(5.2, 0.5, 10, 0, 4);     // window over
  w.Step(50.5, 0.5, 10, 0, 5);    // next window (1050, 1055]
  // The alert comes before the mileage prompt of the same fix.
  EXPECT_EQ((std::vector<int>{8, 10, 9, 9}), voice.Codes(4));
}

TEST(LineTask, OffLineSpeechAfterSixSecondsAndThreeTenthsOfAMetre) {
  uitest::EnsureApp();
  Voice voice;
  LineWalk w;
  w.Step(100, -3, 10, 0, 0);    // snapshot, left of the line
  w.Step(100.5, -3, 10, 0, 5);  // 5 s: too soon
  w.Step(100.3, -3, 10, 0, 6);  // 0.3 m: too short
  w.Step(101, -3.2, 10, 0, 6);  // spoken: left, 3.2 m
  CVoicePrompt::WaitIdle(5000);
  std::vector<CString> expected{CVoicePrompt::PromptFile(4)};
  for (const CString& word : CVoicePrompt::DistanceWords(3.2)) expected.push_back(word);
  EXPECT_EQ(expected, voice.Names(expected.size()));
  voice.Clear();
  w.task.m_bPlaySound = 0;
  w.Step(102, 0.0, 10, 0, 20);  // on the line: the alert only
  EXPECT_EQ((std::vector<int>{10}), voice.Codes(1));
}

TEST(LineTask, PromptLinesDrawnTwiceVanish) {
  uitest::EnsureApp();
  LineWalk w;
  w.task.m_Option.ShowTrack = 0;
  const QImage before = w.canvas.image.copy();
  w.Step(1, 0.5, 1, 0, 0);  // inside: the six lines appear
  EXPECT_EQ(1, w.task.m_bPromptLinesShown);
  // The line 1 m to the right (east) lies at pixel column 100.
  EXPECT_NE(qRgb(255, 255, 255), w.canvas.image.pixel(100, 300));
  EXPECT_NE(qRgb(255, 255, 255), w.canvas.image.pixel(300, 300));
  EXPECT_EQ(qRgb(255, 255, 255), w.canvas.image.pixel(50, 300));
  w.Step(1, 5, 1, 0, 1);  // outside: erased
  EXPECT_EQ(before, w.canvas.image);
  w.Step(1, 0.5, 1, 0, 2);
  w.task.ResetPrompt();  // a repaint wiped them: drawn again, no second close prompt
  w.Step(1, 0.5, 1, 0, 3);
  EXPECT_EQ(1, w.task.m_bPromptLinesShown);
}

// After a repaint ResetPrompt lets the next fix inside the range draw the
// six prompt lines afresh without a second close prompt; a new target line
// forgets the prompt state and the track, so coming close is announced again.
TEST(LineTask, ARepaintOrANewTargetStartsThePromptsAfresh) {
  uitest::EnsureApp();
  Voice voice;
  LineWalk w;
  w.task.m_Option.ShowTrack = 0;
  auto step = [&w](Canvas& c, double x, double y, int second) {
    const CGPSPositionData f = Fix(x, y, 0, 10, 0, second);
    w.task.UpdatePosition(f);
    w.task.DrawGuide(&c.dc, f);
  };
  step(w.canvas, 1, 0.5, 0);  // inside: close prompt, lines at columns 100, 200, 300
  EXPECT_NE(qRgb(255, 255, 255), w.canvas.image.pixel(200, 300));
  w.task.ResetPrompt();
  EXPECT_EQ(0, w.task.m_bPromptLinesShown);
  Canvas repainted;
  step(repainted, 1, 0.6, 1);
  EXPECT_EQ(1, w.task.m_bPromptLinesShown);
  for (int column : {100, 200, 300}) EXPECT_NE(qRgb(255, 255, 255), repainted.image.pixel(column, 300)) << column;

  w.task.m_Option.ShowTrack = 1;
  w.task.m_Track.push_back(xyhCoord{1, 0.6, 0});
  w.task.SetTarget(Line(0, 2.5, 2000, 2.5, 0));
  EXPECT_EQ(0, w.task.m_bPromptLinesShown);
  EXPECT_EQ(0, w.task.m_bClosePrompted);
  EXPECT_EQ(0, w.task.m_bMileagePrompted);
  EXPECT_TRUE(w.task.m_Track.empty());
  Canvas next;
  step(next, 1, 2.2, 2);  // 0.3 m left of the new line: close prompt again, its lines drawn
  EXPECT_NE(qRgb(255, 255, 255), next.image.pixel(350, 300));
  // Each entry also opens a mileage window (1001 m and then 1 m): its prompt follows the close prompt.
  EXPECT_EQ((std::vector<int>{8, 9, 8, 9}), voice.Codes(4));
}

TEST(LineTask, ObjectsOnAWorkerThreadPaintAsOnTheUiThread) {
  uitest::EnsureApp();
  CMapConvert view = View(0.05);
  CStakeoutTask_Line task;
  task.SetMapConvert(&view);
  for (int i = 0; i < 100; ++i) task.m_LineList.m_LineArray.Add(Line(i * 0.3, i * 0.2, i * 0.3 + 5, i * 0.2 + 40));
  Canvas ui, worker, blank;
  task.DrawObjects(&ui.dc);
  std::thread t([&] { task.DrawObjects(&worker.dc); });
  t.join();
  EXPECT_NE(blank.image, ui.image);
  EXPECT_EQ(ui.image, worker.image);
}

TEST(LineTask, PickingByRectangleAndTap) {
  CMapConvert view = View(0.01);
  CStakeoutTask_Line task;
  EXPECT_FALSE(task.SelectInRect(CRect(0, 0, 10, 10)));
  task.SetMapConvert(&view);
  for (int i = 0; i < 300; ++i) task.m_LineList.m_LineArray.Add(Line(1 + i * 0.01, 1, 1 + i * 0.01, 2));
  ASSERT_TRUE(task.SelectInRect(CRect(0, 0, 480, 640)));
  EXPECT_EQ(201u, task.GetSelection()->size());
  // A tap-sized rectangle is widened to 4 pixels: a line 1 pixel away is found.
  task.m_LineList.m_LineArray.RemoveAll();
  task.m_LineList.m_LineArray.Add(Line(6.40 - 2.0, 1.0, 6.40 - 2.0, 3.0, 0, 0, 0, u"A"));
  EXPECT_TRUE(task.SelectInRect(CRect(150, 201, 150, 201)));
  EXPECT_FALSE(task.SelectInRect(CRect(150, 203, 150, 203)));
  // The Start is preferred over the End, earlier lines over later ones.
  task.m_LineList.m_LineArray.Add(Line(6.40 - 2.0, 1.0, 6.40 - 2.02, 1.0, 0, 0, 0, u"B"));
  task.m_LineList.m_LineArray[0].StartPointName = u"S1";
  SurveyCoord hit;
  ASSERT_TRUE(task.HitTest(CPoint(100, 200), hit));
  EXPECT_EQ(CString(u"A_Start"), hit.Name);
  EXPECT_EQ(CString(u"S1"), hit.Code);
  ASSERT_TRUE(task.HitTest(CPoint(300, 200), hit));
  EXPECT_EQ(CString(u"A_End"), hit.Name);
  EXPECT_FALSE(task.HitTest(CPoint(200, 200), hit));
}

TEST(LineTask, BothSettingsFilesCarryTheOptionsSoTheLastReaderDecides) {
  TempDir dir;
  const CString folder = CString::FromUtf8(dir.path().string());
  CStakeoutTask_Line writer;
  writer.SetConfigPath(folder);
  Stakeout_Option line;
  line.PromptRange = 2.5;
  line.MileagePromptStep = 20;
  writer.SetStakeoutOption(line);
  Stakeout_Option geology;
  geology.PromptRange = 0.75;
  writer.m_Option = geology;
  ASSERT_TRUE(writer.SetGeologyShowInformation(Stakeout_ShowInformation{1, 2, 3, 4, 5, 6}));
  for (const char* name : {"Stakeout_Line.cfg", "Stakeout_Geology_Line.cfg"}) {
    int rc = -1;
    RunCommand("xmllint --noout '" + (dir.path() / name).string() + "'", &rc);
    EXPECT_EQ(0, rc) << name;
    const std::string kind = RunCommand("xmllint --xpath 'name(/HEAD/*)' '" + (dir.path() / name).string() + "'");
    EXPECT_NE(std::string::npos, kind.find("Stakeout_LineConfig")) << name;
  }
  CStakeoutTask_Line a;
  a.SetConfigPath(folder);
  a.SetGeologyConfigPath(folder);
  EXPECT_DOUBLE_EQ(0.75, a.GetStakeoutOption().PromptRange);
  EXPECT_EQ(4, a.GetGeologyShowInformation().Show2_2);
  EXPECT_EQ(70, a.GetShowInformation().Show1_2);
  CStakeoutTask_Line b;
  b.SetGeologyConfigPath(folder);
  b.SetConfigPath(folder);
  EXPECT_DOUBLE_EQ(2.5, b.GetStakeoutOption().PromptRange);
  EXPECT_EQ(20, b.GetStakeoutOption().MileagePromptStep);
  ASSERT_TRUE(b.ResetGeologyShowInformation());
  EXPECT_EQ(92, b.GetGeologyShowInformation().Show2_1);
}

TEST(LineTask, SteppingThroughTheList) {
  CStakeoutTask_Line task;
  EXPECT_FALSE(task.SelectNextLine());
  for (int i = 0; i < 3; ++i) {
    LineLibraryItem l = Line(i, 0, i, 10);
    l.Index = i;
    task.m_LineList.m_LineArray.Add(l);
  }
  EXPECT_FALSE(task.SelectNextLine());  // a target not from the list
  task.SetTarget(task.m_LineList.m_LineArray[0]);
  EXPECT_FALSE(task.SelectPreviousLine());
  ASSERT_TRUE(task.SelectNextLine());
  ASSERT_TRUE(task.SelectNextLine());
  EXPECT_FALSE(task.SelectNextLine());
  LineLibraryItem t;
  ASSERT_TRUE(task.GetTarget(t));
  EXPECT_EQ(2, t.Index);
}

}  // namespace
