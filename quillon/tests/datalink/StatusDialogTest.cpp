// The data-link status against the scripted receiver on a socat pty: the
// opening queries and the buttons' commands on the wire, the receiver's
// replies and a streamed modem trace turned into rows by the rule table,
// the recorded pause between the two status queries. Pictures at both screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/FrameLink.h"
#include "datalink/DeviceDataLinkStatusDlg.h"
#include "platform/Message.h"
#include "platform/testing/PtyPair.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSParse_Norvo.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "ReceiverRig.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::pair<CString, CString>>;

// Copies both columns of every status-list row in display order, so whole rows can be compared.
Rows StatusRows(CDeviceDataLinkStatusDlg& dlg) {
  Rows rows;
  for (int i = 0; i < dlg.m_listStatus.GetItemCount(); ++i)
    rows.emplace_back(dlg.m_listStatus.GetItemText(i, 0), dlg.m_listStatus.GetItemText(i, 1));
  return rows;
}

// The link the receiver reported, as the reply parser keeps it.
void Report(ReceiverRig& rig, int linkType) {
  // Writes straight into the reply parser's working mode, as if the receiver had reported it; the
  // dialog's configuration rows are built from these values, as the radio test's power row shows.
  Config_DataLink& link = rig.manage.m_ReplyParser.workingMode.DataLink;
  link.Type = linkType;
  link.Network.ConnectionMode = 3;
  link.Network.APN = {u"CMNET", u"u1", u"apnpw"};
  link.Network.Ntrip.TCPPar = {u"192.0.2.30", 2101};
  link.Network.Ntrip.AccountPar = {u"rover", u"casterpw"};
  link.Network.Ntrip.MountPoint = u"RTCM32";
  // An interval of 0 is shown as the no-upload text, as the rows test checks.
  link.Network.UploadGGAInterval = 0;
  link.UHF.Name = u"R1";
  link.UHF.ChannelNumber = 4;
  link.UHF.PowerMode = 1;
  link.External.Baud = 19200;
}

// Feeds each line to Interpret and checks whether it was taken; for taken lines the label and
// value are checked too, for the others only the return value.
TEST(DataLinkStatusRules, TheSixteenRulesInOrder) {
  // The status line carries the code as 0431, so the parsed value must drop the leading zero to
  // match this text.
  const CString s431 = CGPSParse_Norvo::GetStatus(431);
  struct Case {
    const char16_t* line;
    bool taken;
    const char16_t* label;
    CString value;
  };
  // Signal percentages follow CSQ times 100 over 31, rounded: 20 gives 64.5, shown 65%, and 15
  // gives 48.4, shown 48%. An unknown radio status code is not taken, while an unknown network
  // status is passed through as its number.
  const Case cases[] = {
      {u"@GNSS,SET,RADIO.RESET,OK*11", true, u"电台重启成功", u""},
      {u"@GNSS,GET,RADIO.STATUS,OK,6*11", true, u"电台状态", CGPSParse_Norvo::GetStatus(6)},
      {u"@GNSS,GET,RADIO.STATUS,OK,77777*11", false, u"", u""},
      {u"-GPRS- Init...", true, u"初始化GPRS...", u""},
      {u"-GPRS- Init OK", true, u"初始化GPRS成功", u""},
      {u"-GPRS- Connect OK", true, u"连接GPRS成功", u""},
      {u"Receive diff data signal from datalink: 1005 1077 1087", true, u"接收数据", u"1005 1077 1087"},
      {u"Receive diff data signal from datalink:", true, u"接收数据", u""},
      {u"-GPRS- CSQ: 20", true, u"信号强度", u"65%"},
      {u"-GPRS- CSQ: 31", true, u"信号强度", u"100%"},
      {u"-GPRS- CSQ: 15", true, u"信号强度", u"48%"},
      {u"-GPRS- CSQ: 99", true, u"信号强度", u"319%"},
      {u"-GPRS- CSQ:", true, u"信号强度", u"0%"},
      {u"@GNSS,SET,NETWORK.DISCONNECT,OK*00", true, u"断开连接成功", u""},
      {u"@GNSS,GET,NETWORK.SIGNAL_LEVEL,OK,23*5B", true, u"信号强度", u"23"},
      {u"-GPRS- Command 5 Error: SIM not inserted", true, u"没有插入SIM卡", u""},
      {u"-GPRS- Reset", true, u"GPRS模块重启", u""},
      {u"-GPRS- GPRS Failed!", true, u"GPRS连接失败", u""},
      {u"-GPRS- Connect Failed: 11 GPRS_CONNECT_TIMEOUT", true, u"连接服务器超时", u""},
      {u"@GNSS,SET,NETWORK.RECONNECT,ERROR,6*00", true, u"重新连接错误", CGPSParse_Norvo::GetStatus(6)},
      {u"@GNSS,GET,NETWORK.STATUS,OK,0431*5A", true, u"网络状态", s431},
      {u"@GNSS,GET,NETWORK.STATUS,OK,77777*5A", true, u"网络状态", u"77777"},
      {u"@GNSS,GET,NETWORK.ERRORCODE,OK,77777*5A", true, u"网络连接错误", u""},
      {u"  ok ", false, u"", u""},
      {u"@GNSS,GET,DEVICE.MODEL,OK,X*00", false, u"", u""},
  };
  for (const Case& c : cases) {
    CString label, value;
    // The line is printed in UTF-8 on failure so the failing case can be told apart.
    EXPECT_EQ(CDeviceDataLinkStatusDlg::Interpret(c.line, label, value), c.taken) << CString(c.line).ToUtf8();
    if (!c.taken) continue;
    EXPECT_EQ(label, CString(c.label)) << CString(c.line).ToUtf8();
    EXPECT_EQ(value, c.value) << CString(c.line).ToUtf8();
  }
}

