// The attribute kind dialogs, one table per kind, driven through the
// window layer: defaults, the checks at OK in order, and what reopening
// shows.
#include <gtest/gtest.h>

#include "DataInputSetDlg.h"
#include "EntityAttributeDateTimeDlg.h"
#include "EntityAttributeFileDlg.h"
#include "EntityAttributeNumericDlg.h"
#include "EntityAttributeTextDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

using platform::testing::MessageBoxRecorder;

namespace {

// GetDlgItem's result is used unchecked, so id must name a control of the open dialog.
CString Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

// One typed entry: the control id and the text to put in it.
struct Typed {
  int id;
  const char16_t* text;
};

// Opens the dialog, types each step's texts and presses OK after each;
// returns the messages shown and the dialog's result.
template <class Dlg>
INT_PTR TypeAndOk(Dlg& dlg, const std::vector<std::vector<Typed>>& steps, std::vector<CString>& messages,
                  const std::string& shot = std::string()) {
  // The recorder is created before the dialog runs, so it captures every box shown during all
  // steps. Its texts are copied out only after the dialog ends.
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    if (!shot.empty()) edtest::Screenshot(&dlg, shot);
    for (const auto& step : steps) {
      for (const Typed& t : step) edtest::Type(&dlg, t.id, t.text);
      edtest::Click(&dlg, IDOK);
      // An accepted OK closes the dialog, so later steps are skipped. A refused OK leaves it
      // visible and the next step is typed.
      if (!dlg.IsWindowVisible()) break;
    }
  });
  messages = boxes.Texts();
  return result;
}

}  // namespace

TEST(NumericDialog, DefaultsChecksAndFormats) {
  edtest::EnsureApp();
  {
    CEntityAttributeNumericDlg dlg;
    std::vector<CString> messages;
    const INT_PTR result = edtest::RunModal(dlg, [&] {
      // Defaults on opening: 3 decimals, an empty minimum, and a step shown with three decimals as
      // "1.000".
      EXPECT_EQ(Text(&dlg, IDC_DECIMALS), CString(u"3"));
      EXPECT_EQ(Text(&dlg, IDC_MINIMUM), CString());
      EXPECT_EQ(Text(&dlg, IDC_NUMERIC_STEP), CString(u"1.000"));
      EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_UNIT))->GetCount(), 38);
      edtest::Screenshot(&dlg, "numeric_dialog");
      edtest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
  }
  CEntityAttributeNumericDlg dlg;
  std::vector<CString> messages;
  // Step one: a blank name is refused. Step two: the name is filled but the decimals are empty,
  // which is refused. Step three is accepted: 25 decimals, "abc" as minimum gives bUseMin 1 and
  // dMin 0, "2.5m" reads as 2.5, and the unit takes free text not in the combo's 38 rows.
  const INT_PTR result = TypeAndOk(dlg,
                                   {{{IDC_ATTRIBUTE_NAME, u"  "}},
                                    {{IDC_ATTRIBUTE_NAME, u" 电压 "}, {IDC_DECIMALS, u""}},
                                    {{IDC_DECIMALS, u"25"},
                                     {IDC_NUMERIC_STEP, u""},
                                     {IDC_MINIMUM, u"abc"},
                                     {IDC_MAXIMUM, u"2.5m"},
                                     {IDC_UNIT, u"furlong"}}},
                                   messages);
  // The step check needs 增加; without it the empty step is taken.
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], CString(u"名称不能为空，请重新输入！"));
  EXPECT_EQ(messages[1], CString(u"小数位数错误，请重新输入！"));
  // WorkingCopy is the attribute the dialog edits. The cast reaches the numeric fields.
  auto& n = static_cast<CEntityAttribute_Numeric&>(dlg.WorkingCopy());
  EXPECT_EQ(n.strName, CString(u"电压"));
  EXPECT_EQ(n.nDecimalDigits, 25);
  EXPECT_EQ(n.bUseMin, 1);
  EXPECT_EQ(n.dMin, 0.0);
  EXPECT_EQ(n.dMax, 2.5);
  EXPECT_EQ(n.bUseDefault, 0);
  EXPECT_EQ(n.strUnit, CString(u"furlong"));
  EXPECT_EQ(n.dStep, 0.0);
  EXPECT_EQ(n.nType, ATTRIBUTE_KIND_NUMERIC);

  // Reopened: 25 decimals show the values with " %.3f".
  CEntityAttributeNumericDlg again;
  // Assign loads the first dialog's result into a fresh dialog, so what it displays reflects the
  // stored values.
  again.WorkingCopy().Assign(n);
  edtest::RunModal(again, [&] {
    EXPECT_EQ(Text(&again, IDC_MAXIMUM), CString(u" 2.500"));
    EXPECT_EQ(Text(&again, IDC_UNIT), CString(u"furlong"));
    // 增加 with an empty step is refused.
    MessageBoxRecorder boxes;
    // With 增加 checked, a step of one space counts as empty and is refused.
    again.CheckRadioButton(IDC_NO_INCREASE, IDC_INCREASE, IDC_INCREASE);
    edtest::Type(&again, IDC_NUMERIC_STEP, u" ");
    edtest::Click(&again, IDOK);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"增加步长不能为空，请重新输入！"));
    edtest::Click(&again, IDCANCEL);
  });
}

