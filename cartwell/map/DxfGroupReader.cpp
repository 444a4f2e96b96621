#include "cartwell/DxfGroupReader.h"

#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"
#include "platform/Message.h"
#include "platform/Numbers.h"

namespace {
constexpr int kLineCapacity = 1024;
// dxflib's line reader takes at most this many bytes of a value.
constexpr size_t kLibraryValueLimit = 1023;
constexpr UINT kProgressMessage = WM_USER + 809;
}  // namespace

void CDxfGroupReader::GroupBuffer::Set(int code, const char* value) {
  // Written by hand: a formatted print per group was a tenth of the import.
  char digits[16];
  int k = 0;
  unsigned magnitude = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
  do {
    digits[k++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  int n = 0;
  if (code < 0) m_Data[n++] = '-';
  while (k) m_Data[n++] = digits[--k];
  m_Data[n++] = '\n';
  size_t len = std::strlen(value);
  if (len > kLibraryValueLimit) len = kLibraryValueLimit;
  std::memcpy(m_Data + n, value, len);
  n += static_cast<int>(len);
  m_Data[n++] = '\n';
  setg(m_Data, m_Data, m_Data + n);
}

CDxfGroupReader::CDxfGroupReader() : m_Stream(&m_Buffer) { NewLibrary(); }

CDxfGroupReader::~CDxfGroupReader() {
  if (m_Reader.IsOpen()) m_Reader.Close();
}

void CDxfGroupReader::NewLibrary() {
  // A fresh group processor per file; dxflib leaves its library version
  // unset, so it is given the one this reader keeps across files.
  m_pDxf = std::make_unique<DL_Dxf>();
  char version[64];
  std::snprintf(version, sizeof version, "dxflib %d.%d.%d.%d", (m_nLibVersion >> 24) & 0xff,
                (m_nLibVersion >> 16) & 0xff, (m_nLibVersion >> 8) & 0xff, m_nLibVersion & 0xff);
  DL_CreationAdapter quiet;
  m_Buffer.Set(999, version);
  m_Stream.clear();
  m_pDxf->readDxfGroups(m_Stream, &quiet);
}

bool CDxfGroupReader::ParseCode(const char* line, int* code) {
  // Digits and at most one point; an empty line is code 0.
  int points = 0, digits = 0, value = 0;
  for (const char* p = line; *p; ++p) {
    if (*p == '.') {
      if (++points > 1) return false;
    } else if (*p < '0' || *p > '9') {
      return false;
    } else if (!points && ++digits <= 9) {
      value = value * 10 + (*p - '0');
    }
  }
  // Short codes are read on the way; anything longer as the runtime reads it.
  *code = digits <= 9 ? value : platform::AtoI(line);
  return true;
}

CString CDxfGroupReader::Decode(const std::string& bytes) const {
  return CString(platform::FromMultiByte(bytes, m_bUtf8 ? CP_UTF8 : CP_ACP).c_str());
}

BOOL CDxfGroupReader::ScanExtents(const CString& path, double& minNorth, double& minEast, double& maxNorth,
                                  double& maxEast) {
  enum { None, ExtMin, ExtMax } reading = None;
  if (m_Reader.IsOpen()) m_Reader.Close();
  if (!m_Reader.Open(path)) return FALSE;
  m_nFileLength = m_Reader.GetFileSizeKB();
  minNorth = minEast = maxNorth = maxEast = 0;
  double x = 0, y = 0;
  bool haveMin = false, haveMax = false;
  // A variable's values are complete when the next variable, an entity or
  // the end of the section begins.
  auto commit = [&]() -> bool {
    if (reading == ExtMin && !haveMin) {
      minNorth = y;
      minEast = x;
      haveMin = true;
      return haveMax;
    }
    if (reading == ExtMax && !haveMax) {
      maxNorth = y;
      maxEast = x;
      haveMax = true;
      return haveMin;
    }
    return false;
  };
  while (m_Reader.ReadLine(m_szCode, kLineCapacity) && m_Reader.ReadLine(m_szValue, kLineCapacity)) {
    if (std::strcmp(m_szValue, "ENDSEC") == 0) return commit() ? TRUE : FALSE;
    int code = 0;
    if (!ParseCode(m_szCode, &code)) {
      m_Reader.ReadLine(m_szCode, kLineCapacity);
      continue;
    }
    if (code == 10) {
      x = platform::AtoF(m_szValue);
    } else if (code == 20) {
      y = platform::AtoF(m_szValue);
    } else if (code == 0 || code == 9) {
      if (commit()) return TRUE;
      if (m_szValue[0] == '$') {
        if (std::strcmp(m_szValue, "$EXTMIN") == 0)
          reading = ExtMin;
        else if (std::strcmp(m_szValue, "$EXTMAX") == 0)
          reading = ExtMax;
      } else {
        reading = None;
      }
    }
  }
  if (m_Reader.IsOpen()) m_Reader.Close();
  return FALSE;
}

void CDxfGroupReader::Track(int code, const char* value, CMap_DXF* callbacks) {
  switch (code) {
    case 0:
      m_Reported = m_Current;
      m_Current.Clear();
      m_Current.type = value;
      m_strVariable.clear();
      break;
    case 9:
      m_strVariable = value;
      break;
    case 1:
      if (m_strVariable == "$ACADVER") m_bUtf8 = std::strcmp(value, "AC1021") >= 0;
      break;
    case 2:
      // The dimension's block is named before the library reports it.
      if (m_Current.type == "DIMENSION" && callbacks) callbacks->SetDimBlk(Decode(value));
      break;
    case 11:
      m_Current.has11 = true;
      break;
    case 21:
      m_Current.has21 = true;
      break;
    case 50:
      m_Current.has50 = true;
      break;
    case 70:
      m_Current.code70 = platform::AtoI(value);
      break;
    case 74:
      m_Current.has74 = true;
      m_Current.code74 = platform::AtoI(value);
      break;
    case 999:
      if (std::strncmp(value, "dxflib", 6) == 0) m_nLibVersion = m_pDxf->getLibVersion(std::strlen(value) > 7 ? value + 7 : "");
      break;
    default:
      break;
  }
}

BOOL CDxfGroupReader::ReadGroup(const CString& path, CMap_DXF* callbacks, int* errors) {
  if (m_bStop.load()) {
    if (m_Reader.IsOpen()) m_Reader.Close();
    return FALSE;
  }
  if (!m_Reader.IsOpen() && !m_Reader.Open(path)) {
    if (errors) ++*errors;
    return FALSE;
  }
  if (m_Reader.ReadLine(m_szCode, kLineCapacity) && m_Reader.ReadLine(m_szValue, kLineCapacity)) {
    if (ParseCode(m_szCode, &m_nCode)) {
      Track(m_nCode, m_szValue, callbacks);
      m_Buffer.Set(m_nCode, m_szValue);
      m_Stream.clear();
      m_pDxf->readDxfGroups(m_Stream, callbacks);
      if (m_nCode == 0 && callbacks) callbacks->EntityReported(m_Reported);
    } else {
      if (errors) ++*errors;
      // Regain the pairing of code and value lines.
      m_Reader.ReadLine(m_szCode, kLineCapacity);
    }
  }
  return m_Reader.IsOpen();
}

BOOL CDxfGroupReader::Import(const CString& path, CMap_DXF* callbacks, HWND progress) {
  NewLibrary();
  int errors = 0;
  m_nLoadPos = 0;
  m_bStop = false;
  m_nFailures = 0;
  m_bUtf8 = false;
  m_strVariable.clear();
  m_Current.Clear();
  m_Reported.Clear();
  if (m_Reader.IsOpen()) m_Reader.Close();
  if (progress) {
    ::SendMessage(progress, kProgressMessage, reinterpret_cast<WPARAM>(path.GetString()), 1);
    ::SendMessage(progress, kProgressMessage, 0, 0);
  }
  int last = 0;
  for (;;) {
    const BOOL more = ReadGroup(path, callbacks, &errors);
    m_nLoadPos = m_Reader.GetPositionKB();
    if (m_nFileLength > 0 && progress) {
      const int percent = static_cast<int>(m_nLoadPos * 100.0 / m_nFileLength);
      if (percent > last) {
        ::SendMessage(progress, kProgressMessage, static_cast<WPARAM>(percent), 0);
        last = percent;
      }
    }
    if (!more) break;
  }
  errors += m_nFailures.exchange(0);
  if (errors > 0) {
    std::cerr << "DXF Filter: There have been " << errors
              << " errors. The drawing might be incomplete / incorrect.\n";
    return FALSE;
  }
  return TRUE;
}
