// The form view (a view whose face is a template), the colour dialog's
// handler, which tests answer as they answer message boxes, and the colour
// dialog itself under the pen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <functional>

#include "platform/ColorDialog.h"
#include "platform/DialogDriver.h"
#include "platform/DialogFit.h"
#include "platform/FormView.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

// The form's template id, used by RegisterForm and by TestForm's constructor; the failing-create
// test passes 9999 instead, which RegisterForm does not register.
constexpr UINT kFormId = 7301;
constexpr int kEditId = 1000;
constexpr int kButtonId = 1001;

// Registers a WS_CHILD template with an edit and a push button in the System 8 font. It must run
// before a TestForm is created, because TestForm's constructor carries only the id.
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
  // DDX_Text binds the edit to text; the first test reads "loaded" from the edit after
  // OnInitialUpdate, so the exchange copies the member into the control there.
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kEditId, text); }
  void OnButton() { ++clicks; }
  CString text = u"loaded";
  int clicks = 0;
  DECLARE_MESSAGE_MAP()
};

// Routes BN_CLICKED from kButtonId to OnButton. The test sends WM_COMMAND to the form itself, so
// the view's own map must catch it.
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
  // The test calls OnInitialUpdate itself, right after Create, so the data exchange has run before
  // the edit's text is read.
  form->OnInitialUpdate();
  CWnd* edit = form->GetDlgItem(kEditId);
  ASSERT_NE(edit, nullptr);
  // The template's controls hang directly off the view, so GetDlgItem on the form finds them and
  // their notifications reach it.
  EXPECT_EQ(edit->GetParent(), form);
  CString shown;
  edit->GetWindowText(shown);
  EXPECT_EQ(shown, CString(u"loaded"));

  CWnd* button = form->GetDlgItem(kButtonId);
  ASSERT_NE(button, nullptr);
  ::SendMessage(form->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED),
                reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  // One WM_COMMAND must reach OnButton exactly once.
  EXPECT_EQ(form->clicks, 1);
  frame->DestroyWindow();
}

TEST(FormView, ATemplateThatIsNoChildFormFailsToCreate) {
  uitest::EnsureApp();
  // A frame deletes itself when its window goes.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, u"form"));
  // The unique_ptr owns the view because Create is expected to fail for an unregistered template,
  // leaving the view without a window.
  auto form = std::make_unique<CFormView>(9999u);
  EXPECT_FALSE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 400}, frame, 0xE900));
  frame->DestroyWindow();
}

