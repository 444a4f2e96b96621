// The curve list: add through the menu, edit, delete by "#", delete all,
// import, export, and select mode with the files each leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "common/SelectFileDlg.h"
#include "design/InputCurveDlg.h"
#include "design/InputCurveExportDlg.h"
#include "design/InputCurveNewLineDlg.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Builds a straight curve (Type 1) from a start named "S" to an end "E" at (x2, 0, 0), storing x2
// as its Length, so Line(u"一", 10) shows as "10.000m" in the list's length column.
CurveData Line(const char16_t* name, double x2) {
  CurveData c;
  c.Reset();
  c.Name = name;
  c.Type = 1;
  c.StartPoint.Name = u"S";
  c.SecondPoint.Name = u"E";
  c.SecondPoint.Coord = {x2, 0, 0};
  c.Length = x2;
  return c;
}

// Each test gets its own folder under the device root's "P", named after the test and holding Data
// and Config. A library of 一, 二 and 三 at 10, 20 and 30 m is saved there before any dialog opens.
// data_ and config_ name the same folders as device paths ending in a backslash, so a file name
// appends directly.
class CurveList : public ::testing::Test {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    folder_ = dui::DeviceRoot() / "P" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder_ / "Data");
    std::filesystem::create_directories(folder_ / "Config");
    data_ = CString::FromUtf8("\\P\\" + folder_.filename().string() + "\\Data\\");
    config_ = CString::FromUtf8("\\P\\" + folder_.filename().string() + "\\Config\\");
    CCurveLibrary lib;
    lib.Curves.Add(Line(u"一", 10));
    lib.Curves.Add(Line(u"二", 20));
    lib.Curves.Add(Line(u"三", 30));
    lib.SaveFile(data_ + u"CurveLibrary.SC");
  }
  // Clears the popup menu runner, whose lambda in a test captures that test's locals by reference
  // and must not outlive it.
  void TearDown() override { platform::SetPopupMenuRunner(nullptr); }
  std::filesystem::path folder_;
  CString data_, config_;
};

TEST_F(CurveList, DeleteRenumbersAndTheFileIsWrittenOnClose) {
  CInputCurveDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  const auto before = std::filesystem::last_write_time(folder_ / "Data" / "CurveLibrary.SC");
  const INT_PTR r = dui::RunModal(dlg, [&] {
    dui::SaveScreenshot(&dlg, "curve_list");
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"10.000m"), dlg.m_List.GetItemText(0, 3));
    dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // With row 1 (二) selected, 1045 deletes it; in DeleteAllAsksFirst the same button with nothing
    // selected asks to delete all.
    dui::Click(&dlg, 1045);
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    // Row numbers follow position, not the original index: 三 was "3" and is now "2".
    EXPECT_EQ(CString(u"2"), dlg.m_List.GetItemText(1, 0));
    EXPECT_EQ(CString(u"三"), dlg.m_List.GetItemText(1, 1));
    // Still unwritten.
    EXPECT_EQ(before, std::filesystem::last_write_time(folder_ / "Data" / "CurveLibrary.SC"));
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  CCurveLibrary back;
  back.ReadFile(data_ + u"CurveLibrary.SC");
  ASSERT_EQ(2, back.Curves.GetSize());
  EXPECT_EQ(CString(u"一"), back.Curves[0].Name);
  EXPECT_EQ(CString(u"三"), back.Curves[1].Name);
}

// The recorder answers the boxes in order: the first delete-all question gets Cancel and the list
// keeps 3 rows, the second gets OK and empties it, and closing leaves a zero-byte library file.
TEST_F(CurveList, DeleteAllAsksFirst) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDOK);
  CInputCurveDlg dlg;
  dlg.SetDataPath(data_);
  dui::RunModal(dlg, [&] {
    dui::Click(&dlg, 1045);
    EXPECT_EQ(3, dlg.m_List.GetItemCount());
    dui::Click(&dlg, 1045);
    EXPECT_EQ(0, dlg.m_List.GetItemCount());
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(2u, boxes.Texts().size());
  EXPECT_EQ(CString(u"确定删除所有曲线?"), boxes.Texts()[0]);
  EXPECT_EQ(0u, std::filesystem::file_size(folder_ / "Data" / "CurveLibrary.SC"));
}

TEST_F(CurveList, AddThroughTheMenuAndEditWithoutChange) {
  POINT shownAt{};
  // The runner stands in for the popup menu, records where it opened and answers 32771, the
  // straight line entry.
  platform::SetPopupMenuRunner([&](CMenu& menu, POINT at, UINT, CWnd*) -> UINT {
    shownAt = at;
    EXPECT_EQ(3, menu.GetMenuItemCount());
    return 32771;  // 直线
  });
  CInputCurveDlg dlg;
  dlg.SetDataPath(data_);
  CRect button;
  dui::RunModal(dlg, [&] {
    dlg.m_btnAdd.GetWindowRect(&button);
    // Queued before the click because the click opens the line dialog modally; points A (0,0,0)
    // and B (0,50,0) set through 1028 and 1029 give the "50.000m" checked below.
    dui::OnNextDialog<CInputCurveNewLineDlg>([](CInputCurveNewLineDlg& line) {
      dui::Type(&line, 1006, u"新线");
      dui::AnswerPoint(u"A", 0, 0, 0);
      dui::Click(&line, 1028);
      dui::AnswerPoint(u"B", 0, 50, 0);
      dui::Click(&line, 1029);
      dui::Click(&line, IDOK);
    });
    dui::Click(&dlg, 1062);
    // The menu command arrives posted, so the new row appears only after messages are pumped.
    dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == 4; });
    ASSERT_EQ(4, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"4"), dlg.m_List.GetItemText(3, 0));
    EXPECT_EQ(CString(u"50.000m"), dlg.m_List.GetItemText(3, 3));
    // Editing and cancelling changes nothing.
    dlg.m_List.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    dui::OnNextDialog<CInputCurveNewLineDlg>([](CInputCurveNewLineDlg& line) {
      EXPECT_EQ(CString(u"新线"), dui::Text(&line, 1006));
      dui::Click(&line, IDCANCEL);
    });
    dui::Click(&dlg, 1031);
    // A predicate that never holds pumps for the bounded wait given as the second argument,
    // letting the posted edit run and its dialog close before the list is cancelled.
    dui::PumpUntil([] { return false; }, 50);
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(button.left - 6, shownAt.x);
  EXPECT_EQ(button.bottom + 10, shownAt.y);
  CCurveLibrary back;
  back.ReadFile(data_ + u"CurveLibrary.SC");
  ASSERT_EQ(4, back.Curves.GetSize());
  EXPECT_EQ(CString(u"新线"), back.Curves[3].Name);
}

