// Work types as the surveyor switches them: which bars each shows, hides or
// leaves alone, the soft-key menu bar it pushes in place of the command
// bar's menu, the "返回" history, the top bar's compensation icon, and the
// view told of every switch. Pictures of the four soft-key menus open at
// both screens in Chinese and English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "platform/StringTable.h"
#include "project/Project.h"
#include "res/ShellResources.h"
#include "shell/FrameBars.h"
#include "shell/MainFrame.h"
#include "shell/SoftKeyMenuBar.h"
#include "support/UiHarness.h"

namespace {

// A window in the view's place that records the view commands it is sent.
class ViewRecorder : public CWnd {
 public:
  ViewRecorder() { CreateEx(0, nullptr, u"view", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }
  ~ViewRecorder() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VIEW_COMMAND) {
      commands.emplace_back(lParam, wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<LPARAM, WPARAM>> commands;
};

class WorkTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    RegisterShellResources(LANG_ZH_CN);
  }
  void TearDown() override {
    Close();
    RegisterShellResources(LANG_ZH_CN);
    uitest::UseScreen(480, 640);
  }
  CMainFrame& Open(int width = 480, int height = 640) {
    uitest::UseScreen(width, height);
    frame_ = new CMainFrame;
    EXPECT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED));
    // The test drives the frame; no project choice on the first tick.
    frame_->KillTimer(TIMER_HEARTBEAT);
    frame_->KillTimer(TIMER_KEEP_AWAKE);
    frame_->m_nStartTicks = 11;
    frame_->ShowWindow(SW_SHOW);
    frame_->RecalcLayout();
    view_ = std::make_unique<ViewRecorder>();
    frame_->m_hWndView = view_->GetSafeHwnd();
    return *frame_;
  }
  void Close() {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
    // Destroyed windows' widgets go on the next turn of the loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The twelve bars of the work types, in the order of the bar-state table.
  std::vector<CControlBar*> Bars() {
    CMainFrame& f = *frame_;
    auto bar = [](auto& b) { return static_cast<CControlBar*>(&b); };
    return {bar(f.m_wndMenuBar),          bar(f.m_wndTopBar),           bar(f.m_wndGeneralBar),
            bar(f.m_wndRightBar),         bar(f.m_wndRightStakeoutBar), bar(f.m_wndRightElectricToolBar),
            bar(f.m_wndExistingLineToolBar), bar(f.m_wndStakeoutPointBar), bar(f.m_wndStakeoutLineBar),
            bar(f.m_wndStakeoutCurveBar),  bar(f.m_wndStakeoutRoadBar),  bar(f.m_wndGIS_InformationBar)};
  }
  // The soft-key bar in front, or null.
  CWnd* SoftKeys() {
    CMainFrame& f = *frame_;
    if (f.m_arrMenuBar.GetSize() == 0) return nullptr;
    return CWnd::FromHandle(f.m_arrMenuBar[f.m_arrMenuBar.GetSize() - 1].hWnd);
  }
  UINT SoftKeyMenuId() {
    CMainFrame& f = *frame_;
    return f.m_arrMenuBar.GetSize() ? f.m_arrMenuBar[f.m_arrMenuBar.GetSize() - 1].nMenuId : 0;
  }
  QAbstractButton* SoftKey(int index) {
    CWnd* bar = SoftKeys();
    return bar ? bar->GetWidget()->findChild<QAbstractButton*>(QStringLiteral("softkey%1").arg(index)) : nullptr;
  }
  void SetDataMode(int mode) {
    DataOption option = frame_->m_Project.GetDataOption();
    option.Mode = mode;
    frame_->m_Project.SetDataOption(option);
  }

  CMainFrame* frame_ = nullptr;
  std::unique_ptr<ViewRecorder> view_;
};

