#include "platform/MemMapFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DevicePath.h"

namespace {
char g_empty = 0;  // the view of an empty file
}

BOOL CMemMapFile::MapFile(LPCTSTR fileName, BOOL) {
  UnMap();
  if (!fileName) return FALSE;
  std::string host = platform::MapDevicePath(fileName).string();
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  size_ = static_cast<std::size_t>(st.st_size);
  if (size_ == 0) {
    view_ = &g_empty;
  } else {
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      ::close(fd);
      size_ = 0;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    view_ = p;
    mapped_ = true;
  }
  ::close(fd);  // the mapping keeps the file
  name_ = fileName;
  return TRUE;
}

void CMemMapFile::UnMap() {
  if (mapped_ && view_) ::munmap(view_, size_);
  view_ = nullptr;
  size_ = 0;
  mapped_ = false;
  name_.Empty();
}
