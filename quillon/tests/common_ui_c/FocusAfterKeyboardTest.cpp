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

}  // namespace
