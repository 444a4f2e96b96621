// The magnetometer calibration dialog at both screens: which samples a turn
// takes, a turn stopped and started again, the range check with its log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IconOnScreen.h"
#include "SensorSentences.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/DeviceCalibrateDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

class Calibrate : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Delivers the bytes synchronously, as the frame forwards receiver data, so the filter counts
  // can be read right after the call.
  static void Send(CWnd& dlg, const std::string& bytes) {
    dlg.SendMessage(WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(bytes.data()), static_cast<LPARAM>(bytes.size()));
  }
  static CString Text(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
  }
  std::string Screen() { return std::to_string(GetParam().first); }
  CMainFrame frame;
};

// Control 1013 drives the level turn and 1014 the side turn. A sentence is counted only while its
// own turn is recording and its angle is within 3 degrees.
TEST_P(Calibrate, TurnsTakeOnlySamplesInTheirAttitude) {
  bool ran = false;
  uitest::OnNextDialog<CDeviceCalibrateDlg>([&](CDeviceCalibrateDlg& dlg) {
    ran = true;
    EXPECT_EQ(dlg.GetSafeHwnd(), frame.m_hWndReceiverData);
    // Control 1006, which runs the calibration, stays disabled before any turn has been recorded.
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    // Starting the level turn relabels 1013 to 停止 and disables 1014, so only one turn records at a
    // time.
    uitest::Click(&dlg, 1013);
    EXPECT_EQ(CString(u"停止"), Text(dlg, 1013));
    EXPECT_FALSE(dlg.GetDlgItem(1014)->IsWindowEnabled());
    // The level turn's picture (icon 359) with its blue turning arrow.
    EXPECT_GT(IconPixels(dlg, 1197, qRgb(0, 90, 210), "calibrate_133_level_" + Screen()), 4);
    EXPECT_EQ(0, IconPixels(dlg, 1196, qRgb(0, 90, 210), "calibrate_133_level_" + Screen()));
    // Pitch 0 with roll 85 is shown as a tilt of 85.000 together with the limit, and the sample is
    // not taken.
    Send(dlg, SensorSentence(0, 85));
    EXPECT_EQ(CString(u"倾斜角:85.000(必须小于3度)"), Text(dlg, 1191));
    EXPECT_EQ(0, dlg.m_FilterXY.GetCount());
    Send(dlg, SensorSentence(2, 10));
    EXPECT_EQ(1, dlg.m_FilterXY.GetCount());
    EXPECT_EQ(0, Text(dlg, 1191).Find(u"倾斜角:2."));
    uitest::SaveScreenshot(&dlg, "calibrate_133_" + Screen());
    // Stopped by hand, started again: the turn starts empty.
    uitest::Click(&dlg, 1013);
    EXPECT_EQ(CString(u"记录水平数据"), Text(dlg, 1013));
    Send(dlg, SensorSentence(2, 10));
    EXPECT_EQ(1, dlg.m_FilterXY.GetCount()) << "not recording: sentences are not read";
    uitest::Click(&dlg, 1013);
    EXPECT_EQ(0, dlg.m_FilterXY.GetCount());

    // This click stops the level turn, and 1014 then starts the side turn.
    uitest::Click(&dlg, 1013);
    uitest::Click(&dlg, 1014);
    EXPECT_GT(IconPixels(dlg, 1196, qRgb(0, 90, 210), "calibrate_133_side_" + Screen()), 4) << "icon 358";
    // On the side turn the angle shown is 90 minus the roll: roll 75 gives 15.000, which is
    // rejected. Pitch 1 with roll 88 is taken.
    Send(dlg, SensorSentence(0, 75));
    EXPECT_EQ(CString(u"水平角:15.000(必须小于3度)"), Text(dlg, 1192));
    EXPECT_EQ(0, dlg.m_FilterXZ.GetCount());
    Send(dlg, SensorSentence(1, 88));
    EXPECT_EQ(1, dlg.m_FilterXZ.GetCount());
    uitest::Click(&dlg, 2);
  });
  RunDeviceCalibrateDlg();
  EXPECT_TRUE(ran);
  // Closing the dialog clears the frame's receiver-data handle.
  EXPECT_EQ(nullptr, frame.m_hWndReceiverData);
}

