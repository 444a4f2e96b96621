// A modal dialog ended by the input panel's Enter while the panel lay at
// the top for its box: the dialog under it is active again, and the panel,
// still up, places itself for the control focused there as for a box
// tapped. A dialog that had a box focused keeps it. One that had a button
// focused (the one that opened the dialog, as a tap gave it the focus)
// gives the panel's keys to its last box instead, the name box or the 注释
// typed in after it, whose text goes on where the typing ended; the panel
// stays at the foot, over neither the dialog's caption nor that box. With
// the panel lowered before the inner dialog ends (a hardware Enter), or the
// last box disabled meanwhile, the button keeps the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

#include "platform/InputPanel.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kReturnOuter = 9730;
constexpr UINT kReturnInner = 9731;
constexpr int kReturnName = 1001, kReturnOpen = 1002, kReturnNote = 1003, kReturnItems = 1011;

QRect ReturnScreenRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
QRect ReturnQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A tap at the widget's centre through its window, as the pen gives it.
void ReturnTap(QWidget* w) {
  QWidget* top = w->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, w->rect().center()));
}

bool ReturnTapKey(const std::string& name) {
  QWidget* key = platform::InputPanelKey(name);
  if (!key) return false;
  ReturnTap(key);
  return true;
}

void ReturnRegisterTemplates() {
  platform::RegisterDialogTemplate({kReturnOuter,
                                    u"属性",
                                    138,
                                    152,
                                    u"System",
                                    8,
                                    WS_POPUP | WS_CAPTION,
                                    {
                                        platform::EditText(kReturnName, 30, 3, 104, 12),
                                        platform::EditText(kReturnNote, 30, 17, 104, 12),
                                        platform::PushButton(u"新建", kReturnOpen, 4, 87, 26, 18),
                                        platform::DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
                                    }});
  platform::RegisterDialogTemplate({kReturnInner,
                                    u"菜单项",
                                    138,
                                    152,
                                    u"System",
                                    8,
                                    WS_POPUP | WS_CAPTION,
                                    {
                                        platform::EditText(kReturnItems, 4, 4, 130, 12),
                                        platform::DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
                                        platform::PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
                                    }});
}

// Places a control of a top-level window so that its top lies at `screenTop`.
void ReturnPlaceAt(CWnd* control, int screenTop) {
  QWidget* w = control->GetWidget();
  const int now = ReturnScreenRect(w).top();
  w->move(w->x(), w->y() + screenTop - now);
}

// The inner dialog, its box placed with its top at `boxTop` on the screen
// before the box takes the focus.
class CReturnInnerDlg : public CDialog {
 public:
  CReturnInnerDlg(CWnd* parent, int top) : CDialog(kReturnInner, parent), boxTop(top) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ReturnPlaceAt(GetDlgItem(kReturnItems), boxTop);
    return TRUE;
  }
  int boxTop;
};

// The outer dialog, whose 新建 opens the inner one; `inInner` runs in the
// inner dialog's loop.
class CReturnOuterDlg : public CDialog {
 public:
  CReturnOuterDlg() : CDialog(kReturnOuter) {}
  afx_msg void OnOpen() {
    CReturnInnerDlg inner(this, innerBoxTop);
    QTimer::singleShot(0, qApp, [&] { inInner(inner); });
    innerResult = inner.DoModal();
  }
  std::function<void(CDialog&)> inInner;
  int innerBoxTop = 0;
  INT_PTR innerResult = -1;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReturnOuterDlg, CDialog)
ON_BN_CLICKED(kReturnOpen, OnOpen)
END_MESSAGE_MAP()

struct ReturnScreen {
  int width, height;
};

class PanelAfterDialog : public testing::TestWithParam<ReturnScreen> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    platform::SetScreenSize(GetParam().width, GetParam().height);
    SHInitExtraControls();
    ReturnRegisterTemplates();
  }
  void TearDown() override {
    platform::ShowInputPanel(false);
    platform::SetScreenSize(480, 640);
  }
};

// How the user left the outer dialog for the inner one, and how the inner
// one ended.
struct ReturnCase {
  const char* what;
  bool typedInNote;     // 注释 typed in after the name box
  bool programOpens;    // opened by the program while the box had the focus, else by a tap on 新建
  bool panelLowered;    // the panel lowered in the inner dialog, which a hardware Enter ends
  bool nameDisabled;    // the name box disabled while the inner dialog ran
  int focusBack;        // the control focused when the outer dialog is active again
  const char16_t* name;  // the boxes' texts once the next panel key was tapped
  const char16_t* note;
};

