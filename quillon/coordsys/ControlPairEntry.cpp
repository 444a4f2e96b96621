/*
 * Runs the point-entry dialog for either half of a control pair and stores the accepted point in
 * the pair as text. The known point uses coordinate type 0 and fills Name, North, East and Height.
 * The WGS 84 point uses type 1 and fills Spare, Latitude, Longitude and Altitude. Both stop before
 * touching the pair when CheckNameOrWarn rejects the name. On success they mark the point set and
 * relabel its button through ShowPointButton.
 */
#include "coordsys/ControlPairEntry.h"

#include <numbers>

#include "common/AngleText.h"
#include "common/IconButton.h"
#include "common/NameCheck.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/Numbers.h"
#include "res/LocalisationDialogs.h"
#include "shell/FrameServices.h"

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Four decimals, as metres are stored in the pair and in the control file: 12.3 becomes "12.3000".
CString Metres(double value) {
  CString text;
  text.Format(u"%.4f", value);
  return text;
}

}  // namespace

void ShowPointButton(CIconButton& button, const CString& name, BOOL set) {
  button.SetWindowText(name);
  button.SetIcon(set ? IDI_POINT_SET : IDI_POINT_UNSET, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

BOOL EnterKnownPoint(CWnd* parent, ControlCoordinateLibraryData& pair, int& set, CIconButton& button,
                     const PairEntryOptions& options) {
  CInputCoordinateDlg dlg(parent);
  dlg.SetCoordinateType(0);
  dlg.ShowBaseButton = dlg.ShowGPSButton = options.ShowReceiverButtons ? 1 : 0;
  // An unset point opens the dialog empty. A set one is preset by reading its stored texts back as
  // numbers, and a text that holds no number reads as 0.
  if (set) dlg.SetCoordinate(pair.Name, _tstof(pair.North), _tstof(pair.East), _tstof(pair.Height));
  if (dlg.DoModal() != IDOK) return FALSE;
  const InputCoordinate point = dlg.GetCoordinate();
  if (!CheckNameOrWarn(parent, point.Name)) return FALSE;
  pair.Name = point.Name;
  pair.North = Metres(point.x);
  pair.East = Metres(point.y);
  pair.Height = Metres(point.h);
  // Set is raised only here, after the name has been accepted and all fields have been written.
  set = 1;
  ShowPointButton(button, pair.Name, TRUE);
  return TRUE;
}

BOOL EnterWgs84Point(CWnd* parent, ControlCoordinateLibraryData& pair, int& set, CIconButton& button,
                     const PairEntryOptions& options) {
  CInputCoordinateDlg dlg(parent);
  dlg.SetCoordinateType(1);
  // Measuring the point now averages its epochs in the recording dialog.
  dlg.MeasureBySmoothing = 1;
  // The stored packed d.mmss texts pass through ConvertAngleDMS and are scaled by kRadToDeg before
  // the dialog receives them.
  if (set)
    dlg.SetCoordinate(pair.Spare, ConvertAngleDMS(_tstof(pair.Latitude), TRUE) * kRadToDeg,
                      ConvertAngleDMS(_tstof(pair.Longitude), TRUE) * kRadToDeg, _tstof(pair.Altitude));
  if (dlg.DoModal() != IDOK) return FALSE;
  const InputCoordinate point = dlg.GetCoordinate();
  if (!CheckNameOrWarn(parent, point.Name)) return FALSE;
  pair.Spare = point.Name;
  // Angles go back into packed d.mmss texts, with the seconds carrying options.SecondDecimals
  // decimals.
  pair.Latitude = AngleToString(point.x, ANGLE_FORMAT_PACKED_DMS, options.SecondDecimals);
  pair.Longitude = AngleToString(point.y, ANGLE_FORMAT_PACKED_DMS, options.SecondDecimals);
  pair.Altitude = Metres(point.h);
  set = 1;
  ShowPointButton(button, pair.Spare, TRUE);
  return TRUE;
}
