// The tower stakeout task: forwarding by select mode, the towers drawn and
// checked pixel by pixel, rectangle selection of computed towers against
// shapely's intersection of each spoke with the box, and the frame's fix road
// in line mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "platform/testing/Paths.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

// The grid point drawn at a pixel of View(0.01).
xyhCoord At(int px, int py) { return xyhCoord{(640 - py) * 0.01, px * 0.01, 0.0}; }

SurveyCoord Named(const char16_t* name, const xyhCoord& c) {
  SurveyCoord s;
  s.Name = name;
  s.Coord = c;
  return s;
}

// A tower at a pixel with its corners d pixels away along both axes.
TowerLibraryItem Tower(const char16_t* name, int px, int py, int d, int computed = 1) {
  TowerLibraryItem t;
  t.Centre = Named(name, At(px, py));
  t.Computed = computed;
  const int dx[4] = {-d, d, d, -d}, dy[4] = {-d, -d, d, d};
  for (int k = 0; k < 4; ++k) {
    CString n;
    n.Format(u"%s-%d", name, k + 1);
    t.Corner[k] = Named(n.GetString(), At(px + dx[k], py + dy[k]));
  }
  return t;
}

LineLibraryItem TowerTaskLine(double sx, double sy, double ex, double ey, double mileage) {
  LineLibraryItem l;
  l.Name = u"TL";
  l.StartMileage = mileage;
  l.Start = xyhCoord{sx, sy, 0};
  l.End = xyhCoord{ex, ey, 0};
  l.Index = -1;
  return l;
}

bool Inked(const QImage& image, int x, int y, QRgb colour) { return image.pixel(x, y) == (colour | 0xff000000u); }

// Whether some pixel of the rectangle has the colour.
bool AnyPixel(const QImage& image, const CRect& r, QRgb colour) {
  for (int y = std::max(0, int(r.top)); y < std::min(image.height(), int(r.bottom)); ++y)
    for (int x = std::max(0, int(r.left)); x < std::min(image.width(), int(r.right)); ++x)
      if (Inked(image, x, y, colour)) return true;
  return false;
}

struct TowerView {
  TowerView() : view(View(0.01)) { task.SetMapConvert(&view); }
  CMapConvert view;
  CStakeoutTask_Tower task;
};

TEST(TowerTask, ForwardsEachOperationBySelectMode) {
  TowerView w;
  CStakeoutTask_Tower& t = w.task;
  EXPECT_EQ(17, t.GetStakeoutType());
  EXPECT_EQ(0, t.GetSelectMode());
  t.m_Towers.Add(Tower(u"T1", 100, 300, 20));
  t.m_Towers.Add(Tower(u"T2", 300, 500, 20));
  t.m_PointPart.SetTarget(Point(u"P", 1.0, 1.0), 0);
  t.m_LinePart.SetTarget(TowerTaskLine(0, 0, 0, 100, 1000));
  t.m_LinePart.m_LineList.m_LineArray.Add(TowerTaskLine(-5, -6, 7, 8, 0));
  const CGPSPositionData fix = Fix(4.0, 5.0, 0, 1, 0, 0);
  CGPSPositionData noFix = fix;
  noFix.PosType = 0;

  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The overview: no guidance, the centres' extent.
  EXPECT_FALSE(t.UpdatePosition(fix));
  ASSERT_TRUE(t.GetExtent(minX, maxX, minY, maxY));
  EXPECT_DOUBLE_EQ(At(0, 500).x, minX);
  EXPECT_DOUBLE_EQ(At(0, 300).x, maxX);
  EXPECT_DOUBLE_EQ(1.0, minY);
  EXPECT_DOUBLE_EQ(3.0, maxY);
  xyhCoord origin{};
  double scale = 0.01;
  EXPECT_FALSE(t.CalcAutoView(xyhCoord{40, 50, 0}, origin, scale));
  EXPECT_EQ(&t.m_Selection, t.GetSelection());

  // Point mode: the point part's guidance and selection.
  t.SetSelectMode(1);
  EXPECT_FALSE(t.UpdatePosition(noFix));
  ASSERT_TRUE(t.UpdatePosition(fix));
  EXPECT_NEAR(5.0, t.m_PointPart.GetGuidance().Distance, 1e-12);
  EXPECT_EQ(0, t.m_LinePart.GetGuidance().Valid);
  EXPECT_EQ(t.m_PointPart.GetSelection(), t.GetSelection());
  t.UpdateInfoText();
  EXPECT_EQ(CString(u"5.000m"), t.m_PointPart.m_InfoText[1]);
  EXPECT_TRUE(t.CalcAutoView(xyhCoord{40, 50, 0}, origin, scale));  // far off: the point part moves the view

  // TowerTaskLine mode: the line part's guidance, extent and selection.
  t.SetSelectMode(2);
  ASSERT_TRUE(t.UpdatePosition(fix));
  EXPECT_NEAR(1005.0, t.m_LinePart.GetGuidance().Mileage, 1e-9);
  ASSERT_TRUE(t.GetExtent(minX, maxX, minY, maxY));
  EXPECT_DOUBLE_EQ(-5, minX);
  EXPECT_DOUBLE_EQ(8, maxY);
  EXPECT_EQ(t.m_LinePart.GetSelection(), t.GetSelection());

  // No map: nothing that needs one answers.
  CStakeoutTask_Tower blind;
  blind.SetSelectMode(1);
  blind.m_PointPart.SetTarget(Point(u"P", 1.0, 1.0), 0);
  EXPECT_FALSE(blind.CalcAutoView(xyhCoord{40, 50, 0}, origin, scale));
  EXPECT_FALSE(blind.SelectInRect(CRect(0, 0, 480, 640)));

  t.ResetTarget();
  EXPECT_EQ(0, t.m_PointPart.GetGuidance().HasTarget);
  EXPECT_EQ(0, t.m_LinePart.GetGuidance().HasTarget);
}

