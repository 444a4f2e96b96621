// The rows of attribute entry built from the attributes' settings, driven
// at both screens: presets by kind and mode, labels and entry flags, the
// stacking of rows and the scroll range, the cascaded list, and the photo
// row's two buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/InputDlg.h"
#include "common/KeyboardExchange.h"
#include "common/SelectFileDlg.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_Attribute_PartDlg.h"
#include "gis/GisSupport.h"
#include "giscollect/CollectSupport.h"
#include "platform/Time.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "record/CameraDlg.h"
#include "res/EntityDialogs.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using giscollect::CollectTest;
using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

// Fixture for attribute entry rows, run once per screen size given by the suite's parameter pairs.
// Its helpers open the entry dialog on a feature, find an attribute's row window, and read a row
// control's text or list choice.
class RowsTest : public CollectTest {
 protected:
  // Attribute entry on the feature in the mode; act runs while it is open
  // and the dialog is then left with "取消" (new) or closed (update).
  INT_PTR Open(CEntity& feature, int mode, const std::function<void(CEntity_AttributeDlg&)>& act) {
    // The handler is queued before the run because RunEntityAttributeDlg blocks until the dialog
    // ends. A failed ASSERT inside act only returns from act, so EndDialog still runs and the run
    // still returns.
    uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& d) {
      act(d);
      d.EndDialog(IDCANCEL);
    });
    return RunEntityAttributeDlg(&feature, mode, nullptr);
  }
  // dynamic_cast gives null when the attribute has no editor or its editor is not a row dialog.
  // Only PresetsByKindAndMode checks for null; the other tests use the result directly.
  static CWnd* Row(CEntityAttribute* a) { return dynamic_cast<CEntity_Attribute_RowDlg*>(a->GetEditor()); }
  // GetDlgItem's result is not checked, so the id must name a child of the row.
  static CString TextOf(CWnd* w, int id) {
    CString s;
    w->GetDlgItem(id)->GetWindowText(s);
    return s;
  }
  // Gives an empty string when nothing is selected (GetCurSel below 0). An expected "" therefore
  // passes both with no selection and with an empty item selected.
  static CString ListChoice(CWnd* w, int id) {
    auto* box = static_cast<CComboBox*>(w->GetDlgItem(id));
    CString s;
    if (box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), s);
    return s;
  }
  template <class T>
  static T* Add(CEntity& e, const char16_t* name, int type) {
    // The static_cast trusts that type matches T, so each caller passes the type code of the class
    // it names. The attribute is appended, so rows keep the order of the Add calls.
    auto* a = static_cast<T*>(CEntityAttribute::CreateByType(type));
    a->m_Head.ATTRIBUTE_NAME = name;
    e.m_Attributes.Add(a);
    return a;
  }
};

