// Taking attribute values from an entry row (a fake one here) and naming
// required attributes left empty.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gis/EntityAttribute.h"
#include "gis/EntityAttributeEditor.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

// FakeEditor stands in for the entry row: each override returns the field that the case's setUp
// filled in, so UpdateValue reads exactly what the case planted, and SaveControls only counts its
// calls.
class FakeEditor : public CEntityAttributeEditor {
 public:
  BOOL SaveControls() override {
    ++saves;
    return TRUE;
  }
  // GetBoxText(TRUE) gives the typed box text and GetBoxText(FALSE) gives the list choice; the
  // menu cases tell the two apart by putting different words in each.
  CString GetBoxText(BOOL editable) const override { return editable ? edit : list; }
  SYSTEMTIME GetPickerTime() const override { return time; }
  int GetStepCount() const override { return steps; }
  BOOL GetStepAllowEdit() const override { return allowEdit; }
  // Each array has five slots, matching the five [value]<title> pairs that every stored cascade
  // text shows, filled or empty.
  CString GetStepText(int step, BOOL editable) const override {
    return editable ? stepEdit[step] : stepList[step];
  }
  CString GetStepTitle(int step) const override { return titles[step]; }

  int saves = 0;
  CString edit, list;
  SYSTEMTIME time{};
  int steps = 0;
  BOOL allowEdit = FALSE;
  CString stepEdit[5], stepList[5], titles[5];
};

// One row of the table: the attribute type passed to CreateByType, the editor contents, the
// expected return of UpdateValue, the stored text and m_bHasValue afterwards, and the warning box
// expected.
struct ValueCase {
  const char* what;
  int type;
  std::function<void(CEntityAttribute&, FakeEditor&)> setUp;
  int answer;  // to a question, 0 when none is expected
  BOOL result;
  const char16_t* value;  // the stored text
  int hasValue;
  const char16_t* message;  // the box shown, or null
};

const char16_t kApostrophe[] = u"值不能含有字符(')，请检查！";

}  // namespace

