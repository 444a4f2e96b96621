// Reads an 8-bit text file line by line in large chunks, handing each line
// (or each piece of an overlong line) trimmed into the caller's buffer, and
// tells how far the file has been consumed. No character decoding.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/File.h"
#include "platform/Types.h"

class CTextFileReader : public CObject {
 public:
  static constexpr int kChunkSize = 18080;
  static constexpr int kBufferSize = 20480;
  static constexpr int kLineLimit = 1024;

  CTextFileReader();
  ~CTextFileReader() override;
  CTextFileReader(const CTextFileReader&) = delete;
  CTextFileReader& operator=(const CTextFileReader&) = delete;

  BOOL Open(CString path);
  BOOL IsOpen() const { return m_bOpen; }
  void Close();
  // The buffer holds at least capacity + 1 bytes. On TRUE it holds the
  // trimmed text, NUL-terminated; the bytes behind it up to the end of the
  // piece taken are NUL, those further on are untouched.
  BOOL ReadLine(char* buffer, int capacity);
  BOOL TrimLine(char* line);
  int GetFileSizeKB() const;
  int GetPositionKB() const;
  int GetProgress() const;

  CFile m_File;
  char m_Buffer[kBufferSize];
  int32_t m_nReadIndex = 0;
  int32_t m_nBufferedCount = 0;
  BOOL m_bOpen = FALSE;
  uint64_t m_nFileLength = 0;
  uint64_t m_nFilePosition = 0;
};
