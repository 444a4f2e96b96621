/*
 * Keeps a process clock that runs at a settable offset from the host clock, and converts between
 * SYSTEMTIME, FILETIME, chrono time points and CTime. SetSystemTime and SetLocalTime change only
 * the atomic offset, and Now, GetLocalTime, GetSystemTime and CTime::GetCurrentTime read through
 * it, so the host clock never changes. FILETIME values count 100 ns ticks since 1601 and pass
 * through chrono at microsecond precision. CTime holds a time_t and formats it with strftime.
 */
#include "platform/Time.h"

#include <atomic>
#include <cstring>

namespace sc = std::chrono;

namespace platform {
namespace {

// Milliseconds the process clock runs ahead of the host clock.
std::atomic<long long> g_offsetMs{0};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Moves January and February to the end of the previous year so leap days fall last. For
  // 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097+135080-719468
  // gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool Valid(const SYSTEMTIME& st) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return st.wYear >= 1601 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 && st.wDay <= days[st.wMonth - 1] &&
         st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

// SYSTEMTIME read as UTC, in milliseconds since 1970.
long long UtcMs(const SYSTEMTIME& st) {
  long long days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
  return ((days * 24 + st.wHour) * 60 + st.wMinute) * 60000LL + st.wSecond * 1000LL + st.wMilliseconds;
}

void Fill(const std::tm& tm, int ms, SYSTEMTIME* st) {
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  st->wSecond = static_cast<WORD>(tm.tm_sec);
  st->wMilliseconds = static_cast<WORD>(ms);
}

void Split(sc::system_clock::time_point t, bool local, SYSTEMTIME* st) {
  long long ms = sc::duration_cast<sc::milliseconds>(t.time_since_epoch()).count();
  // Floor division, so times before 1970 keep a non-negative millisecond part: ms -1 gives secs -1
  // and 999 ms.
  long long secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (local)
    localtime_r(&tt, &tm);
  else
    gmtime_r(&tt, &tm);
  Fill(tm, static_cast<int>(ms - secs * 1000), st);
}

constexpr long long kFileTimeEpochOffset = 116444736000000000LL;  // 1601 -> 1970 in 100 ns

}  // namespace

sc::system_clock::time_point Now() { return sc::system_clock::now() + sc::milliseconds(g_offsetMs.load()); }

void ResetClockOffset() { g_offsetMs = 0; }

FILETIME ToFileTime(sc::system_clock::time_point t) {
  // Microseconds times 10 give 100 ns ticks, shifted from the 1970 epoch to 1601. The 1970 epoch
  // itself becomes exactly kFileTimeEpochOffset.
  long long v = sc::duration_cast<sc::microseconds>(t.time_since_epoch()).count() * 10 + kFileTimeEpochOffset;
  FILETIME f;
  f.dwLowDateTime = static_cast<DWORD>(v & 0xffffffffLL);
  f.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(v) >> 32);
  return f;
}

sc::system_clock::time_point FromFileTime(const FILETIME& f) {
  long long v = static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  // Ticks finer than a microsecond are dropped by the division.
  return sc::system_clock::time_point(sc::duration_cast<sc::system_clock::duration>(sc::microseconds((v - kFileTimeEpochOffset) / 10)));
}

}  // namespace platform

void GetLocalTime(LPSYSTEMTIME time) {
  if (time) platform::Split(platform::Now(), true, time);
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time) platform::Split(platform::Now(), false, time);
}

