#include "receiver/DecoderLibrary.h"

#include "decoder/DecoderApi.h"
#include "platform/File.h"
#include "platform/Time.h"

namespace {
// Positions in the export table (the binding order).
constexpr int kGetGpsDataPointer = 2;
constexpr int kFreeDataPointer = 4;
constexpr int kGetDLLDescription = 5;
constexpr int kTransform = 21;
// Loss-of-lock and clock-correction reporting, as the program wants them.
constexpr std::int32_t kEpochOptions = 7;

void ReportMissing(const CString& what, int code) {
  CString text;
  text.Format(_T("%s not found! Code: %d"), what.GetString(), code);
  ::MessageBox(nullptr, text, nullptr, MB_OK);
}
}  // namespace

CDecoderLibrary::CDecoderLibrary() { Load(); }

CDecoderLibrary::~CDecoderLibrary() { Unload(); }

// The module is a shared object of its own, built with hidden symbols: clang's
// function check compares its copy of the exports' type information with the
// program's by address and would report every call into it, although both come
// from the one declaration in decoder/DecoderApi.h.
#if defined(__clang__)
#define CALLS_INTO_MODULE __attribute__((no_sanitize("function")))
#else
#define CALLS_INTO_MODULE
#endif

CALLS_INTO_MODULE int CDecoderLibrary::Load() {
  TCHAR program[MAX_PATH] = {};
  ::GetModuleFileName(nullptr, program, MAX_PATH);
  TCHAR drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {}, name[_MAX_FNAME] = {}, ext[_MAX_EXT] = {};
  _tsplitpath(program, drive, dir, name, ext);
  TCHAR path[MAX_PATH] = {};
  _tmakepath(path, drive, dir, _T("Decoder"), _T("DLL"));

  m_hModule = ::LoadLibrary(path);
  if (!m_hModule) {
    ReportMissing(path, static_cast<int>(::GetLastError()));
    return 0;
  }
  // Every export is checked before any is called: a module from another
  // build may lack one, and a null call would bring the program down.
  for (int i = 0; i < kExportCount; ++i) {
    m_Entries[i] = ::GetProcAddress(m_hModule, kDecoderExportNames[i]);
    if (!m_Entries[i]) {
      const int code = static_cast<int>(::GetLastError());
      Unload();
      ReportMissing(CString::FromUtf8(kDecoderExportNames[i]), code);
      return 0;
    }
  }
  const int made = Entry<PFN_GetGpsDataPointer>(kGetGpsDataPointer)(&m_pDecoder, 0, &m_pStatus, &m_pEpochSummary,
                                                                    &m_pOutputArea, &m_pOutputLength);
  if (!made || !m_pDecoder || !m_pEpochSummary) {
    Unload();
    ReportMissing(CString::FromUtf8(kDecoderExportNames[kGetGpsDataPointer]), made);
    return 0;
  }
  SetCurrentGpsWeek();
  m_pEpochSummary->EpochOptions = kEpochOptions;
  Entry<PFN_GetDLLDescription>(kGetDLLDescription)(m_pDecoder, m_szDescription, 0);
  m_szDescription[kDescriptionSize - 1] = 0;
  return 0;
}

CALLS_INTO_MODULE int CDecoderLibrary::Unload() {
  if (!m_hModule) return 0;
  if (m_pDecoder && m_Entries[kFreeDataPointer]) Entry<PFN_FreeDataPointer>(kFreeDataPointer)(m_pDecoder);
  ::FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_pDecoder = nullptr;
  m_pStatus = nullptr;
  m_pEpochSummary = nullptr;
  m_pOutputArea = nullptr;
  m_pOutputLength = nullptr;
  for (FARPROC& entry : m_Entries) entry = nullptr;
  return 0;
}

void CDecoderLibrary::GpsWeekOf(int year, int month, int day, int& week, int& dayOfWeek) {
  static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int n = kDaysBefore[month - 1] + day + 365 * year + (year - 1980) / 4 - 722705;
  if (year % 4 == 0 && month <= 2) --n;
  week = n / 7;
  dayOfWeek = n - 7 * week;
}

void CDecoderLibrary::SetCurrentGpsWeek() {
  if (!m_pEpochSummary) return;
  SYSTEMTIME now = {};
  ::GetLocalTime(&now);
  int week = 0, dayOfWeek = 0;
  GpsWeekOf(now.wYear, now.wMonth, now.wDay, week, dayOfWeek);
  m_pEpochSummary->GpsWeek = week;
  m_pEpochSummary->WeekRollover = 1024;
  m_pEpochSummary->Year = now.wYear;
  m_pEpochSummary->DayOfWeek = dayOfWeek;
}

CALLS_INTO_MODULE int CDecoderLibrary::Transform(const TransformParameter& par, double b, double l, double h, double& outB,
                               double& outL, double& outH, double& out4, double& out5) {
  if (!m_pDecoder) return 0;
  return Entry<PFN_Transform>(kTransform)(m_pDecoder, &par, b, l, h, &outB, &outL, &outH, &out4, &out5);
}
