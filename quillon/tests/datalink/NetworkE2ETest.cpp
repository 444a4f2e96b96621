// The receiver modem's pages end to end with the scripted receiver on a
// socat pty: "获取接入点" puts exactly the retrieval's commands on the wire and
// the receiver passes a recorded source table through in odd blocks with
// mixed line ends; the connection tests and the radio defaults send exactly
// the command set's steps.
#include <gtest/gtest.h>

#include "FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "common/ProgressDlg.h"
#include "datalink/DeviceDataLinkNetworkAPNDlg.h"
#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "datalink/DeviceDataLinkNetworkDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripMountpointDlg.h"
#include "datalink/DeviceDataLinkNetworkPPPDlg.h"
#include "datalink/DeviceDataLinkUHFDefaultSetDlg.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "ReceiverRig.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSParse_Norvo.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// The lines the receiver heard, a resend (the same line again) once, without
// the manager's own start-up lines and battery poll, which its tick sends
// whenever it is due.
std::vector<std::string> Heard(const FakeReceiver& rx) {
  // The start-up lines and the battery poll, which the manager's tick can send at any moment, are
  // dropped by exact text so that the order of the page's own commands can be compared. A line is
  // also dropped when it equals the line kept just before it, so a resend collapses. For example,
  // A, A, B, A becomes A, B, A.
  static const std::set<std::string> manager = {
      "LOGALL", "LOG,QVSNR,ONTIME,5S", "LOG,QVREF,ONTIME,5S", "set,gps.command,\"LOG BESTPOSA ONTIME 1\"",
      "SET,GPS.ELE_MASK,5", "SET,GPS.BASE.DIFF_TYPE,RTCM3", "GET,DEVICE.POWER_LEVEL"};
  std::vector<std::string> out;
  for (const std::string& line : rx.Lines())
    if (!manager.count(line) && (out.empty() || out.back() != line)) out.push_back(line);
  return out;
}

// The commands a queue of the command set holds.
std::vector<std::string> Steps(const CGPSCommand_Norvo& command) {
  std::vector<std::string> out;
  // Reads the queue in index order and turns each command into UTF-8, so the result compares
  // directly with the lines the fake receiver recorded.
  for (int i = 0; i < command.commandQueue.GetSize(); ++i) out.push_back(command.commandQueue[i].command.ToUtf8());
  return out;
}

// Waits for the progress dialog's end and closes it as the user does.
void CloseProgressWhenDone() {
  // Call this before the click that starts the work: the handler is only registered here, and it
  // runs once the progress dialog opens. It waits up to 20000 for m_bRunning to clear. It then
  // clicks Cancel after a failure and OK otherwise, and only if the dialog is still showing.
  uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& p) {
    uitest::PumpUntil([&] { return !p.m_bRunning; }, 20000);
    if (p.IsWindowVisible()) uitest::Click(&p, p.m_bFailedSeen ? IDCANCEL : IDOK);
  });
}

// The caster that both tests share. The mount point "OLD" lets the first test see that picking
// from the list replaced it.
NtripParameter Caster() {
  NtripParameter n;
  n.TCPPar = {u"192.0.2.30", 2101};
  n.AccountPar = {u"u", u"p"};
  n.MountPoint = u"OLD";
  return n;
}