TEST_P(PanelAfterDialog, TheDialogActiveAgainGivesThePanelsKeysToItsLastBox) {
  const ReturnCase cases[] = {
      {"the program opens it from the focused name box", false, true, false, false, kReturnName, u"kindz", u""},
      {"新建 tapped after the name box, the panel up", false, false, false, false, kReturnName, u"kindz", u""},
      {"新建 tapped after 注释, the panel up", true, false, false, false, kReturnNote, u"kind", u"memoz"},
      {"新建 tapped, the panel lowered before the inner dialog ends", false, false, true, false, kReturnOpen, u"kind",
       u""},
      {"新建 tapped, the name box disabled meanwhile", false, false, false, true, kReturnOpen, u"kind", u""},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.what);
    CReturnOuterDlg outer;
    bool ran = false, innerRan = false;
    QRect innerPanel;
    // Where the panel comes up; the 新建 and the inner dialog's box lie in
    // that band, so that the panel goes to the top for the box.
    const QRect foot = ReturnQRect(platform::InputPanelRect());
    outer.innerBoxTop = foot.top() + 4;
    outer.inInner = [&](CDialog& inner) {
      innerRan = true;
      CWnd* items = inner.GetDlgItem(kReturnItems);
      if (!uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &inner; })) return inner.EndDialog(IDCANCEL);
      ReturnTap(items->GetWidget());
      if (!uitest::PumpUntil([&] {
            return CWnd::GetFocus() == items && platform::InputPanelUp() &&
                   !ReturnScreenRect(platform::InputPanelWindow()).intersects(ReturnScreenRect(items->GetWidget()));
          }))
        return inner.EndDialog(IDCANCEL);
      innerPanel = ReturnScreenRect(platform::InputPanelWindow());
      if (c.nameDisabled) outer.GetDlgItem(kReturnName)->EnableWindow(FALSE);
      if (c.panelLowered) {
        platform::ShowInputPanel(false);
        if (!uitest::PumpUntil([] { return !platform::InputPanelUp(); })) return inner.EndDialog(IDCANCEL);
        QTest::keyClick(items->GetWidget(), Qt::Key_Return);
      } else {
        ReturnTapKey("enter");
      }
      // An Enter that did not end it leaves it to the test's end.
      if (!uitest::PumpUntil([&] { return !inner.IsWindowVisible(); }, 1000)) inner.EndDialog(IDCANCEL);
    };
    QTimer::singleShot(0, qApp, [&] {
      ran = true;
      CWnd* name = outer.GetDlgItem(kReturnName);
      CWnd* note = outer.GetDlgItem(kReturnNote);
      CWnd* open = outer.GetDlgItem(kReturnOpen);
      if (!uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &outer; })) return outer.EndDialog(IDCANCEL);
      ReturnPlaceAt(open, foot.top() + 4);
      SipShowIM(SIPF_ON);
      // The boxes typed in on the panel, each after a tap on it.
      for (const auto& [typedBox, text] : {std::pair{name, "kind"}, std::pair{c.typedInNote ? note : nullptr, "memo"}}) {
        CWnd* const box = typedBox;  // clang 14 cannot capture a structured binding in a lambda
        if (!box) continue;
        ReturnTap(box->GetWidget());
        if (!uitest::PumpUntil([&] { return CWnd::GetFocus() == box && platform::InputPanelUp(); }))
          return outer.EndDialog(IDCANCEL);
        for (const char* k = text; *k; ++k) EXPECT_TRUE(ReturnTapKey(std::string(1, *k)));
      }
      if (c.programOpens) {
        // The program opens the dialog while the box keeps the focus.
        outer.SendMessage(WM_COMMAND, MAKEWPARAM(kReturnOpen, BN_CLICKED), 0);
      } else {
        ReturnTap(open->GetWidget());
      }
      EXPECT_EQ(outer.innerResult, IDOK) << "the inner dialog's Enter did not end it";
      CWnd* expected = outer.GetDlgItem(c.focusBack);
      EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &outer && CWnd::GetFocus() == expected; }))
          << "the outer dialog is not active again with control " << c.focusBack << " focused but "
          << (CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
      const QRect dialog = ReturnScreenRect(outer.GetWidget());
      const QRect caption(dialog.left(), dialog.top(), dialog.width(), GetSystemMetrics(SM_CYCAPTION));
      if (c.panelLowered) {
        EXPECT_FALSE(platform::InputPanelUp()) << "the panel came up again";
      } else {
        // The panel, still up, lies at the foot, where it leaves the box
        // focused and the caption in sight.
        // (A 新建 focused lies under the panel at the foot, over neither
        // the caption nor the name box.)
        CWnd* inSight = expected == open ? name : expected;
        QRect panel;
        EXPECT_TRUE(uitest::PumpUntil([&] {
          panel = ReturnScreenRect(platform::InputPanelWindow());
          return platform::InputPanelUp() && panel == foot &&
                 !panel.intersects(ReturnScreenRect(inSight->GetWidget())) && !panel.intersects(caption);
        })) << "the panel at "
            << panel.top() << " (at " << innerPanel.top() << " for the inner dialog's box), the box at "
            << ReturnScreenRect(inSight->GetWidget()).top() << ", the caption at " << caption.top();
        EXPECT_EQ(innerPanel.top(), 0) << "the panel did not go to the top for the inner dialog's box";
      }
      uitest::SaveScreenshot(outer.GetWidget(), "panel_after_dialog_" + std::to_string(GetParam().width) + "_" +
                                                    std::to_string(&c - cases));
      // The next key of the panel, still up, goes on from where the typing
      // ended in the box that has the focus.
      if (!c.panelLowered) {
        EXPECT_TRUE(ReturnTapKey("z"));
      }
      CString text;
      name->GetWindowText(text);
      EXPECT_EQ(text, CString(c.name));
      note->GetWindowText(text);
      EXPECT_EQ(text, CString(c.note));
      outer.EndDialog(IDCANCEL);
    });
    outer.DoModal();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(innerRan);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelAfterDialog, testing::Values(ReturnScreen{480, 640}, ReturnScreen{240, 320}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
