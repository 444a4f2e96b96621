// The keyboard at a dialog's opening: the first focus a dialog gives (its
// first tab stop, or the control its OnInitDialog focuses) opens the
// keyboard of a keyboard box once the dialog is shown, and nothing for a
// read-only box, a button, or a dialog that focuses nothing; the focus that
// comes back when that keyboard closes opens no second one. And the harness
// answers that keyboard for the tests that do not mean to type there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "HostDialog.h"
#include "common/KeyboardExchange.h"
#include "support/UiHarness.h"

namespace {

using uitest::CHostDlg;

// The host dialog's first focus: the first tab stop (TRUE returned, focus
// 0), or the given control focused by the dialog itself (FALSE returned), or
// nothing at all (FALSE returned, focus -1).
class COpeningFocusDlg : public CHostDlg {
 public:
  explicit COpeningFocusDlg(int focus) : focus_(focus) {}
  BOOL OnInitDialog() override {
    CHostDlg::OnInitDialog();
    if (focus_ == 0) return TRUE;
    if (focus_ > 0) GotoDlgCtrl(GetDlgItem(focus_));
    return FALSE;
  }

 private:
  int focus_;
};

TEST(OpeningKeyboard, TheFirstFocusOpensTheKeyboardOfAKeyboardBoxOnly) {
  struct Case {
    const char* name;
    int focus;
    int keyboards;  // opened as the dialog came up
    BOOL numberOnly;
    int focusedAfter;  // the control with the focus once the dialog is in front
  };
  const Case cases[] = {
      {"first tab stop, a letter box", 0, 1, FALSE, uitest::kCharEdit},
      {"a number box focused by the dialog", uitest::kNumberEdit, 1, TRUE, uitest::kNumberEdit},
      {"a read-only box focused by the dialog", uitest::kReadOnlyEdit, 0, FALSE, uitest::kReadOnlyEdit},
      {"a button focused by the dialog", uitest::kBigButton, 0, FALSE, uitest::kBigButton},
      {"no control focused", -1, 0, FALSE, 0},
  };
  uitest::EnsureApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::KeepOpeningKeyboard keep;
    COpeningFocusDlg host(c.focus);
    int opened = 0;
    bool dialogShown = true, opening = true;
    BOOL numberOnly = -1;
    CString typedText;
    // Each keyboard is answered with Cancel once it is in front.
    uitest::KeyboardWatch watch([&](CInputDlg* kb) {
      ++opened;
      dialogShown = dialogShown && host.IsWindowVisible();
      opening = opening && OpeningKeyboard() == kb;
      numberOnly = kb->numberOnly;
      uitest::Click(kb, IDCANCEL);
    });
    bool back = false;
    int focused = -1;
    QTimer::singleShot(0, qApp, [&] {
      // In front with no keyboard over it: any keyboard came and went first,
      // and the focus it gave back did not bring another.
      back = uitest::PumpUntil([&] {
        return host.IsWindowVisible() && CWnd::GetActiveWindow() == &host && !uitest::ActiveKeyboard() &&
               watch.Openings() == c.keyboards;
      });
      CWnd* f = CWnd::GetFocus();
      focused = f && f->GetParent() == &host ? f->GetDlgCtrlID() : 0;
      uitest::Click(&host, IDCANCEL);
    });
    host.DoModal();
    EXPECT_TRUE(back);
    EXPECT_EQ(opened, c.keyboards);
    if (c.keyboards > 0) {
      EXPECT_TRUE(dialogShown) << "the keyboard came up before its dialog was shown";
      EXPECT_TRUE(opening) << "the keyboard is not told as the dialog's opening one";
      EXPECT_EQ(numberOnly, c.numberOnly);
    }
    if (c.focusedAfter) {
      EXPECT_EQ(focused, c.focusedAfter) << "the focus is not back on the first control";
    }
  }
}

// A test that opens a dialog without meaning to type in its first box finds
// the dialog in front and the box focused: the harness cancelled
// the keyboard, which no keyboard helper of the tests sees.
TEST(OpeningKeyboard, TheHarnessAnswersTheKeyboardOfADialogsOpening) {
  uitest::EnsureApp();
  COpeningFocusDlg host(0);
  uitest::KeyboardWatch watch(nullptr);
  bool front = false;
  int focused = 0;
  const INT_PTR result = uitest::RunModal(host, [&] {
    front = CWnd::GetActiveWindow() == &host && !OpeningKeyboard();
    CWnd* f = CWnd::GetFocus();
    focused = f ? f->GetDlgCtrlID() : 0;
    host.EndDialog(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(front) << "the action ran with the opening keyboard in front";
  EXPECT_EQ(focused, uitest::kCharEdit);
  EXPECT_EQ(watch.Openings(), 0);
}

// A test's timer that falls due as the opening keyboard shows runs once that
// keyboard has gone, never inside its loop: a loop told to end still finishes
// the round of timers it is in, and an action run there would find its dialog
// under a keyboard that cannot close until the action returns.
TEST(OpeningKeyboard, ATimerDueAsTheKeyboardShowsRunsAfterIt) {
  uitest::EnsureApp();
  for (int focus : {0, static_cast<int>(uitest::kNumberEdit)}) {
    SCOPED_TRACE(focus);
    COpeningFocusDlg host(focus);
    int ran = 0, insideKeyboard = 0;
    // Started from the keyboard's show, before the harness sees it.
    class ShowTimer : public QObject {
     public:
      std::function<void()> act;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
            OpeningKeyboard() && OpeningKeyboard()->GetWidget() == o)
          QTimer::singleShot(0, qApp, act);
        return false;
      }
    } showTimer;
    showTimer.act = [&] {
      ++ran;
      if (OpeningKeyboard()) ++insideKeyboard;
    };
    qApp->installEventFilter(&showTimer);
    bool front = false;
    QTimer::singleShot(0, qApp, [&] {
      front = uitest::PumpUntil([&] { return ran > 0 && CWnd::GetActiveWindow() == &host && !OpeningKeyboard(); });
      uitest::Click(&host, IDCANCEL);
    });
    host.DoModal();
    qApp->removeEventFilter(&showTimer);
    EXPECT_TRUE(front) << "the dialog is not in front once its keyboard went";
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(insideKeyboard, 0) << "the timer ran inside the opening keyboard's loop";
  }
}

}  // namespace
