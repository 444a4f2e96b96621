/*
 * Implements CString over a UTF-16 std::u16string s_ and clamps out-of-range indices and counts
 * instead of failing; narrow input is converted with platform::FromMultiByte and CP_ACP.
 * platform::FormatText walks a printf-style format string and consumes a FormatArg array in order.
 * It parses each conversion's flags, width, precision and length, then hands numbers to snprintf
 * under a fixed C locale and widens the ASCII result. Characters and strings are built and padded
 * directly. The trailing _tcs functions give C string routines for char16_t, several of them by
 * building a CString and calling its members.
 */
#include "platform/CString.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <locale.h>

#include "platform/StringTable.h"

namespace {

// A null set counts as empty, so SpanIncluding(nullptr) returns "", SpanExcluding(nullptr) returns
// the whole string, and Tokenize with null delimiters returns everything from start.
bool InSet(char16_t c, const char16_t* set) {
  if (!set) return false;
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

// Besides the ASCII whitespace, this counts no-break space U+00A0 and ideographic space U+3000;
// the argument-less Trim, TrimLeft and TrimRight use it.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x3000 ||
         c == 0x00A0;
}

// ASCII letters are shifted by 32 without consulting any locale; other units go through
// towupper/towlower, whose result depends on the C locale in effect.
char16_t ToUpper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
}
char16_t ToLower(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

}  // namespace

// A null pointer leaves the string empty.
CString::CString(const char* s) {
  if (s) s_ = platform::FromMultiByte(s, CP_ACP);
}
// Exactly length bytes are converted, embedded zeros included; a null pointer or a length of zero
// or less leaves the string empty.
CString::CString(const char* s, int length) {
  if (s && length > 0) s_ = platform::FromMultiByte(std::string_view(s, static_cast<size_t>(length)), CP_ACP);
}

// n <= 0 gives "", n >= length returns a copy of the whole string; "abcdef".Left(3) is "abc".
CString CString::Left(int n) const {
  if (n <= 0) return CString();
  if (n >= GetLength()) return *this;
  return CString(s_.substr(0, static_cast<size_t>(n)));
}

