// The epoch averager of recording and feature collection. Smallest form:
// the frame only points at one while a feature is collected.
#pragma once

class CPositionSmooth {
 public:
  CPositionSmooth() = default;
  virtual ~CPositionSmooth() = default;
};
