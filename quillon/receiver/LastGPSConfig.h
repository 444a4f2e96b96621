// The receiver connected before the current one ("LastGPS.cfg" in the
// program folder), so that the user can switch back in one step.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CLastGPSConfig {
 public:
  CLastGPSConfig();

  void SetFolder(CString folder) { m_strFolder = folder; }
  CString GetFolder() const { return m_strFolder; }

  BOOL Load();
  BOOL Save();
  // The file holds no model index: InstrumentSelectType keeps what memory holds.
  BOOL Read(CString path);
  BOOL Write(CString path);

  Config_GPSParameter GetGPSParameter() const { return m_GPSParameter; }
  BOOL SetGPSParameter(Config_GPSParameter par);

 private:
  CString m_strFolder;
  Config_GPSParameter m_GPSParameter;
};
