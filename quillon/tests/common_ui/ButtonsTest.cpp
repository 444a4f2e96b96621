// Icon buttons, the flat drop-down button and the colour button: the pixel
// rules of their drawing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include "support/UiHarness.h"
#include "common/ButtonEx.h"
#include "common/ColorButton.h"
#include "common/IconButton.h"
#include "common/IconButton_Big.h"

namespace {

// Host window that counts the BN_CLICKED notifications its child buttons send through WM_COMMAND,
// then passes them on.
class CCounter : public CWnd {
 public:
  int clicks = 0;
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (HIWORD(w) == BN_CLICKED) ++clicks;
    return CWnd::OnCommand(w, l);
  }
};

class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    // A visible 400×400 popup that owns every button made by Make.
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr, 0));
  }
  void TearDown() override { host.DestroyWindow(); }
  // A template-like push button subclassed by the class under test.
  template <typename T>
  void Make(T& button, const char16_t* caption, RECT r, int id, DWORD style = BS_PUSHBUTTON) {
    CButton maker;
    ASSERT_TRUE(maker.Create(caption, WS_CHILD | WS_VISIBLE | style, r, &host, static_cast<UINT>(id)));
    HWND h = maker.Detach();
    ASSERT_TRUE(button.SubclassWindow(h));
  }
  // Renders the control as it is now, so each call reflects its current state and style.
  QImage Picture(CWnd& w) { return w.GetWidget()->grab().toImage(); }
  // Scans the area with both edges inclusive, looking for an exact colour match.
  static bool Has(const QImage& img, QRgb c, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (img.pixel(x, y) == c) return true;
    return false;
  }
  CCounter host;
};

TEST_F(ButtonsTest, IconButtonPressedIsGreenWithMagentaText) {
  CIconButton ok;
  Make(ok, u"确定", RECT{0, 0, 200, 80}, IDOK);
  EXPECT_EQ(ok.GetStyle() & 0x0D4Bu, 0x0D4Bu) << "subclassing makes it owner-drawn, left, centred";
  ASSERT_TRUE(ok.SetIcon(211, 64, 64));
  QImage up = Picture(ok);
  EXPECT_EQ(up.pixel(100, 5), qRgb(192, 192, 192)) << "face inside the 3-pixel inset";
  // The pressed look has a green face and a magenta caption to the right of the 64-pixel icon.
  ok.SetState(TRUE);
  QImage down = Picture(ok);
  EXPECT_EQ(down.pixel(150, 5), qRgb(0, 255, 0));
  EXPECT_TRUE(Has(down, qRgb(255, 0, 255), QRect(64, 3, 130, 74))) << "magenta caption";
  EXPECT_FALSE(Has(up, qRgb(255, 0, 255), QRect(0, 0, 200, 80)));
  uitest::Screenshot(ok.GetWidget(), "icon_button_pressed");
  ok.SetState(FALSE);
  // An icon id with no resource makes SetIcon return false.
  EXPECT_FALSE(ok.SetIcon(4711, 32, 32)) << "an unknown icon";
  ok.UnsubclassWindow();
}

TEST_F(ButtonsTest, KeyWithoutIconCentresItsCaption) {
  CIconButton key;
  Make(key, u"W", RECT{0, 0, 100, 60}, 1013);
  QImage img = Picture(key);
  int minX = 1000, maxX = -1;
  // The bounding box of the black caption pixels, skipping a 5-pixel border, must be centred
  // within 4 pixels of x = 50.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == qRgb(0, 0, 0) && y > 5 && y < 55 && x > 5 && x < 95) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  ASSERT_LE(minX, maxX);
  EXPECT_NEAR((minX + maxX) / 2.0, 50, 4);
  key.EnableWindow(FALSE);
  img = Picture(key);
  EXPECT_TRUE(Has(img, qRgb(128, 128, 128), QRect(20, 10, 60, 40))) << "disabled text is grey";
  key.UnsubclassWindow();
}

