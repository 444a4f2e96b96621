// The form view (a view whose face is a template) and the colour dialog's
// handler, which tests answer as they answer message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/ColorDialog.h"
#include "platform/FormView.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kFormId = 7301;
constexpr int kEditId = 1000;
constexpr int kButtonId = 1001;

void RegisterForm() {
  using namespace platform;
  RegisterDialogTemplate({kFormId,
                          nullptr,
                          136,
                          152,
                          u"System",
                          8,
                          WS_CHILD,
                          {EditText(kEditId, 25, 3, 110, 12), PushButton(u"按钮", kButtonId, 3, 110, 65, 20)}});
}

class TestForm : public CFormView {
 public:
  TestForm() : CFormView(kFormId) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kEditId, text); }
  void OnButton() { ++clicks; }
  CString text = u"loaded";
  int clicks = 0;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestForm, CFormView)
ON_BN_CLICKED(kButtonId, OnButton)
END_MESSAGE_MAP()

}  // namespace

TEST(FormView, ControlsAreTheViewsChildrenAndNotifyIt) {
  uitest::EnsureApp();
  RegisterForm();
  // A frame deletes itself when its window goes.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"form"));
  auto* form = new TestForm;
  ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 400}, frame, 0xE900));
  form->OnInitialUpdate();
  CWnd* edit = form->GetDlgItem(kEditId);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetParent(), form);
  CString shown;
  edit->GetWindowText(shown);
  EXPECT_EQ(shown, CString(u"loaded"));

  CWnd* button = form->GetDlgItem(kButtonId);
  ASSERT_NE(button, nullptr);
  ::SendMessage(form->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED),
                reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  EXPECT_EQ(form->clicks, 1);
  frame->DestroyWindow();
}

TEST(FormView, ATemplateThatIsNoChildFormFailsToCreate) {
  uitest::EnsureApp();
  // A frame deletes itself when its window goes.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"form"));
  auto form = std::make_unique<CFormView>(9999u);
  EXPECT_FALSE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 400}, frame, 0xE900));
  frame->DestroyWindow();
}

TEST(ColorDialog, AnsweredByTheHandlerWithoutPresetColour) {
  uitest::EnsureApp();
  CHOOSECOLOR seen{};
  auto previous = platform::SetColorDialogHandler([&](CHOOSECOLOR& cc) {
    seen = cc;
    cc.rgbResult = RGB(1, 2, 3);
    return TRUE;
  });
  CColorDialog chosen;
  EXPECT_EQ(chosen.DoModal(), IDOK);
  EXPECT_EQ(chosen.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(seen.Flags & CC_RGBINIT, 0u);

  platform::SetColorDialogHandler([](CHOOSECOLOR& cc) {
    cc.rgbResult = RGB(9, 9, 9);
    return FALSE;
  });
  CHOOSECOLOR cc{};
  cc.rgbResult = RGB(4, 5, 6);
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(4, 5, 6));
  platform::SetColorDialogHandler(previous);
}

namespace {

// The dialog itself, answered through its widgets once it is up.
void OnColourChooser(const std::function<void(QColorDialog*, QDialogButtonBox*)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* chooser = top->isVisible() ? top->findChild<QColorDialog*>() : nullptr;
      auto* buttons = chooser ? top->findChild<QDialogButtonBox*>() : nullptr;
      if (!buttons) continue;
      poll->stop();
      poll->deleteLater();
      act(chooser, buttons);
      return;
    }
  });
  poll->start(10);
}

// OK returns the colour chosen, Cancel leaves the dialog's colour; the
// custom colours made in either case are kept for every later dialog.
TEST(ColorDialog, OkCancelAndTheSharedCustomColours) {
  uitest::EnsureApp();
  OnColourChooser([](QColorDialog* chooser, QDialogButtonBox* buttons) {
    EXPECT_EQ(chooser->currentColor(), QColor(10, 20, 30));
    chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
    buttons->button(QDialogButtonBox::Ok)->click();
  });
  CColorDialog first(RGB(10, 20, 30));
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.GetColor(), RGB(0x12, 0x34, 0x56));

  OnColourChooser([](QColorDialog* chooser, QDialogButtonBox* buttons) {
    chooser->setCurrentColor(QColor(1, 1, 1));
    QColorDialog::setCustomColor(0, QColor(200, 100, 50));
    buttons->button(QDialogButtonBox::Cancel)->click();
  });
  CColorDialog second(RGB(40, 50, 60));
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(second.GetColor(), RGB(40, 50, 60));
  EXPECT_EQ(second.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
  EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(200, 100, 50));
  EXPECT_EQ(CColorDialog::GetSavedCustomColors()[1], RGB(255, 255, 255));

  // A later dialog starts from them.
  QColorDialog::setCustomColor(0, QColor(0, 0, 0));
  OnColourChooser([](QColorDialog*, QDialogButtonBox* buttons) {
    EXPECT_EQ(QColorDialog::customColor(0), QColor(200, 100, 50));
    buttons->button(QDialogButtonBox::Cancel)->click();
  });
  CColorDialog third;
  EXPECT_EQ(third.DoModal(), IDCANCEL);
}

}  // namespace
