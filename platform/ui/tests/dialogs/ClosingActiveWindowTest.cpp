// When the active window closes (hidden, destroyed, ended), the window
// system makes the window behind it active: its owner, or without one the
// program's window that was last in front. The focus returns to the control
// that had it there, so the hardware keys reach that control at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <memory>

#include "dialogs/Templates.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

enum class ClosingWay { Hide, Destroy, EndDialog };

const char* ClosingNameOf(ClosingWay how) {
  switch (how) {
    case ClosingWay::Hide:
      return "ShowWindow(SW_HIDE)";
    case ClosingWay::Destroy:
      return "DestroyWindow";
    case ClosingWay::EndDialog:
      return "EndDialog";
  }
  return "?";
}

void ClosingCloseDialog(CDialog& dlg, ClosingWay how) {
  switch (how) {
    case ClosingWay::Hide:
      dlg.ShowWindow(SW_HIDE);
      break;
    case ClosingWay::Destroy:
      dlg.DestroyWindow();
      break;
    case ClosingWay::EndDialog:
      dlg.EndDialog(IDOK);
      break;
  }
}

CString ClosingTextOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

// A top-level window with an edit box, as a program's main window.
struct ClosingWindow {
  explicit ClosingWindow(int left) {
    EXPECT_TRUE(frame.CreateEx(0, nullptr, u"window", WS_POPUP | WS_VISIBLE, RECT{left, 0, left + 200, 200}, nullptr, 0));
    EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 10, 150, 40}, &frame, 1));
  }
  ~ClosingWindow() { frame.DestroyWindow(); }

  // Makes the window active with its box focused.
  void Focus() {
    frame.SetActiveWindow();
    edit.SetFocus();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &frame && CWnd::GetFocus() == &edit; }));
  }

  // The window is active again, its box has the focus, and a key sent to the
  // program (not to the box) is typed into it.
  void ExpectKeysReachIt(const char* how) {
    SCOPED_TRACE(how);
    EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &frame; }, 2000))
        << "the window behind is not active";
    EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &edit; }, 2000))
        << "its box has not the focus again";
    QWindow* keys = QGuiApplication::focusWindow();
    ASSERT_NE(keys, nullptr) << "no window takes the keys";
    edit.SetWindowText(u"");
    QTest::keyClick(keys, 'x');
    EXPECT_EQ(ClosingTextOf(edit), CString(u"x"));
  }

  CWnd frame;
  CEdit edit;
};

class ClosingActiveWindow : public ::testing::TestWithParam<ClosingWay> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::RegisterTestTemplates();
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
  }
};

TEST_P(ClosingActiveWindow, TheOwnerOfAModelessDialogIsActiveAgainWithItsFocus) {
  ClosingWindow owner(0);
  owner.Focus();
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(uitest::kPlainDialog, &owner.frame));
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }));

  ClosingCloseDialog(dlg, GetParam());
  owner.ExpectKeysReachIt(ClosingNameOf(GetParam()));
}

// Without an owner, the window that was last in front of the others.
TEST_P(ClosingActiveWindow, WithoutOwnerTheWindowLastInFrontIsActiveAgain) {
  for (int lastInFront : {0, 1}) {
    SCOPED_TRACE(lastInFront);
    ClosingWindow windows[2] = {ClosingWindow(0), ClosingWindow(240)};
    windows[1 - lastInFront].Focus();
    windows[lastInFront].Focus();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(uitest::kPlainDialog, nullptr));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }));

    ClosingCloseDialog(dlg, GetParam());
    windows[lastInFront].ExpectKeysReachIt(ClosingNameOf(GetParam()));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingActiveWindow, ::testing::Values(ClosingWay::Hide, ClosingWay::Destroy, ClosingWay::EndDialog),
                         [](const auto& info) {
                           switch (info.param) {
                             case ClosingWay::Hide:
                               return std::string("Hidden");
                             case ClosingWay::Destroy:
                               return std::string("Destroyed");
                             case ClosingWay::EndDialog:
                               return std::string("Ended");
                           }
                           return std::string("Other");
                         });

// A window hidden while a window it owns is active: the owned window stays
// shown, and it stays the active one, its box keeping the keys.
TEST(ClosingActiveOwner, HidingTheOwnerOfTheActiveWindowLeavesItActive) {
  uitest::EnsureApp();
  uitest::RegisterTestTemplates();
  ClosingWindow other(240), owner(0);
  other.Focus();
  owner.Focus();
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(uitest::kPlainDialog, &owner.frame));
  CEdit box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{4, 4, 100, 30}, &dlg, 7));
  dlg.ShowWindow(SW_SHOW);
  box.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg && CWnd::GetFocus() == &box; }));

  owner.frame.ShowWindow(SW_HIDE);
  ASSERT_TRUE(dlg.IsWindowVisible());
  // An activation asked for comes through the window system's queue.
  EXPECT_FALSE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() != &dlg; }, 300))
      << "the activation left the owned window that stays shown";
  EXPECT_EQ(CWnd::GetFocus(), &box);
  dlg.DestroyWindow();
}

// A plain top-level window without owner, closed while it is active.
TEST(ClosingActiveTopLevel, TheOtherTopLevelWindowIsActiveAgain) {
  uitest::EnsureApp();
  for (bool destroy : {false, true}) {
    ClosingWindow first(0);
    first.Focus();
    CWnd second;
    ASSERT_TRUE(second.CreateEx(0, nullptr, u"second", WS_POPUP | WS_VISIBLE, RECT{240, 0, 440, 200}, nullptr, 0));
    second.SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &second; }));
    if (destroy)
      second.DestroyWindow();
    else
      second.ShowWindow(SW_HIDE);
    first.ExpectKeysReachIt(destroy ? "DestroyWindow" : "ShowWindow(SW_HIDE)");
    second.DestroyWindow();
  }
}

}  // namespace
