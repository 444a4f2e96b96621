// Pen tools on a map view: zoom, pan, select and measure, as a user drives
// them, with the view's picture checked.
#include <gtest/gtest.h>

#include <cmath>

#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"

namespace {
using maptest::CMapTestView;
using maptest::CRecordingLayer;

// Screen size in pixels that each PenTools test runs at; the suite below is instantiated with
// 480x640 and 240x320.
struct Size {
  int w, h;
};

// Each test gets its own view opened at the parameter's size, then moved to start (1000, 2000) at
// scale 0.5, so one pixel of pen travel is 0.5 in world units, as PanMovesTheView checks.
class PenTools : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    maptest::EnsureApp(GetParam().w, GetParam().h);
    // The fixture stops early if the view cannot open or settle, both after opening and after the
    // move to the test's start and scale.
    ASSERT_TRUE(view.Open(GetParam().w, GetParam().h));
    ASSERT_TRUE(view.Settle());
    view.map.SetStartCorAndScale(xyhCoord{1000, 2000, 0}, 0.5, 1);
    ASSERT_TRUE(view.Settle());
  }
  void TearDown() override {
    {
      // The lock keeps a drawing pass from walking the overlay list while it is emptied; layers a
      // test added are its locals and are already destroyed when TearDown runs.
      auto guard = CMapManage::LockDrawing();
      view.map.m_OverlayLayerArray.RemoveAll();
    }
    view.DestroyWindow();
  }
  // Down, one move to the release point, then up, all through SendMessage, so the tool has handled
  // the whole gesture when Tap returns.
  void Tap(CPoint down, CPoint up) {
    view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(down.x, down.y));
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(up.x, up.y));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
  }
  // Screenshot name, e.g. Name("marks") at 240x320 gives map_marks_240x320.
  std::string Name(const char* what) const {
    return std::string("map_") + what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
  }
  CMapTestView view;
};

TEST_P(PenTools, MarksOnTheView) {
  const int w = GetParam().w, h = GetParam().h;
  // The north arrow's right half, 18 px in from the right edge, is blue (0xFF0000 is blue in a
  // COLORREF); the scale bar's left tick sits 20 px above the bottom; the centre stays white.
  EXPECT_EQ(view.Pixel(w - 18 + 3, 4 + 38), 0xFF0000u);  // north arrow, right half
  EXPECT_EQ(view.Pixel(4, h - 20), 0u);                  // scale bar tick
  EXPECT_EQ(view.Pixel(w / 2, h / 2), 0xFFFFFFu);
  view.Screenshot(Name("marks"));
}

TEST_P(PenTools, ZoomInClickKeepsThePointUnderThePen) {
  const CPoint pen(GetParam().w / 3, GetParam().h / 4);
  // 20 x 3 is still a click, at the middle of pen down and up
  const CPoint centre((pen.x + pen.x + 20) / 2, (pen.y + pen.y + 3) / 2);
  // The world point under the click centre before zooming must land within a pixel of the same
  // screen point after it; e.g. at 240x320 the pen goes down at (80, 80) and up at (100, 83),
  // centre (90, 81).
  xyhCoord before;
  view.map.m_MapConvert.ClientToWorld(centre, before);
  view.UseTool(MAP_OPERATE_ZOOMIN);
  Tap(pen, CPoint(pen.x + 20, pen.y + 3));
  ASSERT_TRUE(view.Settle());
  // A click zoom-in is expected to take the scale from 0.5 to 0.5 * 0.8 * 1.1 = 0.44.
  EXPECT_NEAR(view.map.m_MapConvert.GetScale(), 0.5 * 0.8 * 1.1, 0.01);
  CPoint after;
  view.map.m_MapConvert.WorldToClient(before, after);
  EXPECT_LE(std::abs(after.x - centre.x), 1);
  EXPECT_LE(std::abs(after.y - centre.y), 1);
}

TEST_P(PenTools, ZoomOutHalfViewRectangle) {
  const int w = GetParam().w, h = GetParam().h;
  // The dragged rectangle is half the view each way, centred on it: at 240x320 it runs from (60,
  // 80) to (180, 240), centre (120, 160).
  const CPoint a(w / 4, h / 4), b(w / 4 + w / 2, h / 4 + h / 2);
  xyhCoord centreWorld;
  const CPoint c((a.x + b.x) / 2, (a.y + b.y) / 2);
  view.map.m_MapConvert.ClientToWorld(c, centreWorld);
  view.UseTool(MAP_OPERATE_ZOOMOUT);
  Tap(a, b);
  ASSERT_TRUE(view.Settle());
  // Scale grows 2.2 times, 0.5 to 1.1, while the rectangle's centre stays within a pixel on
  // screen.
  EXPECT_NEAR(view.map.m_MapConvert.GetScale() / 0.5, 2.2, 0.01);
  CPoint after;
  view.map.m_MapConvert.WorldToClient(centreWorld, after);
  EXPECT_LE(std::abs(after.x - c.x), 1);
  EXPECT_LE(std::abs(after.y - c.y), 1);
}

