// The serial and UDP correction sources, driven as a user does: the serial
// source on a socat pty pair, the UDP source against the loopback correction
// service (its login arrives), both settings dialogs, pictures at both screens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "datalink/DeviceDataLinkExtendSourceSerialPortDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPDlg.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PtyPair.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "shell/FrameMessages.h"
#include "SourceRig.h"
#include "support/UdpCorsService.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Wraps GetDlgItemText so an assertion can compare a control's text in one expression.
CString SourceDialogsText(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

// Each test runs once per screen size in the instantiation; TearDown returns to 480x640 so the
// next test starts at the default size.
class SourceScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  // The screen width, used as a suffix that keeps screenshot names apart per size.
  std::string Screen() const { return std::to_string(GetParam().first); }
};

// Starts with Bluetooth chosen (Type 1) and a serial port preset; picking COM5 at 115200 in the
// nested port dialog must switch the choice to serial, swap the icons and still hold after the
// source dialog is cancelled.
TEST_P(SourceScreens, SerialSettingsShowTheChoiceAndSwapTheIcons) {
  SourceRig rig;
  CDeviceDataLinkExtendSourceSerialPortDlg source(rig.context, nullptr);
  source.m_CommunicatePar.Type = 1;
  source.m_CommunicatePar.SerialPort = Config_SerialPort{3, 9600};
  source.m_CommunicatePar.Bluetooth.Address = u"GNSS-7";
  source.m_CommunicatePar.Bluetooth.Port = -1;
  // Each OnNextDialog handler is registered before the click that opens its dialog, so it is in
  // place when that dialog starts.
  uitest::RunModal(source, [&] {
    // While open, the dialog puts its own window in the rig's slot so relayed source data reaches
    // it; after it closes the slot is null again.
    EXPECT_EQ(rig.slot, source.GetSafeHwnd());
    EXPECT_EQ(SourceDialogsText(source, 1011), CString(u"串口连接设置"));
    uitest::SaveScreenshot(&source, "serial_30289_" + Screen());
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceSerialPortSettingDlg>(
        [&](CDeviceDataLinkExtendSourceSerialPortSettingDlg& s) {
          EXPECT_EQ(SourceDialogsText(s, 1019), CString(u"串口(COM3, 9600)"));
          EXPECT_EQ(SourceDialogsText(s, 1062), CString(u"蓝牙(未选择)"));
          // Before the change the icon pair marks Bluetooth as the chosen entry; after the serial
          // pick the two values swap.
          EXPECT_EQ(s.m_nBluetoothIcon, 169u);
          EXPECT_EQ(s.m_nSerialIcon, 168u);
          EXPECT_NE(s.m_btnSerial.buttonIcon, nullptr);
          uitest::SaveScreenshot(&s, "serial_setting_30288_" + Screen());
          uitest::OnNextDialog<CGPSSetting_CommunicateSerialPortDlg>([](CGPSSetting_CommunicateSerialPortDlg& p) {
            p.m_comboPort.SetWindowText(u"COM5");
            p.m_comboBaud.SetWindowText(u"115200");
            uitest::Click(&p, IDOK);
          });
          uitest::Click(&s, 1019);
          EXPECT_EQ(SourceDialogsText(s, 1019), CString(u"串口(COM5, 115200)"));
          // Only the serial text is rebuilt from the new port and baud.
          EXPECT_EQ(SourceDialogsText(s, 1062), CString(u"蓝牙(未选择)")) << "the Bluetooth text stays";
          EXPECT_EQ(s.m_nSerialIcon, 169u);
          EXPECT_EQ(s.m_nBluetoothIcon, 168u) << "the Bluetooth choice loses the chosen icon";
          uitest::Click(&s, IDOK);
        });
    uitest::Click(&source, 1011);
    // Cancelling the outer dialog still keeps what the settings dialog accepted, as the checks
    // after RunModal show.
    uitest::Click(&source, IDCANCEL);
  });
  // Type started at 1 and the serial pick set it to 0.
  EXPECT_EQ(source.m_CommunicatePar.Type, 0);
  EXPECT_EQ(source.m_CommunicatePar.SerialPort.Port, 5);
  EXPECT_EQ(source.m_CommunicatePar.SerialPort.Baud, 115200);
  EXPECT_EQ(rig.slot, nullptr);
}

