// BS_MULTILINE push buttons, check boxes and radio buttons: the caption
// wraps at word and CJK character boundaries inside the control and stands
// centred from top to bottom. Measured from the rendered pixels: the ink the
// caption adds equals the ink of the text drawn alone, so nothing is cut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>

#include "platform/Ink.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using platform::testing::ControlCaptionInk;
using platform::testing::Ink;
using platform::testing::TextInkPixels;

struct Caption {
  const char* name;
  const char16_t* text;
};
const Caption kCaptions[] = {
    {"latin", u"Convert the geodetic position to grid coordinates"},
    {"cjk", u"从当前坐标系地方坐标转换到大地坐标"},
    {"mixed", u"从WGS84大地坐标到当前坐标系地方坐标"},
    {"long_word", u"Supercalifragilisticexpialidocious"},
};
struct Kind {
  const char* name;
  DWORD style;
};
const Kind kKinds[] = {
    {"push", BS_PUSHBUTTON}, {"check", BS_AUTOCHECKBOX}, {"radio", BS_AUTORADIOBUTTON}};

class MultiLineButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 600}, nullptr, 0));
  }
  void TearDown() override { host.DestroyWindow(); }
  CWnd host;
};

TEST_F(MultiLineButtons, CaptionsWrapWholeInsideTheControlCentredFromTopToBottom) {
  const int lineHeight = QFontMetrics(host.GetWidget()->font()).height();
  const int width = 150, height = 7 * lineHeight;
  int id = 100;
  for (const Kind& kind : kKinds)
    for (const Caption& caption : kCaptions) {
      SCOPED_TRACE(std::string(kind.name) + " " + caption.name);
      CButton button;
      ASSERT_TRUE(button.Create(caption.text, WS_CHILD | WS_VISIBLE | kind.style | BS_MULTILINE,
                                RECT{0, 0, width, height}, &host, ++id));
      QImage picture;
      const Ink ink = ControlCaptionInk(button, &picture);
      uitest::SaveScreenshot(button.GetWidget(), std::string("multiline_") + kind.name + "_" + caption.name);
      const int alone = TextInkPixels(QString::fromUtf16(caption.text), button.GetWidget()->font());
      ASSERT_GT(alone, 0);
      EXPECT_NEAR(ink.pixels, alone, alone / 10) << "the whole caption is shown";
      EXPECT_GT(ink.box.height(), lineHeight) << "wrapped onto more than one line";
      EXPECT_LT(ink.box.right(), width - 1) << "inside the control";
      EXPECT_LE(std::abs(ink.box.center().y() - height / 2), lineHeight / 2 + 1) << "centred from top to bottom";
      button.DestroyWindow();
    }
}

// Without the style the caption stays on one line, cut at the control's end.
TEST_F(MultiLineButtons, WithoutTheStyleTheCaptionStaysOnOneLine) {
  const int lineHeight = QFontMetrics(host.GetWidget()->font()).height();
  CButton check;
  ASSERT_TRUE(check.Create(kCaptions[1].text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                           RECT{0, 0, 130, 4 * lineHeight + 8}, &host, 90));
  const Ink ink = ControlCaptionInk(check);
  EXPECT_LE(ink.box.height(), lineHeight);
  EXPECT_LT(ink.pixels, TextInkPixels(QString::fromUtf16(kCaptions[1].text), check.GetWidget()->font()));
}

// A tap anywhere on a wrapped caption's lines toggles the box.
TEST_F(MultiLineButtons, ATapOnTheSecondLineChecksTheBox) {
  const int lineHeight = QFontMetrics(host.GetWidget()->font()).height();
  CButton check;
  ASSERT_TRUE(check.Create(kCaptions[1].text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE,
                           RECT{0, 0, 130, 2 * lineHeight + 8}, &host, 91));
  const Ink ink = ControlCaptionInk(check);
  const QPoint second(ink.box.center().x(), ink.box.bottom() - 2);
  QTest::mouseClick(check.GetWidget(), Qt::LeftButton, Qt::NoModifier, second);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
}

}  // namespace
