/*
 * Paints colour swatches and changes their colours. Pick stores the chosen colour and paints the
 * swatch at once through a client DC. CtlColor repaints it from the stored colour on each
 * WM_CTLCOLOR, so the colour survives later repaints.
 */
#include "gis/MapSwatch.h"

#include "platform/ColorDialog.h"

namespace mapswatch {

namespace {
void Fill(CWnd* swatch, COLORREF colour) {
  // A missing control or device context leaves the swatch unpainted without error.
  if (!swatch) return;
  CRect r;
  swatch->GetClientRect(&r);
  CDC* dc = swatch->GetDC();
  if (!dc) return;
  dc->FillSolidRect(&r, colour);
  swatch->ReleaseDC(dc);
}
}  // namespace

BOOL Pick(CDialog& dlg, int id, int32_t& field) {
  CHOOSECOLOR cc;
  cc.hwndOwner = dlg.GetSafeHwnd();
  cc.lpCustColors = CColorDialog::GetSavedCustomColors();
  cc.Flags = CC_ANYCOLOR;  // no preset: the chooser does not start at the field's colour
  if (!ChooseColor(&cc)) return FALSE;
  field = static_cast<int32_t>(cc.rgbResult);
  Fill(dlg.GetDlgItem(id), cc.rgbResult);
  return TRUE;
}

HBRUSH CtlColor(CDC* dc, CWnd* control, std::initializer_list<std::pair<int, int32_t>> swatches) {
  if (!dc || !control) return nullptr;
  const int id = control->GetDlgCtrlID();
  for (const auto& [swatch, colour] : swatches) {
    if (swatch != id) continue;
    CRect r;
    control->GetClientRect(&r);
    dc->FillSolidRect(&r, static_cast<COLORREF>(colour));
    // The hollow brush paints nothing, so the static's background does not cover the colour just
    // filled.
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  }
  // Null tells the caller to fall back to the base class.
  return nullptr;
}

}  // namespace mapswatch
