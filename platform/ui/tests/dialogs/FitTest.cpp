// Windows within their screen: every template the layer's tests register,
// placement by CenterWindow and the shell calls, the dialog base units of
// the templates' fonts beside the controller's, and text that fits its
// control at both screens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <memory>

#include "dialogs/Templates.h"
#include "platform/DialogFit.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

class FitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::RegisterTestTemplates();
    platform::SetResourceLanguage(LANG_ZH_CN);
  }
  void TearDown() override { platform::SetScreenSize(480, 640); }
};

struct Screen {
  int w, h;
};
const Screen kScreens[] = {{480, 640}, {240, 320}};

// The menu of the soft-key bar the walk's own tests make.
constexpr UINT kSoftKeyMenu = 9801;

TEST_F(FitTest, EveryRegisteredTemplateFitsTheWorkAreaAtBothScreens) {
  for (const Screen& s : kScreens) {
    platform::SetScreenSize(s.w, s.h);
    auto fits = platform::testing::WalkDialogTemplates("screenshots");
    EXPECT_GE(fits.size(), 5u);
    for (const auto& fit : fits)
      for (const std::string& fault : fit.faults)
        ADD_FAILURE() << "dialog " << fit.id << " at " << s.w << "x" << s.h << ": " << fault;
  }
}

// The walk's own check on a window built by hand: an enabled box past its
// parent's bottom or under a button is reported, a box within its parent or
// a disabled one is not, and a button beside another is no fault.
TEST_F(FitTest, TheWalkReportsControlsOutsideTheirParentOrUnderAButton) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  CButton save, close;
  CEdit inside, under, below, disabled;
  ASSERT_TRUE(save.Create(u"存入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 60, 100, 90}, &host, 11));
  ASSERT_TRUE(close.Create(u"关闭", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{100, 60, 200, 90}, &host, 12));
  ASSERT_TRUE(inside.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 190, 30}, &host, 21));
  ASSERT_TRUE(under.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 55, 90, 85}, &host, 22));
  ASSERT_TRUE(below.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 95, 190, 120}, &host, 23));
  ASSERT_TRUE(disabled.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, RECT{10, 95, 190, 120}, &host, 24));
  std::vector<std::string> faults;
  platform::testing::CheckReachable(host, "", faults);
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0].rfind("control 22 ", 0), 0u) << faults[0];
  EXPECT_NE(faults[0].find("under the button control 11"), std::string::npos) << faults[0];
  EXPECT_EQ(faults[1].rfind("control 23 ", 0), 0u) << faults[1];
  EXPECT_NE(faults[1].find("outside its parent's client area"), std::string::npos) << faults[1];
  host.DestroyWindow();
}

// A soft-key bar made at a window's foot covers what lies there: a box
// across the bar's top edge and a text below it are reported, a button
// above it is not.
TEST_F(FitTest, TheWalkReportsControlsUnderTheSoftKeyBar) {
  platform::RegisterMenuTemplate(
      platform::MenuTemplate{kSoftKeyMenu, {platform::MenuItem{u"菜单", 901}, platform::MenuItem{u"关闭", 902}}});
  for (const Screen& s : kScreens) {
    platform::SetScreenSize(s.w, s.h);
    const int bar = platform::GetMenuBarHeight();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    CButton above;
    CEdit across;
    CStatic below;
    ASSERT_TRUE(above.Create(u"停止", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 200 - bar - 30, 100, 200 - bar},
                             &host, 11));
    ASSERT_TRUE(
        across.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{100, 200 - bar - 10, 200, 200 - bar + 10}, &host, 12));
    ASSERT_TRUE(below.Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 200 - bar / 2, 50, 200}, &host, 13));
    std::vector<std::string> faults;
    platform::testing::CheckSoftKeyBar(host, "", faults);
    EXPECT_TRUE(faults.empty()) << "no bar yet: " << ::testing::PrintToString(faults);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = host.GetSafeHwnd();
    info.nToolBarId = kSoftKeyMenu;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    platform::testing::CheckSoftKeyBar(host, "", faults);
    ASSERT_EQ(faults.size(), 2u) << s.w << ": " << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("control 12 ", 0), 0u) << faults[0];
    EXPECT_EQ(faults[1].rfind("control 13 ", 0), 0u) << faults[1];
    EXPECT_NE(faults[0].find("under the soft-key bar"), std::string::npos) << faults[0];
    host.DestroyWindow();
  }
}