TEST_P(PenTools, RubberBandIsDrawnAndErasedInPlace) {
  view.UseTool(MAP_OPERATE_SELECT);
  const QImage clean = view.Picture();
  // Down and move with no up leave the band on screen, so it can be checked in the middle of a
  // drag.
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
  view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80, 90));
  EXPECT_FALSE(view.Picture() == clean);
  int red = 0;
  // Counts red pixels down the band's left edge at x = 20, y 21 to 89; dashes leave gaps, so only
  // more than 30 of the 69 are required.
  for (int y = 21; y < 90; ++y) red += view.Pixel(20, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 30) << "red dashes in not-xor over white";
  view.Screenshot(Name("rubber"));
  // Drawing the same outline again erases it.
  CMouseListenerView* listener = view.map.GetMouseListenerManage()->GetMouseListener();
  {
    // The same outline is stroked by hand with the same dashed red pen and not-xor mode; not-xor
    // applied twice gives back every pixel, so the picture must return to clean.
    CDC* dc = view.GetDC();
    dc->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_DASH, 1, RGB(255, 0, 0));
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->MoveTo(20, 20);
    dc->LineTo(20, 90);
    dc->LineTo(80, 90);
    dc->LineTo(80, 20);
    dc->LineTo(20, 20);
    view.ReleaseDC(dc);
  }
  EXPECT_TRUE(view.Picture() == clean);
  // The listener still holds one rubber point, since the erase by hand does not go through it.
  ASSERT_EQ(listener->m_arRubberPoint.GetSize(), 1);
}

TEST_P(PenTools, SelectionAsksEveryVisibleSelectableLayer) {
  // All four are made selectable, then hidden is made invisible and locked unselectable; only
  // first and second should be asked.
  CRecordingLayer first, second, hidden, locked;
  for (CRecordingLayer* l : {&first, &second, &hidden, &locked}) {
    MapConfigItem item = l->GetMapItem();
    item.Select = 1;
    l->SetMapItem(item);
  }
  first.selectResult = 1;
  MapConfigItem item = hidden.GetMapItem();
  item.Visible = 0;
  hidden.SetMapItem(item);
  item = locked.GetMapItem();
  item.Select = 0;
  locked.SetMapItem(item);
  {
    auto guard = CMapManage::LockDrawing();
    for (CRecordingLayer* l : {&first, &second, &hidden, &locked}) view.map.m_OverlayLayerArray.Add(l);
  }
  view.UseTool(MAP_OPERATE_SELECT);
  // A drag from (10, 10) to (100, 100) with the select tool asks each visible layer with Select
  // set exactly once.
  Tap(CPoint(10, 10), CPoint(100, 100));
  EXPECT_EQ(first.selects, 1);
  EXPECT_EQ(second.selects, 1);
  EXPECT_EQ(hidden.selects, 0);
  EXPECT_EQ(locked.selects, 0);

  // Snapping prefers an overlay; a layer with Select 0 is never asked.
  first.catchResult = 1;
  first.caught.Coord = xyhCoord{1, 2, 3};
  SurveyCoord result;
  // first answers the catch with height 3, which comes back in result; second and locked are never
  // asked.
  EXPECT_EQ(view.map.GetCatchCoordinate(CPoint(5, 5), result), 1);
  EXPECT_EQ(result.Coord.h, 3);
  EXPECT_EQ(second.catches, 0);
  EXPECT_EQ(locked.catches, 0);
}

TEST_P(PenTools, MeasuringDrawsLengthsAndArea) {
  view.UseTool(MAP_OPERATE_MEASURE);
  CMouseListenerView* listener = view.map.GetMouseListenerManage()->GetMouseListener();
  const QImage clean = view.Picture();
  // Two 100 px legs, one horizontal and one vertical, that fit both screen sizes.
  const CPoint p0(40, 200), p1(140, 200), p2(140, 100);
  Tap(p0, p0);
  EXPECT_TRUE(view.Picture() == clean) << "nothing is drawn for the first point";
  Tap(p1, p1);
  ASSERT_EQ(listener->m_arMeasurePoint.GetSize(), 2);
  // (90, 200) is halfway along p0 to p1.
  EXPECT_EQ(view.Pixel(90, 200), RGB(0, 255, 0));  // the green segment
  EXPECT_EQ(view.Pixel(60, 150), 0xFFFFFFu);        // no closing line yet
  // Tapping p1 again adds no point because the screen position is the same.
  Tap(p1, p1);  // the same screen position adds nothing
  EXPECT_EQ(listener->m_arMeasurePoint.GetSize(), 2);
  Tap(p2, p2);
  ASSERT_EQ(listener->m_arMeasurePoint.GetSize(), 3);
  // The new point's height is 0.
  EXPECT_EQ(listener->m_arMeasurePoint[2].h, 0.0);
  view.Screenshot(Name("measure"));
  // the red dashed closing line from the last point to the first
  int red = 0;
  // Walks the diagonal from p0 toward p2 at (40 + t, 200 - t); p2 is (140, 100), so t = 100 is its
  // end; dashes need only more than 20 hits of 80.
  for (int t = 10; t < 90; ++t) red += view.Pixel(40 + t, 200 - t) == RGB(255, 0, 0);
  EXPECT_GT(red, 20);
  // OnCancel empties the measured points.
  listener->OnCancel();
  EXPECT_EQ(listener->m_arMeasurePoint.GetSize(), 0);
}

TEST_P(PenTools, PanMovesTheView) {
  view.UseTool(MAP_OPERATE_MOVE);
  const xyhCoord start = view.map.m_MapConvert.GetStartCor();
  // The pen moves 30 px right and 10 px up; at 0.5 per pixel start y falls by 15 and start x by 5,
  // so x follows vertical pen motion here and y horizontal.
  Tap(CPoint(100, 100), CPoint(130, 90));
  ASSERT_TRUE(view.Settle());
  const xyhCoord now = view.map.m_MapConvert.GetStartCor();
  EXPECT_DOUBLE_EQ(now.x, start.x - 10 * 0.5);
  EXPECT_DOUBLE_EQ(now.y, start.y - 30 * 0.5);
}

// Runs every test at both sizes; the name generator gives suffixes such as 480x640.
INSTANTIATE_TEST_SUITE_P(Screens, PenTools, ::testing::Values(Size{480, 640}, Size{240, 320}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
