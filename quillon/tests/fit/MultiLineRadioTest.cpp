// The coordinate conversion tool's two radio buttons carry captions longer
// than a line of the small screen: both are shown whole inside their
// controls, wrapped (measured from the rendered pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "platform/DialogDriver.h"
#include "platform/Ink.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"

namespace {

namespace pt = platform::testing;

TEST(MultiLineRadio, BothConversionCaptionsAreWholeInsideTheirControls) {
  pt::EnsureDialogApp();
  platform::RegisterAllResourceTables();
  for (const auto& size : {std::pair{240, 320}, std::pair{480, 640}}) {
    const int w = size.first, h = size.second;  // named copies: a lambda below takes them
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    platform::SetScreenSize(w, h);
    FillScreenMetrics(w, h);
    CDialog dlg(IDD_TOOL_CONVERT);
    pt::RunModal(dlg, [&] {
      for (int id : {1028, 1067}) {
        CWnd* radio = dlg.GetDlgItem(id);
        ASSERT_NE(radio, nullptr);
        CString caption;
        radio->GetWindowText(caption);
        QImage picture;
        const pt::Ink ink = pt::ControlCaptionInk(*radio, &picture);
        picture.save(QString("screenshots/radio_%1_%2x%3.png").arg(id).arg(w).arg(h));
        const int alone = pt::TextInkPixels(QString::fromStdU16String(caption.GetString()), radio->GetWidget()->font());
        EXPECT_NEAR(ink.pixels, alone, alone / 10) << id << ": the whole caption is shown";
        EXPECT_GT(ink.box.top(), 0) << id;
        EXPECT_LT(ink.box.bottom(), radio->GetWidget()->height() - 1) << id;
        EXPECT_LT(ink.box.right(), radio->GetWidget()->width() - 1) << id;
      }
      dlg.EndDialog(IDCANCEL);
    });
  }
  platform::SetScreenSize(480, 640);
  FillScreenMetrics(480, 640);
}

}  // namespace
