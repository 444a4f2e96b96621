// Seven-parameter similarity transformation (Bursa-Wolf, coordinate-frame
// rotations): target = T + (1 + K) R(RX, RY, RZ) source, and its solution
// from point pairs.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/Collections.h"

struct Calculate_SevenParameter {
  XYZCoord Source;  // WGS 84 earth-centred
  XYZCoord Target;  // local earth-centred
};

class CCoordinateCalculate_SevenParameter {
 public:
  CCoordinateCalculate_SevenParameter();
  ~CCoordinateCalculate_SevenParameter();

  void Clear();
  void Add(Calculate_SevenParameter pair);
  int GetSize() const;
  Calculate_SevenParameter GetAt(int index) const;

  // 1 solved; 0 for no pairs or a configuration that determines no solution
  // (Use then stays 0).
  int Calculate();
  void SetParameter(CoordinateSystem_SevenParameter par) { m_Parameter = par; }
  CoordinateSystem_SevenParameter GetParameter() const { return m_Parameter; }

  XYZCoord CalculateCoordinate(XYZCoord p) const;
  XYZCoord CalculateCoordinate_Back(XYZCoord q) const;

 private:
  // Three or more pairs: the least-squares parameters into par (Mode and Use
  // left to the caller); false when the pairs do not determine them.
  bool SolveAboutCentroid(CoordinateSystem_SevenParameter& par) const;

  CArray<Calculate_SevenParameter, const Calculate_SevenParameter&> m_Pairs;
  CoordinateSystem_SevenParameter m_Parameter;
};