// A blank address is refused with one message box and the dialog stays open; then a padded address
// is trimmed, a port with trailing letters is read as 2101, and the local port keeps its 9000.
TEST_P(SourceScreens, UdpSettingsRefuseAnEmptyAddress) {
  SourceRig rig;
  CDeviceDataLinkExtendSourceUDPDlg source(rig.context, nullptr);
  source.m_UDPPar = Config_UDP{u"198.51.100.80", 6060, 9000};
  // Records message boxes instead of showing them, so the refusal can be counted and read.
  MessageBoxRecorder boxes;
  uitest::RunModal(source, [&] {
    EXPECT_EQ(SourceDialogsText(source, 1011), CString(u"UDP连接设置"));
    uitest::SaveScreenshot(&source, "udp_30287_" + Screen());
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceUDPSettingDlg>([&](CDeviceDataLinkExtendSourceUDPSettingDlg& s) {
      EXPECT_EQ(SourceDialogsText(s, 1040), CString(u"198.51.100.80"));
      EXPECT_EQ(SourceDialogsText(s, 1088), CString(u"6060"));
      EXPECT_FALSE(s.GetDlgItem(1039)->IsWindowVisible());
      EXPECT_EQ(s.m_comboAddress.GetCount(), 4);
      EXPECT_EQ(s.m_comboRemotePort.GetCount(), 6);
      uitest::SaveScreenshot(&s, "udp_setting_30286_" + Screen());
      // Spaces alone count as an empty address and are refused.
      s.m_comboAddress.SetWindowText(u"   ");
      uitest::Click(&s, IDOK);
      // ASSERT ends this lambda unless exactly one box appeared, keeping the index below in range.
      ASSERT_EQ(boxes.Texts().size(), 1u);
      EXPECT_EQ(boxes.Texts()[0], CString(u"IP地址错误，请重新输入！"));
      EXPECT_TRUE(s.IsWindowVisible()) << "stays open";
      s.m_comboAddress.SetWindowText(u" 192.0.2.81 ");
      // Trailing letters after the digits; the port taken back is 2101.
      s.m_comboRemotePort.SetWindowText(u"2101x");
      uitest::Click(&s, IDOK);
    });
    uitest::Click(&source, 1011);
    uitest::Click(&source, IDCANCEL);
  });
  EXPECT_EQ(source.m_UDPPar.IP, CString(u"192.0.2.81"));
  EXPECT_EQ(source.m_UDPPar.RemotePort, 2101);
  EXPECT_EQ(source.m_UDPPar.LocalPort, 9000);
}

// Names each instance by width and height, for example 480x640.
INSTANTIATE_TEST_SUITE_P(Screens, SourceScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// 2300 bytes written at the pty's far end must be counted and shown by the dialog once it opens
// COM8.
TEST(SerialSourceDialog, OpensThePtyAndCountsItsBytes) {
  uitest::EnsureApp(480, 640);
  platform::testing::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
  // Points COM8, the port set on the dialog below, at the pty's port end; the test writes at the
  // peer end.
  setenv("SUITE_PORT_COM8", pair.PortDevice().c_str(), 1);
  SourceRig rig;
  CDeviceDataLinkExtendSourceSerialPortDlg dlg(rig.context, nullptr);
  dlg.m_CommunicatePar.SerialPort = Config_SerialPort{8, 115200};
  // The peer end is opened before the dialog, so the write can go out as soon as the port is open.
  const int peer = pair.OpenPeer();
  ASSERT_GE(peer, 0);
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1006);
    EXPECT_EQ(SourceDialogsText(dlg, 1003), CString(u"打开串口成功!"));
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1010)->IsWindowEnabled());
    const std::string block(2300, 'R');
    ASSERT_EQ(write(peer, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    // Pumps events for up to 5000 ms because the bytes arrive asynchronously; the count reached is
    // printed on failure.
    EXPECT_TRUE(uitest::PumpUntil([&] { return dlg.m_nReceived == 2300; }, 5000)) << dlg.m_nReceived;
    EXPECT_EQ(SourceDialogsText(dlg, 1019), CString(u"2300"));
    EXPECT_EQ(dlg.m_progress.GetPos(), 300);
    uitest::Click(&dlg, 1010);
    EXPECT_EQ(SourceDialogsText(dlg, 1003), CString(u"停止!"));
    uitest::Click(&dlg, IDCANCEL);
  });
  unsetenv("SUITE_PORT_COM8");
}

// Starting the UDP source against the local correction service must send its login, replace the
// typed server with the service's address and port, and leave the manager's source running after
// the dialog closes.
TEST(UdpSourceDialog, StartsOnTheServiceDefaultAndLogsIn) {
  uitest::EnsureApp(480, 640);
  UdpCorsService service({"--silent"});
  ASSERT_TRUE(service.Ready());
  setenv("SUITE_UDP_CORS_SERVICE", ("127.0.0.1:" + std::to_string(service.Port())).c_str(), 1);
  SourceRig rig;
  CDeviceDataLinkExtendSourceUDPDlg dlg(rig.context, nullptr);
  dlg.m_UDPPar = Config_UDP{u"198.51.100.80", 6060, 0};
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1006);
    EXPECT_EQ(SourceDialogsText(dlg, 1003), CString(u"UDP连接成功!"));
    // The login line must appear exactly in the service's log; on timeout the whole log is
    // printed.
    EXPECT_TRUE(uitest::PumpUntil([&] { return service.Logged("req 1 user=guest password=guest len=28"); }, 5000))
        << service.Log();
    uitest::Click(&dlg, IDCANCEL);
  });
  unsetenv("SUITE_UDP_CORS_SERVICE");
  // The typed server gave way to the service's own.
  EXPECT_EQ(dlg.m_UDPPar.IP, CString(u"127.0.0.1"));
  EXPECT_EQ(dlg.m_UDPPar.RemotePort, service.Port());
  // ASSERT guards the dereferences below; starting the source created it in the manager.
  ASSERT_NE(rig.manage.GetGPSExtendSource(), nullptr);
  EXPECT_EQ(rig.manage.GetGPSExtendSource()->GetExtendSource().UDPPar.RemotePort, service.Port());
  // The rig's destructor stops this still-running source.
  EXPECT_TRUE(rig.manage.GetGPSExtendSource()->IsStart()) << "closing leaves the source running";
}

}  // namespace
