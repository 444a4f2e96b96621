// Every combo box of the radio tool's templates, on a real X server with
// real taps at both screens: a tap on its arrow opens the list and leaves it
// open, a tap on its second row puts that row in the box and closes it, a
// tap outside closes it without a change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ComboWalk.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Child.h"
#include "platform/ui.h"
#include "res/LinkdialDialogs.h"

namespace {

void LinkdialComboWalkSetUp() {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("linkdial");
  RegisterLinkdialDialogs();
}

TEST_CHILD(linkdial_combo_walk) {
  if (argc != 3) return 2;
  LinkdialComboWalkSetUp();
  platform::testing::UseScreen(std::atoi(argv[1]), std::atoi(argv[2]));
  return platform::testing::ComboWalkChildMain({IDD_LINKDIAL_DIALOG_WIDE});
}

TEST(LinkdialComboWalkOnX, EveryComboOpensByItsArrowAndPicksByOneTapAtBothScreens) {
  LinkdialComboWalkSetUp();
  // The landscape template is laid out only on a screen wider than tall.
  const platform::testing::ComboWalk walk =
      platform::testing::ComboWalkOnXAtBothScreens("linkdial_combo_walk", {IDD_LINKDIAL_DIALOG_WIDE});
  // The channel, rate and protocol combos, at each screen.
  EXPECT_GE(walk.combos, 10);
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}

}  // namespace