BOOL SetSystemTime(const SYSTEMTIME* time) {
  if (!time || !platform::Valid(*time)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  long long host = sc::duration_cast<sc::milliseconds>(sc::system_clock::now().time_since_epoch()).count();
  // The wanted UTC time minus the host's UTC time now. Now adds this back, so the process clock
  // then reads the set time and keeps running from it.
  platform::g_offsetMs = platform::UtcMs(*time) - host;
  return TRUE;
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
  if (!time || !platform::Valid(*time)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::tm tm{};
  tm.tm_year = time->wYear - 1900;
  tm.tm_mon = time->wMonth - 1;
  tm.tm_mday = time->wDay;
  tm.tm_hour = time->wHour;
  tm.tm_min = time->wMinute;
  tm.tm_sec = time->wSecond;
  // Lets mktime decide whether daylight saving applies to the given local time.
  tm.tm_isdst = -1;
  std::time_t t = mktime(&tm);
  long long want = static_cast<long long>(t) * 1000 + time->wMilliseconds;
  long long host = sc::duration_cast<sc::milliseconds>(sc::system_clock::now().time_since_epoch()).count();
  platform::g_offsetMs = want - host;
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file) {
  if (!system || !file || !platform::Valid(*system)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *file = platform::ToFileTime(sc::system_clock::time_point(sc::milliseconds(platform::UtcMs(*system))));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system) {
  if (!file || !system) return FALSE;
  platform::Split(platform::FromFileTime(*file), false, system);
  return TRUE;
}

namespace {
long long LocalOffsetSeconds(std::time_t at) {
  std::tm tm{};
  localtime_r(&at, &tm);
  // Seconds east of UTC in force at that moment, under the host's time-zone rules.
  return tm.tm_gmtoff;
}
}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* file, FILETIME* local) {
  if (!file || !local) return FALSE;
  // The offset is looked up at the UTC instant itself, so an instant near a daylight-saving switch
  // uses the rule in force at that instant.
  auto t = platform::FromFileTime(*file);
  *local = platform::ToFileTime(t + sc::seconds(LocalOffsetSeconds(sc::system_clock::to_time_t(t))));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* file) {
  if (!file || !local) return FALSE;
  // Here the local value is itself read as a UTC instant to pick the offset.
  auto t = platform::FromFileTime(*local);
  *file = platform::ToFileTime(t - sc::seconds(LocalOffsetSeconds(sc::system_clock::to_time_t(t))));
  return TRUE;
}

// ---------------------------------------------------------------------------
// CTime

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = dst;
  // mktime normalizes out-of-range fields, so month 13 rolls into the next year. dst follows the
  // tm_isdst rules, with -1 letting the library decide.
  t_ = mktime(&tm);
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst) {}

// The second argument is not used; the file time is read as UTC.
CTime::CTime(const FILETIME& ft, int) { t_ = sc::system_clock::to_time_t(platform::FromFileTime(ft)); }

CTime CTime::GetCurrentTime() { return CTime(sc::system_clock::to_time_t(platform::Now())); }

std::tm CTime::Local() const {
  std::tm tm{};
  localtime_r(&t_, &tm);
  return tm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  // Fields come from the local time zone, and milliseconds are 0 because time_t holds whole
  // seconds.
  platform::Fill(Local(), 0, &st);
  return TRUE;
}

namespace {
CString StrFTime(LPCTSTR format, const std::tm& tm) {
  std::string f = platform::ToUtf8(format ? format : u"");
  if (f.empty()) return CString();
  std::string out(256, '\0');
  // strftime returns 0 when the buffer is too small, so the buffer doubles from 256 up to 8192. A
  // result that is still 0 at 8192 comes back empty, and so does a format that really produces
  // nothing.
  for (int tries = 0; tries < 8; ++tries) {
    size_t n = std::strftime(out.data(), out.size(), f.c_str(), &tm);
    if (n > 0 || out.size() > 4096) {
      out.resize(n);
      break;
    }
    out.resize(out.size() * 2);
  }
  return CString::FromUtf8(out);
}
}  // namespace

CString CTime::Format(LPCTSTR format) const { return StrFTime(format, Local()); }

CString CTime::FormatGmt(LPCTSTR format) const {
  std::tm tm{};
  gmtime_r(&t_, &tm);
  return StrFTime(format, tm);
}
