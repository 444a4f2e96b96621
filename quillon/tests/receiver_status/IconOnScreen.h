// Whether an icon static shows its picture on the dialog's screenshot: the
// pixels of a colour the picture is drawn in, counted inside the static.
#pragma once

#include <QImage>
#include <cstdlib>
#include <string>

#include "platform/ui.h"
#include "support/UiHarness.h"

// Pixels within tol (per channel) of rgb inside the control's rectangle on
// a screenshot of the whole dialog saved as name.
inline int IconPixels(CWnd& dlg, int id, QRgb rgb, const std::string& name, int tol = 40) {
  const QImage shot(QString::fromStdString(uitest::SaveScreenshot(&dlg, name)));
  CWnd* control = dlg.GetDlgItem(id);
  if (shot.isNull() || !control || !control->IsWindowVisible()) return 0;
  CRect r, d;
  control->GetWindowRect(&r);
  dlg.GetWindowRect(&d);
  r.OffsetRect(-d.left, -d.top);
  int n = 0;
  for (int y = std::max(0, int(r.top)); y < std::min(shot.height(), int(r.bottom)); ++y)
    for (int x = std::max(0, int(r.left)); x < std::min(shot.width(), int(r.right)); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (std::abs(qRed(p) - qRed(rgb)) <= tol && std::abs(qGreen(p) - qGreen(rgb)) <= tol &&
          std::abs(qBlue(p) - qBlue(rgb)) <= tol)
        ++n;
    }
  return n;
}
