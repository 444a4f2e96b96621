// Every combo box of the editor's templates, on a real X server with real
// taps at both screens: a tap on its arrow opens the list and leaves it
// open, a tap on its second row puts that row in the box and closes it, a
// tap outside closes it without a change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ComboWalk.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Child.h"
#include "platform/ui.h"
#include "res/LexicorResource.h"

namespace {

void LexicorComboWalkSetUp() {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("mlexicor");
  RegisterLexicorResources();
}

TEST_CHILD(mlexicor_combo_walk) {
  if (argc != 3) return 2;
  LexicorComboWalkSetUp();
  platform::testing::UseScreen(std::atoi(argv[1]), std::atoi(argv[2]));
  return platform::testing::ComboWalkChildMain();
}

TEST(LexicorComboWalkOnX, EveryComboOpensByItsArrowAndPicksByOneTapAtBothScreens) {
  LexicorComboWalkSetUp();
  const platform::testing::ComboWalk walk = platform::testing::ComboWalkOnXAtBothScreens("mlexicor_combo_walk");
  // The label, style, symbol set, copy and cascading level combos, at each screen.
  EXPECT_GE(walk.combos, 20);
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}

}  // namespace
