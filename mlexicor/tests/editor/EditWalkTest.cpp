// Every edit box of every dialog template of the editor, at both screens,
// takes a typed 7 by taps alone: a tap on the box, the shell's input-panel
// button when the panel is not up, a tap on its 7.
#include <gtest/gtest.h>

#include "platform/DialogDriver.h"
#include "platform/EditWalk.h"
#include "platform/ui.h"
#include "res/LexicorResource.h"

TEST(LexicorEditWalk, EveryEditBoxTakesTypingByTapsAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("mlexicor");
  RegisterLexicorResources();
  const platform::testing::EditWalk walk = platform::testing::EditWalkAtBothScreens();
  // The feature, attribute, menu item and style dialogs have boxes.
  EXPECT_GE(walk.boxes, 20);
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}
