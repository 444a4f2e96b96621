// A text the program puts in a box longer than the box shows from its first
// character, the caret before it: in a read-only box, an ordinary one, one
// that has the focus as the text comes, and an editable combo's box, at
// both screens of the controller.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <utility>

#include "platform/Controls.h"
#include "platform/DialogDriver.h"
#include "platform/Ink.h"
#include "platform/Resource.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using namespace platform;
namespace pt = platform::testing;

constexpr UINT kNarrowDialog = 9460;
constexpr int kWide = 1301, kReadOnly = 1302, kOrdinary = 1303, kCombo = 1304;

void RegisterNarrowDialog() {
  static bool done = [] {
    RegisterDialogTemplate(
        {kNarrowDialog,
         u"电台",
         143,
         156,
         u"System",
         9,
         WS_POPUP | WS_CAPTION,
         {
             EditText(kWide, 4, 4, 130, 14),
             EditText(kReadOnly, 23, 22, 40, 14, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
             EditText(kOrdinary, 88, 22, 40, 14),
             ComboBox(kCombo, 23, 40, 36, 94, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
             PushButton(u"退出", IDCANCEL, 105, 140, 37, 14),
         }});
    return true;
  }();
  (void)done;
}

QLineEdit* LineOf(CWnd* box) {
  QWidget* w = box->GetWidget();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(w);
}

class ProgramTextFromStart : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    RegisterNarrowDialog();
    pt::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override { pt::UseScreen(480, 640); }
};

TEST_P(ProgramTextFromStart, ALongTextShowsFromItsFirstCharacter) {
  struct Case {
    const char* name;
    int id;
    const char16_t* text;
    bool focused;  // the box has the focus as the text comes
  };
  const Case cases[] = {
      {"read-only box", kReadOnly, u"UHF data radio", false},
      {"read-only box", kReadOnly, u"410-470MHZ", false},
      {"ordinary box", kOrdinary, u"UHF data radio", false},
      {"ordinary box with the focus", kOrdinary, u"410-470MHZ 5w/35w", true},
      {"editable combo", kCombo, u"115200,8,N,1 COM5", false},
      {"editable combo with the focus", kCombo, u"北京市海淀区中关村", true},
  };
  CDialog dlg(kNarrowDialog);
  const INT_PTR result = pt::RunModal(dlg, [&] {
    CWnd* wide = dlg.GetDlgItem(kWide);
    ASSERT_NE(wide, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " \"" << QString::fromUtf16(c.text).toStdString() << "\" at "
                                        << GetParam().first << "x" << GetParam().second);
      CWnd* box = dlg.GetDlgItem(c.id);
      ASSERT_NE(box, nullptr);
      QLineEdit* line = LineOf(box);
      ASSERT_NE(line, nullptr);
      // Another text first, so the box has scrolled before the new one comes.
      box->SetWindowText(u"0123456789 0123456789 0123456789");
      if (c.focused) {
        box->SetFocus();
        ASSERT_TRUE(pt::PumpUiUntil([&] { return box->GetWidget()->hasFocus() || line->hasFocus(); }));
      }
      box->SetWindowText(c.text);
      EXPECT_EQ(line->cursorPosition(), 0) << "the caret is not before the first character";
      EXPECT_EQ(uitest::ShownSelection(box), std::make_pair(0, 0))
          << "the caret is not at the start, or a selection shows";
      if (c.focused) {
        // What it shows once the focus has gone on, which draws no caret.
        wide->SetFocus();
        ASSERT_TRUE(pt::PumpUiUntil([&] { return wide->GetWidget()->hasFocus(); }));
      }
      EXPECT_EQ(pt::PixelsOffTextStart(*box, 3), 0) << "the box does not show the text from its first character";
      // The text is longer than the box: with the caret at its end the box
      // scrolls its first characters away.
      line->end(false);
      EXPECT_GT(pt::PixelsOffTextStart(*box, 3), 0) << "the text fits the box: the case shows nothing";
    }
    // A row the program chooses puts its text in the combo's box the same way.
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(kCombo));
    combo->AddString(u"9600");
    combo->AddString(u"Bluetooth serial port 8");
    combo->SetCurSel(1);
    EXPECT_EQ(LineOf(combo)->cursorPosition(), 0) << "the chosen row's text is not shown from its first character";
    EXPECT_EQ(pt::PixelsOffTextStart(*combo, 3), 0) << "the chosen row's text is not shown from its first character";
    // Rows coming and going keep the text where it was shown.
    combo->SetWindowText(u"115200,8,N,1 COM5");
    combo->AddString(u"4800");
    combo->DeleteString(0);
    EXPECT_EQ(LineOf(combo)->cursorPosition(), 0) << "the list's change moved the caret";
    EXPECT_EQ(pt::PixelsOffTextStart(*combo, 3), 0) << "the list's change scrolled the text";
    uitest::SaveScreenshot(dlg.GetWidget()->window(), "program_text_from_start_" + std::to_string(GetParam().first));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Screens, ProgramTextFromStart,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
