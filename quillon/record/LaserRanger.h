// The laser range finder on its serial port. Smallest form: where its bytes
// go, and the parser's answers (no parser yet: nothing is recognised).
#pragma once

#include "platform/afx.h"

struct LaserRangerData {
  double HorizontalDistance = 0.0;
  double Azimuth = 0.0;  // degrees, of a horizontal-vector reading
  double SlopeDistance = 0.0;
  double VerticalAngle = 0.0;
  double HorizontalAngle = 0.0;
  double Height = 0.0;
};

class CLaserRanger {
 public:
  CLaserRanger() = default;
  virtual ~CLaserRanger() = default;

  void SetMessagePar(HWND window, UINT message) {
    m_hWnd = window;
    m_nMessage = message;
  }
  BOOL IsOpen() const { return FALSE; }
  void Close() {}
  // Non-zero when the current sentence parser took the bytes.
  int ParseData(const BYTE*, long) { return 0; }
  LaserRangerData GetMeasurement() const { return m_Data; }
  int HasSentence(int) const { return 0; }

 private:
  HWND m_hWnd = nullptr;
  UINT m_nMessage = 0;
  LaserRangerData m_Data;
};
