// The backup writer of stored points. Smallest form: the frame owns one.
#pragma once

class CBackupFile {
 public:
  CBackupFile() = default;
  virtual ~CBackupFile() = default;
};
