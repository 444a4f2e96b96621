// The history combo: its list, its profile values and its completion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "HostDialog.h"
#include "support/UiHarness.h"
#include "common/HistoryCombo.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace {

// Converts to UTF-8 using the string's length rather than a terminator, so the checks below
// compare against plain narrow literals.
std::string HistoryU8(const CString& s) { return platform::ToUtf8(std::u16string_view(s.GetString(), s.GetLength())); }

// Reads the list top to bottom, index 0 first, so the vector's front is the newest history entry;
// an empty combo gives an empty vector.
std::vector<std::string> Items(CComboBox& c) {
  std::vector<std::string> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    CString s;
    c.GetLBText(i, s);
    out.push_back(HistoryU8(s));
  }
  return out;
}

// Builds the prefix followed by n in decimal, e.g. Key(u"HistoryItem", 3) gives "HistoryItem3",
// the name of the fourth stored value.
CString Key(const char16_t* prefix, int n) {
  CString k;
  k.Format(u"%s%d", prefix, n);
  return k;
}

// Each test gets a freshly created modeless host dialog and its own profile section (History1,
// History2, ... from the static counter), so values one test writes to the profile are never read
// by the next.
class History : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(host.Create(uitest::kHostDialog));
    section_.Format(u"History%d", ++counter_);
  }
  void TearDown() override { host.DestroyWindow(); }
  // All history checks drive the number combo, which the template creates with no items, so each
  // test starts from an empty list.
  CComboBoxInput_Number& combo() { return host.numberCombo; }
  uitest::CHostDlg host;
  CString section_;
  static int counter_;
};
int History::counter_ = 0;

TEST_F(History, AnEntryMovesToTheTopIgnoringCaseAndIsTrimmed) {
  combo().AddToHistory(u"Alpha");
  combo().AddToHistory(u"beta");
  // "  ALPHA  " matches "Alpha" ignoring case, so it replaces that entry instead of adding a
  // third; trimmed, it moves to index 0 and "beta" drops to 1.
  EXPECT_EQ(combo().AddToHistory(u"  ALPHA  "), 0);
  EXPECT_EQ(Items(combo()), (std::vector<std::string>{"ALPHA", "beta"}));
  EXPECT_EQ(combo().GetCurSel(), 0);
  EXPECT_EQ(HistoryU8([&] {
              CString s;
              combo().GetWindowText(s);
              return s;
            }()),
            "ALPHA");
}

TEST_F(History, TheEleventhEntryPushesTheOldestOut) {
  // e0 to e10 are eleven entries and the list holds ten, so the newest, e10, is first and the
  // oldest, e0, is gone, leaving e1 last.
  for (int i = 0; i <= 10; ++i) combo().AddToHistory(Key(u"e", i));
  auto items = Items(combo());
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items.front(), "e10");
  EXPECT_EQ(items.back(), "e1");
}

TEST_F(History, LoadingStopsAtTheFirstEmptyValue) {
  // Values 0, 1 and 2 are followed by a gap at 3, so 4 and 5 are never read. The value under the
  // bare prefix holds the remembered text, v1.
  for (int n : {0, 1, 2, 4, 5}) platform::WriteProfileString(section_, Key(u"HistoryItem", n), Key(u"v", n));
  platform::WriteProfileString(section_, u"HistoryItem", u"v1");
  CString current = combo().LoadFromProfile(section_, u"HistoryItem", TRUE);
  EXPECT_EQ(Items(combo()), (std::vector<std::string>{"v0", "v1", "v2"}));
  EXPECT_EQ(HistoryU8(current), "v1");
  // The returned text v1 equals entry 1, so that entry is selected.
  EXPECT_EQ(combo().GetCurSel(), 1) << "the remembered text under the prefix itself selects its entry";
}

TEST_F(History, SavingThreeOverTenDeletesTheRestUpToTheFirstGap) {
  // Slots 0 to 9 are filled and slot 10 is left empty, so slot 11 lies beyond a gap.
  for (int n = 0; n < 10; ++n) platform::WriteProfileString(section_, Key(u"HistoryItem", n), Key(u"old", n));
  platform::WriteProfileString(section_, Key(u"HistoryItem", 11), u"beyond a gap");
  combo().LoadFromProfile(section_, u"HistoryItem", TRUE);
  ASSERT_EQ(combo().GetCount(), 10);
  combo().ResetContent();
  // Each add goes to the top, so the order becomes a, b, c.
  for (const char16_t* s : {u"c", u"b", u"a"}) combo().AddToHistory(s);
  // With empty text, nothing is added ahead of the three entries, so they are saved alone in slots
  // 0 to 2.
  combo().SetWindowText(u"");
  combo().SaveToProfile(TRUE);
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(HistoryU8(platform::GetProfileString(section_, Key(u"HistoryItem", n))), std::string(1, "abc"[n]));
  // Saving three over ten clears slots 3 to 9; slot 10 was already empty, so the clearing stops
  // there and slot 11 survives.
  for (int n = 3; n < 11; ++n) EXPECT_TRUE(platform::GetProfileString(section_, Key(u"HistoryItem", n)).IsEmpty()) << n;
  EXPECT_EQ(HistoryU8(platform::GetProfileString(section_, Key(u"HistoryItem", 11))), "beyond a gap");
}

