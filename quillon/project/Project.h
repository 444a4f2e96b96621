// The open project: its folder tree, its ".GSW" file and the option blocks
// that every screen reads.
#pragma once

#include "platform/afx.h"

struct ProjectInfo {
  CString Name;
  int Year = 2011, Month = 11, Day = 11, Hour = 0, Minute = 0;
  double Second = 0.0;
  CString Operator;
  CString Instrument;
  CString Remark;
};

struct WorkOption {
  int Zone = 8;  // time zone, whole hours
  int ArithmeticType = 0;
  int StakeoutPlaySound = 1;
  int CoordinateSystemParEncrypt = 0;
  int CompensationType = 0;  // 0 off, 1 electronic bubble, 2 tilt correction
};

struct DataOption {
  CString DataFileName;
  int Mode = 0;  // 0 engineering survey, 1 power-line survey, 2 attribute collection
  CString DictionaryFileName;
  int Mode_Sub = 0;
};

// A date and time whose seconds are rounded to whole ones, the carry taken
// into minute, hour and date, so that 10:05:59.6 becomes 10:06:00.
struct WholeSecondTime {
  int Year, Month, Day, Hour, Minute, Second;
};
WholeSecondTime RoundToWholeSecond(int year, int month, int day, int hour, int minute, double second);

class CProject : public CObject {
 public:
  CProject();

  // Names become folder and file names: none of \ / : * ? " < > |, never
  // "." or "..", never empty.
  static BOOL IsValidName(const CString& name);
  // A name that ends in the extension (and is longer than it) loses it.
  static CString StripExtension(const CString& name, const CString& extension);

  void ResetInfo();
  BOOL Create(CString rootFolder, ProjectInfo info);
  BOOL Open(CString path);
  BOOL IsOpen() const { return m_bOpen; }
  BOOL SaveGSW(CString path);
  BOOL LoadGSW(CString path);
  BOOL SetFolders(CString folder);

  ProjectInfo GetWorkInfo() const { return m_Info; }
  void SetWorkInfo(ProjectInfo info);
  WorkOption GetWorkOption() const { return m_WorkOption; }
  void SetWorkOption(WorkOption option);
  DataOption GetDataOption() const { return m_DataOption; }
  BOOL SetDataOption(DataOption option);

  CString GetProjectPath() const { return m_strProjectPath; }
  CString GetDataPath() const { return m_strDataPath; }
  CString GetConfigPath() const { return m_strConfigPath; }
  CString GetLogPath() const { return m_strLogPath; }
  CString GetPicturePath() const { return m_strPicturePath; }
  CString GetSharePath() const { return m_strSharePath; }
  // The project file that was opened or created; the setters rewrite it.
  CString GetFilePath() const { return m_strFilePath; }

 protected:
  BOOL m_bOpen = FALSE;
  ProjectInfo m_Info;
  WorkOption m_WorkOption;
  DataOption m_DataOption;
  CString m_strProjectPath;
  CString m_strDataPath;
  CString m_strMapPath;
  CString m_strConfigPath;
  CString m_strLogPath;
  CString m_strPicturePath;
  CString m_strSharePath;
  CString m_strFilePath;
};
