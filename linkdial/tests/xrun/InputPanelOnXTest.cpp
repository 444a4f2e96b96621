// Linkdial under Xvfb at both controller sizes, typed into by pen alone on
// the shell's input panel: the port chosen by typing it, channel 1 set to
// 441, and 设置 sends it to the scripted modem.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/PanelOnX.h"
#include "platform/XSession.h"
#include "support/LinkdialTestSupport.h"

namespace {

namespace pt = platform::testing;
using linkdialtest::Modem;
using linkdialtest::ReadFile;

// A tap near the right end of a box's text area, past any text there: the
// caret goes to the text's end. `inset` keeps off the box's edge (and off a
// combo's arrow).
void TapTextEnd(pt::XSession& x, const std::string& window, const pt::ControlLayout& layout, int id, int inset) {
  const RECT w = x.Geometry(window);
  const RECT& c = layout.controls.at(id);
  x.Click(w.left + c.right - inset, w.top + (c.top + c.bottom) / 2);
}

TEST(LinkdialInputPanelOnX, ChannelOneTypedOnThePanelReachesTheModem) {
  const std::filesystem::path build = std::filesystem::current_path() / "..";
  ASSERT_TRUE(std::filesystem::exists(build / "bin" / "linkdial")) << "linkdial has not been built";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    pt::EnsureDialogApp();
    pt::UseProgramResources("linkdial");
    pt::UseScreen(width, height);
    const int k = width / 240;
    pt::ControlLayout layout;
    int portText = 0;  // the right end of the port combo's text part, from the combo's right
    {
      CLinkdialDlg measured;
      layout = pt::MeasureDialog(measured, {1000, 1002, 1003, 1017, 1021});
      CLinkdialDlg again;
      pt::RunModal(again, [&] {
        auto* combo = qobject_cast<QComboBox*>(again.GetDlgItem(1002)->GetWidget());
        if (combo && combo->lineEdit())
          portText = combo->width() - (combo->lineEdit()->geometry().left() + combo->lineEdit()->width());
        again.EndDialog(IDCANCEL);
      });
    }
    ASSERT_GT(portText, 0) << "the port box is no editable combo";
    const pt::PanelLayout keys = pt::MeasureInputPanel();
    pt::UseScreen(480, 640);
    ASSERT_FALSE(keys.letters.empty()) << "the panel did not come up offscreen";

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
    pt::PanelOnX panel(x, keys);
    ASSERT_TRUE(panel.WaitButton(true)) << "no input-panel button with the boxes in front";
    EXPECT_TRUE(panel.PanelWindow().empty()) << "the panel is up before anyone asked";

    // The port: its box lies low in the dialog, so the panel comes up at the
    // top of the screen, and "com5" replaces what the box held.
    TapTextEnd(x, main, layout, 1002, portText + 3 * k);
    ASSERT_TRUE(panel.Raise()) << "the button did not raise the panel";
    x.Screenshot("linkdial_panel_port_" + size);
    ASSERT_TRUE(panel.Tap("backspace", 6));
    ASSERT_TRUE(panel.Type("com5"));
    ASSERT_TRUE(panel.Lower()) << "the button did not lower the panel";
    x.ClickControl(main, layout, 1000);  // 打开串口
    x.ClickControl(main, layout, 1021);  // 读取
    const std::string done = x.WaitOtherWindow(main, 20000);
    ASSERT_FALSE(done.empty()) << "no 读取完成 box; the modem got: " << ReadFile(log)
                               << "\nprogram: " << ReadFile(dir / "linkdial.out");
    EXPECT_TRUE(x.WaitFocus(done, 10000)) << "the 读取完成 box is not the active window";
    x.Key("Return");

    // Channel 1: what the read put there goes, 441 comes in its place.
    TapTextEnd(x, main, layout, 1003, 3 * k);
    ASSERT_TRUE(panel.Raise());
    ASSERT_TRUE(panel.Tap("backspace", 12));
    ASSERT_TRUE(panel.Type("441"));
    x.Screenshot("linkdial_panel_channel_" + size);
    ASSERT_TRUE(panel.Lower());
    x.ClickControl(main, layout, 1017);  // 设置
    EXPECT_TRUE(pt::PollUntil([&] { return ReadFile(log).find("cfg_ch_1 441.00000\r\n") != std::string::npos; }, 15000))
        << ReadFile(log);
    x.StopProgram(10000);
  }
}

}  // namespace
