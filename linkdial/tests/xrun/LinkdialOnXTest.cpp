// Linkdial as a real window: started by the run command on Xvfb at both
// controller sizes and driven with xdotool against the scripted modem:
// choose the port, open it, read, a refused frequency, write, close the
// status list and write again, exit.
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

size_t LinkdialOnXCount(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The status list's 确定 runs along its foot, the whole width.
void LinkdialOnXTapOk(pt::XSession& x, const std::string& window) {
  const RECT r = x.Geometry(window);
  x.Click((r.left + r.right) / 2, r.bottom - (r.bottom - r.top) / 16);
}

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
    // A box takes the keys once it is the active window, as the user sees it.
    EXPECT_TRUE(x.WaitFocus(done, 10000)) << "the 读取完成 box is not the active window";
    x.Key("Return");

    x.TypeInto(main, layout, 1003, "409.99");
    x.ClickControl(main, layout, 1017);
    const std::string refused = x.WaitOtherWindow(main, 10000);
    ASSERT_FALSE(refused.empty()) << "no box for 409.99";
    x.Screenshot("linkdial_x_range_" + size);
    EXPECT_TRUE(x.WaitFocus(refused, 10000)) << "the box for 409.99 is not the active window";
    x.Key("Return");

    x.TypeInto(main, layout, 1003, "441");
    x.ClickControl(main, layout, 1017);
    const std::string status = x.WaitOtherWindow(main, 10000);
    ASSERT_FALSE(status.empty()) << "no status window";
    EXPECT_TRUE(pt::PollUntil([&] { return LinkdialOnXCount(ReadFile(log), "cfg_ch_8 ") == 1; }, 15000));
    EXPECT_NE(ReadFile(log).find("cfg_ch_1 441.00000\r\n"), std::string::npos) << ReadFile(log);
    x.Screenshot("linkdial_x_status_" + size);

    // The status list lies over 设置 and 退出 and takes the input: its 确定
    // closes it, and the dialog behind is active again with 设置 focused, so
    // that Return, with no tap first, opens a new list for the next write.
    EXPECT_TRUE(x.WaitFocus(status, 10000)) << "the status list is not the active window";
    LinkdialOnXTapOk(x, status);
    ASSERT_TRUE(x.WaitOnlyWindows({main}, 10000)) << "确定 did not close the status list";
    ASSERT_TRUE(x.WaitFocus(main, 10000)) << "the main dialog is not active again after 确定";
    x.Key("Return");
    const std::string again = x.WaitOtherWindow(main, 10000);
    ASSERT_FALSE(again.empty()) << "Return on 设置 opened no new status list";
    EXPECT_TRUE(pt::PollUntil([&] { return LinkdialOnXCount(ReadFile(log), "cfg_ch_8 ") == 2; }, 15000))
        << ReadFile(log);
    x.Screenshot("linkdial_x_status_again_" + size);

    // Keys go to the list in front, never to the dialog behind it, whose
    // focused 设置 would send the write a third time: Return is the list's.
    EXPECT_TRUE(x.WaitFocus(again, 10000)) << "the new status list is not the active window";
    x.Key("Return");
    ASSERT_TRUE(x.WaitOnlyWindows({main}, 10000)) << "Return did not reach the status list";

    // 退出 says goodbye to the radio: everything sent before it is in the log.
    x.ClickControl(main, layout, 1018);
    EXPECT_EQ(x.WaitProgram(10000), 0) << ReadFile(dir / "linkdial.out");
    EXPECT_TRUE(pt::PollUntil([&] { return ReadFile(log).find("exit config") != std::string::npos; }, 5000));
    EXPECT_EQ(LinkdialOnXCount(ReadFile(log), "cfg_prtl "), 2) << ReadFile(log);
  }
}

// The close box on the caption bar, tapped after a read with the port open,
// ends the program as 退出 does: the radio's last line is "exit config".
TEST(LinkdialOnX, CaptionCloseTakesTheRadioOutOfConfiguration) {
  const std::filesystem::path build = pt::BuildDir();
  ASSERT_TRUE(std::filesystem::exists(build / "bin" / "linkdial")) << "linkdial has not been built";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    pt::EnsureDialogApp();
    pt::UseProgramResources("linkdial");
    pt::UseScreen(width, height);
    pt::ControlLayout layout;
    {
      CLinkdialDlg measured;
      layout = pt::MeasureDialog(measured, {1000, 1002, 1021});
    }
    const int band = GetSystemMetrics(SM_CYCAPTION);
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

    x.TypeInto(main, layout, 1002, "COM5");
    x.ClickControl(main, layout, 1000);
    x.ClickControl(main, layout, 1021);
    const std::string done = x.WaitOtherWindow(main, 20000);  // 读取完成
    ASSERT_FALSE(done.empty()) << "no 读取完成 box; the modem got: " << ReadFile(log);
    EXPECT_TRUE(x.WaitFocus(done, 10000)) << "the 读取完成 box is not the active window";
    x.Key("Return");
    ASSERT_TRUE(x.WaitOnlyWindows({main}, 10000)) << "the 读取完成 box stayed";

    const RECT r = x.Geometry(main);
    x.Click(r.right - band / 2, r.top + band / 2);
    EXPECT_EQ(x.WaitProgram(10000), 0) << "the caption's close did not end the program: "
                                       << ReadFile(dir / "linkdial.out");
    EXPECT_TRUE(pt::PollUntil([&] { return ReadFile(log).find("exit config") != std::string::npos; }, 5000));
    const std::string sent = ReadFile(log);
    ASSERT_GE(sent.size(), 13u) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 13), "exit config\r\n") << sent;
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