// Same clamping as Left, taking from the end: "abcdef".Right(2) is "ef".
CString CString::Right(int n) const {
  if (n <= 0) return CString();
  if (n >= GetLength()) return *this;
  return CString(s_.substr(s_.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Negative first and count are raised to 0, and the end is summed in long long so first + count
// cannot overflow int: "abcdef".Mid(2, INT_MAX) is "cdef".
CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  long long end = static_cast<long long>(first) + count;
  if (end > GetLength()) end = GetLength();
  return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
}

CString CString::SpanIncluding(const char16_t* set) const {
  size_t i = 0;
  while (i < s_.size() && InSet(s_[i], set)) ++i;
  return CString(s_.substr(0, i));
}

CString CString::SpanExcluding(const char16_t* set) const {
  size_t i = 0;
  while (i < s_.size() && !InSet(s_[i], set)) ++i;
  return CString(s_.substr(0, i));
}

// Skips leading delimiters, returns the run up to the next delimiter and sets start just past it;
// start becomes -1 once nothing is left, so empty tokens are never returned. For "a,,b" with ","
// from 0: "a" (start 2), then "b" (start 4), then "" with start -1.
CString CString::Tokenize(const char16_t* delims, int& start) const {
  if (start < 0) {
    start = -1;
    return CString();
  }
  size_t i = static_cast<size_t>(start);
  while (i < s_.size() && InSet(s_[i], delims)) ++i;
  if (i >= s_.size()) {
    start = -1;
    return CString();
  }
  size_t j = i;
  while (j < s_.size() && !InSet(s_[j], delims)) ++j;
  start = static_cast<int>(j < s_.size() ? j + 1 : j);
  return CString(s_.substr(i, j - i));
}

int CString::Find(char16_t ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t p = s_.find(ch, static_cast<size_t>(start));
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

// Unlike the single-character Find, start may equal the length, so an empty sub is found at the
// end: "abc".Find(u"", 3) is 3.
int CString::Find(const char16_t* sub, int start) const {
  if (!sub) return -1;
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  size_t p = s_.find(sub, static_cast<size_t>(start));
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const {
  size_t p = s_.rfind(ch);
  return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char16_t* set) const {
  for (size_t i = 0; i < s_.size(); ++i)
    if (InSet(s_[i], set)) return static_cast<int>(i);
  return -1;
}

CString& CString::MakeUpper() {
  for (auto& c : s_) c = ToUpper(c);
  return *this;
}
CString& CString::MakeLower() {
  for (auto& c : s_) c = ToLower(c);
  return *this;
}
CString& CString::MakeReverse() {
  std::u16string r(s_.rbegin(), s_.rend());
  s_ = r;
  return *this;
}

// Trimming right then left gives the same result as the other order; the sides are independent.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char16_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char16_t* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < s_.size() && IsSpace(s_[i])) ++i;
  s_.erase(0, i);
  return *this;
}
CString& CString::TrimLeft(char16_t ch) {
  size_t i = 0;
  while (i < s_.size() && s_[i] == ch) ++i;
  s_.erase(0, i);
  return *this;
}
CString& CString::TrimLeft(const char16_t* set) {
  size_t i = 0;
  while (i < s_.size() && InSet(s_[i], set)) ++i;
  s_.erase(0, i);
  return *this;
}
CString& CString::TrimRight() {
  size_t n = s_.size();
  while (n > 0 && IsSpace(s_[n - 1])) --n;
  s_.resize(n);
  return *this;
}
CString& CString::TrimRight(char16_t ch) {
  size_t n = s_.size();
  while (n > 0 && s_[n - 1] == ch) --n;
  s_.resize(n);
  return *this;
}
CString& CString::TrimRight(const char16_t* set) {
  size_t n = s_.size();
  while (n > 0 && InSet(s_[n - 1], set)) --n;
  s_.resize(n);
  return *this;
}

int CString::Replace(char16_t from, char16_t to) {
  int n = 0;
  for (auto& c : s_)
    if (c == from) {
      c = to;
      ++n;
    }
  return n;
}

// A null or empty pattern changes nothing and returns 0; a null replacement deletes matches. The
// scan resumes after each match, so inserted text is never rescanned: replacing "aa" with "a" in
// "aaaa" gives "aa" and returns 2. s_ is untouched when nothing matches.
int CString::Replace(const char16_t* from, const char16_t* to) {
  if (!from || !*from) return 0;
  std::u16string f(from), t(to ? to : u"");
  std::u16string out;
  int n = 0;
  size_t pos = 0;
  while (true) {
    size_t p = s_.find(f, pos);
    if (p == std::u16string::npos) break;
    out.append(s_, pos, p - pos);
    out += t;
    pos = p + f.size();
    ++n;
  }
  if (n == 0) return 0;
  out.append(s_, pos, std::u16string::npos);
  s_ = out;
  return n;
}

int CString::Remove(char16_t ch) {
  size_t before = s_.size();
  std::erase(s_, ch);
  return static_cast<int>(before - s_.size());
}

// The index is clamped to [0, length], so inserting past the end appends; the return is the new
// length.
int CString::Insert(int index, char16_t ch) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  s_.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char16_t* s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (s) s_.insert(static_cast<size_t>(index), s);
  return GetLength();
}

// A count reaching past the end removes through the end, since erase clamps it; an index at or
// beyond the length removes nothing. Returns the new length.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

// Null compares as empty; the code-unit comparison is folded to -1, 0 or 1.
int CString::Compare(const char16_t* s) const {
  int r = s_.compare(s ? s : u"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Both sides are lowercased unit by unit, and s_ reads as a terminator past its end, so a shorter
// prefix sorts first: "ab" vs "ABC" stops at i = 2 with 0 < 'c' and returns -1. s itself is read
// up to its terminator.
int CString::CompareNoCase(const char16_t* s) const {
  if (!s) s = u"";
  size_t i = 0;
  for (;; ++i) {
    char16_t a = i < s_.size() ? ToLower(s_[i]) : u'\0';
    char16_t b = ToLower(s[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

// Grows the string with zero units to minLength but never shrinks it; the pointer is into s_, so
// after writing, ReleaseBuffer must set the real length.
char16_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength), u'\0');
  return s_.data();
}

char16_t* CString::GetBufferSetLength(int length) {
  s_.resize(length > 0 ? static_cast<size_t>(length) : 0, u'\0');
  return s_.data();
}

// A negative length cuts at the first zero unit, the usual step after writing a C string into
// GetBuffer; a length above the current size is ignored.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    size_t n = 0;
    while (n < s_.size() && s_[n] != u'\0') ++n;
    s_.resize(n);
  } else if (static_cast<size_t>(newLength) <= s_.size()) {
    s_.resize(static_cast<size_t>(newLength));
  }
}

// When the id has no string the current text is kept and FALSE returned.
BOOL CString::LoadString(UINT id) {
  const char16_t* text = platform::FindResourceString(id);
  if (!text) return FALSE;
  s_ = text;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Format

namespace platform {

namespace {

// A double given to an integer conversion is cut toward zero like a cast,
// which is defined only inside the range of long long.
bool FitsLongLong(double v) { return v >= -9223372036854775808.0 && v < 9223372036854775808.0; }

// Beyond that range (and for inf and nan) the value is printed as snprintf
// prints it whole: all its digits, "inf", "-inf" or "nan", in the field width.
std::string WholeNumberConversion(const std::string& flags, int width) {
  // The '#' flag is dropped because with precision 0 it would force a trailing decimal point;
  // other flags and the width stay. A value of 1e20 under "%5d" becomes "%5.0f" and prints all 21
  // digits.
  std::string conversion = "%";
  for (char f : flags)
    if (f != '#') conversion += f;
  if (width >= 0) conversion += std::to_string(width);
  return conversion + ".0f";
}

// Formats one narrow printf conversion in the C locale whatever the
// process or thread locale is.
template <typename T>
std::string CFormat(const std::string& conversion, T value) {
  // The C locale object is made once per instantiation; uselocale switches only the calling thread
  // and the old locale is restored before returning, so other threads keep theirs.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  locale_t old = uselocale(cLocale);
  char small[128];
  int n = std::snprintf(small, sizeof small, conversion.c_str(), value);
  std::string out;
  // snprintf returns the length it needed: output under 128 bytes is taken from the stack buffer,
  // longer output is formatted a second time into an exact-size string. A negative return leaves
  // the result empty.
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), conversion.c_str(), value);
    out.resize(static_cast<size_t>(n));
  }
  uselocale(old);
  return out;
}

// Each byte becomes one code unit, which keeps the ASCII that the C-locale conversions produce
// intact.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Text at least width long is unchanged; the '-' flag puts the spaces after the text instead of
// before.
std::u16string Pad(std::u16string body, int width, bool left) {
  if (width > 0 && static_cast<int>(body.size()) < width) {
    std::u16string pad(static_cast<size_t>(width) - body.size(), u' ');
    body = left ? body + pad : pad + body;
  }
  return body;
}

}  // namespace

// Arguments are taken strictly left to right by take(); once they run out, each conversion sees
// null and prints 0 or nothing, and surplus arguments are ignored.
std::u16string FormatText(std::u16string_view format, const FormatArg* args, size_t count) {
  std::u16string out;
  out.reserve(format.size() + 16);
  size_t next = 0;
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };

  for (size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // %[flags][width][.precision][length]type
    size_t j = i + 1;
    std::string flags;
    // The ASCII and non-zero tests matter because strchr also matches the string's terminator, and
    // a non-ASCII unit cast to char could collide with a flag character.
    while (j < format.size() && std::strchr("-+ #0", static_cast<char>(format[j])) && format[j] < 0x80 &&
           format[j] != 0) {
      flags += static_cast<char>(format[j]);
      ++j;
    }
    int width = -1;
    // A '*' width consumes the next argument; a negative value turns into the '-' flag with its
    // absolute value, as in printf, and a missing argument means width 0.
    if (j < format.size() && format[j] == u'*') {
      const FormatArg* a = take();
      width = a ? static_cast<int>(a->i) : 0;
      if (width < 0) {
        flags += '-';
        width = -width;
      }
      ++j;
    } else {
      while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') {
        width = (width < 0 ? 0 : width) * 10 + (format[j] - u'0');
        ++j;
      }
    }
    int precision = -1;
    if (j < format.size() && format[j] == u'.') {
      ++j;
      precision = 0;
      if (j < format.size() && format[j] == u'*') {
        const FormatArg* a = take();
        // A negative '*' precision fails the precision >= 0 test when the conversion is built, so
        // it acts as no precision at all.
        precision = a ? static_cast<int>(a->i) : 0;
        ++j;
      } else {
        while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') {
          precision = precision * 10 + (format[j] - u'0');
          ++j;
        }
      }
    }
    // Length modifiers are accepted and ignored: the argument carries its size.
    bool wideHint = false, narrowHint = false;
    // Only 'h' and 'l' are remembered, and they change nothing but the masking of unsigned
    // conversions.
    while (j < format.size() && std::strchr("hlLqjzt", static_cast<char>(format[j])) && format[j] < 0x80 &&
           format[j] != 0) {
      if (format[j] == u'l') wideHint = true;
      if (format[j] == u'h') narrowHint = true;
      ++j;
    }
    if (j < format.size() && format[j] == u'I') {  // I64, I32
      ++j;
      while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') ++j;
    }
    // A format ending inside a conversion is copied raw from its '%' to the end.
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    // A non-ASCII conversion character becomes '?', which reaches the default case and is copied
    // raw.
    char type = format[j] < 0x80 ? static_cast<char>(format[j]) : '?';
    std::string conversion = "%" + flags;
    if (width >= 0) conversion += std::to_string(width);
    if (precision >= 0) conversion += "." + std::to_string(precision);
    const FormatArg* a = nullptr;
    switch (type) {
      case 'd':
      case 'i': {
        a = take();
        if (a && a->kind == FormatArg::Double && !FitsLongLong(a->d)) {
          out += Widen(CFormat(WholeNumberConversion(flags, width), a->d));
          break;
        }
        long long v = a ? (a->kind == FormatArg::Double ? static_cast<long long>(a->d) : a->i) : 0;
        // Arguments of four bytes or fewer are narrowed to int so their 32-bit sign shows: a
        // four-byte argument whose i holds 4294967295 prints -1 under %d. Every value then goes
        // through "lld".
        if (a && a->kind != FormatArg::Double && a->bytes <= 4) v = static_cast<int>(v);
        out += Widen(CFormat(conversion + "lld", v));
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        a = take();
        if (a && a->kind == FormatArg::Double && !FitsLongLong(a->d)) {
          out += Widen(CFormat(WholeNumberConversion(flags, width), a->d));
          break;
        }
        unsigned long long v = a ? a->u : 0;
        if (a && a->kind == FormatArg::Double) v = static_cast<unsigned long long>(static_cast<long long>(a->d));
        // A 32-bit mask applies to missing arguments, arguments of four bytes or fewer, or 'h'
        // without 'l'; 'h' with a two-byte argument masks to 16 bits, so an all-ones u prints
        // "ffff" under %hx but "ffffffff" under %x.
        if (!a || a->bytes <= 4 || (narrowHint && !wideHint)) v &= 0xffffffffull;
        if (narrowHint && !wideHint && a && a->bytes <= 2) v &= 0xffffull;
        out += Widen(CFormat(conversion + "ll" + type, v));
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G': {
        a = take();
        // Integer arguments are converted to double, so %f accepts them.
        double v = a ? (a->kind == FormatArg::Double ? a->d : static_cast<double>(a->i)) : 0.0;
        out += Widen(CFormat(conversion + type, v));
        break;
      }
      case 'c':
      case 'C': {
        a = take();
        // The value is cut to one UTF-16 unit; a zero character yields empty text, so only the
        // padding appears.
        char16_t ch = a ? static_cast<char16_t>(a->u) : u'\0';
        std::u16string body;
        if (ch) body.assign(1, ch);
        out += Pad(body, width, flags.find('-') != std::string::npos);
        break;
      }
      case 's':
      case 'S': {
        a = take();
        std::u16string body;
        // Wide text is copied, narrow text converted from the ANSI code page, a null pointer
        // prints "(null)", and any other kind prints nothing. A precision then cuts the text to
        // that many units before padding.
        if (a) {
          if (a->kind == FormatArg::WideText)
            body = std::u16string(a->w);
          else if (a->kind == FormatArg::NarrowText)
            body = FromMultiByte(a->n, CP_ACP);
          else if (a->kind == FormatArg::Pointer && a->p == nullptr)
            body = u"(null)";
        }
        if (precision >= 0 && static_cast<int>(body.size()) > precision) body.resize(static_cast<size_t>(precision));
        out += Pad(body, width, flags.find('-') != std::string::npos);
        break;
      }
      case 'p': {
        a = take();
        // Precision is not passed on; the pointer's digits are whatever snprintf's %p gives on the
        // host.
        out += Widen(CFormat("%" + flags + (width >= 0 ? std::to_string(width) : "") + "p", a ? a->p : nullptr));
        break;
      }
      default:
        // Unknown conversion: copy it as it stands.
        out.append(format.substr(i, j - i + 1));
        break;
    }
    // Leaves i on the conversion character so the loop's ++i resumes just after it.
    i = j;
  }
  return out;
}

}  // namespace platform

