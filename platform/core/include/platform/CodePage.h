// Code-page conversion between UTF-16 text and 8-bit text.
// The controller's ANSI code page is 936 (GBK).
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_GBK 936u
#define CP_GB2312 20936u
#define CP_UTF8 65001u
#define MB_PRECOMPOSED 0x01u
#define MB_ERR_INVALID_CHARS 0x08u
#define WC_NO_BEST_FIT_CHARS 0x400u

// Windows semantics: cchWideChar/cbMultiByte -1 means "up to and including
// the terminating zero"; a zero output size asks for the size needed.
// Characters that do not convert become the default character ('?').
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int cchWide, LPSTR out, int cbOut,
                        LPCSTR defaultChar, BOOL* usedDefault);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int cbBytes, LPWSTR out, int cchOut);

namespace platform {

// Whole-string conversions; what does not convert becomes '?'.
std::string ToMultiByte(std::u16string_view text, UINT codePage = CP_ACP, bool* usedDefault = nullptr);
std::u16string FromMultiByte(std::string_view bytes, UINT codePage = CP_ACP);

inline std::string ToUtf8(std::u16string_view text) { return ToMultiByte(text, CP_UTF8); }
inline std::u16string FromUtf8(std::string_view bytes) { return FromMultiByte(bytes, CP_UTF8); }

// The iconv name of a Windows code page (CP_ACP -> "GBK").
const char* CodePageName(UINT codePage);

}  // namespace platform
