/*
 * Turns received receiver data into the values of position and satellite records. It cuts
 * comma-separated sentences into fields and reads numbers, times and dates from them, checks NMEA
 * XOR checksums and NovAtel CRC-32s, and converts GPS week and seconds to calendar dates in GPS
 * time or UTC. Date arithmetic for text sentences runs through a day count from 1970
 * (DaysFromCivil and CivilFromDays), which both moves a date by a day and rejects impossible dates
 * by a round trip. GPS time instead walks years and months from 6 January 1980. No function keeps
 * state between calls beyond read-only tables.
 */
#include "parsers/ParseSupport.h"

#include <cmath>

#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"

namespace satwire {

// Reserving count code units up front means at most one reallocation; skipped zero bytes only
// leave the final size below what was reserved.
void AppendBytesAsText(std::u16string& text, const unsigned char* bytes, int count) {
  if (!bytes || count <= 0) return;
  text.reserve(text.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (bytes[i] != 0) text.push_back(static_cast<char16_t>(bytes[i]));
  }
}

// Each field runs from the current start to the next comma; when no comma is left, the rest of the
// line becomes the field and the loop stops, leaving later entries empty. "a,b" with count 3 gives
// "a", "b" and ""; fields past count are ignored, and a count of zero or less gives an empty
// vector.
std::vector<CString> CutFields(const CString& line, int count) {
  std::vector<CString> fields(count > 0 ? static_cast<size_t>(count) : 0);
  const std::u16string& s = line.str();
  size_t start = 0;
  for (int k = 0; k < count; ++k) {
    size_t comma = s.find(u',', start);
    if (comma == std::u16string::npos) {
      fields[static_cast<size_t>(k)] = CString(std::u16string_view(s).substr(start));
      break;
    }
    fields[static_cast<size_t>(k)] = CString(std::u16string_view(s).substr(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

// An empty line still counts as one field, as CutFields puts the whole remaining text in a field.
int CountFields(const CString& line) {
  int n = 1;
  for (char16_t c : line.str())
    if (c == u',') ++n;
  return n;
}

int ReadInt(const CString& field) { return _ttoi(field.GetString()); }

double ReadReal(const CString& field) { return _tstof(field.GetString()); }

// Reading starts after leading blanks and an optional 0x prefix and stops at the first non-hex
// character, so "0x1Fz" gives 31.
unsigned long ReadHex(const CString& field) {
  const std::u16string& s = field.str();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) i += 2;
  unsigned long v = 0;
  for (; i < s.size(); ++i) {
    char16_t c = s[i];
    unsigned d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      break;
    // Extra digits shift earlier ones out, and the mask keeps only the last eight hex digits where
    // unsigned long is wider than 32 bits.
    v = (v << 4) | d;
  }
  return v & 0xFFFFFFFFul;
}

bool ReadTimeOfDay(const CString& field, TimeData& time) {
  // Requiring six leading digits refuses an empty or partly sent field instead of reading it as
  // midnight. The fields of time are written before the range check, so on false they may hold the
  // rejected values.
  if (field.GetLength() < 6) return false;
  for (int i = 0; i < 6; ++i)
    if (field[i] < u'0' || field[i] > u'9') return false;
  ReadTimeField(field, time.Hour, time.Minute, time.Second);
  return time.Hour < 24 && time.Minute < 60 && time.Second < 61.0;
}

void ReadTimeField(const CString& field, int& hour, int& minute, double& second) {
  if (field.GetLength() < 5) {
    hour = 0;
    minute = 0;
    second = 0.0;
    return;
  }
  // "123456.78" gives hour 12, minute 34 and second 56.78; a five-character field reads with a
  // one-digit seconds part.
  hour = ReadInt(field.Left(2));
  minute = ReadInt(field.Mid(2, 2));
  second = ReadReal(field.Mid(4));
  // The seconds have two whole digits; anything else is a damaged field, and
  // a value like 4e73 cannot even be turned into whole seconds of the day.
  if (!(second >= 0.0 && second < 100.0)) second = 0.0;
}

double ReadDegreesMinutes(const CString& field, int degreeDigits) {
  // A field too short for the degrees plus one minute character gives 0. With two degree digits,
  // "4807.038" gives 48 + 7.038 / 60 = 48.1173 degrees.
  if (field.GetLength() < degreeDigits + 1) return 0.0;
  return ReadInt(field.Left(degreeDigits)) + ReadReal(field.Mid(degreeDigits)) / 60.0;
}

CString BeforeStar(const CString& text) {
  int star = text.Find(u'*');
  return star < 0 ? text : text.Left(star);
}

static int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Only the line end may follow a checksum: anything else means two sentences
// ran together (a lost line feed) and the line cannot be trusted.
static bool OnlyLineEnd(const std::u16string& s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] != u'\r' && s[i] != u'\n') return false;
  return true;
}

// The backward search from the first "*" after the first "$" picks the last "$", so
// "$$GNGGA,...*hh" gives 1; without "*" it runs from the end of the line.
int NmeaSentenceStart(const CString& line) {
  const std::u16string& s = line.str();
  size_t start = s.find(u'$');
  if (start == std::u16string::npos) return -1;
  size_t star = s.find(u'*', start);
  if (star == std::u16string::npos) star = s.size();
  return static_cast<int>(s.rfind(u'$', star));
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from 1 March so a leap day falls at the end of the year; eras are 400-year
  // cycles of 146097 days, and the final offset makes 1970-01-01 give 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Month 0 is March, so (153 * m + 2) / 5 gives the days before a month: May (m = 2) starts at
  // day 61, after 31 + 30 days.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: era, year of era and day of year, then the March-based month and day.
// Months 10 and 11 of that count are January and February, hence the extra year when m <= 2.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 12:30:15.5 gives 43200 + 1800 + 15.5 = 45015.5.
double SecondsOfDay(const TimeData& t) { return t.Hour * 3600.0 + t.Minute * 60.0 + t.Second; }

}  // namespace

DateData FixDateFromZda(const DateData& zdaDate, const TimeData& zdaTime, const TimeData& fixTime) {
  // Only midnight between the two sentences makes them more than half a day apart: ZDA at 23:59:59
  // and fix at 00:00:01 give ahead = 86398, so the date moves one day forward.
  const double ahead = SecondsOfDay(zdaTime) - SecondsOfDay(fixTime);
  int shift = 0;
  if (ahead > 43200) shift = 1;  // the fix is just after midnight, the ZDA just before
  if (ahead < -43200) shift = -1;
  // A date out of these ranges is returned unchanged rather than passed through the day
  // arithmetic.
  const bool plausible = zdaDate.Month >= 1 && zdaDate.Month <= 12 && zdaDate.Day >= 1 && zdaDate.Day <= 31 &&
                         zdaDate.Year > -100000 && zdaDate.Year < 100000;
  if (shift == 0 || !plausible) return zdaDate;
  DateData out;
  CivilFromDays(DaysFromCivil(zdaDate.Year, static_cast<unsigned>(zdaDate.Month),
                              static_cast<unsigned>(zdaDate.Day)) + shift,
                out.Year, out.Month, out.Day);
  return out;
}

bool ReadRmcDate(const CString& field, DateData& date) {
  const std::u16string s = BeforeStar(field).str();
  if (s.size() != 6) return false;
  for (char16_t c : s)
    if (c < u'0' || c > u'9') return false;
  const auto two = [&](size_t at) { return (s[at] - u'0') * 10 + (s[at + 1] - u'0'); };
  // Day, month and year are read as two decimal digits each, in that order.
  const int day = two(0), month = two(2), yy = two(4);
  const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  if (month < 1 || month > 12 || day < 1) return false;
  DateData checked;
  CivilFromDays(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)), checked.Year,
                checked.Month, checked.Day);
  // The round trip through the day count rolls impossible days over: 310623 becomes 1 July, no
  // longer matches the fields and is refused.
  if (checked.Year != year || checked.Month != month || checked.Day != day) return false;  // 31 June, 29 Feb 2023
  date = checked;
  return true;
}

