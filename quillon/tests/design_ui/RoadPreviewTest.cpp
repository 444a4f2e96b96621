// The road preview opened from the intersection-point road dialog: the
// three-point road fitted at opening and once more after three seconds; a
// road that is a single point is centred, not fitted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "cartwell/MapManage.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "design/InputRoadMapDlg.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

// Parameterised by screen width and height. SetUp switches the screen and creates the Preview
// folder under the device root; TearDown goes back to 480x640 so later tests start at that size.
class RoadPreview : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    dui::UseScreen(GetParam().first, GetParam().second);
    dir_ = dui::DeviceRoot() / "Preview";
    fs::create_directories(dir_);
  }
  void TearDown() override { dui::UseScreen(480, 640); }
  // Only the width goes into file names, which keeps the two parameter runs from sharing files.
  std::string Size() const { return std::to_string(GetParam().first); }
  fs::path dir_;
};

// Where a world point lies in the view, against the view's middle.
void ExpectCentredOn(CInputRoadMapDlg& map, double x, double y) {
  // WorldToClient gives the point's pixel in the map control. The 2-pixel tolerance allows for
  // rounding to whole pixels.
  CPoint p;
  map.m_RoadMap.m_pMapManage->m_MapConvert.WorldToClient(xyhCoord{x, y, 0.0}, p);
  CRect view;
  map.m_RoadMap.GetClientRect(&view);
  EXPECT_NEAR(view.Width() / 2.0, p.x, 2.0);
  EXPECT_NEAR(view.Height() / 2.0, p.y, 2.0);
}

TEST_P(RoadPreview, ThreePointRoadIsFittedAndRefittedOnce) {
  MessageBoxRecorder boxes;
  CRoadDesign_CrossPoint design;
  design.RoadName = u"V";
  // Each row holds x, y and radius; only the middle point bends, with radius 300.
  const double points[][3] = {{3400000, 500000, 0}, {3400000, 500400, 300}, {3400300, 500700, 0}};
  for (const auto& p : points) {
    Road_CrossPoint c;
    design.InitializeRoadCrossPoint(c);
    c.Point.Coord = {p[0], p[1], 0.0};
    c.Radius = p[2];
    design.CrossPoints.Add(c);
  }
  const std::string file = "V" + Size() + ".RP";
  // Gives e.g. "\Preview\V480.RP". Each byte is widened to one UTF-16 unit, which is enough
  // because the name is plain ASCII.
  const CString path = CString(u"\\Preview\\") + CString(std::u16string(file.begin(), file.end()));
  ASSERT_EQ(1, design.LibraryFile_Save(path));
  CInputRoadLibraryNewCrossPointDlg dlg;
  dlg.SetDataPath(u"\\Preview");
  RoadLibraryItem item;
  item.FilePath = path;
  ASSERT_EQ(1, dlg.SetRoadItem(item));
  bool shown = false;
  dui::RunModal(dlg, [&] {
    dui::OnNextDialog<CInputRoadMapDlg>([&](CInputRoadMapDlg& map) {
      shown = true;
      // By the time the map dialog reaches this handler the road has been fitted once.
      EXPECT_EQ(1, map.m_nRefits);
      const CMapConvert& convert = map.m_RoadMap.m_pMapManage->m_MapConvert;
      const double fitted = convert.GetScale();
      double minX, maxX, minY, maxY;
      // The middle of the road's range, as GetRange reports it, must sit at the middle of the
      // view.
      ASSERT_EQ(1, map.m_RoadMap.RoadDesign.GetRange(minX, maxX, minY, maxY, 1));
      ExpectCentredOn(map, (minX + maxX) / 2, (minY + maxY) / 2);
      // Waits up to 6000 ms for the second fit. That fit must give back the first scale to a
      // relative 1e-9.
      EXPECT_TRUE(dui::PumpUntil([&] { return map.m_nRefits == 2; }, 6000));
      EXPECT_NEAR(fitted, convert.GetScale(), fitted * 1e-9);
      // After another 100 ms the count is still 2, so the refit happens only once.
      dui::Pump(100);
      EXPECT_TRUE(dui::PumpUntil([&] { return map.m_nRefits == 2; }));
      dui::SaveScreenshot(&map, "30205_crosspoint_" + Size());
      dui::Click(&map, IDCANCEL);
    });
    dui::Click(&dlg, 1118);
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_P(RoadPreview, SinglePointRoadIsCentredNotFitted) {
  // A start point (east, north) and a straight of no length.
  const std::string file = "P" + Size() + ".TDFE";
  // The PT line gives east then north, so the world point checked below is x 3400000 (north), y
  // 500000 (east).
  std::ofstream(dir_ / file, std::ios::binary) << "RN,P\r\nSTART CHAINAGE,0\r\nPT,500000,3400000\r\nR.,0,90\r\n";
  double defaultScale = 0.0;
  {
    CInputRoadMapDlg plain;
    dui::RunModal(plain, [&] {
      defaultScale = plain.m_RoadMap.m_pMapManage->m_MapConvert.GetScale();
      dui::Click(&plain, IDCANCEL);
    });
  }
  CInputRoadMapDlg map;
  ASSERT_EQ(1, map.LoadRoad(CString(u"\\Preview\\") + CString(std::u16string(file.begin(), file.end()))));
  dui::RunModal(map, [&] {
    ExpectCentredOn(map, 3400000.0, 500000.0);
    // A single point has no extent to fit, so the scale stays at the default.
    EXPECT_DOUBLE_EQ(defaultScale, map.m_RoadMap.m_pMapManage->m_MapConvert.GetScale());
    dui::Click(&map, IDCANCEL);
  });
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoadPreview, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
