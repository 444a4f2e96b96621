#include "epoch/GnssTimeConversion.h"

#include "platform/Numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace decoder {
namespace {

constexpr double kBuiltInLeapDates[] = {
    2445151.0, 2445516.0, 2446247.0, 2447161.0, 2447892.0, 2448257.0, 2448804.0, 2449169.0, 2449534.0,
    2450083.0, 2450630.0, 2451179.0, 2453736.0, 2454832.0, 2456109.0,
    2457204.0,  // 2015-06-30
    2457754.0,  // 2016-12-31
    // Closing entry: only ends the interval before it, so that 2017 onwards
    // counts 18 s. A leap second after 2016 needs a "leap.sec" file.
    2457755.0,
};

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, int* m, int* d) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

}  // namespace

int GpsTimeToCalendar(GnssTime* t) {
  // Work in whole 1e-7 s ticks so that the carry into minutes, hours and days
  // is exact.
  constexpr std::int64_t kTicksPerSecond = 10000000;
  double sow = t->secondsOfWeek;
  if (!std::isfinite(sow)) sow = 0.0;
  std::int64_t ticks = std::llround(sow * static_cast<double>(kTicksPerSecond));
  constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
  std::int64_t dayTicks = ticks % kTicksPerDay;
  std::int64_t days = ticks / kTicksPerDay;
  if (dayTicks < 0) {
    dayTicks += kTicksPerDay;
    --days;
  }
  std::int64_t dayNumber = static_cast<std::int64_t>(t->week) * 7 + days;  // days since 1980-01-06
  static const std::int64_t kGpsOrigin = DaysFromCivil(1980, 1, 6);
  std::int64_t y;
  int m, d;
  CivilFromDays(kGpsOrigin + dayNumber, &y, &m, &d);
  t->year = static_cast<std::int32_t>(y);
  t->month = m;
  t->day = d;
  t->dayOfYear = static_cast<std::int32_t>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1) + 1);
  std::int64_t secondTicks = dayTicks;
  t->hour = static_cast<std::int32_t>(secondTicks / (3600 * kTicksPerSecond));
  secondTicks -= static_cast<std::int64_t>(t->hour) * 3600 * kTicksPerSecond;
  t->minute = static_cast<std::int32_t>(secondTicks / (60 * kTicksPerSecond));
  secondTicks -= static_cast<std::int64_t>(t->minute) * 60 * kTicksPerSecond;
  t->second = static_cast<double>(secondTicks) / static_cast<double>(kTicksPerSecond);
  return 1;
}

double GpsJulianDate(int week, double secondsOfWeek) {
  return 7.0 * week + secondsOfWeek * (1.0 / 86400.0) + 2444244.5;
}

int LeapSecondsAt(const double* table, int week, double secondsOfWeek) {
  double j = GpsJulianDate(week, secondsOfWeek);
  for (int i = 0; i < kLeapTableSize; ++i) {
    if (table[i] == 0.0) return i;
    // The entry after the last one is read only while it exists.
    double next = i + 1 < kLeapTableSize ? table[i + 1] : 0.0;
    if (j >= table[i] && j < next) return i + 2;
  }
  return kLeapTableSize + 1;
}

int FillBuiltInLeapTable(double* table) {
  for (int i = 0; i < kLeapTableSize; ++i) table[i] = 0.0;
  int n = static_cast<int>(sizeof(kBuiltInLeapDates) / sizeof(kBuiltInLeapDates[0]));
  for (int i = 0; i < n; ++i) table[i] = kBuiltInLeapDates[i];
  return n;
}

int LoadLeapSecondFile(const std::filesystem::path& path, double* table) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1;
  // Lines are read in pieces of at most 253 characters; a longer line goes
  // on as the next value line.
  char line[254];
  auto readLine = [&]() -> bool { return std::fgets(line, sizeof line, f) != nullptr; };
  auto skipLine = [&]() -> bool {
    if (!readLine()) return false;
    while (std::strchr(line, '\n') == nullptr) {
      if (!readLine()) return false;
    }
    return true;
  };
  int count = 0;
  if (skipLine() && skipLine()) {
    while (count < kLeapTableSize - 1 && readLine()) {
      table[count++] = platform::AtoF(line);
    }
  }
  std::fclose(f);
  return count;
}

}  // namespace decoder
