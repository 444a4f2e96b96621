// Serial number of a Getac hand-held from its vendor library; empty on any
// other controller.
#pragma once

#include "platform/afx.h"

class CDeviceInfo_Getac {
 public:
  CDeviceInfo_Getac();
  ~CDeviceInfo_Getac();

  CString GetSerialNumber() const { return m_SerialNumber; }
  int IsOK() const { return m_SerialNumber.IsEmpty() ? 0 : 1; }

 private:
  CString m_SerialNumber;
};
