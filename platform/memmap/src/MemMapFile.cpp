/*
 * Maps a whole regular file through mmap after translating its device path, or creates an
 * anonymous, zero-filled shared block of a given size. Each mapping takes a process-wide timed
 * mutex looked up under its name plus "MUTEX", which Open locks and Close unlocks. A name shares
 * only that mutex; two blocks mapped under one name still get separate memory. Mapping again,
 * UnMap and the destructor all release the previous view and mutex first.
 */
#include "platform/MemMapFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>

#include "platform/DevicePath.h"

namespace {

// An empty file cannot be mmapped, so it gets this non-null view. mapped_ stays false, so UnMap
// never passes it to munmap.
char g_empty = 0;  // the view of an empty file

// The table holds weak pointers, so a mutex lives only while some mapping holds it and is created
// anew afterwards. Entries are never erased. The table is allocated on the heap and never freed,
// so it is still usable during static destruction.
std::shared_ptr<std::timed_mutex> NamedMutex(const CString& name) {
  static std::mutex lock;
  static auto* table = new std::map<std::u16string, std::weak_ptr<std::timed_mutex>>;
  std::lock_guard<std::mutex> g(lock);
  auto& slot = (*table)[name.str()];
  auto m = slot.lock();
  if (!m) {
    m = std::make_shared<std::timed_mutex>();
    slot = m;
  }
  return m;
}

}  // namespace

BOOL CMemMapFile::MapFile(LPCTSTR fileName, BOOL readOnly) {
  UnMap();
  if (!fileName) return FALSE;
  std::string host = platform::MapDevicePath(fileName).string();
  // Any failure to open, whatever the errno, is reported as ERROR_FILE_NOT_FOUND.
  int fd = ::open(host.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  struct stat st;
  // Directories and devices are refused with ERROR_ACCESS_DENIED before any mapping is tried.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  size_ = static_cast<std::size_t>(st.st_size);
  if (size_ == 0) {
    view_ = &g_empty;
  } else {
    void* p = ::mmap(nullptr, size_, readOnly ? PROT_READ : (PROT_READ | PROT_WRITE), MAP_SHARED, fd, 0);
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
  mutex_ = NamedMutex(name_ + u"MUTEX");
  return TRUE;
}

// The read-only flag is ignored, and the block is always readable and writable.
BOOL CMemMapFile::MapMemory(LPCTSTR mappingName, DWORD size, BOOL) {
  UnMap();
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // MAP_NORESERVE reserves no swap space for the block, and anonymous pages start zero-filled.
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  view_ = p;
  size_ = size;
  mapped_ = true;
  name_ = mappingName ? CString(mappingName) : CString();
  mutex_ = NamedMutex(name_ + u"MUTEX");
  return TRUE;
}

// A view that is already locked is returned without locking again, since the timed mutex cannot be
// locked twice by one owner. A time-out of 0 tries the lock once.
LPVOID CMemMapFile::Open(DWORD timeoutMs) {
  if (!view_ || !mutex_) return nullptr;
  if (locked_) return view_;
  if (timeoutMs == INFINITE)
    mutex_->lock();
  else if (!mutex_->try_lock_for(std::chrono::milliseconds(timeoutMs)))
    return nullptr;
  locked_ = true;
  return view_;
}

BOOL CMemMapFile::Close() {
  // This returns FALSE when Open did not lock, so a second Close does nothing.
  if (!locked_ || !mutex_) return FALSE;
  mutex_->unlock();
  locked_ = false;
  return TRUE;
}

void CMemMapFile::UnMap() {
  // The mutex is unlocked before this object lets go of it, so other holders of the name cannot be
  // left waiting forever.
  Close();
  if (mapped_ && view_) ::munmap(view_, size_);
  view_ = nullptr;
  size_ = 0;
  mapped_ = false;
  mutex_.reset();
  name_.Empty();
}
