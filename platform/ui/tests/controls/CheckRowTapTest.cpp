// A tap anywhere in a check box's or radio button's rectangle is a click on
// it, also on the empty part right of its caption: a set-up row is wide and
// its box small, and a field user's pen lands wherever the row is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "platform/Controls.h"
#include "platform/Resource.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

constexpr UINT kRowDialog = 9410;

struct RowKind {
  const char* name;
  int id;
  DWORD style;
  bool radio;
  int checkAfterTap;  // what the control holds after one tap from unchecked
};
const RowKind kRowKinds[] = {
    {"check", 1101, BS_CHECKBOX | WS_TABSTOP, false, BST_UNCHECKED},
    {"auto check", 1102, BS_AUTOCHECKBOX | WS_TABSTOP, false, BST_CHECKED},
    {"3-state", 1103, BS_3STATE | WS_TABSTOP, false, BST_UNCHECKED},
    {"auto 3-state", 1104, BS_AUTO3STATE | WS_TABSTOP, false, BST_CHECKED},
    {"push-like", 1105, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, false, BST_CHECKED},
    {"radio", 1106, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, true, BST_UNCHECKED},
    {"auto radio", 1107, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, true, BST_CHECKED},
};

void RegisterRowDialog() {
  static bool done = [] {
    std::vector<DlgItem> items;
    int y = 4;
    for (const RowKind& k : kRowKinds) {
      // Rows as wide as the set-up pages' check-box rows, captions short.
      items.push_back(k.radio ? RadioButton(u"启用北斗", k.id, 4, y, 130, 10, k.style)
                              : CheckBox(u"启用北斗", k.id, 4, y, 130, 10, k.style));
      y += 14;
    }
    RegisterDialogTemplate({kRowDialog, u"卫星系统", 138, 153, u"System", 9, WS_POPUP | WS_CAPTION, items});
    return true;
  }();
  (void)done;
}

class RowDialog : public CDialog {
 public:
  std::vector<int> clicked;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

// The pen goes down and up at a point of the dialog; the window under it
// (as the window system finds it) gets both events.
QWidget* TapDialogAt(QWidget* dialog, QPoint at) {
  QWidget* target = dialog->childAt(at);
  if (!target) target = dialog;
  const QPoint local = target->mapFrom(dialog, at);
  const QPoint global = target->mapToGlobal(local);
  QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
  return target;
}

class CheckRowTap : public ::testing::TestWithParam<SIZE> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    RegisterRowDialog();
    platform::SetScreenSize(GetParam().cx, GetParam().cy);
  }
  void TearDown() override { platform::SetScreenSize(480, 640); }
};

TEST_P(CheckRowTap, ATapAtTheFarRightOfTheRowIsAClickOnTheButton) {
  RowDialog dlg;
  ASSERT_TRUE(dlg.Create(kRowDialog));
  dlg.ShowWindow(SW_SHOW);
  uitest::Pump();
  QWidget* dialog = dlg.GetWidget();
  for (const RowKind& kind : kRowKinds) {
    SCOPED_TRACE(kind.name);
    CWnd* row = dlg.GetDlgItem(kind.id);
    ASSERT_NE(row, nullptr);
    QWidget* button = row->GetWidget();
    ASSERT_GT(button->width(), 100) << "a wide row";
    dlg.clicked.clear();
    // The far right of the row, where its caption has long ended.
    const QPoint farRight = button->mapTo(dialog, QPoint(button->width() - 3, button->height() / 2));
    EXPECT_EQ(TapDialogAt(dialog, farRight), button) << "the row's own window is under the pen";
    uitest::Pump();
    EXPECT_EQ(dlg.clicked, std::vector<int>{kind.id}) << "the dialog hears one click";
    EXPECT_EQ(static_cast<CButton*>(row)->GetCheck(), kind.checkAfterTap);
  }
  uitest::SaveScreenshot(dialog, "check_row_tap_" + std::to_string(GetParam().cx));
  dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Screens, CheckRowTap, ::testing::Values(SIZE{480, 640}, SIZE{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.cx); });

}  // namespace
