// Keyboard-backed edit and combo boxes and the history combo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "support/UiHarness.h"
#include "common/ComboBoxInput_Char.h"
#include "common/ComboBoxInput_Number.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/HistoryCombo.h"
#include "common/InputDlg.h"
#include "platform/Registry.h"
#include "platform/testing/Paths.h"

namespace {

// Sends the keyboard dialog the WM_COMMAND that a tap on button id would send, so keys are pressed
// without finding their widgets.
void Press(CInputDlg& k, int id) { k.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }

class InputBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    // Each test gets a fresh temporary device root, and profile strings go under the Tests key and
    // the CommonUi name.
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    platform::SetRegistryKey(u"Tests");
    platform::SetProfileApplicationName(u"CommonUi");
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr, 0));
    // Makes the host the active window, so SetFocus on its children delivers focus events.
    QApplication::setActiveWindow(host.GetWidget());
  }
  void TearDown() override { host.DestroyWindow(); }
  template <typename T>
  void Make(T& box, const char16_t* cls, DWORD style, RECT r, int id) {
    CWnd maker;
    ASSERT_TRUE(maker.Create(cls, u"", WS_CHILD | WS_VISIBLE | style, r, &host, static_cast<UINT>(id)));
    HWND h = maker.Detach();
    ASSERT_TRUE(box.SubclassWindow(h));
  }
  platform::testing::TempDir root;
  CWnd host;
};

TEST_F(InputBoxesTest, EditOpensTheKeyboardOnceAndTakesTheResultOnOk) {
  CEditInput_Char edit;
  Make(edit, u"EDIT", ES_AUTOHSCROLL, RECT{0, 0, 200, 30}, 1043);
  edit.SetWindowText(u"BASE");
  int opened = 0;
  bool numberOnly = true;
  // Runs inside the keyboard's modal loop once it is visible: puts the caret after BASE, presses
  // two keys and confirms.
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    ++opened;
    numberOnly = k.numberOnly;
    k.activeEdit->SetSel(4, 4);
    Press(k, 1014 /* not shown on the letters, ignored */);
    Press(k, 1013);
    Press(k, IDOK);
  });
  edit.SetFocus();
  // SetFocus opens the keyboard. PumpUntil waits for the callback, then Pump gives time for the
  // modal loop to end and focus to come back to the edit.
  ASSERT_TRUE(uitest::PumpUntil([&] { return opened == 1; }));
  uitest::Pump(100);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString(u"BASE1q").Left(0) + CString(u"BASE1q"));
  EXPECT_FALSE(numberOnly);
  EXPECT_EQ(opened, 1) << "the focus coming back does not reopen the keyboard";
  // UnsubclassWindow hands the window back before the wrapper goes out of scope and TearDown
  // destroys the host.
  edit.UnsubclassWindow();
}

TEST_F(InputBoxesTest, CancelKeepsTheTextAndReadOnlyBoxesNeverOpen) {
  CEditInput_Number number;
  Make(number, u"EDIT", ES_PASSWORD, RECT{0, 0, 200, 30}, 1039);
  number.SetWindowText(u"2.5");
  int opened = 0;
  int mode = -1;
  bool onlyNumbers = false;
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    ++opened;
    mode = k.inputMode;
    onlyNumbers = k.numberOnly;
    // A key pressed before Cancel must not reach the edit.
    Press(k, 1130);
    Press(k, IDCANCEL);
  });
  number.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return opened == 1; }));
  uitest::Pump(50);
  CString text;
  number.GetWindowText(text);
  EXPECT_EQ(text, CString(u"2.5"));
  EXPECT_EQ(mode, 0) << "a number box with the password style still opens in text mode";
  EXPECT_TRUE(onlyNumbers);
  number.UnsubclassWindow();

  CEditInput_Char readOnly;
  Make(readOnly, u"EDIT", ES_READONLY, RECT{0, 40, 200, 70}, 1040);
  // A read-only edit taking focus must not show any modal keyboard.
  readOnly.SetFocus();
  uitest::Pump(100);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  readOnly.UnsubclassWindow();
}

TEST_F(InputBoxesTest, ComboOpensTheKeyboardOutsideItsDropDownStrip) {
  CComboBoxInput_Char combo;
  Make(combo, u"COMBOBOX", CBS_DROPDOWN, RECT{0, 0, 200, 150}, 1097);
  combo.AddString(u"1");
  int opened = 0;
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    ++opened;
    Press(k, 1116);
    Press(k, IDOK);
  });
  QWidget* w = combo.GetWidget();
  auto* q = qobject_cast<QComboBox*>(w);
  ASSERT_NE(q, nullptr);
  CRect client;
  combo.GetClientRect(&client);
  uitest::Tap(w, client.right - 10, client.Height() / 2);  // the list's strip
  // The strip opens the list, not the keyboard. The edit is tapped only once
  // the list is closed again: while it is up it takes every tap, and on a slow
  // run (sanitizers) it comes up only after a fixed short wait.
  EXPECT_TRUE(uitest::PumpUntil([&] { return q->view()->isVisible(); }));
  EXPECT_EQ(opened, 0);
  q->hidePopup();
  ASSERT_TRUE(uitest::PumpUntil([&] { return !q->view()->isVisible() && !QApplication::activePopupWidget(); }));
  QWidget* edit = w->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // Tapping the combo's line edit opens the keyboard; the pressed key gives the text w, and OK
  // confirms it.
  uitest::Tap(edit, 5, 5);
  ASSERT_TRUE(uitest::PumpUntil([&] { return opened == 1; }));
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString(u"w"));
  combo.UnsubclassWindow();
}

