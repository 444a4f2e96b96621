// Walks every registered dialog template, built as the template walk of
// DialogFit builds it, and types into each enabled, writable edit box by
// taps alone, as a pen user does: a tap on the box, a tap on the shell's
// input-panel button when the panel is not up (and first, to lower it,
// when the panel lies over the box), and a tap on the key. The box must
// then show what was typed and keep the focus, and the panel must leave
// the focused box in sight. Taps go to the window under the pen through
// Qt's window system interface, so a window in the way, or a modal dialog
// that blocks, stops them as it stops the pen. The templates are built
// without their dialogs' code: no box is bound to a program's own keyboard.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

class QWidget;

namespace platform::testing {

struct EditWalk {
  int boxes = 0;                    // edit boxes typed into
  std::vector<std::string> faults;  // "dialog <id> box <id>: ..."
};

// Every registered template at the screen in use but those left out,
// typing `text` (one character the boxes take: "7"). The walk starts the
// shell's watch as the programs' start-up does (SHInitExtraControls) and
// leaves the panel lowered.
EditWalk WalkEditBoxes(const std::string& text = "7", const std::vector<UINT>& leaveOut = {});

// The walk at both screens of the controller, 480 x 640 and 240 x 320,
// leaving out the landscape templates; each fault as "... at <w>x<h>: ...".
// The screen is 480 x 640 again afterwards. `boxes` counts the boxes of
// both walks.
EditWalk EditWalkAtBothScreens(const std::vector<UINT>& landscape = {});

// A tap at a point of the screen: pen down and up on the window that lies
// there in front (the input panel and its button, then the modal dialog in
// front, then the active window), as the window system delivers it.
// False when no such window lies there.
bool TapAt(int x, int y);
// A tap at the centre of a widget, through TapAt.
bool TapCentre(QWidget* w);

}  // namespace platform::testing
