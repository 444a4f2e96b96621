// The offset tools show their construction diagrams and the hub its button
// icons, at both screen sizes. Ids 233-236 are icons and bitmaps at once:
// each must come from its own kind's file.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "stakeout/tools/ToolCalculateCoordinateDlg.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2AngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2DistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2PtDistanceAngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset4PtDlg.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDlg.h"
#include "support/UiHarness.h"

namespace {

QImage Picture(const char* kind, int id) {
  const auto path = platform::testing::SourceDir() / "quillon" / "res" / "icons" / kind / (std::to_string(id) + ".png");
  return QImage(QString::fromStdString(path.string()));
}

// Pixels of a strong colour (the drawings' red, green and blue), not the
// greys, black and white of faces, frames and text.
int Colourful(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
      if (hi - lo > 100) ++n;
    }
  return n;
}

// Pixels of the hub icons' pale tile.
int Tile(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (std::abs(qRed(c) - 232) <= 4 && std::abs(qGreen(c) - 240) <= 4 && std::abs(qBlue(c) - 252) <= 4) ++n;
    }
  return n;
}

QImage Shown(CWnd* dlg, int id) { return dlg->GetDlgItem(id)->GetWidget()->grab().toImage(); }

class ToolPictures : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    large_ = GetParam().first > 240;
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  // The picture control holds the diagram file of the screen's size and
  // shows it on screen.
  void ExpectDiagram(CDialog& dlg, int bitmapId, const std::string& name) {
    uitest::RunModal(dlg, [&] {
      auto* picture = static_cast<CStatic*>(dlg.GetDlgItem(1110));
      ASSERT_NE(picture, nullptr) << name;
      CBitmap* bmp = CBitmap::FromHandle(picture->GetBitmap());
      ASSERT_TRUE(bmp && bmp->GetImage()) << name;
      const QImage want = Picture("bitmaps", bitmapId).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(want.isNull()) << bitmapId;
      EXPECT_EQ(want, bmp->GetImage()->convertToFormat(QImage::Format_RGB32)) << name;
      // The diagram fits its control: nothing of it is cut off.
      CRect r;
      picture->GetClientRect(&r);
      EXPECT_LE(want.width(), r.Width()) << name;
      EXPECT_LE(want.height(), r.Height()) << name;
      EXPECT_GT(Colourful(Shown(&dlg, 1110)), 40) << name;
      uitest::SaveScreenshot(&dlg, "pictures_" + name);
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  bool large_ = true;
};

TEST_P(ToolPictures, OffsetToolsShowTheirDiagrams) {
  const std::string tag = large_ ? "_480" : "_240";
  {
    CToolCalculateOffset1PtDirectionDistanceDlg dlg;
    ExpectDiagram(dlg, large_ ? 233 : 238, "30262" + tag);
  }
  {
    CToolCalculateOffset2Pt2AngleDlg dlg;
    ExpectDiagram(dlg, large_ ? 234 : 239, "30263" + tag);
  }
  {
    CToolCalculateOffset2Pt2DistanceDlg dlg;
    ExpectDiagram(dlg, large_ ? 235 : 240, "30264" + tag);
  }
  {
    CToolCalculateOffset2PtDistanceAngleDlg dlg;
    ExpectDiagram(dlg, large_ ? 236 : 241, "30265" + tag);
  }
  {
    CToolCalculateOffset4PtDlg dlg;
    ExpectDiagram(dlg, large_ ? 237 : 242, "30261" + tag);
  }
}

// The crossing angle's drawing is for the large screen only.
TEST_P(ToolPictures, CrossingAngleDiagramOnTheLargeScreenOnly) {
  CToolCalculateOffsetAngleDlg dlg;
  if (large_) {
    ExpectDiagram(dlg, 322, "30379_480");
    return;
  }
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(static_cast<CStatic*>(dlg.GetDlgItem(1110))->GetBitmap(), nullptr);
    EXPECT_EQ(Colourful(Shown(&dlg, 1110)), 0);
    uitest::Click(&dlg, IDCANCEL);
  });
}

// Each hub button shows its own icon file, not the diagram of the same id.
TEST_P(ToolPictures, HubButtonsShowTheirIcons) {
  CToolCalculateCoordinateDlg hub;
  uitest::RunModal(hub, [&] {
    for (int id : {1019, 1109, 1105, 1106, 1107, 1108}) {
      const QImage shown = Shown(&hub, id);
      EXPECT_GT(Colourful(shown), 20) << id;
      EXPECT_GT(Tile(shown), 100) << id;
    }
    uitest::SaveScreenshot(&hub, std::string("pictures_30260") + (large_ ? "_480" : "_240"));
    uitest::Click(&hub, 1108);
  });
  for (int id : {230, 231, 232, 234, 235, 236}) EXPECT_FALSE(Picture("icons", id).isNull()) << id;
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolPictures, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