TEST(AttributeValue, UpdateValueTable) {
  // The minimum of 10 only applies because NUMERIC_USEMIN is 1. The value 9.9999995 lies 5e-7
  // below it, inside the 1e-6 tolerance, so the first case stores it with no question asked.
  auto minimum10 = [](CEntityAttribute& a, FakeEditor& e) {
    auto& n = static_cast<CEntityAttribute_Numeric&>(a);
    n.NUMERIC_USEMIN = 1;
    n.NUMERIC_MIN = 10;
    n.NUMERIC_MAX = 20;
    e.edit = u"9.9999995";
  };
  // Three steps with only step 0 chosen give "[X]<T1>[]<T2>[]<T3>[]<>[]<>". Every one of the five
  // slots is written as [value]<title>, and slots past the step count still appear, empty.
  auto cascade3 = [](CEntityAttribute&, FakeEditor& e) {
    e.steps = 3;
    e.stepList[0] = u"X";
    e.titles[0] = u"T1";
    e.titles[1] = u"T2";
    e.titles[2] = u"T3";
  };
  // SYSTEMTIME fields run year, month, day of week, day, hour, minute, second, milliseconds. So
  // {2024, 3, 6, 9, 7, 5, 59, 0} stores "2024-03-09 07:05:59", and the day of week 6 does not
  // appear.
  const std::vector<ValueCase> cases = {
      {"number within 1e-6 of the minimum", 1, minimum10, 0, TRUE, u"9.9999995", 1, nullptr},
      {"number below the minimum, declined", 1,
       [&](CEntityAttribute& a, FakeEditor& e) {
         // 9.99 lies 0.01 under the minimum, past the tolerance, so the range question appears
         // with both bounds at three decimals. IDNO keeps "old" and returns FALSE; IDYES stores
         // 9.99.
         minimum10(a, e);
         e.edit = u"9.99";
       },
       IDNO, FALSE, u"old", 1, u"高度的值超出允许范围(10.000,20.000), 确定使用该值?"},
      {"number below the minimum, accepted", 1,
       [&](CEntityAttribute& a, FakeEditor& e) {
         minimum10(a, e);
         e.edit = u"9.99";
       },
       IDYES, TRUE, u"9.99", 1, u"高度的值超出允许范围(10.000,20.000), 确定使用该值?"},
      {"trailing letters are stored as typed", 1, [](CEntityAttribute&, FakeEditor& e) { e.edit = u"12abc"; }, 0,
       TRUE, u"12abc", 1, nullptr},
      {"an empty number clears the value", 1, [](CEntityAttribute&, FakeEditor&) {}, 0, TRUE, u"", 0, nullptr},
      {"an apostrophe in a text is refused", 2, [](CEntityAttribute&, FakeEditor& e) { e.edit = u"it's"; }, 0,
       FALSE, u"old", 1, kApostrophe},
      {"a menu reads its list when editing is off", 0,
       [](CEntityAttribute&, FakeEditor& e) {
         // MENU_ALLOWEDIT is left at its default here, so the list text "chosen" wins over the
         // typed box.
         e.edit = u"typed";
         e.list = u"chosen";
       },
       0, TRUE, u"chosen", 1, nullptr},
      {"a menu reads its box when editing is on", 0,
       [](CEntityAttribute& a, FakeEditor& e) {
         static_cast<CEntityAttribute_Menu&>(a).MENU_ALLOWEDIT = 1;
         e.edit = u"typed";
       },
       0, TRUE, u"typed", 1, nullptr},
      {"an apostrophe in a menu is refused", 0, [](CEntityAttribute&, FakeEditor& e) { e.list = u"a'b"; }, 0, FALSE,
       u"old", 1, kApostrophe},
      {"date stamp", 3,
       [](CEntityAttribute&, FakeEditor& e) { e.time = {2024, 3, 6, 9, 7, 5, 59, 0}; }, 0, TRUE,
       u"2024-03-09 07:05:59", 1, nullptr},
      {"time stamp holds the date too", 4,
       [](CEntityAttribute&, FakeEditor& e) { e.time = {2013, 12, 1, 31, 23, 0, 1, 0}; }, 0, TRUE,
       u"2013-12-31 23:00:01", 1, nullptr},
      {"file names without an apostrophe check", 5, [](CEntityAttribute&, FakeEditor& e) { e.edit = u"a'.jpg;"; }, 0,
       TRUE, u"a'.jpg;", 1, nullptr},
      {"cascade with three steps, step 1 chosen", 7, cascade3, 0, TRUE, u"[X]<T1>[]<T2>[]<T3>[]<>[]<>", 1, nullptr},
      {"cascade from its boxes when editing is on", 7,
       [&](CEntityAttribute& a, FakeEditor& e) {
         cascade3(a, e);
         e.allowEdit = TRUE;
         // With allowEdit the step boxes are read instead of the lists, so the list "X" of step 0
         // is ignored and only Y in step 1 shows.
         e.stepEdit[1] = u"Y";
       },
       0, TRUE, u"[]<T1>[Y]<T2>[]<T3>[]<>[]<>", 1, nullptr},
      {"cascade with nothing chosen", 7,
       [](CEntityAttribute&, FakeEditor& e) {
         // Two steps with nothing chosen store an empty text and clear m_bHasValue. The counts 0
         // and 6 below also give an empty text, but they leave m_bHasValue at 1.
         e.steps = 2;
         e.titles[0] = u"T1";
       },
       0, TRUE, u"", 0, nullptr},
      {"cascade step count 0", 7, [](CEntityAttribute&, FakeEditor& e) { e.stepList[0] = u"X"; }, 0, TRUE, u"", 1,
       nullptr},
      {"cascade step count 6", 7,
       [](CEntityAttribute&, FakeEditor& e) {
         e.steps = 6;
         e.stepList[0] = u"X";
       },
       0, TRUE, u"", 1, nullptr},
      {"cascade with an apostrophe", 7,
       [](CEntityAttribute&, FakeEditor& e) {
         e.steps = 1;
         e.stepList[0] = u"O'Neil";
       },
       0, FALSE, u"old", 1, kApostrophe},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh recorder per case catches every message box; Answer preloads the reply for the
    // single question that the out-of-range cases expect.
    platform::testing::MessageBoxRecorder boxes;
    if (c.answer) boxes.Answer(c.answer);
    std::unique_ptr<CEntityAttribute> a(CEntityAttribute::CreateByType(c.type));
    a->m_Head.ATTRIBUTE_NAME = u"高度";
    // SetValue("old") gives refused cases a value to keep and sets m_bHasValue to 1, which is why
    // most rows expect 1.
    a->SetValue(u"old");
    auto* editor = new FakeEditor;
    // setUp runs before SetEditor, so the attribute casts and editor fields are in place when
    // UpdateValue reads them.
    c.setUp(*a, *editor);
    a->SetEditor(editor);
    EXPECT_EQ(a->UpdateValue(), c.result);
    EXPECT_EQ(a->m_strValue, CString(c.value));
    EXPECT_EQ(a->m_bHasValue, c.hasValue);
    // SaveControls is called once per UpdateValue whatever the outcome, including refused and
    // declined values.
    EXPECT_EQ(editor->saves, 1);
    if (c.message) {
      ASSERT_EQ(boxes.Texts().size(), 1u);
      EXPECT_EQ(boxes.Texts()[0], CString(c.message));
      EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    } else {
      EXPECT_TRUE(boxes.Shown().empty());
    }
  }
}

