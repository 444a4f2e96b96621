// The frame's commands and ports open the data-link dialogs on the frame's
// own socket, client, store and source slot.
#include <gtest/gtest.h>

#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPCorsDlg.h"
#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"
#include "project/RecordFileNetExportDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

// Makes CMainFrame's OnFrameCommand callable from the tests below, so a menu command can be sent
// straight to a frame that has no window.
class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

TEST(DataLinkFrameCommands, ServiceAndCallbackCommandsOpenTheirDialogs) {
  uitest::EnsureApp();
  // The route variable is set before the frame is built and removed at the end, so later tests in
  // the process do not see it.
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  CommandFrame frame;
  bool service = false, callback = false;
  // Registered before the command runs, this hook checks that the dialog got the frame's own UDP
  // socket and client. It also checks that the frame holds the dialog's window handle while it is
  // open, then cancels.
  uitest::OnNextDialog<CDeviceDataLinkExtendSourceUDPCorsDlg>([&](CDeviceDataLinkExtendSourceUDPCorsDlg& dlg) {
    service = dlg.m_Context.socket == &frame.m_UDPSocket && dlg.m_Context.client == &frame.m_UDPCorsClient &&
              frame.m_hWndUdpCors == dlg.GetSafeHwnd();
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_NETWORK_CONVERT));
  EXPECT_TRUE(service);
  // Once the dialog has closed, the frame no longer holds its handle.
  EXPECT_EQ(frame.m_hWndUdpCors, nullptr);
  uitest::OnNextDialog<CDeviceDataLinkGGACallbackSetingDlg>([&](CDeviceDataLinkGGACallbackSetingDlg& dlg) {
    callback = dlg.m_Context.socket == &frame.m_SocketClientGGA && dlg.m_Context.config == &frame.m_GPSConfig;
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_GGA_CALLBACK_SETTING));
  EXPECT_TRUE(callback);
  unsetenv("SUITE_DEFAULT_ROUTE");
}

TEST(DataLinkFrameCommands, NtripPortGivesTheRecordBackHoweverItCloses) {
  uitest::EnsureApp();
  CMainFrame frame;
  NtripParameter par;
  par.TCPPar.Address = u"127.0.0.1";
  par.TCPPar.Port = 2101;
  par.MountPoint = u"OLD";
  uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripDlg>([&](CDeviceDataLinkExtendSourceNtripDlg& dlg) {
    EXPECT_EQ(frame.m_hWndExtendSource, dlg.GetSafeHwnd());
    dlg.m_comboMountPoint.SetWindowText(u"NEW/SUB");
    dlg.SendMessage(WM_COMMAND, IDOK, 0);  // the Enter key
  });
  // The port gets only the parameter record, yet the dialog registers with the frame built above.
  // The Enter key closes it as OK.
  EXPECT_EQ(RunDataLinkNtripDlg(par), IDOK);
  // "NEW/SUB" comes back as "NEW": only the text before the slash is stored.
  EXPECT_EQ(par.MountPoint, CString(u"NEW"));
  EXPECT_EQ(frame.m_hWndExtendSource, nullptr);
  uitest::OnNextDialog<CRecordFileNetExportDlg>([](CRecordFileNetExportDlg& dlg) { uitest::Click(&dlg, IDCANCEL); });
  EXPECT_EQ(RunRecordFileNetExportDlg(u"\\data"), IDCANCEL);
}

}  // namespace
