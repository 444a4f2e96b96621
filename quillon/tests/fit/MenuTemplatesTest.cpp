// Every pop-up of every menu the program registers, in both of its
// languages and at both screens of the controller, opened where the program
// opens its pop-ups (up from the soft keys at the foot of the screen, down
// from the middle): every row lies on the screen or is brought there by the
// pop-up's ▲/▼ rows and a tap on it chooses its command, and a tap outside
// closes the pop-up without one. The walk takes the menus as registered, so a
// menu added later is walked too.
#include <gtest/gtest.h>


#include "FitSetUp.h"
#include "platform/MenuWalk.h"
#include "platform/StringTable.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "res/EntityDialogs.h"
#include "res/EntityPositionDialogs.h"
#include "res/FeatureDialogs.h"
#include "res/ShellResources.h"
#include "shell/FrameServices.h"

namespace {

void RegisterMenusIn(UINT language) {
  RegisterShellResources(language);
  RegisterEntityMenus(language);
  RegisterEntityPositionMenus(language);
  RegisterFeatureMenus(language);
}

class MenuTemplatesTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static void SetUpTestSuite() {
    fittest::EnsureFitApp();
    platform::InitUiPlatform();
  }
  void TearDown() override {
    RegisterMenusIn(LANG_ZH_CN);
    platform::SetScreenSize(480, 640);
    FillScreenMetrics(480, 640);
  }
};

TEST_P(MenuTemplatesTest, EveryPopupReachesEveryRowAndClosesByATapOutside) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  platform::RegisterAllResourceTables();
  for (UINT language : {LANG_ZH_CN, LANG_EN_GB}) {
    RegisterMenusIn(language);
    // The main menu and the stakeout bars' item menus are among them at least.
    const std::vector<UINT> ids = platform::RegisteredMenuTemplates();
    EXPECT_GE(ids.size(), 20u);
    EXPECT_NE(platform::FindMenuTemplate(128), nullptr);
    for (const std::string& fault : platform::testing::WalkMenuTemplates())
      ADD_FAILURE() << "language " << language << " at " << w << "x" << h << ": " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuTemplatesTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)), [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
