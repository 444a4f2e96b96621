// The map window of shots around a station, painted offscreen at both screen
// factors, and fitting the view to the shots.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "record/LaserRangerMap.h"
#include "shell/FrameServices.h"
#include "support/UiHarness.h"

namespace {

// A shot with only its distance and plane position set.
MultiZenithShot Shot(double x, double y, double distance) {
  MultiZenithShot s;
  s.Distance = distance;
  s.x = x;
  s.y = y;
  return s;
}

// The parameter is the screen's width and height. f, taken from g_ScreenMetrics after the screen
// is set, scales the 200 by 160 host and map so both screen sizes show the same layout.
class LaserMap : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
    f = g_ScreenMetrics[2];
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200 * f, 160 * f}, nullptr, 0));
    ASSERT_TRUE(map.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200 * f, 160 * f}, &host, 100));
    map.m_Station.Name = u"ST1";
    map.m_Station.Coord = {1000.0, 2000.0, 50.0};
  }
  void TearDown() override {
    map.DestroyWindow();
    host.DestroyWindow();
    // Puts back the default 480 by 640 screen for the suites that follow.
    uitest::UseScreen(480, 640);
  }
  // Invalidates and updates the window so that it paints now, then grabs the widget. Converting to
  // RGB32 gives every pixel comparison one format.
  QImage Painted() {
    map.Invalidate();
    map.UpdateWindow();
    return map.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The client pixel at which the map's current transform places a world point.
  CPoint At(double x, double y) {
    long px = 0, py = 0;
    map.m_MapManage.m_MapConvert.WorldToClient(x, y, px, py);
    return CPoint(static_cast<int>(px), static_cast<int>(py));
  }
  // Pixels of one colour inside a rectangle.
  static int Count(const QImage& img, QRect r, QRgb colour) {
    int n = 0;
    // Clipping keeps oversized or edge rectangles, such as the 400 by 400 one below, inside the
    // image.
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  }

  int f = 1;
  CWnd host;
  CLaserRangerMap map;
};

TEST_P(LaserMap, ShotsStationAndRaysArePaintedInTheirColours) {
  EXPECT_EQ(0, Count(Painted(), QRect(0, 0, 400, 400), qRgb(255, 0, 0))) << "no shots, nothing drawn";
  map.m_arrShot.Add(Shot(1030.0, 2000.0, 30.0));
  map.m_arrShot.Add(Shot(1030.0, 2040.0, 50.0));
  map.ZoomToMeasurements();
  const QImage img = Painted();
  uitest::SaveScreenshot(map.GetWidget(), "laser_map_" + std::to_string(GetParam().first));
  const CPoint st = At(1000.0, 2000.0), a = At(1030.0, 2000.0), b = At(1030.0, 2040.0);
  ASSERT_NE(a, b);
  // The red segment between the shots, in the middle of it.
  const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
  // Samples a strip 8f wide that ends 4f left of the segment's midpoint.
  EXPECT_GT(Count(img, QRect(mid.x - 12 * f, mid.y - 2, 8 * f, 5), qRgb(255, 0, 0)), 0);
  // The green cross: 5 pixels each side of the station.
  EXPECT_EQ(qRgb(0, 255, 0), img.pixel(st.x + 4, st.y) | 0xFF000000);
  EXPECT_EQ(qRgb(0, 255, 0), img.pixel(st.x, st.y - 4) | 0xFF000000);
  // The dashed ray to the second shot: green with gaps.
  int green = 0, other = 0;
  // 61 points from 20% to 80% along the ray, each testing a 3 by 3 box. Green at more than 10 of
  // them and a gap at some shows the dash.
  for (int i = 20; i <= 80; ++i) {
    const int x = st.x + (b.x - st.x) * i / 100, y = st.y + (b.y - st.y) * i / 100;
    const bool g = Count(img, QRect(x - 1, y - 1, 3, 3), qRgb(0, 255, 0)) > 0;
    (g ? green : other) += 1;
  }
  EXPECT_GT(green, 10);
  EXPECT_GT(other, 0) << "dashed, not solid";
  // Blue numbers in the boxes beside the shots, scaled by the factor.
  EXPECT_GT(Count(img, QRect(a.x + 4 * f, a.y - 8 * f, 100 * f, 16 * f), qRgb(0, 0, 255)), 0);
  // A box above and to the left of shot a must hold no blue, so the numbers are drawn only beside
  // the shot.
  EXPECT_EQ(0, Count(img, QRect(a.x - 30 * f, a.y - 30 * f, 20 * f, 20 * f), qRgb(0, 0, 255)));
}

// Coincident shots at the station leave the scale alone and only centre the view. Shots spread
// east are fitted so that the station and the farthest shot lie inside the client area and span
// more than half its height.
TEST_P(LaserMap, ZoomCentresOnOneSpotAndFitsShotsAlongOneAxis) {
  map.ZoomToMeasurements();  // no shots: nothing happens
  const double before = map.m_MapManage.m_MapConvert.GetScale();
  map.m_arrShot.Add(Shot(1000.0, 2000.0, 0.0));
  map.m_arrShot.Add(Shot(1000.0, 2000.0, 0.0));
  map.ZoomToMeasurements();
  EXPECT_EQ(before, map.m_MapManage.m_MapConvert.GetScale()) << "only centred";
  CRect client;
  map.GetClientRect(&client);
  const CPoint c = At(1000.0, 2000.0);
  EXPECT_NEAR(client.Width() / 2, c.x, 1);
  EXPECT_NEAR(client.Height() / 2, c.y, 1);

  map.m_arrShot.RemoveAll();
  map.m_arrShot.Add(Shot(1500.0, 2000.0, 500.0));
  map.m_arrShot.Add(Shot(1800.0, 2000.0, 800.0));
  map.ZoomToMeasurements();
  EXPECT_NE(before, map.m_MapManage.m_MapConvert.GetScale()) << "fitted";
  // The fitted view must hold the station at 1000 as well as the farthest shot.
  for (const CPoint p : {At(1000.0, 2000.0), At(1800.0, 2000.0)}) {
    EXPECT_TRUE(client.PtInRect(p)) << p.x << "," << p.y;
  }
  const CPoint lo = At(1000.0, 2000.0), hi = At(1800.0, 2000.0);
  EXPECT_GT(std::abs(lo.y - hi.y) + std::abs(lo.x - hi.x), client.Height() / 2) << "the extent fills the view";
  map.SetDefaultMouseListener();
}

TEST_P(LaserMap, ThePanToolMovesTheViewWithThePen) {
  map.m_arrShot.Add(Shot(1030.0, 2000.0, 30.0));
  map.ZoomToMeasurements();
  map.SetDefaultMouseListener();
  const CPoint before = At(1030.0, 2000.0);
  // A drag from (50, 50) to (70, 60) is 20 pixels right and 10 down, which the shot's screen
  // position must follow.
  map.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  map.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 60));
  map.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(70, 60));
  // Waits up to 2000 for the view to move. A timeout is not asserted here, because the comparisons
  // below report it.
  uitest::PumpUntil([&] { return At(1030.0, 2000.0) != before; }, 2000);
  const CPoint after = At(1030.0, 2000.0);
  EXPECT_EQ(before.x + 20, after.x);
  EXPECT_EQ(before.y + 10, after.y);
}

// Test names carry the screen width, 480 or 240.
INSTANTIATE_TEST_SUITE_P(Sizes, LaserMap, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
