/*
 * Coordinate type 1 gives packed DMS text with 12 decimals. Otherwise the decimals build a format:
 * 3 gives "%.3f", which turns 12.34567 into "12.346".
 */
#include "support/PointEntryText.h"

#include "common/AngleText.h"
#include "coordsys/InputCoordinateDlg.h"

namespace uitest {

CString PointText(const CInputCoordinateDlg& dialog, double value, int decimals) {
  if (dialog.m_Coordinate.CoordinateType == 1) return AngleToString(value, ANGLE_FORMAT_PACKED_DMS, 12);
  CString format, text;
  format.Format(u"%%.%df", decimals);
  text.Format(format, value);
  return text;
}

}  // namespace uitest