// Texts as the platform draws them in the dialog font, at both screens:
// one that needs more than its control gives is cut, a wrapped one that
// has the lines it needs is whole, and a text that another control covers
// is reported even when it fits its own control.
TEST_F(FitTest, TheWalkReportsTextsThatDoNotShowWhole) {
  enum Kind { kStatic, kNoWrap, kCentred, kPush, kMultiPush, kCheck, kRadio, kMultiCheck, kGroup };
  struct Case {
    const char* name;
    Kind kind;
    const char16_t* text;
    double width;       // times the text's width in the font
    bool frame;         // and the room the control's frame or indicator takes
    double lines;       // times the font's line height
    const char* fault;  // what the walk says, or nullptr
  } cases[] = {
      {"label with room", kStatic, u"允许手工编辑", 1.0, false, 1.0, nullptr},
      {"label wrapped into a line too few", kStatic, u"允许手工编辑", 0.6, false, 1.0, "of height"},
      {"label wrapped into two lines", kStatic, u"允许手工编辑", 0.6, false, 2.0, nullptr},
      {"label kept on one line", kNoWrap, u"延时启动(s):", 0.8, false, 2.0, "of width"},
      {"centred label wrapped into a line too few", kCentred, u"自动记录", 0.6, false, 1.0, "of height"},
      {"key too narrow", kPush, u"Shift", 0.9, false, 2.0, "of width"},
      {"key with room", kPush, u"Shift", 1.0, true, 2.0, nullptr},
      {"multi-line button wrapped", kMultiPush, u"采集条件设置", 0.7, true, 5.0, nullptr},
      {"multi-line button a line short", kMultiPush, u"采集条件设置", 0.7, true, 1.2, "of height"},
      {"check box too narrow", kCheck, u"自动记录", 1.0, false, 1.5, "of width"},
      {"check box with room", kCheck, u"自动记录", 1.0, true, 1.5, nullptr},
      {"radio button too narrow", kRadio, u"允许编辑", 1.0, false, 1.5, "of width"},
      {"multi-line check box wrapped", kMultiCheck, u"允许手工编辑", 0.7, true, 3.0, nullptr},
      {"group box caption past its box", kGroup, u"记录选项设置", 1.0, false, 3.0, "of width"},
      {"group box with room", kGroup, u"记录选项", 1.0, true, 3.0, nullptr},
  };
  CFont font;
  for (const Screen& s : kScreens) {
    platform::SetScreenSize(s.w, s.h);
    font.DeleteObject();
    LOGFONT lf = platform::DialogLogFont(u"System", 10);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    const QFontMetrics fm(font.GetQFont());
    const int unit = platform::GetScreenSize().cx / 240;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(s.w));
      CWnd host;
      ASSERT_TRUE(
          host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400 * unit, 300 * unit}, nullptr, 0));
      const QString text = QString::fromUtf16(c.text);
      // What the control's frame or indicator takes beside the text.
      const int extra = c.kind == kPush || c.kind == kMultiPush                         ? 16 * unit
                        : c.kind == kCheck || c.kind == kRadio || c.kind == kMultiCheck ? 24 * unit
                        : c.kind == kGroup                                              ? 20
                                                                                        : 0;
      const int w = static_cast<int>(fm.horizontalAdvance(text) * c.width) + (c.frame ? extra : 0);
      const int h = static_cast<int>((fm.ascent() + fm.descent()) * c.lines) + (c.kind == kPush ? 8 * unit : 0);
      const RECT r{10, 10, 10 + w, 10 + h};
      std::unique_ptr<CWnd> control;
      auto button = [&](DWORD style) {
        auto b = std::make_unique<CButton>();
        EXPECT_TRUE(b->Create(c.text, WS_CHILD | WS_VISIBLE | style, r, &host, 21));
        control = std::move(b);
      };
      auto label = [&](DWORD style) {
        auto l = std::make_unique<CStatic>();
        EXPECT_TRUE(l->Create(c.text, WS_CHILD | WS_VISIBLE | style, r, &host, 21));
        control = std::move(l);
      };
      switch (c.kind) {
        case kStatic:
          label(SS_LEFT);
          break;
        case kNoWrap:
          label(SS_LEFTNOWORDWRAP);
          break;
        case kCentred:
          label(SS_CENTER);
          break;
        case kPush:
          button(BS_PUSHBUTTON);
          break;
        case kMultiPush:
          button(BS_PUSHBUTTON | BS_MULTILINE);
          break;
        case kCheck:
          button(BS_AUTOCHECKBOX);
          break;
        case kRadio:
          button(BS_AUTORADIOBUTTON);
          break;
        case kMultiCheck:
          button(BS_AUTOCHECKBOX | BS_MULTILINE);
          break;
        case kGroup:
          button(BS_GROUPBOX);
          break;
      }
      control->SetFont(&font);
      std::vector<std::string> faults;
      platform::testing::CheckTexts(host, "", faults);
      if (c.fault) {
        ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
        EXPECT_EQ(faults[0].rfind("control 21 ", 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find("does not show its whole text"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
      } else {
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
      }
      control->DestroyWindow();
      host.DestroyWindow();
    }
  }
}

