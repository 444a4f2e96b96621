// The focus of a window that is not active: SetFocus on one of its controls
// makes that control the window's focus, which it has once the window is
// active, as on the platform; and the control hears of it then.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

class CFocusEdit : public CEdit {
 public:
  int focused = 0;
  void OnSetFocus(CWnd* old) {
    ++focused;
    CEdit::OnSetFocus(old);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFocusEdit, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TEST(Focus, SetFocusInAnInactiveWindowArrivesWhenItIsActivated) {
  uitest::EnsureApp();
  CWnd dialog, other;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP | WS_VISIBLE, RECT{210, 0, 400, 200}, nullptr, 0));
  CFocusEdit first, second;
  ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 150, 40}, &dialog, 1));
  ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 50, 150, 80}, &dialog, 2));
  dialog.SetActiveWindow();
  first.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &first; }));

  // Another window comes to the front; the program moves the dialog's focus.
  other.SetActiveWindow();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &other; }));
  second.SetFocus();
  EXPECT_EQ(CWnd::GetActiveWindow(), &other) << "setting the focus does not activate the dialog";
  EXPECT_NE(CWnd::GetFocus(), &second);

  dialog.SetActiveWindow();
  EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &second; }))
      << "the control given the focus has it once its window is active";
  EXPECT_GE(second.focused, 1);
  other.DestroyWindow();
  dialog.DestroyWindow();
}

}  // namespace
