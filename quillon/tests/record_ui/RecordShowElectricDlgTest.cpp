// The power-line record views: rows of both forms from records written by
// the row writers, the detail view for a record whose point exists and
// nothing for one whose point does not, and an empty list for an empty file.
#include <gtest/gtest.h>

#include "RecordUiSupport.h"
#include "project/PointManage.h"
#include "record/RecordShowDetailDlg.h"
#include "record/RecordShowElectricDlg.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

// Each test gets a new point data file at \Proj\line.PD on the frame that the base fixture built.
// TearDown closes that file again.
class RecordShowElectricTest : public recui::RecordUiTest {
 protected:
  void SetUp() override {
    recui::RecordUiTest::SetUp();
    // An ASSERT in SetUp stops the test before its body runs if the data file cannot be created.
    ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Proj\\line.PD", nullptr));
  }
  void TearDown() override {
    // The close has to come first, because the base TearDown resets frame_ and so destroys the
    // point manager that holds the file.
    frame_->m_PointManage.Close();
    recui::RecordUiTest::TearDown();
  }
  // Joins the first `columns` cells of one row with "|" and puts no separator before the first
  // cell, so cells "1" and "Z1" give "1|Z1".
  static std::string Row(CListCtrl& list, int row, int columns) {
    std::string out;
    for (int c = 0; c < columns; ++c) out += (c ? "|" : "") + list.GetItemText(row, c).ToUtf8();
    return out;
  }
  // Stores a survey point with only NAME, PointType and GPSID set. Record a below shares both its
  // name and its GPS id with such a point, and record b shares neither.
  void StorePoint(const char16_t* name, const char16_t* gpsId) {
    PointData p;
    p.NAME = name;
    p.PointType = POINTTYPE_SURVEY;
    p.GPSID = gpsId;
    ASSERT_TRUE(frame_->m_PointManage.AddPoint(p));
  }
};