// A label whose text runs under the box beside it, and one whose text ends
// before the box that its rectangle reaches under.
TEST_F(FitTest, TheWalkReportsATextUnderAnotherControl) {
  for (const Screen& s : kScreens) {
    platform::SetScreenSize(s.w, s.h);
    CFont font;
    LOGFONT lf = platform::DialogLogFont(u"System", 10);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    const QFontMetrics fm(font.GetQFont());
    const int tw = fm.horizontalAdvance(QStringLiteral("单位:")), th = fm.ascent() + fm.descent();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 200}, nullptr, 0));
    CStatic covered, clear;
    CComboBox unit, other;
    ASSERT_TRUE(covered.Create(u"单位:", WS_CHILD | WS_VISIBLE, RECT{0, 0, 2 * tw, th + 4}, &host, 31));
    ASSERT_TRUE(unit.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{tw / 2, 0, 3 * tw, th + 4}, &host, 32));
    ASSERT_TRUE(clear.Create(u"单位:", WS_CHILD | WS_VISIBLE, RECT{0, 100, 2 * tw, 100 + th + 4}, &host, 33));
    ASSERT_TRUE(
        other.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{tw + 4, 100, 3 * tw, 100 + th + 4}, &host, 34));
    for (CWnd* c : std::initializer_list<CWnd*>{&covered, &clear}) c->SetFont(&font);
    std::vector<std::string> faults;
    platform::testing::CheckTexts(host, "", faults);
    ASSERT_EQ(faults.size(), 1u) << s.w << ": " << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("control 31 ", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find("its text lies under control 32"), std::string::npos) << faults[0];
    host.DestroyWindow();
  }
}

// The controller's dialog fonts, from the faces' own metrics: "System" is
// the system font, the Chinese 9-point Song face, whatever size a template
// names; its Latin glyphs are half an em wide and its cell is one em. Nine
// points are 12 pixels at 96 dots per inch (240 x 320) and 24 at 192
// (480 x 640), so Windows' rule (average of the 52 Latin letters, and the
// cell height) gives 6 x 12 and 12 x 24.
TEST_F(FitTest, DialogBaseUnitsMatchTheControllersFonts) {
  struct Row {
    const char16_t* face;
    int points;
    Screen screen;
    SIZE controller;
  } rows[] = {
      {u"System", 8, {240, 320}, {6, 12}},  {u"System", 8, {480, 640}, {12, 24}},
      {u"System", 10, {240, 320}, {6, 12}}, {u"System", 10, {480, 640}, {12, 24}},
      {u"System", 12, {240, 320}, {6, 12}}, {u"System", 12, {480, 640}, {12, 24}},
      {u"宋体", 9, {240, 320}, {6, 12}},    {u"宋体", 9, {480, 640}, {12, 24}},
  };
  for (const Row& r : rows) {
    platform::SetScreenSize(r.screen.w, r.screen.h);
    SIZE base = platform::DialogBaseUnits(r.face, r.points);
    EXPECT_EQ(base.cx, r.controller.cx) << r.points << " points at " << r.screen.w;
    EXPECT_EQ(base.cy, r.controller.cy) << r.points << " points at " << r.screen.w;
  }
}

TEST_F(FitTest, FaceNamesMapToInstalledFacesWithChineseFallback) {
  QStringList families = QFontDatabase::families();
  for (const char16_t* face : {u"System", u"宋体", u"Tahoma", u"MS Sans Serif", u"Arial", u"Courier New", u"Arical"}) {
    const platform::FontFace& f = platform::MapFontFace(face);
    EXPECT_TRUE(families.contains(QString::fromLatin1(f.family)))
        << f.family << " is missing: install its Debian package (scripts/install-deps.sh)";
    EXPECT_TRUE(families.contains(QString::fromLatin1(f.fallback))) << f.fallback << " is missing";
  }
  // Latin faces keep their metric-compatible widths: Arial and Tahoma alike.
  EXPECT_STREQ(platform::MapFontFace(u"arial").family, platform::MapFontFace(u"Tahoma").family);
  // An unknown face of the fixed pitch goes to the fixed face.
  EXPECT_STREQ(platform::MapFontFace(u"Terminal", FIXED_PITCH).family, platform::MapFontFace(u"Courier New").family);
}

