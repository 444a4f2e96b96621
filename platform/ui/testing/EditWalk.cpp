/*
 * Drives each registered dialog template that has a typable edit box, except those left out,
 * through a pen user's steps. Each dialog is shown, and each reachable writable box is tapped at
 * its centre. The input panel is raised if needed, one panel key is tapped, and the box must then
 * show the new text and keep the focus. A failed step adds a fault prefixed with the dialog and
 * box ids and ends that box's walk. TapAt clicks the first candidate window containing the point,
 * and EditWalkAtBothScreens repeats the walk at two screen sizes.
 */
#include "platform/EditWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/DialogDriver.h"
#include "platform/InputPanel.h"
#include "platform/ui.h"
#include "TemplateWalk.h"

namespace platform::testing {
namespace {

using namespace template_walk;

// A step of the walk settles within this; a box that fails waits no longer.
constexpr int kStepMs = 2000;

// Returns false when done still fails after kStepMs of pumping, which each caller reports as a
// fault.
bool PumpFor(const std::function<bool()>& done) { return PumpUiUntil(done, kStepMs); }

// RECT right and bottom are exclusive, so {10,20,50,60} becomes a 40x40 rectangle at (10,20).
QRect QRectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Only line edits and plain-text edits count; any other widget, even a visible enabled one, is not
// writable.
bool Writable(const QWidget* w) {
  if (!w || !w->isVisible() || !w->isEnabled()) return false;
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return !m->isReadOnly();
  return false;
}

// Empty for any other widget class, so counting typed text in it finds nothing.
QString BoxText(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
  return QString();
}


// A child of the box holding the focus also counts as the box having it.
bool HasFocus(const QWidget* box) {
  const QWidget* f = QApplication::focusWidget();
  return f && (f == box || box->isAncestorOf(f));
}

// Whether the template has a box a user could type into at all: the others
// need not be built.
bool HasWritableBox(const DlgTemplate& t) {
  // Mirrors Writable on the template, so dialogs with no such box are never shown.
  return std::any_of(t.items.begin(), t.items.end(), [](const DlgItem& item) {
    return item.cls == DlgClass::Edit && !item.hidden && !(item.style & (ES_READONLY | WS_DISABLED));
  });
}

class Walker {
 public:
  explicit Walker(const std::string& text) : text_(QString::fromStdString(text)) {}

  // Skips boxes without a window, boxes inside another writable widget, and every remaining box
  // once Stopped holds; only walked boxes add to walk.boxes.
  void Dialog(CWnd& dlg, UINT id, EditWalk& walk) {
    // The boxes a user can type into: shown, enabled and writable.
    std::vector<CWnd*> boxes;
    ReachableControls(dlg, Writable, boxes);
    for (CWnd* box : boxes) {
      if (!box->GetSafeHwnd() || UnderAnother(box->GetWidget(), Writable) || Stopped(walk.faults)) continue;
      // EditWalkAtBothScreens later splits this prefix at its first ": " to insert the screen
      // size.
      const std::string where = "dialog " + std::to_string(id) + " box " + std::to_string(box->GetDlgCtrlID()) + ": ";
      ++walk.boxes;
      Box(box->GetWidget(), where, walk.faults);
    }
  }

 private:
  // One box: the tap, the panel, the key, the text shown.
  void Box(QWidget* box, const std::string& where, std::vector<std::string>& faults) {
    // Goes null if the box is deleted while events are pumped; it is checked after the tap and
    // during the final text wait.
    QPointer<QWidget> alive(box);
    // Counting occurrences rather than comparing whole texts lets a box already holding "7" pass
    // once it holds two.
    const int before = static_cast<int>(BoxText(box).count(text_));
    const QPoint centre = ScreenRect(box).center();
    // A panel lying over the box is lowered first, as the pen user does.
    if (InputPanelUp() && QRectOf(InputPanelRect()).contains(centre)) {
      // A panel that cannot be lowered is recorded, but the tap is still tried.
      if (!InputPanelButtonShown() || !TapCentre(InputPanelButtonWindow()) || !PumpFor([] { return !InputPanelUp(); }))
        faults.push_back(where + "the input panel lies over the box and cannot be lowered");
    }
    if (!TapAt(centre.x(), centre.y())) {
      faults.push_back(where + "no window takes a tap at the box's centre");
      return;
    }
    if (!alive) {
      faults.push_back(where + "the box went with the tap");
      return;
    }
    if (!PumpFor([&] { return HasFocus(box); })) {
      faults.push_back(where + "a tap at " + RectText(ScreenRect(box)) + " does not give the box the focus");
      return;
    }
    // The panel is raised only when it is not already up, through its button, which must appear
    // with the box in front.
    if (!InputPanelUp()) {
      if (!PumpFor([] { return InputPanelButtonShown(); })) {
        faults.push_back(where + "no input-panel button with the box in front");
        return;
      }
      if (!TapCentre(InputPanelButtonWindow()) || !PumpFor([] { return InputPanelUp(); })) {
        faults.push_back(where + "a tap on the input-panel button does not raise the panel");
        return;
      }
    }
    // A panel still covering the box is a fault, but the key is still tapped.
    if (!PumpFor([&] { return !QRectOf(InputPanelRect()).intersects(ScreenRect(box)); }))
      faults.push_back(where + "the input panel at " + RectText(QRectOf(InputPanelRect())) + " covers the box at " +
                       RectText(ScreenRect(box)));
    QWidget* key = InputPanelKey(text_.toStdString());
    if (!key || !TapCentre(key)) {
      faults.push_back(where + "the input panel has no key " + text_.toStdString() + " to tap");
      return;
    }
    // Exactly one more occurrence is needed, so a key typed twice also fails; focus is checked
    // only after the text arrives.
    if (!PumpFor([&] { return alive && BoxText(box).count(text_) == before + 1; }))
      faults.push_back(where + "the box shows \"" + (alive ? BoxText(box).toStdString() : std::string()) +
                       "\", not the typed " + text_.toStdString());
    else if (!HasFocus(box))
      faults.push_back(where + "the box lost the focus to the input panel");
  }