// The imported curve shares the name 一 with an existing one, yet it is appended as a fourth curve
// rather than merged, as its end x of 99 shows.
TEST_F(CurveList, ImportAppendsFromASecondLibrary) {
  CCurveLibrary other;
  other.Curves.Add(Line(u"一", 99));
  other.SaveFile(u"\\other.SC");
  CInputCurveDlg dlg;
  dlg.SetDataPath(data_);
  dui::RunModal(dlg, [&] {
    dui::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& files) {
      files.m_strPath = u"\\other.SC";
      files.EndDialog(IDOK);
    });
    dui::Click(&dlg, 1063);
    EXPECT_EQ(4, dlg.m_List.GetItemCount());
    dui::Click(&dlg, IDOK);
  });
  CCurveLibrary back;
  back.ReadFile(data_ + u"CurveLibrary.SC");
  ASSERT_EQ(4, back.Curves.GetSize());
  EXPECT_DOUBLE_EQ(99.0, back.Curves[3].SecondPoint.Coord.x);
}

TEST_F(CurveList, ExportWritesTheChosenFile) {
  MessageBoxRecorder boxes;
  CInputCurveDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  dui::RunModal(dlg, [&] {
    dui::Click(&dlg, 1024);  // nothing selected
    dlg.m_List.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Queued in the order the dialogs open: the export settings with 1135 set to 10, then the file
    // chooser naming \three.dat at the device root.
    dui::OnNextDialog<CInputCurveExportDlg>([](CInputCurveExportDlg& e) {
      dui::Type(&e, 1135, u"10");
      dui::Click(&e, IDOK);
    });
    dui::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& files) {
      files.m_strPath = u"\\three.dat";
      files.EndDialog(IDOK);
    });
    dui::Click(&dlg, 1024);
    dui::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(2u, boxes.Texts().size());
  EXPECT_EQ(CString(u"没有选中曲线，不能导出！"), boxes.Texts()[0]);
  EXPECT_EQ(CString(u"曲线坐标数据导出完毕！"), boxes.Texts()[1]);
  EXPECT_TRUE(std::filesystem::exists(dui::DeviceRoot() / "three.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Config" / "CurveLibrary.cfg"));
}

TEST_F(CurveList, SelectModeStaysOpenUntilThePointFileIsWritten) {
  MessageBoxRecorder boxes;
  CInputCurveDlg dlg;
  dlg.SetDataPath(data_);
  dlg.SetConfigPath(config_);
  dlg.m_bSelectMode = TRUE;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    dui::Click(&dlg, IDOK);  // nothing selected
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dui::OnNextDialog<CInputCurveExportDlg>([](CInputCurveExportDlg& e) { dui::Click(&e, IDCANCEL); });
    dui::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Data" / "二.dat"));
    dui::OnNextDialog<CInputCurveExportDlg>([](CInputCurveExportDlg& e) {
      dui::Type(&e, 1135, u"5");
      dui::Click(&e, IDOK);
    });
    dui::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, r);
  EXPECT_EQ(CString(u"二"), dlg.m_Curve.Name);
  EXPECT_EQ(std::vector<CString>{u"没有选中，请重新选择！"}, boxes.Texts());
  ASSERT_TRUE(std::filesystem::exists(folder_ / "Data" / "二.dat"));
  std::ifstream in(folder_ / "Data" / "二.dat");
  std::string first;
  // getline splits at "\n" only, so the first line of the CRLF file keeps its trailing "\r".
  std::getline(in, first);
  EXPECT_EQ("S,0.0000,0.0000,0.000,0.0000\r", first);
}

}  // namespace