TEST(TowerTask, KeepsNoSettingsFileAndHandsThePartsOnlyItsVoiceSwitch) {
  TempDir dir;
  CStakeoutTask_Tower t;
  t.m_bPlaySound = 0;  // the project's voice switch, copied before its folder is given
  t.SetConfigPath(CString::FromUtf8(dir.path().string()));
  EXPECT_EQ(0, t.m_PointPart.m_bPlaySound);
  EXPECT_EQ(0, t.m_LinePart.m_bPlaySound);
  t.m_bPlaySound = 1;  // the work options edited: the next fix brings the parts along
  t.UpdatePosition(Fix(0, 0, 0, 1, 0, 0));
  EXPECT_EQ(1, t.m_PointPart.m_bPlaySound);
  EXPECT_EQ(1, t.m_LinePart.m_bPlaySound);
  EXPECT_FALSE(t.SaveConfig());
  EXPECT_FALSE(t.LoadConfig());
  t.SetStakeoutOption(Stakeout_Option{});
  t.SetShowInformation(Stakeout_ShowInformation{});
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(t.m_PointPart.m_strConfigPath.IsEmpty());
  EXPECT_TRUE(t.m_LinePart.m_strConfigPath.IsEmpty());
}

class TowerDrawing : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

// Markers and label boxes grow with the screen factor: 1 on the small screen, 2 on the large one.
TEST_P(TowerDrawing, CentresJoinedInOrderAndSpokesOfComputedTowersOnly) {
  const int f = GetParam().first > 240 ? 2 : 1;
  TowerView w;
  w.task.m_Towers.Add(Tower(u"A", 100, 300, 20));
  w.task.m_Towers.Add(Tower(u"B", 300, 300, 20, 0));  // corners not computed
  w.task.m_Towers.Add(Tower(u"C", 300, 500, 30));
  Canvas canvas;
  w.task.DrawObjects(&canvas.dc);
  uitest::Pump(1);
  const QImage& im = canvas.image;
  const QRgb black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255);
  EXPECT_TRUE(Inked(im, 200, 300, black));  // A to B
  EXPECT_TRUE(Inked(im, 300, 400, black));  // B to C
  EXPECT_FALSE(Inked(im, 200, 400, black));  // C is not joined back to A
  EXPECT_TRUE(Inked(im, 90, 290, black));   // A's spoke to its first corner
  EXPECT_TRUE(Inked(im, 110, 310, black));  // and to its third
  EXPECT_TRUE(Inked(im, 285, 515, black));  // C's spoke to its fourth corner
  EXPECT_FALSE(Inked(im, 290, 290, black));  // B has no spokes
  EXPECT_FALSE(Inked(im, 280, 280, black));  // nor corner dots
  // The centre dot's outline 2f either side of the centre.
  EXPECT_TRUE(Inked(im, 100 - 2 * f, 300 - 1, black) || Inked(im, 100 - 2 * f, 300, black));
  // Blue names to the right of each centre and each computed corner, none at B's corners.
  EXPECT_TRUE(AnyPixel(im, CRect(100 + 8 * f, 300 - 8 * f, 100 + 100 * f, 300 + 16 * f), blue));
  EXPECT_TRUE(AnyPixel(im, CRect(300 + 8 * f, 300 - 8 * f, 300 + 100 * f, 300 + 16 * f), blue));
  EXPECT_TRUE(AnyPixel(im, CRect(120 + 8 * f, 280 - 8 * f, 120 + 100 * f, 282), blue));
  EXPECT_FALSE(AnyPixel(im, CRect(280 + 8 * f, 280 - 8 * f, 300, 282), blue));
  im.save(QString::fromStdString(uitest::Screenshot(nullptr, "towers_" + std::to_string(GetParam().first))));
}

