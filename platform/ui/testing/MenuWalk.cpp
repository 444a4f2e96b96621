#include "platform/MenuWalk.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "platform/DialogDriver.h"
#include "platform/ui.h"

namespace platform::testing {
namespace {

// ---------------------------------------------------------------- reading the pop-up

bool IsArrow(const QAction* a) {
  return a->objectName() == QLatin1String("menuscrollup") || a->objectName() == QLatin1String("menuscrolldown");
}

// A menu's own rows, separators included, without its arrow rows.
QList<QAction*> RowsOf(QMenu* m) {
  QList<QAction*> rows;
  for (QAction* a : m->actions())
    if (!IsArrow(a)) rows.push_back(a);
  return rows;
}

QAction* ArrowOf(QMenu* m, bool down) {
  for (QAction* a : m->actions())
    if (a->objectName() == (down ? QLatin1String("menuscrolldown") : QLatin1String("menuscrollup"))) return a;
  return nullptr;
}

QRect TheScreen() {
  const SIZE s = GetScreenSize();
  return QRect(0, 0, s.cx, s.cy);
}

QRect GlobalRow(QMenu* m, QAction* a) {
  const QRect r = m->actionGeometry(a);
  return QRect(m->mapToGlobal(r.topLeft()), r.size());
}

// A row the pop-up shows: laid out within it.
bool Shown(QMenu* m, QAction* a) {
  const QRect r = m->actionGeometry(a);
  return a->isVisible() && !r.isEmpty() && m->rect().contains(r);
}

int FirstShown(QMenu* m) {
  const QList<QAction*> rows = RowsOf(m);
  for (int i = 0; i < rows.size(); ++i)
    if (Shown(m, rows[i])) return i;
  return -1;
}

std::string Utf8(const QString& s) { return s.toStdString(); }

std::string RectText(const QRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" + std::to_string(r.right() + 1) + "," +
         std::to_string(r.bottom() + 1) + ")";
}

QMenu* OpenPopup() {
  auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return m && m->isVisible() ? m : nullptr;
}

void CloseAll() {
  while (QWidget* p = QApplication::activePopupWidget()) {
    p->close();
    if (QApplication::activePopupWidget() == p) break;
  }
}

// A pen's tap at a screen point while a pop-up is up: the window system
// hands it to the pop-up, which holds the pointer, wherever it lands.
void Tap(QPoint global) {
  QWidget* popup = QApplication::activePopupWidget();
  QWindow* w = popup ? popup->windowHandle() : nullptr;
  if (!w) return;
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
}

// ---------------------------------------------------------------- the walk

// The runner the walk puts in: the platform's own pop-up, whose choice is
// kept for the walk and not handed on.
struct Session {
  int shown = 0, ended = 0;
  UINT chosen = 0;
  PopupMenuRunner old;
  Session() {
    old = SetPopupMenuRunner([this](CMenu& m, POINT at, UINT flags, CWnd* owner) -> UINT {
      ++shown;
      chosen = RunPopupMenu(m, at, flags, owner);
      ++ended;
      return 0;
    });
  }
  ~Session() { SetPopupMenuRunner(old); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

struct Row {
  std::vector<int> path;  // index among the rows of each level
  std::string text;       // the rows' texts joined by " > "
};

// The command rows of a menu and of its sub-menus. Whether a row is enabled
// is read once it shows: Qt takes a hidden action for a disabled one.
void Collect(QMenu* m, const std::vector<int>& at, const std::string& text, std::vector<Row>& out) {
  const QList<QAction*> rows = RowsOf(m);
  for (int i = 0; i < rows.size(); ++i) {
    QAction* a = rows[i];
    if (a->isSeparator()) continue;
    std::vector<int> path = at;
    path.push_back(i);
    const std::string name = (text.empty() ? "" : text + " > ") + "\"" + Utf8(a->text()) + "\"";
    if (a->menu() && !RowsOf(a->menu()).isEmpty())
      Collect(a->menu(), path, name, out);
    else
      out.push_back(Row{path, name});
  }
}

class Walker {
 public:
  explicit Walker(const MenuOpening& o) : o_(o) {}

  std::vector<std::string> Run() {
    std::vector<Row> rows;
    // Open: the pop-up and its rows as they first show, then a tap away from it.
    Open(
        [&](QMenu* m) {
          CheckPopup(m, "");
          Collect(m, {}, "", rows);
          const QPoint away = AwayFromPopups();
          if (away.x() < 0) {
            Fault("the pop-up at " + RectText(m->geometry()) + " leaves no point of the screen outside it");
            CloseAll();
            return;
          }
          Tap(away);
          ExpectClosed("a tap outside it at (" + std::to_string(away.x()) + "," + std::to_string(away.y()) + ")");
        },
        "a tap outside it");
    if (rows.empty() && faults_.empty()) Fault("the pop-up has no rows");
    if (!IsRectEmpty(&o_.owner)) {
      const QRect owner(o_.owner.left, o_.owner.top, o_.owner.right - o_.owner.left, o_.owner.bottom - o_.owner.top);
      Open(
          [&](QMenu* m) {
            if (m->geometry().contains(owner.center())) return CloseAll();  // the pop-up covers its owner
            Tap(owner.center());
            ExpectClosed("a tap on its owner");
          },
          "a tap on its owner");
    }
    for (const Row& row : rows) {
      Open([&](QMenu* m) { Choose(m, row); }, "row " + row.text);
    }
    return std::move(faults_);
  }

 private:
  void Fault(const std::string& text) { faults_.push_back(o_.name + ": " + text); }

  // Opens the pop-up as the user does and runs act on it inside its loop
  // once it shows; afterwards the pop-up must have handed the command act
  // expects (expected_; none unless act says) to its caller and opened no other.
  void Open(const std::function<void(QMenu*)>& act, const std::string& what) {
    const int shownBefore = session_.shown, endedBefore = session_.ended;
    expected_ = 0;
    bool acted = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (acted) return;
      if (QMenu* m = OpenPopup(); m && session_.shown > shownBefore) {
        acted = true;
        poll.stop();
        act(m);
      } else if (clock.elapsed() > 10000) {
        poll.stop();
        CloseAll();
      }
    });
    poll.start();
    if (o_.open) o_.open();
    const bool ended = PumpUiUntil([&] { return session_.ended > endedBefore; }, 10000);
    poll.stop();
    if (!acted) {
      Fault("the pop-up did not open (" + what + ")");
      return;
    }
    if (!ended) {
      Fault("the pop-up did not end after " + what);
      CloseAll();
      PumpUiUntil([&] { return session_.ended > endedBefore; }, 2000);
      return;
    }
    if (session_.chosen != expected_)
      Fault(what + " chose command " + std::to_string(session_.chosen) + ", not " + std::to_string(expected_));
    // Whatever the closing tap reached would show now: nothing may open.
    QTimer guard;
    bool reopened = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (OpenPopup()) {
        reopened = true;
        CloseAll();
      }
    });
    guard.start(1);
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
    guard.stop();
    if (reopened || session_.shown != shownBefore + 1) Fault("a pop-up opened again after " + what);
  }

