// Quillon started as its application starts it, on a registry file it
// cannot read: the frame's start sets the file aside and writes the power
// settings into a new registry, and the user is told once, as the main
// window comes up, which file was set aside and under which name it was
// kept (Portscrub started afterwards has nothing left to tell).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ShellTestSupport.h"
#include "common/DeviceRootFixture.h"
#include "platform/DialogDriver.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/MainFrame.h"
#include "shell/QuillonApp.h"

namespace {

namespace pt = platform::testing;

class QuillonStart : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
    pt::UseProgramResources("quillon");
    // The program's folder is the built one, where the decoder module is.
    const char* dir = std::getenv("SUITE_PROGRAM_DIR");
    programDir_ = dir ? dir : "";
    setenv("SUITE_PROGRAM_DIR", pt::BuiltProgramDir().c_str(), 1);
  }
  void TearDown() override {
    if (programDir_.empty())
      unsetenv("SUITE_PROGRAM_DIR");
    else
      setenv("SUITE_PROGRAM_DIR", programDir_.c_str(), 1);
    DeviceRootTest::TearDown();
  }
  std::string programDir_;
};

TEST_F(QuillonStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  for (const pt::DamagedRegistry& damaged : pt::DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    pt::TempDir root;
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::filesystem::create_directories(root / "Application Data");
    std::ofstream(root / "registry.dat", std::ios::binary) << damaged.text;
    pt::MessageBoxRecorder boxes;
    {
      CQuillonApp app;
      ASSERT_TRUE(app.InitInstance());
      CWnd* main = AfxGetMainWnd();
      ASSERT_NE(main, nullptr);
      // The first tick opens the project manager; this test ends before.
      main->KillTimer(1111);
      EXPECT_TRUE(pt::PumpUiUntil([&] { return pt::RegistryNoticeShown(boxes.Shown()); }, 5000))
          << "nothing told at start-up";
      // Whatever was queued by then has run.
      bool ran = false;
      QMetaObject::invokeMethod(
          qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
      pt::PumpUiUntil([&ran] { return ran; }, 5000);
      main->DestroyWindow();
      // The frame's end asks the loop to quit; take that message out again.
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      }
    }
    EXPECT_TRUE(pt::IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
    // The power settings went into the new registry.
    EXPECT_NE(pt::ReadBytes(root / "registry.dat").find("BatteryTimeoutUnchecked"), std::string::npos);
  }
  setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
}

}  // namespace
