// CString: UTF-16 text with the MFC semantics the system's code relies on.
// Format is type-safe and always formats numbers in the C locale.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Types.h"

// Declared ahead so that MakeFormatArg(const CString&) can be named before the class is complete.
// Its body follows the class, because it needs str().
class CString;

namespace platform {

// One argument of a Format call, captured by value with its kind.
struct FormatArg {
  // Each MakeFormatArg overload sets kind and fills the matching fields. Numeric overloads also
  // fill the other numeric fields, so one argument carries its value as signed, unsigned and
  // double at once.
  enum Kind { Int, UInt, Double, WideText, NarrowText, Pointer };
  explicit FormatArg(Kind k = Int) : kind(k) {}
  Kind kind;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0.0;
  std::u16string_view w;
  std::string_view n;
  const void* p = nullptr;
  int bytes = 4;  // size of the integer type, so %x of a negative int prints 8 digits
};

FormatArg MakeFormatArg(const CString& s);
inline FormatArg MakeFormatArg(const char16_t* s) {
  FormatArg a{FormatArg::WideText};
  // A null pointer becomes the text "(null)" instead of being read. The same holds for the narrow
  // overload below.
  a.w = s ? std::u16string_view(s) : std::u16string_view(u"(null)");
  return a;
}
// Forwards to the const overload, so a mutable pointer gets the same null handling.
inline FormatArg MakeFormatArg(char16_t* s) { return MakeFormatArg(static_cast<const char16_t*>(s)); }
inline FormatArg MakeFormatArg(const std::u16string& s) {
  FormatArg a{FormatArg::WideText};
  // The view refers into s and does not own it. Inside Format and AppendFormat the arguments
  // outlive the FormatText call that reads it.
  a.w = s;
  return a;
}
inline FormatArg MakeFormatArg(std::u16string_view s) {
  FormatArg a{FormatArg::WideText};
  a.w = s;
  return a;
}
inline FormatArg MakeFormatArg(const char* s) {
  FormatArg a{FormatArg::NarrowText};
  a.n = s ? std::string_view(s) : std::string_view("(null)");
  return a;
}
inline FormatArg MakeFormatArg(char* s) { return MakeFormatArg(static_cast<const char*>(s)); }
inline FormatArg MakeFormatArg(const std::string& s) {
  FormatArg a{FormatArg::NarrowText};
  a.n = s;
  return a;
}
// Covers every arithmetic and enum type. The kind starts as Int and is changed below for
// floating-point and unsigned types.
template <typename T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
FormatArg MakeFormatArg(T v) {
  FormatArg a{FormatArg::Int};
  if constexpr (std::is_enum_v<T>) {
    a.i = static_cast<long long>(v);
    // An enum stays kind Int. u is taken through the unsigned form of its underlying type. For
    // example, an int-based enum holding -1 gives i = -1, u = 4294967295 and bytes = 4.
    a.u = static_cast<unsigned long long>(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(v));
    a.bytes = sizeof(T);
  } else if constexpr (std::is_floating_point_v<T>) {
    a.kind = FormatArg::Double;
    a.d = static_cast<double>(v);
    // A double beyond long long (or NaN) has no integer value; converting it is undefined.
    a.i = (a.d >= -9223372036854775808.0 && a.d < 9223372036854775808.0) ? static_cast<long long>(a.d) : 0;
  } else if constexpr (std::is_same_v<T, bool>) {
    // A bool becomes 0 or 1 and keeps the default bytes of 4.
    a.i = v ? 1 : 0;
    a.u = a.i;
  } else if constexpr (std::is_signed_v<T>) {
    // Small signed types are promoted to int first, as through varargs.
    using Promoted = std::conditional_t<(sizeof(T) < sizeof(int)), int, T>;
    a.i = static_cast<long long>(v);
    // Example: a short holding -1 is promoted to int -1, then made unsigned, so u = 4294967295 and
    // bytes = 4. A long long holding -1 gives u = 18446744073709551615 and bytes = 8.
    a.u = static_cast<unsigned long long>(static_cast<std::make_unsigned_t<Promoted>>(static_cast<Promoted>(v)));
    a.bytes = sizeof(T) < 4 ? 4 : sizeof(T);
    a.d = static_cast<double>(v);
  } else {
    // Unsigned types take kind UInt. i holds the same bits read as signed, so the largest 64-bit
    // value gives i = -1.
    a.kind = FormatArg::UInt;
    a.u = static_cast<unsigned long long>(v);
    a.i = static_cast<long long>(v);
    // char-sized and short-sized types are counted as 4 bytes, as if promoted to int.
    a.bytes = sizeof(T) < 4 ? 4 : sizeof(T);
    a.d = static_cast<double>(v);
  }
  return a;
}
// char and char16_t pointers are excluded here, so they reach the text overloads above. Any other
// pointer is recorded as an address in p, u and i, sized to a pointer.
template <typename T>
  requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
FormatArg MakeFormatArg(T* p) {
  FormatArg a{FormatArg::Pointer};
  a.p = p;
  a.u = reinterpret_cast<std::uintptr_t>(p);
  a.i = static_cast<long long>(a.u);
  a.bytes = sizeof(void*);
  return a;
}

// printf-style formatting of UTF-16 format text in the C locale.
std::u16string FormatText(std::u16string_view format, const FormatArg* args, size_t count);

}  // namespace platform

