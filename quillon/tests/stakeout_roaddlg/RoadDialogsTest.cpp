// The six road stakeout dialogs through their ports at both screens, driven
// as the surveyor does: what they show, the refusals, the check-box pair of
// the design height with the profile library, and what the caller gets back.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>

#include "common/InputDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/DesignFrameLink.h"
#include "design/InputVerCurveDlg.h"
#include "design/VerCurveLibrary.h"
#include "platform/DialogDriver.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/DialogPorts.h"
#include "stakeout/StakeoutTask_Construct.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/Work_Stakeout_Road_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Road_AddStake_SimpleDlg.h"
#include "stakeout/Work_Stakeout_Road_Construct_SettingDlg.h"
#include "stakeout/Work_Stakeout_Road_InputHeightDlg.h"
#include "stakeout/Work_Stakeout_Road_OptionDlg.h"
#include "stakeout/Work_Stakeout_Road_SettingDlg.h"
#include "support/PointEntryText.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::ControlText;
using platform::testing::MessageBoxRecorder;
using platform::testing::TypeText;

// Each parameter is a screen width and height; SetUp starts the app at that size, and TearDown
// goes back to 480x640 so whatever runs next starts on the larger screen. Shot adds the width to a
// screenshot name, e.g. Shot("x") gives "x_240" on the 240x320 screen, so the two runs never write
// the same file.
class RoadDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Shot(const char* name) const { return std::string(name) + "_" + std::to_string(GetParam().first); }
};

// A tap on a check box or radio button, as the pen gives it: on its box,
// since a tap beyond the caption's end misses.
void Tap(CWnd* dlg, int id) {
  QWidget* w = dlg->GetDlgItem(id)->GetWidget();
  uitest::Tap(w, 6, w->height() / 2);
  // Pumping once lets the tap's handlers run before the caller reads the check state.
  uitest::Pump(1);
}

