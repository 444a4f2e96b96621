// A dialog that keeps its caption shows a caption bar at the top of its
// window, above its client area, with a close at the bar's right end: a tap
// on the close is the window's close, that is the dialog's Cancel. A dialog
// without a caption (or one that takes it off when it opens) has no such
// bar, and its client area is its whole window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/Templates.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

// Counts the ways out, as a dialog without OK and Cancel buttons sees them.
class CaptionBarDialog : public CDialog {
 public:
  explicit CaptionBarDialog(UINT id) : CDialog(id) {}
  void OnCancel() override {
    ++cancels;
    CDialog::OnCancel();
  }
  int cancels = 0;
};

// A tap at a point of the screen, delivered to the top-level window there.
void CaptionBarTapAt(CWnd* dlg, QPoint screen) {
  QWidget* top = dlg->GetWidget()->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, top->mapFromGlobal(screen));
}

struct CaptionBarCase {
  const char* name;
  UINT id;
  bool takesCaptionOff;  // in its initialisation, as the main program's dialogs do
  bool closes;           // by a tap at the right end of its window's top strip
};

class CaptionBar : public ::testing::TestWithParam<std::tuple<CaptionBarCase, std::pair<int, int>>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::RegisterTestTemplates();
  }
  void TearDown() override { platform::SetScreenSize(480, 640); }
};

TEST_P(CaptionBar, ATapOnTheCaptionsCloseIsTheDialogsCancel) {
  const auto& c = std::get<0>(GetParam());
  const auto& screen = std::get<1>(GetParam());
  platform::SetScreenSize(screen.first, screen.second);
  const int band = GetSystemMetrics(SM_CYCAPTION);
  const RECT area = platform::GetWorkArea();
  const platform::DlgTemplate* t = platform::FindDialogTemplate(c.id);
  ASSERT_NE(t, nullptr);
  const SIZE base = platform::DialogBaseUnits(t->fontFace, t->fontPoints);
  const RECT client = platform::MapDialogUnits(RECT{0, 0, t->cx, t->cy}, base);

  CaptionBarDialog dlg(c.id);
  bool stillRunning = false;
  CRect window, clientRect;
  POINT clientOrigin{0, 0};
  QTimer::singleShot(0, qApp, [&] {
    uitest::PumpUntil([&] { return dlg.IsWindowVisible(); });
    if (c.takesCaptionOff) dlg.ModifyStyle(WS_CAPTION, 0x00010000);
    dlg.GetWindowRect(&window);
    dlg.GetClientRect(&clientRect);
    dlg.ClientToScreen(&clientOrigin);
    uitest::SaveScreenshot(dlg.GetWidget(), std::string("caption_bar_") + c.name + "_" + std::to_string(screen.first));
    // The right end of the window's top strip.
    CaptionBarTapAt(&dlg, QPoint(window.right - band / 2, window.top + band / 2));
    stillRunning = !uitest::PumpUntil([&] { return !dlg.IsWindowVisible(); }, 300);
    if (stillRunning) dlg.EndDialog(IDOK);
  });
  const INT_PTR result = dlg.DoModal();
  // The window at the top of the work area, the client area of the
  // template's size below the bar (as far as the work area holds it).
  const int bar = c.closes ? band : 0;
  EXPECT_EQ(window.top, area.top);
  EXPECT_EQ(clientOrigin.y, area.top + bar);
  EXPECT_EQ(clientRect.Height(), std::min<LONG>(client.bottom, area.bottom - area.top - bar));
  EXPECT_EQ(window.Height(), clientRect.Height() + bar);
  EXPECT_EQ(stillRunning, !c.closes);
  EXPECT_EQ(result, c.closes ? IDCANCEL : IDOK);
  EXPECT_EQ(dlg.cancels, c.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CaptionBar,
    ::testing::Combine(::testing::Values(CaptionBarCase{"with_caption", uitest::kExitDialog, false, true},
                                         CaptionBarCase{"caption_taken_off", uitest::kExitDialog, true, false},
                                         CaptionBarCase{"without_caption", uitest::kPlainDialog, false, false}),
                       ::testing::Values(std::pair{480, 640}, std::pair{240, 320})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param).first);
    });

// The controls keep their places in the client area, below the bar.
TEST(CaptionBarControls, ControlsLieInTheClientAreaAtTheirTemplatePositions) {
  uitest::EnsureApp();
  uitest::RegisterTestTemplates();
  CDialog dlg(uitest::kExitDialog);
  CRect ok, clientRect;
  QTimer::singleShot(0, qApp, [&] {
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg.ScreenToClient(&ok);
    dlg.GetClientRect(&clientRect);
    // Moved by the program in client coordinates, it lands there.
    dlg.GetDlgItem(IDOK)->MoveWindow(2, 3, 40, 20);
    CRect moved;
    dlg.GetDlgItem(IDOK)->GetWindowRect(&moved);
    dlg.ScreenToClient(&moved);
    EXPECT_EQ(moved, CRect(2, 3, 42, 23));
    dlg.EndDialog(IDOK);
  });
  dlg.DoModal();
  const SIZE base = platform::DialogBaseUnits(u"System", 10);
  EXPECT_EQ(ok.top, MulDiv(130, base.cy, 8));
  EXPECT_EQ(ok.left, MulDiv(4, base.cx, 4));
  EXPECT_EQ(clientRect.Height(), MulDiv(153, base.cy, 8));
}

// What the dialog paints in client coordinates shows below the bar.
class CaptionBarPaintingDialog : public CDialog {
 public:
  CaptionBarPaintingDialog() : CDialog(uitest::kExitDialog) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CDialog::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 0, 0));
    return 0;
  }
};

TEST(CaptionBarControls, TheDialogsOwnPaintingLiesInTheClientArea) {
  uitest::EnsureApp();
  uitest::RegisterTestTemplates();
  CaptionBarPaintingDialog dlg;
  QImage shot;
  QTimer::singleShot(0, qApp, [&] {
    dlg.Invalidate();
    dlg.UpdateWindow();
    uitest::Pump(30);
    shot = dlg.GetWidget()->grab().toImage();
    dlg.EndDialog(IDOK);
  });
  dlg.DoModal();
  ASSERT_FALSE(shot.isNull());
  const int band = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(QColor(shot.pixel(10, band + 10)), QColor(Qt::red))
      << "the client area's top left is not where it was painted";
  EXPECT_NE(QColor(shot.pixel(10, band / 2)), QColor(Qt::red)) << "the painting lies under the caption bar";
}

}  // namespace
