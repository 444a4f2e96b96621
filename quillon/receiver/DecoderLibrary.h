// The binding of the run-time decoder library. Smallest form: no library is
// bound, so the transformation step is skipped.
#pragma once

#include "platform/afx.h"

struct TransformParameter;

class CDecoderLibrary {
 public:
  CDecoderLibrary() = default;
  virtual ~CDecoderLibrary() = default;

  // TRUE when the library and its decoder object are there.
  BOOL IsAvailable() const { return FALSE; }
  // The decoder's Transform: B, L in radians; 0 on success, 8 outside the
  // plane range, 9 outside the height range; -1 without a decoder.
  int Transform(const TransformParameter& par, double b, double l, double h, double& outB, double& outL,
                double& outH, double& out4, double& out5);
};