TEST(NetworkEndToEnd, MountPointsFetchedThroughTheReceiver) {
  uitest::EnsureApp(480, 640);
  const fs::path log = platform::testing::SharedData() / "gpsd" / "ntrip_sourcetable.log";
  // Skips the test when the recorded source table is absent from the shared data.
  REQUIRE_DATA(log);
  ReceiverRig rig("NetE2EMount");
  ASSERT_TRUE(rig.Open()) << "socat pty pair: " << rig.pair.error();
  // The manager's tick runs from here on, which is why Heard filters out its own lines.
  rig.StartTicking();
  // The table as a caster sends it, its lines ended by CR LF, LF and CR in turn.
  platform::testing::TempDir dir;
  std::string table;
  {
    std::istringstream in(Slurp(log));
    const char* ends[] = {"\r\n", "\n", "\r"};
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("#", 0) != 0) table += line + ends[n++ % 3];
    }
  }
  // Written in binary so the mixed line ends reach the file unchanged.
  std::ofstream(dir / "table.txt", std::ios::binary) << table;
  // The expected mount points come from a separate parser. It takes the second ';' field of each
  // STR row of the original log, in file order. It reads as latin-1 so that any byte decodes.
  std::istringstream python(platform::testing::RunCommand(
      "python3 -c \"import sys\nfor l in open(sys.argv[1], encoding='latin-1'):\n  f = l.rstrip('\\r\\n').split(';')\n"
      "  if f[0] == 'STR': print(f[1])\" '" + log.string() + "'"));
  std::vector<CString> mounts;
  for (std::string line; std::getline(python, line);) mounts.push_back(CString::FromUtf8(line));
  ASSERT_FALSE(mounts.empty());
  // After the retrieval command, the fake receiver plays the rewritten table in blocks of at most
  // 61 bytes, so lines split across reads. The reply text carries two answers: OK for the list,
  // and an ERROR with status 6 for the reconnect, which the status list must show.
  FakeReceiver rx(rig.pair.PeerDevice(),
                  {"--after", "GET,NETWORK.MOUNTPOINTLIST=" + (dir / "table.txt").string(), "--block-max", "61",
                   "--reply",
                   "GET,NETWORK.MOUNTPOINTLIST=@GNSS,GET,NETWORK.MOUNTPOINTLIST,OK\r\n@GNSS,SET,NETWORK.RECONNECT,ERROR,6"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();

  CDeviceDataLinkNetworkNtripDlg page(rig.context, nullptr);
  page.m_NtripPar = Caster();
  page.m_nRadioIndex = 1;
  ASSERT_EQ(IDOK, uitest::RunModal(page, [&] {
              EXPECT_EQ(page.m_comboMountPoint.GetCount(), 0) << "no cache yet";
              uitest::OnNextDialog<CDeviceDataLinkNetworkNtripMountpointDlg>([&](CDeviceDataLinkNetworkNtripMountpointDlg& d) {
                // The mount point dialog's OK only shows once the retrieval has finished, so this
                // wait also waits for the whole table.
                ASSERT_TRUE(uitest::PumpUntil([&] { return d.GetDlgItem(IDOK)->IsWindowVisible() != FALSE; }, 20000));
                bool reconnect = false;
                for (int i = 0; i < d.m_listStatus.GetItemCount(); ++i)
                  reconnect |= d.m_listStatus.GetItemText(i, 0) == CString(u"重新连接错误") + CGPSParse_Norvo::GetStatus(6);
                EXPECT_TRUE(reconnect);
                uitest::Click(&d, IDOK);
              });
              // The mount point dialog opens modally inside this click, so its handler has to be
              // registered above, before the click.
              uitest::Click(&page, 1025);
              std::vector<CString> offered;
              for (int i = 0; i < page.m_comboMountPoint.GetCount(); ++i) {
                CString s;
                page.m_comboMountPoint.GetLBText(i, s);
                offered.push_back(s);
              }
              // The combo must hold exactly the STR mount points in the table's order, with none
              // lost at block or line-end boundaries.
              EXPECT_EQ(offered, mounts);
              CString shown;
              page.m_comboMountPoint.GetWindowText(shown);
              EXPECT_EQ(shown, mounts.front());
              uitest::Click(&page, IDOK);
            }));
  EXPECT_EQ(page.m_NtripPar.MountPoint, mounts.front());
  // The retrieval switches the link to NTRIP and sends the caster, port and account before asking
  // for the list, in this order and with nothing else sent.
  EXPECT_EQ(Heard(rx), (std::vector<std::string>{"SET,DEVICE.CUR_DATALINK,NETWORK", "SET,NETWORK.MODE,NTRIP",
                                                 "SET,NETWORK.ADDR,192.0.2.30", "SET,NETWORK.PORT,2101",
                                                 "SET,NETWORK.MOUNTPOINTUSERPASS,u|p", "GET,NETWORK.MOUNTPOINTLIST"}));
  // The cache must hold the table through its end marker, which shows that the whole stream was
  // stored.
  const std::string cache = Slurp(rig.programHost / "sourcetable.dat");
  EXPECT_NE(cache.find("ENDSOURCETABLE"), std::string::npos);
  // The next opening offers the cached mount points.
  CDeviceDataLinkNetworkNtripDlg again(rig.context, nullptr);
  // A fresh page whose caster is not set still fills its combo from the cache written above.
  uitest::RunModal(again, [&] {
    EXPECT_EQ(again.m_comboMountPoint.GetCount(), static_cast<int>(mounts.size()));
    uitest::Click(&again, IDCANCEL);
  });
}

TEST(NetworkEndToEnd, ConnectionTestsAndRadioDefaultsSendTheCommandSetsSteps) {
  uitest::EnsureApp(480, 640);
  ReceiverRig rig("NetE2ESteps");
  ASSERT_TRUE(rig.Open()) << "socat pty pair: " << rig.pair.error();
  rig.StartTicking();
  // The model and serial are set before any page is built, so the command sets see them.
  rig.manage.m_ReplyParser.deviceInfo.radio.model = u"XDL";
  rig.manage.m_ReplyParser.deviceInfo.serial = u"BASE7";
  // The stored connection mode 2 is what the first block checks against after its test, to prove
  // that a test writes nothing back.
  Config_WorkingMode stored = rig.config.GetWorkingMode();
  stored.DataLink.Network.APN = {u"CMNET", u"", u""};
  stored.DataLink.Network.ConnectionMode = 2;
  rig.config.SetWorkingMode(stored);
  FakeReceiver rx(rig.pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  size_t heard = 0;
  // Returns only the lines heard since the previous call. For example, 6 lines on the first call
  // return all 6; 10 on the next call return the last 4. The min keeps the start inside the list
  // if the list got shorter.
  const auto newLines = [&] {
    std::vector<std::string> all = Heard(rx);
    std::vector<std::string> out(all.begin() + static_cast<long>(std::min(heard, all.size())), all.end());
    heard = all.size();
    return out;
  };

  // The rover's caster page: the stored network as NTRIP with the shown caster.
  {
    CDeviceDataLinkNetworkNtripDlg page(rig.context, nullptr);
    page.m_NtripPar = Caster();
    page.m_bTestAllowed = TRUE;
    uitest::RunModal(page, [&] {
      CloseProgressWhenDone();
      uitest::Click(&page, 1013);
      uitest::Click(&page, IDCANCEL);
    });
    // The rover page tests as NTRIP (mode 3) with its own caster, on top of the stored network.
    Config_DataLink_Network n = stored.DataLink.Network;
    n.ConnectionMode = 3;
    n.Ntrip = Caster();
    CGPSCommand_Norvo expected;
    expected.Cmd_Set_DataLink_Network(n, TRUE);
    EXPECT_EQ(newLines(), Steps(expected));
    EXPECT_EQ(rig.config.GetWorkingMode().DataLink.Network.ConnectionMode, 2) << "a test stores nothing";
  }
  // The base page: the page's copy of the network with its caster.
  {
    CDeviceDataLinkNetworkCORSDlg page(rig.context, nullptr);
    page.m_NtripPar = Caster();
    page.m_Network = stored.DataLink.Network;
    page.m_Network.ConnectionMode = 3;
    page.m_bTestAllowed = TRUE;
    uitest::RunModal(page, [&] {
      CloseProgressWhenDone();
      uitest::Click(&page, 1013);
      uitest::Click(&page, IDCANCEL);
    });
    // The base page builds its test from its own copy of the network plus its caster, not from the
    // stored record.
    Config_DataLink_Network n = page.m_Network;
    n.Ntrip = page.m_NtripPar;
    CGPSCommand_Norvo expected;
    expected.Cmd_Set_DataLink_Network(n, TRUE);
    EXPECT_EQ(newLines(), Steps(expected));
  }
  // The access point.
  {
    CDeviceDataLinkNetworkAPNDlg page(rig.context, nullptr);
    page.m_APN = {u"UNINET", u"", u""};
    page.m_bTestAllowed = TRUE;
    uitest::RunModal(page, [&] {
      CloseProgressWhenDone();
      uitest::Click(&page, 1013);
      uitest::Click(&page, IDCANCEL);
    });
    CGPSCommand_Norvo expected;
    expected.Cmd_Set_DataLink_Network_APN(Network_APN{u"UNINET", u"", u""}, TRUE);
    EXPECT_EQ(newLines(), Steps(expected));
  }
  // The rover's TCP mode: the link page sends the new server at once.
  {
    CDeviceDataLinkNetworkDlg dlg(rig.context, nullptr);
    dlg.m_Network = stored.DataLink.Network;
    dlg.m_nWorkingMode = 2;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
                // Stored mode 2 shows as radio 1016 checked.
                EXPECT_EQ(dlg.IsDlgButtonChecked(1016), BST_CHECKED);
                uitest::OnNextDialog<CDeviceDataLinkNetworkPPPDlg>([](CDeviceDataLinkNetworkPPPDlg& p) {
                  // A new server typed into the server page is sent when that page closes with OK,
                  // so the progress dialog is handled inside it.
                  p.m_comboAddress.SetWindowText(u"198.51.100.9");
                  p.m_comboPort.SetWindowText(u"7001");
                  CloseProgressWhenDone();
                  uitest::Click(&p, IDOK);
                });
                uitest::Click(&dlg, 1023);
                uitest::Click(&dlg, IDOK);
              }));
    CGPSCommand_Norvo expected;
    // Built from the record after OK, so the expected steps include the typed server; the port
    // check confirms that it arrived.
    expected.Cmd_Set_DataLink_Network(dlg.m_Network, TRUE);
    EXPECT_EQ(newLines(), Steps(expected));
    EXPECT_EQ(dlg.m_Network.Ntrip.TCPPar.Port, 7001);
  }
  // The radio defaults chosen, sent as the frame sends them.
  {
    CDeviceDataLinkUHFDefaultSetDlg dlg(rig.context, nullptr);
    dlg.m_UHF.Protocol = 3;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] { uitest::Click(&dlg, IDOK); }));
    // The steps are queued on the context's command set first and then sent under the caption, as
    // the frame does. The result of the chooser page only feeds the command.
    NorvoCommand(rig.context)->Cmd_Set_DataLink_UHF_Default(dlg.m_UHF, TRUE);
    EXPECT_EQ(RunCommandSequence(rig.context, u"设置电台默认频率", TRUE, nullptr), IDOK);
    const std::vector<std::string> lines = newLines();
    CGPSCommand_Norvo expected;
    expected.Cmd_Set_DataLink_UHF_Default(dlg.m_UHF, TRUE);
    EXPECT_EQ(lines, Steps(expected));
    // Spot checks that the default frequency list and the protocol 3 chosen above are among the
    // lines sent.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "SET,RADIO.FREQUENCY,441.000|442.000|443.000|444.000|445.000|446.000|447.000|448.000"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SET,RADIO.MODE,3"), lines.end());
  }
}

}  // namespace
