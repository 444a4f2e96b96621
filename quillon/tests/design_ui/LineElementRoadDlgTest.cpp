// The line-element road dialog driven as a user does: elements entered
// through the entry dialog, filed and computed on OK, failures reported
// with the dialog kept open.
#include <gtest/gtest.h>

#include <filesystem>

#include "Harness.h"
#include "design/InputCurveNewElementDlg.h"
#include "design/InputRoadLibraryNewLineElementDlg.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Same radio handling as the entry-dialog tests: all three type radios are set so one is checked,
// then a click makes the dialog react.
void LineElementRoadDlgLineType(CWnd* dlg, int id) {
  for (int r : {1133, 1134, 1053})
    static_cast<CButton*>(dlg->GetDlgItem(r))->SetCheck(r == id ? BST_CHECKED : BST_UNCHECKED);
  dui::Click(dlg, id);
}

// Answers the next entry dialog: a start point with a first line, or one
// further element.
void AnswerStart(double length) {
  // The handler is queued for the next entry dialog to open, so it must be set before the click
  // that opens it. It enters the point 0,0, puts 1000 into 1136 (later seen as the road's start
  // mileage), sets azimuth 90 and types the given length.
  dui::OnNextDialog<CInputCurveNewElementDlg>([length](CInputCurveNewElementDlg& d) {
    dui::Type(&d, 1143, u"0");
    dui::Type(&d, 1144, u"0");
    dui::Type(&d, 1136, u"1000");
    dui::Type(&d, 1126, u"90");
    CString text;
    // %g writes 100 as plain 100, with no trailing zeros.
    text.Format(u"%g", length);
    dui::Type(&d, 1125, text);
    dui::Click(&d, IDOK);
  });
}

void AnswerArc(const char16_t* radius, int direction, const char16_t* length) {
  dui::OnNextDialog<CInputCurveNewElementDlg>([=](CInputCurveNewElementDlg& d) {
    LineElementRoadDlgLineType(&d, 1134);
    dui::Type(&d, 1180, radius);
    dui::ChooseCombo(&d, 1183, direction);
    dui::Type(&d, 1125, length);
    dui::Click(&d, IDOK);
  });
}

// Types only a length and leaves the type radios as the dialog opens them.
void AnswerLine(const char16_t* length) {
  dui::OnNextDialog<CInputCurveNewElementDlg>([=](CInputCurveNewElementDlg& d) {
    dui::Type(&d, 1125, length);
    dui::Click(&d, IDOK);
  });
}

// Clears every row's selection first, so exactly the given row ends up selected and focused.
void Select(CListCtrl& list, int row) {
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

class LineElementRoadDlg : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    dui::UseScreen(GetParam().first, GetParam().second);
    // Files land under the device root's RoadData folder, as the exists check below shows, so the
    // folder is created before any road is filed.
    std::filesystem::create_directories(dui::DeviceRoot() / "RoadData");
  }
  void TearDown() override { dui::UseScreen(480, 640); }
  void Shot(CWnd* w, const std::string& name) { dui::SaveScreenshot(w, name + "_" + std::to_string(GetParam().first)); }
};

