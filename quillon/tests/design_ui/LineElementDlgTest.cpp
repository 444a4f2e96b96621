// The line element entry driven as a user does, at both screen sizes.
#include <gtest/gtest.h>

#include "Harness.h"
#include "design/InputCurveNewElementDlg.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Taps one of the three line-type radios.
void LineType(CWnd* dlg, int id) {
  // Every radio of the group is set by hand so exactly one shows checked. SetCheck sends no click
  // notification, so the Click that follows is what makes the dialog react to the new type.
  for (int r : {1133, 1134, 1053})
    static_cast<CButton*>(dlg->GetDlgItem(r))->SetCheck(r == id ? BST_CHECKED : BST_UNCHECKED);
  dui::Click(dlg, id);
}

// Same set-then-click pattern for a single check box: the state is set first so the dialog's
// handler reads the intended value.
void Tick(CWnd* dlg, int id, bool on) {
  static_cast<CButton*>(dlg->GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  dui::Click(dlg, id);
}

bool Checked(CWnd* dlg, int id) { return static_cast<CButton*>(dlg->GetDlgItem(id))->GetCheck() == BST_CHECKED; }
bool Enabled(CWnd* dlg, int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }

// Parameterised on a screen width and height; every test here runs once for each pair listed at
// the end of the file.
class LineElementDlg : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    dui::UseScreen(GetParam().first, GetParam().second);
  }
  // Puts the screen back to 480 by 640 so a 240 by 320 run does not carry over into later tests.
  void TearDown() override { dui::UseScreen(480, 640); }
  // The width suffix keeps the screenshots of the two sizes apart, e.g. 30375_start_480 and
  // 30375_start_240.
  void Shot(CWnd* w, const std::string& name) { dui::SaveScreenshot(w, name + "_" + std::to_string(GetParam().first)); }
};

TEST_P(LineElementDlg, StartPointAndLineWithAzimuthRefusal) {
  MessageBoxRecorder boxes;
  CInputCurveNewElementDlg dlg;
  dlg.m_nEntryMode = 0;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    Shot(&dlg, "30375_start");
    // In this mode the start-point box 1143 is open, while 1180 and the 1183 combo are not.
    EXPECT_TRUE(Enabled(&dlg, 1143));
    EXPECT_FALSE(Enabled(&dlg, 1180));
    EXPECT_FALSE(Enabled(&dlg, 1183));
    dui::Type(&dlg, 1143, u"100");
    dui::Type(&dlg, 1144, u"200");
    dui::Type(&dlg, 1136, u"0");
    dui::Type(&dlg, 1126, u"0");
    dui::Type(&dlg, 1125, u"50");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1126, u"360.5");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1126, u"45.3000");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<CString>({u"方位角输入有错！", u"方位角输入有错！"}), boxes.Texts());
  // One entry in this mode yields two records: the start record (Type 1) and the line (Type 2).
  // Both have x 100, azimuth 45.3 and length 50.
  ASSERT_EQ(2, dlg.m_arrElements.GetSize());
  const Road_LineElement& s = dlg.m_arrElements[0];
  const Road_LineElement& l = dlg.m_arrElements[1];
  EXPECT_EQ(1, s.Type);
  EXPECT_DOUBLE_EQ(100.0, s.Point.Coord.x);
  EXPECT_DOUBLE_EQ(200.0, s.Point.Coord.y);
  EXPECT_DOUBLE_EQ(45.3, s.Azimuth);
  EXPECT_DOUBLE_EQ(50.0, s.Length);
  // The -1 marks are set, not computed, so they are compared exactly. The start record gets -1 for
  // StartRadius and Direction, and the line gets -1 for EndRadius and Direction.
  EXPECT_EQ(-1.0, s.StartRadius);
  EXPECT_EQ(-1, s.Direction);
  EXPECT_EQ(2, l.Type);
  EXPECT_DOUBLE_EQ(50.0, l.Length);
  EXPECT_EQ(-1.0, l.EndRadius);
  EXPECT_EQ(-1, l.Direction);
  EXPECT_DOUBLE_EQ(100.0, l.Point.Coord.x);
  EXPECT_DOUBLE_EQ(45.3, l.Azimuth);
}

// With the 360.5 refusal above, this puts the upper azimuth bound at 360 inclusive: a single OK
// closes the dialog.
TEST_P(LineElementDlg, AzimuthOf360IsAccepted) {
  CInputCurveNewElementDlg dlg;
  dlg.m_nEntryMode = 0;
  EXPECT_EQ(IDOK, dui::RunModal(dlg, [&] {
              dui::Type(&dlg, 1126, u"360");
              dui::Click(&dlg, IDOK);
            }));
}

