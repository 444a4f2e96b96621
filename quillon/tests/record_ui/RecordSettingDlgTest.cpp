// The record settings hub and its condition dialogs as a user drives them:
// the conditions reach "Record.cfg" through the frame's settings, the
// questions and refusals come in their order, cancel changes nothing.
#include <gtest/gtest.h>

#include "RecordUiSupport.h"
#include "common/InputDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "record/RecordConfig.h"
#include "record/RecordSettingContinumDlg.h"
#include "record/RecordSettingControlDlg.h"
#include "record/RecordSettingControlRecordDlg.h"
#include "record/RecordSettingDlg.h"
#include "record/RecordSettingLandFormDlg.h"
#include "record/RecordSettingQuickDlg.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using recui::Text;

class RecordSettingTest : public recui::RecordSettingUiTest {
 protected:
  // Writes the text straight into the control, with no key events, so the input keyboard that
  // KeyboardWatch cancels never opens.
  void Type(CWnd* dlg, int id, const char16_t* text) { dlg->GetDlgItem(id)->SetWindowText(text); }
  // Suffixes the screenshot name with the screen's first dimension, so each of the two
  // instantiations writes its own file, for example "record_landform_216_" plus ScreenName(480).
  std::string Shot(const std::string& name) { return name + "_" + recui::ScreenName(GetParam().first); }
};

