// "校正" of the declination dialog at both screens: a synthetic recording
// fed as the frame's position updates, the antenna height asked in the
// antenna dialog, both bias angles found by value and kept by the frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "DeclinationRecording.h"
#include "FreshProject.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace declinationtest;

constexpr double kDeclinationCalibrateBiasA = 3.2, kBiasB = -1.7;
// The receiver's antenna: 0.0773 m to the mount, phase centres 0.0612 and
// 0.0588 m above it, so a pole of 1.8 m puts the phase centre 1.9373 m up.
constexpr double kMeasured = 1.8, kPhaseCentre = 1.8 + 0.0773 + 0.06;

class DeclinationCalibrate : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
    ASSERT_TRUE(FreshProject(frame, u"DeclCal"));
    frame.m_InclineSensor.SetMagneticBiasAngle_A(1.25);
    frame.m_InclineSensor.SetMagneticBiasAngle_B(-0.75);
    frame.m_GPSManage.m_ReplyParser.deviceInfo.antenna = Device_Antenna{u"HX-CSX601A", 0.0925, 0.0773, 0.0612, 0.0588};
    // The rover's stored antenna, measured another way (the store's files
    // are not what this test is about).
    frame.m_GPSConfig.SetAntenna(Config_Antenna{0, 1.5, 1, 1.5});
    ASSERT_EQ(1, frame.m_GPSConfig.GetAntenna().MeasureMode);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  static CString Text(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
  }
  // The user records the centre, then the tilted points, as the frame's
  // updates arrive.
  void RecordAll(CDeviceMagneticDeclinationDlg& dlg, const Recording& r) {
    auto feed = [&](const std::vector<CGPSPositionData>& fixes) {
      for (const CGPSPositionData& fix : fixes) {
        frame.m_CurrentPosition = fix;
        dlg.SendMessage(WM_POSITION_UPDATE, 0, 1);
      }
    };
    uitest::Click(&dlg, 1013);
    feed(r.centre);
    uitest::Click(&dlg, 1014);
    feed(r.tilted);
    EXPECT_EQ(CString(u"中心点采集完毕！"), Text(dlg, 1193));
    EXPECT_EQ(CString(u"40/40"), Text(dlg, 1040));
  }
  std::string Screen() { return std::to_string(GetParam().first); }
  CMainFrame frame;
};

TEST_P(DeclinationCalibrate, TheAntennaHeightIsAskedAndBothBiasesAreFound) {
  const Recording recording = MakeRecording(kPhaseCentre, kDeclinationCalibrateBiasA, kBiasB);
  const Config_Antenna stored = frame.m_GPSConfig.GetAntenna();
  platform::testing::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  bool asked = false;
  uitest::OnNextDialog<CDeviceMagneticDeclinationDlg>([&](CDeviceMagneticDeclinationDlg& dlg) {
    RecordAll(dlg, recording);
    ASSERT_EQ(10, dlg.m_arrCenter.GetSize());
    ASSERT_EQ(40, dlg.m_arrIncline.GetSize());
    ASSERT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    uitest::OnNextDialog<CGPSSetting_AntennaDlg>([&](CGPSSetting_AntennaDlg& antenna) {
      asked = true;
      // It opens with the rover's stored record.
      EXPECT_EQ(1, antenna.m_nMeasureMode);
      EXPECT_EQ(CString(u"1.5"), Text(antenna, 1049));
      uitest::ChooseCombo(&antenna, 1037, 0);
      antenna.SetDlgItemText(1049, u"1.8");
      EXPECT_EQ(CString(u"1.937300"), Text(antenna, 1038));
      uitest::SaveScreenshot(&antenna, "declination_antenna_205_" + Screen());
      uitest::Click(&antenna, IDOK);
    });
    uitest::Click(&dlg, 1006);
    EXPECT_NEAR(kDeclinationCalibrateBiasA, dlg.m_dBiasA, 0.01);
    EXPECT_NEAR(kBiasB, dlg.m_dBiasB, 0.01);
    uitest::Click(&dlg, 2);
  });
  RunDeviceMagneticDeclinationDlg();
  ASSERT_TRUE(asked);
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(CString(u"Info"), boxes.Shown()[0].caption);
  // The tips come back on the mark: the pole is as long as the antenna
  // dialog said, the phase centre counted once.
  EXPECT_NE(-1, boxes.Texts()[0].Find(u"平均误差为: 0.000, 0.000, 0.000(0.000, 0.000, 0.000),"))
      << boxes.Texts()[0].ToUtf8();
  EXPECT_NEAR(kDeclinationCalibrateBiasA, frame.m_InclineSensor.GetMagneticBiasAngle_A(), 0.01);
  EXPECT_NEAR(kBiasB, frame.m_InclineSensor.GetMagneticBiasAngle_B(), 0.01);
  // The project's file keeps ten decimals.
  CInclineSensor_Position back;
  ASSERT_TRUE(back.ConfigRead(frame.m_Project.GetConfigPath() + u"\\Incline.cfg"));
  EXPECT_NEAR(frame.m_InclineSensor.GetMagneticBiasAngle_A(), back.GetMagneticBiasAngle_A(), 1e-10);
  EXPECT_NEAR(frame.m_InclineSensor.GetMagneticBiasAngle_B(), back.GetMagneticBiasAngle_B(), 1e-10);
  const Config_Antenna after = frame.m_GPSConfig.GetAntenna();
  EXPECT_EQ(stored.MeasureMode, after.MeasureMode) << "the antenna asked here is not stored";
  EXPECT_EQ(stored.MeasureHeight, after.MeasureHeight);
}

TEST_P(DeclinationCalibrate, CancellingTheAntennaDialogRunsNothing) {
  const Recording recording = MakeRecording(kPhaseCentre, kDeclinationCalibrateBiasA, kBiasB);
  platform::testing::MessageBoxRecorder boxes;
  uitest::OnNextDialog<CDeviceMagneticDeclinationDlg>([&](CDeviceMagneticDeclinationDlg& dlg) {
    RecordAll(dlg, recording);
    uitest::OnNextDialog<CGPSSetting_AntennaDlg>([&](CGPSSetting_AntennaDlg& antenna) {
      antenna.SetDlgItemText(1049, u"1.8");
      uitest::Click(&antenna, IDCANCEL);
    });
    uitest::Click(&dlg, 1006);
    EXPECT_EQ(0.0, dlg.m_dBiasA);
    uitest::Click(&dlg, 2);
  });
  RunDeviceMagneticDeclinationDlg();
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(1.25, frame.m_InclineSensor.GetMagneticBiasAngle_A());
  EXPECT_EQ(-0.75, frame.m_InclineSensor.GetMagneticBiasAngle_B());
}

INSTANTIATE_TEST_SUITE_P(Screens, DeclinationCalibrate,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
