// The declination dialog at both screens, fed position updates as the frame
// sends them: which fixes it records, its prompts, the manual entry, and the
// frame's bias angles after it closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "IconOnScreen.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

// Each test runs once per screen pair (width, height). The fixture's frame owns the current fix
// and the tilt sensor that the dialog reads and writes.
class DeclinationDlg : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // The bias angles start at 1.25 and -0.75 so that a test can tell the project's calibration
  // apart from the zeros used while tilted fixes are recorded. The fix starts valid, with position
  // type 4, still and undisturbed, which are the conditions the centre test shows a fix must meet
  // to be recorded.
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
    frame.m_InclineSensor.SetMagneticBiasAngle_A(1.25);
    frame.m_InclineSensor.SetMagneticBiasAngle_B(-0.75);
    fix().Valid = 1;
    fix().PosType = 4;
    fix().Sensor.IsStationary = 1;
    fix().Sensor.IsMagneticInterference = 0;
  }
  // Puts back the 480-by-640 screen whichever parameter ran, so later suites start from that size.
  void TearDown() override { uitest::UseScreen(480, 640); }
  CGPSPositionData& fix() { return frame.m_CurrentPosition; }
  // A pole leaning `tilt` degrees whose projection angle is `proj`.
  void Lean(double tilt, double proj) {
    fix().Sensor.Pitch = tilt;
    fix().Sensor.Roll = 0;
    // The heading is the projection angle plus 180, wrapped. For example, proj 90 gives yaw 270
    // and proj 270 gives fmod(450, 360) = 90. This matches the dialogs' rule that the projection
    // angle is the pole's azimuth minus 180. Roll stays 0, so pitch alone is the tilt.
    fix().Sensor.Yaw = std::fmod(proj + 180, 360);
    fix().Sensor.Yaw2 = fix().Sensor.Yaw;
  }
  // SendMessage is synchronous, so the dialog has handled the update before the next expectation
  // reads its controls.
  static void Update(CDeviceMagneticDeclinationDlg& dlg) { dlg.SendMessage(WM_POSITION_UPDATE, 0, 1); }
  static CString Text(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
  }
  std::string Screen() { return std::to_string(GetParam().first); }
  CMainFrame frame;
};

