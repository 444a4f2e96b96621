// The screen point dialog (30321) through its port at both screens: no
// candidates closes at once, the tap position shows on green, a cancelled
// library entry stores nothing, OK hands back the chosen candidate.
#include <gtest/gtest.h>

#include "coordsys/InputCoordinateLibNewDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/DialogPorts.h"
#include "stakeout/Work_Stakeout_ScreenPointDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Parameterised by a screen width and height; each test runs once for every pair given at the
// suite's instantiation below.
class ScreenPoint : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  // Puts the default 480 x 640 screen back, so later tests do not inherit the smaller screen from
  // whichever pair ran last.
  void TearDown() override { uitest::UseScreen(480, 640); }
};

// Builds one candidate from a source label, a point name, grid x, y and h, and a code.
CatchPointData Candidate(const char16_t* source, const char16_t* name, double x, double y, double h,
                         const char16_t* code) {
  CatchPointData c;
  c.Source = source;
  c.Point.Name = name;
  c.Point.Coord = xyhCoord{x, y, h};
  c.Point.Code = code;
  return c;
}

TEST_P(ScreenPoint, NoCandidatesClosesAtOnce) {
  CatchPointData chosen;
  // With an empty list the call returns IDCANCEL even though no handler is queued for the dialog.
  EXPECT_EQ(IDCANCEL, RunStakeoutScreenPointDlg({}, chosen));
}

TEST_P(ScreenPoint, TapPositionShowsGreenAndTheChosenComesBack) {
  const std::vector<CatchPointData> candidates{
      Candidate(u"DXF", u"P7", 3400001.25, 500002.5, 12.125, u"K"),
      Candidate(u"屏幕取点", u"SP_101530", 3400010.0, 500020.0, 0.0, u"ScreenPoint_20261213_101530")};
  CatchPointData chosen;
  MessageBoxRecorder boxes;
  // The handler runs while the dialog is showing, before the call below returns, so all of its
  // checks come before the outer assertions.
  uitest::OnNextDialog<CWork_Stakeout_ScreenPointDlg>([&](CWork_Stakeout_ScreenPointDlg& d) {
    EXPECT_EQ(0, d.GetStyle() & WS_CAPTION);
    // The list shows one field of the current candidate per row, with the value in column 1: row 0
    // the name, row 1 x to four decimals (3400001.25 shows as "3400001.2500"), row 3 h.
    ASSERT_EQ(5, d.m_List.GetItemCount());
    EXPECT_EQ(CString(u"P7"), d.m_List.GetItemText(0, 1));
    EXPECT_EQ(CString(u"3400001.2500"), d.m_List.GetItemText(1, 1));
    EXPECT_EQ(CString(u"12.1250"), d.m_List.GetItemText(3, 1));
    EXPECT_EQ(RGB(255, 255, 255), d.m_List.GetItemBkColor(0));
    // Choosing entry 1 of combo 1061 switches the list to the second candidate, and every row then
    // turns green.
    uitest::ChooseCombo(&d, 1061, 1);
    EXPECT_EQ(CString(u"SP_101530"), d.m_List.GetItemText(0, 1));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RGB(0, 255, 0), d.m_List.GetItemBkColor(i)) << i;
    uitest::SaveScreenshot(&d, "30321_" + std::to_string(GetParam().first));
    // Storing, with the entry cancelled: nothing stored, nothing said.
    uitest::OnNextDialog<CInputCoordinateLibNewDlg>([](CInputCoordinateLibNewDlg& e) {
      EXPECT_EQ(POINTTYPE_SCREEN, e.m_Point.PointType);
      uitest::Click(&e, IDCANCEL);
    });
    // Control 1013 opens the library entry dialog for the shown point, which arrives typed as a
    // screen point.
    uitest::Click(&d, 1013);
    // Cancelling that entry raises no message box.
    EXPECT_TRUE(boxes.Texts().empty());
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutScreenPointDlg(candidates, chosen));
  // The candidate handed back is the second one, the one chosen in the combo.
  EXPECT_EQ(CString(u"屏幕取点"), chosen.Source);
  EXPECT_EQ(CString(u"ScreenPoint_20261213_101530"), chosen.Point.Code);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPoint,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
