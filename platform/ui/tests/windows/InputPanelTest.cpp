// The shell's input panel at both controller screens: its keys reach the
// focused box as typed characters (Shift for one capital, the symbols
// layer, backspace, space, Enter on the dialog), the focus stays in the
// box, a modal dialog does not block it, SipGetInfo reports what is shown,
// it never covers the focused box, and its button shows only where a
// program without its own keyboard has a writable box in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/InputPanel.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kPanelDialog = 9710;
constexpr UINT kSoftKeyMenu = 9711;

// A tap as the pen gives it: press and release at the widget's centre,
// delivered to its window by the window system (so a modal dialog's
// blocking applies).
void Tap(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QWidget* top = w->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, w->rect().center()));
}

void TapKey(const std::string& name) {
  QWidget* key = platform::InputPanelKey(name);
  ASSERT_NE(key, nullptr) << "no key " << name;
  Tap(key);
}

QRect ScreenRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
QRect QRectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

struct Screen {
  int width, height;
};
const Screen kScreens[] = {{480, 640}, {240, 320}};

// A window of the work area's size with boxes where a test puts them.
class BoxWindow {
 public:
  BoxWindow() {
    const RECT area = platform::GetWorkArea();
    window.CreateEx(0, nullptr, u"boxes", WS_POPUP | WS_VISIBLE, area, nullptr, 0);
  }
  ~BoxWindow() {
    platform::ShowInputPanel(false);
    window.DestroyWindow();
  }
  CEdit& Add(const RECT& r, DWORD style = WS_BORDER | ES_AUTOHSCROLL) {
    boxes.push_back(std::make_unique<CEdit>());
    boxes.back()->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r, &window, 100 + static_cast<UINT>(boxes.size()));
    return *boxes.back();
  }
  bool Activate() {
    window.SetActiveWindow();
    return uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &window; });
  }
  CWnd window;
  std::vector<std::unique_ptr<CEdit>> boxes;
};

void UseScreen(const Screen& s) {
  uitest::EnsureApp();
  platform::SetScreenSize(s.width, s.height);
  SHInitExtraControls();
}

class InputPanel : public testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { UseScreen(GetParam()); }
  void TearDown() override {
    platform::ShowInputPanel(false);
    platform::SetOwnKeyboard(false);
    platform::SetScreenSize(480, 640);
  }
};

TEST_P(InputPanel, KeysTypeIntoTheFocusedBoxAndTheFocusStays) {
  BoxWindow w;
  const int k = platform::GetScreenScale();
  CEdit& first = w.Add(RECT{4, 4, 200 * k / 2, 4 + 20 * k});
  CEdit& second = w.Add(RECT{4, 40 * k, 200 * k / 2, 40 * k + 20 * k});
  ASSERT_TRUE(w.Activate());
  Tap(first.GetWidget());
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &first; }));
  ASSERT_TRUE(uitest::PumpUntil([] { return platform::InputPanelButtonShown(); })) << "no input-panel button";
  EXPECT_EQ(ScreenRect(platform::InputPanelButtonWindow()), QRectOf(platform::InputPanelButtonRect()));
  Tap(platform::InputPanelButtonWindow());
  ASSERT_TRUE(uitest::PumpUntil([] { return platform::InputPanelUp(); })) << "the button did not raise the panel";
  uitest::SaveScreenshot(platform::InputPanelWindow(), "input_panel_letters_" + std::to_string(GetParam().width));

  // Shift makes one capital; the symbols layer and back; digits in both.
  for (const char* key :
       {"p", "shift", "O", "l", "e", "space", "symbols", "&", "#", "symbols", "7", "backspace", "4", "1", ".", "-"})
    TapKey(key);
  CString text;
  first.GetWindowText(text);
  EXPECT_EQ(text, CString(u"pOle &#41.-"));
  EXPECT_EQ(CWnd::GetFocus(), &first) << "the panel took the focus";
  EXPECT_EQ(CWnd::GetActiveWindow(), &w.window);

  // The keys follow the focus to the next box the pen taps.
  Tap(second.GetWidget());
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &second; }));
  TapKey("9");
  second.GetWindowText(text);
  EXPECT_EQ(text, CString(u"9"));
  EXPECT_TRUE(platform::InputPanelUp());

  // The button lowers it again.
  Tap(platform::InputPanelButtonWindow());
  EXPECT_TRUE(uitest::PumpUntil([] { return !platform::InputPanelUp(); }));
}

