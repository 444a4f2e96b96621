// Memory-mapped files and named shared-memory blocks, as the map engine uses
// them: a large file mapped read-only, or a block of a given size with a
// companion mutex (the name followed by "MUTEX") that Open locks and Close
// unlocks.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/CString.h"
#include "platform/Types.h"

class CMemMapFile {
 public:
  CMemMapFile() = default;
  ~CMemMapFile() { UnMap(); }
  CMemMapFile(const CMemMapFile&) = delete;
  CMemMapFile& operator=(const CMemMapFile&) = delete;

  // Maps the whole file (a device path); FALSE if it cannot. An empty file
  // maps to a valid zero-length view.
  BOOL MapFile(LPCTSTR fileName, BOOL readOnly = TRUE);
  // A zero-filled block of the given size, named; blocks of one name share
  // their mutex within the process.
  BOOL MapMemory(LPCTSTR mappingName, DWORD size, BOOL readOnly = FALSE);
  // Locks the mutex (waiting up to the time-out) and returns the view; null
  // on time-out or when nothing is mapped.
  LPVOID Open(DWORD timeoutMs = INFINITE);
  // Unlocks what Open locked.
  BOOL Close();
  BOOL IsLocked() const { return locked_; }
  void UnMap();

  LPVOID GetMappedView() const { return view_; }
  const BYTE* GetData() const { return static_cast<const BYTE*>(view_); }
  ULONGLONG GetLength() const { return size_; }
  DWORD GetMappingSize() const { return static_cast<DWORD>(size_ > 0xffffffffULL ? 0xffffffffULL : size_); }
  BOOL IsMapped() const { return view_ != nullptr; }
  CString GetMappingName() const { return name_; }

 private:
  void* view_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  bool locked_ = false;
  std::shared_ptr<std::timed_mutex> mutex_;
  CString name_;
};
