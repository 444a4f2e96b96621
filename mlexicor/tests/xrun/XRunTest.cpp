// The editor as a user starts it: scripts/run.sh under Xvfb at both screen
// sizes with an empty device root. The symbol fonts are installed, the main
// window shows, and the file menu opens under a tap on 文件.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::RunCommand;

namespace {

// Polls a condition of another process every 100 ms.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return cond();
}

pid_t Spawn(const std::string& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

std::string FreeDisplay() {
  for (int n = 200 + (getpid() % 50); n < 300; ++n) {
    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    return ":" + std::to_string(n);
  }
  return std::string();
}

// A picture of the whole virtual screen in screenshots/xrun.
std::string Shot(const std::string& display, const std::string& name) {
  fs::create_directories("screenshots/xrun");
  const std::string png = (fs::current_path() / "screenshots/xrun" / (name + ".png")).string();
  RunCommand("DISPLAY=" + display + " import -window root '" + png + "'");
  return png;
}

}  // namespace

TEST(EditorUnderXvfb, StartsInstallsTheFontsAndOpensTheFileMenu) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    ASSERT_TRUE(platform::testing::HaveProgram(tool)) << tool << " is needed (scripts/install-deps.sh)";
  const fs::path build = fs::current_path() / "..";
  ASSERT_TRUE(fs::exists(build / "bin" / "mlexicor")) << "build the program first";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    platform::testing::TempDir home, device;
    const std::string display = FreeDisplay();
    ASSERT_FALSE(display.empty());
    const pid_t x = Spawn("exec Xvfb " + display + " -screen 0 " + size + "x24 -nolisten tcp");
    ASSERT_TRUE(WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }, 10000));

    const pid_t program =
        Spawn("exec env -i PATH=/usr/bin:/bin HOME='" + home.path().string() + "' DISPLAY=" + display +
              " SUITE_SKIP_BUILD=1 SUITE_SCREEN=" + size + " SUITE_DEVICE_ROOT='" + device.path().string() +
              "' BUILD_DIR='" + build.string() + "' bash '" + SUITE_SOURCE_DIR + "/scripts/run.sh' mlexicor");
    const std::string search = "DISPLAY=" + display + " xdotool search --onlyvisible --name Lexicor 2>/dev/null";
    EXPECT_TRUE(WaitFor([&] { return !RunCommand(search).empty(); }, 30000)) << "no editor window at " << size;

    // The fonts are unpacked before the window shows.
    const fs::path fonts = device.path() / "Windows" / "Fonts";
    int installed = 0;
    if (fs::exists(fonts))
      for (const auto& entry : fs::directory_iterator(fonts)) installed += entry.path().extension() == ".ttf";
    EXPECT_EQ(installed, 9);

    // 文件 at the left of the command bar: its menu covers the bar's left.
    const std::string main = Shot(display, "main_" + size);
    RunCommand("DISPLAY=" + display + " xdotool mousemove 20 10 click 1");
    const std::string menu = "file_menu_" + size;
    EXPECT_TRUE(WaitFor(
        [&] {
          int same = -1;
          RunCommand("cmp -s '" + main + "' '" + Shot(display, menu) + "'", &same);
          return same != 0;
        },
        5000))
        << "no menu at " << size;
    RunCommand("DISPLAY=" + display + " xdotool key Escape");

    Stop(program);
    Stop(x);
  }
}
