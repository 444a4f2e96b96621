#include "cartwell/DxfGroupReader.h"

#include <dxflib/dl_dxf.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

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

// The lines of an import are read ahead, a block of groups at a time, on a
// second thread; the importing thread hands them to dxflib. Each step is
// what one sequential `ReadGroup` would have read: a group, a code line
// that is no number (with the line skipped after it), or nothing at the end,
// with whether the line reader was still open and how far it had read.
struct CDxfGroupReader::ReadAhead {
  struct Step {
    enum Kind : unsigned char { Group, BadCode, Nothing } kind = Nothing;
    bool open = false;
    int code = 0;
    int positionKB = 0;
    // Offsets into the block's text: "code\n" starts at begin, the value
    // (NUL-terminated, the NUL becomes its LF when handed over) at value.
    unsigned begin = 0, value = 0, end = 0;
  };
  struct Block {
    std::vector<Step> steps;
    std::unique_ptr<char[]> text;
    size_t used = 0;
  };
  static constexpr size_t kText = 256 * 1024;
  static constexpr size_t kSteps = 8192;
  static constexpr size_t kCodeRoom = 16;  // the code's digits and LF before the value
  static constexpr size_t kStepRoom = kCodeRoom + kLineCapacity + 2;
  static constexpr int kBlocks = 4;

  std::vector<std::unique_ptr<Block>> blocks;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Block*> free, filled;
  bool quit = false;    // the importing thread needs no more
  bool failed = false;  // the reading thread could not go on
  std::thread thread;
  Block* current = nullptr;  // being handed to dxflib
  size_t next = 0;

  ReadAhead() {
    for (int i = 0; i < kBlocks; ++i) {
      auto b = std::make_unique<Block>();
      b->steps.reserve(kSteps);
      b->text = std::make_unique<char[]>(kText);
      free.push_back(b.get());
      blocks.push_back(std::move(b));
    }
  }
};

CDxfGroupReader::CDxfGroupReader() : m_Stream(&m_Buffer) { NewLibrary(); }

CDxfGroupReader::~CDxfGroupReader() {
  StopReadAhead();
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

void CDxfGroupReader::ReadAheadLoop() {
  ReadAhead& a = *m_pAhead;
  char code[kLineCapacity + 1];
  char skipped[kLineCapacity + 1];
  try {
    for (bool more = true; more;) {
      ReadAhead::Block* b = nullptr;
      {
        std::unique_lock<std::mutex> lock(a.mutex);
        a.changed.wait(lock, [&] { return a.quit || !a.free.empty(); });
        if (a.quit) return;
        b = a.free.front();
        a.free.pop_front();
      }
      b->steps.clear();
      b->used = 0;
      while (more && b->steps.size() < ReadAhead::kSteps && ReadAhead::kText - b->used >= ReadAhead::kStepRoom) {
        ReadAhead::Step step;
        char* const text = b->text.get();
        char* const value = text + b->used + ReadAhead::kCodeRoom;
        if (!m_Reader.ReadLine(code, kLineCapacity) || !m_Reader.ReadLine(value, kLineCapacity)) {
          step.kind = ReadAhead::Step::Nothing;
        } else if (ParseCode(code, &step.code)) {
          step.kind = ReadAhead::Step::Group;
          const size_t length = std::strlen(value);
          step.value = static_cast<unsigned>(value - text);
          step.end = static_cast<unsigned>(step.value + length);
          step.begin = static_cast<unsigned>(step.value - FormatCode(step.code, value));
          b->used += ReadAhead::kCodeRoom + length + 1;
        } else {
          step.kind = ReadAhead::Step::BadCode;
          m_Reader.ReadLine(skipped, kLineCapacity);
        }
        step.open = m_Reader.IsOpen();
        step.positionKB = m_Reader.GetPositionKB();
        b->steps.push_back(step);
        more = step.open;
      }
      std::lock_guard<std::mutex> lock(a.mutex);
      a.filled.push_back(b);
      a.changed.notify_all();
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(a.mutex);
    a.failed = true;
    a.changed.notify_all();
  }
}

size_t CDxfGroupReader::FormatCode(int code, char* value) {
  // Written by hand: a formatted print per group was a tenth of the import.
  char* p = value;
  *--p = '\n';
  unsigned magnitude = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (code < 0) *--p = '-';
  return static_cast<size_t>(value - p);
}

void CDxfGroupReader::StopReadAhead() {
  if (!m_pAhead || !m_pAhead->thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_pAhead->mutex);
    m_pAhead->quit = true;
    m_pAhead->changed.notify_all();
  }
  m_pAhead->thread.join();
}

BOOL CDxfGroupReader::TakeReadAhead(CMap_DXF* callbacks, int* errors) {
  ReadAhead& a = *m_pAhead;
  if (!a.current || a.next == a.current->steps.size()) {
    std::unique_lock<std::mutex> lock(a.mutex);
    if (a.current) {
      a.free.push_back(a.current);
      a.current = nullptr;
      a.changed.notify_all();
    }
    a.changed.wait(lock, [&] { return a.failed || !a.filled.empty(); });
    if (a.filled.empty()) {
      if (errors) ++*errors;
      return FALSE;
    }
    a.current = a.filled.front();
    a.filled.pop_front();
    a.next = 0;
  }
  const ReadAhead::Step& step = a.current->steps[a.next++];
  if (step.kind == ReadAhead::Step::Group) {
    char* const text = a.current->text.get();
    char* const value = text + step.value;
    Track(step.code, value, callbacks);
    size_t length = step.end - step.value;
    if (length > kLibraryValueLimit) length = kLibraryValueLimit;
    value[length] = '\n';
    m_Buffer.Point(text + step.begin, value + length + 1);
    m_Stream.clear();
    m_pDxf->readDxfGroups(m_Stream, callbacks);
    if (step.code == 0 && callbacks) callbacks->EntityReported(m_Reported);
  } else if (step.kind == ReadAhead::Step::BadCode) {
    if (errors) ++*errors;
  }
  m_nAheadPos = step.positionKB;
  return step.open ? TRUE : FALSE;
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
    StopReadAhead();
    if (m_Reader.IsOpen()) m_Reader.Close();
    return FALSE;
  }
  if (m_pAhead) return TakeReadAhead(callbacks, errors);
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
  // The read-ahead thread ends with the import, whatever ends it.
  struct AheadGuard {
    CDxfGroupReader* reader;
    ~AheadGuard() {
      reader->StopReadAhead();
      reader->m_pAhead.reset();
    }
  } guard{this};
  if (m_Reader.Open(path)) {
    // Without room for the second thread the lines are read in turn.
    try {
      m_pAhead = std::make_unique<ReadAhead>();
      m_nAheadPos = 0;
      m_pAhead->thread = std::thread(&CDxfGroupReader::ReadAheadLoop, this);
    } catch (const std::exception&) {
      m_pAhead.reset();
    }
  }
  int last = 0;
  for (;;) {
    const BOOL more = ReadGroup(path, callbacks, &errors);
    m_nLoadPos = m_pAhead ? m_nAheadPos : m_Reader.GetPositionKB();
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
