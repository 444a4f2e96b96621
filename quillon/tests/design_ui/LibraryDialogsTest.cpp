// Line, tower, geophysical and profile dialogs driven as a user does, with
// the files they leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "common/SelectFileDlg.h"
#include "design/DesignFrameLink.h"
#include "design/InputGeologyLibraryDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputLineLibraryImportDlg.h"
#include "design/InputLineLibraryNewDlg.h"
#include "design/InputTowerLibraryDlg.h"
#include "design/InputTowerLibrary_CalculateDlg.h"
#include "design/InputVerCurveDlg.h"
#include "design/InputVerCurveLibraryNewAddDlg.h"
#include "design/InputVerCurveLibraryNewCheckDlg.h"
#include "design/InputVerCurveLibraryNewDlg.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "stakeout/WorkStakeoutGeologyLineSettingDlg.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Each test gets a folder under the device root's "L", named after the test and holding Data and
// Config; the dialogs reach these through data_ and config_, device paths ending in a backslash.
class Libraries : public ::testing::Test {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = dui::DeviceRoot() / "L" / name_;
    std::filesystem::create_directories(folder_ / "Data");
    std::filesystem::create_directories(folder_ / "Config");
    data_ = CString::FromUtf8("\\L\\" + name_ + "\\Data\\");
    config_ = CString::FromUtf8("\\L\\" + name_ + "\\Config\\");
  }
  void TearDown() override { platform::SetPopupMenuRunner(nullptr); }
  // Writes a data file one row per line; binary mode keeps each "\r\n" as written.
  void Lines(const char* file, std::initializer_list<const char*> rows) {
    std::ofstream out(folder_ / "Data" / file, std::ios::binary);
    for (const char* r : rows) out << r << "\r\n";
  }
  std::string name_;
  std::filesystem::path folder_;
  CString data_, config_;
};


TEST_F(Libraries, LineFilterThenDeleteAndEditHitTheIntendedLines) {
  Lines("LineLibrary.SL", {"A1,0,0,0,0,10,0,0,,,", "b2,0,0,0,10,0,0,0,,,", "A3,0,0,0,3,4,0,0,,,", "c4,0,0,0,1,1,0,0,,,"});
  CInputLineLibraryDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  dui::RunModal(dlg, [&] {
    dui::SaveScreenshot(&dlg, "line_list");
    // Typing "A" into 1208 filters the list to A1 and A3, which keep their library numbers, so A3
    // shows "3".
    dui::Type(&dlg, 1208, u"A");
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"3"), dlg.m_List.GetItemText(1, 0));
    // Delete A1 (row 0), then edit what is now shown as A3.
    dlg.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dui::Click(&dlg, 1045);
    ASSERT_EQ(1, dlg.m_List.GetItemCount());
    // After A1 is deleted the remaining rows renumber, so A3 now shows "2"; the edit must still
    // reach A3, not the library's second line b2.
    EXPECT_EQ(CString(u"2"), dlg.m_List.GetItemText(0, 0));
    EXPECT_EQ(CString(u"A3"), dlg.m_List.GetItemText(0, 1));
    dlg.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dui::OnNextDialog<CInputLineLibraryNewDlg>([](CInputLineLibraryNewDlg& e) {
      EXPECT_EQ(CString(u"A3"), dui::Text(&e, 1219));
      // The row's values 3 and 4 give a length of sqrt(9 + 16) = 5.
      EXPECT_EQ(CString(u"5.000m"), dui::Text(&e, 1320));
      dui::Type(&e, 1219, u"A3x");
      dui::Click(&e, IDOK);
    });
    dui::Click(&dlg, 1031);
    dui::Click(&dlg, IDCANCEL);
  });
  CLineLibrary back;
  back.ReadFile(data_ + u"LineLibrary.SL");
  // The filter hides rows only in the list: b2 and c4 are still saved, with A1 gone and A3
  // renamed.
  ASSERT_EQ(3, back.m_LineArray.GetSize());
  EXPECT_EQ(CString(u"b2"), back.m_LineArray[0].Name);
  EXPECT_EQ(CString(u"A3x"), back.m_LineArray[1].Name);
  EXPECT_EQ(CString(u"c4"), back.m_LineArray[2].Name);
}

