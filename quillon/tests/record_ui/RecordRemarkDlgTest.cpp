// The remark preset dialogs on the frame's list: rows keep their numbers
// after a delete until the list is opened again, deleting all is saved,
// import appends, and keys that would break the file's lines are refused.
#include <gtest/gtest.h>

#include <fstream>

#include "RecordUiSupport.h"
#include "common/InputDlg.h"
#include "common/ExtendRemarkList.h"
#include "common/NameCheck.h"
#include "common/SelectFileDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "record/RecordRemarkDlg.h"
#include "record/RecordRemark_NewDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Fixture for the remark preset dialogs. The helpers read the list, answer the pair dialog and
// read the file the frame's remark list writes.
class RecordRemarkTest : public recui::RecordUiTest {
 protected:
  // Joins columns 0–2 with "|", for example "1|DL|电力线" for number, key and remark.
  std::vector<std::string> Rows(CRecordRemarkDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_List.GetItemCount(); ++i)
      out.push_back(d.m_List.GetItemText(i, 0).ToUtf8() + "|" + d.m_List.GetItemText(i, 1).ToUtf8() + "|" +
                    d.m_List.GetItemText(i, 2).ToUtf8());
    return out;
  }
  void Select(CRecordRemarkDlg& d, int row) { d.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
  // Answers the pair dialog of the next add or edit.
  void AnswerPair(const char16_t* key, const char16_t* remark, bool ok = true) {
    // Registered before the click that opens the pair dialog. 1019 is the key field, as the edit
    // test reads the key back from it.
    uitest::OnNextDialog<CRecordRemark_NewDlg>([=](CRecordRemark_NewDlg& p) {
      p.GetDlgItem(1019)->SetWindowText(key);
      p.GetDlgItem(1156)->SetWindowText(remark);
      uitest::Click(&p, ok ? IDOK : IDCANCEL);
    });
  }
  std::string FileText() {
    // Raw bytes through the device path mapping, compared with ANSI-encoded text.
    std::ifstream in(platform::MapDevicePath(frame_->m_ExtendRemarkList.GetFilePath().GetString()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Suffixed with the screen name, so the two instantiations write separate screenshots.
  std::string Shot(const std::string& name) { return name + "_" + recui::ScreenName(GetParam().first); }
};

// Three adds via 1062, then deleting row 1 via 1045 leaves numbers 1 and 3. The file keeps key,
// remark and a trailing comma per CRLF line, and only a reopened dialog renumbers 1, 2.
TEST_P(RecordRemarkTest, DeletedRowKeepsTheOtherNumbersUntilReopened) {
  MessageBoxRecorder boxes;
  CRecordRemarkDlg dlg;
  uitest::RunModal(dlg, [&] {
    AnswerPair(u"DL", u"电力线");
    uitest::Click(&dlg, 1062);
    AnswerPair(u"FW", u"房屋");
    uitest::Click(&dlg, 1062);
    AnswerPair(u"LD", u"路灯");
    uitest::Click(&dlg, 1062);
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"1|DL|电力线", "2|FW|房屋", "3|LD|路灯"}));
    uitest::SaveScreenshot(&dlg, Shot("record_remark_30324"));
    Select(dlg, 1);
    uitest::Click(&dlg, 1045);
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"1|DL|电力线", "3|LD|路灯"}));
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(FileText(), CString(u"DL,电力线,\r\nLD,路灯,\r\n").ToAnsi());
  CRecordRemarkDlg again;
  uitest::RunModal(again, [&] {
    EXPECT_EQ(Rows(again), (std::vector<std::string>{"1|DL|电力线", "2|LD|路灯"}));
    again.SendMessage(WM_COMMAND, IDOK, 0);
  });
}