TEST(ColorDialog, AnsweredByTheHandlerWithoutPresetColour) {
  uitest::EnsureApp();
  CHOOSECOLOR seen{};
  // SetColorDialogHandler returns the handler it replaces, and the test puts that handler back at
  // the end. This handler copies what it receives into seen and returns TRUE, which DoModal
  // reports as IDOK with the handler's colour.
  auto previous = platform::SetColorDialogHandler([&](CHOOSECOLOR& cc) {
    seen = cc;
    cc.rgbResult = RGB(1, 2, 3);
    return TRUE;
  });
  CColorDialog chosen;
  EXPECT_EQ(chosen.DoModal(), IDOK);
  EXPECT_EQ(chosen.GetColor(), RGB(1, 2, 3));
  // A CColorDialog constructed without a colour passes no CC_RGBINIT flag.
  EXPECT_EQ(seen.Flags & CC_RGBINIT, 0u);

  // A handler that writes rgbResult and then returns FALSE: ChooseColor must fail and leave the
  // caller's 4,5,6 in place.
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

// The pen on a control of the dialog, down and up at its middle.
void TapControl(CWnd* dlg, int id) {
  // The id must name a control of dlg. The click lands at the centre of the widget.
  QWidget* w = dlg->GetDlgItem(id)->GetWidget();
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Linear search of the basic colours that returns the swatch's control id, or 0 when no basic
// colour matches. For example, index 3 gives kFirstSwatchId + 3. Callers assert the result is
// non-zero.
int SwatchOf(COLORREF colour) {
  for (int i = 0; i < CColorDialog::kSwatchCount; ++i)
    if (CColorDialog::BasicColor(i) == colour) return CColorDialog::kFirstSwatchId + i;
  return 0;
}

// Reads the centre pixel of the sample's painted image, so the check sees what is drawn rather
// than a stored value.
QColor SampleColour(CWnd* dlg) {
  QWidget* sample = dlg->GetDlgItem(CColorDialog::kSampleId)->GetWidget();
  const QImage picture = sample->grab().toImage();
  return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

class ColorDialogScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    platform::SetScreenSize(GetParam().first, GetParam().second);
  }
  // The test switches to English part-way through, so TearDown restores the Chinese resources as
  // well as the 480 x 640 screen.
  void TearDown() override {
    platform::SetScreenSize(480, 640);
    platform::SetResourceLanguage(LANG_ZH_CN);
  }
};

// The dialog of the controller: within the screen, every swatch reachable
// and no smaller than a pen's tap, its words in the device's language; it
// starts on the colour given and OK returns exactly the colour tapped,
// Cancel none; the custom colours go through it unchanged.
TEST_P(ColorDialogScreens, ASwatchTappedIsTheColourReturned) {
  const int width = GetParam().first;  // a plain variable, which the lambdas below may capture
  const int red = SwatchOf(RGB(255, 0, 0));
  const int olive = SwatchOf(RGB(128, 128, 0));
  ASSERT_NE(red, 0);
  ASSERT_NE(olive, 0);
  COLORREF* custom = CColorDialog::GetSavedCustomColors();
  custom[0] = RGB(200, 100, 50);

  CColorDialog dlg(RGB(128, 128, 0));
  std::vector<std::string> faults;
  CString caption, ok, cancel;
  QColor startSample, tappedSample;
  // RunModal runs the lambda while the dialog is up. The lambda ends by tapping OK, which closes
  // the dialog and yields IDOK.
  const INT_PTR result = platform::testing::RunModal(dlg, [&] {
    platform::testing::CheckReachable(dlg, "colour dialog", faults);
    CRect window;
    dlg.GetWindowRect(&window);
    const RECT area = platform::GetWorkArea();
    EXPECT_TRUE(window.left >= area.left && window.top >= area.top && window.right <= area.right &&
                window.bottom <= area.bottom)
        << "the dialog leaves the work area";
    for (int i = 0; i < CColorDialog::kSwatchCount; ++i) {
      CRect r;
      dlg.GetDlgItem(CColorDialog::kFirstSwatchId + i)->GetWindowRect(&r);
      // width / 20 requires at least 24 pixels on a swatch's shorter side at 480 and 12 at 240.
      EXPECT_GE(std::min(r.Width(), r.Height()), width / 20) << "swatch " << i << " is too small for a pen";
    }
    dlg.GetWindowText(caption);
    dlg.GetDlgItem(IDOK)->GetWindowText(ok);
    dlg.GetDlgItem(IDCANCEL)->GetWindowText(cancel);
    startSample = SampleColour(&dlg);
    TapControl(&dlg, red);
    // Lets the tap's repaint happen before the sample is grabbed again.
    uitest::Pump();
    tappedSample = SampleColour(&dlg);
    uitest::SaveScreenshot(dlg.GetWidget(), "colour_dialog_" + std::to_string(width));
    TapControl(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(caption, CString(u"颜色"));
  EXPECT_EQ(ok, CString(u"确定"));
  EXPECT_EQ(cancel, CString(u"取消"));
  EXPECT_EQ(startSample, QColor(128, 128, 0));
  EXPECT_EQ(tappedSample, QColor(255, 0, 0));
  EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));
  // The dialog must use the saved custom-colour array itself, and leave its first entry as set
  // above.
  EXPECT_EQ(dlg.m_cc.lpCustColors, custom);
  EXPECT_EQ(custom[0], RGB(200, 100, 50));

  // Through the plain call, in English; Cancel keeps the caller's colour.
  platform::SetResourceLanguage(LANG_EN_GB);
  CHOOSECOLOR cc;
  cc.rgbResult = RGB(1, 2, 3);
  cc.lpCustColors = custom;
  CString english;
  // The callback returns false for any active window that is not a colour dialog. It taps olive
  // and then Cancel, so Cancel must discard the tapped colour and rgbResult stays 1,2,3.
  platform::testing::OnNextActive([&](CWnd* w) {
    auto* shown = dynamic_cast<CColorDialog*>(w);
    if (!shown) return false;
    shown->GetWindowText(english);
    TapControl(shown, olive);
    TapControl(shown, IDCANCEL);
    return true;
  });
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(english, CString(u"Color"));
  EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
}

// Each instance is named by its screen width, giving 480 and 240.
INSTANTIATE_TEST_SUITE_P(Screens, ColorDialogScreens, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
