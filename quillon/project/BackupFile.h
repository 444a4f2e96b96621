// The backup folder on the controller's storage card. The program opens no
// file through it; what it does is make the folder at start-up.
#pragma once

#include <vector>

#include "platform/File.h"
#include "platform/afx.h"

class CBackupFile {
 public:
  // Picks the first storage of "\Extended Storage", "\Storage Card",
  // "\iNand" that exists and makes its "Backup" folder.
  CBackupFile();
  virtual ~CBackupFile();
  CBackupFile(const CBackupFile&) = delete;
  CBackupFile& operator=(const CBackupFile&) = delete;

  // Writes what is buffered and closes the file when one is open.
  void Close();
  // "" without a storage card; the storage itself when "Backup" could not
  // be made.
  CString GetFolder() const { return m_strFolder; }

 private:
  CString m_strFolder;
  int m_nCount = 0;
  std::vector<BYTE> m_Buffer;
  CFile m_File;
  BOOL m_bOpen = FALSE;
};