// Holds its text in one std::u16string and copies it by value. Index-based accessors take int and
// tolerate out-of-range indexes rather than failing.
class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A null pointer yields an empty string.
  CString(const char16_t* s) : s_(s ? s : u"") {}
  // length counts UTF-16 code units, and a negative length gives an empty string. A null pointer
  // also yields empty regardless of length.
  CString(const char16_t* s, int length) : s_(s ? std::u16string(s, length > 0 ? length : 0) : std::u16string()) {}
  // A repeat of zero or less gives an empty string.
  CString(char16_t ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}
  CString(const std::u16string& s) : s_(s) {}
  CString(std::u16string&& s) : s_(std::move(s)) {}
  CString(std::u16string_view s) : s_(s) {}
  // 8-bit text is taken in the ANSI code page, as a Unicode MFC build does.
  CString(const char* s);
  CString(const char* s, int length);
  CString(const unsigned char* s) : CString(reinterpret_cast<const char*>(s)) {}

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char16_t* s) {
    s_ = s ? s : u"";
    return *this;
  }
  CString& operator=(char16_t ch) {
    s_.assign(1, ch);
    return *this;
  }
  CString& operator=(const char* s) {
    *this = CString(s);
    return *this;
  }

  // Access
  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // Out of range, including -1 and GetLength(), returns u'\0' instead of touching memory.
  char16_t GetAt(int i) const { return (i >= 0 && i < GetLength()) ? s_[static_cast<size_t>(i)] : u'\0'; }
  void SetAt(int i, char16_t ch) {
    // An index out of range is silently ignored.
    if (i >= 0 && i < GetLength()) s_[static_cast<size_t>(i)] = ch;
  }
  char16_t operator[](int i) const { return GetAt(i); }
  // The pointer belongs to s_. By std::basic_string rules it stays valid only until the string is
  // next modified or destroyed.
  operator const char16_t*() const { return s_.c_str(); }
  const char16_t* GetString() const { return s_.c_str(); }
  const std::u16string& str() const { return s_; }
  // Gives direct mutable access to the storage, bypassing every wrapper method.
  std::u16string& str() { return s_; }

  // Extraction (clipped like MFC)
  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString SpanIncluding(const char16_t* set) const;
  CString SpanExcluding(const char16_t* set) const;
  CString Tokenize(const char16_t* delims, int& start) const;

  // Search
  int Find(char16_t ch, int start = 0) const;
  int Find(const char16_t* sub, int start = 0) const;
  int Find(const CString& sub, int start = 0) const { return Find(sub.GetString(), start); }
  int ReverseFind(char16_t ch) const;
  int FindOneOf(const char16_t* set) const;

  // Modification
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char16_t ch);
  CString& Trim(const char16_t* set);
  CString& TrimLeft();
  CString& TrimLeft(char16_t ch);
  CString& TrimLeft(const char16_t* set);
  CString& TrimRight();
  CString& TrimRight(char16_t ch);
  CString& TrimRight(const char16_t* set);
  int Replace(char16_t from, char16_t to);
  int Replace(const char16_t* from, const char16_t* to);
  int Remove(char16_t ch);
  int Insert(int index, char16_t ch);
  int Insert(int index, const char16_t* s);
  int Delete(int index, int count = 1);

  // Comparison
  int Compare(const char16_t* s) const;
  int CompareNoCase(const char16_t* s) const;
  // Same as Compare: no locale-aware collation is applied.
  int Collate(const char16_t* s) const { return Compare(s); }

  // Buffer access
  char16_t* GetBuffer(int minLength = 0);
  char16_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  // A negative length reserves nothing.
  void Preallocate(int length) { s_.reserve(length > 0 ? static_cast<size_t>(length) : 0); }
  void FreeExtra() { s_.shrink_to_fit(); }

  // Formatting
  template <typename... Args>
  void Format(const char16_t* format, const Args&... args) {
    // The trailing default FormatArg keeps the array non-empty when Args is empty, since a
    // zero-length array is ill-formed. The count passed excludes it. For example, Format(u"x")
    // builds one element and passes count 0.
    const platform::FormatArg list[] = {platform::MakeFormatArg(args)..., platform::FormatArg{}};
    // A null format is treated as empty text. The whole result replaces the current text.
    s_ = platform::FormatText(format ? format : u"", list, sizeof...(Args));
  }
  template <typename... Args>
  void AppendFormat(const char16_t* format, const Args&... args) {
    const platform::FormatArg list[] = {platform::MakeFormatArg(args)..., platform::FormatArg{}};
    // Same as Format, except the result is added after the existing text.
    s_ += platform::FormatText(format ? format : u"", list, sizeof...(Args));
  }
  template <typename... Args>
  void Format(const CString& format, const Args&... args) {
    // Formats from a private copy, so the format text stays separate from s_ even when format is
    // this very object.
    CString f(format);
    Format(f.GetString(), args...);
  }

  // Loads a string resource (the UI layer supplies the table).
  BOOL LoadString(UINT id);

  // Concatenation
  CString& operator+=(const CString& s) {
    s_ += s.s_;
    return *this;
  }
  CString& operator+=(const char16_t* s) {
    // A null pointer appends nothing.
    if (s) s_ += s;
    return *this;
  }
  CString& operator+=(char16_t ch) {
    s_ += ch;
    return *this;
  }
  CString& operator+=(const char* s) { return *this += CString(s); }
  void Append(const CString& s) { s_ += s.s_; }
  void AppendChar(char16_t ch) { s_ += ch; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  // In these operators a null pointer operand counts as an empty string.
  friend CString operator+(const CString& a, const char16_t* b) { return CString(a.s_ + (b ? b : u"")); }
  friend CString operator+(const char16_t* a, const CString& b) { return CString((a ? a : u"") + b.s_); }
  friend CString operator+(const CString& a, char16_t b) { return CString(a.s_ + b); }
  friend CString operator+(char16_t a, const CString& b) { return CString(std::u16string(1, a) + b.s_); }

  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  // Comparing with a raw pointer goes through Compare. CString-to-CString comparisons use the
  // u16string operators directly.
  friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
  friend bool operator==(const char16_t* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, const char16_t* b) { return a.Compare(b) != 0; }
  friend bool operator!=(const char16_t* a, const CString& b) { return b.Compare(a) != 0; }
  // Ordering is by UTF-16 code unit value, not locale. Ordered containers keyed by CString sort
  // this way.
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
  friend bool operator>(const CString& a, const CString& b) { return a.s_ > b.s_; }
  friend bool operator<=(const CString& a, const CString& b) { return a.s_ <= b.s_; }
  friend bool operator>=(const CString& a, const CString& b) { return a.s_ >= b.s_; }

  // Conversions for the Linux side (file names, logs, Qt).
  std::string ToUtf8() const { return platform::ToUtf8(s_); }
  // The default CP_ACP maps to GBK per CodePage.h. Characters with no equivalent in the target
  // code page come out as '?'.
  std::string ToAnsi(UINT codePage = CP_ACP) const { return platform::ToMultiByte(s_, codePage); }
  static CString FromUtf8(std::string_view s) { return CString(platform::FromUtf8(s)); }
  static CString FromAnsi(std::string_view s, UINT codePage = CP_ACP) {
    return CString(platform::FromMultiByte(s, codePage));
  }

 private:
  std::u16string s_;
};