// Enter reaches the dialog as the device's Enter does: its default button.
// The panel works in front of a modal dialog, which blocks other windows.
TEST_P(InputPanel, EnterOnAModalDialogPressesItsDefaultButton) {
  platform::RegisterDialogTemplate({kPanelDialog,
                                    u"输入",
                                    120,
                                    60,
                                    u"System",
                                    10,
                                    WS_POPUP | WS_CAPTION,
                                    {
                                        platform::EditText(1001, 4, 4, 100, 12),
                                        platform::DefPushButton(u"确定", IDOK, 4, 30, 50, 16),
                                        platform::PushButton(u"取消", IDCANCEL, 60, 30, 50, 16),
                                    }});
  CDialog dlg(kPanelDialog);
  CString typed;
  bool ran = false;
  QTimer::singleShot(0, qApp, [&] {
    ran = true;
    CWnd* box = dlg.GetDlgItem(1001);
    Tap(box->GetWidget());
    // Without a panel to type on the dialog ends unconfirmed.
    if (!uitest::PumpUntil([&] { return CWnd::GetFocus() == box && platform::InputPanelButtonShown(); }, 1000))
      return dlg.EndDialog(IDCANCEL);
    Tap(platform::InputPanelButtonWindow());
    if (!uitest::PumpUntil([] { return platform::InputPanelUp(); }, 1000)) return dlg.EndDialog(IDCANCEL);
    for (const char* key : {"4", "4", "1"}) TapKey(key);
    box->GetWindowText(typed);
    TapKey("enter");
    // An Enter that did not end it leaves it to the test's end.
    if (uitest::PumpUntil([&] { return !dlg.IsWindowVisible(); }, 1000)) return;
    dlg.EndDialog(IDCANCEL);
  });
  const INT_PTR result = dlg.DoModal();
  ASSERT_TRUE(ran);
  EXPECT_EQ(typed, CString(u"441"));
  EXPECT_EQ(result, IDOK) << "Enter did not end the dialog";
  // Nothing to type into in front any more: the panel and its button go.
  EXPECT_TRUE(uitest::PumpUntil([] { return !platform::InputPanelUp() && !platform::InputPanelButtonShown(); }));
}

TEST_P(InputPanel, SipGetInfoReportsThePanelShownAndItsRectangle) {
  BoxWindow w;
  const int k = platform::GetScreenScale();
  CEdit& box = w.Add(RECT{4, 4, 100 * k, 4 + 20 * k});
  ASSERT_TRUE(w.Activate());
  box.SetFocus();
  const SIZE screen = platform::GetScreenSize();
  const RECT work = platform::GetWorkArea();
  SIPINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(SipGetInfo(&info));
  EXPECT_EQ(info.fdwFlags, SIPF_DOCKED) << "down";
  // Down, it reports where it comes up: the foot of the work area.
  EXPECT_EQ(info.rcSipRect.bottom, work.bottom);
  EXPECT_EQ(info.rcSipRect.left, 0);
  EXPECT_EQ(info.rcSipRect.right, screen.cx);
  EXPECT_GT(info.rcSipRect.top, work.top);
  EXPECT_EQ(QRectOf(info.rcVisibleDesktop), QRectOf(work));

  for (auto [raise, lower] : {std::pair<std::function<void()>, std::function<void()>>{[] { SipShowIM(SIPF_ON); },
                                                                                      [] { SipShowIM(SIPF_OFF); }},
                              {[&] { SHSipPreference(w.window.m_hWnd, SIP_UP); },
                               [&] { SHSipPreference(w.window.m_hWnd, SIP_FORCEDOWN); }}}) {
    raise();
    ASSERT_TRUE(uitest::PumpUntil([] { return platform::InputPanelUp(); }));
    ASSERT_TRUE(SipGetInfo(&info));
    EXPECT_EQ(info.fdwFlags, SIPF_ON | SIPF_DOCKED);
    EXPECT_EQ(QRectOf(info.rcSipRect), ScreenRect(platform::InputPanelWindow())) << "the panel's real place";
    EXPECT_EQ(info.rcSipRect.bottom, work.bottom) << "docked above the soft-key bar's strip";
    EXPECT_EQ(info.rcVisibleDesktop.top, work.top);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, info.rcSipRect.top);
    lower();
    ASSERT_TRUE(uitest::PumpUntil([] { return !platform::InputPanelUp(); }));
    ASSERT_TRUE(SipGetInfo(&info));
    EXPECT_EQ(info.fdwFlags, SIPF_DOCKED);
  }
}

