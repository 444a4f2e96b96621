// A modal dialog ended by the input panel's Enter while the panel lay at
// the top for its box: the dialog under it is active again with the control
// that had its focus, and the panel, still up, places itself for that
// control as for a box tapped. A box at the top of the dialog keeps the
// panel at the foot and takes the next key; a button in the foot's band
// (the one that opened the dialog, as a tap gave it the focus) leaves the
// panel at the foot too, over neither the dialog's caption nor its first
// box, which a tap then reaches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/InputPanel.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kReturnOuter = 9730;
constexpr UINT kReturnInner = 9731;
constexpr int kReturnName = 1001, kReturnOpen = 1002, kReturnItems = 1011;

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

TEST_P(PanelAfterDialog, TheDialogActiveAgainHasItsFocusAndThePanelPlacedForIt) {
  enum class Focused { NameBox, OpeningButton };
  for (Focused focused : {Focused::NameBox, Focused::OpeningButton}) {
    SCOPED_TRACE(focused == Focused::NameBox ? "the name box focused" : "the button that opened it focused");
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
      ReturnTapKey("enter");
      // An Enter that did not end it leaves it to the test's end.
      if (!uitest::PumpUntil([&] { return !inner.IsWindowVisible(); }, 1000)) inner.EndDialog(IDCANCEL);
    };
    QTimer::singleShot(0, qApp, [&] {
      ran = true;
      CWnd* name = outer.GetDlgItem(kReturnName);
      CWnd* open = outer.GetDlgItem(kReturnOpen);
      if (!uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &outer; })) return outer.EndDialog(IDCANCEL);
      ReturnPlaceAt(open, foot.top() + 4);
      SipShowIM(SIPF_ON);
      ReturnTap(name->GetWidget());
      if (!uitest::PumpUntil([&] { return CWnd::GetFocus() == name; })) return outer.EndDialog(IDCANCEL);
      CWnd* expected = name;
      if (focused == Focused::NameBox) {
        // The program opens the dialog while the box keeps the focus.
        outer.SendMessage(WM_COMMAND, MAKEWPARAM(kReturnOpen, BN_CLICKED), 0);
      } else {
        ReturnTap(open->GetWidget());
        expected = open;
      }
      EXPECT_EQ(outer.innerResult, IDOK) << "the panel's Enter did not end the inner dialog";
      EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &outer && CWnd::GetFocus() == expected; }))
          << "the outer dialog is not active again with the control that had its focus";
      const QRect dialog = ReturnScreenRect(outer.GetWidget());
      const QRect caption(dialog.left(), dialog.top(), dialog.width(), GetSystemMetrics(SM_CYCAPTION));
      QRect panel;
      EXPECT_TRUE(uitest::PumpUntil([&] {
        panel = ReturnScreenRect(platform::InputPanelWindow());
        return platform::InputPanelUp() && panel == foot && !panel.intersects(ReturnScreenRect(name->GetWidget())) &&
               !panel.intersects(caption);
      })) << "the panel at "
          << panel.top() << " (at " << innerPanel.top() << " for the inner dialog's box), the name box at "
          << ReturnScreenRect(name->GetWidget()).top() << ", the caption at " << caption.top();
      uitest::SaveScreenshot(outer.GetWidget(), "panel_after_dialog_" + std::to_string(GetParam().width) +
                                                    (focused == Focused::NameBox ? "_box" : "_button"));
      // The box takes the next key: at once, or after a tap on it.
      if (focused == Focused::OpeningButton) {
        ReturnTap(name->GetWidget());
        EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == name; })) << "the tap did not reach the box";
      }
      name->SetWindowText(u"kind");
      if (auto* box = dynamic_cast<CEdit*>(name)) box->SetSel(4, 4);
      EXPECT_TRUE(ReturnTapKey("z"));
      CString text;
      name->GetWindowText(text);
      EXPECT_EQ(text, CString(u"kindz"));
      outer.EndDialog(IDCANCEL);
    });
    outer.DoModal();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(innerPanel.top(), 0) << "the panel did not go to the top for the inner dialog's box";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelAfterDialog, testing::Values(ReturnScreen{480, 640}, ReturnScreen{240, 320}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
