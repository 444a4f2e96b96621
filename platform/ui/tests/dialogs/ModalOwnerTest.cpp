// The owner of a modal dialog opened without a parent: the main window's
// window in front, as the platform picks it. When such a dialog (the
// on-screen keyboard, a message) closes, the dialog it was opened from is
// active again and takes the keys typed next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "dialogs/MainWindowFixture.h"
#include "dialogs/Templates.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

void ModalOwnerInModal(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

CString TextOf(CWnd* w) {
  CString s;
  w->GetWindowText(s);
  return s;
}

class ModalOwner : public uitest::MainWindowTest {
 protected:
  ModalOwner() : MainWindowTest(u"modal owner") {}
};

// What the user meets when a parentless dialog opened over a dialog's box
// closes again.
struct Seen {
  bool frontDisabled = false;  // while the parentless dialog was open
  bool mainDisabled = false;
  bool active = false;  // afterwards
  bool focus = false;
  CString typed;
};

// Runs the dialog with the box 1002 focused, opens a parentless dialog over
// it (as the keyboard and message boxes open) and closes it; then types "ab"
// on the hardware keys into whatever has the focus.
Seen OverAndBack(CWnd* main) {
  CDialog front(uitest::kDdxDialog);
  Seen seen;
  ModalOwnerInModal([&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &front; });
    CWnd* edit = front.GetDlgItem(1002);
    edit->SetFocus();
    uitest::PumpUntil([&] { return CWnd::GetFocus() == edit; });
    CDialog over(uitest::kPlainDialog);
    ModalOwnerInModal([&] {
      uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &over; });
      seen.frontDisabled = !front.IsWindowEnabled();
      seen.mainDisabled = main && !main->IsWindowEnabled();
      over.EndDialog(IDOK);
    });
    over.DoModal();
    seen.active = uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &front; }, 2000);
    seen.focus = uitest::PumpUntil([&] { return CWnd::GetFocus() == edit; }, 2000);
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClicks(focus, "ab");
    seen.typed = TextOf(edit);
    front.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(front.DoModal(), IDCANCEL);
  return seen;
}

TEST_F(ModalOwner, TheDialogUnderAParentlessOneIsActiveAgainWhenItClosesAndTakesTyping) {
  const Seen seen = OverAndBack(&main_);
  EXPECT_TRUE(seen.frontDisabled) << "the dialog in front owns the parentless one";
  EXPECT_TRUE(seen.mainDisabled);
  EXPECT_TRUE(seen.active) << "the dialog is active again";
  EXPECT_TRUE(seen.focus) << "its box has the focus again";
  EXPECT_EQ(seen.typed, CString(u"ab"));
  EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &main_; }, 2000));
  EXPECT_TRUE(main_.IsWindowEnabled());
}

// Opened while the main window itself is in front, it is the owner, as before.
TEST_F(ModalOwner, AParentlessDialogOverTheMainWindowGivesTheMainWindowBack) {
  CDialog over(uitest::kPlainDialog);
  bool mainDisabled = false;
  ModalOwnerInModal([&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &over; });
    mainDisabled = !main_.IsWindowEnabled();
    over.EndDialog(IDOK);
  });
  EXPECT_EQ(over.DoModal(), IDOK);
  EXPECT_TRUE(mainDisabled);
  EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &main_; }, 2000));
  EXPECT_TRUE(main_.IsWindowEnabled());
}

// Without a main window (a test, a helper program) a parentless dialog has
// no owner; when it closes, the window that was in front before it is in
// front again, with its box's focus, as the window system does.
TEST(ModalWithoutOwner, TheWindowInFrontBeforeItIsActiveAgainWhenItCloses) {
  uitest::EnsureApp();
  uitest::RegisterTestTemplates();
  ASSERT_EQ(AfxGetMainWnd(), nullptr);
  const Seen seen = OverAndBack(nullptr);
  EXPECT_FALSE(seen.frontDisabled) << "nothing owns it";
  EXPECT_TRUE(seen.active);
  EXPECT_TRUE(seen.focus);
  EXPECT_EQ(seen.typed, CString(u"ab"));
}

}  // namespace
