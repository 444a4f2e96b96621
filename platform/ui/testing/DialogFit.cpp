#include "platform/DialogFit.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "platform/ui.h"

namespace platform::testing {
namespace {

std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// A control the template places inside its own dialog is one the user must
// be able to reach; one the design puts outside the dialog is not checked.
bool InsideTemplate(const DlgTemplate& t, const DlgItem& item) {
  return item.x >= 0 && item.y >= 0 && item.x + item.cx <= t.cx && item.y + item.cy <= t.cy;
}

void CheckDialog(CDialog& dlg, const DlgTemplate& t, const RECT& area, DialogFit& fit) {
  CRect w;
  dlg.GetWindowRect(&w);
  fit.window = w;
  if (!Inside(w, area)) fit.faults.push_back("window " + RectText(w) + " leaves the work area " + RectText(area));
  std::vector<CWnd*> children;
  for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) children.push_back(c);
  if (children.size() != t.items.size()) return;
  for (size_t i = 0; i < children.size(); ++i) {
    const DlgItem& item = t.items[i];
    if (item.hidden || !InsideTemplate(t, item) || !children[i]->IsWindowVisible()) continue;
    // A picture takes its image's size and is clipped by its dialog.
    DWORD type = item.style & SS_TYPEMASK;
    if (item.cls == DlgClass::Static && (type == SS_BITMAP || type == SS_ICON)) continue;
    CRect r;
    children[i]->GetWindowRect(&r);
    if (!Inside(r, area) || !Inside(r, w))
      fit.faults.push_back("control " + std::to_string(item.id) + " at " + RectText(r) + " is out of reach");
  }
}

void Shoot(CWnd& wnd, UINT id, const std::string& folder) {
  if (folder.empty() || !wnd.GetWidget()) return;
  QDir().mkpath(QString::fromStdString(folder));
  SIZE s = GetScreenSize();
  QString name = QStringLiteral("%1/dialog_%2_%3x%4.png")
                     .arg(QString::fromStdString(folder))
                     .arg(id)
                     .arg(s.cx)
                     .arg(s.cy);
  wnd.GetWidget()->grab().save(name);
}

}  // namespace

std::vector<DialogFit> WalkDialogTemplates(const std::string& screenshotFolder) {
  RegisterAllResourceTables();
  std::vector<DialogFit> out;
  RECT area = GetWorkArea();
  for (UINT id : RegisteredDialogTemplates()) {
    const DlgTemplate* t = FindDialogTemplate(id);
    if (!t) continue;
    DialogFit fit;
    fit.id = id;
    if (t->style & WS_CHILD) {
      // A page or pane: inside a host the size of the work area.
      CWnd host;
      host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, area, nullptr, 0);
      CDialog dlg;
      if (!dlg.Create(id, &host)) {
        fit.faults.push_back("the template does not build");
      } else {
        dlg.ShowWindow(SW_SHOW);
        CheckDialog(dlg, *t, area, fit);
        Shoot(dlg, id, screenshotFolder);
        dlg.DestroyWindow();
      }
      host.DestroyWindow();
    } else {
      CDialog dlg(id);
      bool ran = false;
      QTimer::singleShot(0, qApp, [&] {
        ran = true;
        CheckDialog(dlg, *t, area, fit);
        QApplication::processEvents();
        Shoot(dlg, id, screenshotFolder);
        dlg.EndDialog(IDCANCEL);
      });
      INT_PTR result = dlg.DoModal();
      if (result == -1 || !ran) fit.faults.push_back("the template does not build");
    }
    out.push_back(std::move(fit));
  }
  return out;
}

}  // namespace platform::testing
