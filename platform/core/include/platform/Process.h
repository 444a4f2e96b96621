// Starting programs and opening documents with the Windows names.
//
// A program is named by a device path ("\Program Files\quillon\Linkdial.exe"
// or the program folder's "%s\X.exe"); the ".exe" name maps to the Linux
// program beside it, found case-insensitively (the name itself, else the
// name without ".exe"). Programs start without waiting; their handles are
// signalled when they end. A document is opened with xdg-open when the host
// has it (found on PATH); otherwise the call fails with ERROR_NO_ASSOCIATION,
// and so it does when xdg-open ends with an error within two seconds (no
// viewer for the type, no display): the call waits that long for the
// verdict, less when the opener ends sooner. System
// programs of the controller that the host does not have (":MSREMNET",
// "\Windows\ctlpnl.exe") fail with ERROR_FILE_NOT_FOUND.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31
#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  const char16_t* lpVerb;
  const char16_t* lpFile;
  const char16_t* lpParameters;
  const char16_t* lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // above 32 on success, else an SE_ERR_ code
  void* lpIDList;
  const char16_t* lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;  // with SEE_MASK_NOCLOSEPROCESS; the caller closes it
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

struct STARTUPINFO {
  DWORD cb;
  char16_t* lpReserved;
  char16_t* lpDesktop;
  char16_t* lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);
// On the controller the command line holds only the arguments when a program
// name is given; without one, its first word names the program.
BOOL CreateProcess(const char16_t* application, char16_t* commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                   const char16_t* currentDirectory, LPSTARTUPINFO startupInfo, LPPROCESS_INFORMATION processInfo);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);

namespace platform {
// The host program a ".exe" device path names ("" when there is none).
std::string ProgramHostPath(const char16_t* name);
// A command line split into words: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(std::u16string_view line);
}  // namespace platform
