#include "cartwell/TextFileReader.h"

#include <algorithm>
#include <cstring>

CTextFileReader::CTextFileReader() {
  std::memset(m_Buffer, 0, sizeof(m_Buffer));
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

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsTrailing(char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

// Trims the first a bytes of line in place: the text moves to the front and
// the bytes it leaves behind, up to a, become NUL.
void TrimInPlace(char* line, int a) {
  int end = a;
  while (end > 0 && IsTrailing(line[end - 1])) --end;
  int k = 0;
  while (k < end && IsBlank(line[k])) ++k;
  if (k > 0) std::memmove(line, line + k, static_cast<size_t>(end - k));
  std::memset(line + (end - k), 0, static_cast<size_t>(a - (end - k)));
}
}  // namespace

// The caller's buffer is not cleared ahead: the line is copied in whole runs
// up to its LF and terminated, so a line costs its own length, not the
// buffer's. Bytes past the piece taken are left as they were.
BOOL CTextFileReader::ReadLine(char* buffer, int capacity) {
  if (!buffer) return FALSE;
  const int limit = std::min(capacity, kLineLimit);
  int n = 0;
  bool ended = false;
  while (n < limit && !ended) {
    if (m_nReadIndex < m_nBufferedCount) {
      const char* from = m_Buffer + m_nReadIndex;
      const int avail = std::min(m_nBufferedCount - m_nReadIndex, limit - n);
      const void* lf = std::memchr(from, '\n', static_cast<size_t>(avail));
      const int take = lf ? static_cast<int>(static_cast<const char*>(lf) - from) + 1 : avail;
      std::memcpy(buffer + n, from, static_cast<size_t>(take));
      n += take;
      m_nReadIndex += take;
      ended = lf != nullptr;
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
        const void* nul = std::memchr(m_Buffer, 0, got);
        m_nBufferedCount = nul ? static_cast<int32_t>(static_cast<const char*>(nul) - m_Buffer) : static_cast<int32_t>(got);
      } else {
        Close();
      }
    }
  }
  if (n == 0) return FALSE;
  buffer[n] = '\0';
  TrimInPlace(buffer, n);  // the LF that ended the line goes with the trailing blanks
  return TRUE;
}

BOOL CTextFileReader::TrimLine(char* line) {
  if (!line) return FALSE;
  TrimInPlace(line, static_cast<int>(strnlen(line, kLineLimit)));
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