// Each case builds a fresh feature holding one attribute, opens entry in mode 0 (new) or 1
// (update), and reads one control of that row.
TEST_P(RowsTest, PresetsByKindAndMode) {
  struct Case {
    const char* what;
    int mode;
    std::function<CEntityAttribute*(CEntity&)> make;
    int control;
    const char16_t* shown;
  };
  // The maker captures by copy because it runs later in the loop, after number has returned.
  // Worked case: 12.5 plus step 1.0 is 13.5, shown with 3 decimal digits as "13.500". The stored
  // "12.5" and the default "2.5" are expected as written, not reformatted.
  auto number = [](const char16_t* value, int autoIncrease) {
    return [=](CEntity& e) {
      auto* a = Add<CEntityAttribute_Numeric>(e, u"高", ATTRIBUTE_TYPE_NUMERIC);
      a->NUMERIC_AUTOINCREASE = autoIncrease;
      a->NUMERIC_AUTOINCREASE_SETP = 1.0;
      a->NUMERIC_DECIMALDIGITS = 3;
      a->NUMERIC_USEDEFAULT = 1;
      a->NUMERIC_DEFAULT = 2.5;
      if (value) a->SetValue(value);
      return a;
    };
  };
  // The case expects "P009" to become "P010" in new mode, with the digits keeping their width of
  // three. Without a value, the default "T-1" is shown unchanged.
  auto text = [](const char16_t* value) {
    return [=](CEntity& e) {
      auto* a = Add<CEntityAttribute_Text>(e, u"号", ATTRIBUTE_TYPE_TEXT);
      a->TEXT_AUTOINCREASE = 1;
      a->TEXT_AUTOINCREASE_SETP = 1;
      a->TEXT_USEDEFAULT = 1;
      a->TEXT_DEFAULT = u"T-1";
      if (value) a->SetValue(value);
      return a;
    };
  };
  // The default is not itself an item. Read as the list's choice, it shows "水泥杆" in both modes.
  // Read from the editable control, it shows "水泥" as typed. Without the default, the stored "木头"
  // is chosen.
  auto menu = [](int useDefault, int allowEdit) {
    return [=](CEntity& e) {
      auto* a = Add<CEntityAttribute_Menu>(e, u"材质", ATTRIBUTE_TYPE_MENU);
      for (const char16_t* item : {u"水泥杆", u"木头", u"钢管"}) a->MENU_ARRAY.Add(item);
      a->MENU_DEFAULT = u"水泥";  // a prefix of the first entry
      a->MENU_USEDEFAULT = useDefault;
      a->MENU_ALLOWEDIT = allowEdit;
      a->SetValue(u"木头");
      return a;
    };
  };
  // With a value the separator row shows the value; with none it falls back to the attribute's
  // name.
  auto separator = [](const char16_t* value) {
    return [=](CEntity& e) {
      auto* a = Add<CEntityAttribute_Separator>(e, u"基本", ATTRIBUTE_TYPE_SEPARATOR);
      if (value) a->SetValue(value);
      return a;
    };
  };
  const std::vector<Case> cases = {
      {"number auto-increased for a new feature", 0, number(u"12.5", 1), 1018, u"13.500"},
      {"number unchanged in update mode", 1, number(u"12.5", 1), 1018, u"12.5"},
      {"number without auto-increase", 0, number(u"12.5", 0), 1018, u"12.5"},
      {"number default without a value", 0, number(nullptr, 1), 1018, u"2.5"},
      {"text's next name", 0, text(u"P009"), 1018, u"P010"},
      {"text unchanged in update mode", 1, text(u"P009"), 1018, u"P009"},
      {"text default without a value", 0, text(nullptr), 1018, u"T-1"},
      {"list default for a new feature", 0, menu(1, 0), 1122, u"水泥杆"},
      {"list default in update mode", 1, menu(1, 0), 1122, u"水泥杆"},
      {"list value without the default", 0, menu(0, 0), 1122, u"木头"},
      {"editable list default", 1, menu(1, 1), 1114, u"水泥"},
      {"separator's value", 0, separator(u"电力"), 1084, u"电力"},
      {"separator's name", 0, separator(nullptr), 1084, u"基本"},
  };
  // A new CEntity per case keeps attributes from piling up across cases. SCOPED_TRACE tags each
  // failure with the case's text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEntity feature;
    feature.m_Head.EntityName = u"杆";
    CEntityAttribute* a = c.make(feature);
    CString shown;
    Open(feature, c.mode, [&](CEntity_AttributeDlg&) {
      CWnd* row = Row(a);
      ASSERT_NE(row, nullptr);
      // Control 1122 is read as a list selection, every other control as window text.
      shown = c.control == 1122 ? ListChoice(row, 1122) : TextOf(row, c.control);
    });
    // If the ASSERT above fails, shown stays empty and this check fails as well.
    EXPECT_EQ(shown, CString(c.shown));
  }
}

// Attribute entry opens with no keyboard in front: a row's boxes take no
// focus when the row is created, although a box that got it would open its
// keyboard, the first one in the dialog even as the dialog opens.
TEST_P(RowsTest, TextAndNumberRowsOpenWithoutAKeyboard) {
  CEntity feature;
  feature.m_Head.EntityName = u"杆";
  Add<CEntityAttribute_Text>(feature, u"号", ATTRIBUTE_TYPE_TEXT);
  Add<CEntityAttribute_Numeric>(feature, u"高", ATTRIBUTE_TYPE_NUMERIC);
  uitest::KeepOpeningKeyboard keep;
  // Each keyboard that opens is cancelled, so none can hold up the dialog. The watch also counts
  // openings for the final check.
  uitest::KeyboardWatch watch([](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); });
  // Starts true so that the check fails if act never runs.
  bool opening = true;
  // The same feature is opened once in each mode.
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Open(feature, mode, [&](CEntity_AttributeDlg&) { opening = OpeningKeyboard() != nullptr; });
    EXPECT_FALSE(opening) << "a keyboard stands in front of attribute entry";
  }
  EXPECT_EQ(watch.Openings(), 0);
}

