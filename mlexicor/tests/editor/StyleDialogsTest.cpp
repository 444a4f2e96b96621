// The style dialogs: samples probed pixel by pixel, the colour dialog
// answered by the test, the symbol chooser's sets and checks.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "EntityStyleLineDlg.h"
#include "EntityStylePlaneDlg.h"
#include "EntityStylePointDlg.h"
#include "EntityStylePointIconDlg.h"
#include "platform/ColorDialog.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

using platform::testing::MessageBoxRecorder;

namespace {

// Pure red and pure blue let every probe compare exact channel values; a white or grey pixel never
// matches either one.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Captures the window's widget as it is drawn at the moment of the call, so each call sees the
// latest paint.
QImage Picture(CWnd* wnd) { return wnd->GetWidget()->grab().toImage(); }

// Compares only the red, green and blue channels, ignoring alpha, and requires an exact match.
bool Is(const QImage& img, int x, int y, COLORREF c) {
  const QColor p = img.pixelColor(x, y);
  return p.red() == GetRValue(c) && p.green() == GetGValue(c) && p.blue() == GetBValue(c);
}

// Answers every colour request with one colour while it lives.
class ColorAnswer {
 public:
  // Installs a colour-dialog handler that counts every request. When ok is true, it writes color
  // into rgbResult and returns TRUE; when ok is false, it returns FALSE and leaves rgbResult
  // untouched.
  explicit ColorAnswer(COLORREF color, bool ok = true) {
    previous_ = platform::SetColorDialogHandler([this, color, ok](CHOOSECOLOR& cc) {
      ++asked;
      if (ok) cc.rgbResult = color;
      return ok ? TRUE : FALSE;
    });
  }
  // Puts back the handler that was in place before, so the answer does not carry over into later
  // tests.
  ~ColorAnswer() { platform::SetColorDialogHandler(previous_); }
  int asked = 0;

 private:
  platform::ColorDialogHandler previous_;
};

// Counts the sample's paint messages reaching the dialog.
class PaintCount : public CEntityStyleLineDlg {
 public:
  // Counts WM_PREVIEW_PAINTED and passes every message on to the base class, so the dialog
  // otherwise behaves unchanged.
  LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
    if (message == WM_PREVIEW_PAINTED) ++count;
    return CEntityStyleLineDlg::WindowProc(message, w, l);
  }
  int count = 0;
};

}  // namespace

TEST(LineStyle, SampleLineAtMidHeightInsetTenDashedOrSolid) {
  edtest::EnsureApp();
  for (int style : {0, 1}) {
    PaintCount dlg;
    dlg.m_nStyle = style;
    dlg.m_clrLine = kBlue;
    dlg.m_nWidth = 1;
    edtest::RunModal(dlg, [&] {
      // Waits for the first paint, then invalidates the sample and waits for a later paint, so the
      // image taken reflects a paint made with this style already set.
      ASSERT_TRUE(edtest::PumpUntil([&] { return dlg.count > 0; }));
      const int before = dlg.count;
      dlg.m_Sample.Invalidate();
      ASSERT_TRUE(edtest::PumpUntil([&] { return dlg.count > before; }));
      const QImage img = Picture(&dlg.m_Sample);
      CRect r;
      dlg.m_Sample.GetClientRect(&r);
      // m is the sample's vertical middle: for a client rect from 0 to 40 it is 20. The line must
      // start blue at left+10, be white at left+9 and right-9, and be white two pixels above the
      // line, so a width of 1 draws a thin line.
      const int m = (r.top + r.bottom) / 2;
      EXPECT_TRUE(Is(img, r.left + 10, m, kBlue));
      EXPECT_TRUE(Is(img, r.left + 9, m, RGB(255, 255, 255)));
      EXPECT_TRUE(Is(img, r.right - 9, m, RGB(255, 255, 255)));
      EXPECT_TRUE(Is(img, r.left + 12, m - 2, RGB(255, 255, 255)));
      int gaps = 0;
      // Counts white pixels along the line between the two insets: the solid style 0 must have
      // none, and the dashed style 1 must have at least one.
      for (int x = r.left + 10; x < r.right - 10; ++x) gaps += Is(img, x, m, RGB(255, 255, 255)) ? 1 : 0;
      if (style == 0)
        EXPECT_EQ(gaps, 0);
      else
        EXPECT_GT(gaps, 0);
      edtest::Screenshot(&dlg, style ? "line_style_dashed" : "line_style_solid");
      edtest::Click(&dlg, IDCANCEL);
    });
  }
}

