// Portscrub as a real window: started by the run command on Xvfb at both
// controller sizes and driven with xdotool: 清除蓝牙串口, the restart
// question, OK; the bindings are gone and the restart request is logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PortscrubDlg.h"
#include "platform/DialogDriver.h"
#include "platform/Registry.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"

namespace {

namespace pt = platform::testing;

// Reads the whole file as bytes. A file that cannot be opened gives an empty text, so the failure
// messages below still print when the output or the log is missing.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PortscrubOnX, UserClearsTheBindingsAndRestarts) {
  // The program is looked for in the bin folder under the parent of the working directory.
  const std::filesystem::path build = std::filesystem::current_path() / "..";
  ASSERT_TRUE(std::filesystem::exists(build / "bin" / "portscrub")) << "portscrub has not been built";
  // Each pass is a whole run at one controller size, 480x640 and then 240x320. Each pass has its
  // own temporary device root, so no registry or log from one size reaches the next.
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    pt::TempDir dir;
    const auto device = dir / "device";
    std::filesystem::create_directories(device);
    // Three bindings beside a device key, written by the registry itself.
    setenv("SUITE_DEVICE_ROOT", device.c_str(), 1);
    for (const char16_t* key : {u"SOFTWARE\\Microsoft\\Bluetooth\\Device\\001122334455",
                                u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\0000001122334455",
                                u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\0000001122334456",
                                u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\0000001122334457"}) {
      HKEY k = nullptr;
      ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(k);
    }
    pt::EnsureDialogApp();
    pt::UseProgramResources("portscrub");
    pt::UseScreen(width, height);
    pt::ControlLayout layout;
    {
      // This dialog is built only to learn where controls 1000 and 1001 lie at this screen size.
      // The click on the real window below is aimed with that layout.
      CPortscrubDlg measured;
      layout = pt::MeasureDialog(measured, {1000, 1001});
    }
    pt::UseScreen(480, 640);

    pt::XSession x(width, height);
    ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    const auto out = dir / "portscrub.out";
    x.StartProgram("portscrub", build.string(), {"SUITE_DEVICE_ROOT=" + device.string()}, out.string());
    // The title must match the whole pattern, Portsweep alone. An empty id means no such window
    // appeared within 30 seconds, and the program's output is printed.
    const std::string main = x.WaitWindow("^Portsweep$", 30000);
    ASSERT_FALSE(main.empty()) << ReadText(out);
    x.Screenshot("portscrub_x_start_" + size);
    x.ClickControl(main, layout, 1000);
    // Any other window after the click is taken as the restart question, and Return accepts it.
    ASSERT_FALSE(x.WaitOtherWindow(main, 10000).empty()) << "no restart question";
    x.Screenshot("portscrub_x_question_" + size);
    x.Key("Return");
    EXPECT_EQ(x.WaitProgram(10000), 0) << ReadText(out);

    const std::string registry = ReadText(device / "registry.dat");
    // All three Ports keys start with 0000, so this one search finds any that survived, while the
    // Device key must remain.
    EXPECT_EQ(registry.find("Ports\\0000"), std::string::npos) << registry;
    EXPECT_NE(registry.find("Device\\001122334455"), std::string::npos) << registry;
    const std::string log = ReadText(device / "Devices" / "reboot.log");
    // Exactly one line in the log means one restart request.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(ReadText(out).find("Number of subkeys: 3"), std::string::npos) << ReadText(out);
  }
}

// The window shows the program's icon (128) as its window-manager icon.
TEST(PortscrubOnX, TheWindowCarriesTheProgramsIcon) {
  const std::filesystem::path build = pt::BuildDir();
  ASSERT_TRUE(std::filesystem::exists(build / "bin" / "portscrub")) << "portscrub has not been built";
  pt::TempDir dir;
  pt::XSession x(480, 640);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  const auto out = dir / "portscrub.out";
  x.StartProgram("portscrub", build.string(), {"SUITE_DEVICE_ROOT=" + (dir / "device").string()}, out.string());
  const std::string main = x.WaitWindow("^Portsweep$", 30000);
  ASSERT_FALSE(main.empty()) << ReadText(out);
  std::vector<QImage> icons;
  // The icons are read again, each result kept, until some arrive or 10 seconds pass.
  pt::PollUntil([&] { return !(icons = x.WindowIcons(main)).empty(); }, 10000);
  ASSERT_FALSE(icons.empty()) << "xprop: no _NET_WM_ICON on the window";
  EXPECT_GT(pt::WindowIconMatch(icons, (pt::SourceDir() / "portscrub" / "res" / "icons" / "128.png").string()), 0.95);
  EXPECT_EQ(ReadText(out).find("resources:"), std::string::npos) << ReadText(out);
  // Escape closes the dialog, and the program must exit with status 0.
  x.Key("Escape");
  EXPECT_EQ(x.WaitProgram(10000), 0) << ReadText(out);
}

}  // namespace
