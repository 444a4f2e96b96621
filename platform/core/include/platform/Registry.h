// The registry, kept in one text file in the device root ("registry.dat").
//
// Keys and value names are case-insensitive and keep their case; subkeys
// enumerate in name order, values in the order they were first written.
// Every change rewrites the file through a temporary file and a rename, so a
// crash leaves the old registry or the new one. A change made by another
// process is seen at the next call. A file that cannot be read is kept aside
// under the first free name of "registry.dat.damaged", "registry.dat.damaged.1",
// ... (a kept copy is never replaced), reported (RegistryProblem, and on
// stderr) and replaced by an empty registry; one that cannot be kept is left
// as it is, read as empty, and changes are refused. The window layer tells
// the user when a program's window is shown (ReportRegistrySetAside).
// RegDeleteKey removes the subkeys too, as on the controller.
//
// The profile calls of CWinApp (GetProfileString ...) are here as free
// functions under the root set by SetRegistryKey:
// HKEY_CURRENT_USER\Software\<company>\<application>\<section>.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

#define REG_OPTION_NON_VOLATILE 0u
#define REG_OPTION_VOLATILE 1u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LSTATUS = LONG;
using PFILETIME = FILETIME*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

LONG RegCreateKeyEx(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass, DWORD options,
                    REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegOpenKeyEx(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, PHKEY result);
// data null: the size goes to *dataSize. A buffer too small: ERROR_MORE_DATA
// with the size needed in *dataSize.
LONG RegQueryValueEx(HKEY key, const char16_t* name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueEx(HKEY key, const char16_t* name, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
// nameLength: in, the buffer's size in characters; out, the name's length.
LONG RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, LPDWORD nameLength, LPDWORD reserved, char16_t* keyClass,
                  LPDWORD classLength, PFILETIME lastWrite);
LONG RegEnumValue(HKEY key, DWORD index, char16_t* name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize);
// Counts and longest lengths (characters) of the key's subkeys and values;
// classes, security and times are empty. Any pointer may be null.
LONG RegQueryInfoKey(HKEY key, char16_t* keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptor, PFILETIME lastWrite);
LONG RegDeleteKey(HKEY key, const char16_t* subKey);
LONG RegDeleteValue(HKEY key, const char16_t* name);
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);

namespace platform {

// The profile root: CWinApp::SetRegistryKey and the application's name
// (by default the program's name).
void SetRegistryKey(const char16_t* company);
void SetProfileApplicationName(const char16_t* application);

CString GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* defaultValue = nullptr);
// A null value deletes the entry; a null entry deletes the whole section.
BOOL WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value);
UINT GetProfileInt(const char16_t* section, const char16_t* entry, int defaultValue);
BOOL WriteProfileInt(const char16_t* section, const char16_t* entry, int value);

// What went wrong when the registry file was last read ("" when nothing).
std::string RegistryProblem();
// The registry file on the host.
std::string RegistryFilePath();

// A registry file that could not be read and was set aside: its host path,
// the reason, and the host path of the copy kept. When it could not be set
// aside, `error` says why and `kept` is the name last tried: the file stays
// as it is and changes to the registry are refused while it does.
struct RegistrySetAside {
  std::string file;
  std::string why;
  std::string kept;
  std::string error;
};
// Reads the registry file if it changed; the files of the registry in use
// set aside since the last call, oldest first (each one is handed out once).
std::vector<RegistrySetAside> TakeRegistrySetAsides();
// For a window shown and for a failure that may come from the registry:
// when registry files had to be set aside, one message box (the platform's
// notifier) names each file and the copy kept. True when the box was shown.
bool ReportRegistrySetAside(HWND owner);

}  // namespace platform
