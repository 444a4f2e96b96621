// Exit with "关闭GPS设备" ticked on a receiver answered through a pty: both
// power-off texts reach the receiver whole, the port closes on its worker,
// and the power value is not touched.
#include <gtest/gtest.h>

#include "CommandSupport.h"
#include "platform/Registry.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/ExitDlg.h"
#include "support/UiHarness.h"

namespace {

using cmdtest::CommandFrameTest;

// Reads AutoPowerOffGPS under the machine key. 999 comes back when the key does not open. Because
// v starts at 999 and the query's result is ignored, 999 also comes back when the value cannot be
// read.
DWORD PowerValue() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\GPSControl"), 0, KEY_READ, &key) != ERROR_SUCCESS) return 999;
  DWORD v = 999, type = 0, size = sizeof(v);
  RegQueryValueEx(key, _T("AutoPowerOffGPS"), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
  RegCloseKey(key);
  return v;
}

class CommandExitTest : public CommandFrameTest {};

TEST_F(CommandExitTest, TickedExitSendsBothPowerOffTextsAndLeavesThePowerValue) {
  MakeFrame(false);
  CreateProject(0);
  OpenReceiver();
  // The value is set to 7 before the exit, so reading 7 afterwards shows the exit left it alone.
  ASSERT_EQ(frame_->m_GPSManage.SetRegistryofGPSPower(7), 1);
  frame_->m_nNoDataSeconds = 0;
  // The handler is registered before the command because the exit dialog opens inside
  // OnFrameCommand; it ticks 1077 and confirms.
  uitest::OnNextDialog<CExitDlg>([](CExitDlg& d) {
    d.CheckDlgButton(1077, BST_CHECKED);
    uitest::Click(&d, IDOK);
  });
  frame_->OnFrameCommand(ID_APP_EXIT_PROMPT);
  // Closed on the port's worker: the frame goes on at once.
  ASSERT_TRUE(uitest::PumpUntil([&] { return frame_->m_GPSManage.IsOpen() == 0; }, 5000));
  // Finding the two texts back to back in the raw bytes shows neither was cut; a count of lines
  // alone would not show that.
  ASSERT_TRUE(uitest::PumpUntil(
      [&] { return receiver_->Raw().find("SET,DEVICE.POWEROFF\r\nSET,DEVICE.POWEROFF\r\n") != std::string::npos; },
      10000))
      << "both texts whole, the second not cut off by the close: " << receiver_->LineLog();
  // Only lines equal to the whole text are counted, so a third copy would fail the count of 2.
  int count = 0;
  for (const std::string& line : receiver_->Lines()) count += line == "SET,DEVICE.POWEROFF";
  EXPECT_EQ(count, 2);
  EXPECT_EQ(PowerValue(), 7u) << "no power value written";
}

TEST_F(CommandExitTest, UntickedOrCancelledExitSendsNoPowerOff) {
  MakeFrame(false);
  CreateProject(0);
  OpenReceiver();
  frame_->m_nNoDataSeconds = 0;
  // The first prompt is cancelled; the next one is confirmed without touching the box.
  uitest::OnNextDialog<CExitDlg>([](CExitDlg& d) { uitest::Click(&d, IDCANCEL); });
  frame_->OnFrameCommand(ID_APP_EXIT_PROMPT);
  EXPECT_TRUE(frame_->m_GPSManage.IsOpen()) << "cancelled: the receiver stays";
  uitest::OnNextDialog<CExitDlg>([](CExitDlg& d) { uitest::Click(&d, IDOK); });
  frame_->OnFrameCommand(ID_APP_EXIT_PROMPT);
  ASSERT_TRUE(uitest::PumpUntil([&] { return frame_->m_GPSManage.IsOpen() == 0; }, 5000));
  // A short pump after the close lets any late write reach the receiver before the search for
  // POWEROFF.
  uitest::Pump(100);
  EXPECT_EQ(receiver_->Raw().find("POWEROFF"), std::string::npos);
}

}  // namespace