TEST_F(Libraries, LineEntryChecksAndAzimuthWithLength) {
  MessageBoxRecorder boxes;
  CInputLineLibraryNewDlg dlg;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    // The checks refuse in order: an empty name, no start point, no end point, then a zero length,
    // each with one message.
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1219, u"L1");
    dui::Click(&dlg, IDOK);
    dui::AnswerPoint(u"S", 100, 100, 7);
    dui::Click(&dlg, 1000);
    dui::Type(&dlg, 1230, u"0");
    dui::Click(&dlg, IDOK);  // an azimuth of 0 counts as none
    dui::Type(&dlg, 1230, u"90");
    dui::Type(&dlg, 1320, u"0");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1320, u"10");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  const std::vector<CString> expected = {u"线段名称不能为空，请重新输入！", u"没有设置起点坐标，请设置！",
                                         u"没有设置终点坐标，请设置！", u"直线长度不能为零。"};
  EXPECT_EQ(expected, boxes.Texts());
  // With an azimuth of 90 and a length of 10, the end is the start moved 10 along y, (100, 110),
  // keeping the start's height 7.
  EXPECT_NEAR(100.0, dlg.m_Line.End.x, 1e-9);
  EXPECT_NEAR(110.0, dlg.m_Line.End.y, 1e-9);
  EXPECT_DOUBLE_EQ(7.0, dlg.m_Line.End.h);
}

TEST_F(Libraries, LinesImportedFromAPointFile) {
  // Three points with no line break after the last; the import makes a line between each pair of
  // neighbours, P1-P2 and P2-P3.
  std::ofstream(dui::DeviceRoot() / "pts.dat", std::ios::binary) << "P1,0,0,0\r\nP2,30,40,0\r\nP3,30,100,0";
  CInputLineLibraryDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  dui::RunModal(dlg, [&] {
    // The file chooser handler is queued inside the import dialog's handler because the chooser
    // opens from that dialog's OK.
    dui::OnNextDialog<CInputLineLibraryImportDlg>([](CInputLineLibraryImportDlg& d) {
      EXPECT_EQ(CString(u"0.0000"), dui::Text(&d, 1229));
      dui::ChooseRadio(&d, 1045, 1046, 1046);
      dui::Type(&d, 1229, u"5");
      dui::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& f) {
        f.m_strPath = u"\\pts.dat";
        f.EndDialog(IDOK);
      });
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1063);
    dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == 2; });
    EXPECT_EQ(CString(u"P2-P3"), dlg.m_List.GetItemText(1, 1));
    // Mileage starts from the typed 5: P1-P2 is sqrt(30² + 40²) = 50 long, so P2-P3 starts at 55.
    EXPECT_EQ(CString(u"55.0000"), dlg.m_List.GetItemText(1, 2));
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Data" / "LineLibrary.SL"));
}

// The start mileage box 1229 is enabled only with the second file type, 1046, which sets
// m_nFileType to 1; the preset mileage passes through OK unchanged.
TEST_F(Libraries, ImportStartMileageFollowsTheFileType) {
  CInputLineLibraryImportDlg d;
  d.m_strStartMileage = u"12.5000";
  const INT_PTR r = dui::RunModal(d, [&] {
    dui::SaveScreenshot(&d, "line_import");
    EXPECT_FALSE(d.GetDlgItem(1229)->IsWindowEnabled());
    dui::ChooseRadio(&d, 1045, 1046, 1046);
    EXPECT_TRUE(d.GetDlgItem(1229)->IsWindowEnabled());
    dui::Click(&d, IDOK);
  });
  EXPECT_EQ(IDOK, r);
  EXPECT_EQ(1, d.m_nFileType);
  EXPECT_EQ(CString(u"12.5000"), d.m_strStartMileage);
}

