// Waiting for the notice a program gives as it starts on a registry file it
// cannot read, ending a main frame started as the program's application
// starts it, and the whole start test of a dialog program; for the
// programs' start tests.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <string>

#include "platform/DialogDriver.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui.h"

namespace platform::testing {

// Runs the loop until everything queued before now has run.
inline void SettleQueued() {
  bool ran = false;
  QMetaObject::invokeMethod(
      qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
  PumpUiUntil([&ran] { return ran; });
}

// Waits until a box speaking of the registry file is shown, then lets what
// was queued by then run, so that a second notice on its way is among the
// boxes shown when the test counts them.
inline ::testing::AssertionResult AwaitRegistryNotice(const MessageBoxRecorder& boxes) {
  const bool shown = PumpUiUntil([&] { return RegistryNoticeShown(boxes.Shown()); });
  SettleQueued();
  if (!shown) return ::testing::AssertionFailure() << "nothing told at start-up";
  return ::testing::AssertionSuccess();
}

// Destroys a main frame that InitInstance left up; its end asks the loop to
// quit, and that message is taken out again so that later loops run.
inline void EndMainFrame(CWnd* main) {
  main->DestroyWindow();
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// A dialog program started as its application starts it, on each damaged
// registry in turn in a fresh device root: once the dialog `Dialog` is up
// the notice is awaited and the control `exitId` ends the program. Its
// InitInstance answers FALSE, as a dialog program's does, and exactly one
// box tells which file was set aside and the copy kept.
template <class App, class Dialog>
void ExpectOneNoticeAsTheDialogStarts(const std::string& program, int exitId) {
  EnsureDialogApp();
  UseProgramResources(program);
  for (const DamagedRegistry& damaged : DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    DamagedDeviceRoot root(damaged);
    MessageBoxRecorder boxes;
    bool up = false;
    OnNextActive([&](CWnd* w) {
      auto* dlg = dynamic_cast<Dialog*>(w);
      if (!dlg) return false;
      up = true;
      EXPECT_TRUE(AwaitRegistryNotice(boxes));
      platform::testing::Click(dlg, exitId);
      return true;
    });
    App app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_TRUE(up) << "the dialog never came up";
    EXPECT_TRUE(IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
  }
}

}  // namespace platform::testing
