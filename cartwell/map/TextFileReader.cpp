#include "cartwell/TextFileReader.h"

#include <cstring>

CTextFileReader::CTextFileReader() {
  std::memset(m_Buffer, 0, sizeof(m_Buffer));
  std::memset(m_LineBuffer, 0, sizeof(m_LineBuffer));
}

CTextFileReader::~CTextFileReader() { m_File.Abort(); }

BOOL CTextFileReader::Open(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  m_nReadIndex = 0;
  m_nBufferedCount = 0;
  m_bOpen = FALSE;
  std::memset(m_Buffer, 0, sizeof(m_Buffer));
  if (!m_File.Open(path, CFile::modeRead | CFile::typeBinary)) return FALSE;
  m_bOpen = TRUE;
  m_nFilePosition = 0;
  m_nFileLength = m_File.GetLength();
  return TRUE;
}

void CTextFileReader::Close() {
  m_nReadIndex = 0;
  m_nBufferedCount = 0;
  m_bOpen = FALSE;
  std::memset(m_Buffer, 0, sizeof(m_Buffer));
  m_File.Abort();
}

BOOL CTextFileReader::ReadLine(char* buffer, int capacity) {
  if (!buffer) return FALSE;
  if (capacity < 0) capacity = 0;
  std::memset(buffer, 0, static_cast<size_t>(capacity));
  int n = 0;
  while (n < kLineLimit && n < capacity) {
    if (m_nReadIndex < m_nBufferedCount) {
      const char c = m_Buffer[m_nReadIndex++];
      buffer[n++] = c;
      if (c == '\n' || n >= capacity) break;
    } else if (!m_bOpen) {
      break;
    } else {
      std::memset(m_Buffer, 0, sizeof(m_Buffer));
      if (m_nFilePosition < m_nFileLength) {
        UINT got = 0;
        try {
          got = m_File.Read(m_Buffer, kChunkSize);
        } catch (...) {
          got = 0;
        }
        if (got == 0) {  // the file shrank or failed under us: treat as its end
          Close();
          continue;
        }
        m_nFilePosition = m_File.GetPosition();
        m_Buffer[got] = '\0';
        m_nReadIndex = 0;
        m_nBufferedCount = static_cast<int32_t>(std::strlen(m_Buffer));
      } else {
        Close();
      }
    }
  }
  if (n == 0) return FALSE;
  // The LF that ended the line is not part of it.
  if (buffer[n - 1] == '\n') buffer[n - 1] = '\0';
  buffer[n] = '\0';
  TrimLine(buffer);
  return TRUE;
}

BOOL CTextFileReader::TrimLine(char* line) {
  if (!line) return FALSE;
  int a = static_cast<int>(strnlen(line, kLineLimit));
  std::memset(m_LineBuffer, 0, sizeof(m_LineBuffer));
  std::memcpy(m_LineBuffer, line, static_cast<size_t>(a));
  for (int i = a - 1; i >= 0; --i) {
    const char c = m_LineBuffer[i];
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t')
      m_LineBuffer[i] = '\0';
    else
      break;
  }
  int k = 0;
  while (k < a && (m_LineBuffer[k] == ' ' || m_LineBuffer[k] == '\t')) ++k;
  std::memset(line, 0, static_cast<size_t>(a));
  std::memcpy(line, m_LineBuffer + k, static_cast<size_t>(a - k));
  return TRUE;
}

int CTextFileReader::GetFileSizeKB() const { return static_cast<int>(static_cast<uint32_t>(m_nFileLength / 1024)); }

int CTextFileReader::GetPositionKB() const {
  return static_cast<int>(static_cast<uint32_t>(m_nFilePosition / 1024));
}

int CTextFileReader::GetProgress() const {
  if (m_nFileLength == 0) return 0;
  const int64_t handed = static_cast<int64_t>(m_nFilePosition) - m_nBufferedCount + m_nReadIndex;
  return static_cast<int>(handed * 100 / static_cast<int64_t>(m_nFileLength));
}