// In mode 0 the create flags apply. Flag 1 adds "(必填)" after the label, and flag 2 disables the
// row without the mark. In mode 1 the update flags apply: Name shows no mark, and Locked is marked
// and enabled.
TEST_P(RowsTest, LabelsFollowTheModesEntryFlag) {
  CEntity feature;
  auto* name = Add<CEntityAttribute_Numeric>(feature, u"Name", ATTRIBUTE_TYPE_NUMERIC);
  name->NUMERIC_UNIT = u"m";
  name->m_Head.ATTRIBUTE_ENTER_CREATE = 1;
  auto* locked = Add<CEntityAttribute_Text>(feature, u"Locked", ATTRIBUTE_TYPE_TEXT);
  locked->m_Head.ATTRIBUTE_ENTER_CREATE = 2;
  locked->m_Head.ATTRIBUTE_ENTER_UPDATE = 1;
  auto* sep = Add<CEntityAttribute_Separator>(feature, u"Sep", ATTRIBUTE_TYPE_SEPARATOR);
  sep->m_Head.ATTRIBUTE_ENTER_CREATE = 2;
  Open(feature, 0, [&](CEntity_AttributeDlg&) {
    // Label format as checked: name, the unit in parentheses, a colon, then the mark. Separators
    // get no colon.
    EXPECT_EQ(TextOf(Row(name), 1084), CString(u"Name(m):(必填)"));
    EXPECT_EQ(TextOf(Row(locked), 1084), CString(u"Locked:"));
    EXPECT_FALSE(Row(locked)->IsWindowEnabled());
    EXPECT_FALSE(Row(sep)->IsWindowEnabled());
    EXPECT_EQ(TextOf(Row(sep), 1084), CString(u"Sep"));
    // A disabled row's value still reaches the attribute.
    Row(locked)->GetDlgItem(1018)->SetWindowText(u"kept");
    EXPECT_TRUE(locked->UpdateValue());
    EXPECT_EQ(locked->GetValue(), CString(u"kept"));
  });
  Open(feature, 1, [&](CEntity_AttributeDlg&) {
    EXPECT_EQ(TextOf(Row(name), 1084), CString(u"Name(m):"));
    EXPECT_EQ(TextOf(Row(locked), 1084), CString(u"Locked:(必填)"));
    EXPECT_TRUE(Row(locked)->IsWindowEnabled());
  });
}

// Creation mode shows the stored moment as long as the create auto-get is 0; the ".75" second
// fraction is dropped, so seconds read 12. Update mode with auto-get 1 shows the local clock.
TEST_P(RowsTest, DateAndTimeShowAValidMomentOrTheClock) {
  CEntity feature;
  auto* date = Add<CEntityAttribute_DateTime>(feature, u"日期", ATTRIBUTE_TYPE_DATE);
  date->DATE_AUTOGET_CREATE = 0;
  date->DATE_AUTOGET_UPDATE = 1;
  date->SetValue(u"2024-03-09 10:11:12.75");
  auto* bad = Add<CEntityAttribute_DateTime>(feature, u"时间", ATTRIBUTE_TYPE_TIME);
  bad->DATE_AUTOGET_CREATE = 0;
  bad->SetValue(u"2024-02-30 25:00:00");
  auto picker = [](CEntityAttribute* a) {
    SYSTEMTIME t{};
    // The picker is child 1017 of the row. GetTime fills t, which starts zeroed.
    static_cast<CDateTimeCtrl*>(Row(a)->GetDlgItem(1017))->GetTime(&t);
    return t;
  };
  SYSTEMTIME before{};
  // Taken before the dialog opens, so mode 1's clock reading can be compared with it.
  GetLocalTime(&before);
  Open(feature, 0, [&](CEntity_AttributeDlg&) {
    const SYSTEMTIME t = picker(date);
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 3);
    EXPECT_EQ(t.wDay, 9);
    EXPECT_EQ(t.wHour, 10);
    EXPECT_EQ(t.wMinute, 11);
    EXPECT_EQ(t.wSecond, 12);
    // An impossible moment leaves the picker at its own start.
    EXPECT_NE(picker(bad).wMonth == 2 && picker(bad).wDay == 30, true);
  });
  Open(feature, 1, [&](CEntity_AttributeDlg&) {
    const SYSTEMTIME t = picker(date);
    EXPECT_EQ(t.wYear, before.wYear) << "update mode takes the clock";
    EXPECT_EQ(t.wDay, before.wDay);
  });
}

