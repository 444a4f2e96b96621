// Unpacking the symbol-font archive ("PlexaroIcon.giz") into the device's
// font folder at every start.
#pragma once

#include "platform/afx.h"

// Holds the archive's gzip handle; closing closes and empties it.
class CGzipHolder {
 public:
  CGzipHolder() = default;
  ~CGzipHolder() { Close(); }
  CGzipHolder(const CGzipHolder&) = delete;
  CGzipHolder& operator=(const CGzipHolder&) = delete;
  void Close();
  void* m_hFile = nullptr;  // a gzFile
};

// Installs every entry of the archive into the target folder (created when
// missing). 1 when the archive was opened and read, 0 when it is missing or
// cannot be opened. Entries whose names are not plain file names are
// skipped; a stream that ends inside an entry ends the installation and
// leaves no partial file behind.
int InstallSymbolFonts(CGzipHolder& holder, const CString& archivePath, const CString& targetFolder);