// Checks which configuration rows each link type and connection mode yields, and when passwords
// are shown.
TEST(DataLinkStatusRows, ConfigurationByLinkTypeAndMode) {
  Config_DataLink link;
  link.Network.ConnectionMode = 3;
  link.Network.APN = {u"CMNET", u"u1", u"apnpw"};
  link.Network.Ntrip.TCPPar = {u"192.0.2.30", 2101};
  link.Network.Ntrip.AccountPar = {u"rover", u"casterpw"};
  link.Network.UploadGGAInterval = 5;
  const auto labels = [](const Rows& rows) {
    std::vector<CString> out;
    for (const auto& r : rows) out.push_back(r.first);
    return out;
  };
  const auto has = [](const Rows& rows, const char16_t* value) {
    for (const auto& r : rows)
      if (r.second == value) return true;
    return false;
  };
  // Type 1 in mode 3 lists the APN and CORS rows but hides both passwords; type 5 shows them.
  link.Type = 1;
  Rows plain = CDeviceDataLinkStatusDlg::ConfigurationRows(link);
  EXPECT_EQ(labels(plain), (std::vector<CString>{u"数据链模块", u"连接模式", u"APN 域名", u"APN 帐号", u"CORS 服务器",
                                                 u"CORS 接入点", u"CORS 用户", u"GGA上传间隔"}));
  EXPECT_TRUE(has(plain, u"192.0.2.30:2101"));
  EXPECT_TRUE(has(plain, u"5s"));
  EXPECT_FALSE(has(plain, u"apnpw"));
  EXPECT_FALSE(has(plain, u"casterpw"));
  link.Type = 5;
  Rows dual = CDeviceDataLinkStatusDlg::ConfigurationRows(link);
  EXPECT_TRUE(has(dual, u"apnpw"));
  EXPECT_TRUE(has(dual, u"casterpw"));
  // Type 5's second row carries the network label with an empty value.
  EXPECT_EQ(dual[1], (std::pair<CString, CString>{u"网络", u""}));
  link.Type = 1;
  // Mode 4 labels the server row Custom and shows an interval of 0 as no upload.
  link.Network.ConnectionMode = 4;
  link.Network.UploadGGAInterval = 0;
  Rows custom = CDeviceDataLinkStatusDlg::ConfigurationRows(link);
  EXPECT_EQ(custom[1].second, CString(u"Custom"));
  EXPECT_EQ(custom[4].first, CString(u"Custom 地址"));
  EXPECT_EQ(custom.back().second, CString(u"不上传"));
  // Mode 6 leaves only the module and interval rows.
  link.Network.ConnectionMode = 6;
  EXPECT_EQ(CDeviceDataLinkStatusDlg::ConfigurationRows(link).size(), 2u) << "module and interval only";
  // Type 9 yields no rows at all.
  link.Type = 9;
  EXPECT_TRUE(CDeviceDataLinkStatusDlg::ConfigurationRows(link).empty());
}

