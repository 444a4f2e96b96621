// The magnetic declination dialog: records a centre (the pole upright on a
// mark) and tilted fixes leaning east, south, west and north with the tip
// on the mark, and measures from them the two heading bias angles.
// Only the calculation is built so far; the recording screen is to come.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "tiltwise/InclineSensor_Position.h"

class CDeviceMagneticDeclinationDlg : public CDialog {
 public:
  explicit CDeviceMagneticDeclinationDlg(CWnd* parent = nullptr);

  // Measures the biases from the recorded fixes and, when the user takes
  // them, applies and uploads them. TRUE when it reached that question.
  BOOL CalculateDeclination();

  CArray<CGPSPositionData, const CGPSPositionData&> m_arrCenter;
  CArray<CGPSPositionData, const CGPSPositionData&> m_arrIncline;
  int m_nInclineCount = 40;
  double m_dAntennaHeight = 0.0;
  // The dialog's own positioning object: the frame's correction sets and
  // translation, the biases under test.
  CInclineSensor_Position m_InclineSensor;
  // The biases of the last calculation that reached its question.
  double m_dBiasA = 0.0;
  double m_dBiasB = 0.0;

 protected:
  void Log(const CString& line);
  int Warn(const CString& text);
};
