// A template control keeps the font its dialog gave it when the program
// takes it over with a class of its own (DDX_Control, SubclassDlgItem,
// SubclassWindow): the font belongs to the window, so GetFont and
// WM_GETFONT answer the same font, an owner-drawn button draws its caption
// in it, and a font given while the class handles the window stays with
// the window when the class lets it go.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>

#include "platform/Controls.h"
#include "platform/Ink.h"
#include "platform/Resource.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using namespace platform;
using platform::testing::ControlCaptionInk;
using platform::testing::Ink;
using platform::testing::TextInkPixels;

constexpr UINT kFontDialog = 9440;
constexpr int kOwnerDrawn = 1201, kLabel = 1202, kPlain = 1203;
const char16_t kCaption[] = u"记录点 Record";

// A face of its own size, apart from the system font at both screens (6
// points: 8 pixels on the small screen, 16 on the large, where the system
// font has 12 and 24).
void RegisterFontDialog() {
  static bool done = [] {
    std::vector<DlgItem> items = {
        PushButton(kCaption, kOwnerDrawn, 4, 4, 100, 20, BS_OWNERDRAW | WS_TABSTOP),
        LText(kCaption, kLabel, 4, 30, 100, 14),
        PushButton(kCaption, kPlain, 4, 50, 100, 20),
    };
    RegisterDialogTemplate({kFontDialog, u"字体", 120, 90, u"宋体", 6, WS_POPUP | WS_CAPTION, items});
    return true;
  }();
  (void)done;
}

// An owner-drawn button that writes its caption in whatever font its
// drawing context comes with, and notes that font.
class CaptionButton : public CButton {
 public:
  HFONT drawnWith = nullptr;
  int draws = 0;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CFont* font = dc->GetCurrentFont();
    drawnWith = font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
    ++draws;
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, RGB(255, 255, 255));
    CString text;
    GetWindowText(text);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
};

class Label : public CStatic {};
class PlainWindow : public CWnd {};

class FontDialog : public CDialog {
 public:
  FontDialog() : CDialog(kFontDialog) {}
  CaptionButton button;
  Label label;
  PlainWindow plain;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kOwnerDrawn, button); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    label.SubclassDlgItem(kLabel, this);
    HWND h = nullptr;
    GetDlgItem(kPlain, &h);
    plain.SubclassWindow(h);
    return TRUE;
  }
};

HFONT Handle(CFont* font) { return font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr; }

class SubclassedFont : public ::testing::TestWithParam<SIZE> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    RegisterFontDialog();
    platform::SetScreenSize(GetParam().cx, GetParam().cy);
    ASSERT_TRUE(dlg.Create(kFontDialog));
    dlg.ShowWindow(SW_SHOW);
    uitest::Pump();
    given = Handle(dlg.GetDialogFont());
    ASSERT_NE(given, nullptr);
    ASSERT_NE(given, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  }
  void TearDown() override {
    dlg.DestroyWindow();
    platform::SetScreenSize(480, 640);
  }
  std::string Screen() const { return std::to_string(GetParam().cx) + "x" + std::to_string(GetParam().cy); }

  FontDialog dlg;
  HFONT given = nullptr;
};

TEST_P(SubclassedFont, GetFontAndWmGetFontAnswerTheDialogsFontHoweverTheControlWasTakenOver) {
  struct Case {
    const char* how;
    CWnd* control;
  };
  const Case cases[] = {{"DDX_Control", &dlg.button}, {"SubclassDlgItem", &dlg.label}, {"SubclassWindow", &dlg.plain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NE(c.control->GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(c.control->GetSafeHwnd()), c.control);
    EXPECT_EQ(reinterpret_cast<HFONT>(c.control->SendMessage(WM_GETFONT)), given);
    EXPECT_EQ(Handle(c.control->GetFont()), given);
  }
}

TEST_P(SubclassedFont, AnOwnerDrawnButtonAndALabelWriteInTheDialogsFont) {
  const QFont font = dlg.GetDialogFont()->GetQFont();
  const int alone = TextInkPixels(QString::fromUtf16(kCaption), font);
  ASSERT_GT(alone, 0);
  struct Case {
    const char* name;
    CWnd* control;
  };
  const Case cases[] = {{"owner-drawn button", &dlg.button}, {"label", &dlg.label}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture;
    const Ink ink = ControlCaptionInk(*c.control, &picture);
    uitest::SaveScreenshot(c.control->GetWidget(), "subclassed_font_" + std::string(c.name) + "_" + Screen());
    EXPECT_NEAR(ink.pixels, alone, alone / 6) << "the caption's ink is that of the dialog's font";
    EXPECT_LE(ink.box.height(), QFontMetrics(font).height()) << "no taller than a line of the dialog's font";
  }
  EXPECT_GT(dlg.button.draws, 0);
  EXPECT_EQ(dlg.button.drawnWith, given) << "DrawItem's context holds the button's font";
}

TEST_P(SubclassedFont, AFontGivenWhileTakenOverStaysWithTheWindow) {
  CFont other;
  ASSERT_TRUE(other.CreatePointFont(120, u"宋体"));
  dlg.label.SetFont(&other, FALSE);
  const HWND h = dlg.label.GetSafeHwnd();
  EXPECT_EQ(dlg.label.UnsubclassWindow(), h);
  CWnd* window = CWnd::FromHandle(h);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessage(h, WM_GETFONT, 0, 0)), Handle(&other));
  EXPECT_EQ(Handle(window->GetFont()), Handle(&other));
  // Taken over again by a fresh object, the window's font comes along.
  Label again;
  ASSERT_TRUE(again.SubclassWindow(h));
  EXPECT_EQ(Handle(again.GetFont()), Handle(&other));
  again.SetFont(dlg.GetDialogFont(), FALSE);
  again.UnsubclassWindow();
}

INSTANTIATE_TEST_SUITE_P(Screens, SubclassedFont, ::testing::Values(SIZE{480, 640}, SIZE{240, 320}),
                         [](const ::testing::TestParamInfo<SIZE>& i) {
                           return std::to_string(i.param.cx) + "x" + std::to_string(i.param.cy);
                         });

}  // namespace