// Boxes at the top, just above the panel, at the foot, and one taller than
// the room either way: the panel never lies over the focused one.
TEST_P(InputPanel, NeverCoversTheFocusedBox) {
  BoxWindow w;
  const RECT work = platform::GetWorkArea();
  const int k = platform::GetScreenScale();
  const int height = work.bottom - work.top;
  const int panelTop = platform::InputPanelRect().top - work.top;  // in the window
  struct Case {
    const char* name;
    RECT r;
  };
  const Case cases[] = {
      {"top", RECT{4, 2, 100 * k, 2 + 14 * k}},
      {"above the panel", RECT{4, panelTop - 14 * k, 100 * k, panelTop}},
      {"across the panel's top", RECT{104 * k, panelTop - 6 * k, 200 * k, panelTop + 8 * k}},
      {"at the foot", RECT{4, height - 16 * k, 100 * k, height - 2}},
      // Across both places the panel may take, yet shorter than the room above it.
      {"tall", RECT{204 * k, 49 * k, 236 * k, 199 * k}},
  };
  for (const Case& c : cases) w.Add(c.r, WS_BORDER | ES_MULTILINE);
  ASSERT_TRUE(w.Activate());
  SipShowIM(SIPF_ON);
  const QPoint home = w.window.GetWidget()->pos();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    CEdit& box = *w.boxes[i];
    Tap(box.GetWidget());
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &box; }))
        << "the tap did not reach the box"
        << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
        << " " << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle()) : "noactive")
        << " box at " << ScreenRect(box.GetWidget()).top() << " panel "
        << ScreenRect(platform::InputPanelWindow()).top() << " window " << w.window.GetWidget()->pos().y();
    ASSERT_TRUE(uitest::PumpUntil([&] {
      return platform::InputPanelUp() &&
             !ScreenRect(platform::InputPanelWindow()).intersects(ScreenRect(box.GetWidget()));
    })) << "the panel at "
        << platform::InputPanelRect().top << " covers the box";
    const QRect shown = ScreenRect(box.GetWidget());
    EXPECT_GE(shown.top(), 0) << "the box went off the screen";
    EXPECT_LE(shown.bottom(), platform::GetScreenSize().cy);
    EXPECT_GE(w.window.GetWidget()->y(), work.top) << "the window went up over the title bar";
    TapKey("7");
    CString text;
    box.GetWindowText(text);
    EXPECT_EQ(text, CString(u"7"));
  }
  // The window that moved for the tall box goes back with the panel.
  SipShowIM(SIPF_OFF);
  EXPECT_TRUE(uitest::PumpUntil([&] { return w.window.GetWidget()->pos() == home; }));
}

