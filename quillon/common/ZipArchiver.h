// Writes zip archives (the KMZ export packs its temporary folder with it).
#pragma once

#include "platform/afx.h"

class CZipArchiver {
 public:
  CZipArchiver() = default;
  ~CZipArchiver() { Close(); }
  CZipArchiver(const CZipArchiver&) = delete;
  CZipArchiver& operator=(const CZipArchiver&) = delete;

  // Creates a new archive at the path (replacing any file there).
  BOOL Open(CString path);
  // Adds the file as an entry named after its last path component. FALSE
  // when the name has no '.', the file cannot be read or the archive refuses it.
  BOOL AddFile(CString path);
  // Adds the folder's files and sub-folders below the folder's own name.
  // FALSE when the folder cannot be read or any entry fails.
  BOOL AddFolder(CString path);
  // Finishes the archive; FALSE when it could not be written whole (also
  // when none was open).
  BOOL Close();
  BOOL IsOpen() const { return m_Zip != nullptr; }

 private:
  BOOL AddEntry(const CString& entryName, const CString* sourcePath);
  BOOL AddFolderContents(const CString& path, const CString& prefix);

  void* m_Zip = nullptr;  // minizip's zipFile
};
