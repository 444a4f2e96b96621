// The pen's walk over the program's dialogs as the program builds them, its
// own keyboard on: every box a user types a value into (an enabled,
// writable edit box or the edit part of a drop-down combo) opens the
// program's keyboard on a tap, and what is typed there by taps is in the box
// once the keyboard's OK is tapped; a read-only box opens nothing.
//
// The dialogs are listed in a table (one file per part of the program), each
// entry building its dialog with what the program gives it and, where a
// choice enables more boxes, making that choice and walking again. Taps go
// through a pen that is the window system's (offscreen) or xdotool's on a
// real X server.
#pragma once

#include <QPoint>

class QWidget;

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace keywalk {

struct Walk {
  int boxes = 0;                    // boxes typed into
  int readOnly = 0;                 // read-only boxes tapped
  std::vector<std::string> faults;  // "<dialog> box <id>: ..."
};

// How a tap reaches the screen: a point in screen pixels; false when the
// tap cannot be made there. Sets the pen of the walks that follow.
using Pen = std::function<bool(const QPoint&)>;
void SetPen(Pen pen);
// The offscreen pen: the window system's pen-down and pen-up on the window
// in front at that point.
bool WindowSystemTap(const QPoint& at);

// Walks the boxes of a window in front, and of the child dialogs (pages,
// panes) it holds. `name` names it in the faults.
void WalkBoxes(CWnd& wnd, const std::string& name, Walk& walk);

// Taps a control of an open dialog with the walk's pen (a radio button, a
// check box, a button that shows more boxes) and waits until the control
// has had the pen's release; false when it cannot be tapped.
bool TapControl(CWnd& dlg, int id);

// The same at a point of the screen within a widget (a tab of a tab bar).
bool TapWidgetAt(QWidget* w, const QPoint& global);

// A step that makes a choice in an open dialog (enables more boxes), by
// TapControl where a tap makes it; the boxes are walked after each step.
using Step = std::function<void(CDialog&)>;
// Runs the dialog modal, walks its boxes, then after each step again, and
// ends it with Cancel (or whatever is left open: -3). Records a fault when
// the dialog never comes up.
void WalkModal(CDialog& dlg, const std::string& name, Walk& walk, const std::vector<Step>& steps = {});
// The same for a modeless window already created and shown (a page in its
// host, a pane): walks it and each step.
void WalkShown(CWnd& wnd, const std::string& name, Walk& walk, const std::vector<Step>& steps = {});

// One dialog of the table: its name in faults, the templates it is built
// from (a sheet's pages too), and how it is built and walked.
struct Entry {
  std::string name;
  std::vector<UINT> templates;
  std::function<void(Walk&)> run;
};
// An entry whose walks must type into at least `typed` boxes and tap at
// least `readOnly` read-only ones in all: a tab or a choice that no longer
// reaches its boxes would otherwise pass with those boxes never tapped.
// `run` gets the entry's name.
Entry Reaching(const std::string& name, std::vector<UINT> templates, int typed, int readOnly,
               std::function<void(Walk&, const std::string&)> run);

// Adds entries to the table (a namespace-scope object in each table file).
struct Registrar {
  Registrar(std::initializer_list<Entry> entries);
};
const std::vector<Entry>& Entries();

// Templates that hold a box a user types into and that no entry needs to
// walk, with the reason (built only inside another dialog that walks them,
// or not a dialog of this program): the coverage check leaves them out.
struct LeftOut {
  UINT templateId;
  const char* reason;
};
struct LeaveOut {
  LeaveOut(std::initializer_list<LeftOut> ids);
};
const std::vector<LeftOut>& LeftOuts();

// Every template registered that holds an enabled, writable edit box or a
// drop-down combo (what a user may type into).
std::vector<UINT> TemplatesWithBoxes();

// Runs the whole table at the screen in use; faults carry the screen.
Walk WalkTable(const std::string& only = {});

}  // namespace keywalk
