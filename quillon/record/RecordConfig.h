// The recording settings ("Record.cfg"). Smallest form: the frame owns one.
#pragma once

class CRecordConfig {
 public:
  CRecordConfig() = default;
  virtual ~CRecordConfig() = default;
};
