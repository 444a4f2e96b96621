// The keyboard-backed edit and combo boxes in a dialog, tapped as a pen does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "HostDialog.h"
#include "support/UiHarness.h"
#include "platform/CodePage.h"

namespace {

using uitest::CHostDlg;
using uitest::Click;
using uitest::KeyboardWatch;

// Views the string's own buffer as UTF-16 with its explicit length and converts it to UTF-8, so
// the checks below compare against plain narrow literals.
std::string U8(const CString& s) { return platform::ToUtf8(std::u16string_view(s.GetString(), s.GetLength())); }

// Copies the window's text into a new string and returns it by value, so the text can be read
// inside the modal loop and checked after the dialog has closed.
CString TextOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

// Runs the host dialog modally; body runs inside its loop, then the dialog closes.
void WithHost(CHostDlg& host, const std::function<void()>& body) {
  // DoModal blocks until the dialog closes, so the test steps are queued on a 30 ms timer that
  // fires inside the dialog's own message loop. Capturing by reference holds because host and body
  // outlive DoModal.
  QTimer::singleShot(30, qApp, [&] {
    // Taps come once the dialog is in front.
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
    body();
    // Cancelling after body ends the modal loop so that DoModal returns; without it the test would
    // never finish.
    Click(&host, IDCANCEL);
  });
  host.DoModal();
}

// Values read from the keyboard when it opens. The -1 defaults mean "never seen", so a keyboard
// that never opened fails every comparison with TRUE, FALSE or 0.
struct Seen {
  BOOL numberOnly = -1;
  int inputMode = -1;
  BOOL numberPad = -1;
  BOOL abcEnabled = -1;
};

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
  // Resets the screen to 480 x 640 after each test, so the sizes set by Screenshots do not carry
  // into the tests that run after it.
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_F(Boxes, AnEditOpensTheKeyboardOnceAndNotAgainWhenTheFocusComesBack) {
  CHostDlg host;
  KeyboardWatch watch([&](CInputDlg* kb) {
    // A reopening keyboard is sent away at once so the test ends.
    if (watch.Openings() > 1) {
      Click(kb, IDCANCEL);
      return;
    }
    // With the caret after the first character, the typed letter lands after "b", which gives
    // "ba".
    kb->activeEdit->SetSel(1, 1);
    Click(kb, 1105);  // a
    Click(kb, IDOK);
  });
  CString text;
  bool focusBack = false;
  WithHost(host, [&] {
    host.charEdit.SetWindowText(u"b");
    host.charEdit.SetFocus();
    // The dialog comes back to the front and its box gets the focus again.
    host.SetActiveWindow();
    // The 400 ms pump gives a second keyboard time to appear if the returning focus were to
    // trigger one.
    uitest::Pump(400);
    text = TextOf(host.charEdit);
    focusBack = CWnd::GetFocus() == &host.charEdit;
  });
  EXPECT_EQ(watch.Openings(), 1);
  EXPECT_EQ(U8(text), "ba");
  EXPECT_TRUE(focusBack) << "the focus is back on the box, without a second keyboard";
}

TEST_F(Boxes, ATapOnAnEditOpensTheKeyboardAfterItClosedOnce) {
  CHostDlg host;
  // Each keyboard is cancelled at once, so only the number of openings is checked.
  KeyboardWatch watch([&](CInputDlg* kb) { Click(kb, IDCANCEL); });
  WithHost(host, [&] {
    // Each keyboard closes, the dialog comes back to the front (the box
    // gets the focus back: no keyboard), then the next box is tapped.
    for (CWnd* box : {static_cast<CWnd*>(&host.charEdit), static_cast<CWnd*>(&host.numberEdit),
                      static_cast<CWnd*>(&host.charEdit)}) {
      box->SetFocus();
      host.SetActiveWindow();
      uitest::Pump(200);
    }
  });
  // Three focus changes give three keyboards: closing one does not stop the next box from opening
  // its own, even when it is the same box again.
  EXPECT_EQ(watch.Openings(), 3);
}

TEST_F(Boxes, EachBoxOpensItsKindOfKeyboard) {
  struct Case {
    const char* name;
    // Pointer to the box's member, so one loop can reach a different field of each freshly made
    // dialog.
    CWnd CHostDlg::*box;
    BOOL numberOnly;
    int inputMode;
  };
  const Case cases[] = {
      {"letters", reinterpret_cast<CWnd CHostDlg::*>(&CHostDlg::charEdit), FALSE, 0},
      {"numbers", reinterpret_cast<CWnd CHostDlg::*>(&CHostDlg::numberEdit), TRUE, 0},
      {"password", reinterpret_cast<CWnd CHostDlg::*>(&CHostDlg::passwordEdit), FALSE, 1},
      // The number box does not look at the password style.
      {"number with password style", reinterpret_cast<CWnd CHostDlg::*>(&CHostDlg::numberPasswordEdit), TRUE, 0},
  };
  for (const Case& c : cases) {
    // A new host for each case, so every keyboard opening is the first one for its dialog.
    CHostDlg host;
    Seen seen;
    KeyboardWatch watch([&](CInputDlg* kb) {
      // The enabled state of one pad key is kept; for number boxes it must be off.
      seen = {kb->numberOnly, kb->inputMode, kb->numberPad, kb->padKeys[14].IsWindowEnabled()};
      Click(kb, IDCANCEL);
    });
    WithHost(host, [&] {
      (host.*c.box).SetFocus();
      uitest::Pump(150);
    });
    EXPECT_EQ(watch.Openings(), 1) << c.name;
    EXPECT_EQ(seen.numberOnly, c.numberOnly) << c.name;
    EXPECT_EQ(seen.inputMode, c.inputMode) << c.name;
    // The pad is expected exactly when the box is number-only.
    EXPECT_EQ(seen.numberPad, c.numberOnly) << c.name;
    if (c.numberOnly) {
      EXPECT_FALSE(seen.abcEnabled) << c.name;
    }
  }
}

TEST_F(Boxes, AReadOnlyBoxNeverOpensTheKeyboard) {
  CHostDlg host;
  KeyboardWatch watch([&](CInputDlg* kb) { Click(kb, IDCANCEL); });
  WithHost(host, [&] {
    // Giving focus to a read-only box must leave the count at zero.
    host.readOnlyEdit.SetFocus();
    uitest::Pump(200);
  });
  EXPECT_EQ(watch.Openings(), 0);
}

TEST_F(Boxes, AComboOpensTheKeyboardOnItsEditPartAndTheListOnItsRightmost32Pixels) {
  CHostDlg host;
  Seen seen;
  KeyboardWatch watch([&](CInputDlg* kb) {
    seen.numberOnly = kb->numberOnly;
    seen.inputMode = kb->inputMode;
    const int end = kb->activeEdit->GetWindowTextLength();
    // The caret goes to the end, so the typed key is appended: "ab" becomes "abk" and "12" becomes
    // "123".
    kb->activeEdit->SetSel(end, end);
    Click(kb, kb->numberOnly ? 1036 : 1099);  // "3" or "k"
    Click(kb, IDOK);
  });
  CString charText, numberText;
  bool droppedByStrip = false, droppedByEdge = false;
  int openingsAfterStrip = -1;
  WithHost(host, [&] {
    CRect r;
    host.charCombo.GetClientRect(&r);
    // Each tap is at mid-height of the client rectangle; x = 3 is at the left end, inside the edit
    // part.
    const int y = r.Height() / 2;
    host.charCombo.SetWindowText(u"ab");
    uitest::PenDown(host.charCombo.GetWidget(), 3, y);
    uitest::PenUp(host.charCombo.GetWidget(), 3, y);
    uitest::Pump(100);
    charText = TextOf(host.charCombo);
    // Just inside the strip: the list, not the keyboard.
    uitest::PenDown(host.charCombo.GetWidget(), r.right - 31, y);
    uitest::Pump(100);
    droppedByStrip = host.charCombo.GetDroppedState();
    // The list is closed before the next tap, so the next GetDroppedState reflects only that tap.
    host.charCombo.ShowDropDown(FALSE);
    uitest::Pump(50);
    uitest::PenDown(host.charCombo.GetWidget(), r.right - 2, y);
    uitest::Pump(100);
    droppedByEdge = host.charCombo.GetDroppedState();
    host.charCombo.ShowDropDown(FALSE);
    uitest::Pump(50);
    // Read after both strip taps: the count is still 1, from the edit-part tap alone.
    openingsAfterStrip = watch.Openings();
    // The second opening overwrites seen, so the final values in seen come from the number combo.
    host.numberCombo.SetWindowText(u"12");
    uitest::PenDown(host.numberCombo.GetWidget(), 3, y);
    uitest::PenUp(host.numberCombo.GetWidget(), 3, y);
    uitest::Pump(100);
    numberText = TextOf(host.numberCombo);
  });
  EXPECT_EQ(U8(charText), "abk");
  EXPECT_TRUE(droppedByStrip);
  EXPECT_TRUE(droppedByEdge);
  EXPECT_EQ(openingsAfterStrip, 1);
  EXPECT_EQ(watch.Openings(), 2);
  EXPECT_EQ(U8(numberText), "123");
  EXPECT_EQ(seen.numberOnly, TRUE) << "the number combo opens the pad";
  EXPECT_EQ(seen.inputMode, 0) << "never password mode";
}

TEST_F(Boxes, DisabledAndDropListCombosNeverOpenTheKeyboard) {
  CHostDlg host;
  KeyboardWatch watch([&](CInputDlg* kb) { Click(kb, IDCANCEL); });
  WithHost(host, [&] {
    host.charCombo.EnableWindow(FALSE);
    uitest::PenDown(host.charCombo.GetWidget(), 3, 5);
    uitest::PenUp(host.charCombo.GetWidget(), 3, 5);
    uitest::PenDown(host.dropListCombo.GetWidget(), 3, 5);
    uitest::PenUp(host.dropListCombo.GetWidget(), 3, 5);
    uitest::Pump(150);
    // The drop-list combo is still enabled, so its tap may drop its list; it is closed before the
    // dialog is cancelled.
    host.dropListCombo.ShowDropDown(FALSE);
  });
  EXPECT_EQ(watch.Openings(), 0);
}

TEST_F(Boxes, Screenshots) {
  for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int w = size.first, h = size.second;  // captured by the lambda below
    // The screen size is set before the dialog is created, so that the dialog lays out at that
    // size.
    uitest::UseScreen(w, h);
    CHostDlg host;
    std::string shot;
    WithHost(host, [&] {
      host.charEdit.SetWindowText(u"Pt 1001");
      host.numberEdit.SetWindowText(u"1.800");
      host.passwordEdit.SetWindowText(u"secret");
      host.numberPasswordEdit.SetWindowText(u"2101");
      host.readOnlyEdit.SetWindowText(u"read only");
      host.numberCombo.AddToHistory(u"2101");
      host.numberCombo.AddToHistory(u"8002");
      uitest::Pump(50);
      shot = uitest::SaveScreenshot(host.GetWidget(),
                                     "dialog_input_boxes_" + std::to_string(w) + "x" + std::to_string(h));
    });
    // A null image means no readable file exists at the returned path.
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
    std::printf("screenshot: %s\n", shot.c_str());
  }
}

}  // namespace
