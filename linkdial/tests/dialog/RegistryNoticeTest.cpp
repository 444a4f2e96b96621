// Linkdial started as its application starts it, on a registry file it
// cannot read: the user is told once, as the dialog comes up, which file was
// set aside and under which name it was kept.
#include <gtest/gtest.h>

#include "LinkdialApp.h"
#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/RegistryNotice.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

namespace pt = platform::testing;

TEST(LinkdialStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  pt::EnsureDialogApp();
  pt::UseProgramResources("linkdial");
  for (const pt::DamagedRegistry& damaged : pt::DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    pt::DamagedDeviceRoot root(damaged);
    pt::MessageBoxRecorder boxes;
    bool up = false;
    pt::OnNextActive([&](CWnd* w) {
      auto* dlg = dynamic_cast<CLinkdialDlg*>(w);
      if (!dlg) return false;
      up = true;
      EXPECT_TRUE(pt::AwaitRegistryNotice(boxes));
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
