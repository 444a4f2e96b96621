// Every pop-up menu the program registers, at both screens of the
// controller, opened where programs open theirs: every row lies on the
// screen or is brought there by the pop-up's arrow rows and is chosen by a
// tap, and a tap outside closes the pop-up without a command. The program is
// one dialog with no menu of its own today; a menu it registers later is
// walked here.
#include <gtest/gtest.h>

#include "platform/DialogDriver.h"
#include "platform/MenuWalk.h"
#include "platform/ui.h"
#include "res/LinkdialDialogs.h"

TEST(LinkdialMenus, EveryRegisteredPopupAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("linkdial");
  RegisterLinkdialDialogs();
  for (const auto& [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    platform::testing::UseScreen(w, h);
    for (const std::string& fault : platform::testing::WalkMenuTemplates())
      ADD_FAILURE() << w << "x" << h << ": " << fault;
  }
  platform::testing::UseScreen(480, 640);
}
