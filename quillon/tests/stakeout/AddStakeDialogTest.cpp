// The line's added stake (30240) through its port at both screens: the
// deflection preset, the negative offset refused, mode 1 only with a point.
#include <gtest/gtest.h>

#include "common/InputDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/DialogPorts.h"
#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"
#include "support/PointEntryText.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Each test runs at the screen size of its parameter (width, height); TearDown puts the screen
// back to 480x640 so that whatever runs next sees that size.
class AddStake : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

// Reads a control's text by its id. GetDlgItem's result is used without a check, so the id must
// exist in that dialog.
CString Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

// In mileage mode the dialog opens without a caption, with the deflection preset to "90" and the
// point button 1063 disabled. An offset of -2.5 is refused with one box and the dialog stays open.
// Then 2.5 and a deflection of 45.3000 are accepted, and the mileage comes back as it was given.
TEST_P(AddStake, MileageModeRefusesANegativeOffset) {
  Stakeout_LineAddStake values;
  values.Mileage = 1020.5;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Line_AddStakeDlg>([&](CWork_Stakeout_Line_AddStakeDlg& d) {
    EXPECT_EQ(0, d.GetStyle() & WS_CAPTION);
    EXPECT_EQ(CString(u"90"), Text(&d, 1422));
    EXPECT_FALSE(d.GetDlgItem(1063)->IsWindowEnabled());
    uitest::SaveScreenshot(&d, "30240_" + std::to_string(GetParam().first));
    d.SetDlgItemText(1418, u"-2.5");
    // The refusal puts the focus on the offset, which opens the number pad.
    bool keyboard = false;
    // The keyboard hook is armed before OK is clicked. The refusal moves the focus to the offset
    // during that click, and this opens the number pad. Cancel closes the pad and leaves the typed
    // offset in place.
    uitest::OnNextKeyboard([&](CInputDlg& k) {
      keyboard = true;
      k.EndDialog(IDCANCEL);
    });
    uitest::Click(&d, IDOK);
    EXPECT_TRUE(uitest::PumpUntil([&] { return keyboard; }));
    ASSERT_TRUE(d.IsWindowVisible());
    d.SetDlgItemText(1418, u"2.5");
    d.SetDlgItemText(1422, u"45.3000");
    uitest::Click(&d, IDOK);
  });
  // The callbacks armed with OnNextDialog run once the modal dialog shown by this call appears.
  ASSERT_EQ(IDOK, RunStakeoutLineAddStakeDlg(values));
  EXPECT_EQ((std::vector<CString>{u"偏距不能为负，请检查！"}), boxes.Texts());
  EXPECT_DOUBLE_EQ(1020.5, values.Mileage);
  EXPECT_DOUBLE_EQ(2.5, values.Offset);
  EXPECT_EQ(CString(u"45.3000"), values.Deflection);
}

TEST_P(AddStake, PointModeNeedsAPoint) {
  Stakeout_LineAddStake values;
  values.Offset = -1;  // not checked in mode 1
  uitest::OnNextDialog<CWork_Stakeout_Line_AddStakeDlg>([&](CWork_Stakeout_Line_AddStakeDlg& d) {
    // CheckRadioButton only sets the check marks. The Click on 1134 that follows sends the
    // notification that enables and disables the dialog's controls.
    d.CheckRadioButton(1027, 1134, 1134);
    uitest::Click(&d, 1134);
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(1136)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(1063)->IsWindowEnabled());
    // The coordinate dialog's hook is armed before 1063 is clicked, because that click opens it
    // modally.
    uitest::OnNextDialog<CInputCoordinateDlg>([](CInputCoordinateDlg& e) {
      e.SetDlgItemText(1006, u"K1");
      e.SetDlgItemText(1117, uitest::PointText(e, 3400123.25));
      e.SetDlgItemText(1210, uitest::PointText(e, 500456.5));
      e.SetDlgItemText(1036, u"12.5");
      uitest::Click(&e, IDOK);
    });
    uitest::Click(&d, 1063);
    // The button shows the chosen point as "(x, y)" to four decimals, so 3400123.25 reads
    // "3400123.2500".
    EXPECT_EQ(CString(u"(3400123.2500, 500456.5000)"), Text(&d, 1063));
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutLineAddStakeDlg(values));
  EXPECT_EQ(1, values.Mode);
  EXPECT_EQ(1, values.PointSet);
  EXPECT_EQ(CString(u"K1"), values.Point.Name);
  EXPECT_DOUBLE_EQ(3400123.25, values.Point.Coord.x);
  EXPECT_DOUBLE_EQ(500456.5, values.Point.Coord.y);
  EXPECT_DOUBLE_EQ(12.5, values.Point.Coord.h);
}

INSTANTIATE_TEST_SUITE_P(Screens, AddStake, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
