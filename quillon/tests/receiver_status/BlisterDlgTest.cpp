// The electronic bubble at both screens, fed "$SENSOR" sentences as the
// frame forwards the receiver's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "receiver/DeviceBlisterDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "SensorSentences.h"
#include "support/UiHarness.h"

namespace {

// Wraps SensorSentence so each test reads as a list of pitch and roll pairs.
std::string Sentence(double pitch, double roll) { return SensorSentence(pitch, roll); }

// SendMessage hands the dialog a pointer in WPARAM and a byte count in LPARAM, and returns only
// once the dialog has handled them. The string therefore outlives the handler, and the checks that
// follow a Send already see its effect.
void Send(CWnd& dlg, const std::string& bytes) {
  dlg.SendMessage(WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(bytes.data()), static_cast<LPARAM>(bytes.size()));
}

// The parameter is the screen's width and height. TearDown goes back to 480 by 640 so that the
// next test starts at the large screen.
class Blister : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
    // Auto-accept copies this fix: the test checks Valid 1 and B 30.5 in the accepted position.
    frame.m_CurrentPosition.Valid = 1;
    frame.m_CurrentPosition.Position.B = 30.5;
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Screen() { return std::to_string(GetParam().first); }
  CMainFrame frame;
};

TEST_P(Blister, AutoAcceptTakesAValidFixOnceThePoleLeansLessThanThreeTenthsOfADegree) {
  CGPSPositionData accepted;
  bool ran = false;
  uitest::OnNextDialog<CDeviceBlisterDlg>([&](CDeviceBlisterDlg& dlg) {
    ran = true;
    // While it is open, the dialog is the frame's receiver-data window. The last check shows that
    // closing it clears the handle.
    EXPECT_EQ(dlg.GetSafeHwnd(), frame.m_hWndReceiverData);
    EXPECT_FALSE(dlg.GetDlgItem(1024)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(2)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(1014)->IsWindowVisible());
    // 0.3001 is just above the three-tenths limit, so this pitch, like 5 and 1, leaves the dialog
    // open.
    for (double pitch : {5.0, 1.0, 0.3001}) {
      Send(dlg, Sentence(pitch, 0));
      ASSERT_TRUE(dlg.IsWindowVisible()) << pitch;
    }
    EXPECT_FALSE(dlg.m_strTilt.IsEmpty());
    uitest::SaveScreenshot(&dlg, "blister_30371_auto_" + Screen());
    // Level, but no valid fix: it waits.
    frame.m_CurrentPosition.Valid = 0;
    Send(dlg, Sentence(0.2999, 0));
    ASSERT_TRUE(dlg.IsWindowVisible());
    frame.m_CurrentPosition.Valid = 1;
    // Two sentences in one block: the first accepts, the second is not read.
    Send(dlg, Sentence(0.2999, 0) + Sentence(4, 4));
  });
  // TRUE selects auto-accept, which ends with IDOK after the level sentence in the two-sentence
  // block.
  EXPECT_EQ(IDOK, RunDeviceBlisterDlg(TRUE, &accepted));
  EXPECT_TRUE(ran);
  EXPECT_EQ(1, accepted.Valid);
  EXPECT_DOUBLE_EQ(30.5, accepted.Position.B);
  EXPECT_EQ(nullptr, frame.m_hWndReceiverData);
}

// FALSE selects viewer mode. Sentences, level or leaning, never close the dialog, and only control
// 2 ends it, with IDCANCEL.
TEST_P(Blister, ViewerModeWatchesALevelPoleAndClosesOnlyByHand) {
  uitest::OnNextDialog<CDeviceBlisterDlg>([&](CDeviceBlisterDlg& dlg) {
    EXPECT_FALSE(dlg.GetDlgItem(1014)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(2)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(1024)->IsWindowEnabled()) << "the receiver port is closed";
    Send(dlg, Sentence(0, 0));
    Send(dlg, Sentence(3, -2));
    EXPECT_TRUE(dlg.IsWindowVisible());
    uitest::SaveScreenshot(&dlg, "blister_30371_" + Screen());
    uitest::Click(&dlg, 2);
  });
  CGPSPositionData accepted;
  EXPECT_EQ(IDCANCEL, RunDeviceBlisterDlg(FALSE, &accepted));
  // No fix is taken, so accepted keeps Valid 0.
  EXPECT_EQ(0, accepted.Valid);
}

// PoleDirection turns an angle by 180 degrees. Exactly 180 gives 360 rather than 0, and
// 180.0000005 gives 360.0000005, while 180.00001 wraps to 0.00001.
TEST(BlisterDirection, TurnsByHalfACircleAndShowsNorthAs360) {
  EXPECT_DOUBLE_EQ(360, CDeviceBlisterDlg::PoleDirection(180));
  EXPECT_NEAR(360.0000005, CDeviceBlisterDlg::PoleDirection(180.0000005), 1e-9);
  EXPECT_NEAR(0.00001, CDeviceBlisterDlg::PoleDirection(180.00001), 1e-9);
  EXPECT_DOUBLE_EQ(90, CDeviceBlisterDlg::PoleDirection(270));
  EXPECT_DOUBLE_EQ(270, CDeviceBlisterDlg::PoleDirection(90));
}

// The instances are named by screen width, "480" and "240", and that name also ends each
// screenshot's name.
INSTANTIATE_TEST_SUITE_P(Screens, Blister, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
