// The tools that other tests drive on the large screen, pictured on the
// small one as they open (the template walk checks that every control fits).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "stakeout/tools/ToolCalculateDirectionPointDlg.h"
#include "stakeout/tools/ToolCalculateIntersectPointDlg.h"
#include "stakeout/tools/ToolConvertDlg.h"
#include "stakeout/tools/ToolUnitTransformDlg.h"
#include "support/UiHarness.h"

namespace {

TEST(ToolScreens, SmallScreenPictures) {
  uitest::EnsureApp(240, 320);
  const std::pair<const char*, std::function<std::unique_ptr<CDialog>()>> tools[] = {
      {"30130_240", [] { return std::make_unique<CToolCalculateDirectionPointDlg>(); }},
      {"30139_240", [] { return std::make_unique<CToolCalculateIntersectPointDlg>(); }},
      {"30144_240", [] { return std::make_unique<CToolConvertDlg>(); }},
      {"30228_240", [] { return std::make_unique<CToolUnitTransformDlg>(); }},
  };
  for (const auto& tool : tools) {
    const auto& name = tool.first;  // captured by the lambda below
    const auto& make = tool.second;
    std::unique_ptr<CDialog> dlg = make();
    const INT_PTR r = uitest::RunModal(*dlg, [&] {
      CRect window;
      dlg->GetWindowRect(&window);
      EXPECT_LE(window.Width(), 240) << name;
      EXPECT_LE(window.Height(), 320) << name;
      uitest::SaveScreenshot(dlg.get(), name);
      uitest::Click(dlg.get(), IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, r) << name;
  }
  uitest::UseScreen(480, 640);
}

}  // namespace
