#include "platform/ComboWalk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/ChildWalkOnX.h"
#include "platform/DialogDriver.h"
#include "platform/ui.h"
#include "TemplateWalk.h"

namespace platform::testing {
namespace {

using namespace template_walk;

std::string PointText(const QPoint& p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; }

using Pen = XPen;

// Counts the pen's releases as the window system delivers them (once per
// window, not once for each widget an event is handed on to) and the
// showings of a list.
class PenWatch : public QObject {
 public:
  PenWatch() { qApp->installEventFilter(this); }
  ~PenWatch() override { qApp->removeEventFilter(this); }
  int releases = 0;
  QPointer<QWidget> list;
  int listShown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType()) ++releases;
    if (event->type() == QEvent::Show && list && watched == list) ++listShown;
    return false;
  }
};

CString WindowText(CWnd* w) {
  CString s;
  w->GetWindowText(s);
  return s;
}

bool IsCombo(const QWidget* w) { return qobject_cast<const QComboBox*>(w) != nullptr; }
bool UsableCombo(const QWidget* w) { return IsCombo(w) && w->isVisible() && w->isEnabled(); }

// The widget of the window that a tap at a screen point lands on.
QWidget* WidgetAt(QWidget* window, const QPoint& global) {
  QWidget* hit = window->childAt(window->mapFromGlobal(global));
  return hit ? hit : window;
}

bool Within(const QWidget* w, const QWidget* hit) { return hit && (hit == w || w->isAncestorOf(hit)); }

QRect ArrowRect(QComboBox* c) {
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.subControls = QStyle::SC_All;
  const QRect arrow = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, c);
  return QRect(c->mapToGlobal(arrow.topLeft()), arrow.size());
}

// A point of the screen away from the combo and its list where a tap
// reaches no control of the dialog: the dialog's own face, or the host's.
bool FreePoint(QWidget* window, QComboBox* combo, QWidget* list, QPoint* at) {
  const QRect keepOff = ScreenRect(combo).united(ScreenRect(list)).adjusted(-4, -4, 4, 4);
  const QRect area = ScreenRect(window).adjusted(2, 2, -2, -2);
  const SIZE screen = GetScreenSize();
  const QRect onScreen(0, 0, screen.cx, screen.cy);
  for (int y = area.top(); y < area.bottom(); y += 6)
    for (int x = area.left(); x < area.right(); x += 6) {
      const QPoint p(x, y);
      if (keepOff.contains(p) || !onScreen.contains(p)) continue;
      QWidget* hit = WidgetAt(window, p);
      if (hit == window || dynamic_cast<CDialog*>(CWnd::FromWidget(hit))) {
        *at = p;
        return true;
      }
    }
  return false;
}

class Walker {
 public:
  Walker(PenWatch& pen, Pen& taps, const ComboBinder& bind) : pen_(pen), taps_(taps), bind_(bind) {}