// The ink of a text drawn in a font, measured in pixels.
int InkWidth(const QString& text, const QFont& font) {
  QFontMetrics fm(font);
  QImage img(fm.horizontalAdvance(text) + 40, fm.height() + 10, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(20, 5 + fm.ascent(), text);
  }
  int left = img.width(), right = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right < 0 ? 0 : right - left + 1;
}

bool FaceHasGlyphs(const QFont& font, const QString& text) {
  for (const QString& family : font.families()) {
    QFont f(family);
    QFontMetrics fm(f);
    bool all = true;
    for (QChar c : text)
      if (c.unicode() >= 0x2E80 && !fm.inFont(c)) all = false;
    if (all) return true;
  }
  return false;
}

TEST_F(FitTest, ChineseAndLatinTextFitsItsControlsAtBothScreens) {
  for (const Screen& s : kScreens) {
    platform::SetScreenSize(s.w, s.h);
    CDialog dlg(uitest::kAllControlsDialog);
    int checked = 0;
    QTimer::singleShot(0, qApp, [&] {
      for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        QWidget* w = c->GetWidget();
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        CString t;
        c->GetWindowText(t);
        text = QString::fromUtf16(t.GetString(), t.GetLength());
        if (text.isEmpty() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                                w->metaObject()->className() == QByteArray("platform::StaticWidget")))
          continue;
        ++checked;
        EXPECT_TRUE(FaceHasGlyphs(w->font(), text)) << "no glyphs for " << text.toStdString();
        EXPECT_LE(InkWidth(text, w->font()), w->width()) << text.toStdString() << " at " << s.w;
        QFontMetrics fm(w->font());
        EXPECT_LE(fm.ascent() + fm.descent(), w->height() + 2) << text.toStdString() << " at " << s.w;
      }
      uitest::SaveScreenshot(dlg.GetWidget(), "dialog_all_controls_" + std::to_string(s.w) + "x" + std::to_string(s.h));
      dlg.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_GE(checked, 3) << "texts checked at " << s.w;
  }
}

TEST_F(FitTest, CenterWindowKeepsAWindowLargerThanTheScreenWithinIt) {
  // A popup larger than the screen, centred on the screen and on a window
  // near the edge, stays within the work area.
  CWnd big;
  ASSERT_TRUE(big.CreateEx(0, nullptr, u"big", WS_POPUP | WS_VISIBLE, RECT{0, 0, 700, 900}, nullptr, 0));
  big.CenterWindow();
  CRect r;
  big.GetWindowRect(&r);
  RECT area = platform::GetWorkArea();
  EXPECT_EQ(r, CRect(area));
  CWnd small;
  ASSERT_TRUE(small.CreateEx(0, nullptr, u"small", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  CWnd corner;
  ASSERT_TRUE(corner.CreateEx(0, nullptr, u"corner", WS_POPUP | WS_VISIBLE, RECT{440, 600, 480, 640}, nullptr, 0));
  small.CenterWindow(&corner);
  small.GetWindowRect(&r);
  EXPECT_LE(r.right, area.right);
  EXPECT_LE(r.bottom, area.bottom);
  EXPECT_EQ(r.Width(), 200);
  small.DestroyWindow();
  corner.DestroyWindow();
  big.DestroyWindow();
}

TEST_F(FitTest, FullScreenDialogsTakeTheWorkArea) {
  for (const Screen& s : kScreens) {
    platform::SetScreenSize(s.w, s.h);
    CDialog dlg(uitest::kPlainDialog);
    CRect sized, noMenu;
    QTimer::singleShot(0, qApp, [&] {
      SHINITDLGINFO sh{SHIDIM_FLAGS, dlg.m_hWnd, SHIDIF_SIZEDLGFULLSCREEN};
      SHInitDialog(&sh);
      dlg.GetWindowRect(&sized);
      sh.dwFlags = SHIDIF_FULLSCREENNOMENUBAR;
      SHInitDialog(&sh);
      dlg.GetWindowRect(&noMenu);
      dlg.EndDialog(IDOK);
    });
    dlg.DoModal();
    RECT area = platform::GetWorkArea();
    EXPECT_EQ(sized, CRect(area)) << s.w;
    EXPECT_EQ(noMenu, CRect(0, area.top, s.w, s.h)) << s.w;
  }
}

}  // namespace
