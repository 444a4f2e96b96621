// The project log: entries appended, in the ANSI code page, to one file per
// opening of a project. It is only ever written, never read back.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/File.h"
#include "platform/afx.h"

class CLogFile {
 public:
  CLogFile() = default;
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // The file of one opening in the Log folder: named after the fix's local
  // date and time when the fix is valid (seconds rounded, the carry taken
  // into the minute), else after the controller's clock.
  static CString BuildFileName(CString logFolder, BOOL fixValid, int year, int month, int day, int hour, int minute,
                               double second);

  // Appends to the file, creating it when missing.
  BOOL Open(CString path);
  void Close();
  BOOL IsOpen() const { return m_bOpen; }
  CString GetPath() const { return m_strPath; }

  // Each returns FALSE when no log is open or the write fails; a failed
  // write closes the log until the next Open.
  BOOL WriteString(CString text);
  BOOL WriteItemText(CString key, CString value);
  BOOL WriteItemDouble(CString key, double value);
  BOOL WriteItemInt(CString key, int value);
  // The controller's local time and the receiver's UTC the caller passes.
  BOOL WriteTimeStamp(int year, int month, int day, int hour, int minute, double second);
  BOOL WriteCoordinateSystem(CoordinateSystem_Parameter par);

 private:
  CString m_strPath;
  CFile m_File;
  BOOL m_bOpen = FALSE;
};