  QString text_;
};

}  // namespace

// Candidates are tried in order: panel, panel button, the modal's window, the active window. The
// first whose geometry holds the point gets the click in its own coordinates, so (100,200) on a
// window at (0,50) is clicked at (100,150). Returns false when none holds it.
bool TapAt(int x, int y) {
  const QPoint at(x, y);
  std::vector<QWidget*> candidates;
  // The shell's windows lie above every window of the program.
  if (QWidget* panel = InputPanelWindow(); panel && panel->isVisible()) candidates.push_back(panel);
  if (QWidget* button = InputPanelButtonWindow(); button && button->isVisible()) candidates.push_back(button);
  if (QWidget* modal = QApplication::activeModalWidget()) candidates.push_back(modal->window());
  if (QWidget* active = QApplication::activeWindow()) candidates.push_back(active);
  for (QWidget* w : candidates) {
    if (!w->geometry().contains(at) || !w->windowHandle()) continue;
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at - w->geometry().topLeft());
    return true;
  }
  return false;
}

// False for a null or hidden widget, without tapping.
bool TapCentre(QWidget* w) {
  if (!w || !w->isVisible()) return false;
  const QPoint c = ScreenRect(w).center();
  return TapAt(c.x(), c.y());
}

EditWalk WalkEditBoxes(const std::string& text, const std::vector<UINT>& leaveOut) {
  RegisterAllResourceTables();
  // What the programs' start-up does: the shell follows the windows in front.
  SHInitExtraControls();
  // The panel is hidden before and after the walk so each walk starts and ends without it.
  ShowInputPanel(false);
  EditWalk walk;
  Walker walker(text);
  for (UINT id : RegisteredDialogTemplates()) {
    if (std::find(leaveOut.begin(), leaveOut.end(), id) != leaveOut.end()) continue;
    const DlgTemplate* t = FindDialogTemplate(id);
    if (!t || !HasWritableBox(*t)) continue;
    // Faults from showing the dialog go into the same list as the boxes' faults.
    WithTemplateShown(id, *t, kStepMs, [&](CDialog& dlg) { walker.Dialog(dlg, id, walk); }, walk.faults);
  }
  ShowInputPanel(false);
  return walk;
}

EditWalk EditWalkAtBothScreens(const std::vector<UINT>& landscape) {
  EditWalk all;
  // The same walk with the key "7" at each size; landscape lists dialogs to leave out.
  for (SIZE screen : {SIZE{480, 640}, SIZE{240, 320}}) {
    SetScreenSize(screen.cx, screen.cy);
    const std::string at = " at " + std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + ": ";
    EditWalk walk = WalkEditBoxes("7", landscape);
    all.boxes += walk.boxes;
    for (std::string& fault : walk.faults) {
      // "dialog <id> box <id>: ..." becomes "dialog <id> box <id> at <w>x<h>: ...".
      const auto colon = fault.find(": ");
      // "dialog 101 box 1002: no window…" becomes "dialog 101 box 1002 at 240x320: no window…"; a
      // fault without ": " gets the size appended.
      all.faults.push_back(colon == std::string::npos ? fault + at
                                                      : fault.substr(0, colon) + at + fault.substr(colon + 2));
    }
  }
  // Leaves the larger size set whatever the walks found.
  SetScreenSize(480, 640);
  return all;
}

}  // namespace platform::testing
