// The command bar's standard adornment: a close button of our own drawing
// at the right end of the bar, at both controller screens, clear of the
// menu's items and of the overflow item; a tap on it closes the frame
// through the frame's own WM_CLOSE handler.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QTest>

#include "platform/ControlBar.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kBarMenu = 731;

// A frame whose close handler counts, then closes as the class library does.
class CClosingFrame : public CFrameWnd {
 public:
  CCommandBar bar;
  int* closes = nullptr;
  bool* gone = nullptr;
  ~CClosingFrame() override {
    if (gone) *gone = true;
  }
  void OnClose() {
    if (closes) ++*closes;
    CFrameWnd::OnClose();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClosingFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

QRgb SysRgb(int index) {
  const COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

TEST(CommandBar, TheCloseButtonAtTheRightEndClosesTheFrame) {
  uitest::EnsureApp();
  // More popups than the small screen's bar holds: the overflow item shows there.
  std::vector<platform::MenuItem> popups;
  for (const char16_t* text : {u"文件", u"项目", u"测量", u"放样", u"工具", u"配置", u"帮助", u"关于", u"其他"})
    popups.push_back({text, 0, {{u"A", 32801}}});
  platform::RegisterMenuTemplate({kBarMenu, popups});
  for (const auto& screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int width = screen.first, height = screen.second;
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    platform::SetScreenSize(width, height);
    int closes = 0;
    bool gone = false;
    auto* frame = new CClosingFrame;
    frame->closes = &closes;
    frame->gone = &gone;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}));
    ASSERT_TRUE(frame->bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(frame->bar.InsertMenuBar(kBarMenu));
    ASSERT_TRUE(frame->bar.AddAdornments());
    frame->RecalcLayout();
    QWidget* bar = frame->bar.GetWidget();
    ASSERT_TRUE(uitest::PumpUntil([&] { return bar->isVisible() && bar->width() == width; }));

    auto* close = bar->findChild<QAbstractButton*>(QStringLiteral("commandbarclose"));
    ASSERT_NE(close, nullptr) << "no close button";
    EXPECT_TRUE(close->isVisible());
    const QRect c = close->geometry();
    EXPECT_EQ(c.right(), bar->width() - 1) << "at the right end";
    EXPECT_EQ(c.top(), 0);
    EXPECT_EQ(c.height(), bar->height());
    EXPECT_EQ(c.width(), bar->height()) << "a square of the bar's height";
    int shownItems = 0;
    for (const CRect& r : frame->bar.ItemRects()) {
      if (r.IsRectEmpty()) continue;
      ++shownItems;
      EXPECT_LE(r.right, c.left()) << "an item lies under the close button";
    }
    EXPECT_GE(shownItems, width > 240 ? 6 : 3);
    auto* more = bar->findChild<QAbstractButton*>(QStringLiteral("commandbarmore"));
    ASSERT_NE(more, nullptr);
    if (more->isVisible()) EXPECT_FALSE(more->geometry().intersects(c)) << "the overflow item lies under it";
    EXPECT_EQ(more->isVisible(), shownItems < static_cast<int>(popups.size()));

    // Our own cross on the bar's face: text-coloured strokes through the
    // middle, the face at the corners.
    const QImage face = close->grab().toImage().convertToFormat(QImage::Format_RGB32);
    uitest::SaveScreenshot(bar, "command_bar_close_" + std::to_string(width));
    const QPoint mid = face.rect().center();
    EXPECT_EQ(face.pixel(mid), SysRgb(COLOR_BTNTEXT));
    EXPECT_EQ(face.pixel(mid.x() - c.height() / 5, mid.y() - c.height() / 5), SysRgb(COLOR_BTNTEXT));
    EXPECT_EQ(face.pixel(mid.x() + c.height() / 5, mid.y() - c.height() / 5), SysRgb(COLOR_BTNTEXT));
    EXPECT_EQ(face.pixel(mid.x(), mid.y() - c.height() / 5), SysRgb(COLOR_BTNFACE)) << "a cross, not a block";
    EXPECT_EQ(face.pixel(face.width() - 2, 1), SysRgb(COLOR_BTNFACE));
    EXPECT_EQ(face.pixel(face.width() - 2, face.height() - 2), SysRgb(COLOR_BTNFACE));

    // A second call adds no second button.
    frame->bar.AddAdornments();
    EXPECT_EQ(bar->findChildren<QAbstractButton*>(QStringLiteral("commandbarclose")).size(), 1);

    // The tap: the frame's close handler runs, and its default close ends the frame.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(uitest::PumpUntil([&] { return gone; })) << "the frame did not close";
    EXPECT_EQ(closes, 1);
  }
  platform::SetScreenSize(480, 640);
}

}  // namespace