TEST_F(Libraries, TowerFootingComputedClearedAndChosen) {
  // Two lines sharing T2 give three towers, T1, T2 and T3, with T2 in row 1.
  Lines("ElectricLineLibrary.SL", {"L1,0,0,0,100,0,0,0,T1,T2,", "L2,100,0,0,200,0,0,100,T2,T3,"});
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  CInputTowerLibraryDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  const INT_PTR r = dui::RunModal(dlg, [&] {
    ASSERT_EQ(3, dlg.m_TowerList.GetItemCount());
    EXPECT_EQ(CString(u"T2"), dlg.m_TowerList.GetItemText(1, 0));
    dui::Click(&dlg, 1036);  // nothing selected
    dlg.m_TowerList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // OK stays disabled until a footing is computed; 1058 refuses a length of 5 equal to the
    // width, then a length of 0, and with 10 by 6 gives four corners.
    dui::OnNextDialog<CInputTowerLibrary_CalculateDlg>([](CInputTowerLibrary_CalculateDlg& f) {
      EXPECT_FALSE(f.GetDlgItem(IDOK)->IsWindowEnabled());
      dui::Type(&f, 1125, u"5");
      dui::Type(&f, 1158, u"5");
      dui::Click(&f, 1058);
      dui::Type(&f, 1125, u"0");
      dui::Click(&f, 1058);
      dui::Type(&f, 1125, u"10");
      dui::Type(&f, 1158, u"6");
      dui::Click(&f, 1058);
      EXPECT_EQ(4, f.m_List.GetItemCount());
      dui::Click(&f, IDOK);
    });
    dui::Click(&dlg, 1035);
    EXPECT_EQ(4, dlg.m_CornerList.GetItemCount());
    dui::SaveScreenshot(&dlg, "towers");
    // Starting the stakeout with no corner selected shows a message and keeps the dialog open;
    // with corner 0 selected, 1049 closes it with IDOK and stake mode 2.
    dui::Click(&dlg, 1048);  // no corner chosen
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.m_CornerList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dui::Click(&dlg, 1049);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(2, dlg.m_nStakeMode);
  EXPECT_EQ(1, dlg.m_nSelectedTower);
  EXPECT_EQ(0, dlg.m_nSelectedCorner);
  // Straight run: the tower points back along the line (azimuth pi), so A is
  // O + W u + v p with u = (-1, 0), p = (0, -1).
  EXPECT_NEAR(100 - 6, dlg.m_SelectedTower.Corner[0].Coord.x, 1e-9);
  EXPECT_NEAR(-8, dlg.m_SelectedTower.Corner[0].Coord.y, 1e-9);
  const std::vector<CString> expected = {u"没有选择中桩点，请先选择线路的中桩点！", u"长度必须大于宽度，请重新输入!",
                                         u"长度必须大于0，请重新输入!", u"请选择塔基点，再开始点放样!"};
  EXPECT_EQ(expected, boxes.Texts());
  CTowerLibrary towers;
  // The computed flag is filed beside the line library as ".TWD", and the width of 6 is kept
  // through the config path as the default size.
  towers.ReadFile(data_ + u"ElectricLineLibrary.SL.TWD");
  ASSERT_EQ(3, towers.m_TowerArray.GetSize());
  EXPECT_EQ(1, towers.m_TowerArray[1].Computed);
  CTowerLibrary size;
  size.SetConfigPath(config_);
  EXPECT_DOUBLE_EQ(6.0, size.GetDefaultSize().Width);
}

TEST_F(Libraries, GeologyParallelLinesThroughTheMenu) {
  Lines("GeologyLineLibrary.SL", {"G,0,0,0,100,0,0,0,,,"});
  // Every popup is answered with 32974, so the first click, with nothing selected, only shows the
  // refusal.
  platform::SetPopupMenuRunner([](CMenu&, POINT, UINT, CWnd*) -> UINT { return 32974; });
  MessageBoxRecorder boxes;
  CInputGeologyLibraryDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  dui::RunModal(dlg, [&] {
    dui::Click(&dlg, 1062);  // nothing selected
    dlg.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dui::OnNextDialog<CWorkStakeoutGeologyLineSettingDlg>([](CWorkStakeoutGeologyLineSettingDlg& s) {
      // The settings open with 1135 starting "10" and 1074 at 5; with 1074 set to 2 and 1020 to 1,
      // three lines are added after G.
      EXPECT_EQ(CString(u"10"), dui::Text(&s, 1135).Left(2));
      EXPECT_EQ(CString(u"5"), dui::Text(&s, 1074));
      dui::Type(&s, 1074, u"2");
      dui::Type(&s, 1020, u"1");
      dui::Click(&s, IDOK);
    });
    dui::Click(&dlg, 1062);
    dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == 4; });
    dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // With row 1 selected, 1048 closes the list for stakeout with m_nSelectedLine 1.
    dui::Click(&dlg, 1048);
  });
  EXPECT_EQ(std::vector<CString>{u"没有选中线，请重新选择！"}, boxes.Texts());
  EXPECT_TRUE(dlg.m_bStakeout);
  EXPECT_EQ(1, dlg.m_nSelectedLine);
  CLineLibrary back;
  back.ReadFile(data_ + u"GeologyLineLibrary.SL");
  ASSERT_EQ(4, back.m_LineArray.GetSize());
  // The new lines lie on both sides of G: G_R1 starts at y = 10 and G_L2 ends at y = -20.
  EXPECT_EQ(CString(u"G_R1"), back.m_LineArray[1].Name);
  EXPECT_NEAR(10.0, back.m_LineArray[1].Start.y, 1e-9);
  EXPECT_EQ(CString(u"G_L2"), back.m_LineArray[3].Name);
  EXPECT_NEAR(-20.0, back.m_LineArray[3].End.y, 1e-9);
}

