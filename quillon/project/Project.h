// The open project: its folder tree, its ".GSW" file and the option blocks
// that the frame reads on every fix. Smallest form: what the frame needs.
#pragma once

#include "platform/DevicePath.h"
#include "platform/afx.h"

struct ProjectInfo {
  CString Name;
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
  double Second = 0.0;
  CString Operator;
  CString Instrument;
  CString Remark;
};

struct WorkOption {
  int Zone = 8;  // time zone, hours
  int ArithmeticType = 0;
  int StakeoutPlaySound = 0;
  int CoordinateSystemParEncrypt = 0;
  int CompensationType = 0;  // 0 off, 1 electronic bubble, 2 tilt correction
};

struct DataOption {
  CString DataFileName;
  int Mode = 0;  // 0 engineering survey, 1 power-line survey, 2 attribute collection
  CString DictionaryFileName;
  int Mode_Sub = 0;
};

class CProject {
 public:
  CProject() = default;
  virtual ~CProject() = default;

  BOOL IsOpen() const { return m_bOpen; }
  // Smallest form: the project counts as open when its ".GSW" file exists.
  BOOL Open(CString path);
  WorkOption GetWorkOption() const { return m_WorkOption; }
  void SetWorkOption(WorkOption option) { m_WorkOption = option; }
  DataOption GetDataOption() const { return m_DataOption; }
  ProjectInfo GetWorkInfo() const { return m_Info; }

 protected:
  BOOL m_bOpen = FALSE;
  WorkOption m_WorkOption;
  DataOption m_DataOption;
  ProjectInfo m_Info;
};
