// The main dialog driven as a user drives it at both screen sizes, against
// the scripted modem (tools/radio_modem) on a socat pty pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CmdTipDlg.h"
#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/LinkdialTestSupport.h"

namespace {

namespace pt = platform::testing;
using linkdialtest::LinkdialFixture;
using linkdialtest::Modem;
using linkdialtest::ReadFile;
using linkdialtest::StatusRows;

// Each instance runs at the screen width and height of its parameter; the shared fixture supplies
// Prepare, OpenPort, the pty pair and the log directory.
class LinkdialUser : public ::testing::TestWithParam<std::pair<int, int>>, public LinkdialFixture {
 protected:
  void SetUp() override {
    Prepare();
    pt::UseScreen(GetParam().first, GetParam().second);
  }
  // Restores the 480x640 screen so that a later test does not inherit the smaller one.
  void TearDown() override { pt::UseScreen(480, 640); }
  // The file name carries the width, so the 480 and 240 runs keep separate pictures.
  std::string Shot(CWnd* w, const std::string& name) {
    return pt::SaveWindowPicture(w, "linkdial_" + name + "_" + std::to_string(GetParam().first));
  }
};

// Read, then edit and write back, then exit, with the modem answering.
TEST_P(LinkdialUser, ReadsWritesAndExits) {
  const auto log = dir_ / "modem.log";
  // The modem answers the query for channel 4 with a line naming channel 9, which the check for
  // channel 4 below expects to be ignored.
  Modem modem(pair_.PeerDevice(), log.string(), {"--channel-reply", "4=9 441.0"});
  ASSERT_TRUE(modem.Ready()) << "the scripted modem did not start";
  pt::MessageBoxRecorder boxes;
  CLinkdialDlg dlg;
  const INT_PTR result = pt::RunModal(dlg, [&] {
    EXPECT_EQ(pt::ControlText(&dlg, 0), CString());  // no stray control 0
    CString title;
    dlg.GetWindowText(title);
    EXPECT_EQ(title, CString(u"电台配置（Zandrel）"));
    // The write button (1017) stays disabled until a read has completed, as the check after the
    // read confirms.
    EXPECT_FALSE(dlg.GetDlgItem(1017)->IsWindowEnabled());
    Shot(&dlg, "start");
    OpenPort(dlg);
    EXPECT_EQ(pt::ControlText(&dlg, 1000), CString(u"关闭串口"));
    EXPECT_FALSE(dlg.GetDlgItem(1002)->IsWindowEnabled());
    // 1021 starts the read; the first message box to appear marks its end, and the modem log is
    // printed if none comes within 20 s.
    pt::Click(&dlg, 1021);
    ASSERT_TRUE(pt::PumpUiUntil([&] { return !boxes.Shown().empty(); }, 20000)) << ReadFile(log);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"读取完成"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"提示"));
    EXPECT_TRUE(dlg.GetDlgItem(1017)->IsWindowEnabled());
    // The indices are zero-based: channel index 2 is sent as "cfg_ch_n 3" in the write that
    // follows.
    EXPECT_EQ(dlg.channelIndex, 2);
    EXPECT_EQ(dlg.protocolIndex, 2);
    EXPECT_DOUBLE_EQ(dlg.channelFrequency[0], 441.125);
    EXPECT_DOUBLE_EQ(dlg.channelFrequency[3], 0.0);  // "9 441.0" changes nothing
    EXPECT_DOUBLE_EQ(dlg.channelFrequency[7], 449.0);
    EXPECT_EQ(dlg.firmware, CString(u"FW 2.1.7"));
    EXPECT_EQ(dlg.band, CString(u"410-470MHZ"));
    EXPECT_EQ(dlg.power, CString(u"5w/35w"));
    EXPECT_EQ(dlg.model, CString(u"UHF data radio"));
    EXPECT_EQ(dlg.hardware, CString(u"HW 1.3"));
    EXPECT_EQ(dlg.serialNumber, CString(u"SN0042"));
    EXPECT_EQ(pt::ControlText(&dlg, 1024), CString(u"19200"));
    EXPECT_EQ(pt::ControlText(&dlg, 1014), CString(u"410-470MHZ"));
    Shot(&dlg, "read");

    // 1019 loads the default frequencies, 441 to 448 MHz, which the expected log below shows being
    // written as 441.00000 to 448.00000.
    pt::Click(&dlg, 1019);
    pt::ChooseCombo(&dlg, 1011, 2);
    pt::ChooseCombo(&dlg, 1012, 2);
    pt::Click(&dlg, 1017);
    ASSERT_TRUE(dlg.m_pCmdTip);
    // Eleven rows are expected: protocol, current channel, baud, then one row for each of the
    // eight channels.
    ASSERT_TRUE(pt::PumpUiUntil([&] { return StatusRows(dlg).size() >= 11; }, 20000)) << ReadFile(log);
    const std::vector<CString> rows = {u"设置通信协议 Direct/TransMDS 成功!", u"设置当前通道 3 成功!", u"设置波特率成功!",
                                       u"设置通道 1 成功!", u"设置通道 2 成功!", u"设置通道 3 成功!",
                                       u"设置通道 4 成功!", u"设置通道 5 成功!", u"设置通道 6 成功!",
                                       u"设置通道 7 成功!", u"设置通道 8 成功!"};
    EXPECT_EQ(StatusRows(dlg), rows);
    Shot(dlg.m_pCmdTip, "status");

    // Closing the status window and writing again makes a new one.
    pt::Click(dlg.m_pCmdTip, IDCANCEL);
    // Closing the status window clears both the object pointer and the handle, so the next write
    // makes a new window.
    EXPECT_EQ(dlg.m_pCmdTip, nullptr);
    EXPECT_EQ(dlg.m_hCmdTip, nullptr);
    pt::Click(&dlg, 1017);
    ASSERT_TRUE(dlg.m_pCmdTip);
    EXPECT_TRUE(::IsWindow(dlg.m_hCmdTip));
    // 1018 exits the dialog, which ends it with IDCANCEL.
    pt::Click(&dlg, 1018);
  });
  EXPECT_EQ(result, IDCANCEL);
  // "exit config" is sent as the dialog closes; the wait allows 3 s for it to reach the log.
  ASSERT_TRUE(pt::PumpUiUntil([&] { return ReadFile(log).find("exit config\r\n") != std::string::npos; }, 3000));
  // The expected log is "control", then the read sequence (current channel, protocol, channels 1
  // to 8, firmware, hardware, serial number, baud), then the first write.
  std::string expected = "control\r\ncfg_ch_n\r\ncfg_prtl\r\n";
  for (int ch = 1; ch <= 8; ++ch) expected += "cfg_ch_" + std::to_string(ch) + "\r\n";
  expected += "cfg_firm\r\ncfg_hard\r\ncfg_sern\r\ncfg_sbau\r\n";
  expected += "cfg_prtl 2\r\ncfg_ch_n 3\r\ncfg_sbau 2\r\n";
  for (int ch = 1; ch <= 8; ++ch) expected += "cfg_ch_" + std::to_string(ch) + " " + std::to_string(440 + ch) + ".00000\r\n";
  const std::string sent = ReadFile(log);
  // Only the prefix is compared, because the second write sends more lines before the exit.
  EXPECT_EQ(sent.substr(0, expected.size()), expected);
  // "exit config\r\n" is 13 bytes long.
  EXPECT_EQ(sent.substr(sent.size() - 13), "exit config\r\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, LinkdialUser, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace

namespace {

class LinkdialLine : public ::testing::Test, public LinkdialFixture {
 protected:
  void SetUp() override { Prepare(); }
};

// Over the real line: every answer arrives in two chunks 600 ms apart, so
// the reader delivers each half on its own; the read still goes on.
TEST_F(LinkdialLine, AnswersSplitAcrossDeliveriesAreRead) {
  const auto log = dir_ / "modem.log";
  // Each answer is cut at byte 14, and the rest follows 0.6 s later, so it reaches the dialog in
  // two deliveries.
  Modem modem(pair_.PeerDevice(), log.string(), {"--split-at", "14", "--split-delay", "0.6"});
  ASSERT_TRUE(modem.Ready()) << "the scripted modem did not start";
  CLinkdialDlg dlg;
  pt::RunModal(dlg, [&] {
    OpenPort(dlg);
    pt::Click(&dlg, 1021);
    // Protocol index 2 can only come from a reply that was joined across both halves.
    EXPECT_TRUE(pt::PumpUiUntil([&] { return dlg.protocolIndex == 2; }, 10000)) << ReadFile(log);
    EXPECT_EQ(dlg.channelIndex, 2);
    pt::Click(&dlg, 1018);
  });
}

}  // namespace
