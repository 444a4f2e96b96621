/*
 * Parses numbers from narrow and UTF-16 text the same way whatever the process locale is. Decimals
 * are first scanned into a plain ASCII copy and then converted with strtod under the C locale.
 * Integers are accumulated by hand and saturate at the long long limits, and the int and long
 * variants clamp that result further. The base-aware _tcstol and _tcstoul hand the leading ASCII
 * run to the C library instead.
 */
#include "platform/Numbers.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool Blank(unsigned c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool Digit(unsigned c) { return c >= '0' && c <= '9'; }

// Scans the longest decimal number at the start of the text (after blanks)
// and returns its characters; 'used' receives how many units were consumed.
template <typename Ch>
std::string ScanDecimal(const Ch* s, size_t& used) {
  // Accepts forms such as "5", ".5" and "5.". For "  -1.5e3x" the text is "-1.5e3" and used is 8.
  // When no digit is found, used stays 0 even after blanks or a sign, so an end pointer lands on
  // the start of the input.
  used = 0;
  if (!s) return {};
  size_t i = 0;
  while (Blank(static_cast<unsigned>(s[i]))) ++i;
  std::string text;
  size_t start = i;
  if (s[i] == '+' || s[i] == '-') text += static_cast<char>(s[i++]);
  size_t digits = 0;
  while (Digit(static_cast<unsigned>(s[i]))) {
    text += static_cast<char>(s[i++]);
    ++digits;
  }
  if (s[i] == '.') {
    text += '.';
    ++i;
    while (Digit(static_cast<unsigned>(s[i]))) {
      text += static_cast<char>(s[i++]);
      ++digits;
    }
  }
  if (digits == 0) {
    (void)start;
    return {};
  }
  // The exponent is taken only when at least one digit follows its optional sign, so in "2e+" the
  // scan stops before the 'e'.
  if (s[i] == 'e' || s[i] == 'E') {
    size_t k = i + 1;
    std::string exp = "e";
    if (s[k] == '+' || s[k] == '-') exp += static_cast<char>(s[k++]);
    if (Digit(static_cast<unsigned>(s[k]))) {
      while (Digit(static_cast<unsigned>(s[k]))) exp += static_cast<char>(s[k++]);
      text += exp;
      i = k;
    }
  }
  used = i;
  return text;
}

double ToDoubleC(const std::string& text) {
  if (text.empty()) return 0.0;
  // Made once and reused, so '.' is the decimal point whatever locale the process has set.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text.c_str(), nullptr, cLocale);
}

template <typename Ch>
long long ScanInteger(const Ch* s, size_t& used, bool& overflow) {
  used = 0;
  overflow = false;
  if (!s) return 0;
  size_t i = 0;
  while (Blank(static_cast<unsigned>(s[i]))) ++i;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  // No digit after the blanks and sign: returns 0 with used left at 0.
  if (!Digit(static_cast<unsigned>(s[i]))) return 0;
  unsigned long long v = 0;
  while (Digit(static_cast<unsigned>(s[i]))) {
    unsigned d = static_cast<unsigned>(s[i++] - '0');
    // Checks before multiplying that v*10+d still fits; past that, v sticks at ULLONG_MAX. So
    // "99999999999999999999" returns LLONG_MAX, and with a leading '-' it returns LLONG_MIN.
    if (v > (ULLONG_MAX - d) / 10) {
      overflow = true;
      v = ULLONG_MAX;
    } else {
      v = v * 10 + d;
    }
  }
  used = i;
  if (neg) return (overflow || v > static_cast<unsigned long long>(LLONG_MAX) + 1) ? LLONG_MIN : -static_cast<long long>(v);
  return (overflow || v > static_cast<unsigned long long>(LLONG_MAX)) ? LLONG_MAX : static_cast<long long>(v);
}

long long ClampTo(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

double AtoF(const char* s, const char** end) {
  size_t used;
  std::string t = ScanDecimal(s, used);
  if (end) *end = s ? s + used : s;
  return ToDoubleC(t);
}

long long AtoI64(const char* s, const char** end) {
  size_t used;
  bool of;
  long long v = ScanInteger(s, used, of);
  if (end) *end = s ? s + used : s;
  return v;
}

int AtoI(const char* s) { return static_cast<int>(ClampTo(AtoI64(s), INT_MIN, INT_MAX)); }

}  // namespace platform

double _tstof(const char16_t* s) {
  size_t used;
  return platform::ToDoubleC(platform::ScanDecimal(s, used));
}

double _tcstod(const char16_t* s, char16_t** end) {
  size_t used;
  double v = platform::ToDoubleC(platform::ScanDecimal(s, used));
  if (end) *end = const_cast<char16_t*>(s) + used;
  return v;
}

long long _ttoi64(const char16_t* s) {
  size_t used;
  bool of;
  return platform::ScanInteger(s, used, of);
}

int _ttoi(const char16_t* s) { return static_cast<int>(platform::ClampTo(_ttoi64(s), INT_MIN, INT_MAX)); }
// Clamps to the int range, as _ttoi does.
long _ttol(const char16_t* s) { return static_cast<long>(platform::ClampTo(_ttoi64(s), INT_MIN, INT_MAX)); }

// Only the leading run of ASCII units is copied, one char per unit, so an offset into the narrow
// copy is also an offset into s. If strtol parses nothing, end gets s.
long _tcstol(const char16_t* s, char16_t** end, int base) {
  std::string narrow;
  for (const char16_t* p = s; p && *p && *p < 0x80; ++p) narrow += static_cast<char>(*p);
  char* e = nullptr;
  long v = std::strtol(narrow.c_str(), &e, base);
  if (end) *end = const_cast<char16_t*>(s) + (e - narrow.c_str());
  return v;
}

unsigned long _tcstoul(const char16_t* s, char16_t** end, int base) {
  std::string narrow;
  for (const char16_t* p = s; p && *p && *p < 0x80; ++p) narrow += static_cast<char>(*p);
  char* e = nullptr;
  unsigned long v = std::strtoul(narrow.c_str(), &e, base);
  if (end) *end = const_cast<char16_t*>(s) + (e - narrow.c_str());
  return v;
}
