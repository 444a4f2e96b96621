// The frame as a window: its bars laid out as MFC lays docked bars out, the
// main menu and which of its items are greyed, the window title, and
// pictures of the start screen at both controller sizes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "ShellTestSupport.h"
#include "common/DeviceRootFixture.h"
#include "platform/testing/Pump.h"
#include "res/ShellResources.h"
#include "shell/FrameBars.h"
#include "shell/MainFrame.h"

namespace {

class FrameWindowTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
    RegisterShellResources(LANG_ZH_CN);
  }
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
    platform::SetScreenSize(480, 640);
    DeviceRootTest::TearDown();
  }
  CMainFrame* Open(int width, int height) {
    platform::SetScreenSize(width, height);
    frame_ = new CMainFrame;
    EXPECT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED));
    frame_->ShowWindow(SW_SHOW);
    frame_->RecalcLayout();
    platform::testing::PumpUntil([] { return false; }, 50);
    return frame_;
  }
  static CRect RectIn(CWnd* parent, CWnd* child) {
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
  }
  static std::string Shot(CWnd* w, const std::string& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    const QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(name.c_str()));
    w->GetWidget()->grab().save(path);
    return path.toStdString();
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(FrameWindowTest, StartScreenShowsItsFourBarsLaidOutInCreationOrder) {
  for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
    CMainFrame* f = Open(size.first, size.second);
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    CString title;
    f->GetWindowText(title);
    EXPECT_EQ(title, CString(u"Bellaro2.0"));
    CRect client;
    f->GetClientRect(&client);
    EXPECT_EQ(client.Width(), size.first);

    std::vector<CControlBar*> visible;
    for (CControlBar* bar : platform::ControlBarsOf(f))
      if (bar->IsVisible()) visible.push_back(bar);
    ASSERT_EQ(visible.size(), 4u);  // command bar, icon menu, general bar, coordinate bar
    const CRect command = RectIn(f, &f->m_wndCommandBar);
    const CRect menu = RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndMenuBar));
    const CRect general = RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndGeneralBar));
    const CRect coordinate = RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndCoordinateBar));
    // Bottom: the command bar (made first) lowest, the general bar above it.
    EXPECT_EQ(command.bottom, client.bottom);
    EXPECT_EQ(general.bottom, command.top);
    // Top: the icon menu topmost, the coordinate readout below it.
    EXPECT_EQ(menu.top, 0);
    EXPECT_EQ(coordinate.top, menu.bottom);
    for (const CRect& r : {command, menu, general, coordinate}) {
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.right, client.right);
    }
    // The view takes what remains.
    CWnd* view = f->GetActiveView();
    if (view) {
      const CRect v = RectIn(f, view);
      EXPECT_EQ(v.top, coordinate.bottom);
      EXPECT_EQ(v.bottom, general.top);
    }
    const std::string path = Shot(f, "frame_start_" + std::to_string(size.first) + "x" + std::to_string(size.second));
    EXPECT_TRUE(std::filesystem::exists(path));
    f->DestroyWindow();
    frame_ = nullptr;
  }
}

TEST_F(FrameWindowTest, RightBarsTakeTheHeightBetweenEarlierTopAndBottomBars) {
  CMainFrame* f = Open(480, 640);
  CControlBar* right = reinterpret_cast<CControlBar*>(&f->m_wndRightBar);
  f->ShowControlBar(right, TRUE, FALSE);
  CRect client;
  f->GetClientRect(&client);
  const CRect r = RectIn(f, right);
  const CRect menu = RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndMenuBar));
  const CRect general = RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndGeneralBar));
  const CRect coordinate = RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndCoordinateBar));
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.top, menu.bottom);       // the menu bar was made before it
  EXPECT_EQ(r.bottom, general.top);    // so was the general bar
  EXPECT_EQ(coordinate.right, r.left);  // the coordinate bar was made after it
  f->ShowControlBar(right, FALSE, FALSE);
  EXPECT_EQ(RectIn(f, reinterpret_cast<CWnd*>(&f->m_wndCoordinateBar)).right, client.right);
}