// Rows of 40, 40, 130 and 40 pixels in a host 200 pixels high: the third
// starts at 80 < 150 and shows, the fourth would start at 210.
TEST_P(RowsTest, RowsStackWhileTheyStartAboveTheBottomMargin) {
  CEntity feature;
  for (const char16_t* n : {u"a", u"b", u"c", u"d"}) Add<CEntityAttribute_Text>(feature, n, ATTRIBUTE_TYPE_TEXT);
  // Rows are built on a stand-alone host, not through Open.
  view_->ShowWindow(SW_SHOWNA);  // the host's parent, so that shown rows are visible
  CEntity_Attribute_PartDlg host;
  host.m_pEntity = &feature;
  ASSERT_TRUE(host.Create(IDD_ENTITY_ATTRIBUTE_PART, view_.get()));
  // A width of 118 gives rows 108 wide, 10 less than the host, as checked below.
  host.SetWindowPos(nullptr, 0, 0, 118, 200, SWP_NOZORDER);
  host.ShowWindow(SW_SHOW);
  // Heights are set after BuildRows and before LayoutRows, so these are the values that get
  // stacked.
  host.BuildRows();
  const int heights[4] = {40, 40, 130, 40};
  for (int i = 0; i < 4; ++i) feature.m_Attributes[i]->m_nRowHeight = heights[i];
  host.LayoutRows(0);
  std::vector<bool> shown;
  for (int i = 0; i < 4; ++i) shown.push_back(Row(feature.m_Attributes[i])->IsWindowVisible());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));
  CRect third;
  Row(feature.m_Attributes[2])->GetWindowRect(&third);
  host.ScreenToClient(&third);
  EXPECT_EQ(third.top, 80);
  EXPECT_EQ(third.Height(), 130);
  EXPECT_EQ(third.Width(), 108);
  // Starting the layout at the fourth row hides the rows before it.
  host.LayoutRows(3);
  EXPECT_FALSE(Row(feature.m_Attributes[0])->IsWindowVisible());
  EXPECT_TRUE(Row(feature.m_Attributes[3])->IsWindowVisible());
  // The host lives on the stack, so its window is destroyed before the host goes out of scope.
  host.DestroyWindow();
}

// Four rows of 40 in a client area 100 high: the last two fit, the range is
// 0 to 2; line down at the end and line up at 0 change nothing.
TEST_P(RowsTest, ScrollRangeCountsTheTrailingRowsThatFit) {
  CEntity feature;
  for (const char16_t* n : {u"a", u"b", u"c", u"d"}) {
    Add<CEntityAttribute_Text>(feature, n, ATTRIBUTE_TYPE_TEXT)->m_nRowHeight = 40;
  }
  Open(feature, 0, [&](CEntity_AttributeDlg& d) {
    CRect window, client;
    d.GetWindowRect(&window);
    d.GetClientRect(&client);
    // Window height minus client height is the frame. Adding 100 makes the client area exactly 100
    // high.
    d.SetWindowPos(nullptr, 0, 0, window.Width(), 100 + window.Height() - client.Height(), SWP_NOZORDER | SWP_NOMOVE);
    // Run again so that the scroll range reflects the new size.
    d.InitRows();
    int low = -1, high = -1;
    d.m_scrollBar.GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2);
    auto scroll = [&](UINT code) { d.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0); };
    auto firstShown = [&] {
      for (int i = 0; i < 4; ++i)
        if (Row(feature.m_Attributes[i])->IsWindowVisible()) return i;
      return -1;
    };
    scroll(SB_LINEUP);
    EXPECT_EQ(d.m_scrollBar.GetScrollPos(), 0);
    EXPECT_EQ(firstShown(), 0);
    // Moves 0 to 1, 1 to 2, then stays at 2, the top of the range.
    for (int i = 0; i < 3; ++i) scroll(SB_LINEDOWN);
    EXPECT_EQ(d.m_scrollBar.GetScrollPos(), 2);
    EXPECT_EQ(firstShown(), 2);
    // The test expects page up at position 2 to leave the position at 2.
    scroll(SB_PAGEUP);
    EXPECT_EQ(d.m_scrollBar.GetScrollPos(), 2);
    // SB_THUMBPOSITION carries the position in the high word, here 1, so the second row becomes
    // the first one shown.
    d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
    EXPECT_EQ(firstShown(), 1);
  });
  // All rows lower than the client area together: nothing to scroll.
  CEntity small;
  Add<CEntityAttribute_Text>(small, u"a", ATTRIBUTE_TYPE_TEXT)->m_nRowHeight = 40;
  Open(small, 0, [&](CEntity_AttributeDlg& d) {
    int low = -1, high = -1;
    d.m_scrollBar.GetScrollRange(&low, &high);
    EXPECT_EQ(high, 0);
  });
}