  void ExpectClosed(const std::string& what) {
    if (!PumpUiUntil([] { return OpenPopup() == nullptr; }, 3000)) {
      Fault(what + " left the pop-up open");
      CloseAll();
    }
  }

  // A point of the screen off every open pop-up and off the owner.
  QPoint AwayFromPopups() const {
    const QRect screen = TheScreen();
    const QRect owner(o_.owner.left, o_.owner.top, o_.owner.right - o_.owner.left, o_.owner.bottom - o_.owner.top);
    std::vector<QRect> popups;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w) && w->isVisible()) popups.push_back(w->geometry());
    const int xs[] = {screen.left() + 3, screen.center().x(), screen.right() - 3};
    const int ys[] = {screen.top() + 3, screen.center().y(), screen.bottom() - 3};
    for (int y : ys)
      for (int x : xs) {
        const QPoint p(x, y);
        bool off = !(owner.isValid() && owner.contains(p));
        for (const QRect& r : popups) off = off && !r.contains(p);
        if (off) return p;
      }
    return QPoint(-1, -1);
  }

  // The pop-up lies on the screen, and each row it shows within it.
  void CheckPopup(QMenu* m, const std::string& level) {
    const QRect screen = TheScreen(), popup = m->geometry();
    const std::string where = level.empty() ? "the pop-up" : "the sub-menu of " + level;
    if (!screen.contains(popup)) Fault(where + " at " + RectText(popup) + " leaves the screen");
    for (QAction* a : m->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      const QRect r = GlobalRow(m, a);
      if (!popup.contains(r) || !screen.contains(r))
        Fault(where + ": row \"" + Utf8(a->text()) + "\" at " + RectText(r) + " lies off the pop-up at " +
              RectText(popup) + " or off the screen");
    }
  }

  // Brings a row into view with the pop-up's arrow rows.
  bool Reach(QMenu* m, QAction* a, const std::string& name) {
    const int index = RowsOf(m).indexOf(a);
    for (int taps = 0; taps <= RowsOf(m).size(); ++taps) {
      if (Shown(m, a)) {
        const QRect r = GlobalRow(m, a);
        if (TheScreen().contains(r) && m->geometry().contains(r)) return true;
        Fault("row " + name + " at " + RectText(r) + " lies off the screen");
        return false;
      }
      const int first = FirstShown(m);
      const bool down = first < 0 || index > first;
      QAction* arrow = ArrowOf(m, down);
      if (!arrow || !Shown(m, arrow)) {
        Fault("row " + name + " is not on the pop-up and no " + (down ? "▼" : "▲") + " row brings it there");
        return false;
      }
      const QRect r = GlobalRow(m, arrow);
      if (!TheScreen().contains(r)) {
        Fault(std::string(down ? "the ▼" : "the ▲") + " row lies off the screen at " + RectText(r));
        return false;
      }
      Tap(r.center());
      if (!PumpUiUntil([&] { return FirstShown(m) != first; }, 3000)) {
        Fault(std::string("a tap on ") + (down ? "▼" : "▲") + " did not scroll towards row " + name);
        return false;
      }
    }
    Fault("row " + name + " is not reached by the arrow rows");
    return false;
  }

  // Goes down the row's path, each level's row brought into view, and taps
  // the row; a disabled row (or one under a disabled sub-menu row) is only
  // reached, and a tap away from the pop-up closes it.
  void Choose(QMenu* top, const Row& row) {
    QMenu* m = top;
    std::string level;
    for (size_t i = 0; i < row.path.size(); ++i) {
      QAction* a = RowsOf(m).value(row.path[i]);
      if (!a) {
        Fault("row " + row.text + " is gone");
        return CloseAll();
      }
      if (!Reach(m, a, row.text)) return CloseAll();
      const QPoint tap = GlobalRow(m, a).center();
      const bool last = i + 1 == row.path.size();
      if (!a->isEnabled() || (last && a->menu())) {
        Tap(AwayFromPopups());
        return ExpectClosed("a tap away from the pop-up at disabled row " + row.text);
      }
      if (last) {
        expected_ = a->data().isValid() ? a->data().toUInt() : 0;
        Tap(tap);
        return ExpectClosed("a tap on row " + row.text);
      }
      Tap(tap);
      QMenu* sub = a->menu();
      if (!PumpUiUntil([&] { return OpenPopup() == sub; }, 3000)) {
        Fault("a tap on " + Utf8(a->text()) + " did not open its sub-menu");
        return CloseAll();
      }
      level += (level.empty() ? "\"" : " > \"") + Utf8(a->text()) + "\"";
      CheckPopup(sub, level);
      m = sub;
    }
  }

  const MenuOpening& o_;
  Session session_;
  UINT expected_ = 0;
  std::vector<std::string> faults_;
};

