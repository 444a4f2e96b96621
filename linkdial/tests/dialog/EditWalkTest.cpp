// Every edit box of the radio tool's templates, at both screens, takes a
// typed 7 by taps alone: a tap on the box, the shell's input-panel button
// when the panel is not up, a tap on its 7.
#include <gtest/gtest.h>

#include "platform/DialogDriver.h"
#include "platform/EditWalk.h"
#include "platform/ui.h"
#include "res/LinkdialDialogs.h"

TEST(LinkdialEditWalk, EveryEditBoxTakesTypingByTapsAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("linkdial");
  RegisterLinkdialDialogs();
  // The landscape template is laid out only on a screen wider than tall.
  const platform::testing::EditWalk walk = platform::testing::EditWalkAtBothScreens({IDD_LINKDIAL_DIALOG_WIDE});
  // The eight channel frequencies at least, at each screen.
  EXPECT_GE(walk.boxes, 16);
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}