TEST_P(DeclinationDlg, CentreTakesOnlyFixedStillUndisturbedUprightFixes) {
  CDeviceMagneticDeclinationDlg dlg;
  uitest::RunModal(dlg, [&] {
    // While open, the dialog registers as the frame's position window, which is the target of
    // position updates.
    EXPECT_EQ(dlg.GetSafeHwnd(), frame.m_hWndPosition);
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    EXPECT_EQ(CString(u"状态"), Text(dlg, 1019));
    // Starting centre recording relabels 1013 and disables 1014, so only one kind of fix is
    // recorded at a time.
    uitest::Click(&dlg, 1013);
    EXPECT_EQ(CString(u"停止"), Text(dlg, 1013));
    EXPECT_FALSE(dlg.GetDlgItem(1014)->IsWindowEnabled());
    EXPECT_EQ(CString(u"记录中心点..."), Text(dlg, 1021));
    // The upright pole on its red mark (icon 361).
    EXPECT_GT(IconPixels(dlg, 1198, qRgb(210, 0, 0), "declination_30372_centre_" + Screen()), 2);
    EXPECT_GT(IconPixels(dlg, 1198, qRgb(200, 150, 20), "declination_30372_centre_" + Screen()), 10);
    // A tilt of 0.49 is accepted here, so the message lists only the other failures, joined by
    // commas in a fixed order: position type, motion, interference.
    Lean(0.49, 0);
    fix().PosType = 5;
    fix().Sensor.IsStationary = 0;
    fix().Sensor.IsMagneticInterference = 1;
    Update(dlg);
    EXPECT_EQ(CString(u"非固定解,非静止状态,有磁场干扰"), Text(dlg, 1193));
    fix().PosType = 4;
    Update(dlg);
    EXPECT_EQ(CString(u"非静止状态,有磁场干扰"), Text(dlg, 1193));
    fix().Sensor.IsStationary = 1;
    fix().Sensor.IsMagneticInterference = 0;
    // At a tilt of 0.5 the message names the tilt limit instead, and no centre fix is stored.
    Lean(0.5, 0);
    Update(dlg);
    EXPECT_EQ(0, Text(dlg, 1193).Find(u"倾斜角("));
    EXPECT_NE(-1, Text(dlg, 1193).Find(u")必须小于0.3000"));
    EXPECT_EQ(0, dlg.m_arrCenter.GetSize());
    Lean(0.49, 0);
    // Each accepted update adds one fix, and the status shows the count out of ten.
    for (int i = 0; i < 9; ++i) Update(dlg);
    EXPECT_EQ(CString(u"9/10"), Text(dlg, 1193));
    uitest::SaveScreenshot(&dlg, "declination_30372_" + Screen());
    // The tenth fix completes the set. Recording stops, the button gets its label back, and 1006
    // stays disabled because tilted fixes are also needed.
    Update(dlg);
    EXPECT_EQ(10, dlg.m_arrCenter.GetSize());
    EXPECT_EQ(CString(u"中心点采集完毕！"), Text(dlg, 1193));
    EXPECT_EQ(CString(u"中心点"), Text(dlg, 1013));
    EXPECT_EQ(0, dlg.m_bRecording);
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled()) << "no tilted fixes yet";
    // Id 2 is the standard cancel id. Clicking it ends the modal run.
    uitest::Click(&dlg, 2);
  });
}

TEST_P(DeclinationDlg, TiltedFixesFollowTheFourDirectionsAndTheBiasesComeBack) {
  CDeviceMagneticDeclinationDlg dlg;
  uitest::RunModal(dlg, [&] {
    // Starting tilted recording sets both of the frame's bias angles to zero, so the tilted fixes
    // are captured without the project's calibration.
    uitest::Click(&dlg, 1014);
    // The leaning pole (icon 360) in place of the upright one.
    EXPECT_GT(IconPixels(dlg, 1111, qRgb(200, 150, 20), "declination_30372_tilted_" + Screen()), 10);
    EXPECT_FALSE(dlg.GetDlgItem(1198)->IsWindowVisible());
    EXPECT_EQ(0.0, frame.m_InclineSensor.GetMagneticBiasAngle_A()) << "recorded without bias";
    EXPECT_EQ(0.0, frame.m_InclineSensor.GetMagneticBiasAngle_B());
    // Tilts of 25 and 35 are refused as well as 20, so both limits exclude their end values.
    for (double tilt : {25.0, 35.0, 20.0}) {
      Lean(tilt, 90);
      Update(dlg);
      EXPECT_EQ(CString(u"倾斜角必须大于25度小于35度"), Text(dlg, 1040)) << tilt;
    }
    EXPECT_EQ(0, dlg.m_arrIncline.GetSize());
    // Ten fixes at projection 90 fill the first direction's group.
    Lean(25.1, 90);
    for (int i = 0; i < 10; ++i) Update(dlg);
    EXPECT_EQ(10, dlg.m_arrIncline.GetSize());
    // Once a group holds ten fixes, a fix outside the next direction's window is refused and the
    // prompt names that direction's projection angle. A full group does not take projection 95.
    Lean(30, 95);  // the eleventh leans south
    Update(dlg);
    EXPECT_EQ(CString(u"请将仪器倾斜到正南方向(投影角180)!"), Text(dlg, 1021));
    EXPECT_EQ(10, dlg.m_arrIncline.GetSize());
    // Projection 180 and then 270 fill the second and third groups with ten fixes each.
    for (double proj : {180.0, 270.0}) {
      Lean(30, proj);
      for (int i = 0; i < 10; ++i) Update(dlg);
    }
    EXPECT_EQ(30, dlg.m_arrIncline.GetSize());
    // The last group wants projection 0, so 10 is refused and the count stays at 30.
    Lean(30, 10);
    Update(dlg);
    EXPECT_EQ(CString(u"请将仪器倾斜到正北方向(投影角0)!"), Text(dlg, 1021));
    EXPECT_EQ(30, dlg.m_arrIncline.GetSize());
    // Both 355 and 5 are accepted, so the north window wraps across 0/360. The ten fixes alternate
    // either side of north.
    for (int i = 0; i < 5; ++i) {
      Lean(30, 355);
      Update(dlg);
      Lean(30, 5);
      Update(dlg);
    }
    EXPECT_EQ(40, dlg.m_arrIncline.GetSize());
    EXPECT_EQ(CString(u"40/40"), Text(dlg, 1040));
    EXPECT_EQ(CString(u"倾斜点"), Text(dlg, 1014));
    // Control 1006 needs both the centre set and the tilted set.
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled()) << "no centre yet";
    uitest::Click(&dlg, 2);
  });
  // Closed without a new pair: the calibration the project holds is back.
  EXPECT_EQ(1.25, frame.m_InclineSensor.GetMagneticBiasAngle_A());
  EXPECT_EQ(-0.75, frame.m_InclineSensor.GetMagneticBiasAngle_B());
}

