// The footing dialogs refuse footings without corners: a length too large to
// compute with in the footing dialog, and a tower file's footing wider than
// long in the tower dialog, which lists the tower uncomputed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "common/InputDlg.h"
#include "design/InputTowerLibraryDlg.h"
#include "design/InputTowerLibrary_CalculateDlg.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;

TEST(TowerFootingDialogs, FootingDialogRefusesALengthTooLargeToComputeWith) {
  dui::EnsureApp();
  MessageBoxRecorder boxes;
  // The on-screen keyboard the length edit opens as it takes the focus.
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  CInputTowerLibrary_CalculateDlg dlg;
  dlg.m_Tower.Centre.Name = u"T1";
  const INT_PTR r = dui::RunModal(dlg, [&] {
    for (const char16_t* length : {u"1e200", u"1e155"}) {
      dui::Type(&dlg, 1125, length);
      dui::Type(&dlg, 1158, u"0");
      dui::Click(&dlg, 1058);
      EXPECT_EQ(0, dlg.m_List.GetItemCount());
      EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    }
    dui::Type(&dlg, 1125, u"1e150");
    dui::Click(&dlg, 1058);
    EXPECT_EQ(4, dlg.m_List.GetItemCount());
    dui::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, r);
  const std::vector<CString> expected = {u"长度必须大于0，请重新输入!", u"长度必须大于0，请重新输入!"};
  EXPECT_EQ(expected, boxes.Texts());
  EXPECT_EQ(1, dlg.m_Tower.Computed);
  for (const SurveyCoord& c : dlg.m_Tower.Corner) EXPECT_TRUE(std::isfinite(c.Coord.x) && std::isfinite(c.Coord.y));
}

TEST(TowerFootingDialogs, TowerFileFootingWiderThanLongIsListedUncomputed) {
  dui::EnsureApp();
  const std::filesystem::path data = dui::DeviceRoot() / "TowerFooting" / "Data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "ElectricLineLibrary.SL", std::ios::binary) << "L1,0,0,0,100,0,0,0,T1,T2,\r\n";
  // T1 as computed with a footing 5 long and 6 wide, T2 a worked 10 x 6.
  std::ofstream(data / "ElectricLineLibrary.SL.TWD", std::ios::binary)
      << "T1,0,0,0,0.0000,0,5,6,0,1,A,0,0,0,,B,0,0,0,,C,0,0,0,,D,0,0,0,,\r\n"
      << "T2,100,0,0,100.0000,100,10,6,0,1,A,106,8,0,,B,94,8,0,,C,94,-8,0,,D,106,-8,0,,\r\n";
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  CInputTowerLibraryDlg dlg;
  dlg.SetDataPath(u"\\TowerFooting\\Data");
  dui::RunModal(dlg, [&] {
    ASSERT_EQ(2, dlg.m_TowerList.GetItemCount());
    EXPECT_EQ(RGB(255, 0, 0), dlg.m_TowerList.GetItemBkColor(0));
    EXPECT_EQ(RGB(0, 255, 0), dlg.m_TowerList.GetItemBkColor(1));
    dlg.m_TowerList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(0, dlg.m_CornerList.GetItemCount());
    dlg.m_TowerList.SetItemState(0, 0, LVIS_SELECTED);
    dlg.m_TowerList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(4, dlg.m_CornerList.GetItemCount());
    dui::Click(&dlg, IDCANCEL);
  });
  // The tower file is written back with the footing uncomputed.
  CTowerLibrary towers;
  ASSERT_TRUE(towers.ReadFile(u"\\TowerFooting\\Data\\ElectricLineLibrary.SL.TWD"));
  ASSERT_EQ(2, towers.m_TowerArray.GetSize());
  EXPECT_EQ(0, towers.m_TowerArray[0].Computed);
  EXPECT_EQ(1, towers.m_TowerArray[1].Computed);
}

}  // namespace
