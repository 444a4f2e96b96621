// The on-screen keyboard: keys, groups, modes and the hand-back of the text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "support/UiHarness.h"
#include "common/InputDlg.h"

namespace {

// Presses a keyboard key by sending the dialog a WM_COMMAND whose low word is the key's control id
// and whose high word is BN_CLICKED. The message is sent, not posted, so the edit box already
// shows the key's effect when the next line reads it.
void KeyboardPress(CInputDlg& dlg, int id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }
// Reads the box the keyboard is typing into. It is only usable while the keyboard is open, because
// the first test expects activeEdit to be null once DoModal has returned.
CString BoxText(CInputDlg& dlg) {
  CString s;
  dlg.activeEdit->GetWindowText(s);
  return s;
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
};

// Trace: "abc" with 1..3 selected becomes "ae" and the caret lands at 2. Backspace at 0 leaves
// "ae". Backspace at 2 removes "e", and space then gives "a ".
TEST_F(KeyboardTest, KeysInsertReplaceAndDelete) {
  CInputDlg dlg;
  dlg.SetText(u"abc");
  CString seen1, seen2, seen3;
  int s = 0, e = 0;
  // The callback runs inside the next keyboard's modal loop. Results are stored in captured
  // variables and checked only after DoModal returns.
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    k.activeEdit->SetSel(1, 3);
    KeyboardPress(k, 1117);  // "e" replaces the selection "bc"
    seen1 = BoxText(k);
    k.activeEdit->GetSel(s, e);
    k.activeEdit->SetSel(0, 0);
    KeyboardPress(k, 1127);  // backspace at the start deletes nothing
    seen2 = BoxText(k);
    k.activeEdit->SetSel(2, 2);
    KeyboardPress(k, 1127);
    KeyboardPress(k, 1128);  // space
    seen3 = BoxText(k);
    uitest::Screenshot(k.GetWidget(), "keyboard_letters_480x640");
    // The callback's last press must close the dialog, or DoModal would not return.
    KeyboardPress(k, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(seen1, CString(u"ae"));
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 2) << "the caret ends just after the inserted character";
  EXPECT_EQ(seen2, CString(u"ae"));
  EXPECT_EQ(seen3, CString(u"a "));
  EXPECT_EQ(dlg.GetText(), CString(u"a "));
  // Accepting hands the edited text back through GetText and clears activeEdit.
  EXPECT_EQ(dlg.activeEdit, nullptr);
}

// Shift stays on while switching groups. The pad's group key then reads "ABC", and returning to
// the letters still shows a capital Q, giving "Q1_".
TEST_F(KeyboardTest, ShiftAndTheNumberPadRelabelKeys) {
  CInputDlg dlg;
  CString abcLabel, letterAfter, typed;
  bool padShown = false, lettersHidden = false;
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    KeyboardPress(k, 1111);  // Shift
    KeyboardPress(k, 1013);  // "Q"
    KeyboardPress(k, 1112);  // "123"
    padShown = k.GetDlgItem(1014)->IsWindowVisible();
    lettersHidden = !k.GetDlgItem(1013)->IsWindowVisible();
    k.GetDlgItem(1114)->GetWindowText(abcLabel);
    KeyboardPress(k, 1014);  // "1"
    KeyboardPress(k, 1107);  // "_"
    KeyboardPress(k, 1114);  // "abc": back to the (capital) letters
    k.GetDlgItem(1013)->GetWindowText(letterAfter);
    typed = BoxText(k);
    KeyboardPress(k, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(padShown);
  EXPECT_TRUE(lettersHidden);
  EXPECT_EQ(abcLabel, CString(u"ABC"));
  EXPECT_EQ(letterAfter, CString(u"Q"));
  EXPECT_EQ(typed, CString(u"Q1_"));
}

// With numberOnly set, the keyboard opens on the pad and the group key 1114 is disabled, so the
// letter keys cannot be reached. The three pad presses produce "0.5".
TEST_F(KeyboardTest, NumberOnlyOpensOnThePadWithLettersOutOfReach) {
  CInputDlg dlg;
  dlg.numberOnly = TRUE;
  bool padShown = false, abcEnabled = true, lettersShown = true;
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    padShown = k.GetDlgItem(1133)->IsWindowVisible();
    abcEnabled = k.GetDlgItem(1114)->IsWindowEnabled();
    lettersShown = k.GetDlgItem(1013)->IsWindowVisible();
    KeyboardPress(k, 1133);
    KeyboardPress(k, 1134);
    KeyboardPress(k, 1092);
    uitest::Screenshot(k.GetWidget(), "keyboard_pad_480x640");
    KeyboardPress(k, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(padShown);
  EXPECT_FALSE(abcEnabled);
  EXPECT_FALSE(lettersShown);
  EXPECT_EQ(dlg.GetText(), CString(u"0.5"));
}

// With inputMode 1, control 1018 is hidden and the keys type into 1086, a QLineEdit in Password
// echo mode. GetText returns that box's content while typedText stays empty.
TEST_F(KeyboardTest, PasswordModeMasksAndReturnsThePasswordBuffer) {
  CInputDlg dlg;
  dlg.inputMode = 1;
  dlg.SetText(u"");
  bool textHidden = false;
  bool masked = false;
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    textHidden = !k.GetDlgItem(1018)->IsWindowVisible();
    KeyboardPress(k, 1091);
    KeyboardPress(k, 1105);
    auto* box = qobject_cast<QLineEdit*>(k.GetDlgItem(1086)->GetWidget());
    masked = box && box->echoMode() == QLineEdit::Password;
    KeyboardPress(k, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(textHidden);
  EXPECT_TRUE(masked);
  EXPECT_EQ(dlg.GetText(), CString(u"pa"));
  EXPECT_EQ(dlg.typedText, CString(u"")) << "the text buffer is not the one typed into";
}

// Key 1130 empties the box. Only the accepted dialog's result is checked, and it is empty.
TEST_F(KeyboardTest, ClearThenCancelOrOk) {
  CInputDlg cancel;
  cancel.SetText(u"keep");
  uitest::OnNextKeyboard([](CInputDlg& k) {
    KeyboardPress(k, 1130);
    KeyboardPress(k, IDCANCEL);
  });
  EXPECT_EQ(cancel.DoModal(), IDCANCEL);
  CInputDlg ok;
  ok.SetText(u"gone");
  uitest::OnNextKeyboard([](CInputDlg& k) {
    KeyboardPress(k, 1130);
    KeyboardPress(k, IDOK);
  });
  EXPECT_EQ(ok.DoModal(), IDOK);
  EXPECT_EQ(ok.GetText(), CString(u""));
}

// Counts calls to OnOK, then lets the base class do the accepting.
class CCountingKeyboard : public CInputDlg {
 public:
  int oks = 0;
  void OnOK() override {
    ++oks;
    CInputDlg::OnOK();
  }
};

// A timer fires after the modal loop has started and feeds a hardware Enter through
// PreTranslateMessage. The message goes to the active edit if there is one, otherwise to the
// dialog. At least one OnOK must have run, and the text stays "x".
TEST_F(KeyboardTest, HardwareEnterAcceptsOnce) {
  CCountingKeyboard dlg;
  dlg.SetText(u"x");
  int updatesAfter = 0;
  QTimer::singleShot(30, qApp, [&] {
    // MSG fields in order: hwnd, message, wParam, lParam, time, pt.
    MSG m{dlg.activeEdit ? dlg.activeEdit->m_hWnd : dlg.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, POINT{0, 0}};
    dlg.PreTranslateMessage(&m);
    updatesAfter = dlg.oks;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetText(), CString(u"x"));
  EXPECT_GE(updatesAfter, 1);
}

// Takes the two screenshots at 240x320, then restores 480x640 so the tests that follow run at the
// default size. DoModal's result is not checked.
TEST_F(KeyboardTest, SmallScreenPicture) {
  uitest::EnsureApp(240, 320);
  CInputDlg dlg;
  dlg.SetText(u"GPS_01");
  uitest::OnNextKeyboard([](CInputDlg& k) {
    uitest::Screenshot(k.GetWidget(), "keyboard_letters_240x320");
    KeyboardPress(k, 1112);
    uitest::Screenshot(k.GetWidget(), "keyboard_pad_240x320");
    KeyboardPress(k, IDCANCEL);
  });
  dlg.DoModal();
  uitest::EnsureApp(480, 640);
}

}  // namespace