std::string MenuText(const CString& text) {
  std::string s = text.ToUtf8();
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

}  // namespace

std::vector<std::string> WalkMenu(const MenuOpening& opening) { return Walker(opening).Run(); }

std::vector<MenuOpening> TemplateOpenings(CWnd& owner) {
  const SIZE screen = GetScreenSize();
  const int bar = GetMenuBarHeight();
  struct Anchor {
    const char* name;
    POINT at;
    UINT flags;
  };
  const Anchor anchors[] = {
      {"up from the foot's left", {0, screen.cy - bar}, TPM_LEFTALIGN | TPM_BOTTOMALIGN},
      {"up from the foot's right", {screen.cx, screen.cy - bar}, TPM_RIGHTALIGN | TPM_BOTTOMALIGN},
      {"down from the middle", {screen.cx / 2, screen.cy / 2}, TPM_LEFTALIGN | TPM_TOPALIGN},
  };
  std::vector<MenuOpening> openings;
  RegisterAllResourceTables();
  for (UINT id : RegisteredMenuTemplates()) {
    // A menu of its own per opening: the template as the program loads it.
    CMenu probe;
    if (!probe.LoadMenu(id)) continue;
    for (int i = 0; i < probe.GetMenuItemCount(); ++i) {
      if (!probe.GetSubMenu(i)) continue;
      CString text;
      probe.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      for (const Anchor& a : anchors) {
        MenuOpening o;
        o.name = "menu " + std::to_string(id) + " \"" + MenuText(text) + "\" " + a.name;
        o.open = [id, i, a, &owner] {
          CMenu menu;
          if (!menu.LoadMenu(id)) return;
          if (CMenu* popup = menu.GetSubMenu(i)) popup->TrackPopupMenu(a.flags, a.at.x, a.at.y, &owner);
        };
        openings.push_back(std::move(o));
      }
    }
  }
  return openings;
}

std::vector<std::string> WalkMenuTemplates() {
  const SIZE screen = GetScreenSize();
  CWnd host;
  std::vector<std::string> faults;
  if (!host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, screen.cx, screen.cy}, nullptr, 0)) {
    faults.push_back("no window to open the menus from");
    return faults;
  }
  for (const MenuOpening& o : TemplateOpenings(host))
    for (std::string& f : WalkMenu(o)) faults.push_back(std::move(f));
  host.DestroyWindow();
  return faults;
}

}  // namespace platform::testing
