// Run-time loading of modules with the Windows names.
//
// A module name is a device path ("\Program Files\quillon\Decoder.DLL") or a
// bare name ("externapi.dll"), which is looked for in the program folder and
// then in the device's "\Windows" folder. The ".dll" name maps to the Linux
// module file beside it, found case-insensitively: the name itself if it is
// a module, else "<stem>.so", else "lib<stem>.so". Export names are given
// wide, as on the controller, and looked up as the same narrow symbol.
// Failures leave the Windows codes in GetLastError: 126 (module not found),
// 193 (not a loadable module), 127 (no such export).
#pragma once

#include <string>

#include "platform/Types.h"

#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif

// void (*)() so that casts to the real function types stay warning-free.
using FARPROC = void (*)();

HMODULE LoadLibrary(const char16_t* name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, const char16_t* exportName);
FARPROC GetProcAddress(HMODULE module, const char* exportName);
// Null gives the program itself; a name gives a module loaded before, else null.
HMODULE GetModuleHandle(const char16_t* name);

inline HMODULE AfxLoadLibrary(const char16_t* name) { return LoadLibrary(name); }
inline BOOL AfxFreeLibrary(HMODULE module) { return FreeLibrary(module); }

namespace platform {
// The host file a module name resolves to ("" when none), as LoadLibrary finds it.
std::string ModuleHostPath(const char16_t* name);
}  // namespace platform