TEST_F(ButtonsTest, BigButtonCaptionInTheBottomStrip) {
  CIconButton_Big big;
  Make(big, u"测量", RECT{0, 0, 150, 150}, 2001);
  ASSERT_TRUE(big.SetIcon(211, 64, 64));
  big.EnableWindow(FALSE);
  QImage img = Picture(big);
  EXPECT_TRUE(Has(img, qRgb(0, 0, 0), QRect(10, 150 - 45, 130, 40))) << "caption in the 45-pixel strip, not greyed";
  // The band across the middle, rows 70 to 99, holds no black caption pixels.
  EXPECT_FALSE(Has(img, qRgb(0, 0, 0), QRect(10, 70, 130, 30)));
  EXPECT_TRUE(big.IsKindOf(RUNTIME_CLASS(CIconButton_Big)));
  big.UnsubclassWindow();
}

TEST_F(ButtonsTest, ButtonExCaptionMovesAndDefaultFrame) {
  CButtonEx ex;
  Make(ex, u"W", RECT{0, 0, 120, 50}, 3001, BS_DEFPUSHBUTTON);
  // BS_DEFPUSHBUTTON sets isDefault, and the style's low 5 bits, the button type, are replaced by
  // BS_OWNERDRAW.
  EXPECT_TRUE(ex.isDefault);
  EXPECT_EQ(ex.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
  // Finds the topmost black pixel below row 2 in the left 90 columns, skipping a frame line at the
  // top; returns -1 if there is none.
  auto inkTop = [&](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < 90; ++x)
        if (img.pixel(x, y) == qRgb(0, 0, 0) && y > 2) return y;
    return -1;
  };
  QImage up = Picture(ex);
  ex.SetState(TRUE);
  QImage down = Picture(ex);
  ex.SetState(FALSE);
  EXPECT_EQ(inkTop(up), inkTop(down) + 1) << "up: one pixel lower than pressed";
  EXPECT_NE(up.pixel(0, 0), qRgb(0, 0, 0)) << "flat: no frame";
  ex.SetFlat(FALSE);
  QImage framed = Picture(ex);
  EXPECT_EQ(framed.pixel(0, 0), qRgb(0, 0, 0)) << "a default button not flat shows the black frame";
  // A double-click counts as a second press.
  int before = host.clicks;
  uitest::DoubleTap(ex.GetWidget(), 20, 20);
  EXPECT_EQ(host.clicks - before, 2);
  ex.UnsubclassWindow();
}

TEST_F(ButtonsTest, ColourButtonFacesAndFrames) {
  CColorButton c;
  Make(c, u"点1", RECT{0, 0, 100, 40}, 4001, BS_OWNERDRAW);
  // A text colour set directly is replaced by black once the face colour is set.
  c.m_crText = RGB(0, 0, 255);
  c.SetFaceColor(RGB(255, 0, 0));
  EXPECT_EQ(c.m_crText, RGB(0, 0, 0));
  QImage img = Picture(c);
  EXPECT_EQ(img.pixel(50, 3), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255)) << "raised frame: highlight at the top left";
  // The raised frame is white at the top left and black at the bottom right. Pressing turns the
  // top-left corner black.
  EXPECT_EQ(img.pixel(99, 39), qRgb(0, 0, 0)) << "dark shadow at the bottom right";
  c.SetState(TRUE);
  img = Picture(c);
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0)) << "sunken frame";
  c.SetState(FALSE);
  c.SetFaceColor(RGB(0, 255, 0));
  c.EnableWindow(FALSE);
  // When disabled, the face is grey 192 whatever colour was set, and the caption shows both grey
  // and white pixels.
  img = Picture(c);
  EXPECT_EQ(img.pixel(50, 3), qRgb(192, 192, 192)) << "disabled face";
  EXPECT_TRUE(Has(img, qRgb(128, 128, 128), QRect(10, 5, 80, 30)));
  EXPECT_TRUE(Has(img, qRgb(255, 255, 255), QRect(10, 5, 80, 30))) << "embossed";
  c.UnsubclassWindow();
}

}  // namespace