TEST_F(InputBoxesTest, HistoryMovesEntriesToTheTopAndKeepsTen) {
  CHistoryCombo h;
  Make(h, u"COMBOBOX", CBS_DROPDOWN, RECT{0, 0, 200, 150}, 1100);
  for (const char16_t* s : {u"alpha", u"beta", u"gamma"}) h.AddToHistory(s);
  // The padded, upper-case ALPHA matches the existing alpha after trimming and ignoring case. It
  // moves to index 0 and takes the new spelling.
  EXPECT_EQ(h.AddToHistory(u"  ALPHA "), 0);
  EXPECT_EQ(h.GetCount(), 3) << "an entry further down moves to the top, ignoring case";
  CString s;
  h.GetLBText(0, s);
  EXPECT_EQ(s, CString(u"ALPHA"));
  h.GetLBText(2, s);
  EXPECT_EQ(s, CString(u"beta"));
  // Before this loop the order is ALPHA, gamma, beta. Adding v0 to v9 at the top leaves v9 down to
  // v0 and pushes all three out, so index 9 holds v0.
  for (int i = 0; i < 10; ++i) {
    CString v;
    v.Format(u"v%d", i);
    h.AddToHistory(v);
  }
  EXPECT_EQ(h.GetCount(), 10) << "the eleventh distinct entry pushes the oldest out";
  h.GetLBText(9, s);
  EXPECT_EQ(s, CString(u"v0"));
  h.UnsubclassWindow();
}

TEST_F(InputBoxesTest, HistoryLoadsAndSavesTheProfile) {
  // HistoryItem0 to HistoryItem9 are the entries; the bare HistoryItem key holds the current
  // value.
  for (int i = 0; i < 10; ++i) {
    CString key, value;
    key.Format(u"HistoryItem%d", i);
    value.Format(u"192.168.0.%d", i);
    platform::WriteProfileString(u"Caster", key, value);
  }
  platform::WriteProfileString(u"Caster", u"HistoryItem", u"192.168.0.2");
  CHistoryCombo h;
  Make(h, u"COMBOBOX", CBS_DROPDOWN, RECT{0, 0, 200, 150}, 1101);
  EXPECT_EQ(h.CurrentItemKey(), CString(u"Last")) << "unbound: no prefix";
  CString current = h.LoadFromProfile(u"Caster", u"HistoryItem");
  EXPECT_EQ(h.CurrentItemKey(), CString(u"HistoryItem"));
  EXPECT_EQ(current, CString(u"192.168.0.2"));
  EXPECT_EQ(h.GetCount(), 10);
  // The current value equals entry 2, so entry 2 is selected.
  EXPECT_EQ(h.GetCurSel(), 2);
  // Keep three entries and save: 3..9 go, the current text is stored.
  while (h.GetCount() > 3) h.DeleteString(3);
  h.SetWindowText(u"10.0.0.1");
  h.SaveToProfile(TRUE);
  EXPECT_EQ(platform::GetProfileString(u"Caster", u"HistoryItem0", u""), CString(u"10.0.0.1"));
  EXPECT_EQ(platform::GetProfileString(u"Caster", u"HistoryItem3", u""), CString(u"192.168.0.2"));
  for (int i = 4; i < 10; ++i) {
    CString key;
    key.Format(u"HistoryItem%d", i);
    EXPECT_TRUE(platform::GetProfileString(u"Caster", key, u"").IsEmpty()) << i;
  }
  EXPECT_EQ(platform::GetProfileString(u"Caster", u"HistoryItem", u""), CString(u"10.0.0.1"));
  // A gap at index 1 ends the history there.
  platform::WriteProfileString(u"Caster", u"HistoryItem1", nullptr);
  CHistoryCombo again;
  Make(again, u"COMBOBOX", CBS_DROPDOWN, RECT{0, 0, 200, 150}, 1102);
  again.LoadFromProfile(u"Caster", u"HistoryItem");
  // Only HistoryItem0 is read before the gap.
  EXPECT_EQ(again.GetCount(), 1);
  // An unbound combo saves nothing.
  CHistoryCombo unbound;
  Make(unbound, u"COMBOBOX", CBS_DROPDOWN, RECT{0, 0, 200, 150}, 1103);
  unbound.AddToHistory(u"x");
  unbound.SaveToProfile(TRUE);
  EXPECT_TRUE(platform::GetProfileString(u"", u"0", u"").IsEmpty());
  h.UnsubclassWindow();
  again.UnsubclassWindow();
  unbound.UnsubclassWindow();
}

TEST_F(InputBoxesTest, TypingCompletesFromTheHistory) {
  CHistoryCombo h;
  Make(h, u"COMBOBOX", CBS_DROPDOWN, RECT{0, 0, 200, 150}, 1104);
  // The history entry that completion draws on once typing starts.
  h.AddToHistory(u"rtk.example.org");
  h.SetWindowText(u"");
  auto* edit = h.GetWidget()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // The host must be the active window for the line edit to take keyboard focus.
  QApplication::setActiveWindow(host.GetWidget());
  edit->setFocus();
  // Sends a key press and release straight to the line edit, as typing would.
  auto type = [&](Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
  };
  type(Qt::Key_R, QStringLiteral("r"));
  type(Qt::Key_T, QStringLiteral("t"));
  CString text;
  h.GetWindowText(text);
  EXPECT_EQ(text, CString(u"rtk.example.org"));
  // Selection runs from 2 to 15: the typed "rt" stays unselected and the 13 completed characters
  // are selected.
  EXPECT_EQ(h.GetEditSel(), MAKELONG(2, 15)) << "the completed part is highlighted";
  // Backspace removes the highlighted part and does not complete again.
  type(Qt::Key_Backspace, QString());
  h.GetWindowText(text);
  EXPECT_EQ(text, CString(u"rt"));
  h.UnsubclassWindow();
}

}  // namespace