TEST(AttributeValue, WithoutAnEditorNothingIsRead) {
  // Types 0 to 7 are built through CreateByType. With no editor attached, UpdateValue fails for
  // all but the separator type, and none of them gains a value.
  for (int type = 0; type <= 7; ++type) {
    std::unique_ptr<CEntityAttribute> a(CEntityAttribute::CreateByType(type));
    EXPECT_EQ(a->UpdateValue(), type == ATTRIBUTE_TYPE_SEPARATOR ? TRUE : FALSE) << type;
    EXPECT_EQ(a->m_bHasValue, 0);
  }
  CEntityAttribute base;
  EXPECT_FALSE(base.UpdateValue());
}

TEST(AttributeValue, MissingTextFollowsTheFlagOfTheMode) {
  // GetMissingText checks update when updating is TRUE and create otherwise. Only a flag of 1 with
  // empty text yields the name plus a fixed suffix; for example, create 1 and update 0 while
  // updating gives no message.
  const struct {
    int create, update;
    BOOL updating;
    const char16_t* value;
    int hasValue;
    const char16_t* text;
  } cases[] = {
      {1, 0, FALSE, u"", 0, u"杆号的值为空！"},
      {1, 0, TRUE, u"", 0, u""},
      {0, 1, TRUE, u"", 0, u"杆号的值为空！"},
      {1, 1, FALSE, u"x", 1, u""},
      // The text decides, not the flag.
      {1, 1, FALSE, u"x", 0, u""},
      {1, 1, FALSE, u"", 1, u"杆号的值为空！"},
      {2, 2, FALSE, u"", 0, u""},
  };
  for (const auto& c : cases) {
    CEntityAttribute_Text a;
    a.m_Head.ATTRIBUTE_NAME = u"杆号";
    a.m_Head.ATTRIBUTE_ENTER_CREATE = c.create;
    a.m_Head.ATTRIBUTE_ENTER_UPDATE = c.update;
    a.m_strValue = c.value;
    a.m_bHasValue = c.hasValue;
    EXPECT_EQ(a.GetMissingText(c.updating), CString(c.text));
  }
  // With m_bHasValue left at its default, GetValue returns an empty string even though m_strValue
  // holds text.
  CEntityAttribute_Text flagOff;
  flagOff.m_strValue = u"stored";
  EXPECT_EQ(flagOff.GetValue(), CString());
}

TEST(AttributeValue, DefinitionCopiesAreObjectsOfTheirOwn) {
  CEntityAttribute_Menu menu;
  menu.m_Head.ATTRIBUTE_NAME = u"材质";
  menu.MENU_ARRAY.Add(u"A");
  menu.MENU_ALLOWEDIT = 1;
  menu.SetValue(u"A");
  // CopyDefinition returns a new object of the same dynamic type carrying the settings but not the
  // value, so m_bHasValue is 0 although the source held "A".
  std::unique_ptr<CEntityAttribute> copy(menu.CopyDefinition());
  auto* m = dynamic_cast<CEntityAttribute_Menu*>(copy.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetName(), CString(u"材质"));
  EXPECT_EQ(m->MENU_ALLOWEDIT, 1);
  EXPECT_EQ(m->m_bHasValue, 0);
  // Adding to the source after copying leaves the copy at one item, so MENU_ARRAY is duplicated,
  // not shared.
  menu.MENU_ARRAY.Add(u"B");
  EXPECT_EQ(m->MENU_ARRAY.GetSize(), 1);

  CEntityAttribute_DateTime time;
  // TIME is set on the head of a DateTime object; the copy keeps both that type and DATE_FORMAT.
  time.m_Head.ATTRIBUTE_TYPE = ATTRIBUTE_TYPE_TIME;
  time.DATE_FORMAT = 1;
  std::unique_ptr<CEntityAttribute> t(time.CopyDefinition());
  EXPECT_EQ(t->GetType(), ATTRIBUTE_TYPE_TIME);
  EXPECT_EQ(dynamic_cast<CEntityAttribute_DateTime*>(t.get())->DATE_FORMAT, 1);

  CEntityAttribute_StepRelationShipMenu c;
  // StepMenuItem fields are parent, text and level; index 4 is the fifth and last step title,
  // which the copy keeps.
  c.m_Items.Add(StepMenuItem{u"", u"湖北", 1});
  c.STEPRELATIONSHIPMENU_STEPTITLE[4] = u"五";
  std::unique_ptr<CEntityAttribute> cc(c.CopyDefinition());
  auto* ccc = dynamic_cast<CEntityAttribute_StepRelationShipMenu*>(cc.get());
  ASSERT_NE(ccc, nullptr);
  EXPECT_EQ(ccc->m_Items.GetSize(), 1);
  EXPECT_EQ(ccc->STEPRELATIONSHIPMENU_STEPTITLE[4], CString(u"五"));
}
