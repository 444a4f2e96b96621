// Every combo box of every dialog template of the program, on a real X
// server with real taps at both screens: a tap on its arrow opens the list
// and leaves it open once the pen lifts, a tap on its second row puts that
// row in the box and closes the list, and a tap outside closes it without a
// change. The drop-down combos (those with an edit box) are bound to the
// program's keyboard-backed combo, as its dialogs bind their editable
// combos: the arrow's strip opens the list, the edit part the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FitSetUp.h"
#include "common/ComboBoxInput_Char.h"
#include "platform/ComboWalk.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "shell/FrameServices.h"

namespace {

namespace pt = platform::testing;

std::unique_ptr<CWnd> BindAsTheProgramDoes(CWnd&, CWnd& combo) {
  if ((combo.GetStyle() & 3) != CBS_DROPDOWN) return nullptr;
  auto input = std::make_unique<CComboBoxInput_Char>();
  if (!input->SubclassWindow(combo.GetSafeHwnd())) return nullptr;
  return input;
}

TEST_CHILD(quillon_combo_walk) {
  if (argc != 3) return 2;
  fittest::SetUpProgramFit();
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  platform::SetScreenSize(width, height);
  FillScreenMetrics(width, height);
  return pt::ComboWalkChildMain({}, BindAsTheProgramDoes);
}

TEST(QuillonComboWalkOnX, EveryComboOpensByItsArrowAndPicksByOneTapAtBothScreens) {
  fittest::SetUpProgramFit();
  const pt::ComboWalk walk = pt::ComboWalkOnXAtBothScreens("quillon_combo_walk");
  // Over a hundred combos at each screen.
  EXPECT_GE(walk.combos, 200);
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}

}  // namespace
