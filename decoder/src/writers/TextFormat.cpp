#include "writers/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

#include "platform/Time.h"

namespace decoder {

std::string Format(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, n);
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, format);
  std::vsnprintf(big.data(), big.size(), format, ap);
  va_end(ap);
  big.resize(n);
  return big;
}

void AppendFormat(std::string* out, const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buf) {
    out->append(buf, n);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, format);
  std::vsnprintf(big.data(), big.size(), format, ap);
  va_end(ap);
  out->append(big.data(), n);
}

bool FormatDField(double value, int width, int digits, char* slot, int slotSize) {
  if (!std::isfinite(value)) return false;
  if (std::fabs(value) < 1e-99) value = 0.0;
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, " %*.*E", width - 1, digits, value);
  if (n != width) return false;  // a three-digit exponent widens the field
  char* e = std::strchr(buf, 'E');
  if (!e || std::strlen(e) != 4) return false;  // the exponent has two digits
  *e = 'D';
  if (n >= slotSize) return false;
  std::memcpy(slot, buf, n + 1);
  return true;
}

void AppendFixed(std::string* out, double value, int width, int digits) {
  // Common case: three decimals of a magnitude below 1e12, from the scaled
  // integer. Where the scaled value lies too close to a rounding half for the
  // product's own rounding to be trusted, the exact conversion decides.
  if (digits == 3 && std::fabs(value) < 1e12) {
    const double scaled = value * 1000.0;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    if (std::fabs(fraction - 0.5) > 1e-15 * std::fabs(scaled) + 1e-9) {
      long long whole = static_cast<long long>(fraction > 0.5 ? below + 1.0 : below);
      const bool negative = std::signbit(value);
      unsigned long long magnitude =
          whole < 0 ? static_cast<unsigned long long>(-whole) : static_cast<unsigned long long>(whole);
      char buf[32];
      char* end = buf + sizeof buf;
      char* p = end;
      for (int i = 0; i < 3; ++i) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      }
      *--p = '.';
      do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude);
      if (negative) *--p = '-';
      const int n = static_cast<int>(end - p);
      if (n < width) out->append(static_cast<size_t>(width - n), ' ');
      out->append(p, static_cast<size_t>(n));
      return;
    }
  }
  char buf[400];  // the widest double in fixed form with a few digits
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits);
  if (r.ec != std::errc()) {
    AppendFormat(out, "%*.*f", width, digits, value);
    return;
  }
  const int n = static_cast<int>(r.ptr - buf);
  if (n < width) out->append(static_cast<size_t>(width - n), ' ');
  out->append(buf, static_cast<size_t>(n));
}

std::string Cut(const char* text, size_t n) {
  if (!text) return {};
  return std::string(text, strnlen(text, n));
}

void AppendCommentLines(std::string* out, const char* comment, const char* label) {
  std::string text = comment ? comment : "";
  size_t pos = 0;
  do {
    AppendFormat(out, "%-60s%-20s\n", text.substr(pos, 60).c_str(), label);
    pos += 60;
  } while (pos < text.size());
}

UtcNow CurrentUtc() {
  // The process clock, so a time set on the device also stamps its records.
  SYSTEMTIME t{};
  GetSystemTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace decoder
