// The last connected receiver ("LastGPS.cfg"). Smallest form: its folder.
#pragma once

#include "platform/afx.h"

class CLastGPSConfig {
 public:
  CLastGPSConfig() = default;
  virtual ~CLastGPSConfig() = default;

  void SetFolder(CString folder) { m_strFolder = folder; }
  CString GetFolder() const { return m_strFolder; }

 private:
  CString m_strFolder;
};
