// The area tool's map shows its candidate points through the survey-point
// layer: squares and names where the points are, no crosses of its own.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "cartwell/MapManage.h"
#include "gis/PointMapLayer.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/FrameServices.h"
#include "stakeout/tools/ToolCalculateAreaDlg.h"
#include "support/UiHarness.h"

namespace {

class AreaMapLayer : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

bool IsDark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }

}  // namespace

INSTANTIATE_TEST_SUITE_P(Screens, AreaMapLayer, ::testing::Values(std::make_pair(240, 320), std::make_pair(480, 640)));

TEST_P(AreaMapLayer, CandidatesAreDrawnByTheLayer) {
  platform::testing::MessageBoxRecorder boxes;
  CToolCalculateAreaDlg dlg;
  const int f = g_ScreenMetrics[2];
  uitest::RunModal(dlg, [&] {
    CAreaMap& map = dlg.m_AreaMap;
    const double pts[3][2] = {{0, 0}, {0, 50}, {30, 25}};
    for (int i = 0; i < 3; ++i) {
      MapPointItem item;
      item.ID = i;
      item.Name.Format(u"N%d", i + 1);
      item.x = pts[i][0];
      item.y = pts[i][1];
      map.AddPoint(item);
    }
    ASSERT_EQ(map.m_MapManage.m_OverlayLayerArray.GetSize(), 1);
    auto* layer = dynamic_cast<CPointMapLayer*>(map.m_MapManage.m_OverlayLayerArray[0]);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->m_arrPoint.GetSize(), 3);
    EXPECT_EQ(layer->m_arrPoint[2].Name, CString(u"N3"));
    map.ZoomToExtent();
    map.Invalidate();
    // The layer's client positions follow the view once it has painted.
    // The drawing thread writes them: read under its lock.
    auto painted = [&] {
      auto guard = CMapManage::LockDrawing();
      for (INT_PTR i = 0; i < layer->m_arrPoint.GetSize(); ++i) {
        const MapPointItem& p = layer->m_arrPoint[i];
        long px = 0, py = 0;
        map.m_MapManage.m_MapConvert.WorldToClient(p.x, p.y, px, py);
        if (px != p.ClientX || py != p.ClientY) return false;
      }
      return true;
    };
    ASSERT_TRUE(uitest::PumpUntil(painted));
    uitest::Pump();
    const QImage image = map.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
      auto guard = CMapManage::LockDrawing();
      int labelled = 0;
      for (INT_PTR i = 0; i < layer->m_arrPoint.GetSize(); ++i) {
        const MapPointItem& p = layer->m_arrPoint[i];
        ASSERT_TRUE(image.rect().contains(p.ClientX + 2, p.ClientY)) << i;
        // The square: its black brush inside, the layer's green pen on its
        // edge where a cross's arm would have been black.
        EXPECT_TRUE(IsDark(image.pixel(p.ClientX, p.ClientY))) << i;
        EXPECT_EQ(image.pixel(p.ClientX - 2, p.ClientY), qRgb(136, 255, 0)) << i;
        EXPECT_EQ(image.pixel(p.ClientX + 2, p.ClientY), qRgb(136, 255, 0)) << i;
        // No cross arm above the square.
        EXPECT_FALSE(IsDark(image.pixel(p.ClientX, p.ClientY - 2 * f - 1))) << i;
        // The name in the label box to the right, where the window has room.
        if (p.ClientX + 40 * f > image.width()) continue;
        ++labelled;
        int dark = 0;
        for (int y = p.ClientY - 8 * f; y < p.ClientY + 8 * f; ++y)
          for (int x = p.ClientX + 8 * f; x < p.ClientX + 40 * f; ++x)
            if (image.rect().contains(x, y) && IsDark(image.pixel(x, y))) ++dark;
        EXPECT_GT(dark, 3) << i;
      }
      EXPECT_GE(labelled, 2);
    }
    uitest::Click(&dlg, IDCANCEL);
  });
}
