// Walks every combo box of every registered dialog template on a real X
// server (Xvfb) with real taps (xdotool), as a pen user meets them: a tap
// on the arrow opens the list and it stays open when the pen lifts; a tap
// on its second row puts that row's text in the box and closes the list;
// opened again (a drop-down list by a tap on its face), a tap outside
// closes it without a change. The templates are built as the template walk
// of DialogFit builds them, without their dialogs' code; a program whose
// dialogs bind their combos to classes of its own binds them here too.
//
// The walk runs in a child of the test program on the X server (the
// parent starts the server and the child, one per screen, and reads the
// child's report), so the taps go through the window system as the pen's do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;

namespace platform::testing {

struct ComboWalk {
  int combos = 0;                   // combo boxes walked
  std::vector<std::string> faults;  // "dialog <id> combo <id>: ..."
};

// Binds a combo of a built template as the program's dialogs bind it (a
// class of its own, subclassing the control); the object returned lives
// until the dialog is gone. Null leaves the combo as the template made it.
using ComboBinder = std::function<std::unique_ptr<CWnd>(CWnd& dialog, CWnd& combo)>;

// The child's half: walks every registered template at the screen in use
// (the X server's size) but those left out, tapping with xdotool on the
// display the child runs on.
ComboWalk WalkComboBoxes(const std::vector<UINT>& leaveOut = {}, const ComboBinder& bind = {});
// The child's main after the program's set-up: runs the walk and prints its
// report for the parent; the exit code.
int ComboWalkChildMain(const std::vector<UINT>& leaveOut = {}, const ComboBinder& bind = {});

// The parent's half, at both screens of the controller, 480 x 640 and
// 240 x 320: starts Xvfb and "<this test program> --child=<child> <w> <h>",
// whose child runs its program's set-up, the screen, and ComboWalkChildMain.
// Templates without a combo box (counted in this process, where the
// program's tables are registered) need no server. Faults as
// "dialog <id> combo <id> at <w>x<h>: ...".
ComboWalk ComboWalkOnXAtBothScreens(const std::string& child, const std::vector<UINT>& leaveOut = {});

}  // namespace platform::testing
