// The project log: text lines appended to a file while it is open.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/afx.h"

class CLogFile {
 public:
  CLogFile() = default;
  virtual ~CLogFile() = default;

  // Appends to the file, creating it when missing.
  BOOL Open(CString path);
  void Close();
  BOOL IsOpen() const { return !m_strPath.IsEmpty(); }
  // Each does nothing when no log is open.
  BOOL WriteString(CString text);
  // A line with the controller's local time and one with the receiver's UTC.
  void WriteTimeStamp(int year, int month, int day, int hour, int minute, double second);
  void WriteCoordinateSystem(CoordinateSystem_Parameter par);

 private:
  CString m_strPath;
};
