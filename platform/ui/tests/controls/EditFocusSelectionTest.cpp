// What an edit box shows as it takes the focus: the dialog's first box, and
// a box reached by Tab, has its whole text selected, so that the first key
// typed replaces the old value; a box the focus comes back to otherwise
// shows the selection it had; a tap puts the caret where the pen went.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <utility>

#include "platform/Controls.h"
#include "platform/DialogDriver.h"
#include "platform/Resource.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using namespace platform;
namespace pt = platform::testing;

constexpr UINT kEditDialog = 9450;
constexpr int kName = 1201, kHeight = 1202, kCode = 1203, kNote = 1204;

void RegisterEditDialog() {
  static bool done = [] {
    RegisterDialogTemplate(
        {kEditDialog,
         u"点属性",
         138,
         153,
         u"System",
         9,
         WS_POPUP | WS_CAPTION,
         {
             EditText(kName, 4, 4, 100, 12),
             EditText(kHeight, 4, 20, 100, 12),
             EditText(kCode, 4, 36, 100, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
             EditText(kNote, 4, 52, 100, 30, ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
             DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
             PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
         }});
    return true;
  }();
  (void)done;
}

class SelectionDialog : public CDialog {
 public:
  SelectionDialog() : CDialog(kEditDialog) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(kName, u"北京站");
    SetDlgItemText(kHeight, u"12.345");
    SetDlgItemText(kCode, u"BJ01");
    SetDlgItemText(kNote, u"一行\r\n二行");
    return TRUE;  // the dialog focuses its first tab stop
  }
};

int BoxTextLength(CWnd* box) { return box->GetWindowTextLength(); }

bool FocusCameTo(CWnd* box) {
  return pt::PumpUiUntil([box] { return CWnd::GetFocus() == box; });
}

TEST(EditFocusSelection, FirstBoxAndTabbedBoxesTakeTheFocusWithTheirWholeText) {
  uitest::EnsureApp();
  RegisterEditDialog();
  SelectionDialog dlg;
  bool ran = false;
  const INT_PTR result = pt::RunModal(dlg, [&] {
    ran = true;
    CWnd* name = dlg.GetDlgItem(kName);
    CWnd* height = dlg.GetDlgItem(kHeight);
    CWnd* code = dlg.GetDlgItem(kCode);
    CWnd* note = dlg.GetDlgItem(kNote);
    CWnd* ok = dlg.GetDlgItem(IDOK);
    ASSERT_TRUE(name && height && code && note && ok);

    // The first tab stop, as the dialog opens.
    ASSERT_TRUE(FocusCameTo(name));
    EXPECT_EQ(uitest::ShownSelection(name), std::make_pair(0, 3)) << "the first box opens with its whole text selected";
    QTest::keyClick(name->GetWidget(), Qt::Key_X);
    EXPECT_EQ(pt::ControlText(&dlg, kName), CString(u"x")) << "the first key replaces the old value";

    // Tab and Shift+Tab, as the dialog's keys move the focus.
    struct Step {
      const char* name;
      Qt::Key key;
      CWnd* to;
    };
    const Step steps[] = {
        {"Tab to the second box", Qt::Key_Tab, height},
        {"Tab to the read-only box", Qt::Key_Tab, code},
        {"Shift+Tab back to the second box", Qt::Key_Backtab, height},
        {"Shift+Tab back to the first box", Qt::Key_Backtab, name},
        {"Tab to the second box again", Qt::Key_Tab, height},
        {"Tab to the read-only box again", Qt::Key_Tab, code},
        {"Tab to the multi-line box", Qt::Key_Tab, note},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      QTest::keyClick(QApplication::focusWidget(), s.key,
                      s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      ASSERT_TRUE(FocusCameTo(s.to));
      if (s.to != note)
        EXPECT_EQ(uitest::ShownSelection(s.to), std::make_pair(0, BoxTextLength(s.to))) << "the whole text is selected";
    }
    auto* noteWidget = qobject_cast<QPlainTextEdit*>(note->GetWidget());
    ASSERT_NE(noteWidget, nullptr);
    EXPECT_EQ(noteWidget->textCursor().selectedText(), QStringLiteral("一行\u2029二行"));

    // The focus goes to a button and comes back by the program's SetFocus:
    // the box shows the selection it had, whole or part.
    for (const auto& [start, end] : {std::make_pair(0, 6), std::make_pair(2, 4)}) {
      SCOPED_TRACE(::testing::Message() << "selection " << start << ".." << end);
      height->SetFocus();
      ASSERT_TRUE(FocusCameTo(height));
      static_cast<CEdit*>(height)->SetSel(start, end);
      ok->SetFocus();
      ASSERT_TRUE(FocusCameTo(ok));
      height->SetFocus();
      ASSERT_TRUE(FocusCameTo(height));
      EXPECT_EQ(uitest::ShownSelection(height), std::make_pair(start, end));
      auto* heightWidget = qobject_cast<QLineEdit*>(height->GetWidget());
      ASSERT_NE(heightWidget, nullptr);
      EXPECT_EQ(heightWidget->selectedText(), QStringLiteral("12.345").mid(start, end - start))
          << "the selection is drawn, not only remembered";
    }

    // A tap past the end of the text: the caret there, nothing selected.
    ok->SetFocus();
    ASSERT_TRUE(FocusCameTo(ok));
    QWidget* box = height->GetWidget();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 4, box->height() / 2));
    ASSERT_TRUE(FocusCameTo(height));
    EXPECT_EQ(uitest::ShownSelection(height), std::make_pair(6, 6)) << "a tap places the caret where it went";
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, -3);
}

// A tap that comes before the window it lands in is active (a window just
// shown, the program busy): the box takes the focus only with the window,
// as if it were the window's first focus, yet the caret stays where the pen
// put it, for the box the window opened with, one line or many.
TEST(EditFocusSelection, ABoxTappedBeforeItsWindowIsActiveKeepsTheCaretWhereTapped) {
  uitest::EnsureApp();
  RegisterEditDialog();
  for (const int id : {kName, kNote}) {
    SCOPED_TRACE(id == kName ? "one-line box" : "multi-line box");
    SelectionDialog dlg;
    ASSERT_TRUE(dlg.Create(kEditDialog, nullptr));
    CWnd* box = dlg.GetDlgItem(id);
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    dlg.ShowWindow(SW_SHOW);
    ASSERT_NE(CWnd::GetActiveWindow(), &dlg) << "the window became active as it was shown: no tap can come first";
    auto* note = qobject_cast<QPlainTextEdit*>(box->GetWidget());
    QWidget* tapped = note ? note->viewport() : box->GetWidget();
    QTest::mouseClick(tapped, Qt::LeftButton, Qt::NoModifier, QPoint(tapped->width() - 4, tapped->height() - 4));
    ASSERT_TRUE(FocusCameTo(box));
    if (note) {
      EXPECT_FALSE(note->textCursor().hasSelection()) << "the tap's caret gave way to the whole text";
      EXPECT_EQ(note->textCursor().position(), note->document()->characterCount() - 1);
    } else {
      EXPECT_EQ(uitest::ShownSelection(box), std::make_pair(3, 3)) << "the tap's caret gave way to the whole text";
    }
    dlg.DestroyWindow();
  }
}

}  // namespace
