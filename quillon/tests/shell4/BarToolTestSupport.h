// What the tool and state bar tests add to the bars' frame: the shown
// buttons of a list, a tap on a button the user can see, and one bar shown
// alone so that the frame's layout gives it its whole size.
#pragma once

#include <vector>

#include "shell4/BarTestSupport.h"

namespace bartool {

class BarToolTest : public bartest::BarTest {
 protected:
  // The ids of the listed controls that are shown, in the list's order.
  static std::vector<int> ShownOf(CWnd& bar, const std::vector<int>& ids);
  // A tap on a control that must be shown.
  void TapButton(CWnd& bar, int id);
  // Hides every bar of the frame but this one, which is shown.
  void ShowOnly(CControlBar* bar);
};

}  // namespace bartool
