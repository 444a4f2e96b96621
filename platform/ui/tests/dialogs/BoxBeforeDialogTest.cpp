// A modal dialog that the program opens by itself (from a timer) while a
// message box is up comes after the box: the box stays enabled, in front and
// taking taps until the user answers it, and only then does the dialog
// show, take taps and end as it would have. A program that tells something
// in a box as it starts, and opens its first dialog a moment later, has its
// box read and closed first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/MainWindowFixture.h"
#include "dialogs/Templates.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

// A tap as the window system delivers it: to the top-level window, which
// the modality rules and a disabled window may keep from it.
void BoxFirstTap(QWidget* w) {
  QWindow* window = w->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

QMessageBox* BoxFirstShownBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// What the user met, from the box's coming to the dialog's end.
struct BoxFirstSeen {
  bool opened = false;            // the program's timer asked for the dialog while the box was up
  bool dialogOverBox = false;     // the dialog was shown while the box was
  bool boxDisabled = false;       // the box was greyed meanwhile
  bool boxNotInFront = false;     // the box was not the modal window in front
  bool boxTookTap = false;        // a tap on its 确定 closed it
  bool dialogTookTap = false;     // then a tap on the dialog's 确定 ended it
  INT_PTR dialogResult = -2;
  int boxAnswer = -2;
};

class BoxBeforeDialog : public uitest::MainWindowTest {
 protected:
  BoxBeforeDialog() : MainWindowTest(u"box before dialog") {}
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    previous_ = platform::SetMessageBoxHandler({});
    platform::InstallQtMessageBoxes();
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(previous_);
    MainWindowTest::TearDown();
  }

  // Shows a box (owned by the main window or by nobody); once it is up the
  // program's timer opens a modal dialog (owned by the main window or
  // without a parent). Each step runs from a watch timer of its own, so
  // that no step waits under the dialog's loop.
  BoxFirstSeen Run(bool boxOwned, bool dialogOwned) {
    BoxFirstSeen seen;
    CDialog dlg(uitest::kPlainDialog, dialogOwned ? &main_ : nullptr);
    enum { kBoxComing, kDialogAsked, kBoxTapped, kDialogTapped } step = kBoxComing;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      ++ticks;
      QMessageBox* box = BoxFirstShownBox();
      const bool dialogShown = dlg.GetSafeHwnd() && dlg.IsWindowVisible();
      if (box) {
        seen.dialogOverBox = seen.dialogOverBox || dialogShown;
        seen.boxDisabled = seen.boxDisabled || !box->isEnabled();
        seen.boxNotInFront = seen.boxNotInFront || QApplication::activeModalWidget() != box;
      }
      switch (step) {
        case kBoxComing:
          if (!box || QApplication::activeWindow() != box) break;
          step = kDialogAsked;
          ticks = 0;
          // The program's own timer, as a frame's first tick.
          QTimer::singleShot(0, qApp, [&] {
            seen.opened = BoxFirstShownBox() != nullptr;
            seen.dialogResult = dlg.DoModal();
          });
          break;
        case kDialogAsked:
          // The dialog, shown at once, would be up by the second tick.
          if (!box || ticks < 3) break;
          for (QAbstractButton* b : box->buttons())
            if (b->property("platform.id").toInt() == IDOK) BoxFirstTap(b);
          step = kBoxTapped;
          ticks = 0;
          break;
        case kBoxTapped:
          if (!box && dialogShown && CWnd::GetActiveWindow() == &dlg) {
            seen.boxTookTap = true;
            BoxFirstTap(dlg.GetDlgItem(IDOK)->GetWidget());
            step = kDialogTapped;
            ticks = 0;
          } else if (ticks > 150) {
            // The tap went nowhere: both are ended so that the test ends.
            if (box) box->done(QMessageBox::Ok);
            if (dlg.GetSafeHwnd()) dlg.EndDialog(IDCANCEL);
            step = kDialogTapped;
          }
          break;
        case kDialogTapped:
          if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible()) {
            seen.dialogTookTap = seen.boxTookTap && seen.dialogResult == IDOK;
            watch.stop();
          } else if (ticks > 150) {
            dlg.EndDialog(IDCANCEL);
          }
          break;
      }
    });
    watch.start(20);
    seen.boxAnswer = ::MessageBox(boxOwned ? main_.GetSafeHwnd() : nullptr, u"注册表文件无法读取，原文件已保留。",
                                  u"警告！", MB_OK | MB_ICONWARNING);
    // The box's call returns once what its loop opened has ended.
    uitest::PumpUntil([&] { return !watch.isActive(); }, 5000);
    watch.stop();
    return seen;
  }

  platform::MessageBoxHandler previous_;
};

TEST_F(BoxBeforeDialog, ADialogTheProgramOpensWhileABoxIsUpComesAfterTheBox) {
  struct Case {
    const char* name;
    bool boxOwned;
    bool dialogOwned;
  };
  for (const Case& c : {Case{"box and dialog owned by the main window", true, true},
                        Case{"owned box, dialog without parent", true, false},
                        Case{"box without owner, owned dialog", false, true},
                        Case{"neither owned", false, false}}) {
    SCOPED_TRACE(c.name);
    const BoxFirstSeen seen = Run(c.boxOwned, c.dialogOwned);
    EXPECT_TRUE(seen.opened) << "the dialog was not asked for while the box was up";
    EXPECT_FALSE(seen.dialogOverBox) << "the dialog was shown while the box was up";
    EXPECT_FALSE(seen.boxDisabled) << "the box was greyed";
    EXPECT_FALSE(seen.boxNotInFront) << "the box was not the modal window in front";
    EXPECT_TRUE(seen.boxTookTap) << "a tap on the box's 确定 did not close it";
    EXPECT_TRUE(seen.dialogTookTap) << "the dialog did not take a tap after the box";
    EXPECT_EQ(seen.dialogResult, IDOK);
    EXPECT_EQ(seen.boxAnswer, IDOK);
    EXPECT_TRUE(main_.IsWindowEnabled()) << "the main window takes input again";
    EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &main_; }, 2000))
        << "the main window is not active again";
  }
}

}  // namespace
