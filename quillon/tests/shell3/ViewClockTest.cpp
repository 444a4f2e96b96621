// The receiver's local time drawn beside the scale bar shows whole within
// the view at both screens: the ink the clock adds to the view's picture is
// all the ink of the same text drawn alone in the same font.
#include <QImage>

#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "platform/Ink.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

class ViewClockTest : public ViewTest {
 protected:
  // The view's picture as its window shows it.
  QImage Picture() {
    CRect client;
    view_->GetClientRect(&client);
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    CClientDC dc(view_);
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    return image;
  }
};

// The clock's own font, "system" of 13k pixels and weight 500, drawing the
// text alone on white with room round it.
platform::testing::Ink TextAlone(const CString& text, int k) {
  CFont font;
  font.CreateFont(13 * k, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, u"system");
  QImage image(200 * k, 40 * k, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  CRect box(10 * k, 10 * k, 190 * k, 30 * k);
  dc.DrawText(text, &box, DT_LEFT | DT_TOP | DT_NOCLIP);
  dc.SelectObject(old);
  return platform::testing::MeasureInk(image);
}

TEST_F(ViewClockTest, TheClockShowsWholeInsideTheViewAtBothScreens) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(testing::Message() << screen.first << "x" << screen.second);
    uitest::UseScreen(screen.first, screen.second);
    const int k = screen.first > 240 ? 2 : 1;
    MakeView(screen.first, screen.second / 2);
    // Quality 0: no pointer; a date before 2012: no clock.
    CGPSPositionData fix = Fix(0, 1000.0, 2000.0, 2000);
    fix.LocalTime = TimeData{8, 6, 58.7};
    SendFix(fix);
    frame_->m_MapManage.WaitForDrawing();
    const QImage without = Picture();
    fix.UTCDate = DateData{2020, 5, 6};
    SendFix(fix);
    const QImage with = Picture();
    const platform::testing::Ink shown = platform::testing::CaptionInk(with, without);
    const platform::testing::Ink whole = TextAlone(u"08:06:59", k);
    ASSERT_GT(whole.pixels, 0);
    EXPECT_EQ(shown.pixels, whole.pixels) << "the clock's ink " << shown.box.width() << " px wide of "
                                          << whole.box.width();
    EXPECT_EQ(shown.box.width(), whole.box.width());
    EXPECT_LT(shown.box.right(), with.width() - 1) << "its last column stands inside the view";
    // It keeps to the foot of the view, on the right, clear of the scale bar.
    EXPECT_GT(shown.box.left(), 60 * k);
    EXPECT_GT(shown.box.top(), with.height() - 16 * k);
  }
}

}  // namespace
}  // namespace viewtest