  void Dialog(CWnd& dlg, UINT id, ComboWalk& walk) {
    QWidget* window = dlg.GetWidget()->window();
    if (!PumpUiUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 10000)) {
      walk.faults.push_back("dialog " + std::to_string(id) + ": its window is not shown on the screen");
      return;
    }
    // The combos a user can reach: shown and enabled.
    std::vector<CWnd*> combos;
    ReachableControls(dlg, UsableCombo, combos);
    std::vector<std::unique_ptr<CWnd>> bound;
    for (CWnd*& combo : combos) {
      if (!bind_) break;
      if (std::unique_ptr<CWnd> own = bind_(dlg, *combo)) {
        combo = own.get();
        bound.push_back(std::move(own));
      }
    }
    // Closing by a tap outside is the same for every list of a kind: it is
    // tried on the first drop-down combo and the first drop-down list of
    // each dialog, which keeps the walk's taps down.
    bool outsideTried[2] = {false, false};
    for (CWnd* combo : combos) {
      if (!combo->GetSafeHwnd() || UnderAnother(combo->GetWidget(), IsCombo) || Stopped(walk.faults)) continue;
      ++walk.combos;
      bool& tried = outsideTried[qobject_cast<QComboBox*>(combo->GetWidget())->isEditable() ? 1 : 0];
      Combo(combo, "dialog " + std::to_string(id) + " combo " + std::to_string(combo->GetDlgCtrlID()) + ": ", !tried,
            walk.faults);
      tried = true;
    }
    // The bound classes go with the dialog's windows, not before them.
    bound_.insert(bound_.end(), std::make_move_iterator(bound.begin()), std::make_move_iterator(bound.end()));
  }

  // Objects that bound the combos of the dialog just walked; the caller
  // drops them once the dialog's windows are gone.
  std::vector<std::unique_ptr<CWnd>> TakeBound() { return std::move(bound_); }

 private:
  void Combo(CWnd* wnd, const std::string& where, bool tapOutside, std::vector<std::string>& faults) {
    auto* combo = qobject_cast<QComboBox*>(wnd->GetWidget());
    QPointer<QComboBox> alive(combo);
    // Rows to pick from, and no choice yet, so a pick shows as a change.
    for (int i = combo->count(); i < 3; ++i) combo->addItem(QStringLiteral("row %1").arg(i + 1));
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(QString());
    QWidget* list = combo->view()->window();
    pen_.list = list;

    const QRect arrow = ArrowRect(combo);
    const QPoint arrowAt = arrow.center();
    QWidget* window = combo->window();
    if (!Within(combo, WidgetAt(window, arrowAt)) || !ScreenRect(window).contains(arrowAt)) {
      faults.push_back(where + "its arrow at " + PointText(arrowAt) + " is out of reach (cut off or covered)");
      return;
    }
    if (!Open(combo, arrowAt, "a tap on the arrow at " + PointText(arrowAt), where, faults)) return;

    // The second row, as the list shows it.
    const QModelIndex second = combo->model()->index(1, combo->modelColumn(), combo->rootModelIndex());
    QWidget* viewport = combo->view()->viewport();
    // A row may reach beyond a narrow list's right edge: the part shown.
    const QRect row = combo->view()->visualRect(second).intersected(viewport->rect());
    if (row.height() < 4 || row.width() < 4) {
      faults.push_back(where + "the list " + RectText(ScreenRect(viewport)) + " does not show its second row " +
                       RectText(QRect(viewport->mapToGlobal(row.topLeft()), row.size())));
      Close(combo);
      return;
    }
    const QPoint rowAt = viewport->mapToGlobal(row.center());
    const QString wanted = combo->itemText(1);
    const int before = pen_.releases;
    taps_.Tap(rowAt.x(), rowAt.y());
    PumpUiUntil([&] { return !alive || (pen_.releases > before && !list->isVisible()); }, 5000);
    if (!alive) {
      faults.push_back(where + "the combo went with the tap on its row");
      return;
    }
    if (list->isVisible()) {
      faults.push_back(where + "the list stays open after a tap on its second row at " + PointText(rowAt));
      Close(combo);
    }
    const QString shown = QString::fromStdU16String(std::u16string(WindowText(wnd).GetString()));
    if (shown != wanted)
      faults.push_back(where + "a tap on the second row \"" + wanted.toStdString() + "\" leaves \"" +
                       shown.toStdString() + "\" in the box");
    if (!tapOutside) return;

    // Opened again (a drop-down list by its face), a tap outside closes it
    // and leaves the choice as it was.
    const bool dropList = !combo->isEditable();
    const QPoint faceAt =
        dropList
            ? QPoint(ScreenRect(combo).left() + std::max(4, arrow.left() - ScreenRect(combo).left()) / 2, arrowAt.y())
            : arrowAt;
    if (!Open(combo, faceAt, dropList ? "a tap on the face at " + PointText(faceAt) : "a second tap on the arrow",
              where, faults))
      return;
    QPoint outside;
    if (!FreePoint(window, combo, list, &outside)) {
      Close(combo);
      return;
    }
    const int beforeOutside = pen_.releases;
    taps_.Tap(outside.x(), outside.y());
    PumpUiUntil([&] { return !alive || (pen_.releases > beforeOutside && !list->isVisible()); }, 5000);
    if (!alive) return;
    if (list->isVisible()) {
      faults.push_back(where + "a tap outside at " + PointText(outside) + " leaves the list open");
      Close(combo);
    }
    const QString after = QString::fromStdU16String(std::u16string(WindowText(wnd).GetString()));
    if (after != wanted)
      faults.push_back(where + "a tap outside the list changes the box from \"" + wanted.toStdString() + "\" to \"" +
                       after.toStdString() + "\"");
  }

  // A tap that must open the list and leave it open once the pen lifts.
  bool Open(QComboBox* combo, const QPoint& at, const std::string& how, const std::string& where,
            std::vector<std::string>& faults) {
    QWidget* list = combo->view()->window();
    const int before = pen_.releases, shownBefore = pen_.listShown;
    taps_.Tap(at.x(), at.y());
    // The release is the moment that counts: a list that opens on the
    // pen-down and closes as it lifts has been shown and is gone.
    if (!PumpUiUntil([&] { return pen_.releases > before; }, 5000)) {
      faults.push_back(where + how + " reaches no window");
      return false;
    }
    QApplication::processEvents();
    if (!list->isVisible()) {
      faults.push_back(where + how +
                       (pen_.listShown > shownBefore ? " opens the list, and it closes as the pen lifts"
                                                     : " does not open the list"));
      return false;
    }
    // The list must be on the screen before the next tap can land on it.
    if (!PumpUiUntil([&] { return list->windowHandle() && list->windowHandle()->isExposed(); }, 5000)) {
      faults.push_back(where + "the list opened by " + how + " does not come on the screen");
      Close(combo);
      return false;
    }
    return true;
  }

  static void Close(QComboBox* combo) {
    if (combo) combo->hidePopup();
  }

  PenWatch& pen_;
  Pen& taps_;
  const ComboBinder& bind_;
  std::vector<std::unique_ptr<CWnd>> bound_;
};

