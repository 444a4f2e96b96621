/*
 * Chooses the backup folder at construction, and writes out a pending buffer when an open file is
 * closed.
 */
#include "project/BackupFile.h"

namespace {

BOOL FolderExists(const CString& path) {
  const DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

}  // namespace

CBackupFile::CBackupFile() : m_Buffer(10240, 0) {
  for (LPCTSTR storage : {_T("\\Extended Storage"), _T("\\Storage Card"), _T("\\iNand")}) {
    if (!FolderExists(storage)) continue;
    const CString folder = CString(storage) + _T("\\Backup\\");
    // If Backup is missing and cannot be made, the storage root is used instead.
    m_strFolder = FolderExists(folder) || CreateDirectory(folder, nullptr) ? folder : CString(storage);
    break;
  }
}

CBackupFile::~CBackupFile() { Close(); }

void CBackupFile::Close() {
  if (m_bOpen) {
    // A failed write is swallowed so that the file is still closed below.
    try {
      if (m_nCount > 0) m_File.Write(m_Buffer.data(), static_cast<UINT>(m_nCount));
    } catch (CFileException* e) {
      e->Delete();
    }
    std::fill(m_Buffer.begin(), m_Buffer.end(), 0);
    m_nCount = 0;
    m_File.Close();
  }
  m_bOpen = FALSE;
}
