// A shapefile area layer on the test view at both screen sizes: see-through
// fills over the white map, outlines, labels, and the red highlight of a
// tapped feature, as a user drives the select tool.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cartwell/MapLayer_SHP.h"
#include "ShapeTestSupport.h"
#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"

namespace {
using maptest::Host;
using platform::testing::TempDir;

struct Size {
  int w, h;
};

class ShapeView : public ::testing::TestWithParam<Size> {};

TEST_P(ShapeView, FillsLabelsAndHighlight) {
  // Each screen size is set before the view opens, so one test body runs at both sizes.
  maptest::EnsureApp(GetParam().w, GetParam().h);
  TempDir root, dir;
  // Points the device root at this test's temporary directory; it is unset at the end.
  setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
  shapetest::MakeFixture(dir / "sq.shp", "squares", 4);
  maptest::CMapTestView view;
  ASSERT_TRUE(view.Open(GetParam().w, GetParam().h));
  MapConfigItem item;
  item.FullPathName = Host(dir / "sq.shp");
  item.Format = 2;
  item.Size = 1;
  item.clrOutLine = static_cast<int32_t>(RGB(0, 0, 255));
  item.clrFill = static_cast<int32_t>(RGB(255, 255, 0));
  item.clrText = 0;
  item.DisplayField = 1;  // "A 0" is shown as "A0"
  item.Select = 1;
  item.Visible = 1;
  item.SemiTransparence = 1;
  ASSERT_EQ(view.map.InsertMapLayer(0, item), 1);
  view.map.Load(nullptr);
  view.map.SetStartCorAndScale(xyhCoord{2999990, 499990, 0}, 0.2, 1);
  // Waits until every requested drawing pass is drawn and painted, so pixel reads see the finished
  // map.
  ASSERT_TRUE(view.Settle());
  CPoint inside;
  view.map.m_MapConvert.WorldToClient(xyhCoord{3000002, 500022, 0}, inside);  // square 1, below its label
  // A see-through fill seems to combine by bitwise AND: yellow AND white is still yellow.
  EXPECT_EQ(view.Pixel(inside.x, inside.y), RGB(255, 255, 0)) << "yellow over white stays yellow";
  CPoint edge;
  view.map.m_MapConvert.WorldToClient(xyhCoord{3000005, 500020, 0}, edge);
  EXPECT_EQ(view.Pixel(edge.x, edge.y), RGB(0, 0, 255));
  CPoint centre;
  view.map.m_MapConvert.WorldToClient(xyhCoord{3000005, 500025, 0}, centre);
  int dark = 0;
  // Counts exactly black pixels in a 30 by 24 box around the centre; clrText is 0, so label text
  // draws black.
  for (int y = centre.y - 12; y < centre.y + 12; ++y)
    for (int x = centre.x - 15; x < centre.x + 15; ++x) dark += view.Pixel(x, y) == 0u;
  EXPECT_GT(dark, 5) << "a label near the square's centre";

  view.UseTool(MAP_OPERATE_SELECT);
  // A press and release at the same point is a tap with the select tool.
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(inside.x, inside.y));
  view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  ASSERT_TRUE(view.Settle());
  // AND of the highlight brush and the yellow fill: 202&255, 142&255, 194&0 gives RGB(202, 142,
  // 0).
  EXPECT_EQ(view.Pixel(inside.x, inside.y), RGB(202, 142, 194) & RGB(255, 255, 0)) << "highlight brush, see-through";
  // The selected feature's outline turns from blue to red.
  EXPECT_EQ(view.Pixel(edge.x, edge.y), RGB(255, 0, 0));
  view.Screenshot("map_shapes_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
  // Runs before root and dir, declared earlier, are destroyed.
  view.map.Clear();
  view.DestroyWindow();
  unsetenv("SUITE_DEVICE_ROOT");
}

// Names each instance by its size, such as "480x640".
INSTANTIATE_TEST_SUITE_P(Screens, ShapeView, ::testing::Values(Size{480, 640}, Size{240, 320}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
