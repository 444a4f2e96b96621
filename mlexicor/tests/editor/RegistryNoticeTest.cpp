// The editor started as its application starts it, on a registry file it
// cannot read: the user is told once, as the main window comes up, which
// file was set aside and under which name it was kept.
#include <gtest/gtest.h>

#include "LexicorApp.h"
#include "platform/RegistryNotice.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/EditorHarness.h"

namespace {

namespace pt = platform::testing;

TEST(LexicorStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  edtest::EnsureApp();
  for (const pt::DamagedRegistry& damaged : pt::DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    pt::DamagedDeviceRoot root(damaged);
    pt::MessageBoxRecorder boxes;
    {
      CLexicorApp app;
      ASSERT_TRUE(app.InitInstance());
      CWnd* main = AfxGetMainWnd();
      ASSERT_NE(main, nullptr);
      EXPECT_TRUE(pt::AwaitRegistryNotice(boxes));
      pt::EndMainFrame(main);
    }
    EXPECT_TRUE(pt::IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
  }
}

}  // namespace