INSTANTIATE_TEST_SUITE_P(Screens, TowerDrawing, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

TEST(TowerTask, DrawsNothingWithoutTowersOrMapAndThePartsAfterTheTowers) {
  uitest::EnsureApp();
  TowerView w;
  w.task.m_PointPart.m_PointList.push_back(Point(u"P", At(200, 200).x, At(200, 200).y));
  w.task.m_LinePart.m_LineList.m_LineArray.Add(TowerTaskLine(At(0, 100).x, 0, At(0, 100).x, 4.8, 0));
  for (int mode : {0, 1, 2}) {
    w.task.SetSelectMode(mode);
    Canvas canvas;
    const QImage before = canvas.image.copy();
    w.task.DrawObjects(&canvas.dc);
    EXPECT_EQ(before, canvas.image) << mode;  // the parts' lists included
  }
  w.task.m_Towers.Add(Tower(u"A", 100, 300, 20));
  CStakeoutTask_Tower blind;
  blind.m_Towers.Add(Tower(u"A", 100, 300, 20));
  Canvas none;
  const QImage white = none.image.copy();
  blind.DrawObjects(&none.dc);
  EXPECT_EQ(white, none.image);

  const QRgb red = qRgb(255, 0, 0);
  w.task.SetSelectMode(0);
  Canvas overview;
  w.task.DrawObjects(&overview.dc);
  EXPECT_FALSE(AnyPixel(overview.image, CRect(190, 190, 210, 210), red));
  EXPECT_EQ(qRgb(255, 255, 255), overview.image.pixel(240, 100));
  w.task.SetSelectMode(1);
  Canvas point;
  w.task.DrawObjects(&point.dc);
  EXPECT_TRUE(AnyPixel(point.image, CRect(196, 196, 204, 204), red));  // the point part's dot
  EXPECT_EQ(qRgb(255, 255, 255), point.image.pixel(240, 100));
  w.task.SetSelectMode(2);
  Canvas line;
  w.task.DrawObjects(&line.dc);
  EXPECT_NE(qRgb(255, 255, 255), line.image.pixel(240, 100));  // the line part's line
  EXPECT_FALSE(AnyPixel(line.image, CRect(196, 196, 204, 204), red));
}

TEST(TowerTask, PromptCirclesOnlyInPointMode) {
  uitest::EnsureApp();
  TowerView w;
  w.task.m_PointPart.SetTarget(Point(u"P", At(240, 320).x, At(240, 320).y), 0);
  w.task.m_LinePart.SetTarget(TowerTaskLine(0, 0, 0, 4.8, 0));
  for (int mode : {0, 2, 1}) {
    w.task.SetSelectMode(mode);
    Canvas canvas;
    const QImage before = canvas.image.copy();
    w.task.DrawPromptRange(&canvas.dc, At(240, 320));
    EXPECT_EQ(mode == 1, before != canvas.image) << mode;
  }
}

TEST(TowerTask, SelectsComputedTowersWhoseSpokesMeetTheBox) {
  uitest::EnsureApp();
  TowerView w;
  CStakeoutTask_Tower& t = w.task;
  t.m_Towers.Add(Tower(u"A", 100, 300, 20));
  t.m_Towers.Add(Tower(u"B", 300, 300, 20, 0));
  t.m_Towers.Add(Tower(u"C", 300, 500, 30));
  // A box around the whole of A.
  ASSERT_TRUE(t.SelectInRect(CRect(70, 270, 130, 330)));
  EXPECT_EQ(std::vector<int>{0}, *t.GetSelection());
  EXPECT_TRUE(t.HasSelection());
  // A box inside A between its spokes touches none of them.
  EXPECT_FALSE(t.SelectInRect(CRect(97, 286, 103, 294)));
  EXPECT_FALSE(t.HasSelection());
  // A tap on a spoke; one whose 4-pixel box just misses every spoke.
  EXPECT_TRUE(t.SelectInRect(CRect(90, 290, 90, 290)));
  EXPECT_FALSE(t.SelectInRect(CRect(95, 290, 95, 290)));
  // B is never taken, even under a box around all of it.
  ASSERT_TRUE(t.SelectInRect(CRect(0, 0, 480, 640)));
  EXPECT_EQ((std::vector<int>{0, 2}), *t.GetSelection());
  EXPECT_FALSE(t.SelectInRect(CRect(270, 270, 330, 330)));

  // The selected spokes in red, twice as wide; no names.
  t.SelectInRect(CRect(0, 0, 480, 640));
  Canvas canvas;
  t.DrawSelection(&canvas.dc);
  const QRgb red = qRgb(255, 0, 0);
  EXPECT_TRUE(Inked(canvas.image, 90, 290, red));
  EXPECT_TRUE(Inked(canvas.image, 315, 515, red));
  EXPECT_FALSE(AnyPixel(canvas.image, CRect(280, 280, 320, 320), red));
  // A tap never reports a tower, nor a point of the point part.
  SurveyCoord hit;
  EXPECT_FALSE(t.HitTest(CPoint(100, 300), hit));
  t.SetSelectMode(1);
  t.m_PointPart.m_PointList.push_back(Point(u"P", At(100, 300).x, At(100, 300).y));
  EXPECT_FALSE(t.HitTest(CPoint(100, 300), hit));
  EXPECT_TRUE(t.m_PointPart.HitTest(CPoint(100, 300), hit));

  t.SetSelectMode(0);
  t.ClearSelection();
  EXPECT_FALSE(t.HasSelection());
  EXPECT_TRUE(t.m_PointPart.GetSelection()->empty());
}

TEST(TowerTask, StopsOnceMoreThanTwoHundredAreSelected) {
  TowerView w;
  for (int i = 0; i < 300; ++i) w.task.m_Towers.Add(Tower(u"T", 100 + i % 100, 100 + i / 100 * 100, 5));
  ASSERT_TRUE(w.task.SelectInRect(CRect(0, 0, 480, 640)));
  ASSERT_EQ(201u, w.task.GetSelection()->size());
  EXPECT_EQ(200, w.task.GetSelection()->back());
}

// Random towers and rectangles (taps, thin and reversed boxes included);
// shapely decides for each spoke whether it crosses the box along a length.
TEST(TowerTask, SelectionAgreesWithShapely) {
  if (RunCommand("/usr/bin/python3 -c 'import shapely' 2>&1").find("Error") != std::string::npos) {
    if (std::getenv("CI")) FAIL() << "python3-shapely is missing";
    GTEST_SKIP() << "python3-shapely is missing";
  }
  TempDir dir;
  std::mt19937_64 rng(71);
  std::uniform_int_distribution<int> px(-20, 500), py(-20, 660), spread(-60, 60);
  std::uniform_real_distribution<double> jitter(-0.4, 0.4);
  TowerView w;
  std::ofstream towers(dir.path() / "towers.csv");
  towers.precision(17);
  for (int i = 0; i < 60; ++i) {
    const int cx = px(rng) % 480, cy = py(rng) % 640;
    TowerLibraryItem t;
    t.Centre = Named(u"T", xyhCoord{(640 - cy + jitter(rng)) * 0.01, (cx + jitter(rng)) * 0.01, 0});
    t.Computed = i % 4 == 3 ? 0 : 1;
    for (SurveyCoord& k : t.Corner) {
      int dx = spread(rng), dy = spread(rng);
      if (dx == 0 && dy == 0) dx = 7;
      k = Named(u"K", xyhCoord{t.Centre.Coord.x - dy * 0.01 + jitter(rng) * 0.01,
                               t.Centre.Coord.y + dx * 0.01 + jitter(rng) * 0.01, 0});
    }
    w.task.m_Towers.Add(t);
    towers << t.Computed;
    for (const SurveyCoord& s : {t.Centre, t.Corner[0], t.Corner[1], t.Corner[2], t.Corner[3]})
      towers << "," << s.Coord.x << "," << s.Coord.y;
    towers << "\n";
  }
  towers.close();
  std::vector<CRect> rects;
  std::uniform_int_distribution<int> size(0, 120), kind(0, 9);
  for (int i = 0; i < 800; ++i) {
    const int l = px(rng), tp = py(rng);
    int r = l + size(rng), b = tp + size(rng);
    const int k = kind(rng);
    if (k == 0) r = l, b = tp;  // a tap
    if (k == 1) b = tp + 2;     // a thin box
    rects.push_back(k == 3 ? CRect(r, b, l, tp) : CRect(l, tp, r, b));  // corners given backwards
  }
  std::ofstream boxes(dir.path() / "rects.csv");
  for (const CRect& r : rects) boxes << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
  boxes.close();
  std::ofstream py_(dir.path() / "oracle.py");
  py_ << "import sys\n"
         "from shapely.geometry import LineString, box\n"
         "towers = []\n"
         "for row in open(sys.argv[1]):\n"
         "    v = [float(s) for s in row.split(',')]\n"
         "    towers.append((int(v[0]), [(v[1 + 2 * k], v[2 + 2 * k]) for k in range(5)]))\n"
         "def world(x, y):\n"
         "    return ((640 - y) * 0.01, x * 0.01)\n"
         "for row in open(sys.argv[2]):\n"
         "    l, t, r, b = [int(s) for s in row.split(',')]\n"
         "    if abs(r - l) < 3: l, r = l - 2, l + 2\n"
         "    if abs(b - t) < 3: t, b = t - 2, t + 2\n"
         "    (ax, ay), (bx, by) = world(l, t), world(r, b)\n"
         "    area = box(min(ax, bx), min(ay, by), max(ax, bx), max(ay, by))\n"
         "    picked = []\n"
         "    for i, (computed, pts) in enumerate(towers):\n"
         "        if not computed: continue\n"
         "        for k in range(1, 5):\n"
         "            cut = LineString([pts[0], pts[k]]).intersection(area)\n"
         "            if not cut.is_empty and cut.geom_type in ('LineString', 'MultiLineString'):\n"
         "                picked.append(i)\n"
         "                break\n"
         "    print(' '.join(str(i) for i in picked) if picked else '-')\n";
  py_.close();
  int rc = -1;
  const std::string out = RunCommand("/usr/bin/python3 '" + (dir.path() / "oracle.py").string() + "' '" +
                                         (dir.path() / "towers.csv").string() + "' '" +
                                         (dir.path() / "rects.csv").string() + "'",
                                     &rc);
  ASSERT_EQ(0, rc) << out;
  std::istringstream in(out);
  std::string line;
  int compared = 0, nonEmpty = 0;
  for (const CRect& r : rects) {
    ASSERT_TRUE(std::getline(in, line));
    std::vector<int> expected;
    if (line != "-") {
      std::istringstream ids(line);
      for (int id; ids >> id;) expected.push_back(id);
    }
    const BOOL any = w.task.SelectInRect(r);
    EXPECT_EQ(!expected.empty(), any != FALSE);
    EXPECT_EQ(expected, *w.task.GetSelection()) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    nonEmpty += expected.empty() ? 0 : 1;
    ++compared;
  }
  EXPECT_EQ(800, compared);
  EXPECT_GT(nonEmpty, 100);  // the sample reaches both answers
  EXPECT_LT(nonEmpty, 780);
}

class TowerFrame : public DeviceRootTest {};

// In line mode the frame's fix road records the tower line's mileage as the
// running distance; in point mode the point part is guided.
TEST_F(TowerFrame, RunningDistanceIsTheTowerLineMileageInLineMode) {
  uitest::EnsureApp();
  CMainFrame frame;
  frame.m_nWorkType = WORK_TOWER_STAKEOUT;
  CStakeoutTask_Tower& tower = frame.m_MapFeatureStakeout;
  tower.m_LinePart.SetTarget(TowerTaskLine(1000, 2000, 1000, 2100, 350));
  tower.SetSelectMode(2);
  CGPSPositionData& fix = frame.m_CurrentPosition;
  fix = Fix(1003.0, 2037.25, 11.0, 1, 0, 0);
  ASSERT_EQ(1, frame.CompleteFix());
  EXPECT_FLOAT_EQ(387.25F, FixRunningDistance(fix));
  EXPECT_EQ(1, tower.GetLineTask().GetGuidance().Valid);

  tower.SetSelectMode(1);
  tower.m_PointPart.SetTarget(Point(u"P", 1000, 2000), 0);
  fix = Fix(1003.0, 2004.0, 11.0, 1, 0, 2);
  ASSERT_EQ(1, frame.CompleteFix());
  EXPECT_NEAR(5.0, tower.GetPointTask().GetGuidance().Distance, 1e-9);
}

}  // namespace