// The command bar's items lie side by side at their texts' widths: each
// shown item's text, drawn alone on the bar's face, is what the bar shows at
// the item's place, and no item covers another. A tap on "项目" opens its
// popup from that item.
TEST_F(FrameWindowTest, CommandBarShowsEachItemWholeAndTapOpensItsPopup) {
  for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    CMainFrame* f = Open(size.first, size.second);
    CCommandBar& bar = f->m_wndCommandBar;
    QWidget* barWidget = bar.GetWidget();
    CMenu* menu = bar.GetMenu();
    ASSERT_NE(menu, nullptr);
    const QImage shot = barWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Shot(&bar, "command_bar_" + std::to_string(size.first));
    std::vector<QRect> shown;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
      auto* item = barWidget->findChild<QAbstractButton*>(QStringLiteral("commandbar%1").arg(i));
      ASSERT_NE(item, nullptr);
      if (item->isHidden()) continue;
      const QRect r = item->geometry();
      EXPECT_TRUE(barWidget->rect().contains(r)) << i;
      for (const QRect& other : shown) EXPECT_FALSE(other.intersects(r)) << "item " << i << " covers another";
      shown.push_back(r);
      CString text;
      menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      QImage alone(r.size(), QImage::Format_RGB32);
      alone.fill(platform::ColorToQRgb(GetSysColor(COLOR_BTNFACE)));
      {
        QPainter p(&alone);
        p.setFont(item->font());
        p.setPen(QColor::fromRgb(platform::ColorToQRgb(GetSysColor(COLOR_BTNTEXT))));
        p.drawText(alone.rect().adjusted(CCommandBar::kItemPadding, 0, 0, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdU16String(text.GetString()));
      }
      EXPECT_EQ(shot.copy(r), alone) << "item " << i << " is not shown whole";
    }
    // Beside the close button at the bar's right end, three two-character
    // items at least fit even the small screen.
    EXPECT_GE(shown.size(), size.first > 240 ? 7u : 3u);
    const std::vector<CRect> listed = bar.ItemRects();
    ASSERT_EQ(listed.size(), 12u);

    CString first;
    POINT at{};
    UINT flags = 0;
    auto old = platform::SetPopupMenuRunner([&](CMenu& popup, POINT p, UINT f, CWnd*) -> UINT {
      popup.GetMenuString(0, first, MF_BYPOSITION);
      at = p;
      flags = f;
      return 0;
    });
    auto* project = barWidget->findChild<QAbstractButton*>(QStringLiteral("commandbar1"));
    QTest::mouseClick(project, Qt::LeftButton);
    platform::SetPopupMenuRunner(old);
    EXPECT_EQ(first, CString(u"项目管理"));
    CRect barRect;
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(at.x, barRect.left + listed[1].left) << "the popup starts at its item";
    // The bar lies along the bottom of the screen: the popup opens upwards.
    EXPECT_EQ(at.y, barRect.top);
    EXPECT_EQ(flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN), static_cast<UINT>(TPM_BOTTOMALIGN));
    f->DestroyWindow();
    frame_ = nullptr;
  }
}

TEST_F(FrameWindowTest, MainMenuHasTwelvePopupsAndGreysWhatNobodyHandles) {
  CMainFrame* f = Open(480, 640);
  CMenu* menu = f->m_wndCommandBar.GetMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 12);
  const char16_t* names[] = {u"关于", u"项目", u"仪器", u"校正", u"测量", u"配置",
                             u"工具", u"键入", u"测量", u"测量", u"视图", u"要素"};
  for (int i = 0; i < 12; ++i) {
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(names[i])) << i;
  }
  auto enabled = [f](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(f);
    return ui.m_bEnabled;
  };
  EXPECT_TRUE(enabled(ID_PROJECT_MANAGE));
  EXPECT_TRUE(enabled(ID_COORDINATE_CONVERT));
  EXPECT_FALSE(enabled(ID_SURVEY));  // a survey needs a project and a receiver
  EXPECT_TRUE(enabled(32883));    // zoom in: the view's own command
  EXPECT_FALSE(enabled(32999));   // nobody handles it
}

TEST_F(FrameWindowTest, EnglishMenuLeavesOutItemsWithoutEnglishText) {
  RegisterShellResources(LANG_EN_GB);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  CString text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString(u"About"));
  CMenu* adjust = menu.GetSubMenu(3);
  ASSERT_NE(adjust, nullptr);
  for (int i = 0; i < adjust->GetMenuItemCount(); ++i) EXPECT_NE(adjust->GetMenuItemID(i), 32985u);
  RegisterShellResources(LANG_ZH_CN);
}

}  // namespace