bool HasCombo(const DlgTemplate& t) {
  return std::any_of(t.items.begin(), t.items.end(), [](const DlgItem& item) {
    return item.cls == DlgClass::ComboBox && !item.hidden && !(item.style & WS_DISABLED);
  });
}


bool Listed(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

ComboWalk WalkComboBoxes(const std::vector<UINT>& leaveOut, const ComboBinder& bind) {
  RegisterAllResourceTables();
  ComboWalk walk;
  PenWatch pen;
  Pen taps;
  if (!taps.ok()) {
    walk.faults.push_back("xdotool does not start");
    return walk;
  }
  Walker walker(pen, taps, bind);
  for (UINT id : RegisteredDialogTemplates()) {
    if (Listed(leaveOut, id)) continue;
    const DlgTemplate* t = FindDialogTemplate(id);
    if (!t || !HasCombo(*t)) continue;
    WithTemplateShown(id, *t, 5000, [&](CDialog& dlg) { walker.Dialog(dlg, id, walk); }, walk.faults);
    // The bound classes go once the dialog's windows are gone.
    walker.TakeBound();
  }
  return walk;
}

int ComboWalkChildMain(const std::vector<UINT>& leaveOut, const ComboBinder& bind) {
  const ComboWalk walk = WalkComboBoxes(leaveOut, bind);
  PrintChildWalkReport("COMBOS", walk.combos, walk.faults);
  return 0;
}

ComboWalk ComboWalkOnXAtBothScreens(const std::string& child, const std::vector<UINT>& leaveOut) {
  ComboWalk all;
  RegisterAllResourceTables();
  const std::vector<UINT> ids = RegisteredDialogTemplates();
  if (std::none_of(ids.begin(), ids.end(), [&](UINT id) {
        const DlgTemplate* t = FindDialogTemplate(id);
        return t && !Listed(leaveOut, id) && HasCombo(*t);
      }))
    return all;
  // Each combo costs a few taps; a program has a few hundred.
  const ChildWalkReport report = RunChildWalkOnXAtBothScreens(child, "COMBOS", 900000);
  all.combos = report.count;
  all.faults = report.faults;
  return all;
}

}  // namespace platform::testing
