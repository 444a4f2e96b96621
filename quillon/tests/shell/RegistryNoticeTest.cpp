// Quillon started as its application starts it, on a registry file it
// cannot read: the frame's start sets the file aside and writes the power
// settings into a new registry, and the user is told once, as the main
// window comes up, which file was set aside and under which name it was
// kept (Portscrub started afterwards has nothing left to tell).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ShellTestSupport.h"
#include "common/DeviceRootFixture.h"
#include "platform/RegistryNotice.h"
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
    pt::DamagedDeviceRoot root(damaged);
    std::filesystem::create_directories(root / "Application Data");
    pt::MessageBoxRecorder boxes;
    {
      CQuillonApp app;
      ASSERT_TRUE(app.InitInstance());
      CWnd* main = AfxGetMainWnd();
      ASSERT_NE(main, nullptr);
      // The first tick opens the project manager; this test ends before.
      main->KillTimer(1111);
      EXPECT_TRUE(pt::AwaitRegistryNotice(boxes));
      pt::EndMainFrame(main);
    }
    EXPECT_TRUE(pt::IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
    // The power settings went into the new registry.
    EXPECT_NE(pt::ReadBytes(root / "registry.dat").find("BatteryTimeoutUnchecked"), std::string::npos);
  }
}

}  // namespace