// The Part's bar states: S shown, H hidden, K kept; columns 201, 30157, 130,
// 30159, 30160, 30358, 30374, 208, 30191, 30192, 30193, 30314.
struct Row {
  int type;
  int kind;
  const char* states;
};
const Row kRows[] = {
    {0, 0, "SHSHHHHHHHHH"},  {0, 3, "SHSHHHHHHHHH"},  {1, 0, "HSSSHKKHHHHH"},  {1, 7, "HSSSHKKHHHHH"},
    {11, 0, "HSHHHHHSHHHH"}, {12, 0, "HSHHSHHSHHHH"}, {12, 1, "HSHHSHHSHHHH"}, {13, 0, "HSHHSHHHSHHH"},
    {13, 1, "HSHHSHSHSHHH"}, {13, 2, "HSHHSHHHSHHH"}, {14, 0, "HSHHSHHHHSHH"}, {15, 2, "HSHHSHHSHHHH"},
    {15, 3, "HSHHSHHHSHHH"}, {15, 4, "HSHHSHHHHHSH"}, {15, 0, "HSHHSHHHHHSH"}, {16, 0, "HSHHSSKHSHHH"},
    {17, 0, "HSSHSHKHHHHH"}, {17, 1, "HSHHSHKSHHHH"}, {17, 2, "HSHHSHKHSHHH"}, {17, 3, "HSKHSHKKKHHH"},
    {20, 0, "HSHKHKKHHHHS"}, {21, 0, "HSHHSHHHSHHH"}, {22, 0, "HSHHHHHHSHHH"}, {2, 0, "HSHHSHHKKKKH"},
    {18, 5, "HSHHSHHKKKKH"}, {99, 0, "HSHHSHHKKKKH"},
};

TEST_F(WorkTypeTest, EveryRowOfTheBarStatesFromAllShownAndAllHidden) {
  CMainFrame& f = Open();
  const std::vector<CControlBar*> bars = Bars();
  for (const Row& row : kRows) {
    for (BOOL start : {TRUE, FALSE}) {
      SCOPED_TRACE(testing::Message() << "type " << row.type << " kind " << row.kind << " from all "
                                      << (start ? "shown" : "hidden"));
      for (CControlBar* bar : bars) f.ShowControlBar(bar, start, FALSE);
      const size_t before = view_->commands.size();
      EXPECT_EQ(f.SetWorkType(row.type, row.kind), 1);
      EXPECT_EQ(f.m_nWorkType, row.type);
      EXPECT_EQ(f.m_nWorkKind, row.kind);
      for (size_t i = 0; i < bars.size(); ++i) {
        const BOOL expected = row.states[i] == 'K' ? start : row.states[i] == 'S';
        EXPECT_EQ(bars[i]->IsVisible(), expected) << "bar column " << i << " (" << row.states[i] << ")";
      }
      // The view hears of the switch once, after the bars are set.
      ASSERT_EQ(view_->commands.size(), before + 1);
      EXPECT_EQ(view_->commands.back(), (std::pair<LPARAM, WPARAM>{VIEW_WORK_TYPE_CHANGED, 0}));
    }
  }
}

TEST_F(WorkTypeTest, EachWorkTypePushesItsSoftKeyMenuInPlaceOfTheCommandBar) {
  CMainFrame& f = Open();
  EXPECT_TRUE(f.m_wndCommandBar.IsVisible());
  struct Case {
    int type;
    int mode;
    UINT menu;
  };
  const Case cases[] = {{1, 0, 141},  {12, 0, 141}, {16, 0, 244}, {17, 0, 245}, {22, 0, 141},
                        {12, 2, 229}, {16, 2, 229}, {17, 2, 229}, {20, 2, 229}, {20, 1, 141}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " data mode " << c.mode);
    SetDataMode(c.mode);
    f.SetWorkType(c.type, 0);
    ASSERT_EQ(f.m_arrMenuBar.GetSize(), 1) << "the previous type's bar is taken away first";
    EXPECT_EQ(SoftKeyMenuId(), c.menu);
    CWnd* keys = SoftKeys();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->IsWindowVisible());
    EXPECT_FALSE(f.m_wndCommandBar.IsVisible());
    EXPECT_EQ(f.m_hCommandBar, keys->GetSafeHwnd());
    // The soft keys lie along the bottom; the view's bars end above them.
    CRect client, r;
    f.GetClientRect(&client);
    keys->GetWindowRect(&r);
    f.ScreenToClient(&r);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(r.Width(), client.Width());
  }
  // The main screen takes the soft keys away and gives the menu back.
  SetDataMode(0);
  const HWND last = SoftKeys()->GetSafeHwnd();
  f.SetWorkType(0, 0);
  EXPECT_EQ(f.m_arrMenuBar.GetSize(), 0);
  EXPECT_FALSE(::IsWindow(last)) << "the bar's window is destroyed, not left hidden";
  EXPECT_TRUE(f.m_wndCommandBar.IsVisible());
  EXPECT_EQ(f.m_hCommandBar, nullptr);
  // Nothing left to take away.
  EXPECT_FALSE(f.RemoveMenuBar());
}