TEST_P(RowsTest, CascadedListFillsStepsAndKeepsChoicesAcrossScrolling) {
  CEntity* pole = Type(u"电杆");
  ASSERT_NE(pole, nullptr);
  CEntityAttribute* place = pole->m_Attributes[7];
  ASSERT_EQ(place->GetType(), ATTRIBUTE_TYPE_STEPMENU);
  // Each step is "[choice]<label>"; this value fills five steps and sets choices in the first two.
  place->SetValue(u"[湖北]<省>[武汉]<市>[]<>[]<>[]<>");
  const int h = 40 * g_ScreenMetrics[2];
  // The dialog is opened twice to show that a second build gives the same row height and lists.
  for (int opening = 0; opening < 2; ++opening) {
    Open(*pole, 0, [&](CEntity_AttributeDlg& d) {
      EXPECT_EQ(place->m_nRowHeight, 2 * h + 10) << "three steps, opening " << opening;
      CWnd* row = Row(place);
      // Brought into view: the row lies below the first screenful.
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
      ASSERT_TRUE(row->IsWindowVisible());
      EXPECT_EQ(ListChoice(row, 1084), CString(u"湖北"));
      EXPECT_EQ(ListChoice(row, 1086), CString(u"武汉"));
      // The third step has no choice yet and exactly one item.
      EXPECT_EQ(ListChoice(row, 1088), CString(u""));
      EXPECT_EQ(static_cast<CComboBox*>(row->GetDlgItem(1088))->GetCount(), 1);
      EXPECT_TRUE(row->GetDlgItem(1088)->IsWindowVisible());
      EXPECT_FALSE(row->GetDlgItem(1090)->IsWindowVisible()) << "only three steps";
      EXPECT_FALSE(row->GetDlgItem(1083)->IsWindowVisible()) << "lists, not edit boxes";
      EXPECT_EQ(TextOf(row, 1101), CString(u"市"));
      // Chosen, then scrolled away and back before being taken.
      uitest::ChooseCombo(row, 1088, 0);
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
      EXPECT_TRUE(row->IsWindowVisible());
      EXPECT_EQ(ListChoice(row, 1088), CString(u"洪山"));
      // A new choice in step 1 refills the steps below it.
      uitest::ChooseCombo(row, 1084, 0);
      EXPECT_EQ(static_cast<CComboBox*>(row->GetDlgItem(1086))->GetCount(), 1);
      // After the new choice in step 1, the expected value has an empty third choice followed by
      // the label "区".
      EXPECT_TRUE(place->UpdateValue());
      EXPECT_EQ(place->GetValue(), CString(u"[湖北]<省>[武汉]<市>[]<区>[]<>[]<>"));
    });
  }
}