TEST_F(Libraries, GeologySettingRefusesNonNumbers) {
  MessageBoxRecorder boxes;
  CWorkStakeoutGeologyLineSettingDlg dlg;
  dui::RunModal(dlg, [&] {
    dui::Type(&dlg, 1074, u"x");
    // The refused field takes the focus, which opens its on-screen keyboard.
    dui::OnNextActive([&](CWnd* w) {
      if (w == &dlg) return false;
      if (auto* keyboard = dynamic_cast<CDialog*>(w)) keyboard->EndDialog(IDCANCEL);
      return true;
    });
    dui::Click(&dlg, IDOK);
    // A non-number in 1074 is refused with one message and the dialog stays open.
    EXPECT_TRUE(dlg.IsWindowVisible());
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(1u, boxes.Texts().size());
}

TEST_F(Libraries, ProfileEnteredCheckedAndHandedToStakeout) {
  MessageBoxRecorder boxes;
  CInputVerCurveDlg list;
  list.SetDataPath(data_);
  list.ForStakeout = TRUE;
  const INT_PTR r = dui::RunModal(list, [&] {
    // The profile dialog and the element dialog it opens are answered by nested handlers, each
    // queued before the click that opens its dialog.
    dui::OnNextDialog<CInputVerCurveLibraryNewDlg>([&](CInputVerCurveLibraryNewDlg& p) {
      dui::OnNextDialog<CInputVerCurveLibraryNewAddDlg>([](CInputVerCurveLibraryNewAddDlg& a) {
        dui::ChooseCombo(&a, 1131, 1);
        EXPECT_FALSE(a.GetDlgItem(1019)->IsWindowEnabled());
        // Combo item 1 disables 1019; a radius of 10000 with grades of 2 and -1 gives a curve of
        // 10000 × 0.03 = 300, 150 on each side.
        dui::Type(&a, 1136, u"1000");
        dui::Type(&a, 1074, u"50");
        dui::Type(&a, 1010, u"10000");
        dui::Type(&a, 1020, u"2");
        dui::Type(&a, 1137, u"-1");
        dui::Click(&a, IDOK);
      });
      dui::Click(&p, 1062);
      dui::PumpUntil([&] { return p.ProfileElements.GetSize() == 1; });
      ASSERT_EQ(1, p.ProfileElements.GetSize());
      EXPECT_DOUBLE_EQ(300.0, p.ProfileElements[0].Length);
      EXPECT_DOUBLE_EQ(150.0, p.ProfileElements[0].LengthIn);
      dui::OnNextDialog<CInputVerCurveLibraryNewCheckDlg>([](CInputVerCurveLibraryNewCheckDlg& c) {
        // At mileage 1000, at the vertex of height 50, the curve lies 150² / (2 × 10000) = 1.125
        // below it, giving 48.875; the check dialog stays open after OK.
        dui::Type(&c, 1019, u"1000");
        dui::Click(&c, IDOK);
        EXPECT_EQ(CString(u"48.875"), dui::Text(&c, 1074));
        dui::Click(&c, IDCANCEL);
      });
      dui::Click(&p, 1139);
      dui::Click(&p, IDOK);  // no name
      dui::Type(&p, 1140, u"纵断面");
      dui::Click(&p, IDOK);
    });
    dui::Click(&list, 1044);
    dui::PumpUntil([&] { return list.m_List.GetItemCount() == 1; });
    list.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // 1013 hands the selected profile to stakeout; the profile is filed as 纵断面.VR and listed in
    // VerCurveLibrary.VCR.
    dui::Click(&list, 1013);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<CString>{u"线名不能为空，请重新输入！"}, boxes.Texts());
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Data" / "纵断面.VR"));
  const VerCurveProfile profile = design::GetFrameVerProfile();
  ASSERT_EQ(1, profile.GetSize());
  EXPECT_DOUBLE_EQ(0.02, profile[0].GradeIn);  // set up once
  CVerCurveLibrary back;
  back.ReadFile(data_ + u"VerCurveLibrary.VCR");
  ASSERT_EQ(1, back.Items.GetSize());
  EXPECT_EQ(CString(u"纵断面"), back.Items[0].Name);
}

// With combo item 2 the radius box is disabled and the radius derived: lengths of 100 and 200 make
// 300, and 300 over the 3 percent change from 2 to -1 gives 10000; equal grades give a radius of
// 0.
TEST_F(Libraries, AsymmetricPointGetsItsRadius) {
  CInputVerCurveLibraryNewAddDlg a;
  dui::RunModal(a, [&] {
    dui::ChooseCombo(&a, 1131, 2);
    EXPECT_FALSE(a.GetDlgItem(1010)->IsWindowEnabled());
    dui::Type(&a, 1020, u"2");
    dui::Type(&a, 1137, u"-1");
    dui::Type(&a, 1019, u"100");
    dui::Type(&a, 1144, u"200");
    dui::Click(&a, IDOK);
  });
  EXPECT_DOUBLE_EQ(300.0, a.m_Element.Length);
  EXPECT_NEAR(10000.0, a.m_Element.Radius, 1e-6);
  CInputVerCurveLibraryNewAddDlg equal;
  dui::RunModal(equal, [&] {
    dui::ChooseCombo(&equal, 1131, 2);
    dui::Type(&equal, 1020, u"2");
    dui::Type(&equal, 1137, u"2");
    dui::Type(&equal, 1019, u"100");
    dui::Click(&equal, IDOK);
  });
  EXPECT_EQ(0.0, equal.m_Element.Radius);
}

}  // namespace