namespace platform {
// The view points into s's buffer. s must therefore stay alive and unchanged until the FormatArg
// is consumed.
inline FormatArg MakeFormatArg(const CString& s) {
  FormatArg a{FormatArg::WideText};
  a.w = std::u16string_view(s.str());
  return a;
}
}  // namespace platform

// Printing (tests, logs): UTF-8.
inline std::ostream& operator<<(std::ostream& os, const CString& s) { return os << s.ToUtf8(); }

// Hash support so CString can key standard containers.
template <>
struct std::hash<CString> {
  // Hashes the same u16string that operator== compares, so equal strings hash equally.
  size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};

// Narrow conversion helpers in the MFC spirit.
#define CT2A(s) (CString(s).ToAnsi().c_str())

// Character classification and string helpers on UTF-16 text.
size_t _tcslen(const char16_t* s);
int _tcscmp(const char16_t* a, const char16_t* b);
int _tcsicmp(const char16_t* a, const char16_t* b);
int _tcsncmp(const char16_t* a, const char16_t* b, size_t n);
int _tcsnicmp(const char16_t* a, const char16_t* b, size_t n);
char16_t* _tcscpy(char16_t* dst, const char16_t* src);
char16_t* _tcsncpy(char16_t* dst, const char16_t* src, size_t n);
char16_t* _tcscat(char16_t* dst, const char16_t* src);
const char16_t* _tcschr(const char16_t* s, char16_t c);
const char16_t* _tcsrchr(const char16_t* s, char16_t c);
const char16_t* _tcsstr(const char16_t* s, const char16_t* sub);
