// The editor started as its application starts it, on a registry file it
// cannot read: the user is told once, as the main window comes up, which
// file was set aside and under which name it was kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>

#include "LexicorApp.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "support/EditorHarness.h"

namespace {

namespace pt = platform::testing;

TEST(LexicorStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  edtest::EnsureApp();
  const char* harnessRoot = std::getenv("SUITE_DEVICE_ROOT");
  const std::string before = harnessRoot ? harnessRoot : "";
  for (const pt::DamagedRegistry& damaged : pt::DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    pt::TempDir root;
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::ofstream(root / "registry.dat", std::ios::binary) << damaged.text;
    pt::MessageBoxRecorder boxes;
    {
      CLexicorApp app;
      ASSERT_TRUE(app.InitInstance());
      CWnd* main = AfxGetMainWnd();
      ASSERT_NE(main, nullptr);
      EXPECT_TRUE(edtest::PumpUntil([&] { return pt::RegistryNoticeShown(boxes.Shown()); }))
          << "nothing told at start-up";
      // Whatever was queued by then has run.
      bool ran = false;
      QMetaObject::invokeMethod(
          qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
      edtest::PumpUntil([&ran] { return ran; });
      main->DestroyWindow();
      // The frame's end asks the loop to quit; take that message out again.
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      }
    }
    EXPECT_TRUE(pt::IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
  }
  setenv("SUITE_DEVICE_ROOT", before.c_str(), 1);
}

}  // namespace
