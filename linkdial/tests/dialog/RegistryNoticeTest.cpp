// Linkdial started as its application starts it, on a registry file it
// cannot read: the user is told once, as the dialog comes up, which file was
// set aside and under which name it was kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>

#include "LinkdialApp.h"
#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

namespace pt = platform::testing;

// Runs the loop until everything queued before now has run.
void Settle() {
  bool ran = false;
  QMetaObject::invokeMethod(
      qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
  pt::PumpUiUntil([&ran] { return ran; });
}

TEST(LinkdialStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  pt::EnsureDialogApp();
  pt::UseProgramResources("linkdial");
  for (const pt::DamagedRegistry& damaged : pt::DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    pt::TempDir root;
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::ofstream(root / "registry.dat", std::ios::binary) << damaged.text;
    pt::MessageBoxRecorder boxes;
    bool up = false;
    pt::OnNextActive([&](CWnd* w) {
      auto* dlg = dynamic_cast<CLinkdialDlg*>(w);
      if (!dlg) return false;
      up = true;
      EXPECT_TRUE(pt::PumpUiUntil([&] { return pt::RegistryNoticeShown(boxes.Shown()); }))
          << "nothing told at start-up";
      Settle();
      pt::Click(dlg, 1018);  // 退出
      return true;
    });
    CLinkdialApp app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_TRUE(up) << "the dialog never came up";
    EXPECT_TRUE(pt::IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
  }
}

}  // namespace