TEST_P(DeclinationDlg, ManualEntrySetsOneOrTwoAnglesAndCloses) {
  // Two numbers set A and B separately. One number sets both angles. Text that does not parse sets
  // both to 0.
  const struct {
    const char16_t* typed;
    double a, b;
  } cases[] = {{u"1.5,-2.25", 1.5, -2.25}, {u"1.5", 1.5, 1.5}, {u"x", 0, 0}};
  for (const auto& c : cases) {
    // The recorder collects any message box so that none of them blocks the run.
    platform::testing::MessageBoxRecorder boxes;
    uitest::OnNextDialog<CDeviceMagneticDeclinationDlg>([&](CDeviceMagneticDeclinationDlg& dlg) {
      // Recording tilted fixes first: the applied pair must stay.
      uitest::Click(&dlg, 1014);
      uitest::Click(&dlg, 1014);
      uitest::OnNextDialog<CDeviceMagneticDeclination_SettingDlg>([&](CDeviceMagneticDeclination_SettingDlg& entry) {
        // The entry field shows the frame's bias A to eight decimals.
        EXPECT_EQ(CString(u"0.00000000"), Text(entry, 1019)) << "the frame's bias while recording";
        uitest::SaveScreenshot(&entry, "declination_343_" + Screen());
        entry.SetDlgItemText(1019, c.typed);
        uitest::Click(&entry, IDOK);
      });
      // Control 1195 opens the entry dialog, which the handler queued above fills in and confirms.
      uitest::Click(&dlg, 1195);
    });
    // After an entry is confirmed the dialog returns IDOK, and the entered pair stays in place
    // rather than the project's pair being restored.
    EXPECT_EQ(IDOK, RunDeviceMagneticDeclinationDlg()) << CString(c.typed).ToUtf8();
    EXPECT_EQ(c.a, frame.m_InclineSensor.GetMagneticBiasAngle_A()) << CString(c.typed).ToUtf8();
    EXPECT_EQ(c.b, frame.m_InclineSensor.GetMagneticBiasAngle_B()) << CString(c.typed).ToUtf8();
    // Resets the pair so that every case starts from the same calibration.
    frame.m_InclineSensor.SetMagneticBiasAngle_A(1.25);
    frame.m_InclineSensor.SetMagneticBiasAngle_B(-0.75);
  }
}

// The test names end in the width, 480 or 240.
INSTANTIATE_TEST_SUITE_P(Screens, DeclinationDlg,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