// Same screen-size fixture as the source dialogs: each test at both sizes, back to 480x640
// afterwards.
class StatusScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

// Runs the status dialog against a scripted receiver: replies to the opening queries and a trace
// streamed after the status reply must become rows, each button's command must reach the wire in
// order, and the pause between queries is recorded instead of slept.
TEST_P(StatusScreens, RepliesAndTraceBecomeRowsAndButtonsSendCommands) {
  ReceiverRig rig("StatusNetwork");
  ASSERT_TRUE(rig.ok) << "socat pty pair: " << rig.pair.error();
  // Type 1 reports a network link, so all four command buttons are enabled.
  Report(rig, 1);
  platform::testing::TempDir dir;
  const fs::path trace = dir / "trace.txt";
  // The modem's trace, passed once the opening status query is answered, in
  // blocks of up to 7 bytes: most lines arrive cut over blocks.
  std::ofstream(trace, std::ios::binary) << "-GPRS- Init...\r\n-GPRS- Init OK\r\n-GPRS- Reset\r\n-GPRS- Reset\r\n"
                                            "-GPRS- CSQ: 20\r\n-GPRS- Connect OK\r\n-GPRS- Reset\r\n"
                                            "Receive diff data signal from datalink: 1005 1077\r\nnoise\r\n";
  // Each reply option maps a command to its answer; the after option streams the trace file once
  // the status query arrives, cut into blocks of at most 7 bytes.
  FakeReceiver rx(rig.pair.PeerDevice(),
                  {"--reply", "GET,NETWORK.STATUS=@GNSS,GET,NETWORK.STATUS,OK,0431", "--reply",
                   "GET,NETWORK.SIGNAL_LEVEL=@GNSS,GET,NETWORK.SIGNAL_LEVEL,OK,23", "--reply",
                   "SET,NETWORK.RECONNECT=@GNSS,SET,NETWORK.RECONNECT,ERROR,6", "--after",
                   "GET,NETWORK.STATUS=" + trace.string(), "--block-max", "7", "--checksum"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  // The port opens only after the scripted receiver is ready, so the opening queries find it
  // listening.
  ASSERT_TRUE(rig.Open());
  CDeviceDataLinkStatusDlg dlg(rig.context, nullptr);
  std::vector<DWORD> pauses;
  // Replaces the dialog's sleep with a recorder, so the pause costs no time and its length can be
  // checked.
  dlg.m_Sleep = [&](DWORD ms) { pauses.push_back(ms); };
  const Rows expectedTrace = {{u"初始化GPRS...", u""}, {u"初始化GPRS成功", u""}, {u"GPRS模块重启", u""},
                              {u"信号强度", u"65%"},   {u"连接GPRS成功", u""},   {u"GPRS模块重启", u""},
                              {u"接收数据", u"1005 1077"}};
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(rig.slot, dlg.GetSafeHwnd());
    EXPECT_EQ(dlg.m_listConfig.GetItemText(0, 1), CString(u"网络"));
    for (int id : {1000, 1052, 1019, 1053}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    // Waits for the seven trace rows plus the two reply rows; the noise line adds none.
    ASSERT_TRUE(uitest::PumpUntil([&] { return StatusRows(dlg).size() >= expectedTrace.size() + 2; }, 10000));
    uitest::SaveScreenshot(&dlg, "datalink_status_30231_" + std::to_string(GetParam().first));
    // The two replies to the opening queries and the trace, in whatever
    // order they met on the line: each row once.
    Rows rows = StatusRows(dlg);
    const std::pair<CString, CString> level{u"信号强度", u"23"};
    const std::pair<CString, CString> status{u"网络状态", CGPSParse_Norvo::GetStatus(431)};
    // Each reply row must appear exactly once, wherever it fell among the trace rows.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), level), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), status), 1);
    Rows traced;
    for (const auto& r : rows)
      if (r != level && r != status) traced.push_back(r);
    // With both reply rows removed the trace must keep its streamed order. The two Reset lines in
    // a row give one row, while the Reset after Connect OK gives its own.
    EXPECT_EQ(traced, expectedTrace);
    // Reconnect gets an ERROR reply whose code 6 becomes the row's value, looked up as a status
    // text.
    uitest::Click(&dlg, 1000);
    ASSERT_TRUE(uitest::PumpUntil([&] { return StatusRows(dlg).back().first == CString(u"重新连接错误"); }, 5000));
    EXPECT_EQ(StatusRows(dlg).back().second, CGPSParse_Norvo::GetStatus(6));
    uitest::Click(&dlg, 1052);
    uitest::Click(&dlg, 1019);
    uitest::Click(&dlg, 1053);
    // Waits for all seven commands: the two opening queries, reconnect, disconnect, reset, then
    // both queries again from the last button.
    ASSERT_TRUE(uitest::PumpUntil([&] { return rx.Lines().size() >= 7; }, 5000));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(rig.slot, nullptr);
  // Exactly one 200 ms pause is recorded, although the two queries are sent twice.
  EXPECT_EQ(pauses, std::vector<DWORD>{200});
  std::vector<std::string> sent = rx.Lines();
  // The order on the wire: opening queries first, then one command per button click in the order
  // clicked.
  EXPECT_EQ(sent, (std::vector<std::string>{"GET,NETWORK.SIGNAL_LEVEL", "GET,NETWORK.STATUS", "SET,NETWORK.RECONNECT",
                                            "SET,NETWORK.DISCONNECT", "SET,NETWORK.RESET", "GET,NETWORK.SIGNAL_LEVEL",
                                            "GET,NETWORK.STATUS"}));
}

INSTANTIATE_TEST_SUITE_P(Screens, StatusScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// A radio link (type 2) disables the two network-only buttons and queries radio status; with the
// port closed, a refresh sends nothing while the configuration rows still show the report.
TEST(DataLinkStatusDialog, RadioOnlyAndAClosedPort) {
  uitest::EnsureApp(480, 640);
  ReceiverRig rig("StatusRadio");
  ASSERT_TRUE(rig.ok) << "socat pty pair: " << rig.pair.error();
  Report(rig, 2);
  FakeReceiver rx(rig.pair.PeerDevice(), {"--reply", "GET,RADIO.STATUS=@GNSS,GET,RADIO.STATUS,OK,6"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  ASSERT_TRUE(rig.Open());
  CDeviceDataLinkStatusDlg dlg(rig.context, nullptr);
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(dlg.GetDlgItem(1000)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(1052)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1019)->IsWindowEnabled());
    // Row 3 shows the UHF power mode 1 set in Report.
    EXPECT_EQ(dlg.m_listConfig.GetItemText(3, 1), CString(u"高"));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !StatusRows(dlg).empty(); }, 5000));
    EXPECT_EQ(StatusRows(dlg)[0], (std::pair<CString, CString>{u"电台状态", CGPSParse_Norvo::GetStatus(6)}));
    // On a radio link this button sends the radio reset instead of the network reset.
    uitest::Click(&dlg, 1019);
    ASSERT_TRUE(uitest::PumpUntil([&] { return rx.Lines().size() >= 2; }, 5000));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(rx.Lines(), (std::vector<std::string>{"GET,RADIO.STATUS", "SET,RADIO.RESET"}));
  // With the port closed nothing is sent; the rows still show the report.
  rig.manage.Close(1, 0);
  CDeviceDataLinkStatusDlg closed(rig.context, nullptr);
  uitest::RunModal(closed, [&] {
    EXPECT_EQ(closed.m_listConfig.GetItemText(0, 1), CString(u"UHF"));
    uitest::Click(&closed, 1053);
    uitest::Click(&closed, IDCANCEL);
  });
  // Still only the two earlier commands.
  EXPECT_EQ(rx.Lines().size(), 2u);
}

}  // namespace