// With neither turn recorded, OnCalibrate shows exactly one box, saying the horizontal data is not
// ready. EndDialog lets RunModal return.
TEST_P(Calibrate, CalibrationWaitsForBothTurns) {
  platform::testing::MessageBoxRecorder boxes;
  CDeviceCalibrateDlg dlg;
  uitest::RunModal(dlg, [&] {
    dlg.OnCalibrate();
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"水平数据没有准备好，不能校正！"), boxes.Texts()[0]);
}

TEST(CalibrateRange, NarrowMagnetometerBFailsWithItsMessageAndTheLog) {
  uitest::EnsureApp();
  CMainFrame frame;
  // The serial names the log: "SN/7:..9" gives DMCE_SN_7__9.csv, which is also the pattern the
  // last test checks with "a\\b/c:..".
  frame.m_GPSManage.m_ReplyParser.deviceInfo.serial = u"SN/7:..9";
  const fs::path log = uitest::DeviceRoot() / "Application Data" / "DMCE_SN_7__9.csv";
  fs::create_directories(log.parent_path());
  // Removing the log first means the searches below match only what this check writes.
  fs::remove(log);
  CDeviceCalibrateDlg dlg;
  // Ten samples go into each turn. Every axis spans 0 to 500, except magnetometer B's y, which
  // spans 0 to 99 in the horizontal turn and 0 to 100 in the vertical one. The narrow horizontal
  // spread alone is reported, as H-B.
  for (int i = 0; i < 10; ++i) {
    PoseSensorData s;
    s.MagneticX = s.MagneticY = s.MagneticZ = i * 100.0 / 9 * 5;
    s.Magnetic2X = s.Magnetic2Z = i * 100.0 / 9 * 5;
    s.Magnetic2Y = i * 99.0 / 9;  // a spread of 99
    dlg.m_Adjust.Horizontal_Add(&s);
    s.Magnetic2Y = i * 100.0 / 9;
    dlg.m_Adjust.Vertical_Add(&s);
  }
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_FALSE(dlg.CheckMagneticRange());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"磁传感器H-B数据错误，请重试！"), boxes.Texts()[0]);
  std::ifstream in(log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  // The log has a header row, rows labelled H- and V- with their index, and a closing row of 107
  // '=' followed by a blank line, all ending in CRLF.
  EXPECT_NE(std::string::npos, s.find(" Adjust:\r\n#,  Pitch, Roll, Rot, M_X,"));
  EXPECT_NE(std::string::npos, s.find("H-  9, "));
  EXPECT_NE(std::string::npos, s.find("V-  0, "));
  EXPECT_NE(std::string::npos, s.find(std::string(107, '=') + "\r\n\r\n"));
  // A spread of exactly 100 passes.
  boxes.Clear();
  // Only the horizontal turn is refilled. The vertical turn keeps its samples from the first loop,
  // where B's y already spanned 100.
  dlg.m_Adjust.Horizontal_Clear();
  for (int i = 0; i < 10; ++i) {
    PoseSensorData s;
    s.MagneticX = s.MagneticY = s.Magnetic2X = i * 500.0 / 9;
    s.Magnetic2Y = i * 100.0 / 9;
    dlg.m_Adjust.Horizontal_Add(&s);
  }
  EXPECT_TRUE(dlg.CheckMagneticRange());
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST(CalibrateRange, TheRollTermKeepsTheTiltNearThePitch) {
  // At pitch 2 with roll 85 and at pitch 1 with roll 88, the tilt stays within one degree of the
  // pitch.
  EXPECT_NEAR(2.0, CDeviceCalibrateDlg::TiltValue(2, 85), 1.0);
  EXPECT_NEAR(1.0, CDeviceCalibrateDlg::TiltValue(1, 88), 1.0);
  EXPECT_EQ(CString(u"DMCE_a_b_c__.csv"), CDeviceCalibrateDlg::CalibrationLogName(u"a\\b/c:.."));
}

INSTANTIATE_TEST_SUITE_P(Screens, Calibrate, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