bool SameTimeOfDay(const TimeData& a, const TimeData& b) {
  // 12:00:00.001 and 12:00:00.004 match, while 12:00:00.000 and 12:00:00.010 do not.
  return std::fabs(SecondsOfDay(a) - SecondsOfDay(b)) < 0.005;
}

void ApplyGgaQuality(int quality, CGPSPositionData& data, bool withWideLane) {
  // Qualities 3 and 6 reach the default, which shows the number and leaves PosType as it was; 8 is
  // treated the same when withWideLane is false.
  switch (quality) {
    case 0:
      data.PosState = u"NONE";
      data.PosType = 0;
      break;
    case 1:
      data.PosState = u"单点解";
      data.PosType = 1;
      break;
    case 2:
      data.PosState = u"差分3D";
      data.PosType = 2;
      break;
    case 4:
      data.PosState = u"固定解";
      data.PosType = 4;
      break;
    case 5:
      data.PosState = u"浮点解";
      data.PosType = 5;
      break;
    case 7:
      data.PosState = u"基站";
      data.PosType = 7;
      break;
    case 8:
      if (!withWideLane) {
        data.PosState.Format(u"%d", quality);
        break;
      }
      data.PosState = u"超宽巷";
      data.PosType = 8;
      break;
    default:
      data.PosState.Format(u"%d", quality);
      break;
  }
}

int WholeDegreesOrInvalid(double degrees, double lo, double hi) {
  // The cast truncates toward zero, so 45.9 gives 45.
  if (!std::isfinite(degrees) || degrees < lo || degrees > hi) return -1;
  return static_cast<int>(degrees);
}