TEST_P(RowsTest, CascadedValueTextSplitsInBothForms) {
  CEntity* pole = Type(u"电杆");
  CEntityAttribute* place = pole->m_Attributes[7];
  struct Case {
    const char16_t* value;
    const char16_t* step1;
    const char16_t* step2;
  };
  // Values are read both without labels ("[a][b][c]") and with them ("[a]<l>[b]<l>"). Text without
  // brackets, or with an unclosed one, sets no step.
  for (const Case& c : {Case{u"[湖北][武汉][洪山]", u"湖北", u"武汉"}, Case{u"[湖北]<省>[武汉]<市>", u"湖北", u"武汉"},
                        Case{u"湖北", u"", u""}, Case{u"[湖北", u"", u""}}) {
    SCOPED_TRACE(CString(c.value).ToUtf8());
    // Set before Open, because the row reads the value as the dialog builds it.
    place->SetValue(c.value);
    Open(*pole, 0, [&](CEntity_AttributeDlg&) {
      EXPECT_EQ(ListChoice(Row(place), 1084), CString(c.step1));
      EXPECT_EQ(ListChoice(Row(place), 1086), CString(c.step2));
    });
  }
}

TEST_P(RowsTest, PhotosAreListedOnlyWhenCopiedOrTaken) {
  CEntity* pole = Type(u"电杆");
  CEntityAttribute* photo = pole->m_Attributes[5];
  ASSERT_EQ(photo->GetType(), ATTRIBUTE_TYPE_FILE);
  // Card holds the two files to pick. The picture folder already holds an a.jpg whose contents
  // must survive.
  fs::create_directories(Host("Card"));
  std::ofstream(Host("Card/a.jpg")) << "new a";
  std::ofstream(Host("Card/b.jpg")) << "new b";
  std::ofstream(Host("Proj/Data/Picture/a.jpg")) << "old a";
  // The file picker's answer is queued before the click that opens it.
  auto browse = [&](CWnd* row, const char16_t* path) {
    uitest::OnNextDialog<CSelectFileDlg>([path](CSelectFileDlg& s) {
      s.m_strPath = path;
      s.EndDialog(IDOK);
    });
    uitest::Click(row, 1127);
  };
  // The camera dialog takes its source from this variable; it is removed after the dialog closes.
  setenv("SUITE_CAMERA_SOURCE", "videotestsrc pattern=smpte", 1);
  Open(*pole, 0, [&](CEntity_AttributeDlg&) {
    CWnd* row = Row(photo);
    browse(row, u"\\Card\\a.jpg");
    EXPECT_EQ(TextOf(row, 1018), CString(u"")) << "an existing photo of that name stays and is not listed";
    browse(row, u"\\Card\\b.jpg");
    EXPECT_EQ(TextOf(row, 1018), CString(u"b.jpg;"));
    // Sleep and shutter are replaced with no-ops. The command is sent only once the preview has a
    // frame, waiting up to 10000.
    uitest::OnNextDialog<CCameraDlg>([](CCameraDlg& cam) {
      cam.m_Capture.m_Sleep = [](int) {};
      cam.m_Capture.m_PlayShutter = [] {};
      uitest::PumpUntil([&] { return cam.m_wndPreview.HasFrame(); }, 10000);
      cam.SendMessage(WM_COMMAND, 32906, 0);
    });
    uitest::Click(row, 1085);
    const CString list = TextOf(row, 1018);
    // The taken photo's name starts with "电杆" and follows straight after "b.jpg;", and the list
    // still ends with ";".
    EXPECT_TRUE(list.Find(u"b.jpg;电杆") == 0) << list.ToUtf8();
    EXPECT_EQ(list.Right(5), CString(u".jpg;"));
  });
  unsetenv("SUITE_CAMERA_SOURCE");
  // a.jpg keeps its old contents; b.jpg was copied from the card.
  EXPECT_EQ(gistest::ReadBytes(Host("Proj/Data/Picture/a.jpg")), "old a");
  EXPECT_EQ(gistest::ReadBytes(Host("Proj/Data/Picture/b.jpg")), "new b");
  bool taken = false;
  for (const auto& e : fs::directory_iterator(Host("Proj/Data/Picture")))
    taken = taken || e.path().filename().string().rfind("电杆", 0) == 0;
  EXPECT_TRUE(taken) << "the camera's photo is in the project's picture folder";
}

// Two screen sizes; each instance is named after its first number, 480 or 240.
INSTANTIATE_TEST_SUITE_P(Screens, RowsTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