// A box in the way of both places of the panel, in windows put where a
// program puts them: a window below the work area's top goes up as far as
// its top stays in the work area, a window over the title bar as far as the
// box's top stays on the screen; a box the window can move neither way far
// enough leaves the window where it is, the panel at the foot.
TEST_P(InputPanel, AWindowMovesForABoxInTheWayOfBothNoFurtherThanItMay) {
  const int k = platform::GetScreenScale();
  const RECT work = platform::GetWorkArea();
  const SIZE screen = platform::GetScreenSize();
  const QRect foot = QRectOf(platform::InputPanelRect());  // where it comes up
  struct Case {
    const char* name;
    int windowTop;         // on the screen
    int boxTop, boxBottom;  // on the screen
    int movedUp;           // how far the window goes
  };
  const Case cases[] = {
      {"below the work area's top", work.top + 10 * k, work.top + 20 * k, foot.top() + 6 * k, 6 * k},
      {"over the title bar", 0, 40 * k, foot.top() + 20 * k, 20 * k},
      {"as tall as the work area", work.top, work.top + 2 * k, foot.top() + 10 * k, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"boxes", WS_POPUP | WS_VISIBLE, RECT{0, c.windowTop, screen.cx, work.bottom},
                                nullptr, 0));
    CEdit box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE,
                           RECT{4, c.boxTop - c.windowTop, 100 * k, c.boxBottom - c.windowTop}, &window, 1));
    window.SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &window; }));
    SipShowIM(SIPF_ON);
    Tap(box.GetWidget());
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &box; })) << "the tap did not reach the box";
    const int expected = c.windowTop - c.movedUp;
    EXPECT_TRUE(uitest::PumpUntil([&] {
      return platform::InputPanelUp() && window.GetWidget()->y() == expected &&
             ScreenRect(platform::InputPanelWindow()) == foot;
    })) << "the window at " << window.GetWidget()->y() << ", not " << expected << "; the panel at "
        << ScreenRect(platform::InputPanelWindow()).top() << ", not at the foot " << foot.top();
    const QRect shown = ScreenRect(box.GetWidget());
    EXPECT_GE(shown.top(), 0) << "the box went off the screen";
    if (c.movedUp > 0) EXPECT_FALSE(shown.intersects(foot)) << "the panel covers the box";
    SipShowIM(SIPF_OFF);
    EXPECT_TRUE(uitest::PumpUntil([&] { return window.GetWidget()->y() == c.windowTop; })) << "the window stayed moved";
    window.DestroyWindow();
  }
}

TEST_P(InputPanel, TheButtonShowsWhereAProgramWithoutItsOwnKeyboardHasAWritableBoxInFront) {
  const int k = platform::GetScreenScale();
  struct Case {
    const char* name;
    DWORD style;
    bool disabled, ownKeyboard;
    bool shown;
  };
  const Case cases[] = {
      {"a writable box", WS_BORDER, false, false, true},
      {"a read-only box", WS_BORDER | ES_READONLY, false, false, false},
      {"a disabled box", WS_BORDER, true, false, false},
      {"the program's own keyboard", WS_BORDER, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetOwnKeyboard(c.ownKeyboard);
    BoxWindow w;
    CEdit& box = w.Add(RECT{4, 4, 100 * k, 4 + 14 * k}, c.style);
    if (c.disabled) box.EnableWindow(FALSE);
    ASSERT_TRUE(w.Activate());
    // Nothing but the event loop turns: the answer settles at once.
    uitest::Pump(50);
    EXPECT_EQ(platform::InputPanelButtonShown(), c.shown);
  }
  platform::SetOwnKeyboard(false);
}

// A soft-key bar made with SHCMBF_HIDESIPBUTTON says its window has no
// input-panel button; without it the bar leaves the button's square free.
TEST_P(InputPanel, ASoftKeyBarHidesTheButtonOrLeavesItRoom) {
  const int k = platform::GetScreenScale();
  platform::RegisterMenuTemplate({kSoftKeyMenu, {{u"确定", IDOK, {}}, {u"取消", IDCANCEL, {}}}});
  for (const DWORD flags : {DWORD{SHCMBF_HMENU}, DWORD{SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON}}) {
    const bool hides = (flags & SHCMBF_HIDESIPBUTTON) != 0;
    SCOPED_TRACE(hides ? "hidden" : "shown");
    CWnd window;
    const SIZE s = platform::GetScreenSize();
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"full", WS_POPUP | WS_VISIBLE, RECT{0, 0, s.cx, s.cy}, nullptr, 0));
    CEdit box;
    box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{4, 40 * k, 100 * k, 54 * k}, &window, 1);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window.m_hWnd;
    info.dwFlags = flags;
    info.nToolBarId = kSoftKeyMenu;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    window.SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &window; }));
    uitest::Pump(50);
    EXPECT_EQ(platform::InputPanelButtonShown(), !hides);
    const QRect button = QRectOf(platform::InputPanelButtonRect());
    QWidget* bar = CWnd::FromHandle(info.hwndMB)->GetWidget();
    for (QWidget* key : bar->findChildren<QWidget*>()) {
      if (!key->isVisible()) continue;
      if (!hides) EXPECT_FALSE(ScreenRect(key).intersects(button)) << "a soft key lies under the button";
    }
    window.DestroyWindow();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, InputPanel, testing::ValuesIn(kScreens), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