// Only BST_CHECKED counts, so a button in the indeterminate state reads as not checked.
bool Checked(CWnd* dlg, int id) { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
bool Enabled(CWnd* dlg, int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
bool Shown(CWnd* dlg, int id) { return dlg->GetDlgItem(id)->IsWindowVisible(); }

// A refused OK puts the focus on the edit at fault (the number pad it opens
// when the focus moves there is closed again).
void RefusedWithFocusOn(CWnd* dlg, int id) {
  uitest::KeyboardWatch watch([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  // Without this, the wait below could pass at once if the focus were already on the edit before
  // OK was clicked.
  dlg->GetDlgItem(IDOK)->SetFocus();  // where the tap on OK leaves it
  uitest::Click(dlg, IDOK);
  // Handles are compared, not pointers, because the CWnd that GetFocus returns need not be the
  // same object GetDlgItem returns for that control.
  EXPECT_TRUE(uitest::PumpUntil([&] {
    CWnd* focus = CWnd::GetFocus();
    return focus && focus->GetSafeHwnd() == dlg->GetDlgItem(id)->GetSafeHwnd();
  })) << id;
  // A refused OK must leave the dialog open. In this void helper ASSERT_TRUE returns only from the
  // helper, not from the caller's lambda.
  ASSERT_TRUE(dlg->IsWindowVisible());
}

// The block's numbers come back formatted: ranges with two decimals and "m", the step as a whole
// number with "m", and ShowTrack 0 and ShowInfo 2 as combo entries. Two refusals follow: a zero
// prompt range, then a step with a zero warning range. Choosing the first step entry then lets the
// same zero range through.
TEST_P(RoadDialogs, OptionsByLeadingNumberWithTheirRefusals) {
  Stakeout_Option option;
  option.PromptRange = 2.5;
  option.ShowTrack = 0;
  option.ShowInfo = 2;
  option.MileagePromptStep = 20;
  option.MileagePromptRang = 3.0;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Road_OptionDlg>([&](CWork_Stakeout_Road_OptionDlg& dlg) {
    EXPECT_EQ(CString(u"道路放样配置"), [&] {
      CString s;
      dlg.GetWindowText(s);
      return s;
    }());
    EXPECT_EQ(CString(u"2.50m"), ControlText(&dlg, 1002));
    EXPECT_EQ(CString(u"不显示"), uitest::ComboText(&dlg, 1003));
    EXPECT_EQ(CString(u"编码/里程"), uitest::ComboText(&dlg, 1004));
    EXPECT_EQ(CString(u"20m"), ControlText(&dlg, 1065));
    EXPECT_EQ(CString(u"3.00m"), ControlText(&dlg, 1073));
    uitest::SaveScreenshot(&dlg, Shot("30223"));
    // A prompt range of 0 is refused, which gives the first message box, and the dialog stays
    // open.
    TypeText(&dlg, 1002, u"0");
    uitest::Click(&dlg, IDOK);
    ASSERT_TRUE(dlg.IsWindowVisible());
    uitest::ChooseCombo(&dlg, 1002, 1);  // "1.5m"
    uitest::ChooseCombo(&dlg, 1065, 2);  // "100", without its unit
    TypeText(&dlg, 1073, u"0m");
    uitest::Click(&dlg, IDOK);  // a step with no warning range
    ASSERT_TRUE(dlg.IsWindowVisible());
    // The refused OK has already written the step into the dialog's own block. The caller's block
    // changes only on an accepted OK, as the cancel run at the end shows.
    EXPECT_EQ(100, dlg.Option.MileagePromptStep);
    uitest::ChooseCombo(&dlg, 1065, 0);  // "不提示": any warning range then
    uitest::ChooseCombo(&dlg, 1003, 1);
    uitest::ChooseCombo(&dlg, 1004, 1);
    uitest::Click(&dlg, IDOK);
  });
  // The port returns the dialog's result and copies the edited block back only when that result is
  // IDOK.
  ASSERT_EQ(IDOK, RunStakeoutRoadOptionDlg(option));
  // There is one box per refused OK, in the order refused. Only the first box's caption is
  // checked.
  EXPECT_EQ((std::vector<CString>{u"提示范围错误，请重新设置！", u"里程预警提示范围设置错误，请重新设置！"}),
            boxes.Texts());
  EXPECT_EQ(CString(u"Warning"), boxes.Shown()[0].caption);
  EXPECT_DOUBLE_EQ(1.5, option.PromptRange);
  EXPECT_EQ(1, option.ShowTrack);
  EXPECT_EQ(1, option.ShowInfo);
  // Both step and warning range come back as 0 because the "0m" typed earlier is still in the
  // range edit when the accepted OK reads it.
  EXPECT_EQ(0, option.MileagePromptStep);
  EXPECT_DOUBLE_EQ(0.0, option.MileagePromptRang);

  // Cancel leaves the caller's block alone.
  uitest::OnNextDialog<CWork_Stakeout_Road_OptionDlg>([&](CWork_Stakeout_Road_OptionDlg& dlg) {
    uitest::ChooseCombo(&dlg, 1002, 5);
    uitest::Click(&dlg, IDCANCEL);
  });
  // Choosing the sixth prompt range entry and then cancelling must leave the 1.5 from the run
  // before.
  EXPECT_EQ(IDCANCEL, RunStakeoutRoadOptionDlg(option));
  EXPECT_DOUBLE_EQ(1.5, option.PromptRange);
}

// The first argument picks the sub-mode. With 2, the normal-line controls 1067, 1068 and 1019 are
// hidden and 1133 is checked. With 3, they are shown and 1134 is checked.
TEST_P(RoadDialogs, PegSettingsKeepTheMileageOnTheRoad) {
  Stakeout_RoadwaySetting setting;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Road_SettingDlg>([&](CWork_Stakeout_Road_SettingDlg& dlg) {
    EXPECT_EQ(CString(u"范围: 1000.00～1500.00"), ControlText(&dlg, 1072));
    EXPECT_EQ(CString(u"1000"), ControlText(&dlg, 1136));  // raised to the range start
    EXPECT_EQ(CString(u"50"), ControlText(&dlg, 1069));
    EXPECT_TRUE(Checked(&dlg, 1133));
    // The normal line belongs to the line sub-mode: hidden, and not checked.
    for (int id : {1067, 1068, 1019}) EXPECT_FALSE(Shown(&dlg, id)) << id;
    uitest::SaveScreenshot(&dlg, Shot("30322_point"));
    // 999 and 1500.01 lie outside 1000 to 1500. 999.99999 lies only 0.00001 below the start and is
    // still refused, yet 999.9999995, 5e-7 below, passes. The range check therefore allows a
    // tolerance somewhere between those two amounts.
    for (const char16_t* refused : {u"999", u"1500.01", u"999.99999"}) {
      TypeText(&dlg, 1136, refused);
      uitest::Click(&dlg, IDOK);
      ASSERT_TRUE(dlg.IsWindowVisible());
    }
    TypeText(&dlg, 1136, u"999.9999995");
    // An interval of 0.05 is refused and 0.1 itself is accepted, so the bound includes 0.1.
    TypeText(&dlg, 1069, u"0.05");
    uitest::Click(&dlg, IDOK);  // the mileage passes, the interval does not
    ASSERT_TRUE(dlg.IsWindowVisible());
    TypeText(&dlg, 1069, u"0.1");
    // The normal length of 0 goes into a hidden edit. The stored 0.0 and the lack of any box show
    // that this field is not checked in sub-mode 2.
    TypeText(&dlg, 1019, u"0");
    // Tapping 1134 moves the peg mode from 1133, and the caller gets PegCalculateMode 1.
    Tap(&dlg, 1134);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutRoadSettingDlg(2, 1000.0, 1500.0, setting));
  EXPECT_EQ((std::vector<CString>{u"里程超出范围，请检查！", u"里程超出范围，请检查！", u"里程超出范围，请检查！",
                                  u"桩间距必须大于0.1米，请重新设置！"}),
            boxes.Texts());
  EXPECT_EQ(1, setting.PegCalculateMode);
  EXPECT_DOUBLE_EQ(0.1, setting.PegCalInterval);
  // The accepted mileage is stored as typed, a little below the start, not moved up to 1000.
  EXPECT_DOUBLE_EQ(999.9999995, setting.StakeoutMileage);
  EXPECT_DOUBLE_EQ(0.0, setting.TransectNormalLength);

  // The line sub-mode shows and checks the normal; the far end is accepted.
  boxes.Clear();
  uitest::OnNextDialog<CWork_Stakeout_Road_SettingDlg>([&](CWork_Stakeout_Road_SettingDlg& dlg) {
    for (int id : {1067, 1068, 1019}) EXPECT_TRUE(Shown(&dlg, id)) << id;
    EXPECT_TRUE(Checked(&dlg, 1134));
    // The edit shows "1000", not the stored 999.9999995.
    EXPECT_EQ(CString(u"1000"), ControlText(&dlg, 1136));
    uitest::SaveScreenshot(&dlg, Shot("30322_line"));
    // The far end passes the mileage check. The only refusal is the normal length of 0 kept from
    // the first run, which sub-mode 3 does check.
    TypeText(&dlg, 1136, u"1500");
    uitest::Click(&dlg, IDOK);
    ASSERT_TRUE(dlg.IsWindowVisible());
    TypeText(&dlg, 1019, u"12.5");
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutRoadSettingDlg(3, 1000.0, 1500.0, setting));
  EXPECT_EQ(std::vector<CString>{u"法线长度必须大于0.1米，请重新设置！"}, boxes.Texts());
  EXPECT_DOUBLE_EQ(1500.0, setting.StakeoutMileage);
  EXPECT_DOUBLE_EQ(12.5, setting.TransectNormalLength);

  uitest::OnNextDialog<CWork_Stakeout_Road_SettingDlg>([&](CWork_Stakeout_Road_SettingDlg& dlg) {
    EXPECT_EQ(CString(u"1500"), ControlText(&dlg, 1136));
    TypeText(&dlg, 1069, u"7");
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunStakeoutRoadSettingDlg(3, 1000.0, 1500.0, setting));
  // Typing 7 and then cancelling leaves the 0.1 interval from the first run.
  EXPECT_DOUBLE_EQ(0.1, setting.PegCalInterval);
}

// A profile library of one two-element profile in the test's own data folder.
class DesignHeight : public RoadDialogs {
 protected:
  void SetUp() override {
    RoadDialogs::SetUp();
    // The screen width goes into the folder name, so the two parameter runs write separate folders
    // under the device root.
    const std::string name = "roaddlg_" + std::to_string(GetParam().first);
    std::filesystem::create_directories(uitest::DeviceRoot() / name);
    // data_ is the folder relative to the device root with a leading backslash. The port receives
    // it as the place to find the profile library.
    data_ = CString::FromUtf8("\\" + name);
    entered_.SetSize(2);
    entered_[0].Mileage = 1100.0;
    entered_[0].Height = 52.0;
    entered_[0].GradeIn = 1.0;
    entered_[0].GradeOut = -2.0;
    entered_[0].Radius = 5000.0;
    entered_[1].Mileage = 1300.0;
    entered_[1].Height = 49.0;
    entered_[1].GradeIn = -2.0;
    entered_[1].GradeOut = 0.5;
    entered_[1].Radius = 4000.0;
    VerCurveLibraryItem item;
    item.Name = u"纵断面";
    item.FilePath = data_ + u"\\纵断面.VR";
    // The profile file is written first, then the library whose single item names it.
    ASSERT_TRUE(SaveVerCurveProfile(item.FilePath, entered_));
    CVerCurveLibrary library;
    library.Items.Add(item);
    ASSERT_TRUE(library.SaveFile(data_ + u"\\VerCurveLibrary.VCR"));
  }
  CString data_;
  VerCurveProfile entered_;
};

// This road has no vertical profile, so the dialog opens on direct entry with the height editable.
// The frame holds the entered profile before the dialog opens.
TEST_P(DesignHeight, DirectEntryEmptiesBothProfiles) {
  CStakeoutTask_Road road;
  road.SetDesignHeight(12.5);
  design::SetFrameVerProfile(entered_);
  uitest::OnNextDialog<CWork_Stakeout_Road_InputHeightDlg>([&](CWork_Stakeout_Road_InputHeightDlg& dlg) {
    EXPECT_FALSE(Checked(&dlg, 1042));
    EXPECT_TRUE(Checked(&dlg, 1065));
    EXPECT_TRUE(Enabled(&dlg, 1036));
    EXPECT_EQ(CString(u"12.5"), ControlText(&dlg, 1036));
    uitest::SaveScreenshot(&dlg, Shot("30242"));
    Tap(&dlg, 1065);  // clearing it alone ticks it again
    EXPECT_TRUE(Checked(&dlg, 1065));
    EXPECT_FALSE(Checked(&dlg, 1042));
    TypeText(&dlg, 1036, u"48.375");
    uitest::Click(&dlg, IDOK);
  });
  // Accepting a directly entered height stores it on the road and empties both the road's profile
  // and the frame's, even though the frame held two elements before.
  ASSERT_EQ(IDOK, RunStakeoutRoadInputHeightDlg(road, data_));
  EXPECT_DOUBLE_EQ(48.375, road.GetDesignHeight());
  EXPECT_EQ(0, road.m_VerticalProfile.GetSize());
  EXPECT_EQ(0, design::GetFrameVerProfile().GetSize());
}

TEST_P(DesignHeight, ProfileChosenFromTheLibraryReachesTheRoadTask) {
  CStakeoutTask_Road road;
  // Here the road starts with a set-up profile and the frame with an empty one, the reverse of the
  // direct-entry test.
  road.m_VerticalProfile = design::SetUpProfile(entered_);
  design::SetFrameVerProfile(VerCurveProfile());
  bool libraryOpened = false;
  uitest::OnNextDialog<CWork_Stakeout_Road_InputHeightDlg>([&](CWork_Stakeout_Road_InputHeightDlg& dlg) {
    // A road with a profile opens on the profile, the height still editable.
    EXPECT_TRUE(Checked(&dlg, 1042));
    EXPECT_FALSE(Checked(&dlg, 1065));
    EXPECT_TRUE(Enabled(&dlg, 1036));
    // Tapping direct entry clears the profile box and leaves the height editable.
    Tap(&dlg, 1065);
    EXPECT_FALSE(Checked(&dlg, 1042));
    EXPECT_TRUE(Enabled(&dlg, 1036));
    // Ticking the profile again opens the library to choose one.
    uitest::OnNextDialog<CInputVerCurveDlg>([&](CInputVerCurveDlg& library) {
      libraryOpened = true;
      EXPECT_TRUE(library.ForStakeout);
      EXPECT_TRUE(Shown(&library, 1013));
      uitest::SaveScreenshot(&library, Shot("30242_library"));
      library.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::Click(&library, 1013);
    });
    Tap(&dlg, 1042);
    // The library handler runs inside the tap. Waiting on the flag makes sure it has chosen the
    // first item and closed before the checks below.
    EXPECT_TRUE(uitest::PumpUntil([&] { return libraryOpened; }));
    EXPECT_TRUE(Checked(&dlg, 1042));
    EXPECT_FALSE(Checked(&dlg, 1065));
    // Once a profile has been chosen, the height edit is disabled.
    EXPECT_FALSE(Enabled(&dlg, 1036));
    uitest::SaveScreenshot(&dlg, Shot("30242_profile"));
    uitest::Click(&dlg, IDOK);
  });
  // After OK the frame holds the chosen profile, and the road holds the same set-up elements. Each
  // road element keeps the entered mileage and matches the frame in start mileage and end height.
  ASSERT_EQ(IDOK, RunStakeoutRoadInputHeightDlg(road, data_));
  const VerCurveProfile frame = design::GetFrameVerProfile();
  ASSERT_EQ(2, frame.GetSize());
  ASSERT_EQ(2, road.m_VerticalProfile.GetSize());
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(entered_[i].Mileage, road.m_VerticalProfile[i].Mileage);
    EXPECT_DOUBLE_EQ(frame[i].StartMileage, road.m_VerticalProfile[i].StartMileage);
    EXPECT_DOUBLE_EQ(frame[i].EndHeight, road.m_VerticalProfile[i].EndHeight);
  }
  // The set-up element's grades are fractions, its curve ends either side of the mileage.
  EXPECT_LT(road.m_VerticalProfile[0].StartMileage, 1100.0);
  EXPECT_GT(road.m_VerticalProfile[0].EndMileage, 1100.0);
}

// The mileage must lie within RangeStart..RangeEnd, and a negative offset is refused. The
// deflection text goes back unchanged.
TEST_P(RoadDialogs, AddPegByMileageStaysOnTheRoad) {
  Stakeout_LineAddStake values;
  values.RangeStart = 1000.0;
  values.RangeEnd = 1500.0;
  values.Mileage = 1020.5;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Road_AddStakeDlg>([&](CWork_Stakeout_Road_AddStakeDlg& d) {
    // The dialog has no caption bar.
    EXPECT_EQ(0u, d.GetStyle() & WS_CAPTION);
    EXPECT_EQ(CString(u"90"), ControlText(&d, 1422));
    EXPECT_EQ(CString(u"1020.5"), ControlText(&d, 1136));
    // The point button 1063 is disabled while the peg is given by mileage.
    EXPECT_FALSE(Enabled(&d, 1063));
    EXPECT_TRUE(Checked(&d, 1027));
    uitest::SaveScreenshot(&d, Shot("30241"));
    TypeText(&d, 1136, u"999");
    RefusedWithFocusOn(&d, 1136);
    // The far end of the range, 1500, is accepted, unlike 1500.01 in the other dialogs.
    TypeText(&d, 1136, u"1500");
    TypeText(&d, 1418, u"-0.001");
    RefusedWithFocusOn(&d, 1418);
    TypeText(&d, 1418, u"0");
    // The deflection is kept as text, so "45.3000" comes back exactly as typed.
    TypeText(&d, 1422, u"45.3000");
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutRoadAddStakeDlg(values));
  EXPECT_EQ((std::vector<CString>{u"不在里程范围内，请重新输入！", u"偏距不能为负，请检查！"}), boxes.Texts());
  EXPECT_EQ(0, values.Mode);
  EXPECT_DOUBLE_EQ(1500.0, values.Mileage);
  EXPECT_DOUBLE_EQ(0.0, values.Offset);
  EXPECT_EQ(CString(u"45.3000"), values.Deflection);
}

TEST_P(RoadDialogs, AddPegByPointNeedsThePoint) {
  Stakeout_LineAddStake values;
  values.RangeStart = 1000.0;
  values.RangeEnd = 1500.0;
  // Offset -1 would be refused in mode 0, and no mileage is set. In mode 1 OK still goes through
  // with no box.
  values.Offset = -1;  // neither the range nor the offset count in mode 1
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Road_AddStakeDlg>([&](CWork_Stakeout_Road_AddStakeDlg& d) {
    // The tap sets the dialog's Values.Mode at once and disables OK and the three mileage-mode
    // edits until a point is chosen.
    Tap(&d, 1134);
    EXPECT_EQ(1, d.Values.Mode);
    EXPECT_FALSE(Enabled(&d, IDOK));
    for (int id : {1136, 1418, 1422}) EXPECT_FALSE(Enabled(&d, id)) << id;
    EXPECT_TRUE(Enabled(&d, 1063));
    uitest::OnNextDialog<CInputCoordinateDlg>([](CInputCoordinateDlg& e) {
      e.SetDlgItemText(1006, u"K1");
      // The coordinates are formatted with the entry dialog's own point text, so they parse as
      // that dialog expects.
      e.SetDlgItemText(1117, uitest::PointText(e, 3400123.25));
      e.SetDlgItemText(1210, uitest::PointText(e, 500456.5));
      e.SetDlgItemText(1036, u"12.5");
      uitest::Click(&e, IDOK);
    });
    uitest::Click(&d, 1063);
    // After the entry dialog closes, the button caption shows the point's x and y to four
    // decimals, and OK is enabled.
    EXPECT_EQ(CString(u"(3400123.2500, 500456.5000)"), ControlText(&d, 1063));
    EXPECT_TRUE(Enabled(&d, IDOK));
    uitest::SaveScreenshot(&d, Shot("30241_point"));
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutRoadAddStakeDlg(values));
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(1, values.Mode);
  EXPECT_EQ(1, values.PointSet);
  EXPECT_EQ(CString(u"K1"), values.Point.Name);
  EXPECT_DOUBLE_EQ(3400123.25, values.Point.Coord.x);
  EXPECT_DOUBLE_EQ(500456.5, values.Point.Coord.y);
  EXPECT_DOUBLE_EQ(12.5, values.Point.Coord.h);
}

// This dialog takes a negative offset. It refuses a mileage outside the range, allowing the same
// small tolerance below the start as the peg settings.
TEST_P(RoadDialogs, SimpleAddPegTakesANegativeOffset) {
  double mileage = 1200.0, offset = 0.0;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Road_AddStake_SimpleDlg>([&](CWork_Stakeout_Road_AddStake_SimpleDlg& d) {
    EXPECT_EQ(0u, d.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(Enabled(&d, 1418));
    EXPECT_EQ(CString(u"1200"), ControlText(&d, 1136));
    uitest::SaveScreenshot(&d, Shot("30331"));
    TypeText(&d, 1418, u"-0.001");
    TypeText(&d, 1136, u"1500.01");
    RefusedWithFocusOn(&d, 1136);
    TypeText(&d, 1136, u"999.9999995");
    uitest::Click(&d, IDOK);
  });
  // FALSE lets the offset be edited. The single box is for 1500.01.
  ASSERT_EQ(IDOK, RunStakeoutRoadAddStakeSimpleDlg(1000.0, 1500.0, FALSE, mileage, offset));
  EXPECT_EQ(std::vector<CString>{u"不在里程范围内，请重新输入！"}, boxes.Texts());
  EXPECT_DOUBLE_EQ(999.9999995, mileage);
  EXPECT_DOUBLE_EQ(-0.001, offset);

  // On the normal line of the line sub-mode the offset cannot be edited.
  uitest::OnNextDialog<CWork_Stakeout_Road_AddStake_SimpleDlg>([&](CWork_Stakeout_Road_AddStake_SimpleDlg& d) {
    EXPECT_FALSE(Enabled(&d, 1418));
    EXPECT_EQ(CString(u"-0.001"), ControlText(&d, 1418));
    uitest::SaveScreenshot(&d, Shot("30331_nooffset"));
    TypeText(&d, 1136, u"1250");
    uitest::Click(&d, IDOK);
  });
  // With TRUE the offset edit is disabled, so the offset passed in comes back unchanged.
  ASSERT_EQ(IDOK, RunStakeoutRoadAddStakeSimpleDlg(1000.0, 1500.0, TRUE, mileage, offset));
  EXPECT_DOUBLE_EQ(1250.0, mileage);
  EXPECT_DOUBLE_EQ(-0.001, offset);
}

// Slopes are fractions in the block and percent in the dialog: 0.5 shows as "50" and 0.015 as
// "1.5", and typing 150 and 0 stores 1.5 and 0.0. Width and shoulders show and store as plain
// numbers.
TEST_P(RoadDialogs, ConstructionSlopesInPercent) {
  Stakeout_ConstructSetting setting;
  setting.RoadWidth = 7.5;
  setting.LeftSlope = 0.5;
  setting.RightSlope = 0.015;
  setting.LeftShoulder = 0.75;
  setting.RightShoulder = 1.25;
  uitest::OnNextDialog<CWork_Stakeout_Road_Construct_SettingDlg>([&](CWork_Stakeout_Road_Construct_SettingDlg& d) {
    EXPECT_EQ(CString(u"7.5"), ControlText(&d, 1019));
    EXPECT_EQ(CString(u"50"), ControlText(&d, 1074));
    EXPECT_EQ(CString(u"1.5"), ControlText(&d, 1020));
    EXPECT_EQ(CString(u"0.75"), ControlText(&d, 1145));
    EXPECT_EQ(CString(u"1.25"), ControlText(&d, 1147));
    uitest::SaveScreenshot(&d, Shot("30361"));
    TypeText(&d, 1074, u"150");
    TypeText(&d, 1020, u"0");
    TypeText(&d, 1147, u"-2");  // stored as typed, nothing is checked
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutRoadConstructSettingDlg(setting));
  EXPECT_DOUBLE_EQ(7.5, setting.RoadWidth);
  EXPECT_DOUBLE_EQ(1.5, setting.LeftSlope);
  EXPECT_DOUBLE_EQ(0.0, setting.RightSlope);
  EXPECT_DOUBLE_EQ(0.75, setting.LeftShoulder);
  EXPECT_DOUBLE_EQ(-2.0, setting.RightShoulder);

  // The reopened dialog shows the stored 1.5 as "150". Cancelling after changing the width keeps
  // 7.5.
  uitest::OnNextDialog<CWork_Stakeout_Road_Construct_SettingDlg>([&](CWork_Stakeout_Road_Construct_SettingDlg& d) {
    EXPECT_EQ(CString(u"150"), ControlText(&d, 1074));
    TypeText(&d, 1019, u"9");
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunStakeoutRoadConstructSettingDlg(setting));
  EXPECT_DOUBLE_EQ(7.5, setting.RoadWidth);
}

INSTANTIATE_TEST_SUITE_P(Screens, RoadDialogs, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));
// DesignHeight is a separate fixture class, so its TEST_P cases need their own instantiation to
// run at both screens.
INSTANTIATE_TEST_SUITE_P(Screens, DesignHeight, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
