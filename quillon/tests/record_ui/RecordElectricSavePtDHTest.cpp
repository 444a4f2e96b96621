// The DH power-line form: its five lists, the layout by point type and
// index, the two- and three-point features carried across openings through
// the frame, the checks, the codes taken from the item texts and the fields
// each type clears.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <set>
#include <vector>

#include "RecordUiSupport.h"
#include "common/NameCheck.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/KeyboardTyping.h"
#include "record/RecordElectricSavePtDHDlg.h"
#include "shell/DialogPorts.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using D = CRecordElectricSavePtDHDlg;

// The fields whose enabling the point type and index decide.
const int kFieldIds[] = {1020, 1021, 1022, 1023, 1013, 1024, 1029, 1030};

// Assumes the control at id is a combo box; the cast is not checked.
CComboBox& Combo(CWnd* d, int id) { return *static_cast<CComboBox*>(d->GetDlgItem(id)); }

// Collects which of kFieldIds are enabled, so tests compare whole sets and any extra enabled field
// makes them fail.
std::set<int> EnabledFields(CWnd* d) {
  std::set<int> on;
  for (int id : kFieldIds)
    if (d->GetDlgItem(id)->IsWindowEnabled()) on.insert(id);
  return on;
}

std::set<int> VisibleRadios(CWnd* d) {
  std::set<int> on;
  for (int id : {1017, 1018, 1019})
    if (recui::Visible(d, id)) on.insert(id);
  return on;
}

// Returns the checked id among 1017 to 1019, or 0 when none is checked.
int CheckedRadio(CWnd* d) { return d->GetCheckedRadioButton(1017, 1019); }

// The index radios are tapped, which checks them as well.
void TapRadio(CWnd* d, int id) { uitest::Tap(d->GetDlgItem(id)->GetWidget()); }

// Taps a box and types the text on the keyboard that opens; true once the
// keyboard has closed and the form is in front again.
bool TypeInto(CWnd* d, int id, const std::u16string& text) {
  // Counts keyboards: only the first one gets the text.
  bool typed = false;
  uitest::KeyboardWatch watch([&](CInputDlg* kb) {
    if (typed) {  // a second keyboard would be a fault: sent away so the test ends
      uitest::Click(kb, IDCANCEL);
      return;
    }
    receivertest::TypeOnKeyboard(*kb, text);
    typed = true;
  });
  // A tap as the window system delivers it: a spontaneous press gives the focus.
  QTest::mouseClick(d->GetDlgItem(id)->GetWidget(), Qt::LeftButton);
  // Waits up to 3000 ms until the text has been typed, no keyboard is active and the form is the
  // active window again. It returns false on timeout, so the caller's EXPECT_TRUE reports the
  // failure.
  return uitest::PumpUntil([&] { return typed && !uitest::ActiveKeyboard() && CWnd::GetActiveWindow() == d; }, 3000);
}

// Each test starts with no pending feature in the frame and last names J4, Z9 and 120. Types 0 and
// 1 open on J4 and Z9, and the other types open on 120.
class RecordSavePtDHTest : public recui::RecordUiTest {
 protected:
  void SetUp() override {
    recui::RecordUiTest::SetUp();
    // The pending feature lives in the frame. Without this clear, a feature left pending by an
    // earlier test would decide which type and point the form opens on.
    frame_->m_ElectricPending.Clear();
    request_.LastNames.szJname = u"J4";
    request_.LastNames.szZname = u"Z9";
    request_.LastNames.szFname = u"120";
  }
  // One store: act fills the opened dialog and ends it.
  INT_PTR Store(const std::function<void(D&)>& act) {
    // The handler runs inside the form's modal loop. act must end the form, or the port call does
    // not return.
    uitest::OnNextDialog<D>(act);
    // request_ carries the last names in and brings Type, Index, Name and Record out, and it
    // persists across every Store in a test.
    return RunRecordElectricSavePtDHDlg(request_);
  }
  std::string Shot(const std::string& what) const { return "record_save_dh_30272_" + what + Tag(); }

  ElectricDHStoreRequest request_;
};

