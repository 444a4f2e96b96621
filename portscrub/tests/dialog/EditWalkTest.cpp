// Every edit box of the port cleaner's templates, at both screens, takes a
// typed 7 by taps alone. Its dialog has none today; a box added to a
// template is walked from then on.
#include <gtest/gtest.h>

#include "platform/DialogDriver.h"
#include "platform/EditWalk.h"
#include "platform/ui.h"
#include "res/PortscrubDialogs.h"

TEST(PortscrubEditWalk, EveryEditBoxTakesTypingByTapsAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("portscrub");
  RegisterPortscrubDialogs();
  EXPECT_FALSE(platform::RegisteredDialogTemplates().empty());
  const platform::testing::EditWalk walk = platform::testing::EditWalkAtBothScreens({IDD_PORTSCRUB_DIALOG_WIDE});
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}
