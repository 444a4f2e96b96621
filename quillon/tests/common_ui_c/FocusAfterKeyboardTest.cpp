// The focus after a keyboard edit: once the box's keyboard has closed and
// the focus has gone elsewhere, a tap on the box opens its keyboard again at
// once. Nothing is swallowed for a while after the keyboard closed; only the
// focus the box gets back from its keyboard opens no second one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "HostDialog.h"
#include "support/UiHarness.h"

namespace {

using uitest::CHostDlg;

// A tap as the window system delivers it (a spontaneous press gives the
// focus as a pen does).
void Tap(CWnd& control) { QTest::mouseClick(control.GetWidget(), Qt::LeftButton); }

TEST(FocusAfterKeyboard, ATapRightAfterTheFocusMovedOnOpensTheKeyboardAgain) {
  uitest::EnsureApp();
  CHostDlg host;
  uitest::KeyboardWatch watch([&](CInputDlg* kb) {
    kb->activeEdit->SetWindowText(u"7");
    uitest::Click(kb, IDOK);
  });
  int afterFirst = -1;
  bool elsewhere = false;
  QTimer::singleShot(30, qApp, [&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
    Tap(host.charEdit);
    uitest::PumpUntil([&] { return watch.Openings() == 1 && !uitest::ActiveKeyboard(); }, 3000);
    // The program moves the focus on before the dialog is in front again.
    host.textButton.SetFocus();
    host.SetActiveWindow();
    elsewhere = uitest::PumpUntil([&] { return CWnd::GetFocus() == &host.textButton; }, 3000);
    afterFirst = watch.Openings();
    // The user taps the box again at once.
    Tap(host.charEdit);
    uitest::PumpUntil([&] { return watch.Openings() == 2 && !uitest::ActiveKeyboard(); }, 3000);
    uitest::Click(&host, IDCANCEL);
  });
  host.DoModal();
  EXPECT_TRUE(elsewhere);
  EXPECT_EQ(afterFirst, 1) << "no second keyboard before the tap";
  EXPECT_EQ(watch.Openings(), 2) << "the tap opened the keyboard again";
}

// In the running program the keyboard, opened without a parent, belongs to
// the dialog in front: once it closes that dialog is active again, its box
// has the focus back (without a second keyboard) and takes the keys typed
// next, and the next box tapped opens its own keyboard. Nothing here brings
// the dialog to the front by hand.
TEST(FocusAfterKeyboard, TheDialogUnderTheKeyboardIsActiveAgainAndTakesTyping) {
  uitest::EnsureApp();
  CWinApp app(u"focus after keyboard");
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0));
  app.m_pMainWnd = &main;
  main.SetActiveWindow();
  CHostDlg host;
  uitest::KeyboardWatch watch([&](CInputDlg* kb) {
    if (watch.Openings() == 1) {
      kb->activeEdit->SetWindowText(u"");
      uitest::Click(kb, 1105);  // a
      uitest::Click(kb, IDOK);
    } else {
      uitest::Click(kb, IDCANCEL);
    }
  });
  bool active = false, focusBack = false;
  int afterFirst = -1;
  CString typed;
  QTimer::singleShot(30, qApp, [&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
    Tap(host.charEdit);
    uitest::PumpUntil([&] { return watch.Openings() == 1 && !uitest::ActiveKeyboard(); }, 3000);
    active = uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
    focusBack = uitest::PumpUntil([&] { return CWnd::GetFocus() == &host.charEdit; }, 2000);
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClicks(focus, "b");
    host.charEdit.GetWindowText(typed);
    afterFirst = watch.Openings();
    Tap(host.numberEdit);
    uitest::PumpUntil([&] { return watch.Openings() == 2 && !uitest::ActiveKeyboard(); }, 3000);
    uitest::Click(&host, IDCANCEL);
  });
  host.DoModal();
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
  EXPECT_TRUE(active) << "the dialog is active again once the keyboard closed";
  EXPECT_TRUE(focusBack) << "its box has the focus back";
  EXPECT_EQ(typed, CString(u"ab")) << "the keys typed next reach the box";
  EXPECT_EQ(afterFirst, 1) << "the focus coming back opens no second keyboard";
  EXPECT_EQ(watch.Openings(), 2) << "the next box tapped opens its keyboard";
}

}  // namespace