// Stores two DH records, one with a matching point and one without. The test then checks the row
// text and which clicks open the detail view.
TEST_P(RecordShowElectricTest, DhRowsAndTheDetailOfAStoredPoint) {
  StorePoint(u"Z1", u"G1");
  CString statement;
  ElectricDataDH a;
  a.Name = u"Z1";
  a.Type_Note = u"直线桩";
  a.Index = 2;
  a.GouType_Note = u"公路";
  a.PoleType_Note = u"水泥杆";
  a.AddHeight = 1.25;
  a.GLAngleOrLength = u"88";
  a.GLWidth = u"12.5";
  a.StartJ = u"J1";
  a.EndJ = u"J2";
  a.GPS_ID = u"G1";
  ASSERT_TRUE(frame_->m_PointManage.AddElectricDataDH(a, statement));
  ElectricDataDH b;
  b.Name = u"Z2";
  // Only Name and GPS_ID are set here and every other field keeps its default. No stored point has
  // the GPS id "NONE".
  b.GPS_ID = u"NONE";
  ASSERT_TRUE(frame_->m_PointManage.AddElectricDataDH(b, statement));
  int details = 0;
  CRecordShowDHDlg dlg;
  uitest::RunModal(dlg, [&] {
    ASSERT_EQ(dlg.m_List.GetItemCount(), 2);
    // The first cell is the 1-based row number, and AddHeight 1.25 shows with three decimals as
    // "1.250". The tenth cell is expected to repeat the fifth cell's text.
    EXPECT_EQ(Row(dlg.m_List, 0, 12), "1|Z1|直线桩|2|公路|水泥杆|1.250|88|12.5|公路|J1|J2");
    uitest::SaveScreenshot(&dlg, "record_show_dh_30276_" + recui::ScreenName(GetParam().first));
    // Control 1002 is clicked three times: with no row selected, with row 1 selected, and with row
    // 0 selected. Only the last click is expected to open a detail view, which the check that
    // details equals 1 confirms.
    uitest::Click(&dlg, 1002);  // nothing selected
    dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, 1002);  // no point of that key
    // Row 1 is deselected before row 0 is selected, so only one row is selected at the third
    // click.
    dlg.m_List.SetItemState(1, 0, LVIS_SELECTED);
    dlg.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The handler is registered before the click that opens the modal detail view, and it runs
    // while that view is open. It closes the view with IDCANCEL so that the click returns.
    uitest::OnNextDialog<CRecordShowDetailDlg>([&](CRecordShowDetailDlg& d) {
      ++details;
      EXPECT_EQ(d.m_List.GetItemText(0, 1), CString(u"Z1"));
      // StorePoint sets no position fields, and nine rows is the count expected for such a point.
      EXPECT_EQ(d.m_List.GetItemCount(), 9) << "no fix stored";
      uitest::Click(&d, IDCANCEL);
    });
    uitest::Click(&dlg, 1002);
    // Ends the outer DH view so that RunModal returns.
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(details, 1);
}

// The SW view is opened first with an empty file, then with one stored record. The DH view is
// opened last and must stay empty, since only an SW record was written.
TEST_P(RecordShowElectricTest, SwRowsAndAnEmptyFile) {
  // With an empty list, a click on 1002 is expected to open nothing, because no handler is
  // registered for a further dialog.
  uitest::OnNextDialog<CRecordShowSWDlg>([&](CRecordShowSWDlg& d) {
    EXPECT_EQ(d.m_List.GetItemCount(), 0);
    uitest::Click(&d, 1002);
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunRecordShowSWDlg(), IDCANCEL);
  CString statement;
  ElectricDataSW s;
  s.Name = u"S1";
  s.Object_Note = u"公路";
  s.Form = u"普通土";
  // The expected cell "12.346" shows the mileage rounded to three decimals.
  s.Mileage = 12.3456;
  s.Code = u"GL-12.50-88.00";
  s.Note = u"备注";
  s.GPS_ID = u"G9";
  ASSERT_TRUE(frame_->m_PointManage.AddElectricDataSW(s, statement));
  uitest::OnNextDialog<CRecordShowSWDlg>([&](CRecordShowSWDlg& d) {
    ASSERT_EQ(d.m_List.GetItemCount(), 1);
    EXPECT_EQ(Row(d.m_List, 0, 7), "1|S1|公路|普通土|12.346|GL-12.50-88.00|备注");
    uitest::SaveScreenshot(&d, "record_show_sw_30277_" + recui::ScreenName(GetParam().first));
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunRecordShowSWDlg(), IDCANCEL);
  uitest::OnNextDialog<CRecordShowDHDlg>([&](CRecordShowDHDlg& d) {
    EXPECT_EQ(d.m_List.GetItemCount(), 0);
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunRecordShowDHDlg(), IDCANCEL);
}

// With more records than the list can show, both views open with the last
// one in view, as the surveyor who just stored it looks for it.
TEST_P(RecordShowElectricTest, BothViewsOpenWithTheLastRecordInView) {
  // Writes 60 records of each form, named Z1 to Z60, each with the same text as its GPS id.
  constexpr int kRecords = 60;
  CString statement, name;
  for (int i = 1; i <= kRecords; ++i) {
    name.Format(u"Z%d", i);
    ElectricDataDH dh;
    dh.Name = name;
    dh.GPS_ID = name;
    ASSERT_TRUE(frame_->m_PointManage.AddElectricDataDH(dh, statement));
    ElectricDataSW sw;
    sw.Name = name;
    sw.GPS_ID = name;
    ASSERT_TRUE(frame_->m_PointManage.AddElectricDataSW(sw, statement));
  }
  // The list's viewport on the screen and the last row's place in it.
  const auto lastRowShown = [](CRecordShowElectricDlg& d, std::string& where) {
    CListCtrl& list = d.m_List;
    const int last = list.GetItemCount() - 1;
    CRect client, row;
    list.GetClientRect(&client);
    if (last < 0 || !list.GetItemRect(last, &row, LVIR_BOUNDS)) return false;
    where = "top row " + std::to_string(list.GetTopIndex()) + ", " + std::to_string(list.GetCountPerPage()) +
            " a page, last row " + std::to_string(row.top) + ".." + std::to_string(row.bottom) + " in " +
            std::to_string(client.top) + ".." + std::to_string(client.bottom);
    return row.top >= client.top && row.bottom <= client.bottom;
  };
  int views = 0;
  const auto check = [&](CRecordShowElectricDlg& d, const char* form) {
    ++views;
    EXPECT_EQ(d.m_List.GetItemCount(), kRecords);
    // If every row fit on one page, the last row would be in view without any scrolling and the
    // check would prove nothing.
    EXPECT_LT(d.m_List.GetCountPerPage(), kRecords) << "the records must not all fit";
    std::string where;
    // Polls for up to 2000 ms, because the scroll to the last row may happen after the handler
    // starts.
    EXPECT_TRUE(uitest::PumpUntil([&] { return lastRowShown(d, where); }, 2000)) << form << ": " << where;
    // A top index above zero shows that the list scrolled rather than starting at row 0.
    EXPECT_GT(d.m_List.GetTopIndex(), 0) << form;
    uitest::SaveScreenshot(&d, std::string("record_show_") + form + "_last_" + recui::ScreenName(GetParam().first));
    uitest::Click(&d, IDCANCEL);
  };
  uitest::OnNextDialog<CRecordShowDHDlg>([&](CRecordShowDHDlg& d) { check(d, "dh"); });
  EXPECT_EQ(RunRecordShowDHDlg(), IDCANCEL);
  uitest::OnNextDialog<CRecordShowSWDlg>([&](CRecordShowSWDlg& d) { check(d, "sw"); });
  EXPECT_EQ(RunRecordShowSWDlg(), IDCANCEL);
  // Confirms that both handlers ran, so neither view was skipped.
  EXPECT_EQ(views, 2);
}

// Every test runs twice, at 480x640 and at 240x320. GetParam().first is the width, which
// RecordUiTest::SetUp passes to EnsureApp and which ScreenName turns into the screenshot suffix.
INSTANTIATE_TEST_SUITE_P(Screens, RecordShowElectricTest,
                         ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