TEST_P(RecordRemarkTest, DeleteAllAsksAndIsSaved) {
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"A", u"甲"});
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"B", u"乙"});
  MessageBoxRecorder boxes;
  // The first answer keeps both rows; the second empties the list.
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDOK);
  CRecordRemarkDlg dlg;
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1045);
    EXPECT_EQ(dlg.m_List.GetItemCount(), 2);
    EXPECT_EQ(frame_->m_ExtendRemarkList.GetCount(), 2);
    uitest::Click(&dlg, 1045);
    EXPECT_EQ(dlg.m_List.GetItemCount(), 0);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"确定删除所有编码?"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Prompt"));
  EXPECT_EQ(boxes.Shown()[0].type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(FileText(), "");
  // What the file holds now is what the next start reads.
  CExtendRemarkList reread;
  // An empty file still loads, with zero items.
  EXPECT_TRUE(reread.LoadDefault());
  EXPECT_EQ(reread.GetCount(), 0);
  CRecordRemarkDlg again;
  uitest::RunModal(again, [&] {
    EXPECT_EQ(again.m_List.GetItemCount(), 0);
    again.SendMessage(WM_COMMAND, IDOK, 0);
  });
}

// Importing via 1063 puts the file's rows after the existing one, so DL appears twice.
TEST_P(RecordRemarkTest, ImportAppendsEvenAKeyAlreadyThere) {
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"DL", u"电力线"});
  std::ofstream(Host("import.txt"), std::ios::binary) << CString(u"DL,电缆,\r\nSJ,水井,\r\n").ToAnsi();
  MessageBoxRecorder boxes;
  CRecordRemarkDlg dlg;
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& f) {
      EXPECT_TRUE(f.m_tree.SelectPath(u"\\import.txt"));
      uitest::Click(&f, IDOK);
    });
    uitest::Click(&dlg, 1063);
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"1|DL|电力线", "2|DL|电缆", "3|SJ|水井"}));
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(frame_->m_ExtendRemarkList.GetCount(), 3);
}

TEST_P(RecordRemarkTest, EditCancelledStillSavesAndPairRefusesBadKeys) {
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"DL", u"电力线"});
  // Removing the file first shows that the cancelled edit still rewrites it.
  std::filesystem::remove(platform::MapDevicePath(frame_->m_ExtendRemarkList.GetFilePath().GetString()));
  MessageBoxRecorder boxes;
  // Any keyboard input dialog that opens is cancelled at once.
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  CRecordRemarkDlg dlg;
  uitest::RunModal(dlg, [&] {
    Select(dlg, 0);
    AnswerPair(u"DX", u"电线", false);
    uitest::Click(&dlg, 1031);
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"1|DL|电力线"}));
    EXPECT_EQ(FileText(), CString(u"DL,电力线,\r\n").ToAnsi());
    uitest::OnNextDialog<CRecordRemark_NewDlg>([&](CRecordRemark_NewDlg& p) {
      EXPECT_EQ(recui::Text(&p, 1019), CString(u"DL"));
      uitest::SaveScreenshot(&p, Shot("record_remark_new_30325"));
      // The empty key, then the key with a comma, then the remark containing CRLF are each refused
      // with one box; the empty remark is accepted, giving the row "1|DL2|".
      p.GetDlgItem(1019)->SetWindowText(u"");
      uitest::Click(&p, IDOK);
      p.GetDlgItem(1019)->SetWindowText(u"D,L");
      uitest::Click(&p, IDOK);
      p.GetDlgItem(1019)->SetWindowText(u"DL2");
      p.GetDlgItem(1156)->SetWindowText(u"电力\r\n线");
      uitest::Click(&p, IDOK);
      p.GetDlgItem(1156)->SetWindowText(u"");
      uitest::Click(&p, IDOK);  // an empty code is taken
    });
    uitest::Click(&dlg, 1031);
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"1|DL2|"}));
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(boxes.Texts().size(), 3u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"代号不能为空，请输入！"));
  EXPECT_EQ(boxes.Texts()[1], CString(kInvalidNameText));
  EXPECT_EQ(boxes.Texts()[2], CString(kInvalidNameText));
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordRemarkTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
