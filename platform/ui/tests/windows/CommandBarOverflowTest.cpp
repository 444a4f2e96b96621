// The command bar's overflow item "»" at both controller screens: a pen
// target at least as wide as the bar is high, after the last item shown and
// clear of the close button; a tap on it lists the popups that did not fit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "platform/ControlBar.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kOverflowMenu = 732;

// A frame ends itself when its window goes: made with new.
class COverflowFrame : public CFrameWnd {
 public:
  CCommandBar bar;
};

TEST(CommandBarOverflow, TheOverflowItemIsAPenTargetThatListsTheHiddenPopups) {
  uitest::EnsureApp();
  std::vector<platform::MenuItem> popups;
  for (const char16_t* text :
       {u"文件", u"项目", u"测量", u"放样", u"工具", u"配置", u"帮助", u"关于", u"其他", u"更多"})
    popups.push_back({text, 0, {{u"A", 32801}}});
  platform::RegisterMenuTemplate({kOverflowMenu, popups});
  for (const auto& screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int width = screen.first, height = screen.second;
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    platform::SetScreenSize(width, height);
    auto* frame = new COverflowFrame;
    CCommandBar& bar = frame->bar;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}));
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar.InsertMenuBar(kOverflowMenu));
    ASSERT_TRUE(bar.AddAdornments());
    frame->RecalcLayout();
    QWidget* w = bar.GetWidget();
    ASSERT_TRUE(uitest::PumpUntil([&] { return w->isVisible() && w->width() == width; }));

    auto* more = w->findChild<QAbstractButton*>(QStringLiteral("commandbarmore"));
    auto* close = w->findChild<QAbstractButton*>(QStringLiteral("commandbarclose"));
    ASSERT_NE(more, nullptr);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(more->isVisible()) << "ten popups fit neither bar";
    const QRect m = more->geometry();
    EXPECT_GE(m.width(), m.height()) << "the overflow item is " << m.width() << " x " << m.height();
    EXPECT_EQ(m.height(), w->height());
    EXPECT_LE(m.right(), close->geometry().left() - 1) << "it lies under the close button";
    std::vector<QString> hidden;
    int lastShownRight = 0;
    const std::vector<CRect> items = bar.ItemRects();
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].IsRectEmpty())
        hidden.push_back(QString::fromStdU16String(popups[i].text));
      else
        lastShownRight = std::max(lastShownRight, static_cast<int>(items[i].right));
    }
    ASSERT_FALSE(hidden.empty());
    EXPECT_GE(m.left(), lastShownRight) << "it lies over a shown item";

    // The tap lists the popups that do not show, in the menu's order.
    std::vector<QString> listed;
    const platform::PopupMenuRunner previous = platform::SetPopupMenuRunner([&](CMenu& menu, POINT, UINT, CWnd*) {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        listed.push_back(QString::fromStdU16String(text.GetString()));
      }
      return UINT{0};
    });
    QTest::mouseClick(more, Qt::LeftButton);
    platform::SetPopupMenuRunner(previous);
    EXPECT_EQ(listed, hidden);
    frame->DestroyWindow();
  }
  platform::SetScreenSize(480, 640);
}

}  // namespace
