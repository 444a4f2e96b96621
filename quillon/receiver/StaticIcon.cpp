#include "receiver/StaticIcon.h"

void FitStaticIcon(CWnd* dlg, int id, UINT iconId) {
  auto* control = dlg ? static_cast<CStatic*>(dlg->GetDlgItem(id)) : nullptr;
  if (!control) return;
  CRect r;
  control->GetClientRect(&r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  HICON icon = LoadIconResource(iconId, r.Width(), r.Height());
  if (!icon) return;
  // The template's picture, loaded at the icon size, gives way.
  if (HICON old = control->SetIcon(icon)) DestroyIcon(old);
}
