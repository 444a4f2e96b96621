/*
 * Paints colour buttons directly through their device context and answers their colour requests so
 * the fill stays; PickColor is a thin wrapper over the colour dialog.
 */
#include "ColorButtons.h"

#include "platform/ColorDialog.h"

void PaintColorButton(CWnd* button, COLORREF color) {
  if (!button || !button->GetSafeHwnd()) return;
  CRect client;
  button->GetClientRect(&client);
  CDC* dc = button->GetDC();
  if (!dc) return;
  dc->FillSolidRect(&client, color);
  button->ReleaseDC(dc);
}

BOOL PickColor(CWnd* parent, COLORREF& color) {
  CColorDialog dlg(0, 0, parent);
  if (dlg.DoModal() != IDOK) return FALSE;
  color = dlg.GetColor();
  return TRUE;
}

HBRUSH ColorButtonBrush(CWnd* dialog, CWnd* control, const int* ids, const COLORREF* colors, int count) {
  if (!dialog || !control) return nullptr;
  for (int i = 0; i < count; ++i) {
    // ids and colors are parallel arrays of count entries, and the first matching id wins.
    if (control->GetDlgCtrlID() != ids[i]) continue;
    PaintColorButton(control, colors[i]);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  return nullptr;
}
