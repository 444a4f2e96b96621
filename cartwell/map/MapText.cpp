/*
 * Converts UTF-16 text into multibyte bytes in a chosen code page, writes such text into a file,
 * and parses decimal numbers from byte strings. Every conversion goes through
 * platform::ToMultiByte. The caller-buffer form reports failure as -1, while the allocating form
 * returns a new[] array that the caller must delete[]. The parser has a fast exact path and hands
 * everything else to platform::AtoF.
 */
#include "MapText.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Numbers.h"

namespace cartwell {

int WideToMultiByte(const char16_t* text, char* buffer, int size) {
  // Returns the byte count without the terminator, or -1 with nothing written when the buffer has
  // no room for the bytes plus the NUL.
  if (!text || !buffer || size <= 0) return -1;
  const std::string bytes = platform::ToMultiByte(std::u16string_view(text), CP_ACP);
  if (static_cast<int>(bytes.size()) + 1 > size) return -1;
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

char* ToMultiByte(CString text, UINT codePage) {
  const std::string bytes = platform::ToMultiByte(std::u16string_view(text.GetString(), text.GetLength()), codePage);
  char* out = new (std::nothrow) char[bytes.size() + 1];
  if (!out) return nullptr;
  std::memcpy(out, bytes.data(), bytes.size());
  out[bytes.size()] = '\0';
  return out;
}

void AppendTextFile(CString name, CString text, BOOL bNew) {
  const CString path = CString(u"\\Application Data\\") + name;
  const bool exists = GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
  CFile file;
  UINT flags = CFile::modeWrite | CFile::typeBinary;
  // The file is created when it is missing or bNew is set; otherwise the write lands after its
  // existing content.
  if (!exists || bNew) flags |= CFile::modeCreate;
  try {
    if (!file.Open(path, flags)) return;
    if (exists && !bNew) file.SeekToEnd();
    // Sized from the converted text: Chinese characters take two bytes.
    const std::string bytes = platform::ToMultiByte(std::u16string_view(text.GetString(), text.GetLength()), CP_ACP);
    // Bytes after an embedded NUL are not written.
    const size_t end = bytes.find('\0');
    file.Write(bytes.data(), static_cast<UINT>(end == std::string::npos ? bytes.size() : end));
    file.Close();
  } catch (...) {
    file.Abort();
  }
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

// A whole number of at most 2^53 times or divided by a power of ten up to
// 10^22 is one correctly rounded operation on two exact doubles, the same
// value a correctly rounding parser gives; everything else goes the long way.
double ReadDecimal(const char* text) {
  if (!text) return 0.0;
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr uint64_t kExact = uint64_t{1} << 53;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  bool exact = true;
  auto take = [&](char c) {
    const uint64_t d = static_cast<uint64_t>(c - '0');
    ++digits;
    // Once the mantissa would pass 2^53 it stops growing and the whole text goes to AtoF. Digits
    // keep counting, so a long number still counts as having digits.
    if (mantissa > (kExact - d) / 10)
      exact = false;
    else
      mantissa = mantissa * 10 + d;
  };
  for (; IsDigit(*p); ++p) take(*p);
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) {
      take(*p);
      --scale;
    }
  }
  // Text with no digits, such as a lone sign or point, reads as 0.
  if (digits == 0) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool down = false;
    if (*q == '+' || *q == '-') down = *q++ == '-';
    if (IsDigit(*q)) {
      int e = 0;
      for (; IsDigit(*q); ++q)
        if (e < 100000) e = e * 10 + (*q - '0');
      scale += down ? -e : e;
    }
  }
  if (!exact) return platform::AtoF(text);
  double value = 0.0;
  // A zero mantissa gives a signed zero whatever the exponent. For "12.5e2" the mantissa is 125
  // and the scale is 1, so the value is 1250.
  if (mantissa != 0) {
    if (scale >= 0 && scale <= 22)
      value = static_cast<double>(mantissa) * kPow10[scale];
    else if (scale < 0 && scale >= -22)
      value = static_cast<double>(mantissa) / kPow10[-scale];
    else
      return platform::AtoF(text);
  }
  return negative ? -value : value;
}

}  // namespace cartwell