// The name carries the screen width, giving L480 and L240, so the two runs file separate roads.
TEST_P(LineElementRoadDlg, NewRoadIsFiledComputedAndReopened) {
  MessageBoxRecorder boxes;
  const std::string name = "L" + std::to_string(GetParam().first);
  const CString wname(std::u16string(name.begin(), name.end()));
  CInputRoadLibraryNewLineElementDlg dlg;
  dlg.SetDataPath(u"\\RoadData");
  const INT_PTR r = dui::RunModal(dlg, [&] {
    AnswerStart(100);
    dui::Click(&dlg, 1062);
    AnswerArc(u"300", 0, u"50");
    dui::Click(&dlg, 1062);
    AnswerLine(u"80");
    dui::Click(&dlg, 1062);
    // Three entries give three rows, though the road holds four records: the start record has no
    // row, and row i shows record i + 1.
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"圆曲"), dlg.m_List.GetItemText(1, 1));
    EXPECT_EQ(CString(u"左偏"), dlg.m_List.GetItemText(1, 2));
    // Row 1 is the arc. Combo index 0 gives its direction text and a radius written as -300 with
    // four decimals.
    EXPECT_EQ(CString(u"-300.0000"), dlg.m_List.GetItemText(1, 3));
    EXPECT_TRUE(dlg.m_List.GetItemText(0, 3).IsEmpty());  // a line shows no radii
    // The 1000 typed into the entry dialog's 1136 appears here in 1007 and later as StartMileage.
    EXPECT_DOUBLE_EQ(1000.0, _tstof(dui::Text(&dlg, 1007)));
    Shot(&dlg, "30376_elements");
    // Three OKs: an empty name is refused, then a,b is refused with the illegal-character message,
    // then the width-based name is accepted.
    dui::Click(&dlg, IDOK);  // no name yet
    dui::Type(&dlg, 1006, u"a,b");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1006, wname);
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<CString>({u"线名不能为空，请重新输入！", u"名称含有非法字符，请重新输入！"}), boxes.Texts());
  const RoadLibraryItem item = dlg.GetRoadItem();
  EXPECT_EQ(CString(u"\\RoadData\\") + wname + u".LE", item.FilePath);
  EXPECT_DOUBLE_EQ(1000.0, item.StartMileage);
  // The computed length is 230.0002, which is 0.0002 more than the typed 100 + 50 + 80. That is
  // why the check uses a tolerance rather than an exact 230.
  EXPECT_NEAR(230.0002, item.Length, 1e-6);
  // Filing also writes a .LE.TDFE file beside the .LE path returned in the item.
  EXPECT_TRUE(std::filesystem::exists(dui::DeviceRoot() / "RoadData" / (name + ".LE.TDFE")));

  // Reopened: the rows come back; editing the first row into a curve keeps
  // the curve (the start record alone is rebuilt).
  CInputRoadLibraryNewLineElementDlg again;
  again.SetDataPath(u"\\RoadData");
  // Loading from the item restores the three rows and the name in 1006.
  again.SetRoadItem(item);
  const INT_PTR r2 = dui::RunModal(again, [&] {
    ASSERT_EQ(3, again.m_List.GetItemCount());
    EXPECT_EQ(wname, dui::Text(&again, 1006));
    Select(again.m_List, 0);
    // The entry dialog for row 0 opens with 1000 in 1136. The row is turned into an arc of radius
    // 500 with combo index 1.
    dui::OnNextDialog<CInputCurveNewElementDlg>([](CInputCurveNewElementDlg& d) {
      EXPECT_DOUBLE_EQ(1000.0, _tstof(dui::Text(&d, 1136)));
      LineElementRoadDlgLineType(&d, 1134);
      dui::Type(&d, 1180, u"500");
      dui::ChooseCombo(&d, 1183, 1);
      dui::Click(&d, IDOK);
    });
    dui::Click(&again, 1031);
    EXPECT_EQ(CString(u"圆曲"), again.m_List.GetItemText(0, 1));
    Select(again.m_List, 2);
    // 1045 deletes the selected last row, leaving two.
    dui::Click(&again, 1045);
    EXPECT_EQ(2, again.m_List.GetItemCount());
    dui::Click(&again, IDCANCEL);
  });
  ASSERT_EQ(IDCANCEL, r2);
  // After Cancel, the in-memory elements still hold both the edit and the deletion. They are the
  // start record, the new arc with radius 500 and Direction 1, and the original arc.
  ASSERT_EQ(3, again.m_LineElements.Elements.GetSize());
  EXPECT_EQ(1, again.m_LineElements.Elements[0].Type);
  EXPECT_EQ(3, again.m_LineElements.Elements[1].Type);
  EXPECT_EQ(500.0, again.m_LineElements.Elements[1].StartRadius);
  EXPECT_EQ(1, again.m_LineElements.Elements[1].Direction);
}

// A directory named F480.LE or F240.LE blocks the first save, which draws the file-save message.
// The renamed road gets past saving, but its zero-radius arc fails the computation. Neither
// failure closes the dialog or clears its rows; no item is filed, and the four records remain.
TEST_P(LineElementRoadDlg, FailedWriteAndFailedBuildKeepTheDialogOpen) {
  MessageBoxRecorder boxes;
  const std::string name = "F" + std::to_string(GetParam().first);
  const CString wname(std::u16string(name.begin(), name.end()));
  std::filesystem::create_directories(dui::DeviceRoot() / "RoadData" / (name + ".LE"));  // cannot be a file
  CInputRoadLibraryNewLineElementDlg dlg;
  dlg.SetDataPath(u"\\RoadData");
  const INT_PTR r = dui::RunModal(dlg, [&] {
    AnswerStart(100);
    dui::Click(&dlg, 1062);
    AnswerArc(u"0", 1, u"30");
    dui::Click(&dlg, 1062);
    AnswerLine(u"10");
    dui::Click(&dlg, 1062);
    dui::Type(&dlg, 1006, wname);
    dui::Click(&dlg, IDOK);
    EXPECT_EQ(3, dlg.m_List.GetItemCount());
    dui::Type(&dlg, 1006, wname + u"b");
    dui::Click(&dlg, IDOK);
    EXPECT_EQ(3, dlg.m_List.GetItemCount());
    dui::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(IDCANCEL, r);
  EXPECT_EQ(std::vector<CString>({u"线路文件保存失败！", u"线路计算错误，请检查！"}), boxes.Texts());
  EXPECT_TRUE(dlg.GetRoadItem().FilePath.IsEmpty());
  EXPECT_EQ(4, dlg.m_LineElements.Elements.GetSize());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LineElementRoadDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
