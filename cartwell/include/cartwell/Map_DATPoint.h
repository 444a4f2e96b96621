// One point of a point list: name, code and the three numbers as read.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/RangeData.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CDC;
class CMapConvert;
class CCoordinateConvert;

class CMap_DATPoint : public CObject {
 public:
  CString GetPointName() const { return m_Name; }
  CString GetPointMark() const { return m_Mark; }
  xyhCoord GetPoint() const { return m_Point; }
  // Bounds included; stored x and y.
  int IsPointInRange(RangeData range) const;
  // Symbol (square of half size `size`) and label (0 name, 1 code, else
  // none); `geodetic` converts stored degrees, null for plane lists.
  void OnDraw(CDC* dc, CMapConvert* convert, CCoordinateConvert* geodetic, int size, int labelMode) const;

  CString m_Name;
  CString m_Mark;
  xyhCoord m_Point;
};
