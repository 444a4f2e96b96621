#include "design/DesignDialogHelpers.h"

#include "common/AngleText.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/Numbers.h"
#include "shell/FrameServices.h"

namespace design {

CString AngleText(double degrees) { return AngleToString(degrees, 0, 6); }

double AngleFromText(const CString& text) { return ConvertAngleDMS(_tstof(text), 1) * 57.29577951308232; }

CString Number4(double value) {
  CString s;
  s.Format(u"%.4f", value);
  return s;
}

void ShowPointButton(CIconButton& button, const SurveyCoord& point, BOOL set, const char16_t* label) {
  if (!button.GetSafeHwnd()) return;
  if (set) {
    CString text;
    text.Format(u"(%.4f, %.4f)", point.Coord.x, point.Coord.y);
    button.SetWindowText(text);
    button.SetIcon(184, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  } else {
    button.SetWindowText(label);
    button.SetIcon(185, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  }
  button.Invalidate();
}

BOOL PickPlanePoint(CWnd* parent, SurveyCoord& point, BOOL set) {
  CInputCoordinateDlg dlg(parent);
  dlg.SetCoordinateType(0);
  if (set) dlg.SetCoordinate(point.Name, point.Coord.x, point.Coord.y, point.Coord.h);
  if (dlg.DoModal() != IDOK) return FALSE;
  const InputCoordinate c = dlg.GetCoordinate();
  point.Name = c.Name;
  point.Coord = {c.x, c.y, c.h};
  return TRUE;
}

int Warn(CWnd* parent, const char16_t* text) {
  return parent->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

void SetIcons(CIconButton& ok, CIconButton& cancel) {
  ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

}  // namespace design
