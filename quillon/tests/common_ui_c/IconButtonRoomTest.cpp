// An icon button whose caption does not fit beside its icon keeps the
// caption whole: the icon goes above it in a tall button, shrinks beside it
// in a low one, and is left out when even half its size does not fit; a
// caption that fits keeps the icon at its left at its loaded size.
#include <gtest/gtest.h>

#include <QImage>

#include "HostDialog.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

using uitest::CHostDlg;

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  int Width() const { return Empty() ? 0 : right - left + 1; }
  int Height() const { return Empty() ? 0 : bottom - top + 1; }
};

Box Pixels(const QImage& img, bool (*is)(QRgb)) {
  Box b;
  for (int y = 3; y < img.height() - 3; ++y)
    for (int x = 3; x < img.width() - 3; ++x)
      if (is(img.pixel(x, y))) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// A pressed caption is magenta; our solid icon is blue.
bool IsCaption(QRgb p) { return qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 100; }
bool IsIcon(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100; }

UINT BlueIcon() {
  static platform::testing::TempDir dir;
  static const bool made = [] {
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(qRgb(0, 0, 255));
    img.save(QString::fromStdString((dir.path() / "64201.png").string()));
    platform::AddResourceFolder(dir.path().string());
    return true;
  }();
  (void)made;
  return 64201;
}

QImage DrawPressed(CIconButton& button, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&img);
  dc.SelectObject(button.GetFont());
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ODS_SELECTED;
  dis.hwndItem = button.GetSafeHwnd();
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = RECT{0, 0, w, h};
  button.DrawItem(&dis);
  return img;
}

class IconButtonRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(dlg.Create(uitest::kHostDialog));
  }
  void TearDown() override { dlg.DestroyWindow(); }
  CHostDlg dlg;
};

TEST_F(IconButtonRoom, TheCaptionStaysWholeAndTheIconTakesWhatIsLeft) {
  CIconButton& b = dlg.textButton;
  b.SetWindowText(u"关闭");
  // The caption's advance and its ink drawn freely, pressed colours.
  QImage loose(300, 60, QImage::Format_RGB32);
  loose.fill(qRgb(0, 255, 0));
  int caption = 0;
  {
    CDC dc;
    dc.AttachImage(&loose);
    dc.SelectObject(b.GetFont());
    caption = dc.GetTextExtent(CString(u"关闭")).cx;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 255));
    dc.TextOut(20, 10, CString(u"关闭"));
  }
  const int ink = Pixels(loose, IsCaption).Width();
  ASSERT_GT(ink, 10);
  const int icon = 32;
  ASSERT_TRUE(b.SetIcon(BlueIcon(), icon, icon));
  enum Place { kBeside, kAbove, kSmallerBeside, kNone };
  struct Case {
    const char* name;
    int w, h;
    Place place;
  } cases[] = {
      {"room for both side by side", 6 + icon + caption + 4, 40, kBeside},
      {"a tall narrow tile", 6 + caption + 8, 6 + icon + 24 + 4, kAbove},
      {"a low narrow button", 6 + caption + icon * 3 / 4, 40, kSmallerBeside},
      {"too narrow for half the icon", 6 + caption + icon / 4, 30, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage img = DrawPressed(b, c.w, c.h);
    const Box text = Pixels(img, IsCaption), pic = Pixels(img, IsIcon);
    ASSERT_FALSE(text.Empty());
    EXPECT_GE(text.Width(), ink - 1) << "the caption is whole";
    EXPECT_LE(text.right, c.w - 4) << "inside the face";
    switch (c.place) {
      case kBeside:
        EXPECT_EQ(pic.Width(), icon);
        EXPECT_LT(pic.right, text.left);
        break;
      case kAbove:
        EXPECT_EQ(pic.Width(), icon);
        EXPECT_LT(pic.bottom, text.top);
        break;
      case kSmallerBeside:
        EXPECT_GE(pic.Width(), icon / 2);
        EXPECT_LT(pic.Width(), icon);
        EXPECT_LT(pic.right, text.left);
        break;
      case kNone:
        EXPECT_TRUE(pic.Empty());
        break;
    }
  }
}

}  // namespace
