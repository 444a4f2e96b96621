// Point lists from bad input, and drawn on the test view.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cartwell/MapLayer_DAT.h"
#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"

namespace {
using maptest::Host;
using platform::testing::TempDir;

// Five MB of random bytes still open successfully. Every point kept has |x| and |y| of at least
// 0.0001.
TEST(PointListBadInput, RandomBytesImportWithoutHarm) {
  TempDir dir;
  std::mt19937 rng(5);
  std::string bytes(5 * 1024 * 1024, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
  maptest::WriteFile(dir / "noise.txt", bytes);
  CMapLayer_DAT layer;
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = Host(dir / "noise.txt");
  layer.SetMapItem(item);
  EXPECT_EQ(layer.Open(), 1);
  for (int i = 0; i < layer.GetMapDAT()->GetPointCount(); ++i) {
    const xyhCoord p = layer.GetMapDAT()->GetPointData(i)->GetPoint();
    EXPECT_GE(std::fabs(p.x), 0.0001);
    EXPECT_GE(std::fabs(p.y), 0.0001);
  }
}

// The file is emptied after Open, so the reader gets no lines and ends closed. The 100000 cap only
// bounds the loop.
TEST(PointListBadInput, FileTruncatedAfterOpening) {
  TempDir dir;
  std::ostringstream body;
  for (int i = 0; i < 5000; ++i) body << "P" << i << ",100,200,1,C\n";
  maptest::WriteFile(dir / "t.txt", body.str());
  CTextFileReader reader;
  ASSERT_TRUE(reader.Open(Host(dir / "t.txt")));
  std::filesystem::resize_file(dir / "t.txt", 0);  // rewritten by another program
  char line[1025];
  int lines = 0;
  while (reader.ReadLine(line, 1024) && lines < 100000) ++lines;
  EXPECT_EQ(lines, 0);
  EXPECT_FALSE(reader.IsOpen());
}

struct Size {
  int w, h;
};

class PointListView : public ::testing::TestWithParam<Size> {};

// Each screen size runs the same checks. With Size 3, a point is a blue square reaching 2 pixels
// from its centre, while 4 pixels out is still white. The name is drawn in black to the right of
// the point.
TEST_P(PointListView, SquaresLabelsAndHighlight) {
  maptest::EnsureApp(GetParam().w, GetParam().h);
  TempDir dir;
  maptest::WriteFile(dir / "p.txt", "A1,1050,2050,7.5,TREE\r\nA2,1020,2080,1,POLE\r\n");
  maptest::CMapTestView view;
  ASSERT_TRUE(view.Open(GetParam().w, GetParam().h));
  MapConfigItem item;
  item.FullPathName = Host(dir / "p.txt");
  item.Format = 5;
  item.Size = 3;
  item.clrOutLine = static_cast<int32_t>(RGB(0, 0, 255));
  item.clrText = 0;
  item.DisplayField = 0;
  item.Select = 1;
  ASSERT_EQ(view.map.InsertMapLayer(0, item), 1);
  view.map.Load(nullptr);
  view.map.SetStartCorAndScale(xyhCoord{1000, 2000, 0}, 0.5, 1);
  ASSERT_TRUE(view.Settle());
  CPoint a;
  view.map.m_MapConvert.WorldToClient(xyhCoord{1050, 2050, 0}, a);
  EXPECT_EQ(view.Pixel(a.x, a.y), RGB(0, 0, 255));
  EXPECT_EQ(view.Pixel(a.x + 2, a.y + 2), RGB(0, 0, 255));
  EXPECT_EQ(view.Pixel(a.x + 4, a.y), 0xFFFFFFu);  // the square has half size 3
  int label = 0;
  for (int y = a.y - 8; y < a.y + 12; ++y)
    for (int x = a.x + 5; x < a.x + 40; ++x) label += view.Pixel(x, y) == 0u;
  EXPECT_GT(label, 5) << "the name beside the point";
  // The measuring tool snaps to a list point and takes its height.
  view.UseTool(MAP_OPERATE_MEASURE);
  // The click lands a few pixels from the point, yet the measure point takes the list point's x
  // and its height of 7.5.
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(a.x + 2, a.y - 1));
  view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(a.x + 2, a.y - 1));
  CMouseListenerView* listener = view.map.GetMouseListenerManage()->GetMouseListener();
  ASSERT_EQ(listener->m_arMeasurePoint.GetSize(), 1);
  EXPECT_EQ(listener->m_arMeasurePoint[0].h, 7.5);
  EXPECT_EQ(listener->m_arMeasurePoint[0].x, 1050);
  // Selection highlight one size larger.
  view.UseTool(MAP_OPERATE_SELECT);
  // The drag rectangle encloses the point and selects it. The red highlight is drawn one size
  // larger, so the pixel 4 out that was white turns red.
  view.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(a.x - 5, a.y - 5));
  view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(a.x + 5, a.y + 5));
  ASSERT_TRUE(view.Settle());
  EXPECT_EQ(view.Pixel(a.x + 4, a.y), RGB(255, 0, 0)) << "red outline at size + 1";
  view.Screenshot("map_points_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
  view.map.Clear();
  view.DestroyWindow();
}

// Test names come from the size, for example 480x640.
INSTANTIATE_TEST_SUITE_P(Screens, PointListView, ::testing::Values(Size{480, 640}, Size{240, 320}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