TEST_F(WorkTypeTest, TheMenuBarIsAskedForAsTheControllerShellExpectsIt) {
  CMainFrame& f = Open();
  const SHMENUBARINFO info = SoftKeyMenuBarInfo(f.GetSafeHwnd(), 141);
  EXPECT_EQ(info.cbSize, 36u);
  EXPECT_EQ(info.hwndParent, f.GetSafeHwnd());
  EXPECT_EQ(info.dwFlags, 0x14u);
  EXPECT_EQ(info.nToolBarId, 141u);
  EXPECT_EQ(info.hInstRes, AfxGetInstanceHandle());
  EXPECT_EQ(info.nBmpId, 0);
  EXPECT_EQ(info.cBmpImages, 0);
  EXPECT_EQ(info.hwndMB, nullptr);
  EXPECT_EQ(info.clrBk, 0u);
  // A menu that is not there makes no bar and leaves the list alone.
  EXPECT_EQ(f.CreateMenuBar(4321), 1);
  EXPECT_EQ(f.m_arrMenuBar.GetSize(), 0);
  EXPECT_TRUE(f.m_wndCommandBar.IsVisible());
}

// A feature bar pushed over the work type's bar: removing it shows the one
// below again, which then takes the soft keys' place.
TEST_F(WorkTypeTest, RemovingTheNewestBarShowsTheOneBelow) {
  CMainFrame& f = Open();
  SetDataMode(2);
  f.SetWorkType(20, 0);
  const HWND features = SoftKeys()->GetSafeHwnd();
  f.CreateMenuBar(141);
  ASSERT_EQ(f.m_arrMenuBar.GetSize(), 2);
  const HWND top = SoftKeys()->GetSafeHwnd();
  EXPECT_EQ(f.m_hCommandBar, top);
  EXPECT_TRUE(f.RemoveMenuBar());
  EXPECT_FALSE(::IsWindow(top));
  EXPECT_EQ(f.m_hCommandBar, features);
  EXPECT_TRUE(::IsWindowVisible(features));
  EXPECT_FALSE(f.m_wndCommandBar.IsVisible());
  // Entries without a window are passed over and dropped.
  f.m_arrMenuBar.Add(MenuBarEntry{202, nullptr});
  EXPECT_TRUE(f.RemoveMenuBar());
  EXPECT_EQ(f.m_arrMenuBar.GetSize(), 0);
  EXPECT_FALSE(::IsWindow(features));
  EXPECT_TRUE(f.m_wndCommandBar.IsVisible());
}

