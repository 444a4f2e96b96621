/*
 * Turns the compiler's fixed-column date text into year-month-day without a date library.
 */
#include "BuildDate.h"

namespace {

int Digit(char16_t c) { return (c >= u'0' && c <= u'9') ? c - u'0' : 0; }

int Month(const CString& d) {
  // The third letter names the month, except for n (Jan, Jun) and r (Mar, Apr), where another
  // letter decides.
  switch (d[2]) {
    case u'n':
      return d[1] != u'a' ? 6 : 1;
    case u'b':
      return 2;
    case u'r':
      return d[0] == u'M' ? 3 : 4;
    case u'y':
      return 5;
    case u'l':
      return 7;
    case u'g':
      return 8;
    case u'p':
      return 9;
    case u't':
      return 10;
    case u'v':
      return 11;
    case u'c':
      return 12;
    default:
      return 1;
  }
}

}  // namespace

CString FormatBuildDate(const CString& date) {
  CString out;
  if (date.GetLength() <= 10) return out;
  int year = Digit(date[7]) * 1000 + Digit(date[8]) * 100 + Digit(date[9]) * 10 + Digit(date[10]);
  // A single-digit day is padded with a blank at index 4: "Jan  5 2013" gives 5, and "Jan 28 2013"
  // gives 2*10 + 8 = 28.
  int day = Digit(date[5]) + (date[4] != u' ' ? 10 * Digit(date[4]) : 0);
  out.Format(u"%d-%d-%d", year, Month(date), day);
  return out;
}
