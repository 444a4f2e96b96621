// The calibration both station-calibration dialogs run on their reference
// and current points: the plane shifts between them in a local transverse
// Mercator plane centred on the current point become the frame's base-change
// correction, or, for points too far apart to be one mark, a shift of the
// coordinate system itself.
#pragma once

#include "platform/afx.h"
#include "project/PointData.h"

class CDialog;
class CIconButton;

// A point counts as set when its latitude or longitude is away from zero.
bool IsCalibrationPointSet(const PointData& point);

// The point buttons: icon 185 and the button's own text while the point is
// not set, icon 184 with the point's name once it is. Gives the icon shown.
UINT ShowCalibrationPoint(CIconButton& button, const CString& unsetText, const PointData& point, BOOL set);

// The known point typed as plane coordinates or picked from the library with
// its base filter (preset with the point when it is set), placed by the
// project's system; false on Cancel.
bool EnterReferencePoint(CDialog& dialog, PointData& reference, BOOL set, int libraryBaseFilter);
// The mark's WGS-84 position, typed, picked from the current base's points or
// measured now; measuring is refused while tilt surveying is on. False on
// Cancel.
bool EnterCurrentPoint(CDialog& dialog, PointData& current, BOOL set);

// Runs the calibration from the dialog (which asks and reports); true when it
// is done and the dialog closes with OK. identicalWarning is shown when the
// two points are one position.
bool RunStationCalibration(CDialog& dialog, PointData& reference, BOOL referenceSet, PointData& current,
                           BOOL currentSet, const CString& identicalWarning);
