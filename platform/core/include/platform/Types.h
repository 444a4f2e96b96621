// Base types of the platform layer: the names the system's code uses for
// integers, handles, geometry and time, with their Windows sizes.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using UCHAR = unsigned char;
using WORD = std::uint16_t;
using USHORT = unsigned short;
using SHORT = short;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using INT = int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using FLOAT = float;
using DOUBLE = double;
using TCHAR = char16_t;
using WCHAR = char16_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char16_t*;
using LPCTSTR = const char16_t*;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using COLORREF = DWORD;
using ATOM = WORD;

#ifndef _T
// Each text macro adds the u prefix, so _T("abc") becomes u"abc", a const char16_t array that fits
// LPCTSTR; each is defined only if no earlier header did.
#define _T(x) u##x
#endif
#ifndef TEXT
#define TEXT(x) u##x
#endif
#ifndef _TEXT
#define _TEXT(x) u##x
#endif

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#ifndef MAXDWORD
#define MAXDWORD 0xffffffffu
#endif
#ifndef INFINITE
#define INFINITE 0xffffffffu
#endif

// Handles are opaque pointers; each kind its own type so that they do not mix.
struct HWND__ { int unused; };
using HWND = HWND__*;
// HMODULE is the same type as HINSTANCE and HCURSOR the same as HICON, so those pairs convert
// freely, while HANDLE and HGDIOBJ are void* and accept any pointer.
struct HINSTANCE__ { int unused; };
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HANDLE = void*;
struct HKEY__ { int unused; };
using HKEY = HKEY__*;
struct HDC__ { int unused; };
using HDC = HDC__*;
struct HMENU__ { int unused; };
using HMENU = HMENU__*;
struct HICON__ { int unused; };
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBITMAP__ { int unused; };
using HBITMAP = HBITMAP__*;
struct HFONT__ { int unused; };
using HFONT = HFONT__*;
struct HPEN__ { int unused; };
using HPEN = HPEN__*;
struct HBRUSH__ { int unused; };
using HBRUSH = HBRUSH__*;
struct HRGN__ { int unused; };
using HRGN = HRGN__*;
using HGDIOBJ = void*;
using POSITION = struct __POSITION*;

// The value is the all-ones pointer made from -1, not null, so a test against nullptr does not
// catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

// Red fills the low byte, green the next and blue bits 16 to 23, with the top byte zero: RGB(0x12,
// 0x34, 0x56) is 0x00563412, and the Get*Value functions take those bytes back out.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xff); }

// Only the low 32 bits take part: HIWORD(0x100020003) is 2, since bits above 31 are masked away.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xffff); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xffff); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xff); }
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xff); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// MAKEWORD(0x34, 0x12) is 0x1234, the low byte first.
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
// The DWORD is not sign-extended, so with a 64-bit intptr_t MAKELPARAM(0, 0xFFFF) is the positive
// 0xFFFF0000; with a 32-bit intptr_t the same bits are negative.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// The field order is part of the layout: eight WORDs, with wDayOfWeek between month and day.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// The 64-bit count of 100 ns steps since 1601 (see Time.h) is split into low and high halves;
// ULARGE_INTEGER joins them into one value.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// LowPart comes first, so it lines up with the low half of QuadPart on a little-endian host.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};

// Plain root class: the system derives from it but needs no run-time class
// machinery beyond a virtual destructor.
class CObject {
 public:
  // The virtual destructor makes deleting a derived object through a CObject pointer run the
  // derived destructor.
  virtual ~CObject() = default;
};

// Message numbers the libraries and the program share.
#ifndef WM_USER
#define WM_USER 0x0400
#endif

// Last-error codes the system reads.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_TIMEOUT 1460L

DWORD GetLastError();
void SetLastError(DWORD code);

// COM-style results and identifiers (Connection Manager, COM readers).
using HRESULT = LONG;
// HRESULT is a signed LONG, so the E_ codes, whose top bit is set, convert to negative values and
// FAILED, which tests < 0, is true for them; S_FALSE is 1 and SUCCEEDED accepts it like S_OK.
#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
// Two GUIDs are equal only when Data1, Data2, Data3 and all eight Data4 bytes match.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