TEST(TextDialog, LengthDefaultAndStep) {
  edtest::EnsureApp();
  // "0", "-3" and "abc" are refused with the length message. "12abc" stores 12, read from its
  // leading digits. An empty box is accepted and stores 0, so only a typed value is checked.
  const struct {
    const char16_t* length;
    bool refused;
    int stored;
  } lengths[] = {{u"0", true, 0}, {u"-3", true, 0}, {u"abc", true, 0}, {u"12abc", false, 12}, {u"", false, 0}};
  for (const auto& c : lengths) {
    CEntityAttributeTextDlg dlg;
    auto& t = static_cast<CEntityAttribute_Text&>(dlg.WorkingCopy());
    // The default starts on with the text "old", to show what clearing the box does.
    t.bUseDefault = 1;
    t.strDefault = u"old";
    std::vector<CString> messages;
    const INT_PTR result = TypeAndOk(
        dlg, {{{IDC_ATTRIBUTE_NAME, u"名称"}, {IDC_TEXT_LENGTH, c.length}, {IDC_TEXT_DEFAULT, u""}}}, messages);
    if (c.refused) {
      ASSERT_EQ(messages.size(), 1u) << CString(c.length).ToUtf8();
      EXPECT_EQ(messages[0], CString(u"长度不能小于1，请重新输入！"));
      continue;
    }
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(t.nLength, c.stored);
    // A cleared default switches off and keeps its text.
    EXPECT_EQ(t.bUseDefault, 0);
    EXPECT_EQ(t.strDefault, CString(u"old"));
    CEntityAttributeTextDlg again;
    again.WorkingCopy().Assign(t);
    edtest::RunModal(again, [&] {
      // A stored 12 shows as "12" and a stored 0 shows as an empty box. The default box is empty
      // because bUseDefault is 0, even though strDefault still holds "old".
      EXPECT_EQ(Text(&again, IDC_TEXT_LENGTH), c.stored ? CString(u"12") : CString());
      EXPECT_EQ(Text(&again, IDC_TEXT_DEFAULT), CString());
      edtest::Click(&again, IDCANCEL);
    });
  }
}

