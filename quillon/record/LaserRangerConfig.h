// The laser range finder's settings. Smallest form: the frame owns one.
#pragma once

class CLaserRangerConfig {
 public:
  CLaserRangerConfig() = default;
  virtual ~CLaserRangerConfig() = default;
};
