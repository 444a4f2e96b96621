// The on-screen keyboard, driven from inside its modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "HostDialog.h"
#include "support/UiHarness.h"
#include "platform/CodePage.h"

namespace {

using uitest::Click;
using uitest::KeyboardWatch;

// Returns the window's text by value so it can be compared directly.
CString TextOf(CWnd* w) {
  CString s;
  w->GetWindowText(s);
  return s;
}

std::string KeyboardU8(const CString& s) { return platform::ToUtf8(std::u16string_view(s.GetString(), s.GetLength())); }

// Index of a letter key among the 34 keys of the letter group.
int LetterIndex(char16_t letter) {
  // The letter keys in group order. '_' at index 19 holds the place of Shift, whose caption the
  // Shift check reads at that index. For example, j is 16 and k is 17, and a letter not listed
  // gives -1.
  const char16_t order[] = u"qwertyuiopasdfghjkl_zxcvbnm";
  for (int i = 0; order[i]; ++i)
    if (order[i] == letter) return i;
  return -1;
}

// Goes through pen down and pen up at (4, 4) inside the key, so the key takes the focus as a real
// tap does.
void KeyboardTap(CWnd& key) {
  QWidget* w = key.GetWidget();
  uitest::PenDown(w, 4, 4);
  uitest::PenUp(w, 4, 4);
}

void PressEnter(CWnd* target) {
  // The Return press and release go straight to the target widget, as a hardware keyboard's Enter
  // would.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(target->GetWidget(), &down);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(target->GetWidget(), &up);
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
  // Restores the 480 by 640 screen, since the screenshot check switches sizes.
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_F(Keyboard, AKeyReplacesTheSelectionAndLeavesTheCaretAfterIt) {
  CInputDlg dlg;
  dlg.SetText(u"hello world");
  CString during;
  int start = -1, end = -1;
  KeyboardWatch watch([&](CInputDlg* kb) {
    ASSERT_EQ(kb->activeEdit, &kb->textEdit);
    // Selecting 0 to 5 marks "hello". Typing j replaces it, giving "j world" with the caret at 1.
    kb->textEdit.SetSel(0, 5);
    KeyboardTap(kb->letterKeys[LetterIndex(u'j')]);  // the pen moves the focus to the key
    uitest::Pump();
    during = TextOf(&kb->textEdit);
    kb->textEdit.GetSel(start, end);
    Click(kb, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(KeyboardU8(during), "j world");
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(KeyboardU8(dlg.GetText()), "j world");
  EXPECT_EQ(dlg.activeEdit, nullptr) << "no box is active after OK";
}

TEST_F(Keyboard, BackspaceDeletesBeforeTheCaretOrTheSelectionAndNothingAtTheStart) {
  CInputDlg dlg;
  dlg.SetText(u"abcd");
  std::vector<std::string> seen;
  std::vector<int> carets;
  KeyboardWatch watch([&](CInputDlg* kb) {
    auto back = [&](int s, int e) {
      kb->textEdit.SetSel(s, e);
      // Each call records the text and the caret. -1 is recorded when a selection is still left.
      Click(kb, 1127);
      seen.push_back(KeyboardU8(TextOf(&kb->textEdit)));
      int a = 0, b = 0;
      kb->textEdit.GetSel(a, b);
      carets.push_back(a == b ? a : -1);
    };
    // "abcd" stays unchanged. Then, at caret 2, the b goes, giving "acd" with the caret at 1. Then
    // the selection 1 to 3, "cd", goes, giving "a" with the caret at 1.
    back(0, 0);  // at the start: nothing
    back(2, 2);  // "b" goes
    back(1, 3);  // the selection "cd" goes
    Click(kb, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(seen, (std::vector<std::string>{"abcd", "acd", "a"}));
  EXPECT_EQ(carets[1], 1);
  EXPECT_EQ(carets[2], 1);
}

TEST_F(Keyboard, ShiftRelabelsLettersAndThePadSwitchKey) {
  CInputDlg dlg;
  std::string shot;
  KeyboardWatch watch([&](CInputDlg* kb) {
    EXPECT_EQ(KeyboardU8(TextOf(&kb->letterKeys[0])), "q");
    Click(kb, 1111);  // Shift
    EXPECT_TRUE(kb->upperCase);
    EXPECT_EQ(KeyboardU8(TextOf(&kb->letterKeys[0])), "Q");
    EXPECT_EQ(KeyboardU8(TextOf(&kb->letterKeys[19])), "Shift") << "Shift keeps its caption";
    Click(kb, 1013);  // q
    Click(kb, 1112);  // 123
    EXPECT_TRUE(kb->numberPad);
    EXPECT_TRUE(kb->padKeys[0].IsWindowVisible());
    EXPECT_FALSE(kb->letterKeys[0].IsWindowVisible());
    EXPECT_TRUE(kb->letterKeys[31].IsWindowVisible()) << "CE stays";
    EXPECT_EQ(KeyboardU8(TextOf(&kb->padKeys[14])), "ABC");
    EXPECT_TRUE(kb->padKeys[14].IsWindowEnabled());
    Click(kb, 1014);  // 1
    Click(kb, 1113);  // -
    Click(kb, 1107);  // _
    Click(kb, 1115);  // Space
    Click(kb, 1114);  // abc
    EXPECT_FALSE(kb->numberPad);
    EXPECT_FALSE(kb->padKeys[0].IsWindowVisible());
    EXPECT_TRUE(kb->letterKeys[0].IsWindowVisible());
    // Shift stays on across the pad switch; the letters still read upper case.
    EXPECT_EQ(KeyboardU8(TextOf(&kb->letterKeys[0])), "Q");
    // A second Shift turns upper case off, so this q is typed lower case, and the text ends as
    // "Q1-_ q.".
    Click(kb, 1111);
    Click(kb, 1013);
    Click(kb, 1129);  // .
    Click(kb, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(KeyboardU8(dlg.GetText()), "Q1-_ q.");
}

TEST_F(Keyboard, NumberOnlyOpensOnThePadWithTheLettersOutOfReach) {
  CInputDlg dlg;
  dlg.numberOnly = TRUE;
  KeyboardWatch watch([&](CInputDlg* kb) {
    EXPECT_TRUE(kb->numberPad);
    EXPECT_TRUE(kb->padKeys[9].IsWindowVisible());
    EXPECT_FALSE(kb->letterKeys[0].IsWindowVisible());
    // With abc disabled, the pad cannot be left for the letters.
    EXPECT_FALSE(kb->padKeys[14].IsWindowEnabled()) << "abc disabled";
    // The caret goes after the "1" set before opening, so 3, "." and 0 are appended, giving
    // "13.0".
    kb->activeEdit->SetSel(1, 1);
    Click(kb, 1036);  // 3
    Click(kb, 1134);  // .
    Click(kb, 1133);  // 0
    Click(kb, IDOK);
  });
  dlg.SetText(u"1");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(KeyboardU8(dlg.GetText()), "13.0");
}

TEST_F(Keyboard, PasswordModeTypesIntoTheMaskedBoxOnly) {
  CInputDlg dlg;
  dlg.inputMode = 1;
  dlg.SetText(u"pw");
  bool textShown = true;
  bool focusOnKey = false;
  KeyboardWatch watch([&](CInputDlg* kb) {
    EXPECT_EQ(kb->activeEdit, &kb->passwordEdit);
    textShown = kb->textEdit.IsWindowVisible();
    EXPECT_TRUE(kb->passwordEdit.GetStyle() & ES_PASSWORD);
    // The caret goes after "pw", so z gives "pwz".
    kb->passwordEdit.SetSel(2, 2);
    Click(kb, 1096);  // z
    // A tap on a key takes the focus from the box; its selection stays.
    kb->passwordEdit.SetSel(0, 1);
    CIconButton& k = kb->letterKeys[LetterIndex(u'k')];
    k.SetFocus();
    focusOnKey = CWnd::GetFocus() == &k;
    Click(kb, 1099);  // k
    uitest::Pump();
    Click(kb, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(textShown);
  EXPECT_TRUE(focusOnKey) << "the key had the focus, as after a tap";
  EXPECT_EQ(KeyboardU8(dlg.GetText()), "kwz");
  // typedText keeps the text given before opening, which shows the hidden text box was never typed
  // into.
  EXPECT_EQ(KeyboardU8(dlg.typedText), "pw") << "the text box was never typed into";
}

TEST_F(Keyboard, ClearThenCancelKeepsTheBoxAndClearThenOkEmptiesIt) {
  // Runs once ending with Cancel and once ending with OK. Each time the box starts as "keep me"
  // and its keyboard is cleared with CE.
  for (bool ok : {false, true}) {
    uitest::CHostDlg host;
    int openings = 0;
    CString inKeyboardAfterClear = u"?";
    KeyboardWatch watch([&](CInputDlg* kb) {
      ++openings;
      Click(kb, 1130);  // CE
      inKeyboardAfterClear = TextOf(kb->activeEdit);
      Click(kb, ok ? IDOK : IDCANCEL);
    });
    CString after;
    QTimer::singleShot(30, qApp, [&] {
      uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
      host.charEdit.SetWindowText(u"keep me");
      // The focus reaching the char box opens its keyboard. The watch then clears and closes it,
      // and the box's text is read after the pump.
      host.charEdit.SetFocus();
      uitest::Pump(100);
      host.charEdit.GetWindowText(after);
      Click(&host, IDCANCEL);
    });
    host.DoModal();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(KeyboardU8(inKeyboardAfterClear), "");
    EXPECT_EQ(KeyboardU8(after), ok ? "" : "keep me") << (ok ? "CE then OK" : "CE then Cancel");
  }
}

TEST_F(Keyboard, HardwareEnterAcceptsOnceAndGoesNoFurther) {
  uitest::CHostDlg host;
  KeyboardWatch watch([&](CInputDlg* kb) {
    Click(kb, 1014);  // 1
    // Enter goes to the keyboard's own box. It must accept the keyboard once, writing "1" back,
    // without reaching the host's OnOK.
    PressEnter(kb->activeEdit);
  });
  CString after;
  int okBeforeClosing = -1;
  QTimer::singleShot(30, qApp, [&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
    host.numberEdit.SetFocus();
    uitest::Pump(150);
    host.numberEdit.GetWindowText(after);
    okBeforeClosing = host.okCount;
    Click(&host, IDCANCEL);
  });
  host.DoModal();
  EXPECT_EQ(watch.Openings(), 1);
  EXPECT_EQ(KeyboardU8(after), "1");
  EXPECT_EQ(okBeforeClosing, 0) << "the Enter that closed the keyboard did not reach the dialog under it";
}

TEST_F(Keyboard, Screenshots) {
  // The keyboard is laid out and captured at two screen sizes. The fixture restores the larger
  // size afterwards.
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    CInputDlg dlg;
    dlg.SetText(u"Base 01");
    std::vector<std::string> shots;
    KeyboardWatch watch([&](CInputDlg* kb) {
      uitest::Pump(50);
      // Three shots are taken in turn: the letters, after Shift, and on the pad.
      shots.push_back(uitest::SaveScreenshot(kb->GetWidget(), "keyboard_30343_letters_" + size));
      Click(kb, 1111);
      uitest::Pump(50);
      shots.push_back(uitest::SaveScreenshot(kb->GetWidget(), "keyboard_30343_shift_" + size));
      Click(kb, 1112);
      uitest::Pump(50);
      shots.push_back(uitest::SaveScreenshot(kb->GetWidget(), "keyboard_30343_pad_" + size));
      // Every key lies inside the keyboard.
      CRect client;
      kb->GetClientRect(&client);
      for (CButton& key : kb->padKeys) {
        CRect r;
        key.GetWindowRect(&r);
        kb->ScreenToClient(&r);
        // Each pad key's rectangle, in the keyboard's client coordinates, may overhang the right
        // and bottom edges by at most one pixel.
        EXPECT_TRUE(r.left >= 0 && r.right <= client.right + 1 && r.bottom <= client.bottom + 1) << size;
      }
      Click(kb, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(shots.size(), 3u);
    for (const std::string& s : shots) {
      QImage img(QString::fromStdString(s));
      EXPECT_FALSE(img.isNull()) << s;
      std::printf("screenshot: %s\n", s.c_str());
    }
  }
}

}  // namespace
