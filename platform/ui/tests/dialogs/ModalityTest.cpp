// What a modal dialog keeps from input: its owner and the owner's owners,
// nothing else. A window without owner opened while the dialog runs (a
// modeless status list of a dialog-based program) takes taps and keys; the
// owner of the modal dialog takes none until it closes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/Templates.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

void ModalityInModal(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

// A tap as the window system delivers it: to the top-level window, which
// the modality rules may keep from it.
void ModalityTap(QWidget* w) {
  QWindow* window = w->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint at = w->mapTo(w->window(), w->rect().center());
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// A modeless window as a program opens one: no parent, shown by its caller;
// it remembers what reached it.
class ModalityModeless : public CDialog {
 public:
  ModalityModeless() : CDialog(uitest::kPlainDialog, nullptr) {}
  void OnOK() override { ++oks; }
  int oks = 0;
};

// What the user meets with the modeless window in front of the modal one.
struct ModalitySeen {
  bool modelessActive = false;
  bool ownerDisabled = false;
  int tapsTaken = 0;  // a tap on the modeless window's 确定
  int keysTaken = 0;  // Return typed into the active window
  bool modalAnswered = false;
};

ModalitySeen ModelessWhileModalRuns(CWnd* owner) {
  CDialog modal(uitest::kDdxDialog, owner);
  ModalitySeen seen;
  ModalityInModal([&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &modal; });
    ModalityModeless status;
    EXPECT_TRUE(status.Create(uitest::kPlainDialog, nullptr));
    status.ShowWindow(SW_SHOW);
    seen.modelessActive = uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &status; }, 2000);
    seen.ownerDisabled = owner && !owner->IsWindowEnabled();
    ModalityTap(status.GetDlgItem(IDOK)->GetWidget());
    uitest::PumpUntil([&] { return status.oks > 0; }, 1000);
    seen.tapsTaken = status.oks;
    // The keys go where the window system sends them: the focus window.
    if (QWindow* focus = QGuiApplication::focusWindow()) QTest::keyClick(focus, Qt::Key_Return);
    seen.keysTaken = status.oks - seen.tapsTaken;
    status.DestroyWindow();
    // The modal dialog is still running: Return would have ended it.
    seen.modalAnswered = !modal.GetSafeHwnd() || !modal.IsWindowVisible();
    modal.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  return seen;
}

class Modality : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::RegisterTestTemplates();
    ASSERT_TRUE(main_.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0));
    main_.SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &main_; }));
  }
  void TearDown() override { main_.DestroyWindow(); }
  CWnd main_;
};

// A dialog-based program: the modal dialog has no owner, so it keeps
// nothing from input; the status list it opens takes the tap and the key.
TEST_F(Modality, AWindowWithoutOwnerTakesInputWhileAModalDialogWithoutOwnerRuns) {
  const ModalitySeen seen = ModelessWhileModalRuns(nullptr);
  EXPECT_TRUE(seen.modelessActive) << "the modeless window could not become the active one";
  EXPECT_EQ(seen.tapsTaken, 1) << "a tap on the modeless window reached nothing";
  EXPECT_EQ(seen.keysTaken, 1) << "Return did not reach the window in front";
  EXPECT_FALSE(seen.modalAnswered) << "a key reached the modal dialog behind";
}

// With an owner, the owner is disabled meanwhile, and the parentless
// window still takes input.
TEST_F(Modality, AModalDialogDisablesItsOwnerOnlyAndAParentlessWindowTakesInput) {
  const ModalitySeen seen = ModelessWhileModalRuns(&main_);
  EXPECT_TRUE(seen.ownerDisabled);
  EXPECT_TRUE(seen.modelessActive);
  EXPECT_EQ(seen.tapsTaken, 1);
  EXPECT_EQ(seen.keysTaken, 1);
  EXPECT_FALSE(seen.modalAnswered);
  EXPECT_TRUE(main_.IsWindowEnabled()) << "the owner takes input again when the dialog ends";
}

// The owner itself takes no tap while its modal dialog runs.
TEST_F(Modality, TheOwnerTakesNoTapWhileItsModalDialogRuns) {
  CButton inMain;
  ASSERT_TRUE(inMain.Create(u"主", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 110, 50}, &main_, 4242));
  int clicks = 0;
  QObject::connect(qobject_cast<QAbstractButton*>(inMain.GetWidget()), &QAbstractButton::clicked, [&] { ++clicks; });
  CDialog modal(uitest::kPlainDialog, &main_);
  ModalityInModal([&] {
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &modal; });
    ModalityTap(inMain.GetWidget());
    uitest::Pump(50);
    modal.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
