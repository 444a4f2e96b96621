/*
 * Turns a compiler date text into a yyyymmdd number, and computes this build's own date once and
 * keeps it.
 */
#include "core/BuildDate.h"

#include <cstring>

#include "platform/Numbers.h"

namespace decoder {

int DateNumberFromText(const char* text) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A null text, or one shorter than the 11 characters of "Mmm dd yyyy", gives 0.
  if (!text || std::strlen(text) < 11) return 0;
  int month = 0;
  for (int i = 0; i < 12; ++i) {
    if (std::strncmp(text, kMonths[i], 3) == 0) {
      month = i + 1;
      break;
    }
  }
  // The day is read from offset 4 and the year from offset 7, so "Mar 13 2014" gives 2014*10000 +
  // 3*100 + 13 = 20140313.
  int day = platform::AtoI(text + 4);
  int year = platform::AtoI(text + 7);
  return year * 10000 + month * 100 + day;
}

int BuildDateNumber() {
  // As a function-local static, __DATE__ is parsed on the first call only.
  static const int number = DateNumberFromText(__DATE__);
  return number;
}

}  // namespace decoder
