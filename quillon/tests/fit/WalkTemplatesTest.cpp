// Every dialog template the program registers, built at both screens of the
// controller: each window and each control a user has to reach lies within
// the work area. The walk takes the resource tables as registered, so a
// template added later is walked too.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "platform/DialogFit.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "shell/FrameServices.h"

namespace {

class WalkTemplatesTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static void SetUpTestSuite() {
    if (!qApp) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      static int argc = 1;
      static char name[] = "quillon_fit";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
      std::setlocale(LC_NUMERIC, "C");
    }
    static platform::testing::TempDir root;
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::filesystem::create_directories(root.path() / "Application Data");
    platform::InitUiPlatform();
    platform::AddProgramResources("quillon", platform::testing::BuiltProgramDir().string());
  }
  void TearDown() override {
    platform::SetScreenSize(480, 640);
    FillScreenMetrics(480, 640);
  }
};

TEST_P(WalkTemplatesTest, EveryTemplateFitsTheWorkArea) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  std::vector<platform::testing::DialogFit> fits = platform::testing::WalkDialogTemplates("screenshots");
  // The keyboard and the shared dialogs are among them at least.
  EXPECT_GE(fits.size(), 10u);
  bool keyboard = false;
  for (const auto& fit : fits) {
    keyboard = keyboard || fit.id == 30343;
    for (const std::string& fault : fit.faults) ADD_FAILURE() << "dialog " << fit.id << " at " << w << "x" << h << ": " << fault;
  }
  EXPECT_TRUE(keyboard) << "the keyboard's template is registered";
}

INSTANTIATE_TEST_SUITE_P(Screens, WalkTemplatesTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
