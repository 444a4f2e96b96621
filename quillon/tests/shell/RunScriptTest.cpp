// The program on a fresh machine: scripts/run.sh under Xvfb with an empty
// home and device root shows the main window, seeds the device root, writes
// the power values, and ends with code 0 on a terminate request.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ShellTestSupport.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Have(const char* program) {
  int status = -1;
  shelltest::RunCommand(std::string("command -v ") + program + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Polls a condition every 100 ms for a program that runs in another process.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return cond();
}

TEST(RunScript, FreshMachineShowsTheWindowAndEndsCleanlyOnTerminate) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    ASSERT_TRUE(Have(tool)) << tool << " is needed (scripts/install-deps.sh)";
  const fs::path exe = fs::current_path() / ".." / "bin" / "quillon";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
    platform::testing::TempDir home, device;
    // Its own server, which picks a free display itself.
    platform::testing::XSession x(size.first, size.second);
    ASSERT_TRUE(x.ok());
    // An empty home and device root; the sanitizers' settings go along.
    const std::string log = (home / "run.log").string();
    x.StartProgram("quillon", (fs::current_path() / "..").string(),
                   {"HOME=" + home.path().string(), "SUITE_DEVICE_ROOT=" + device.path().string()}, log);
    const std::string search = "DISPLAY=" + x.display() + " xdotool search --name Bellaro2.0 2>/dev/null";
    bool found = WaitFor([&] { return !shelltest::RunCommand(search).empty(); }, 30000);
    EXPECT_TRUE(found) << "no window named Bellaro2.0 at " << size.first << "x" << size.second;
    // The first tick opens the project manager over the frame.
    // (Names compared here: xdotool's own pattern match depends on the locale.)
    const std::string names = "DISPLAY=" + x.display() + " xdotool search --name . getwindowname %@ 2>/dev/null";
    EXPECT_TRUE(WaitFor([&] { return shelltest::RunCommand(names).find("工程管理") != std::string::npos; }, 30000))
        << "no project manager at " << size.first << "x" << size.second;
    const std::string shot = (fs::current_path() / "screenshots").string();
    fs::create_directories(shot);
    const std::string png = shot + "/run_" + std::to_string(size.first) + "x" + std::to_string(size.second) + ".png";
    shelltest::RunCommand("DISPLAY=" + x.display() + " import -window root '" + png + "'");
    EXPECT_TRUE(fs::exists(png));

    EXPECT_TRUE(fs::exists(device.path() / "Application Data"));
    EXPECT_TRUE(fs::exists(device.path() / "ports.cfg"));
    const std::string registry = ReadAll(device.path() / "registry.dat");
    for (const char* value : {"BatteryTimeoutUnchecked", "BatteryTimeout", "BattSuspendTimeoutChecked",
                              "BattSuspendTimeout"})
      EXPECT_NE(registry.find(value), std::string::npos) << value << " missing from registry.dat:\n" << registry;

    EXPECT_EQ(0, x.StopProgram(30000)) << ReadAll(log);
  }
}

TEST(RunScript, SeedingNeverOverwrites) {
  platform::testing::TempDir device;
  fs::create_directories(device.path() / "Application Data");
  {
    std::ofstream out(device.path() / "ports.cfg");
    out << "COM1=/dev/ttyUSB7\n";
  }
  int status = -1;
  shelltest::RunCommand("bash '" + std::string(SUITE_SOURCE_DIR) + "/scripts/seed-device-root.sh' quillon '" +
                            device.path().string() + "' '" + (fs::current_path() / "..").string() + "'",
                        &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadAll(device.path() / "ports.cfg"), "COM1=/dev/ttyUSB7\n");
}

}  // namespace
