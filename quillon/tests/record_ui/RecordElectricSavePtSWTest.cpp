// The SW power-line form: codes rebuilt as the object and dimensions change,
// the depth label and enabling, the corner's letters, the grave text, and
// the names refused (empty, or holding the last-names file's separator).
#include <gtest/gtest.h>

#include "RecordUiSupport.h"
#include "common/NameCheck.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "record/RecordElectricSavePtSW.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Parameterised by the screen pairs listed at the end of the file, and GetParam().first names the
// screenshot; Enabled reads a control's live enabled state from its window rather than from any
// dialog member.
class RecordSavePtSWTest : public recui::RecordUiTest {
 protected:
  static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled(); }
};

TEST_P(RecordSavePtSWTest, CodesLabelsAndEnabling) {
  MessageBoxRecorder boxes;
  ElectricDataSW record;
  // The handler has to be registered before RunRecordElectricSavePtSW below, because it runs
  // inside that call when the dialog opens, so every check here is made on the live controls
  // before the run returns.
  uitest::OnNextDialog<CRecordElectricSavePtSW>([&](CRecordElectricSavePtSW& d) {
    EXPECT_EQ(uitest::ComboText(&d, 1015), CString(u"转角"));
    EXPECT_EQ(uitest::ComboText(&d, 1017), CString(u"粉土"));
    // Before any object is chosen, all three dimension edits are open and no code is built yet.
    EXPECT_TRUE(Enabled(&d, 1034) && Enabled(&d, 1035) && Enabled(&d, 1036));
    EXPECT_EQ(recui::Text(&d, 1157), CString(u""));
    uitest::ChooseCombo(&d, 1015, 19);  // 小河
    EXPECT_EQ(recui::Text(&d, 1159), CString(u"深    度:"));
    d.GetDlgItem(1034)->SetWindowText(u"3");
    d.GetDlgItem(1035)->SetWindowText(u"1.5");
    // Each dimension is written with two decimals, so "3" becomes 3.00 and "1.5" becomes 1.50,
    // while the third field shows 90.00 even though 1036 was never typed into here.
    EXPECT_EQ(recui::Text(&d, 1157), CString(u"XH-3.00-1.50-90.00"));
    // Choosing the road changes the first label and closes the second edit, so its code drops the
    // middle field: GL-12.50-88.00 instead of the three dimensions of the creek.
    uitest::ChooseCombo(&d, 1015, 16);  // 公路
    EXPECT_EQ(recui::Text(&d, 1159), CString(u"高    度:"));
    EXPECT_TRUE(Enabled(&d, 1034));
    EXPECT_FALSE(Enabled(&d, 1035));
    d.GetDlgItem(1034)->SetWindowText(u"12.5");
    d.GetDlgItem(1036)->SetWindowText(u"88");
    EXPECT_EQ(recui::Text(&d, 1157), CString(u"GL-12.50-88.00"));
    uitest::SaveScreenshot(&d, "record_save_sw_30278_" + recui::ScreenName(GetParam().first));
    // The grave's code takes the text given as the second argument of RunRecordElectricSavePtSW
    // ("12.345") instead of the edits, and the third edit is closed for it.
    uitest::ChooseCombo(&d, 1015, 23);  // 独立坟
    EXPECT_EQ(recui::Text(&d, 1157), CString(u"DLF-12.345"));
    EXPECT_FALSE(Enabled(&d, 1036));
    // Going back to the road rebuilds GL-12.50-88.00 from the edits, which still hold 12.5 and 88,
    // and this is the code stored below.
    uitest::ChooseCombo(&d, 1015, 16);
    d.GetDlgItem(1156)->SetWindowText(u"过路");
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(RunRecordElectricSavePtSW(u"S12", u"12.345", record), IDOK);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(record.Name, CString(u"S12"));
  EXPECT_EQ(record.Code, CString(u"GL-12.50-88.00"));
  // Object holds the letters with their trailing dash, Object_Note holds the chosen entry's text,
  // and Form holds the soil combo's default, which was never changed.
  EXPECT_EQ(record.Object, CString(u"GL-"));
  EXPECT_EQ(record.Object_Note, CString(u"公路"));
  EXPECT_EQ(record.Form, CString(u"粉土"));
  EXPECT_EQ(record.Note, CString(u"过路"));
  // SWObjectLetters is checked directly for two indices, with no dialog involved.
  EXPECT_EQ(SWObjectLetters(32), std::u16string_view(u"400-"));
  EXPECT_EQ(SWObjectLetters(33), std::u16string_view(u"380-"));
}

TEST_P(RecordSavePtSWTest, CornerAndNames) {
  MessageBoxRecorder boxes;
  ElectricDataSW record;
  // Three OKs are pressed in turn: an empty name gives the first box, "J;1" gives
  // kInvalidNameText, and two blanks are accepted without a box.
  uitest::OnNextDialog<CRecordElectricSavePtSW>([&](CRecordElectricSavePtSW& d) {
    uitest::Click(&d, IDOK);  // empty
    d.GetDlgItem(1016)->SetWindowText(u"J;1");
    uitest::Click(&d, IDOK);
    d.GetDlgItem(1016)->SetWindowText(u"  ");
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(RunRecordElectricSavePtSW(u"", u"", record), IDOK);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"点名不能为空！"));
  EXPECT_EQ(boxes.Texts()[1], CString(kInvalidNameText));
  // The name is kept as typed with its blanks, with no trimming.
  EXPECT_EQ(record.Name, CString(u"  "));
  // With the corner still the chosen object, its letters are stored while the code stays empty.
  EXPECT_EQ(record.Object, CString(u"J"));
  EXPECT_EQ(record.Code, CString(u""));
}

// Each test runs once per screen pair.
INSTANTIATE_TEST_SUITE_P(Screens, RecordSavePtSWTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
