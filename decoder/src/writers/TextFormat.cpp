#include "writers/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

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
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm t;
  time_t s = tv.tv_sec;
  gmtime_r(&s, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
          static_cast<int>(tv.tv_usec / 1000)};
}

}  // namespace decoder