TEST_F(WorkTypeTest, ReturnStepsBackFromMapToolsAndElseToTheMainScreen) {
  CMainFrame& f = Open();
  auto history = [&f] {
    std::vector<std::pair<int, int>> h;
    for (INT_PTR i = 0; i < f.m_arrWorkTypeHistory.GetSize(); ++i)
      h.emplace_back(f.m_arrWorkTypeHistory[i], f.m_arrWorkKindHistory[i]);
    return h;
  };
  auto tapReturn = [this] {
    QAbstractButton* key = SoftKey(1);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->text(), QStringLiteral("返回"));
    key->click();
    uitest::Pump(20);  // the key posts its command
  };
  EXPECT_EQ(f.PreviousWorkType(), 0) << "no history";
  EXPECT_EQ(f.m_nWorkType, 0);

  // Point survey, then a point picked on the map: "返回" goes back to the survey.
  f.SetWorkType(1, 0);
  f.SetWorkType(11, 0);
  tapReturn();
  EXPECT_EQ(f.m_nWorkType, 1);
  EXPECT_EQ(f.m_nPrevWorkType, 11);
  EXPECT_EQ(history(), (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(SoftKeyMenuId(), 141u);

  // With the one entry left, stepping back applies it again.
  EXPECT_EQ(f.PreviousWorkType(), 1);
  EXPECT_EQ(f.m_nWorkType, 1);
  EXPECT_EQ(history(), (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(f.m_arrMenuBar.GetSize(), 1);

  // A line computed on the map, from tower stakeout kind 2.
  f.SetWorkType(17, 2);
  f.SetWorkType(22, 0);
  EXPECT_TRUE(f.m_wndStakeoutLineBar.IsVisible());
  tapReturn();
  EXPECT_EQ(f.m_nWorkType, 17);
  EXPECT_EQ(f.m_nWorkKind, 2);
  EXPECT_EQ(SoftKeyMenuId(), 245u);
  EXPECT_EQ(history(), (std::vector<std::pair<int, int>>{{1, 0}, {17, 2}}));

  // Point stakeout: "返回" is the main screen, whatever came before.
  f.SetWorkType(12, 0);
  tapReturn();
  EXPECT_EQ(f.m_nWorkType, 0);
  EXPECT_EQ(f.m_arrMenuBar.GetSize(), 0);
  EXPECT_TRUE(f.m_wndMenuBar.IsVisible());
  EXPECT_EQ(history().back(), (std::pair<int, int>{0, 0}));
}

TEST_F(WorkTypeTest, TopBarIconIsSetOnlyWhenTheSwitchShowsTheTopBar) {
  CMainFrame& f = Open();
  WorkOption option = f.m_Project.GetWorkOption();
  option.CompensationType = 2;
  f.m_Project.SetWorkOption(option);
  f.m_wndTopBar.m_nCompensationType = -1;
  EXPECT_FALSE(f.m_wndTopBar.IsVisible());
  f.SetWorkType(1, 0);
  EXPECT_TRUE(f.m_wndTopBar.IsVisible());
  EXPECT_EQ(f.m_wndTopBar.m_nCompensationType, 2);
  option.CompensationType = 1;
  f.m_Project.SetWorkOption(option);
  f.SetWorkType(12, 0);  // the top bar is up already
  EXPECT_EQ(f.m_wndTopBar.m_nCompensationType, 2);
  f.SetWorkType(0, 0);
  EXPECT_FALSE(f.m_wndTopBar.IsVisible());
  f.SetWorkType(16, 0);
  EXPECT_EQ(f.m_wndTopBar.m_nCompensationType, 1);
}

// Every switch used to hide the previous soft-key bar and make a new one.
TEST_F(WorkTypeTest, AHundredSwitchesLeaveNoWindowBehind) {
  CMainFrame& f = Open();
  f.SetWorkType(1, 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const qsizetype widgets = QApplication::allWidgets().size();
  const int types[] = {12, 13, 0, 16, 17, 1, 22, 11, 20, 14};
  for (int i = 0; i < 100; ++i) f.SetWorkType(types[i % 10], i % 3);
  f.SetWorkType(1, 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  EXPECT_EQ(f.m_arrMenuBar.GetSize(), 1);
  EXPECT_EQ(f.m_arrWorkTypeHistory.GetSize(), 102);
  EXPECT_EQ(f.m_arrWorkKindHistory.GetSize(), 102);
}

// The four menus in both languages: the left key's popup as the Part lists
// it, the right key "返回"; each popup opened by a tap and pictured over the
// frame at both screens.
TEST_F(WorkTypeTest, SoftKeyMenusOpenAsListedInBothLanguagesAndScreens) {
  const char16_t* sep = u"-";
  struct Menu {
    UINT id;
    int type;
    int mode;
    std::vector<const char16_t*> zh, en;
  };
  const std::vector<Menu> menus = {
      {141, 1, 0, {u"记录", u"地形点", u"控制点", u"快速点", sep, u"连续点", sep, u"查看", u"返回"},
       {u"Record", u"Landform Point", u"Control Point", u"Quick Point", sep, u"Continue Point", sep, u"Look Over",
        u"Esc"}},
      {229, 12, 2, {u"要素", u"新建", sep, u"查看", sep, u"设置", u"返回"},
       {u"Feature", u"New", sep, u"Look Over", sep, u"Setting", u"Esc"}},
      {244, 16, 0, {u"记录", u"地形点", u"控制点", u"快速点", sep, u"连续点", sep, u"偏移点", sep, u"查看", u"返回"},
       {u"Record", u"Landform Point", u"Control Point", u"Quick Point", sep, u"Continue Point", sep,
        u"Offset Point", sep, u"Look Over", u"Esc"}},
      {245, 17, 0, {u"记录", u"地形点", u"控制点", u"快速点", sep, u"连续点", sep, u"查看", u"返回"},
       {u"Record", u"Landform Point", u"Control Point", u"Quick Point", sep, u"Continue Point", sep, u"Look Over",
        u"Esc"}},
  };
  const std::vector<std::vector<UINT>> ids = {
      {32873, 32874, 32875, 0, 32876, 0, 32866},
      {32981, 0, 32982, 0, 32945},
      {32873, 32874, 32875, 0, 32876, 0, 32933, 0, 32866},
      {32873, 32874, 32875, 0, 32876, 0, 32866},
  };
  for (UINT language : {LANG_ZH_CN, LANG_EN_GB}) {
    RegisterShellResources(language);
    for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
      CMainFrame& f = Open(size.first, size.second);
      for (size_t m = 0; m < menus.size(); ++m) {
        const Menu& menu = menus[m];
        const std::vector<const char16_t*>& texts = language == LANG_EN_GB ? menu.en : menu.zh;
        SCOPED_TRACE(testing::Message() << "menu " << menu.id << " language " << language << " at "
                                        << size.first);
        SetDataMode(menu.mode);
        f.SetWorkType(menu.type, 0);
        ASSERT_EQ(SoftKeyMenuId(), menu.id);
        QAbstractButton* left = SoftKey(0);
        QAbstractButton* right = SoftKey(1);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->text(), QString::fromStdU16String(texts.front()));
        EXPECT_EQ(right->text(), QString::fromStdU16String(texts.back()));
        CMenu* loaded = SHGetMenuBarMenu(SoftKeys()->GetSafeHwnd());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetMenuItemID(1), 32781u);
        CMenu* popup = loaded->GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetMenuItemCount(), static_cast<int>(ids[m].size()));
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
          EXPECT_EQ(popup->GetMenuItemID(i), ids[m][i]) << i;
          EXPECT_EQ((popup->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) != 0, ids[m][i] == 0) << i;
        }

        // Tap the left key: the popup opens upwards from the bar; picture it
        // over the frame, read its items, and close it.
        QStringList shown;
        QRect popupRect;
        bool opened = false;
        const std::string name = "softkey_menu_" + std::to_string(menu.id) + "_" + std::to_string(language) + "_" +
                                 std::to_string(size.first) + "x" + std::to_string(size.second);
        QWidget* frameWidget = f.GetWidget();
        std::function<void()> watch = [&] {
          auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!open) {
            QTimer::singleShot(10, watch);
            return;
          }
          opened = true;
          for (QAction* a : open->actions()) shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
          popupRect = QRect(frameWidget->mapFromGlobal(open->geometry().topLeft()), open->size());
          QPixmap picture = frameWidget->grab();
          {
            QPainter p(&picture);
            p.drawPixmap(popupRect.topLeft(), open->grab());
          }
          picture.save(QString::fromStdString(uitest::Screenshot(nullptr, name)));
          open->close();
        };
        QTimer::singleShot(0, watch);
        left->click();
        ASSERT_TRUE(uitest::PumpUntil([&] { return opened; }));
        QStringList expected;
        for (size_t i = 1; i + 1 < texts.size(); ++i) expected << QString::fromStdU16String(texts[i]);
        EXPECT_EQ(shown, expected);
        CRect bar;
        SoftKeys()->GetWindowRect(&bar);
        f.ScreenToClient(&bar);
        EXPECT_EQ(popupRect.bottom() + 1, bar.top) << "the popup stands on the bar";
        EXPECT_GE(popupRect.left(), 0);
        EXPECT_LE(popupRect.right(), size.first - 1);
      }
      SetDataMode(0);
      Close();
    }
  }
}

}  // namespace