TEST_F(History, SavingAddsTheCurrentTextAndRestoresIt) {
  // Loading from a still empty section binds the combo to section_ so the save below writes there.
  combo().LoadFromProfile(section_, u"HistoryItem", TRUE);
  combo().AddToHistory(u"2101");
  combo().SetWindowText(u"8002");
  // The current text 8002 is saved at the top ahead of the history entry 2101, and it is also
  // stored under the bare prefix as the remembered text.
  combo().SaveToProfile(TRUE);
  EXPECT_EQ(HistoryU8(platform::GetProfileString(section_, u"HistoryItem0")), "8002");
  EXPECT_EQ(HistoryU8(platform::GetProfileString(section_, u"HistoryItem1")), "2101");
  EXPECT_EQ(HistoryU8(platform::GetProfileString(section_, u"HistoryItem")), "8002");

  uitest::CHostDlg other;
  ASSERT_TRUE(other.Create(uitest::kHostDialog));
  // A second dialog loading the same section gets both entries. Entry 0 equals the remembered
  // text, so it is selected.
  other.numberCombo.LoadFromProfile(section_, u"HistoryItem", TRUE);
  EXPECT_EQ(Items(other.numberCombo), (std::vector<std::string>{"8002", "2101"}));
  EXPECT_EQ(other.numberCombo.GetCurSel(), 0);
  other.DestroyWindow();
}

// With no LoadFromProfile call the combo has no section, so saving writes nowhere, and loading
// with an empty section returns an empty string and keeps the one entry.
TEST_F(History, AnUnboundComboSavesNothing) {
  combo().AddToHistory(u"x");
  combo().SaveToProfile(TRUE);
  EXPECT_TRUE(combo().profileSection.IsEmpty());
  EXPECT_EQ(combo().LoadFromProfile(u"", u"HistoryItem", TRUE), CString());
  EXPECT_EQ(combo().GetCount(), 1) << "an empty section changes nothing";
}

// Keys typed into the combo's edit part, as the keyboard gives them.
void Type(CComboBox& c, Qt::Key key, const QString& text) {
  // The keys go to the line edit inside the combo's QComboBox. sendEvent delivers them
  // synchronously, so the text and selection are already updated when Type returns.
  QLineEdit* edit = qobject_cast<QComboBox*>(c.GetWidget())->lineEdit();
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &up);
}

TEST_F(History, TypingTheStartOfAnEntryCompletesAndHighlightsTheRest) {
  combo().AddToHistory(u"8080");
  combo().AddToHistory(u"192.168.1.10");
  combo().SetWindowText(u"");
  host.ShowWindow(SW_SHOW);
  // The shown dialog's pending events are handled before the first key is sent.
  uitest::Pump();
  auto text = [&] {
    CString s;
    combo().GetWindowText(s);
    return HistoryU8(s);
  };
  auto selection = [&] {
    // The start of the edit selection is in the low word and its end in the high word.
    DWORD sel = combo().GetEditSel();
    return std::pair<int, int>(LOWORD(sel), HIWORD(sel));
  };
  Type(combo(), Qt::Key_1, QStringLiteral("1"));
  EXPECT_EQ(text(), "192.168.1.10");
  EXPECT_EQ(selection(), (std::pair<int, int>(1, 12)));
  Type(combo(), Qt::Key_9, QStringLiteral("9"));
  EXPECT_EQ(text(), "192.168.1.10");
  EXPECT_EQ(selection(), (std::pair<int, int>(2, 12)));
  // Backspace takes the highlighted part away and does not complete again.
  Type(combo(), Qt::Key_Backspace, QString());
  EXPECT_EQ(text(), "19");
  Type(combo(), Qt::Key_Backspace, QString());
  EXPECT_EQ(text(), "1");
  Type(combo(), Qt::Key_8, QStringLiteral("8"));
  EXPECT_EQ(text(), "18") << "no entry begins with it";
  // No entry begins with "18", so nothing is highlighted and the caret sits at the end, position
  // 2.
  EXPECT_EQ(selection(), (std::pair<int, int>(2, 2)));
}

}  // namespace
