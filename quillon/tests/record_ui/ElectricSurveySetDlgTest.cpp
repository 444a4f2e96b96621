// The power-line settings: the record form chosen with the radios comes
// back through the port, and the line option dialog cancelled leaves the
// options as they were.
#include <gtest/gtest.h>

#include "RecordUiSupport.h"
#include "record/WorkElectricSurveySetDlg.h"
#include "shell/DialogPorts.h"
#include "stakeout/StakeoutOption.h"
#include "stakeout/Work_Stakeout_OptionDlgs.h"
#include "support/UiHarness.h"

namespace {

class ElectricSurveySetTest : public recui::RecordUiTest {};

TEST_P(ElectricSurveySetTest, RecordFormComesBackOnOkOnly) {
  Stakeout_Option option;
  option.PromptRange = 2.5;
  option.MileagePromptStep = 20;
  int form = 0;
  // The handler is queued before the port call that opens the dialog and runs inside its modal
  // loop; the option dialog's handler is queued inside it, before the click on 1002 opens that
  // dialog.
  uitest::OnNextDialog<CWorkElectricSurveySetDlg>([&](CWorkElectricSurveySetDlg& d) {
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1032))->GetCheck(), BST_CHECKED);
    uitest::OnNextDialog<CWork_Stakeout_Line_OptionDlg>([](CWork_Stakeout_Line_OptionDlg& o) {
      o.GetDlgItem(1002)->SetWindowText(u"7m");
      uitest::Click(&o, IDCANCEL);
    });
    uitest::Click(&d, 1002);  // the options dialog, cancelled
    // CheckRadioButton sets the check, and the click sends the notification the dialog reacts to.
    d.CheckRadioButton(1032, 1033, 1033);
    uitest::Click(&d, 1033);
    uitest::SaveScreenshot(&d, "electric_survey_set_30273_" + recui::ScreenName(GetParam().first));
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(RunWorkElectricSurveySetDlg(form, option), IDOK);
  // Radio 1033, the second of the pair, comes back as form 1.
  EXPECT_EQ(form, 1);
  EXPECT_DOUBLE_EQ(option.PromptRange, 2.5);
  EXPECT_EQ(option.MileagePromptStep, 20);
  uitest::OnNextDialog<CWork_Stakeout_Line_OptionDlg>([](CWork_Stakeout_Line_OptionDlg& o) {
    o.GetDlgItem(1002)->SetWindowText(u"7m");
    uitest::Click(&o, IDCANCEL);
  });
  EXPECT_EQ(RunStakeoutLineOptionDlg(option), IDCANCEL);
  EXPECT_DOUBLE_EQ(option.PromptRange, 2.5);

  uitest::OnNextDialog<CWorkElectricSurveySetDlg>([&](CWorkElectricSurveySetDlg& d) {
    // The second opening starts on 1033 because form is now 1.
    EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1033))->GetCheck(), BST_CHECKED);
    d.CheckRadioButton(1032, 1033, 1032);
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunWorkElectricSurveySetDlg(form, option), IDCANCEL);
  // Cancel keeps form at 1, even though 1032 was checked.
  EXPECT_EQ(form, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ElectricSurveySetTest,
                         ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
