// Wall-clock time. A program may not change the host's
// clock: SetSystemTime/SetLocalTime move a process clock offset that every
// getter here follows.
#pragma once

#include <chrono>
#include <ctime>

#include "platform/CString.h"
#include "platform/Types.h"

void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
BOOL SetSystemTime(const SYSTEMTIME* time);
BOOL SetLocalTime(const SYSTEMTIME* time);
// GetTickCount and Sleep are the kernel's (Thread.h): Sleep wakes on a stop.

BOOL SystemTimeToFileTime(const SYSTEMTIME* system, FILETIME* file);
BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system);
BOOL FileTimeToLocalFileTime(const FILETIME* file, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* file);

namespace platform {
// The process clock: host UTC plus the offset SetSystemTime set.
std::chrono::system_clock::time_point Now();
void ResetClockOffset();
// Host time_t (seconds since 1970, UTC) <-> FILETIME (100 ns since 1601).
FILETIME ToFileTime(std::chrono::system_clock::time_point t);
std::chrono::system_clock::time_point FromFileTime(const FILETIME& f);
}  // namespace platform

class CTimeSpan {
 public:
  CTimeSpan() = default;
  CTimeSpan(std::time_t seconds) : s_(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : s_(((static_cast<std::time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
  LONGLONG GetDays() const { return s_ / 86400; }
  LONGLONG GetTotalHours() const { return s_ / 3600; }
  LONGLONG GetTotalMinutes() const { return s_ / 60; }
  LONGLONG GetTotalSeconds() const { return s_; }
  LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  std::time_t GetTimeSpan() const { return s_; }
  friend bool operator==(CTimeSpan a, CTimeSpan b) { return a.s_ == b.s_; }
  friend bool operator<(CTimeSpan a, CTimeSpan b) { return a.s_ < b.s_; }

 private:
  std::time_t s_ = 0;
};

// Seconds since 1970 (UTC); the fields read back in local time.
class CTime {
 public:
  CTime() = default;
  CTime(std::time_t t) : t_(t) {}
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  CTime(const SYSTEMTIME& st, int dst = -1);
  CTime(const FILETIME& ft, int dst = -1);
  static CTime GetCurrentTime();

  std::time_t GetTime() const { return t_; }
  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  int GetDayOfWeek() const { return Local().tm_wday + 1; }  // 1 = Sunday
  BOOL GetAsSystemTime(SYSTEMTIME& st) const;
  // strftime conversions, in local time / UTC.
  CString Format(LPCTSTR format) const;
  CString FormatGmt(LPCTSTR format) const;

  CTimeSpan operator-(CTime other) const { return CTimeSpan(t_ - other.t_); }
  CTime operator-(CTimeSpan span) const { return CTime(t_ - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const { return CTime(t_ + span.GetTimeSpan()); }
  CTime& operator+=(CTimeSpan span) {
    t_ += span.GetTimeSpan();
    return *this;
  }
  friend bool operator==(CTime a, CTime b) { return a.t_ == b.t_; }
  friend bool operator!=(CTime a, CTime b) { return a.t_ != b.t_; }
  friend bool operator<(CTime a, CTime b) { return a.t_ < b.t_; }
  friend bool operator>(CTime a, CTime b) { return a.t_ > b.t_; }
  friend bool operator<=(CTime a, CTime b) { return a.t_ <= b.t_; }
  friend bool operator>=(CTime a, CTime b) { return a.t_ >= b.t_; }

 private:
  std::tm Local() const;
  std::time_t t_ = 0;
};
