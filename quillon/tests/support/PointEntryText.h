// What the user types into the point entry dialog for one coordinate: a
// latitude or longitude as packed angle text, a plane value as a number.
#pragma once

#include "platform/afx.h"

class CInputCoordinateDlg;

namespace uitest {

// x or y of the dialog's coordinate type: geodetic values (decimal degrees)
// as packed angle text with 12 decimals of seconds, plane ones with
// `decimals` decimals.
CString PointText(const CInputCoordinateDlg& dialog, double value, int decimals = 6);

}  // namespace uitest