bool WholeSeconds(double seconds, int& out) {
  // The upper bound also keeps the value inside the range of int for the cast.
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 1e6) return false;
  out = static_cast<int>(seconds);
  return true;
}

// The XOR starts at index 1, so the sentence is expected to begin with its marker, as
// NmeaSentenceStart places it. Only the low byte of each code unit is summed, and the digits after
// "*" are read as hi * 16 + lo.
int NmeaChecksumOk(const CString& sentence) {
  const std::u16string& s = sentence.str();
  if (s.size() < 2) return 0;
  size_t star = s.find(u'*');
  if (star == std::u16string::npos || star < 1) return 0;
  unsigned sum = 0;
  for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned>(s[i]) & 0xFFu;
  if (star + 2 >= s.size()) return 0;  // fewer than two characters after "*"
  int hi = HexDigit(s[star + 1]);
  int lo = HexDigit(s[star + 2]);
  if (hi < 0 || lo < 0) return 0;
  if (!OnlyLineEnd(s, star + 3)) return 0;
  return static_cast<unsigned>(hi * 16 + lo) == (sum & 0xFFu) ? 1 : 0;
}

// Eight shift-and-XOR steps over the byte value give the entry a 256-entry table would hold for
// that index.
unsigned long NovatelCrc32Value(int index) {
  unsigned long crc = static_cast<unsigned long>(index) & 0xFFFFFFFFul;
  for (int j = 8; j > 0; --j) {
    if (crc & 1)
      crc = (crc >> 1) ^ 0xEDB88320ul;
    else
      crc >>= 1;
  }
  return crc;
}

// Each byte combines the low byte of the running CRC with the input, looks it up through
// NovatelCrc32Value and XORs it with the CRC shifted right by eight. A count of 0 or a null buffer
// gives 0.
unsigned long NovatelBlockCrc32(unsigned long count, const unsigned char* buffer) {
  unsigned long crc = 0;
  if (!buffer) return 0;
  for (unsigned long i = 0; i < count; ++i) {
    unsigned long t1 = (crc >> 8) & 0x00FFFFFFul;
    unsigned long t2 = NovatelCrc32Value(static_cast<int>((crc ^ buffer[i]) & 0xFF));
    crc = t1 ^ t2;
  }
  return crc;
}

// The CRC covers the text from index 1 to the "*", leaving the "#" out, with each code unit cut to
// its low byte as AppendBytesAsText stored it. The received text is upper-cased and cut at CR or
// LF, then compared with the CRC written as eight upper-case hex digits, so 0x1A2B must arrive as
// "00001A2B".
int NovatelAsciiCrcOk(const CString& line) {
  const std::u16string& s = line.str();
  size_t star = s.find(u'*');
  if (star == std::u16string::npos || s.empty()) return 0;
  std::vector<unsigned char> bytes;
  bytes.reserve(star);
  for (size_t i = 1; i < star; ++i) bytes.push_back(static_cast<unsigned char>(s[i] & 0xFF));
  unsigned long crc = NovatelBlockCrc32(static_cast<unsigned long>(bytes.size()), bytes.data());
  CString received(std::u16string_view(s).substr(star + 1));
  received.MakeUpper();
  int cut = received.Find(u'\r');
  if (cut >= 0) received = received.Left(cut);
  cut = received.Find(u'\n');
  if (cut >= 0) received = received.Left(cut);
  CString expected;
  expected.Format(u"%08lx", crc);
  expected.MakeUpper();
  return expected == received ? 1 : 0;
}

// ---- GPS time ----------------------------------------------------------------

static bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

static int MonthLength(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Months run from 1 to 12; February gives 29 in leap years.
  if (m == 2 && IsLeapYear(y)) return 29;
  return kDays[(m - 1) % 12];
}

void GpsToCalendar(unsigned week, double seconds, int& year, int& month, int& day, int& hour, int& minute,
                   double& second) {
  // Garbage from a damaged frame must not produce nonsense hours: keep the
  // seconds inside the week they claim to be in.
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= 604800.0) seconds = 0.0;
  // Days since the epoch plus 6 give the day of year 1980, since the count begins on 6 January:
  // week 0 and second 0 give 6 January 1980. Whole years, then months, are subtracted from that
  // count.
  long dayOfWeek = static_cast<long>(seconds / 86400.0);
  long n = static_cast<long>(week) * 7 + dayOfWeek;
  long d = n + 6;  // day number within 1980, 1 January = 1
  int y = 1980;
  while (d > (IsLeapYear(y) ? 366 : 365)) {
    d -= IsLeapYear(y) ? 366 : 365;
    ++y;
  }
  int m = 1;
  while (d > MonthLength(y, m)) {
    d -= MonthLength(y, m);
    ++m;
  }
  year = y;
  month = m;
  day = static_cast<int>(d);
  // The time of day is the seconds less the whole days counted: 90061 s gives day 1, hour 25 - 24
  // = 1, minute 1 and second 1.
  hour = static_cast<int>(seconds / 3600.0) - 24 * static_cast<int>(dayOfWeek);
  minute = static_cast<int>(seconds / 60.0 - 1440.0 * dayOfWeek - 60.0 * hour);
  second = seconds - 60.0 * minute - 3600.0 * hour - 86400.0 * dayOfWeek;
}

int GpsDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  // This function always returns 1, and the result lies only in date and time.
  GpsToCalendar(week, seconds, date.Year, date.Month, date.Day, time.Hour, time.Minute, time.Second);
  return 1;
}

// Days from 6 January 1980 to a calendar date.
static long DaysSinceGpsEpoch(int y, int m, int d) {
  // Whole years from 1980, then whole months of year y, then the day, less the epoch's 6. So 1
  // July 1981 gives 366 + 181 + 1 - 6 = 542.
  long days = 0;
  for (int yy = 1980; yy < y; ++yy) days += IsLeapYear(yy) ? 366 : 365;
  for (int mm = 1; mm < m; ++mm) days += MonthLength(y, mm);
  return days + d - 6;
}

int GpsUtcLeapSeconds(unsigned week, double seconds) {
  // UTC dates on which GPS - UTC grew by one second.
  static const int kSteps[][3] = {{1981, 7, 1}, {1982, 7, 1}, {1983, 7, 1}, {1985, 7, 1}, {1988, 1, 1},
                                  {1990, 1, 1}, {1991, 1, 1}, {1992, 7, 1}, {1993, 7, 1}, {1994, 7, 1},
                                  {1996, 1, 1}, {1997, 7, 1}, {1999, 1, 1}, {2006, 1, 1}, {2009, 1, 1},
                                  {2012, 7, 1}, {2015, 7, 1}, {2017, 1, 1}};
  // Each step date in seconds is a UTC midnight; its GPS time is later by the i + 1 seconds in
  // force after it, hence the comparison with stepUtc + (i + 1). Times before the first step give
  // 0 and times after the last give 18.
  const double t = static_cast<double>(week) * 604800.0 + seconds;
  int leap = 0;
  for (int i = 0; i < static_cast<int>(sizeof(kSteps) / sizeof(kSteps[0])); ++i) {
    const double stepUtc = DaysSinceGpsEpoch(kSteps[i][0], kSteps[i][1], kSteps[i][2]) * 86400.0;
    if (t >= stepUtc + (i + 1)) leap = i + 1;
  }
  return leap;
}

int GpsToUtcDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= 604800.0) seconds = 0.0;
  int w = week;
  double s = seconds - GpsUtcLeapSeconds(week, seconds);
  // Removing leap seconds can cross into the previous week; week 0 has none, so the time is held
  // at its start.
  if (s < 0.0) {
    if (w > 0) {
      --w;
      s += 604800.0;
    } else {
      s = 0.0;
    }
  }
  GpsToCalendar(static_cast<unsigned>(w), s, date.Year, date.Month, date.Day, time.Hour, time.Minute, time.Second);
  return 1;
}

// ---- solution texts ----------------------------------------------------------

CString NovatelSolnStatus(int positionType) {
  // Several position types share a text, and any unlisted type gives "?".
  switch (positionType) {
    case 0:
      return CString(u"无效解");
    case 1:
    case 2:
      return CString(u"基站");
    case 16:
      return CString(u"单点解");
    case 17:
    case 20:
    case 64:
    case 65:
      return CString(u"差分解");
    case 18:
      return CString(u"SBAS差分解");
    case 32:
      return CString(u"L1浮点解");
    case 33:
    case 34:
      return CString(u"浮点解");
    case 48:
      return CString(u"L1固定解");
    case 49:
    case 50:
      return CString(u"固定解");
    default:
      return CString(u"?");
  }
}

int NovatelPosType(int positionType) {
  // Unlisted types fall back to 1, including types such as 2, 18, 20, 64 and 65 that
  // NovatelSolnStatus does name.
  switch (positionType) {
    case 0:
      return 0;
    case 1:
      return 7;
    case 16:
      return 1;
    case 17:
      return 2;
    case 32:
    case 33:
    case 34:
    case 49:
      return 5;
    case 48:
    case 50:
      return 4;
    default:
      return 1;
  }
}

void AppendSat(SatelliteGroup& group, const SatInfo& sat) {
  // Count is the next free slot. At 32 the satellite is dropped and neither counter moves, and
  // UsedCount grows only for a positive Used.
  if (group.Count >= 32) return;
  group.Sat[group.Count++] = sat;
  if (sat.Used > 0) ++group.UsedCount;
}

}  // namespace satwire
