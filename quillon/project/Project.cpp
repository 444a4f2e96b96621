#include "project/Project.h"

#include <filesystem>
#include <system_error>

BOOL CProject::Open(CString path) {
  std::error_code ec;
  m_bOpen = std::filesystem::is_regular_file(platform::MapDevicePath(path.GetString()), ec) ? TRUE : FALSE;
  return m_bOpen;
}
