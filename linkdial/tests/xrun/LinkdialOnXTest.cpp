// Linkdial as a real window: started by the run command on Xvfb at both
// controller sizes and driven with xdotool against the scripted modem:
// choose the port, open it, read, a refused frequency, write, close.
#include <gtest/gtest.h>

#include <filesystem>

#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/XSession.h"
#include "support/LinkdialTestSupport.h"

namespace {

namespace pt = platform::testing;
using linkdialtest::Modem;
using linkdialtest::ReadFile;

TEST(LinkdialOnX, UserReadsAndWritesTheRadio) {
  const std::filesystem::path build = std::filesystem::current_path() / "..";
  ASSERT_TRUE(std::filesystem::exists(build / "bin" / "linkdial")) << "linkdial has not been built";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    pt::EnsureDialogApp();
    pt::UseProgramResources("linkdial");
    pt::UseScreen(width, height);
    pt::ControlLayout layout;
    {
      CLinkdialDlg measured;
      layout = pt::MeasureDialog(measured, {1000, 1002, 1003, 1017, 1018, 1021});
    }
    pt::UseScreen(480, 640);

    pt::PtyPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    pt::TempDir dir;
    const auto log = dir / "modem.log";
    Modem modem(pair.PeerDevice(), log.string());
    ASSERT_TRUE(modem.Ready()) << "the scripted modem did not start";
    pt::XSession x(width, height);
    ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    x.StartProgram("linkdial", build.string(),
                   {"SUITE_DEVICE_ROOT=" + (dir / "device").string(), "SUITE_PORT_COM5=" + pair.PortDevice()},
                   (dir / "linkdial.out").string());
    const std::string main = x.WaitWindow("Zandrel", 30000);
    ASSERT_FALSE(main.empty()) << ReadFile(dir / "linkdial.out");
    x.Screenshot("linkdial_x_start_" + size);

    x.TypeInto(main, layout, 1002, "COM5");
    x.ClickControl(main, layout, 1000);
    x.ClickControl(main, layout, 1021);
    const std::string done = x.WaitOtherWindow(main, 20000);  // 读取完成
    ASSERT_FALSE(done.empty()) << "no 读取完成 box; the modem got: " << ReadFile(log) << "\nprogram: " << ReadFile(dir / "linkdial.out");
    x.Screenshot("linkdial_x_read_" + size);
    x.Key("Return");

    x.TypeInto(main, layout, 1003, "409.99");
    x.ClickControl(main, layout, 1017);
    const std::string refused = x.WaitOtherWindow(main, 10000);
    ASSERT_FALSE(refused.empty()) << "no box for 409.99";
    x.Screenshot("linkdial_x_range_" + size);
    x.Key("Return");

    x.TypeInto(main, layout, 1003, "441");
    x.ClickControl(main, layout, 1017);
    ASSERT_FALSE(x.WaitOtherWindow(main, 10000).empty()) << "no status window";
    EXPECT_TRUE(pt::PollUntil([&] { return ReadFile(log).find("cfg_ch_8 ") != std::string::npos; }, 15000));
    EXPECT_NE(ReadFile(log).find("cfg_ch_1 441.00000\r\n"), std::string::npos) << ReadFile(log);
    x.Screenshot("linkdial_x_status_" + size);

    // The status window lies over 退出: the dialog's own close ends the
    // program ("exit config" on 退出 is checked offscreen).
    x.Key("Escape");
    EXPECT_EQ(x.WaitProgram(10000), 0) << ReadFile(dir / "linkdial.out");
  }
}

// The window shows the program's icon (131) as its window-manager icon.
TEST(LinkdialOnX, TheWindowCarriesTheProgramsIcon) {
  const std::filesystem::path build = pt::BuildDir();
  ASSERT_TRUE(std::filesystem::exists(build / "bin" / "linkdial")) << "linkdial has not been built";
  pt::TempDir dir;
  pt::XSession x(480, 640);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartProgram("linkdial", build.string(), {"SUITE_DEVICE_ROOT=" + (dir / "device").string()},
                 (dir / "linkdial.out").string());
  const std::string main = x.WaitWindow("Zandrel", 30000);
  ASSERT_FALSE(main.empty()) << ReadFile(dir / "linkdial.out");
  std::vector<QImage> icons;
  pt::PollUntil([&] { return !(icons = x.WindowIcons(main)).empty(); }, 10000);
  ASSERT_FALSE(icons.empty()) << "xprop: no _NET_WM_ICON on the window";
  EXPECT_GT(pt::WindowIconMatch(icons, (pt::SourceDir() / "linkdial" / "res" / "icons" / "131.png").string()), 0.95);
  EXPECT_EQ(ReadFile(dir / "linkdial.out").find("resources:"), std::string::npos) << ReadFile(dir / "linkdial.out");
  x.Key("Escape");
  EXPECT_EQ(x.WaitProgram(10000), 0) << ReadFile(dir / "linkdial.out");
}

}  // namespace
