// A read-only memory-mapped file, as the map engine reads its large layers.
#pragma once

#include <cstddef>

#include "platform/CString.h"
#include "platform/Types.h"

class CMemMapFile {
 public:
  CMemMapFile() = default;
  ~CMemMapFile() { UnMap(); }
  CMemMapFile(const CMemMapFile&) = delete;
  CMemMapFile& operator=(const CMemMapFile&) = delete;

  // Maps the whole file (a device path) read-only; FALSE if it cannot. An
  // empty file maps to a valid zero-length view.
  BOOL MapFile(LPCTSTR fileName, BOOL readOnly = TRUE);
  BOOL Open(LPCTSTR fileName) { return MapFile(fileName, TRUE); }
  void UnMap();
  void Close() { UnMap(); }

  const void* GetMappedView() const { return view_; }
  const BYTE* GetData() const { return static_cast<const BYTE*>(view_); }
  ULONGLONG GetLength() const { return size_; }
  DWORD GetSize() const { return static_cast<DWORD>(size_ > 0xffffffffULL ? 0xffffffffULL : size_); }
  BOOL IsOpen() const { return view_ != nullptr; }
  CString GetMappedFileName() const { return name_; }

 private:
  void* view_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  CString name_;
};