// Entry mode 1 adds one element, with the start-point boxes shut. Choosing the arc checks 1065,
// clears 1042 and opens 1180 but not 1181. Combo index 0 makes the radius negative: 300 typed is
// stored as -300 in Radius, StartRadius and EndRadius, with Direction 0. The length -20 is stored
// as 20.
TEST_P(LineElementDlg, LeftArcTakesSignedRadiusAndAbsoluteLength) {
  CInputCurveNewElementDlg dlg;
  dlg.m_nEntryMode = 1;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    EXPECT_FALSE(Enabled(&dlg, 1143));
    LineType(&dlg, 1134);
    EXPECT_TRUE(Checked(&dlg, 1065));
    EXPECT_FALSE(Checked(&dlg, 1042));
    EXPECT_TRUE(Enabled(&dlg, 1180));
    EXPECT_FALSE(Enabled(&dlg, 1181));
    dui::Type(&dlg, 1180, u"300");
    dui::ChooseCombo(&dlg, 1183, 0);
    dui::Type(&dlg, 1125, u"-20");
    Shot(&dlg, "30375_arc");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  ASSERT_EQ(1, dlg.m_arrElements.GetSize());
  const Road_LineElement& a = dlg.m_arrElements[0];
  EXPECT_EQ(3, a.Type);
  EXPECT_EQ(-300.0, a.Radius);
  EXPECT_EQ(-300.0, a.StartRadius);
  EXPECT_EQ(-300.0, a.EndRadius);
  EXPECT_EQ(0, a.Direction);
  EXPECT_DOUBLE_EQ(20.0, a.Length);
}

// With both 1042 and 1065 ticked, neither radius box is open and OK draws one refusal. Unticking
// 1065 opens 1181. Its 500 with combo index 1 comes back positive as EndRadius and Radius, with
// Direction 1, StartRadius -1 from the ticked 1042, and Type 4.
TEST_P(LineElementDlg, SpiralRadiiAndTheBothInfiniteRefusal) {
  MessageBoxRecorder boxes;
  CInputCurveNewElementDlg dlg;
  dlg.m_nEntryMode = 1;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    LineType(&dlg, 1053);
    Tick(&dlg, 1042, true);
    Tick(&dlg, 1065, true);
    EXPECT_FALSE(Enabled(&dlg, 1180));
    EXPECT_FALSE(Enabled(&dlg, 1181));
    dui::Click(&dlg, IDOK);
    Tick(&dlg, 1065, false);
    EXPECT_TRUE(Enabled(&dlg, 1181));
    dui::Type(&dlg, 1181, u"500");
    dui::ChooseCombo(&dlg, 1183, 1);
    dui::Type(&dlg, 1125, u"60");
    // Switching to a line clears the radii but leaves the boxes.
    LineType(&dlg, 1133);
    // Only the first character is compared, so however many decimals the dialog writes for zero
    // does not matter.
    EXPECT_EQ(CString(u"0"), dui::Text(&dlg, 1181).Left(1));
    EXPECT_TRUE(Checked(&dlg, 1042));
    // Returning to the spiral resets 1042, so it is ticked again and the radius and direction
    // re-entered before the OK that closes the dialog.
    LineType(&dlg, 1053);
    EXPECT_FALSE(Checked(&dlg, 1042));
    Tick(&dlg, 1042, true);
    dui::Type(&dlg, 1181, u"500");
    dui::ChooseCombo(&dlg, 1183, 1);
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<CString>({u"缓曲半径不能同时为无穷大！"}), boxes.Texts());
  ASSERT_EQ(1, dlg.m_arrElements.GetSize());
  const Road_LineElement& s = dlg.m_arrElements[0];
  EXPECT_EQ(4, s.Type);
  EXPECT_EQ(-1.0, s.StartRadius);
  EXPECT_EQ(500.0, s.EndRadius);
  EXPECT_EQ(500.0, s.Radius);
  EXPECT_EQ(1, s.Direction);
}

// Entry mode 2 edits the preloaded m_Element in place rather than filling m_arrElements. The
// stored -800 shows as 800 in 1181. After OK the sign, Type and StartRadius are kept, and only the
// length changes to 75.
TEST_P(LineElementDlg, EditingASpiralOpensWithItsValues) {
  CInputCurveNewElementDlg dlg;
  dlg.m_nEntryMode = 2;
  dlg.m_Element.Type = 4;
  dlg.m_Element.StartRadius = -1;
  dlg.m_Element.EndRadius = -800;
  dlg.m_Element.Direction = 0;
  dlg.m_Element.Length = 70;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    Shot(&dlg, "30375_edit");
    EXPECT_TRUE(Checked(&dlg, 1053));
    EXPECT_TRUE(Checked(&dlg, 1042));
    EXPECT_FALSE(Enabled(&dlg, 1180));
    EXPECT_FALSE(Enabled(&dlg, 1143));
    // Parsed with _tstof so the check does not depend on how many decimals the box shows.
    EXPECT_DOUBLE_EQ(800.0, _tstof(dui::Text(&dlg, 1181)));
    EXPECT_DOUBLE_EQ(70.0, _tstof(dui::Text(&dlg, 1125)));
    dui::Type(&dlg, 1125, u"75");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(4, dlg.m_Element.Type);
  EXPECT_EQ(-1.0, dlg.m_Element.StartRadius);
  EXPECT_EQ(-800.0, dlg.m_Element.EndRadius);
  EXPECT_DOUBLE_EQ(75.0, dlg.m_Element.Length);
}

TEST_P(LineElementDlg, CancelLeavesNothing) {
  CInputCurveNewElementDlg dlg;
  dlg.m_nEntryMode = 0;
  // Cancel returns IDCANCEL and leaves m_arrElements empty.
  EXPECT_EQ(IDCANCEL, dui::RunModal(dlg, [&] { dui::Click(&dlg, IDCANCEL); }));
  EXPECT_EQ(0, dlg.m_arrElements.GetSize());
}

// Runs every test at 480 by 640 and at 240 by 320.
INSTANTIATE_TEST_SUITE_P(Sizes, LineElementDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
