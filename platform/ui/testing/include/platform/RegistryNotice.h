// Waiting for the notice a program gives as it starts on a registry file it
// cannot read, and ending a main frame started as the program's application
// starts it; for the programs' start tests.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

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

}  // namespace platform::testing
