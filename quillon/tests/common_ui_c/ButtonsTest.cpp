// The owner-drawn buttons, drawn into images with the item states the
// window layer hands to DrawItem.
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QWidget>

#include "HostDialog.h"
#include "support/UiHarness.h"
#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"

namespace {

using uitest::CHostDlg;

// Bounding box of matched pixels. It starts inverted, with left huge and right at -1, so Empty
// holds until the first match widens it. Edges are inclusive, so Width is right - left + 1.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The pixels of one colour inside a clip rectangle.
Box Find(const QImage& img, COLORREF colour, QRect clip = QRect()) {
  // A null clip means the whole image; QRect's right and bottom are inclusive, which is why the
  // loops use <=.
  if (clip.isNull()) clip = img.rect();
  Box b;
  const QRgb want = Rgb(colour);
  for (int y = clip.top(); y <= clip.bottom(); ++y)
    for (int x = clip.left(); x <= clip.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// Renders the button off-screen. It fills the image with white, attaches a device context to it
// and selects the button's font. It then fills DRAWITEMSTRUCT as the window layer does for a full
// redraw, using the given state bits, and calls DrawItem directly. rcItem covers the whole image.
QImage Draw(CWnd& button, UINT state, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&img);
  dc.SelectObject(button.GetFont());
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(button.GetDlgCtrlID());
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = button.GetSafeHwnd();
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = RECT{0, 0, w, h};
  button.DrawItem(&dis);
  return img;
}

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    // Each test gets a freshly created host; the ASSERT in SetUp stops the test if creation fails,
    // and TearDown destroys the window.
    ASSERT_TRUE(dlg.Create(uitest::kHostDialog));
  }
  void TearDown() override { dlg.DestroyWindow(); }
  CHostDlg dlg;
};

