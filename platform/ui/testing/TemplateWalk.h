// What the walks that tap through every control of a kind in the programs'
// dialog templates share: each template built without its dialog's code and
// shown as the program shows it, the controls of the kind a user can reach,
// and the end of a walk that fails everywhere.
#pragma once

#include <QApplication>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/DialogDriver.h"
#include "platform/ui.h"

namespace platform::testing::template_walk {

inline QRect ScreenRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

inline std::string RectText(const QRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + ")-(" + std::to_string(r.left() + r.width()) +
         "," + std::to_string(r.top() + r.height()) + ")";
}

using Kind = std::function<bool(const QWidget*)>;

// The controls of a kind in a built dialog a user can reach: their centre
// on the screen within their window (a control the design puts outside its
// dialog is not one to reach).
inline void ReachableControls(CWnd& parent, const Kind& kind, std::vector<CWnd*>& out) {
  const SIZE screen = GetScreenSize();
  const QRect onScreen(0, 0, screen.cx, screen.cy);
  for (CWnd* c = parent.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    QWidget* w = c->GetWidget();
    if (kind(w)) {
      const QPoint centre = ScreenRect(w).center();
      if (ScreenRect(w->window()).contains(centre) && onScreen.contains(centre)) out.push_back(c);
    }
    ReachableControls(*c, kind, out);
  }
}

// Two controls of a kind of which one holds the other are alternatives that
// the program shows one at a time (a text box and a password box, a
// drop-down list and a drop-down combo in one place); a template built
// without its dialog's code shows both, and the one lying under the other
// is not walked.
inline bool UnderAnother(QWidget* w, const Kind& kind) {
  QWidget* top = w->window();
  QWidget* hit = top->childAt(top->mapFromGlobal(ScreenRect(w).center()));
  if (!hit || hit == w || w->isAncestorOf(hit)) return false;
  while (hit && hit != top && !kind(hit)) hit = hit->parentWidget();
  if (!hit || hit == top) return false;
  const QRect a = ScreenRect(w), b = ScreenRect(hit);
  return a.contains(b) || b.contains(a);
}

// A walk that fails everywhere waits at every control: it stops after a
// score of faults, which tell enough.
inline bool Stopped(std::vector<std::string>& faults) {
  constexpr size_t kEnough = 20;
  if (faults.size() < kEnough) return false;
  if (faults.size() == kEnough) faults.push_back("the walk stops after " + std::to_string(kEnough) + " faults");
  return true;
}

// Builds a template without its dialog's code and runs `act` while it is
// shown in front: a page or pane inside a host the size of the work area, a
// dialog in its own modal loop. Its windows are gone when this returns.
// Faults as "dialog <id>: ...".
inline void WithTemplateShown(UINT id, const DlgTemplate& t, int waitMs, const std::function<void(CDialog&)>& act,
                              std::vector<std::string>& faults) {
  const std::string name = "dialog " + std::to_string(id);
  if (t.style & WS_CHILD) {
    CWnd host;
    host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, GetWorkArea(), nullptr, 0);
    {
      CDialog dlg;
      if (!dlg.Create(id, &host)) {
        faults.push_back(name + ": the template does not build");
      } else {
        dlg.ShowWindow(SW_SHOW);
        host.SetActiveWindow();
        if (!PumpUiUntil([&] { return CWnd::GetActiveWindow() == &host; }, waitMs))
          faults.push_back(name + ": its host does not come in front");
        act(dlg);
        dlg.DestroyWindow();
      }
    }
    host.DestroyWindow();
    return;
  }
  CDialog dlg(id);
  bool ran = false;
  QTimer::singleShot(0, qApp, [&] {
    ran = true;
    if (!PumpUiUntil([&] { return QApplication::activeModalWidget() == dlg.GetWidget(); }, waitMs))
      faults.push_back(name + ": it does not come in front");
    act(dlg);
    dlg.EndDialog(IDCANCEL);
  });
  const INT_PTR result = dlg.DoModal();
  if (result == -1 || !ran) faults.push_back(name + ": the template does not build");
}

}  // namespace platform::testing::template_walk
