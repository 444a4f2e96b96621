// The UDP socket of the correction service. Smallest form: not created, so
// nothing is sent.
#pragma once

#include "platform/afx.h"

class CUDPSocket {
 public:
  CUDPSocket() = default;
  virtual ~CUDPSocket() = default;

  BOOL IsCreated() const { return FALSE; }
  BOOL SendData(const BYTE*, int) { return FALSE; }
};
