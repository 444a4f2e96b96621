// One stored point feature as the map draws it: identifier, two label texts
// and at most one position. No locking: the owning layer serialises access.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/MapConvert.h"
#include "platform/Collections.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

class CMapPointSymbol : public CObject {
 public:
  CMapPointSymbol();
  ~CMapPointSymbol() override;

  // Replaces the position.
  void SetPoint(double x, double y, double h);
  // The position, or (0, 0, 0) without one.
  xyhCoord GetPoint() const;
  BOOL GetRange(double& minX, double& maxX, double& minY, double& maxY, BOOL merge);
  // Bounds included; FALSE without a position.
  BOOL IsInRange(double minX, double maxX, double minY, double maxY);
  // The symbol's glyph text with its top-left at the point −10, −10.
  void DrawSymbol(CDC* dc, CMapConvert* convert, CString text);
  // A square of half size h around the point with the DC's pen and brush.
  void DrawRect(CDC* dc, int h, CMapConvert* convert);
  // which 0 the first label, 1 the second, left of a 400 x 20 box at the
  // point's right.
  void DrawLabel(CDC* dc, CMapConvert* convert, int which);

  long EntityID = -1;
  CString m_strLabel1;
  CString m_strLabel2;
  CArray<xyhCoord, xyhCoord> m_arPoint;
};
