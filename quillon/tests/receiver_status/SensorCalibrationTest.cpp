// The calibration upload's text and its file in the project.
#include <gtest/gtest.h>

#include <filesystem>

#include "ReceiverPortRig.h"
#include "common/ProgressDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/Project.h"
#include "receiver/SendSensorCalibration.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

namespace fs = std::filesystem;

// The expected text is two sets of eight values, five with twelve decimals and three with six,
// then five more with six decimals: 8 + 8 + 5 = 21 values, each ending in '@'.
TEST(SensorCalibration, AllZeroTextHasTwentyOneValues) {
  CInclineSensor_Position incline;
  Incline_MagneticCorrectParameter zero;
  zero.b = zero.e = 0;
  incline.SetMagneticCorrectPar_A(zero);
  incline.SetMagneticCorrectPar_B(zero);
  const CString set = u"0.000000000000@0.000000000000@0.000000000000@0.000000000000@0.000000000000@"
                      u"0.000000@0.000000@0.000000@";
  EXPECT_EQ(set + set + u"0.000000@0.000000@0.000000@0.000000@0.000000@", SensorParameterText(incline));
}

TEST(SensorCalibration, ValuesGoInTheReceiversOrder) {
  CInclineSensor_Position incline;
  Incline_MagneticCorrectParameter a;
  // The expected text puts a, b, c, d, e first and x0, y0, z0 after them, so the order of these
  // assignments has no bearing on it.
  a.x0 = 1, a.y0 = 2, a.z0 = 3, a.a = 0.1, a.c = 0.3, a.d = 0.4, a.b = 0.2, a.e = 0.5;
  Incline_MagneticCorrectParameter b = a;
  // At twelve decimals this rounds to -0.123456789012, as the second set's first value shows.
  b.a = -0.123456789012345;
  incline.SetMagneticCorrectPar_A(a);
  incline.SetMagneticCorrectPar_B(b);
  // The translation's three values and then the A and B bias angles close the text, at six
  // decimals each.
  incline.SetMagneticTranslationPar({7.25, -8.5, 9});
  incline.SetMagneticBiasAngle_A(3.2);
  incline.SetMagneticBiasAngle_B(-1.7);
  EXPECT_EQ(CString(u"0.100000000000@0.200000000000@0.300000000000@0.400000000000@0.500000000000@"
                    u"1.000000@2.000000@3.000000@"
                    u"-0.123456789012@0.200000000000@0.300000000000@0.400000000000@0.500000000000@"
                    u"1.000000@2.000000@3.000000@"
                    u"7.250000@-8.500000@9.000000@3.200000@-1.700000@"),
            SensorParameterText(incline));
}

// Each test starts from an empty SensorCal folder and a new project named Tilt, with bias angles
// and a translation set on the frame's sensor, so the saved file has non-zero values to read back.
class Upload : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    root = uitest::DeviceRoot() / "SensorCal";
    // Clearing first keeps a file or directory left by an earlier run from changing the outcome.
    fs::remove_all(root);
    fs::create_directories(root);
    ProjectInfo info;
    info.Name = u"Tilt";
    ASSERT_TRUE(frame.m_Project.Create(u"\\SensorCal", info));
    frame.m_InclineSensor.SetMagneticBiasAngle_A(3.2);
    frame.m_InclineSensor.SetMagneticBiasAngle_B(-1.7);
    frame.m_InclineSensor.SetMagneticTranslationPar({0.5, 0.25, -0.125});
  }
  CMainFrame frame;
  fs::path root;
};

TEST_F(Upload, WithoutAReceiverTheFileIsStillWrittenAndReadsBackEqual) {
  platform::testing::MessageBoxRecorder boxes;
  SendSensorCalibration();
  EXPECT_TRUE(boxes.Shown().empty());
  CInclineSensor_Position back;
  ASSERT_TRUE(back.ConfigRead(frame.m_Project.GetConfigPath() + u"\\Incline.cfg"));
  EXPECT_EQ(SensorParameterText(frame.m_InclineSensor), SensorParameterText(back));
}

TEST_F(Upload, AFileThatCannotBeWrittenIsReported) {
  // A directory under the file's name makes writing Incline.cfg fail, so exactly one message box
  // is expected.
  fs::create_directories(platform::MapDevicePath(frame.m_Project.GetConfigPath() + u"\\Incline.cfg"));
  platform::testing::MessageBoxRecorder boxes;
  SendSensorCalibration();
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"传感器参数文件Incline.cfg保存失败！"), boxes.Texts()[0]);
}

// The upload on the scripted receiver: exactly the three sensor commands,
// in order, with the whole calibration text.
TEST_F(Upload, TheReceiverGetsDisableParameterEnable) {
  // With false, bytes from the port go straight to the manager's parser; the scripted receiver is
  // ready on the other end before Open.
  ReceiverPortRig rig(frame, false);
  FakeReceiver rx(rig.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready());
  const std::string error = rig.Open();
  ASSERT_TRUE(error.empty()) << error;

  bool stayedOpen = false;
  // The handler runs when the modal progress dialog appears: it waits up to 20 s for the upload to
  // finish, records whether the dialog is still visible, then presses OK so the call can return.
  uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& dlg) {
    uitest::PumpUntil([&] { return !dlg.m_bRunning; }, 20000);
    stayedOpen = dlg.IsWindowVisible() != FALSE;
    uitest::Click(&dlg, IDOK);
  });
  SendSensorCalibration();
  rig.StopTicking();
  EXPECT_TRUE(stayedOpen) << "the progress stays open when done";
  const std::string text = SensorParameterText(frame.m_InclineSensor).ToUtf8();
  // SensorCommands counts a resent command once, so this waits for three distinct commands.
  ASSERT_TRUE(uitest::PumpUntil([&] { return SensorCommands(rx).size() >= 3; }));
  const std::vector<std::string> want = {"SET,SENSOR.DISABLE", "SET,SENSOR.PARAMETER," + text, "SET,SENSOR.ENABLE"};
  EXPECT_EQ(want, SensorCommands(rx));
  CInclineSensor_Position back;
  ASSERT_TRUE(back.ConfigRead(frame.m_Project.GetConfigPath() + u"\\Incline.cfg"));
  EXPECT_EQ(SensorParameterText(frame.m_InclineSensor), SensorParameterText(back));
}

}  // namespace
