// The geophysical option (30350) and pegs settings (30351) dialogs through
// their ports, at both screens: what they show, the restore check box, the
// sorted track list, the refusals and what the caller gets back.
#include <gtest/gtest.h>

#include "platform/testing/MessageBoxRecorder.h"
#include "shell/DialogPorts.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/WorkStakeoutGeologyLineOptionDlg.h"
#include "stakeout/WorkStakeoutGeologySetingDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// The parameter is a screen width and height. TearDown returns to 480x640, and Shot adds the width
// so each screen's screenshots keep their own names.
class GeologyDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Shot(const char* name) const { return std::string(name) + "_" + std::to_string(GetParam().first); }
};

void Type(CWnd* dlg, int id, const char16_t* text) { dlg->GetDlgItem(id)->SetWindowText(text); }

CString Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

// A tap on a check box, as the pen gives it.
void TapCheck(CWnd* dlg, int id) {
  uitest::Tap(dlg->GetDlgItem(id)->GetWidget());
  uitest::Pump(1);
}

// Only BST_CHECKED counts as checked.
bool Checked(CWnd* dlg, int id) { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }

// Check box 1135 shows ResetShow, and 1042 becomes ResetSetting. Ticking 1042 fills in the
// defaults, unticking it leaves whatever is in the edits, and the values in the controls at OK are
// what the caller gets.
TEST_P(GeologyDialogs, OptionDialogShowsTheBlockAndRestoresTheDefaults) {
  Stakeout_GeologyOption option;
  option.PromptRange = 2.5;
  option.ShowTrack = 0;
  option.MileagePromptStep = 100;
  option.MileagePromptRang = 3.0;
  option.PtPromptrange = 1.5;
  option.Showinfo = 2;
  option.ResetShow = 1;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWorkStakeoutGeologyLineOptionDlg>([&](CWorkStakeoutGeologyLineOptionDlg& dlg) {
    EXPECT_EQ(CString(u"2.50m"), Text(&dlg, 1002));
    EXPECT_EQ(CString(u"100m"), Text(&dlg, 1065));
    EXPECT_EQ(CString(u"3.00m"), Text(&dlg, 1073));
    EXPECT_EQ(CString(u"不显示"), uitest::ComboText(&dlg, 1003));
    EXPECT_EQ(CString(u"编码"), uitest::ComboText(&dlg, 1004));
    EXPECT_FALSE(Checked(&dlg, 1042));
    EXPECT_TRUE(Checked(&dlg, 1135));
    // The point range is there but neither shown nor editable.
    CWnd* point = dlg.GetDlgItem(1136);
    EXPECT_FALSE(point->IsWindowVisible());
    EXPECT_FALSE(point->IsWindowEnabled());
    // The hidden point range still shows PtPromptrange, formatted with two decimals like the
    // visible range.
    EXPECT_EQ(CString(u"1.50m"), Text(&dlg, 1136));
    // The track list is sorted, and sorting keeps index = meaning.
    auto* track = static_cast<CComboBox*>(dlg.GetDlgItem(1003));
    EXPECT_NE(0u, track->GetStyle() & CBS_SORT);
    // The list has exactly two entries, and after sorting the first still stands for 0 and the
    // second for 1. ShowTrack is therefore read straight from the selected index.
    ASSERT_EQ(2, track->GetCount());
    CString first, second;
    track->GetLBText(0, first);
    track->GetLBText(1, second);
    EXPECT_EQ(CString(u"不显示"), first);
    EXPECT_EQ(CString(u"显示"), second);
    uitest::SaveScreenshot(&dlg, Shot("30350"));

    // Ticking the restore box fills the defaults; clearing it changes nothing.
    TapCheck(&dlg, 1042);
    ASSERT_TRUE(Checked(&dlg, 1042));
    EXPECT_EQ(CString(u"2.00m"), Text(&dlg, 1002));
    EXPECT_EQ(CString(u"50m"), Text(&dlg, 1065));
    EXPECT_EQ(CString(u"5.00m"), Text(&dlg, 1073));
    EXPECT_EQ(CString(u"显示"), uitest::ComboText(&dlg, 1003));
    EXPECT_EQ(CString(u"点名"), uitest::ComboText(&dlg, 1004));
    EXPECT_EQ(CString(u"1.00m"), Text(&dlg, 1136));
    uitest::SaveScreenshot(&dlg, Shot("30350_defaults"));
    // After unticking, the edited "3m" stays. The defaults are filled in only on the tick.
    Type(&dlg, 1002, u"3m");
    TapCheck(&dlg, 1042);
    EXPECT_FALSE(Checked(&dlg, 1042));
    EXPECT_EQ(CString(u"3m"), Text(&dlg, 1002));
    TapCheck(&dlg, 1135);
    EXPECT_FALSE(Checked(&dlg, 1135));
    // The third tap ticks the box again and refills the defaults, so step 50 and warning range 5.0
    // reach the caller. The prompt range and both combos are then chosen again over them.
    TapCheck(&dlg, 1042);
    uitest::ChooseCombo(&dlg, 1002, 1);  // "1.5m"
    uitest::ChooseCombo(&dlg, 1003, 0);
    uitest::ChooseCombo(&dlg, 1004, 0);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutGeologyLineOptionDlg(option));
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_DOUBLE_EQ(1.5, option.PromptRange);
  EXPECT_EQ(50, option.MileagePromptStep);
  EXPECT_DOUBLE_EQ(5.0, option.MileagePromptRang);
  EXPECT_EQ(0, option.ShowTrack);
  EXPECT_EQ(0, option.Showinfo);
  EXPECT_DOUBLE_EQ(1.5, option.PtPromptrange);  // follows the visible prompt range
  EXPECT_EQ(1, option.ResetSetting);
  EXPECT_EQ(0, option.ResetShow);
}

TEST_P(GeologyDialogs, OptionDialogRefusesMissingRanges) {
  Stakeout_GeologyOption option;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWorkStakeoutGeologyLineOptionDlg>([&](CWorkStakeoutGeologyLineOptionDlg& dlg) {
    // A default-built block gives a step of 5 m.
    EXPECT_EQ(CString(u"5m"), Text(&dlg, 1065));  // the task's own default step
    Type(&dlg, 1002, u"0m");
    uitest::Click(&dlg, IDOK);
    ASSERT_TRUE(dlg.IsWindowVisible());
    Type(&dlg, 1002, u"2m");
    uitest::ChooseCombo(&dlg, 1065, 1);  // "50m"
    Type(&dlg, 1073, u"0");
    // A 50 m step with a warning range of 0 is refused. The earlier 0 m prompt range gave the
    // first box.
    uitest::Click(&dlg, IDOK);  // a step with no warning range
    ASSERT_TRUE(dlg.IsWindowVisible());
    // Held even though refused: the dialog's block already has the values.
    EXPECT_EQ(50, dlg.Option.MileagePromptStep);
    uitest::ChooseCombo(&dlg, 1065, 0);  // "不提示": any warning range then
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutGeologyLineOptionDlg(option));
  EXPECT_EQ((std::vector<CString>{u"两侧提示范围设置错误，请重新设置！", u"里程预警提示范围设置错误，请重新设置！"}),
            boxes.Texts());
  EXPECT_EQ(CString(u"Warning"), boxes.Shown()[0].caption);
  EXPECT_EQ(0, option.MileagePromptStep);
  EXPECT_DOUBLE_EQ(0.0, option.MileagePromptRang);
  // The hidden point range takes the typed 2 m prompt range.
  EXPECT_DOUBLE_EQ(2.0, option.PtPromptrange);

  // Cancel leaves the caller's block alone.
  uitest::OnNextDialog<CWorkStakeoutGeologyLineOptionDlg>([&](CWorkStakeoutGeologyLineOptionDlg& dlg) {
    Type(&dlg, 1002, u"7");
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunStakeoutGeologyLineOptionDlg(option));
  EXPECT_DOUBLE_EQ(2.0, option.PromptRange);
}

// Mode, interval and mileage go in and out by reference. The mileage must lie within 1000..1500,
// with a small tolerance at both ends.
TEST_P(GeologyDialogs, PegsDialogKeepsTheMileageInsideTheLine) {
  int mode = 0;
  double interval = 50.0, mileage = 0.0;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWorkStakeoutGeologySetingDlg>([&](CWorkStakeoutGeologySetingDlg& dlg) {
    EXPECT_EQ(CString(u"范围: 1000.00～1500.00"), Text(&dlg, 1072));
    EXPECT_EQ(CString(u"1000"), Text(&dlg, 1136));  // raised to the range start
    EXPECT_EQ(CString(u"50"), Text(&dlg, 1069));
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(1133));
    uitest::SaveScreenshot(&dlg, Shot("30351"));
    // 999.99999, 0.00001 below the start, is refused, while 999.9999995 below is accepted, the
    // same tolerance as the road settings dialog.
    for (const char16_t* refused : {u"999", u"1501", u"999.99999"}) {
      Type(&dlg, 1136, refused);
      uitest::Click(&dlg, IDOK);
      ASSERT_TRUE(dlg.IsWindowVisible());
    }
    Type(&dlg, 1136, u"999.9999995");
    Type(&dlg, 1069, u"0.05");
    uitest::Click(&dlg, IDOK);  // the mileage passes, the interval does not
    ASSERT_TRUE(dlg.IsWindowVisible());
    Type(&dlg, 1069, u"0.1");
    // Tapping 1134 switches to mode 1, and the reopened dialogs show that box checked.
    uitest::Tap(dlg.GetDlgItem(1134)->GetWidget());
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutGeologySettingDlg(1000.0, 1500.0, mode, interval, mileage));
  EXPECT_EQ((std::vector<CString>{u"里程超出范围，请检查！", u"里程超出范围，请检查！", u"里程超出范围，请检查！",
                                  u"桩间距必须大于0.1米，请重新设置！"}),
            boxes.Texts());
  EXPECT_EQ(1, mode);
  EXPECT_DOUBLE_EQ(0.1, interval);
  EXPECT_DOUBLE_EQ(999.9999995, mileage);

  // The far end and just beyond it within the tolerance; a mileage inside is kept.
  for (const char16_t* accepted : {u"1500.0000005", u"1250"}) {
    uitest::OnNextDialog<CWorkStakeoutGeologySetingDlg>([&](CWorkStakeoutGeologySetingDlg& dlg) {
      EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(1134));
      Type(&dlg, 1136, accepted);
      uitest::Click(&dlg, IDOK);
    });
    ASSERT_EQ(IDOK, RunStakeoutGeologySettingDlg(1000.0, 1500.0, mode, interval, mileage));
  }
  EXPECT_DOUBLE_EQ(1250.0, mileage);
  uitest::OnNextDialog<CWorkStakeoutGeologySetingDlg>([&](CWorkStakeoutGeologySetingDlg& dlg) {
    EXPECT_EQ(CString(u"1250"), Text(&dlg, 1136));
    Type(&dlg, 1069, u"7");
    uitest::Click(&dlg, IDCANCEL);
  });
  // Cancelling after typing 7 leaves the 0.1 interval.
  EXPECT_EQ(IDCANCEL, RunStakeoutGeologySettingDlg(1000.0, 1500.0, mode, interval, mileage));
  EXPECT_DOUBLE_EQ(0.1, interval);
}

INSTANTIATE_TEST_SUITE_P(Screens, GeologyDialogs,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