// The hub is cancelled at the end, yet the expectations below require the land form condition to
// be in Config and in the file, so the land form dialog's own OK must store it, independent of the
// hub's result.
TEST_P(RecordSettingTest, LandFormConditionReachesTheFile) {
  MessageBoxRecorder boxes;
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  // The handler is armed before the hub opens and runs when the hub's button 1005 brings up the
  // land form dialog.
  uitest::OnNextDialog<CRecordSettingLandFormDlg>([&](CRecordSettingLandFormDlg& d) {
    EXPECT_EQ(uitest::ComboText(&d, 1040), CString(u"固定解"));
    EXPECT_EQ(Text(&d, 1043), CString(u"0.05"));
    uitest::SaveScreenshot(&d, Shot("record_landform_216"));
    // Index 2 of combo 1040 is what shows up below as PosState 5, so the index and the stored
    // value differ.
    uitest::ChooseCombo(&d, 1040, 2);
    Type(&d, 1043, u"0.02");
    Type(&d, 1097, u"0");
    uitest::Click(&d, IDOK);  // refused: smoothing count 0
    Type(&d, 1097, u"abc");
    uitest::Click(&d, IDOK);  // refused again
    Type(&d, 1043, u"200");
    Type(&d, 1097, u"5");
    // Only the presence of this third box is checked, not its text.
    uitest::Click(&d, IDOK);  // the framework's range message
    Type(&d, 1043, u"0.02");
    uitest::Click(&d, IDOK);
  });
  CRecordSettingDlg hub;
  uitest::RunModal(hub, [&] {
    uitest::SaveScreenshot(&hub, Shot("record_setting_215"));
    uitest::Click(&hub, 1005);
    uitest::Click(&hub, IDCANCEL);
  });
  // Exactly three boxes: the two smoothing-count refusals and the range message; the final OK adds
  // none.
  const auto texts = boxes.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], CString(u"平滑点数设置错误，请重新设置！"));
  EXPECT_EQ(texts[1], CString(u"平滑点数设置错误，请重新设置！"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  const StoreCondition c = Config().GetStoreCondition_LandForm();
  EXPECT_EQ(c.PosState, 5);
  EXPECT_EQ(c.HRMS, 0.02);
  EXPECT_EQ(c.SmoothNumber, 5);
  // A second CRecordConfig loaded from disk shows the value reached "Record.cfg", not just the
  // in-memory settings.
  CRecordConfig file;
  file.Load(u"\\Program");
  EXPECT_EQ(file.GetStoreCondition_LandForm().SmoothNumber, 5);
}

// Stored PosState 3 shows the combo's single-solution entry, and OK stores that entry's value 1
// without any message box.
TEST_P(RecordSettingTest, StoredStateOutsideTheListShowsSingleAndStoresIt) {
  MessageBoxRecorder boxes;
  StoreCondition q = Config().GetStoreCondition_Quick();
  q.PosState = 3;
  Config().SetStoreCondition_Quick(q);
  CRecordSettingQuickDlg dlg;
  // The condition is handed to the dialog directly, as the hub would, because the hub is not used
  // here.
  dlg.m_StoreCondition = q;
  INT_PTR r = uitest::RunModal(dlg, [&] {
    EXPECT_EQ(uitest::ComboText(&dlg, 1040), CString(u"单点解"));
    uitest::SaveScreenshot(&dlg, Shot("record_quick_30186"));
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(dlg.m_StoreCondition.PosState, 1);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(RecordSettingTest, ControlOptionsThenCancelLeaveTheConditionUnchanged) {
  MessageBoxRecorder boxes;
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  const StoreCondition before = Config().GetStoreCondition_Control();
  uitest::OnNextDialog<CRecordSettingControlDlg>([&](CRecordSettingControlDlg& d) {
    EXPECT_EQ(Text(&d, 1019), CString(u"0.02"));
    uitest::SaveScreenshot(&d, Shot("record_control_217"));
    // Nested inside the control dialog's handler, the options handler is armed only while the
    // control dialog is open and fires on its button 1013.
    uitest::OnNextDialog<CRecordSettingControlRecordDlg>([&](CRecordSettingControlRecordDlg& o) {
      EXPECT_EQ(Text(&o, 1195), CString(u"10"));
      uitest::SaveScreenshot(&o, Shot("record_control_options_30382"));
      Type(&o, 1195, u"0");
      uitest::Click(&o, IDOK);  // refused
      Type(&o, 1195, u"4");
      Type(&o, 1198, u"0");
      // Only at least two boxes are required below, since the count this range check adds is not
      // pinned.
      uitest::Click(&o, IDOK);  // out of range
      Type(&o, 1198, u"3");
      uitest::Click(&o, IDOK);
    });
    uitest::Click(&d, 1013);
    // Cancelling the control dialog after the options dialog's OK must drop those options:
    // SmoothCount and RepeatCount are compared with the values read before.
    uitest::Click(&d, IDCANCEL);
  });
  CRecordSettingDlg hub;
  uitest::RunModal(hub, [&] {
    uitest::Click(&hub, 1002);
    uitest::Click(&hub, IDCANCEL);
  });
  ASSERT_GE(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"平滑点数设置错误，请重新设置！"));
  const StoreCondition after = Config().GetStoreCondition_Control();
  EXPECT_EQ(after.SmoothCount, before.SmoothCount);
  EXPECT_EQ(after.RepeatCount, before.RepeatCount);

  // Confirmed both times, the options arrive.
  uitest::OnNextDialog<CRecordSettingControlDlg>([&](CRecordSettingControlDlg& d) {
    uitest::OnNextDialog<CRecordSettingControlRecordDlg>([&](CRecordSettingControlRecordDlg& o) {
      Type(&o, 1195, u"4");
      Type(&o, 1198, u"3");
      // Field 1197 ends up as FixedDeleay 20 and field 1019 as LimitPlane 0.015.
      Type(&o, 1197, u"20");
      uitest::Click(&o, IDOK);
    });
    uitest::Click(&d, 1013);
    Type(&d, 1019, u"0.015");
    uitest::Click(&d, IDOK);
  });
  CRecordSettingDlg again;
  uitest::RunModal(again, [&] {
    uitest::Click(&again, 1002);
    uitest::Click(&again, IDCANCEL);
  });
  const StoreCondition set = Config().GetStoreCondition_Control();
  EXPECT_EQ(set.SmoothCount, 4);
  EXPECT_EQ(set.RepeatCount, 3);
  EXPECT_EQ(set.FixedDeleay, 20);
  EXPECT_EQ(set.LimitPlane, 0.015);
}

TEST_P(RecordSettingTest, ContinuousStepIsRangeChecked) {
  MessageBoxRecorder boxes;
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  CRecordSettingContinumDlg dlg;
  dlg.m_StoreCondition = Config().GetStoreCondition_Continum();
  INT_PTR r = uitest::RunModal(dlg, [&] {
    uitest::SaveScreenshot(&dlg, Shot("record_continum_206"));
    uitest::ChooseCombo(&dlg, 1011, 1);
    Type(&dlg, 1007, u"0.4");
    uitest::Click(&dlg, IDOK);
    // A step of 0.4 is refused with one box and the dialog stays open; 12.5 is accepted.
    EXPECT_TRUE(dlg.IsWindowVisible());
    Type(&dlg, 1007, u"12.5");
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(dlg.m_StoreCondition.AutoMode, 1);
  EXPECT_EQ(dlg.m_StoreCondition.StepLength, 12.5);
}

TEST_P(RecordSettingTest, DefaultsAndStepQuestions) {
  MessageBoxRecorder boxes;
  StoreCondition gis = Config().GetStoreCondition_GIS();
  gis.HRMS = 0.9;
  Config().SetStoreCondition_GIS(gis);
  StoreCondition q = Config().GetStoreCondition_Quick();
  q.HRMS = 0.7;
  Config().SetStoreCondition_Quick(q);
  Config().SetPointNameAddStep(4);
  // The answers are consumed in order: the defaults question on 1000, then one step-0 question per
  // cancel.
  boxes.Answer(IDOK);   // use the defaults
  boxes.Answer(IDNO);   // step 0: no
  boxes.Answer(IDYES);  // step 0: yes
  // Starting at IDOK makes the IDCANCEL check show the hub really ended by cancel.
  INT_PTR r = IDOK;
  CRecordSettingDlg hub;
  r = uitest::RunModal(hub, [&] {
    EXPECT_EQ(Text(&hub, 1060), CString(u"4"));
    uitest::Click(&hub, 1000);
    EXPECT_EQ(Text(&hub, 1060), CString(u"1"));
    // "abc" counts as step 0, which raises the yes/no question on cancel.
    hub.GetDlgItem(1060)->SetWindowText(u"abc");
    uitest::Click(&hub, IDCANCEL);
    // After the NO answer the hub stays open; the second cancel gets YES and closes it with step 0
    // stored.
    EXPECT_TRUE(hub.IsWindowVisible());
    uitest::Click(&hub, IDCANCEL);
  });
  EXPECT_EQ(r, IDCANCEL);
  const auto texts = boxes.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], CString(u"确定使用默认记录配置?"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Note"));
  EXPECT_EQ(boxes.Shown()[0].type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(texts[1], CString(u"步长为0，将导致点名不会自动累加，是否使用？"));
  EXPECT_EQ(boxes.Shown()[1].type, MB_YESNO | MB_ICONEXCLAMATION);
  EXPECT_EQ(Config().GetPointNameAddStep(), 0);
  // The defaults reset the quick condition's HRMS from 0.7 to 0.2 but leave the GIS condition's
  // 0.9 untouched, and the hub's cancel does not undo them.
  EXPECT_EQ(Config().GetStoreCondition_Quick().HRMS, 0.2);
  EXPECT_EQ(Config().GetStoreCondition_GIS().HRMS, 0.9);

  // Defaults and close store step 1.
  MessageBoxRecorder more;
  more.Answer(IDOK);
  CRecordSettingDlg hub2;
  uitest::RunModal(hub2, [&] {
    uitest::Click(&hub2, 1000);
    uitest::Click(&hub2, IDCANCEL);
  });
  // The defaults put "1" in the step box, so closing asks no step question and stores 1.
  EXPECT_EQ(Config().GetPointNameAddStep(), 1);
}

TEST_P(RecordSettingTest, HubOpensThroughItsPort) {
  MessageBoxRecorder boxes;
  bool opened = false;
  uitest::OnNextDialog<CRecordSettingDlg>([&](CRecordSettingDlg& d) {
    opened = true;
    uitest::Click(&d, IDCANCEL);
  });
  // The shell's port opens the hub modally and returns the hub's result.
  EXPECT_EQ(RunRecordSettingDlg(), IDCANCEL);
  EXPECT_TRUE(opened);
}

// Every test runs twice, at 480×640 and at 240×320.
INSTANTIATE_TEST_SUITE_P(Screens, RecordSettingTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