TEST_F(Buttons, SubclassingMakesThemOwnerDrawn) {
  // Left-aligned and vertically centred, whatever the template said.
  EXPECT_EQ(dlg.textButton.GetStyle() & 0x0F4B, 0x0D4Bu);
  EXPECT_EQ(dlg.okButton.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(dlg.exButton.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_FALSE(dlg.exButton.isDefault);
  EXPECT_TRUE(dlg.exDefaultButton.isDefault) << "made from a default push button";
  EXPECT_STREQ(dlg.bigButton.GetRuntimeClass()->m_lpszClassName, "CIconButton_Big");
  EXPECT_STREQ(dlg.exButton.GetRuntimeClass()->m_lpszClassName, "CButtonEx");
}

TEST_F(Buttons, IconsLoadAtTheAskedSize) {
  EXPECT_NE(dlg.okButton.buttonIcon, nullptr);
  // Both the stored width and the real width of the loaded icon must equal the same screen-metrics
  // entry.
  EXPECT_EQ(dlg.okButton.cx, g_ScreenMetrics[5]);
  EXPECT_EQ(GetIconSize(dlg.okButton.buttonIcon).cx, g_ScreenMetrics[5]);
  CIconButton& b = dlg.textButton;
  // A failed load returns false and leaves the button with no icon.
  EXPECT_FALSE(b.SetIcon(65000, 32, 32)) << "no such icon";
  EXPECT_EQ(b.buttonIcon, nullptr);
}

TEST_F(Buttons, PressedIconButtonIsGreenWithMagentaCaptionShiftedByOne) {
  const int w = 120, h = 40;
  QImage up = Draw(dlg.toolButton, 0, w, h);
  QImage down = Draw(dlg.toolButton, ODS_SELECTED, w, h);
  // The pixel at (w - 5, 4) is face, away from both icon and caption: it is green when pressed and
  // the system button face colour when not.
  EXPECT_EQ(down.pixel(w - 5, 4) & 0xFFFFFF, Rgb(RGB(0, 255, 0)) & 0xFFFFFF);
  EXPECT_EQ(up.pixel(w - 5, 4) & 0xFFFFFF, Rgb(GetSysColor(COLOR_BTNFACE)) & 0xFFFFFF);
  // The caption: right of the 20-pixel icon.
  QRect captionArea(22, 3, w - 25, h - 6);
  Box upText = Find(up, GetSysColor(COLOR_BTNTEXT), captionArea);
  Box downText = Find(down, RGB(255, 0, 255), captionArea);
  ASSERT_FALSE(upText.Empty());
  ASSERT_FALSE(downText.Empty());
  // The two captions are found by their different colours, and the pressed one is expected one
  // pixel right and one pixel down.
  EXPECT_EQ(downText.left, upText.left + 1);
  EXPECT_EQ(downText.top, upText.top + 1);
  // The icon (20 x 20, at the left edge, centred vertically) moves too.
  const int top = (h - 20) / 2;
  // An 8 x 8 patch from the icon's interior is compared, so anti-aliased edges do not matter; each
  // pixel must reappear one right and one down in the pressed image.
  for (int y = top + 6; y < top + 14; ++y)
    for (int x = 6; x < 14; ++x) ASSERT_EQ(up.pixel(x, y), down.pixel(x + 1, y + 1)) << x << "," << y;
}

// The strongly green pixels: our OK icon's face.
Box FindIconGreen(const QImage& img) {
  Box b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = img.pixel(x, y);
      // A pixel counts when green exceeds both red and blue by more than 60 and red stays under
      // 120.
      if (qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60 && qRed(p) < 120) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
    }
  return b;
}

// A solid green square icon of our own, so that its edges show exactly.
UINT SolidIcon() {
  // The statics create the folder, the image and the resource registration once per process; the
  // folder lives until exit, so later SetIcon calls still find the file.
  static platform::testing::TempDir dir;
  static const bool made = [] {
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(qRgb(0, 200, 0));
    img.save(QString::fromStdString((dir.path() / "64001.png").string()));
    platform::AddResourceFolder(dir.path().string());
    return true;
  }();
  (void)made;
  // The id matches the 64001.png file name written above.
  return 64001;
}

TEST_F(Buttons, WideIconsKeepTwoPixelsFromTheLeftEdge) {
  const int w = 120, h = 40;
  CIconButton& b = dlg.textButton;
  b.SetDrawFrame(FALSE);
  ASSERT_TRUE(b.SetIcon(SolidIcon(), 20, 20));
  Box square = FindIconGreen(Draw(b, 0, w, h));
  // 40 is more than 1.5 x 20 = 30, so the icon starts at x = 2. At 30 the width is not greater
  // than the limit, so the icon stays at x = 0.
  ASSERT_TRUE(b.SetIcon(SolidIcon(), 40, 20));  // wider than 1.5 times its height
  Box wide = FindIconGreen(Draw(b, 0, w, h));
  ASSERT_TRUE(b.SetIcon(SolidIcon(), 30, 20));  // exactly 1.5 times: no move
  Box limit = FindIconGreen(Draw(b, 0, w, h));
  EXPECT_EQ(square.left, 0);
  EXPECT_EQ(square.top, (h - 20) / 2);
  EXPECT_EQ(wide.left, 2);
  EXPECT_EQ(wide.Width(), 40);
  EXPECT_EQ(limit.left, 0);
}

TEST_F(Buttons, CentredIconButtonPutsTheCaptionUnderTheIcon) {
  const int w = 120, h = 80;
  CIconButton& b = dlg.textButton;
  ASSERT_TRUE(b.SetIcon(211, 32, 32));
  b.ModifyStyle(0, BS_CENTER);
  QImage img = Draw(b, 0, w, h);
  Box icon = FindIconGreen(img);
  ASSERT_FALSE(icon.Empty());
  // left + right is twice the centre; a centred icon in a 120-pixel-wide button gives 119, which
  // is w - 1.
  EXPECT_NEAR(icon.left + icon.right, w - 1, 3) << "icon centred";
  // For h = 80 the 32-pixel icon spans rows 24 to 55, so 56 is the first row below it.
  const int iconBottom = (h - 32) / 2 + 32;
  Box text = Find(img, GetSysColor(COLOR_BTNTEXT), QRect(3, 3, w - 6, h - 6));
  ASSERT_FALSE(text.Empty());
  EXPECT_GE(text.top, iconBottom - 1) << "caption below the icon";
  // The caption's rectangle still starts at the icon's right edge.
  const int iconRight = (w - 32) / 2 + 32;
  // iconRight = (120 - 32) / 2 + 32 = 76, so a caption centred between 76 and the right edge has
  // left + right near 76 + 119 = 195.
  EXPECT_NEAR(text.left + text.right, iconRight + w - 1, 4);
}

TEST_F(Buttons, CaptionWithoutIconIsCentredOverTheWholeButton) {
  const int w = 90, h = 40;
  QImage img = Draw(dlg.textButton, 0, w, h);
  Box text = Find(img, GetSysColor(COLOR_BTNTEXT), QRect(3, 3, w - 6, h - 6));
  ASSERT_FALSE(text.Empty());
  const int centre2 = text.left + text.right;  // twice the centre
  EXPECT_NEAR(centre2, w - 1, 4) << "horizontally centred";
  EXPECT_LT(text.top, h / 2);
  EXPECT_GT(text.bottom, h / 2 - 3);
}

TEST_F(Buttons, DisabledIconButtonIsGreyButDisabledBigButtonIsNot) {
  QImage icon = Draw(dlg.textButton, ODS_DISABLED, 90, 40);
  // A disabled icon button draws its caption only in grey text, never in the normal button text
  // colour.
  EXPECT_FALSE(Find(icon, GetSysColor(COLOR_GRAYTEXT), QRect(3, 3, 84, 34)).Empty());
  EXPECT_TRUE(Find(icon, GetSysColor(COLOR_BTNTEXT), QRect(3, 3, 84, 34)).Empty());
  QImage big = Draw(dlg.bigButton, ODS_DISABLED, 100, 150);
  // The big button's caption is searched for in its bottom band, rows 100 to 146, where the normal
  // text colour must remain.
  EXPECT_FALSE(Find(big, GetSysColor(COLOR_BTNTEXT), QRect(3, 100, 94, 47)).Empty());
  EXPECT_TRUE(Find(big, GetSysColor(COLOR_GRAYTEXT), QRect(3, 100, 94, 47)).Empty());
}

TEST_F(Buttons, BigButtonCaptionSitsInTheBottom45PixelsAtEverySize) {
  for (auto [w, h] : {std::pair{100, 150}, std::pair{60, 90}, std::pair{200, 260}}) {
    QImage img = Draw(dlg.bigButton, 0, w, h);
    Box text = Find(img, GetSysColor(COLOR_BTNTEXT), QRect(3, 3, w - 6, h - 6));
    ASSERT_FALSE(text.Empty()) << w << "x" << h;
    // For 100 x 150 the caption strip starts at row 105, and the caption's top must fall within
    // six rows of that.
    EXPECT_GE(text.top, h - 45) << w << "x" << h;
    EXPECT_LE(text.top, h - 45 + 6) << "drawn at the strip's top";
    EXPECT_NEAR(text.left + text.right, w - 1, 4) << "centred";
    QImage down = Draw(dlg.bigButton, ODS_SELECTED, w, h);
    // The pressed caption is drawn in magenta, one pixel right and one pixel down.
    Box pressed = Find(down, RGB(255, 0, 255), QRect(3, 3, w - 6, h - 6));
    EXPECT_EQ(pressed.top, text.top + 1);
    EXPECT_EQ(pressed.left, text.left + 1);
  }
}

TEST_F(Buttons, FocusShowsADottedRectangleInsideTheEdges) {
  const int w = 90, h = 40;
  QImage img = Draw(dlg.textButton, ODS_FOCUS, w, h);
  // The focus rectangle is inset by twice the edge metrics. Its top row, iy, is scanned, skipping
  // two pixels at each end, and the non-face pixels are counted.
  const int ix = 2 * GetSystemMetrics(SM_CXEDGE), iy = 2 * GetSystemMetrics(SM_CYEDGE);
  const QRgb face = Rgb(GetSysColor(COLOR_BTNFACE)) & 0xFFFFFF;
  int marked = 0, span = 0;
  for (int x = ix + 2; x < w - ix - 2; ++x, ++span)
    if ((img.pixel(x, iy) & 0xFFFFFF) != face) ++marked;
  EXPECT_GT(marked, span / 4) << "a dotted line on the rectangle's top";
  EXPECT_LT(marked, span * 3 / 4) << "dotted, not solid";
  QImage plain = Draw(dlg.textButton, 0, w, h);
  // Without ODS_FOCUS, the same row is plain face at the middle.
  EXPECT_EQ(plain.pixel(w / 2, iy) & 0xFFFFFF, face);
}

TEST_F(Buttons, ButtonExCaptionMovesUpLeftWhilePressed) {
  const int w = 120, h = 30;
  QRect captionArea(0, 0, 90, h);  // leave out the arrow
  QImage up = Draw(dlg.exButton, 0, w, h);
  QImage down = Draw(dlg.exButton, ODS_SELECTED, w, h);
  Box a = Find(up, dlg.exButton.normalText, captionArea);
  // The pressed caption is found by hoverText and moves one pixel left and up, the opposite
  // direction to the icon buttons.
  Box b = Find(down, dlg.exButton.hoverText, captionArea);
  ASSERT_FALSE(a.Empty());
  EXPECT_EQ(b.left, a.left - 1);
  EXPECT_EQ(b.top, a.top - 1);
  // The drop-down triangle, black, at the right.
  EXPECT_FALSE(Find(up, RGB(0, 0, 0), QRect(95, 0, 25, h)).Empty());
}

TEST_F(Buttons, ButtonExDisabledCaptionIsEmbossed) {
  QImage img = Draw(dlg.exButton, ODS_DISABLED, 120, 50);
  Box light = Find(img, GetSysColor(COLOR_BTNHIGHLIGHT), QRect(2, 2, 80, 44));
  Box dark = Find(img, GetSysColor(COLOR_BTNSHADOW), QRect(2, 2, 80, 44));
  ASSERT_FALSE(dark.Empty());
  ASSERT_FALSE(light.Empty());
  // The embossed caption is a dark copy plus a light copy offset by (+1, +1), so their right and
  // bottom edges differ by exactly one.
  EXPECT_EQ(light.right, dark.right + 1) << "the light copy one pixel right and down";
  EXPECT_EQ(light.bottom, dark.bottom + 1);
}

TEST_F(Buttons, DefaultButtonExShowsABlackFrameOnceNotFlat) {
  const int w = 120, h = 30;
  QImage flat = Draw(dlg.exDefaultButton, 0, w, h);
  // A flat default button has no black at column 0; once made non-flat, its left column and bottom
  // row are black.
  EXPECT_NE(flat.pixel(0, h / 2) & 0xFFFFFF, 0u);
  dlg.exDefaultButton.SetFlat(FALSE, FALSE);
  QImage framed = Draw(dlg.exDefaultButton, 0, w, h);
  EXPECT_EQ(framed.pixel(0, h / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(framed.pixel(w / 2, h - 1) & 0xFFFFFF, 0u);
  // An ordinary one only while it has the focus.
  dlg.exButton.SetFlat(FALSE, FALSE);
  // An ordinary non-flat button shows the black frame only when drawn with ODS_FOCUS.
  EXPECT_NE(Draw(dlg.exButton, 0, w, h).pixel(0, h / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(Draw(dlg.exButton, ODS_FOCUS, w, h).pixel(0, h / 2) & 0xFFFFFF, 0u);
}

TEST_F(Buttons, ButtonExArrowStaysInsideTheBlackFrame) {
  // The arrow is placed in the face that is left inside the frame.
  const int w = 120, h = 30;
  const QRect arrowArea(w - 30, 3, 27, h - 6);
  QImage flat = Draw(dlg.exDefaultButton, 0, w, h);
  dlg.exDefaultButton.SetFlat(FALSE, FALSE);
  QImage framed = Draw(dlg.exDefaultButton, 0, w, h);
  Box a = Find(flat, RGB(0, 0, 0), arrowArea);
  Box b = Find(framed, RGB(0, 0, 0), arrowArea);
  ASSERT_FALSE(a.Empty());
  // The frame costs the arrow one pixel at the right, so the arrow shifts one pixel left and keeps
  // its width.
  EXPECT_EQ(b.right, a.right - 1);
  EXPECT_EQ(b.Width(), a.Width());
}

TEST_F(Buttons, ButtonExHoverLightsOnceAndNeverGoesOut) {
  CButtonEx& b = dlg.exButton;
  // A distinct hover face, so the lit fill can be recognised at (80, 6) in the drawn image.
  b.hoverFace = RGB(10, 20, 200);
  dlg.ShowWindow(SW_SHOW);
  uitest::Pump();
  // The pointer over the button, as the move messages say.
  QCursor::setPos(b.GetWidget()->mapToGlobal(QPoint(5, 5)));
  b.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(b.hovered) << "a move with the pen down does not light a button";
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(b.hovered);
  // The pointer is moved well outside the button, yet hovered must stay set.
  QCursor::setPos(b.GetWidget()->mapToGlobal(QPoint(5000, 5)));
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5000, 5));
  EXPECT_TRUE(b.hovered);
  QImage img = Draw(b, 0, 120, 30);
  EXPECT_EQ(img.pixel(80, 6) & 0xFFFFFF, Rgb(RGB(10, 20, 200)) & 0xFFFFFF);
}

TEST_F(Buttons, ButtonExDoubleTapCountsTwoPresses) {
  dlg.ShowWindow(SW_SHOW);
  uitest::Pump();
  // Each of the two taps counts as a press in the dialog's per-id click counter.
  uitest::PenDoubleTap(dlg.exButton.GetWidget(), 5, 5);
  uitest::Pump();
  EXPECT_EQ(dlg.clicks[uitest::kExButton], 2);
}

TEST_F(Buttons, PenDownShowsThePushedLookAtOnce) {
  dlg.ShowWindow(SW_SHOW);
  uitest::Pump();
  uitest::PenDown(dlg.toolButton.GetWidget(), 5, 5);
  // Checked before any pump: the pushed state must be set while the pen is still down.
  EXPECT_TRUE(dlg.toolButton.GetState() & BST_PUSHED);
  uitest::PenUp(dlg.toolButton.GetWidget(), 5, 5);
  uitest::Pump();
  // After pen-up and a pump, the pushed state clears and exactly one click is counted.
  EXPECT_FALSE(dlg.toolButton.GetState() & BST_PUSHED);
  EXPECT_EQ(dlg.clicks[uitest::kToolButton], 1);
}

}  // namespace
