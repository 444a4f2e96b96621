// A recording key while one of OK's boxes is open: the key is the box's
// Enter, under the program's own (Qt) message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "RecordUiSupport.h"
#include "platform/App.h"
#include "record/RecordPositionDlg.h"
#include "support/UiHarness.h"

namespace {

class PromptKeyTest : public recui::RecordUiTest {};

void CloseBoxes() {
  for (int i = 0; i < 5; ++i)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) b->done(QMessageBox::Ok);
}

int OpenBoxes() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++n;
  return n;
}

TEST_P(PromptKeyTest, RecordingKeyClosesTheOpenBox) {
  platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(nullptr);
  platform::SetMessageBoxHandler(previous);
  platform::InstallQtMessageBoxes();
  CRecordPositionDlg dlg;
  StoreCondition c;
  c.SmoothNumber = 3;
  dlg.m_Smooth.SetStoreCondition(c);
  CGPSPositionData f = recui::Fix(4, 1, 2, 3);
  f.Valid = 0;
  dlg.m_LastFix = f;
  dlg.m_Antenna.MeasureHeight = 1.8;
  int boxesSeen = 0, mostBoxes = 0;
  bool closedByKey = false;
  uitest::RunModal(dlg, [&] {
    QTimer::singleShot(50, [&] {
      boxesSeen = OpenBoxes();
      Key(WM_KEYUP, 0x70);
      uitest::PumpUntil([&] {
        mostBoxes = std::max(mostBoxes, OpenBoxes());
        return OpenBoxes() == 0;
      }, 1500);
      closedByKey = OpenBoxes() == 0;
      CloseBoxes();  // whatever is still open, so that the test ends
    });
    // A box opened again under the first would hold the loop: closed here.
    QTimer::singleShot(3000, [] { CloseBoxes(); });
    uitest::Click(&dlg, IDOK);
    uitest::Pump(100);
    if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(IDCANCEL);
  });
  platform::SetMessageBoxHandler(previous);
  EXPECT_EQ(boxesSeen, 1);
  EXPECT_TRUE(closedByKey);
  EXPECT_LE(mostBoxes, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, PromptKeyTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
