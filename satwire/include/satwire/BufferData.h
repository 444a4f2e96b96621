// Growable byte queue of the binary parsers: bytes are added at the end (or
// the front) and taken from the front; the stored bytes always start at the
// beginning of one zero-filled block whose size is a multiple of 1024.
#pragma once

#include "platform/afx.h"

class CBufferData {
 public:
  CBufferData();
  ~CBufferData();
  CBufferData(const CBufferData&) = delete;
  CBufferData& operator=(const CBufferData&) = delete;

  UINT Write(const BYTE* data, UINT count);
  UINT Write(const CString& text);
  UINT Append(const BYTE* data, UINT count);
  UINT Append(const CString& text);
  UINT Insert(const BYTE* data, UINT count);
  UINT Insert(const CString& text);
  UINT Read(BYTE* dest, UINT count);
  UINT Delete(UINT count);

  UINT GetBufferLen() const;
  void ClearBuffer();
  BOOL GetByte(int index, BYTE& value) const;
  BYTE GetAt(int index) const;
  // Start of the block plus the offset; the caller keeps within the data.
  BYTE* GetBuffer(UINT offset = 0) const;
  int Find(const BYTE* pattern, int count) const;
  int Find(BYTE value) const;
  // Offset just past the first occurrence of the zero-terminated pattern at
  // or after start (searching up to the first zero byte), 0 when none, -1
  // when start lies beyond the stored bytes.
  int Scan(const BYTE* pattern, UINT start) const;
  void Copy(const CBufferData& source);
  void FileWrite(const CString& path) const;
  static BOOL ECmd_CheckEcho(const BYTE* reply, int replyLength, const BYTE* expected, int expectedLength);

 protected:
  UINT GetMemSize() const;
  UINT ReAllocateBuffer(UINT needed);
  UINT DeAllocateBuffer(UINT keep);

 private:
  static UINT RoundUp(UINT count);
  // Replaces the block by a fresh zero-filled one of the given size holding
  // the stored bytes. Returns false when the memory cannot be had.
  bool Replace(UINT size);

  BYTE* blockStart;
  BYTE* dataEnd;
  UINT blockSize;
};
