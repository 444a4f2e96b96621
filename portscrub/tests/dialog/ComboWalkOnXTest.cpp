// Every combo box of the port cleaner's templates, on a real X server with
// real taps at both screens, opens by a tap on its arrow and picks a row by
// one tap. Its dialog has none today, and the walk then needs no server; a
// combo added to a template is walked from then on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ComboWalk.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Child.h"
#include "platform/ui.h"
#include "res/PortscrubDialogs.h"

namespace {

void PortscrubComboWalkSetUp() {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("portscrub");
  RegisterPortscrubDialogs();
}

TEST_CHILD(portscrub_combo_walk) {
  if (argc != 3) return 2;
  PortscrubComboWalkSetUp();
  platform::testing::UseScreen(std::atoi(argv[1]), std::atoi(argv[2]));
  return platform::testing::ComboWalkChildMain({IDD_PORTSCRUB_DIALOG_WIDE});
}

TEST(PortscrubComboWalkOnX, EveryComboOpensByItsArrowAndPicksByOneTapAtBothScreens) {
  PortscrubComboWalkSetUp();
  EXPECT_FALSE(platform::RegisteredDialogTemplates().empty());
  // The landscape template is laid out only on a screen wider than tall.
  const platform::testing::ComboWalk walk =
      platform::testing::ComboWalkOnXAtBothScreens("portscrub_combo_walk", {IDD_PORTSCRUB_DIALOG_WIDE});
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}

}  // namespace