// Plain TEST: the code parsers need no screen.
TEST(DHCodes, NumbersAreTakenFromTheItemTexts) {
  // Each case pairs an item text with its leading number and its bracketed number, 0 when there is
  // none. For example, "30---220V" gives 30 and 0. "(耕地)菜地(994)" gives 994, because the first
  // brackets hold no number. "单笔实线(0)" and the empty text give 0 for both.
  const struct {
    const char16_t* item;
    int leading, bracket;
  } cases[] = {
      {u"30---220V", 30, 0},
      {u"89---跨行树", 89, 0},
      {u"方形支柱(架)、墩(175)", 0, 175},
      {u"燃料库(煤气)(249)", 0, 249},
      {u"(耕地)菜地(994)", 0, 994},
      {u"单笔实线(0)", 0, 0},
      {u"------------------------", 0, 0},
      {u"公路(184)", 0, 184},
      {u"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DHLeadingCode(c.item), c.leading);
    EXPECT_EQ(DHBracketCode(c.item), c.bracket);
  }
}

TEST_P(RecordSavePtDHTest, ListsDefaultsAndALayoutPerPointType) {
  // Turned on first so the test can see the open form turn it off.
  frame_->m_bHotkeyEnable = TRUE;
  ASSERT_EQ(Store([&](D& d) {
              EXPECT_FALSE(frame_->m_bHotkeyEnable) << "hot keys are off while the form is open";
              EXPECT_FALSE(d.GetStyle() & WS_CAPTION);
              // Each list's length and the items that mark its ends and groups.
              const struct {
                int id, count, index;
                const char16_t* item;
              } lists[] = {
                  {1015, 7, 6, u"3点测房"},
                  {1020, 45, 44, u"89---跨行树"},
                  {1021, 41, 40, u"41--[MT]"},
                  {1029, 44, 14, u"房屋(201)"},
                  {1029, 44, 21, u"塘(1000)"},
                  {1030, 80, 27, u"------------------------"},
                  {1030, 80, 48, u"------------------------"},
                  {1030, 80, 79, u"花圃(998)"},
              };
              for (const auto& l : lists) {
                CString item;
                EXPECT_EQ(Combo(&d, l.id).GetCount(), l.count) << l.id;
                Combo(&d, l.id).GetLBText(l.index, item);
                EXPECT_EQ(item, CString(l.item)) << l.id << " " << l.index;
              }
              // Every item carries its number: pole types count from 1, the
              // crossings rise, and only the separators and 单笔实线 give 0.
              auto items = [&](int id) {
                std::vector<CString> out(Combo(&d, id).GetCount());
                for (size_t i = 0; i < out.size(); ++i) Combo(&d, id).GetLBText(static_cast<int>(i), out[i]);
                return out;
              };
              const auto poles = items(1021);
              // Item i of the pole types carries leading code i+1, so the 41 items end at
              // "41--[MT]".
              for (size_t i = 0; i < poles.size(); ++i) EXPECT_EQ(DHLeadingCode(poles[i]), static_cast<int>(i) + 1);
              const auto crossings = items(1020);
              // Crossing codes rise strictly from each item to the next.
              for (size_t i = 1; i < crossings.size(); ++i)
                EXPECT_GT(DHLeadingCode(crossings[i]), DHLeadingCode(crossings[i - 1])) << i;
              const auto zeros = [](const std::vector<CString>& list) {
                return std::count_if(list.begin(), list.end(), [](const CString& t) { return DHBracketCode(t) == 0; });
              };
              // In 1030 the two zero items are the separators at indices 27 and 48 checked above.
              EXPECT_EQ(zeros(items(1030)), 2);
              EXPECT_EQ(zeros(items(1029)), 1);
              // An auxiliary point first, its name the last auxiliary name.
              EXPECT_EQ(uitest::ComboText(&d, 1015), CString(u"辅助点"));
              EXPECT_EQ(recui::Text(&d, 1016), CString(u"120"));
              EXPECT_EQ(recui::Text(&d, 1023), CString(u"90"));
              EXPECT_EQ(recui::Text(&d, 1024), CString(u"0"));
              // Walks all seven point types on one form, only for screenshots.
              for (int type = 0; type < 7; ++type) {
                uitest::ChooseCombo(&d, 1015, type);
                uitest::SaveScreenshot(&d, Shot("type" + std::to_string(type)));
              }
              uitest::Click(&d, IDCANCEL);
            }),
            IDCANCEL);
}

TEST_P(RecordSavePtDHTest, FieldsFollowThePointTypeAndIndex) {
  const std::set<int> all(std::begin(kFieldIds), std::end(kFieldIds));
  const struct {
    int type;
    const char16_t* name;
    std::set<int> enabled;
    std::set<int> radios;
    bool pointCodeShown;
  } cases[] = {
      {0, u"J4", {1020, 1021, 1022, 1023, 1013, 1024, 1029}, {}, false},
      {1, u"Z9", {1020, 1021, 1022, 1023, 1013, 1024, 1029}, {}, false},
      {2, u"120", {1030}, {}, true},
      {3, u"120", {1020, 1021, 1022, 1023, 1013, 1030}, {}, false},
      {4, u"120", {1022, 1023, 1013, 1024, 1029, 1030}, {}, false},
      {5, u"120", {1030}, {1017, 1018}, false},
      {6, u"120", {}, {1017, 1018, 1019}, false},
  };
  Store([&](D& d) {
    for (const auto& c : cases) {
      // The types are chosen in turn on one form, so each case also covers switching from the
      // previous type.
      uitest::ChooseCombo(&d, 1015, c.type);
      EXPECT_EQ(EnabledFields(&d), c.enabled) << "type " << c.type;
      EXPECT_EQ(VisibleRadios(&d), c.radios) << "type " << c.type;
      EXPECT_EQ(recui::Visible(&d, 1030), c.pointCodeShown) << "type " << c.type;
      EXPECT_EQ(recui::Visible(&d, 1028), c.pointCodeShown) << "type " << c.type;
      EXPECT_NE(recui::Visible(&d, 1029), c.pointCodeShown) << "type " << c.type;
      EXPECT_NE(recui::Visible(&d, 1027), c.pointCodeShown) << "type " << c.type;
      EXPECT_EQ(recui::Text(&d, 1016), CString(c.name)) << "type " << c.type;
      if (!c.radios.empty()) {
        // Types 5 and 6 are the only ones with index radios. Switching to them always resets to
        // the first radio.
        EXPECT_EQ(CheckedRadio(&d), 1017) << "a new type starts at its first point";
      }
    }
    // Type 6 is a house: the line code is fixed to it.
    EXPECT_EQ(uitest::ComboText(&d, 1029), CString(u"房屋(201)"));
    // The third house point enables only the height field 1022.
    TapRadio(&d, 1019);
    EXPECT_EQ(EnabledFields(&d), (std::set<int>{1022}));
    uitest::ChooseCombo(&d, 1015, 5);
    TapRadio(&d, 1018);
    EXPECT_EQ(EnabledFields(&d), (std::set<int>{1022, 1023, 1013, 1029, 1030}));
    TapRadio(&d, 1017);
    // Back to type 5: its first point enables only the point code 1030.
    EXPECT_EQ(EnabledFields(&d), (std::set<int>{1030}));
    uitest::Click(&d, IDCANCEL);
  });
}

TEST_P(RecordSavePtDHTest, LengthLabelsFollowTheLineCode) {
  const struct {
    int type, code;
    const char16_t *length, *width;
  } cases[] = {
      {4, 14, u"房长", u"房宽"}, {4, 19, u"房长", u"房宽"}, {5, 16, u"房长", u"房宽"}, {4, 21, u"塘长", u"塘宽"},
      {4, 20, u"角度", u"宽度"}, {4, 0, u"角度", u"宽度"},  {3, 14, u"角度", u"宽度"}, {6, 14, u"房长", u"房宽"},
  };
  Store([&](D& d) {
    for (const auto& c : cases) {
      uitest::ChooseCombo(&d, 1015, c.type);
      if (c.type != 6) uitest::ChooseCombo(&d, 1029, c.code);
      EXPECT_EQ(recui::Text(&d, 1025), CString(c.length)) << c.type << " " << c.code;
      EXPECT_EQ(recui::Text(&d, 1026), CString(c.width)) << c.type << " " << c.code;
    }
    uitest::ChooseCombo(&d, 1015, 4);
    uitest::ChooseCombo(&d, 1029, 21);
    uitest::SaveScreenshot(&d, Shot("pond"));
    uitest::Click(&d, IDCANCEL);
  });
}

TEST_P(RecordSavePtDHTest, ATwoPointFeatureRunsOverTwoStores) {
  ASSERT_EQ(Store([&](D& d) {
              uitest::ChooseCombo(&d, 1015, 5);
              // Replaces the default auxiliary name, and the stored name becomes the new last
              // name.
              d.GetDlgItem(1016)->SetWindowText(u"121");
              uitest::Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(request_.Type, 5);
  EXPECT_EQ(request_.Index, 0);
  EXPECT_EQ(request_.LastNames.szFname, CString(u"121"));
  // The frame keeps the feature's type and next index, so the next opening continues the same
  // feature.
  const ElectricPendingFeature& pending = frame_->m_ElectricPending;
  EXPECT_TRUE(pending.bPending);
  EXPECT_EQ(pending.nType, 5);
  EXPECT_EQ(pending.nIndex, 0);
  // Sets the next name as a caller would after storing.
  request_.LastNames.szFname = u"122";
  ASSERT_EQ(Store([&](D& d) {
              EXPECT_EQ(uitest::ComboText(&d, 1015), CString(u"2点测路河塘房"));
              // The form reopens on type 5 at its second point, with that point's fields enabled.
              EXPECT_EQ(CheckedRadio(&d), 1018) << "the feature's second point";
              EXPECT_EQ(EnabledFields(&d), (std::set<int>{1022, 1023, 1013, 1029, 1030}));
              EXPECT_EQ(recui::Text(&d, 1016), CString(u"122"));
              d.GetDlgItem(1023)->SetWindowText(u"12.5");
              d.GetDlgItem(1022)->SetWindowText(u"1.2");
              // Index 21 is 塘(1000), which gives GouType 1000 and the item text as its note.
              uitest::ChooseCombo(&d, 1029, 21);
              uitest::SaveScreenshot(&d, Shot("second_point"));
              uitest::Click(&d, IDOK);
            }),
            IDOK);
  // The second point completes the feature and clears the pending state.
  EXPECT_FALSE(pending.bPending);
  EXPECT_EQ(request_.Record.Type, 5);
  EXPECT_EQ(request_.Record.Index, 1);
  EXPECT_EQ(request_.Record.GLAngleOrLength, CString(u"12.5"));
  EXPECT_EQ(request_.Record.AddHeight, 1.2);
  EXPECT_EQ(request_.Record.GouType, 1000);
  EXPECT_EQ(request_.Record.GouType_Note, CString(u"塘(1000)"));
  // The feature's names and the line's stakes are the caller's to fill.
  EXPECT_EQ(request_.Record.PtAfterSel, CString(u""));
  EXPECT_EQ(request_.Record.StartJ, CString(u""));
  EXPECT_EQ(request_.Record.GPS_ID, CString(u""));
  // With nothing pending the next form opens on its own default.
  Store([&](D& d) {
    EXPECT_EQ(uitest::ComboText(&d, 1015), CString(u"辅助点"));
    uitest::Click(&d, IDCANCEL);
  });
}

TEST_P(RecordSavePtDHTest, AHouseTakesThreeStoresTheLastWithOnlyItsHeight) {
  for (int point = 0; point < 3; ++point) {
    ASSERT_EQ(Store([&](D& d) {
                // The type is chosen only on the first store. Later openings continue the pending
                // house.
                if (point == 0) uitest::ChooseCombo(&d, 1015, 6);
                EXPECT_EQ(uitest::ComboText(&d, 1015), CString(u"3点测房")) << point;
                // The checked radio advances from 1017 to 1018 to 1019 with each store.
                EXPECT_EQ(CheckedRadio(&d), 1017 + point);
                EXPECT_EQ(EnabledFields(&d), point == 2 ? std::set<int>{1022} : std::set<int>{}) << point;
                if (point == 2) {
                  d.GetDlgItem(1022)->SetWindowText(u"3.4");
                  uitest::SaveScreenshot(&d, Shot("house_third"));
                }
                uitest::Click(&d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(request_.Index, point);
    // The house stays pending until its third store.
    EXPECT_EQ(bool(frame_->m_ElectricPending.bPending), point < 2) << point;
  }
  EXPECT_EQ(request_.Record.Type, 6);
  EXPECT_EQ(request_.Record.AddHeight, 3.4);
  // The house's line code is fixed, so GouType is 201 and the angle stays empty.
  EXPECT_EQ(request_.Record.GouType, 201);
  EXPECT_EQ(request_.Record.GLAngleOrLength, CString(u""));
}

TEST_P(RecordSavePtDHTest, ChecksKeepTheFormOpenWithTheirText) {
  const struct {
    int type;
    const char16_t *name, *angle, *width, *height;
    // The order of the checks shows in the cases. The angle is checked before the height, and the
    // height before the width. Width "1.5e3" is refused while "-1.5" and "+2." pass. Auxiliary
    // names must be digits only, but an empty name is accepted. J and Z names share the
    // invalid-name text.
    const char16_t* refusal;  // null: stored
  } cases[] = {
      {4, u"7", u"", u"2", u"1", u"请输入跨越角|房长|塘长!"},
      {3, u"7", u"", u"0", u"1", u"请输入跨越角|房长|塘长!"},
      {3, u"7", u"80", u"0", u"0", u"请输入量高!"},
      {4, u"7", u"80", u"", u"1", u"宽度值不能为空!"},
      {4, u"7", u"80", u"1.5e3", u"1", u"宽度值包含非法字符!"},
      {4, u"7", u"80", u"-1.5", u"1", nullptr},
      {4, u"7", u"80", u"+2.", u"1", nullptr},
      {2, u"12a", u"90", u"0", u"0", u"辅助点名不能包含非阿拉伯数字"},
      {5, u"1 2", u"90", u"0", u"0", u"辅助点名不能包含非阿拉伯数字"},
      {2, u"", u"90", u"0", u"0", nullptr},
      {0, u"J;1", u"90", u"0", u"0", kInvalidNameText},
      {1, u"Z;", u"90", u"0", u"0", kInvalidNameText},
      {0, u"J12", u"", u"", u"0", nullptr},
  };
  for (const auto& c : cases) {
    // A fresh recorder for each case, so each case's box count stands alone.
    MessageBoxRecorder boxes;
    const INT_PTR result = Store([&](D& d) {
      uitest::ChooseCombo(&d, 1015, c.type);
      d.GetDlgItem(1016)->SetWindowText(c.name);
      d.GetDlgItem(1023)->SetWindowText(c.angle);
      d.GetDlgItem(1024)->SetWindowText(c.width);
      d.GetDlgItem(1022)->SetWindowText(c.height);
      uitest::Click(&d, IDOK);
      // A refusal leaves the form open; the user gives up.
      if (!boxes.Texts().empty()) uitest::Click(&d, IDCANCEL);
    });
    if (c.refusal) {
      EXPECT_EQ(result, IDCANCEL) << c.type;
      ASSERT_EQ(boxes.Texts().size(), 1u) << c.type;
      EXPECT_EQ(boxes.Texts()[0], CString(c.refusal));
    } else {
      EXPECT_EQ(result, IDOK) << c.type;
      EXPECT_TRUE(boxes.Texts().empty()) << c.type;
      EXPECT_EQ(request_.Name, CString(c.name));
    }
  }
  // Only the last case stores a J name, J12, so the last J name now holds it.
  EXPECT_EQ(request_.LastNames.szJname, CString(u"J12"));
}

TEST_P(RecordSavePtDHTest, NameAndWidthTypedOnTheKeyboard) {
  MessageBoxRecorder boxes;
  ASSERT_EQ(Store([&](D& d) {
              uitest::ChooseCombo(&d, 1015, 4);
              EXPECT_TRUE(TypeInto(&d, 1016, u"12a"));
              EXPECT_TRUE(TypeInto(&d, 1024, u"-1.5"));
              uitest::Click(&d, IDOK);
              // The first OK is refused because of the letter in the name; the width typed on the
              // keyboard is not refused.
              EXPECT_EQ(boxes.Texts().size(), 1u) << "the letter in the name is refused";
              EXPECT_TRUE(TypeInto(&d, 1016, u"12"));
              EXPECT_TRUE(TypeInto(&d, 1022, u"0.8"));
              uitest::Click(&d, IDOK);
            }),
            IDOK);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"辅助点名不能包含非阿拉伯数字"));
  EXPECT_EQ(request_.Name, CString(u"12"));
  // The width is kept as the typed text, sign included.
  EXPECT_EQ(request_.Record.GLWidth, CString(u"-1.5"));
  EXPECT_EQ(request_.Record.AddHeight, 0.8);
  EXPECT_EQ(request_.LastNames.szFname, CString(u"12"));
}

TEST_P(RecordSavePtDHTest, EachTypeKeepsOnlyItsFields) {
  // The record fields expected after a store of the given type and index.
  struct Kept {
    int index, linkCode, poleType;
    double height;
    const char16_t *angle, *width;
    int gouType;
  };
  const struct {
    int type, index;
    Kept kept;
  } cases[] = {
      {0, 0, {0, 0, 0, 0, u"", u"", 0}},        {1, 0, {0, 0, 0, 0, u"", u"", 0}},
      {2, 0, {0, 0, 0, 0, u"", u"", 175}},      {3, 0, {0, 33, 5, 2.5, u"45", u"", 0}},
      {4, 0, {0, 0, 0, 2.5, u"45", u"3", 408}}, {5, 0, {0, 0, 0, 0, u"", u"", 0}},
      {5, 1, {1, 0, 0, 2.5, u"45", u"", 408}},  {6, 0, {0, 0, 0, 0, u"", u"", 0}},
      {6, 1, {1, 0, 0, 0, u"", u"", 0}},        {6, 2, {2, 0, 0, 2.5, u"", u"", 201}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Store([&](D& d) {
                uitest::ChooseCombo(&d, 1015, c.type);
                uitest::ChooseCombo(&d, 1020, 3);                   // 33---35kV
                uitest::ChooseCombo(&d, 1021, 4);                   // 5--[LIJJ]
                if (c.type != 6) uitest::ChooseCombo(&d, 1029, 1);  // 铁路(408)
                uitest::ChooseCombo(&d, 1030, 29);                  // 方形支柱(架)、墩(175)
                // Types 0 and 1 take a letter name. The others need a digits-only auxiliary name.
                d.GetDlgItem(1016)->SetWindowText(c.type < 2 ? u"X1" : u"5");
                d.GetDlgItem(1022)->SetWindowText(u"2.5");
                d.GetDlgItem(1023)->SetWindowText(u"45");
                d.GetDlgItem(1024)->SetWindowText(u"3");
                // A later point is reached by tapping its radio, 1018 for index 1 and 1019 for
                // index 2.
                if (c.index > 0) TapRadio(&d, 1017 + c.index);
                uitest::Click(&d, IDOK);
              }),
              IDOK)
        << c.type << "/" << c.index;
    const ElectricDataDH& r = request_.Record;
    const Kept& k = c.kept;
    const std::string at = std::to_string(c.type) + "/" + std::to_string(c.index);
    EXPECT_EQ(r.Type, c.type) << at;
    EXPECT_FALSE(r.Type_Note.IsEmpty()) << at;
    EXPECT_EQ(r.Index, k.index) << at;
    EXPECT_EQ(r.LinkCode, k.linkCode) << at;
    EXPECT_EQ(r.LinkCode_Note, CString(k.linkCode ? u"33---35kV" : u"")) << at;
    EXPECT_EQ(r.PoleType, k.poleType) << at;
    EXPECT_EQ(r.PoleType_Note, CString(k.poleType ? u"5--[LIJJ]" : u"")) << at;
    EXPECT_EQ(r.AddHeight, k.height) << at;
    EXPECT_EQ(r.GLAngleOrLength, CString(k.angle)) << at;
    EXPECT_EQ(r.GLWidth, CString(k.width)) << at;
    EXPECT_EQ(r.GouType, k.gouType) << at;
    EXPECT_EQ(r.GouType_Note.IsEmpty(), k.gouType == 0) << at;
    // A first point of type 5 or 6 leaves a feature pending. Without this clear, the next case
    // would open at the next index.
    frame_->m_ElectricPending.Clear();
  }
}

TEST_P(RecordSavePtDHTest, TheAngleToolWritesItsAngleAndCancelKeepsTheInputs) {
  request_.Azimuth = 33.5;
  request_.Position = xyhCoord{3000.0, 500.0, 12.0};
  // A copy taken before the run, to show that cancelling after using the tool leaves the request
  // as it was.
  const ElectricDHStoreRequest before = request_;
  double toolAzimuth = 0;
  xyhCoord toolBase{};
  ASSERT_EQ(Store([&](D& d) {
              uitest::ChooseCombo(&d, 1015, 3);
              // The tool opens with the request's azimuth as its line azimuth and the request's
              // position as its base point.
              uitest::OnNextDialog<CToolCalculateOffsetAngleDlg>([&](CToolCalculateOffsetAngleDlg& tool) {
                toolAzimuth = tool.m_dLineAzimuth;
                toolBase = tool.m_BasePoint;
                tool.GetDlgItem(1422)->SetWindowText(u"12.5");
                uitest::Click(&tool, IDOK);
              });
              uitest::Click(&d, 1013);
              // The tool's 12.5 comes back into the angle field with six decimals.
              EXPECT_EQ(recui::Text(&d, 1023), CString(u"12.500000"));
              uitest::Click(&d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(toolAzimuth, 33.5);
  EXPECT_EQ(toolBase.x, 3000.0);
  EXPECT_EQ(toolBase.y, 500.0);
  EXPECT_EQ(request_.LastNames.szFname, before.LastNames.szFname);
  EXPECT_EQ(request_.Name, before.Name);
  // Cancel stores nothing, so no feature is left pending.
  EXPECT_FALSE(frame_->m_ElectricPending.bPending);
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordSavePtDHTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