TEST(DateTimeDialogs, DefaultsAndFormats) {
  edtest::EnsureApp();
  CEntityAttributeDateDlg date;
  std::vector<CString> messages;
  const INT_PTR result = edtest::RunModal(date, [&] {
    // Date defaults: auto create on, auto update off, day-month-year format. Picking
    // year-month-day then stores nFormat 2.
    EXPECT_EQ(date.IsDlgButtonChecked(IDC_AUTO_CREATE), 1u);
    EXPECT_EQ(date.IsDlgButtonChecked(IDC_AUTO_UPDATE), 0u);
    EXPECT_EQ(date.IsDlgButtonChecked(IDC_DATE_DMY), 1u);
    edtest::Screenshot(&date, "date_dialog");
    edtest::Type(&date, IDC_ATTRIBUTE_NAME, u"日期");
    date.CheckRadioButton(IDC_DATE_DMY, IDC_DATE_YMD, IDC_DATE_YMD);
    edtest::Click(&date, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(static_cast<CEntityAttribute_DateTime&>(date.WorkingCopy()).nFormat, 2);
  EXPECT_EQ(date.WorkingCopy().nType, ATTRIBUTE_KIND_DATE);

  CEntityAttributeTimeDlg time;
  // The time dialog stamps its own kind on the working copy, as the date dialog did.
  TypeAndOk(time, {{{IDC_ATTRIBUTE_NAME, u"时间"}}}, messages, "time_dialog");
  EXPECT_EQ(time.WorkingCopy().nType, ATTRIBUTE_KIND_TIME);
}

TEST(EntryModes, KeptOnlyWhenTheKindDialogEndsWithOk) {
  edtest::EnsureApp();
  for (bool ok : {false, true}) {
    CEntityAttributeFileDlg dlg;
    // The sub-dialog shows create 1 as 必须 checked and update 2 as 不允许 checked. Choosing 不允许 for
    // create therefore stores 2.
    dlg.WorkingCopy().nEnterCreate = 1;
    dlg.WorkingCopy().nEnterUpdate = 2;
    edtest::RunModal(dlg, [&] {
      edtest::OnNextDialog<CDataInputSetDlg>([](CDataInputSetDlg& modes) {
        EXPECT_EQ(modes.IsDlgButtonChecked(IDC_CREATE_REQUIRED), 1u);
        EXPECT_EQ(modes.IsDlgButtonChecked(IDC_UPDATE_FORBIDDEN), 1u);
        edtest::Screenshot(&modes, "data_input_dialog");
        // A tap on 不允许 under 创建 (the two groups' ids interleave).
        static_cast<CButton*>(modes.GetDlgItem(IDC_CREATE_REQUIRED))->SetCheck(BST_UNCHECKED);
        static_cast<CButton*>(modes.GetDlgItem(IDC_CREATE_FORBIDDEN))->SetCheck(BST_CHECKED);
        edtest::Click(&modes, IDOK);
      });
      edtest::Click(&dlg, IDC_DATA_INPUT);
      edtest::Type(&dlg, IDC_ATTRIBUTE_NAME, u"照片");
      // Cancel discards the sub-dialog's choice and create stays 1, while OK keeps 2. Update was
      // not touched, so it stays 2 either way.
      edtest::Click(&dlg, ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(dlg.WorkingCopy().nEnterCreate, ok ? 2 : 1);
    EXPECT_EQ(dlg.WorkingCopy().nEnterUpdate, 2);
  }
}

TEST(SeparatorDialog, KeepsItsFieldsAndModes) {
  edtest::EnsureApp();
  CEntityAttributeSeparatorDlg dlg;
  // Fields set before opening must survive an OK that only typed a name: default "----", default
  // switched on, and create mode 2.
  auto& s = static_cast<CEntityAttribute_Separator&>(dlg.WorkingCopy());
  s.strDefault = u"----";
  s.bUseDefault = 1;
  s.nEnterCreate = 2;
  std::vector<CString> messages;
  ASSERT_EQ(TypeAndOk(dlg, {{{IDC_ATTRIBUTE_NAME, u"分隔"}}}, messages, "separator_dialog"), IDOK);
  EXPECT_EQ(s.strDefault, CString(u"----"));
  EXPECT_EQ(s.bUseDefault, 1);
  EXPECT_EQ(s.nEnterCreate, 2);
}
