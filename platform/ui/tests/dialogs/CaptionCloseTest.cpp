// The caption bar's close follows the dialog's system menu: a dialog that
// takes no Cancel greys the menu's close, and its caption shows the close
// disabled and does nothing at a tap; a dialog that removes the close shows
// none. Reverted, the menu gives the close back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/Templates.h"
#include "platform/Menu.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

enum class CloseChange { None, Greyed, Removed, GreyedThenReverted };

struct CloseCase {
  const char* name;
  CloseChange change;
  bool shown;    // the close is on the bar
  bool enabled;  // and takes a tap
};

class CloseDialog : public CDialog {
 public:
  explicit CloseDialog(CloseChange change) : CDialog(uitest::kExitDialog), change_(change) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CMenu* system = GetSystemMenu(FALSE);
    if (!system) return TRUE;
    if (change_ == CloseChange::Greyed || change_ == CloseChange::GreyedThenReverted)
      system->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    if (change_ == CloseChange::Removed) system->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
    if (change_ == CloseChange::GreyedThenReverted) reverted = GetSystemMenu(TRUE) == nullptr;
    return TRUE;
  }
  void OnCancel() override {
    ++cancels;
    CDialog::OnCancel();
  }
  int cancels = 0;
  bool reverted = false;

 private:
  CloseChange change_;
};

QAbstractButton* CloseBoxOf(CWnd* dlg) {
  QWidget* bar = dlg->GetWidget()->findChild<QWidget*>(QStringLiteral("dialogcaption"));
  return bar ? bar->findChild<QAbstractButton*>() : nullptr;
}

// How many pixels of the close's square are drawn in a colour.
int PixelsOf(const QImage& image, const QRect& square, COLORREF c) {
  const QColor want(GetRValue(c), GetGValue(c), GetBValue(c));
  int n = 0;
  for (int y = square.top(); y <= square.bottom(); ++y)
    for (int x = square.left(); x <= square.right(); ++x) n += QColor(image.pixel(x, y)) == want;
  return n;
}

class CaptionClose : public ::testing::TestWithParam<std::tuple<CloseCase, std::pair<int, int>>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::RegisterTestTemplates();
  }
  void TearDown() override { platform::SetScreenSize(480, 640); }
};

TEST_P(CaptionClose, TheCloseFollowsTheSystemMenu) {
  const auto& c = std::get<0>(GetParam());
  const auto& screen = std::get<1>(GetParam());
  platform::SetScreenSize(screen.first, screen.second);
  const int band = GetSystemMetrics(SM_CYCAPTION);
  CloseDialog dlg(c.change);
  bool stillRunning = false, shown = false, enabled = false;
  int ink = 0, grey = 0;
  QTimer::singleShot(0, qApp, [&] {
    uitest::PumpUntil([&] { return dlg.IsWindowVisible(); });
    uitest::Pump(30);
    QAbstractButton* close = CloseBoxOf(&dlg);
    shown = close && close->isVisible();
    enabled = close && close->isEnabled();
    const QImage picture = dlg.GetWidget()->grab().toImage();
    const QRect square(picture.width() - band, 0, band, band);
    ink = PixelsOf(picture, square, GetSysColor(COLOR_BTNTEXT));
    grey = PixelsOf(picture, square, GetSysColor(COLOR_GRAYTEXT));
    uitest::SaveScreenshot(dlg.GetWidget(),
                           std::string("caption_close_") + c.name + "_" + std::to_string(screen.first));
    // A tap at the right end of the caption bar.
    CRect window;
    dlg.GetWindowRect(&window);
    QWidget* top = dlg.GetWidget()->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      top->mapFromGlobal(QPoint(window.right - band / 2, window.top + band / 2)));
    stillRunning = !uitest::PumpUntil([&] { return !dlg.IsWindowVisible(); }, 300);
    if (stillRunning) dlg.EndDialog(IDOK);
  });
  const INT_PTR result = dlg.DoModal();
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(enabled, c.enabled);
  if (c.change == CloseChange::GreyedThenReverted) EXPECT_TRUE(dlg.reverted);
  // Enabled, the cross is drawn in the button text's colour; disabled, in
  // the grey of disabled text and nothing of the other.
  if (c.shown && c.enabled) EXPECT_GT(ink, 0);
  if (c.shown && !c.enabled) {
    EXPECT_EQ(ink, 0);
    EXPECT_GT(grey, 0);
  }
  EXPECT_EQ(stillRunning, !c.enabled);
  EXPECT_EQ(result, c.enabled ? IDCANCEL : IDOK);
  EXPECT_EQ(dlg.cancels, c.enabled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CaptionClose,
    ::testing::Combine(::testing::Values(CloseCase{"untouched", CloseChange::None, true, true},
                                         CloseCase{"greyed", CloseChange::Greyed, true, false},
                                         CloseCase{"removed", CloseChange::Removed, false, false},
                                         CloseCase{"reverted", CloseChange::GreyedThenReverted, true, true}),
                       ::testing::Values(std::pair{480, 640}, std::pair{240, 320})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param).first);
    });

}  // namespace
