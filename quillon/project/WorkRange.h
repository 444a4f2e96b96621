// The survey area drawn over the map. Smallest form: the frame owns one.
#pragma once

class CWorkRange {
 public:
  CWorkRange() = default;
  virtual ~CWorkRange() = default;
};