TEST(LineStyle, ColourChosenWidthValidatedAtOk) {
  edtest::EnsureApp();
  CEntityStyleLineDlg dlg;
  ColorAnswer answer(kRed);
  MessageBoxRecorder boxes;
  // Picks the colour once, then types 21: OK must show exactly one box and leave the dialog open.
  // After 3 is typed, OK closes the dialog with IDOK, so 21 is refused at OK and 3 is accepted.
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    edtest::Click(&dlg, IDC_LINE_COLOR);
    edtest::Type(&dlg, IDC_LINE_WIDTH, _T("21"));
    edtest::Click(&dlg, IDOK);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(dlg.IsWindowVisible());
    edtest::Type(&dlg, IDC_LINE_WIDTH, _T("3"));
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(answer.asked, 1);
  EXPECT_EQ(dlg.m_clrLine, kRed);
  EXPECT_EQ(dlg.m_nWidth, 3);
}

TEST(LineStyle, CancelledColourDialogKeepsTheColour) {
  edtest::EnsureApp();
  CEntityStyleLineDlg dlg;
  dlg.m_clrLine = kBlue;
  // The handler returns FALSE, so the click leaves m_clrLine at the blue it had before.
  ColorAnswer answer(kRed, false);
  edtest::RunModal(dlg, [&] {
    edtest::Click(&dlg, IDC_LINE_COLOR);
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(dlg.m_clrLine, kBlue);
}

TEST(PlaneStyle, SampleRectangleInsetSixFilledOrWhite) {
  edtest::EnsureApp();
  for (int fill : {0, 1}) {
    CEntityStylePlaneDlg dlg;
    dlg.m_nFillStyle = fill;
    dlg.m_clrOutline = kBlue;
    dlg.m_clrFill = kRed;
    edtest::RunModal(dlg, [&] {
      CRect r;
      dlg.m_Sample.GetClientRect(&r);
      dlg.m_Sample.Invalidate();
      // Polls until the outline corner at inset 6 turns blue, because the repaint after Invalidate
      // arrives later. After that, the pixel at inset 5 must be white, and the centre must be red
      // for fill 0 or white for fill 1.
      EXPECT_TRUE(edtest::PumpUntil([&] { return Is(Picture(&dlg.m_Sample), r.left + 6, r.top + 6, kBlue); }));
      const QImage img = Picture(&dlg.m_Sample);
      EXPECT_TRUE(Is(img, r.left + 6, r.top + 6, kBlue));
      EXPECT_TRUE(Is(img, r.left + 5, r.top + 5, RGB(255, 255, 255)));
      EXPECT_TRUE(Is(img, r.CenterPoint().x, r.CenterPoint().y, fill == 0 ? kRed : RGB(255, 255, 255)));
      edtest::Screenshot(&dlg, fill == 0 ? "plane_style_filled" : "plane_style_empty");
      edtest::Click(&dlg, IDCANCEL);
    });
  }
}

TEST(PointStyle, GlyphDrawnAndSizeCheckedOnlyAtOk) {
  edtest::EnsureApp();
  CEntityStylePointDlg dlg;
  dlg.m_nIndex = 38;
  dlg.m_nSize = 20;
  dlg.m_clrPoint = kRed;
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    // Scans the region x 120..369, y 240..489 (clipped to the image size) of the whole dialog for
    // red pixels from the glyph drawn at index 38.
    const auto redPixels = [&] {
      const QImage img = Picture(&dlg);
      int red = 0;
      for (int y = 240; y < std::min(490, img.height()); ++y)
        for (int x = 120; x < std::min(370, img.width()); ++x) red += Is(img, x, y, kRed) ? 1 : 0;
      return red;
    };
    EXPECT_TRUE(edtest::PumpUntil([&] { return redPixels() > 0; }));
    edtest::Screenshot(&dlg, "point_style");
    // Typing an empty or out-of-range size shows nothing while typing.
    edtest::Type(&dlg, IDC_POINT_SIZE, _T(""));
    edtest::Type(&dlg, IDC_POINT_SIZE, _T("500"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(dlg.m_nSize, 20);
    edtest::Click(&dlg, IDOK);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    edtest::Type(&dlg, IDC_POINT_SIZE, _T("12"));
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_nSize, 12);
}

TEST(SymbolChooser, SetsGlyphCountsAndChecks) {
  edtest::EnsureApp();
  const struct {
    int set;
    int count;
  } sets[] = {{0, 86}, {1, 15}, {2, 94}, {3, 87}, {8, 94}};
  CEntityStylePointIconDlg dlg;
  // A face name that matches no set leaves the combo on index 0, as the first expectation checks.
  dlg.m_strFontName = _T("No Such Face");
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    EXPECT_EQ(dlg.m_cmbSets.GetCurSel(), 0);
    for (auto s : sets) {
      edtest::ChooseCombo(&dlg, IDC_ICON_SETS, s.set);
      EXPECT_EQ(dlg.m_lstSymbols.GetItemCount(), s.count) << s.set;
    }
    edtest::Click(&dlg, IDOK);
    // With no symbol chosen, OK shows exactly one box with this text and keeps the dialog open.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(_T("请选择图标！")));
    edtest::ChooseCombo(&dlg, IDC_ICON_SETS, 1);
    // SetItemState alone raises no click, so the list's NM_CLICK is sent by hand to make the
    // dialog take item 4 of set 1. The test expects that choice to come back as index 37 even
    // after switching to set 2.
    dlg.m_lstSymbols.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    NMHDR hdr{dlg.m_lstSymbols.GetSafeHwnd(), IDC_ICON_LIST, static_cast<UINT>(NM_CLICK)};
    dlg.SendMessage(WM_NOTIFY, IDC_ICON_LIST, reinterpret_cast<LPARAM>(&hdr));
    // The set changes; the glyph chosen stays.
    edtest::ChooseCombo(&dlg, IDC_ICON_SETS, 2);
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_nIndex, 37);
  EXPECT_EQ(dlg.m_strFontName, CString(_T("Plexaro Environment Symbol")));
}

TEST(SymbolChooser, OpensOnTheSetOfTheFaceAndKeepsTheStartingGlyph) {
  edtest::EnsureApp();
  CEntityStylePointIconDlg dlg;
  dlg.m_strFontName = _T("Plexaro Plant Symbol");
  dlg.m_nIndex = 50;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    // This face name opens the chooser on combo index 4, and an untouched list keeps the starting
    // index of 50.
    EXPECT_EQ(dlg.m_cmbSets.GetCurSel(), 4);
    edtest::Screenshot(&dlg, "symbol_chooser");
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_nIndex, 50);
}

namespace {

// The ink of a button's picture: pixels that are neither white nor the
// button face's grey.
int InkPixels(CWnd* button) {
  const QImage img = button->GetWidget()->grab().toImage();
  int ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Counts only pixels whose channels differ, so white, the button face's grey and any other
      // grey are left out, and coloured icon pixels are counted.
      if (c.red() != c.green() || c.green() != c.blue()) ++ink;
    }
  return ink;
}

// The colour buttons are drawn by the dialogs; their OK and Cancel draw
// themselves with their icons. The dialogs once kept the drawing of every
// owner-drawn control to themselves, so OK and Cancel stayed blank.
TEST(StyleDialogs, OkAndCancelShowTheirIcons) {
  edtest::EnsureApp();
  CEntityStyleLineDlg line;
  CEntityStylePlaneDlg plane;
  CEntityStylePointDlg point;
  // Opens each dialog in turn and measures its OK and Cancel buttons before ending it. More than
  // 50 coloured pixels in a button counts as a drawn icon.
  for (CDialog* dlg : {static_cast<CDialog*>(&line), static_cast<CDialog*>(&plane), static_cast<CDialog*>(&point)}) {
    int ok = -1, cancel = -1;
    edtest::RunModal(*dlg, [&] {
      ok = InkPixels(dlg->GetDlgItem(IDOK));
      cancel = InkPixels(dlg->GetDlgItem(IDCANCEL));
      dlg->EndDialog(IDCANCEL);
    });
    EXPECT_GT(ok, 50) << "the green tick";
    EXPECT_GT(cancel, 50) << "the red cross";
  }
}

}  // namespace