// ---------------------------------------------------------------------------
// C-string helpers

size_t _tcslen(const char16_t* s) { return s ? std::char_traits<char16_t>::length(s) : 0; }

// A null a becomes an empty CString and Compare treats a null b as empty, so two nulls compare
// equal.
int _tcscmp(const char16_t* a, const char16_t* b) {
  return CString(a).Compare(b);
}

int _tcsicmp(const char16_t* a, const char16_t* b) { return CString(a).CompareNoCase(b); }

// Compares at most n units and stops at a terminator both share; neither pointer is checked for
// null.
int _tcsncmp(const char16_t* a, const char16_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

// Same walk as _tcsncmp, lowercasing each unit first with the rules of CompareNoCase.
int _tcsnicmp(const char16_t* a, const char16_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char16_t x = ToLower(a[i]), y = ToLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

// The terminator is copied as well, and memmove tolerates overlapping source and destination.
char16_t* _tcscpy(char16_t* dst, const char16_t* src) {
  size_t n = _tcslen(src);
  std::memmove(dst, src, (n + 1) * sizeof(char16_t));
  return dst;
}

// Shorter sources are padded with zeros up to n; a source of n or more units leaves dst without a
// terminator.
char16_t* _tcsncpy(char16_t* dst, const char16_t* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

// Writes src over dst's terminator, so dst needs room for both strings and the final zero.
char16_t* _tcscat(char16_t* dst, const char16_t* src) {
  _tcscpy(dst + _tcslen(dst), src);
  return dst;
}

// The equality test runs before the end test, so searching for 0 returns a pointer to the
// terminator instead of null.
const char16_t* _tcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}

// Keeps the last match while scanning to the terminator; as with _tcschr, searching for 0 returns
// the terminator.
const char16_t* _tcsrchr(const char16_t* s, char16_t c) {
  const char16_t* last = nullptr;
  for (;; ++s) {
    if (*s == c) last = s;
    if (!*s) return last;
  }
}

// An empty sub matches at offset 0 and returns s.
const char16_t* _tcsstr(const char16_t* s, const char16_t* sub) {
  std::u16string_view v(s);
  size_t p = v.find(sub);
  return p == std::u16string_view::npos ? nullptr : s + p;
}
