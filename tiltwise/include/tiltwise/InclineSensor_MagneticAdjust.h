// Calibration of the two magnetometers from a horizontal and a vertical turn
// of the pole.
#pragma once

#include "platform/afx.h"
#include "satwire/PoseSensorData.h"
#include "tiltwise/InclineSensor_Position.h"
#include "tiltwise/KFilter.h"
#include "tiltwise/SZMatrix.h"

// Results live in m_MagneticA, m_MagneticB and m_CoorTrans, and the getters return copies of them.
// Until those are written, the getters give the struct defaults: zero offsets, a, c and d at 0,
// and b and e at 1.
class CInclineSensor_MagneticAdjust {
 public:
  CInclineSensor_MagneticAdjust() = default;

  void Horizontal_Add(const PoseSensorData* sample);
  int Horizontal_Get(int index, PoseSensorData& out) const;
  void Horizontal_Clear() { m_HorizontalData.RemoveAll(); }
  void Vertical_Add(const PoseSensorData* sample);
  int Vertical_Get(int index, PoseSensorData& out) const;
  void Vertical_Clear() { m_VerticalData.RemoveAll(); }

  int Adjust();
  Incline_MagneticCorrectParameter GetCorrectPar_A() const { return m_MagneticA; }
  Incline_MagneticCorrectParameter GetCorrectPar_B() const { return m_MagneticB; }
  Incline_MagneticTranslationParameter GetCoorTrans() const { return m_CoorTrans; }

  void DataFilter(CSZMatrix& data);
  void MatrixFilter(CSZMatrix& data);

  // Both arrays hold whole PoseSensorData values rather than pointers, so their contents do not
  // depend on where the passed samples live.
  CArray<PoseSensorData, PoseSensorData> m_HorizontalData;
  CArray<PoseSensorData, PoseSensorData> m_VerticalData;

  // The steps of Adjust.
  int EllipseFit(CSZMatrix& data, int type, CSZMatrix& coefficients);
  CSZMatrix LineFit(CSZMatrix& data, int type);
  // Least-squares solution; an empty matrix when the normal equations are
  // singular (reported, never taken as a solution).
  CSZMatrix OverDeterminedEquationSolution(CSZMatrix& A, CSZMatrix& b);
  // Two overloads fill one correction parameter: one from a horizontal and a vertical matrix, the
  // other from three matrices. Each returns an int status.
  int MagCorrPara(CSZMatrix horizontal, CSZMatrix vertical, Incline_MagneticCorrectParameter& result);
  int MagCorrPara(CSZMatrix first, CSZMatrix second, CSZMatrix third, Incline_MagneticCorrectParameter& result);
  int MagneticCoordinateOffset(CSZMatrix horizontalA, CSZMatrix horizontalB,
                               Incline_MagneticTranslationParameter& result);

 private:
  Incline_MagneticCorrectParameter m_MagneticA;
  Incline_MagneticCorrectParameter m_MagneticB;
  Incline_MagneticTranslationParameter m_CoorTrans;
  CKFilter m_KFilter;
};
