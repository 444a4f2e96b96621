// Text entities whose angle is far beyond a turn, or no number at all: the
// text is drawn at the turn the angle makes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "cartwell/MapConvert.h"
#include "cartwell/Map_DXF.h"
#include "platform/Gdi.h"

namespace {

void EnsureApp() {
  if (!QCoreApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "cartwell_dxf";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

// One text of the given height (metres) and angle, drawn red at 1 metre a
// pixel in the middle of a 200 x 200 view.
QImage Drawn(double height, double angle) {
  EnsureApp();
  CMapConvert convert;
  convert.SetScale(1.0);
  convert.SetClientRect(CRect(0, 0, 200, 200));
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(platform::ColorToQRgb(RGB(255, 255, 255)));
  CDC dc;
  dc.AttachImage(&image);
  CMap_DXFLayer group(1);
  group.SetConvert(&convert);
  auto* text = new CMap_DXFTextData(height, angle, 0, 0);
  text->SetPos(CVector(100, 100));
  text->SetText(u"WWW");
  group.AddData(text);
  group.Draw(&dc, RGB(255, 255, 255));
  return image;
}

int RedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += platform::QRgbToColor(image.pixel(x, y)) == RGB(255, 0, 0);
  return n;
}

TEST(DxfTextRange, AnglesAreTakenAsTheTurnTheyMake) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double angle, turn;  // the turn is what is drawn (0 for an angle that is no number)
  } rows[] = {{1e301, 0}, {-1e301, 0}, {1e20, 280}, {7200000045.0, 45}, {-7200000045.0, -45},
              {kNaN, 0},  {kInf, 0},   {-kInf, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.angle);
    const QImage expected = Drawn(16.0, row.turn);
    ASSERT_GT(RedPixels(expected), 20);
    EXPECT_TRUE(Drawn(16.0, row.angle) == expected);
  }
}

}  // namespace
