// The point (30189) and line (591) option dialogs through their ports, at
// both screens: list items with and without units, typed numbers, the
// refusals and what the caller gets back.
#include <gtest/gtest.h>

#include "platform/testing/MessageBoxRecorder.h"
#include "shell/DialogPorts.h"
#include "stakeout/StakeoutOption.h"
#include "stakeout/Work_Stakeout_OptionDlgs.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Fixture parameterised by a screen width and height: SetUp starts the app at that size, and
// TearDown returns to 480×640 so later suites see the default screen. Shot appends the width so
// the screenshots from the two screens get different names.
class OptionDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Shot(const char* name) const { return std::string(name) + "_" + std::to_string(GetParam().first); }
};

// Sets the control's text directly rather than choosing a list item, so the dialog has to parse
// whatever string it is given.
void Type(CWnd* dlg, int id, const char16_t* text) { dlg->GetDlgItem(id)->SetWindowText(text); }

// The text an editable combo shows.
CString OptionDialogsText(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

TEST_P(OptionDialogs, PointOptionsReadListItemsAndRefuseNoRange) {
  Stakeout_Option option;
  option.PromptRange = 2.0;
  option.ShowTrack = 1;
  option.ShowInfo = 2;
  option.MileagePromptStep = 20;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Point_OptionDlg>([&](CWork_Stakeout_Point_OptionDlg& dlg) {
    EXPECT_EQ(CString(u"2.00m"), OptionDialogsText(&dlg, 1002));
    EXPECT_EQ(CString(u"显示"), uitest::ComboText(&dlg, 1003));
    EXPECT_EQ(CString(u"编码"), uitest::ComboText(&dlg, 1004));
    uitest::SaveScreenshot(&dlg, Shot("30189"));
    // Each refused entry leaves the dialog open and raises one warning box, which is why exactly
    // four texts are recorded afterwards.
    for (const char16_t* refused : {u"0", u"0m", u"", u"abc"}) {
      Type(&dlg, 1002, refused);
      uitest::Click(&dlg, IDOK);
      ASSERT_TRUE(dlg.IsWindowVisible());
    }
    ASSERT_EQ(4u, boxes.Texts().size());
    EXPECT_EQ(CString(u"提示范围错误，请重新设置！"), boxes.Texts()[0]);
    EXPECT_EQ(CString(u"Warning"), boxes.Shown()[0].caption);
    // List items carry a unit suffix: picking the "1.5m" item must parse to 1.5.
    uitest::ChooseCombo(&dlg, 1002, 1);  // "1.5m"
    uitest::ChooseCombo(&dlg, 1003, 0);
    uitest::ChooseCombo(&dlg, 1004, 1);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutPointOptionDlg(option));
  EXPECT_DOUBLE_EQ(1.5, option.PromptRange);
  EXPECT_EQ(0, option.ShowTrack);
  EXPECT_EQ(1, option.ShowInfo);
  // The point dialog has no mileage step control, so the caller's 20 comes back unchanged.
  EXPECT_EQ(20, option.MileagePromptStep);  // passed through

  uitest::OnNextDialog<CWork_Stakeout_Point_OptionDlg>([&](CWork_Stakeout_Point_OptionDlg& dlg) {
    // A bare number without a unit is accepted, and a tiny positive range is not refused.
    Type(&dlg, 1002, u"0.0002");
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutPointOptionDlg(option));
  EXPECT_DOUBLE_EQ(0.0002, option.PromptRange);

  // Cancel leaves the caller's block alone.
  uitest::OnNextDialog<CWork_Stakeout_Point_OptionDlg>([&](CWork_Stakeout_Point_OptionDlg& dlg) {
    Type(&dlg, 1002, u"7");
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunStakeoutPointOptionDlg(option));
  EXPECT_DOUBLE_EQ(0.0002, option.PromptRange);
}

TEST_P(OptionDialogs, LineOptionsReadStepsWithAndWithoutUnits) {
  Stakeout_Option option;
  option.ShowInfo = 2;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Line_OptionDlg>([&](CWork_Stakeout_Line_OptionDlg& dlg) {
    EXPECT_EQ(CString(u"1.00m"), OptionDialogsText(&dlg, 1002));
    EXPECT_EQ(CString(u"50m"), OptionDialogsText(&dlg, 1065));
    EXPECT_EQ(CString(u"5.00m"), OptionDialogsText(&dlg, 1073));
    uitest::SaveScreenshot(&dlg, Shot("591"));
    // A zero side range is refused with the first recorded warning before the mileage checks are
    // reached.
    Type(&dlg, 1002, u"0");
    uitest::Click(&dlg, IDOK);
    Type(&dlg, 1002, u"1.5m");
    Type(&dlg, 1073, u"0");
    uitest::Click(&dlg, IDOK);  // a step of 50 with no warning range
    ASSERT_TRUE(dlg.IsWindowVisible());
    uitest::ChooseCombo(&dlg, 1065, 0);  // "不提示": any warning range then
    uitest::Click(&dlg, IDOK);
  });
  // Exactly two warnings were recorded, one from each refused OK, and the third OK closed the
  // dialog with the "no prompt" step and a zero warning range.
  ASSERT_EQ(IDOK, RunStakeoutLineOptionDlg(option));
  EXPECT_EQ((std::vector<CString>{u"两侧提示范围设置错误，请重新设置！", u"里程预警提示范围设置错误，请重新设置！"}),
            boxes.Texts());
  EXPECT_DOUBLE_EQ(1.5, option.PromptRange);
  EXPECT_EQ(0, option.MileagePromptStep);
  EXPECT_DOUBLE_EQ(0.0, option.MileagePromptRang);
  // The value 2 set before the dialog ran is still there after OK.
  EXPECT_EQ(2, option.ShowInfo);

  uitest::OnNextDialog<CWork_Stakeout_Line_OptionDlg>([&](CWork_Stakeout_Line_OptionDlg& dlg) {
    // The step of 0 stored by the first run is shown back as "0m", with a unit.
    EXPECT_EQ(CString(u"0m"), OptionDialogsText(&dlg, 1065));
    // Item 2 has no unit suffix, yet it must still read as a step of 100.
    uitest::ChooseCombo(&dlg, 1065, 2);  // "100" without a unit
    uitest::ChooseCombo(&dlg, 1073, 2);  // "2m"
    uitest::ChooseCombo(&dlg, 1003, 0);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutLineOptionDlg(option));
  EXPECT_EQ(100, option.MileagePromptStep);
  EXPECT_DOUBLE_EQ(2.0, option.MileagePromptRang);
  EXPECT_EQ(0, option.ShowTrack);
}

// Each test runs once per screen size, at 480×640 and at 240×320.
INSTANTIATE_TEST_SUITE_P(Screens, OptionDialogs,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
