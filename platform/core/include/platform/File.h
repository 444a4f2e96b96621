// Files and folders: CFile, CStdioFile, CFileFind and the kernel calls the
// system uses, all on device paths (see DevicePath.h).
//
// CreateFile opens plain files itself. Device names ("COM1:", "\\.\COM3:",
// "NEU1:") belong to the kernel layer, which registers a handler with
// AddDeviceOpenHandler; the handles it returns work with ReadFile, WriteFile
// and CloseHandle through the handle registry (Handle.h): a device object
// derives from platform::KernelObject and overrides Read/Write/Flush.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/CString.h"
#include "platform/Exception.h"
#include "platform/Handle.h"
#include "platform/Time.h"
#include "platform/Types.h"

// ---------------------------------------------------------------------------
// Kernel file calls

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  void* lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

namespace platform {
// A handler opens the device names it knows and returns TRUE with *result
// set (INVALID_HANDLE_VALUE and a last error when the device cannot be
// opened); FALSE means "not mine". Handlers are tried in the order added.
using DeviceOpenHandler = std::function<BOOL(LPCTSTR name, DWORD access, DWORD share, DWORD creation,
                                             DWORD flags, HANDLE* result)>;
void AddDeviceOpenHandler(DeviceOpenHandler handler);

// True for names of the "XXXn:" form that name a device, not a file.
bool IsDeviceName(std::u16string_view name);

// Who names a loaded module for GetModuleFileName (the kernel's loader).
void SetModuleFileNameResolver(std::function<CString(HMODULE)> resolver);
}  // namespace platform

HANDLE CreateFile(LPCTSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                  DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped);
BOOL FlushFileBuffers(HANDLE file);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL SetEndOfFile(HANDLE file);

DWORD GetFileAttributes(LPCTSTR name);
BOOL SetFileAttributes(LPCTSTR name, DWORD attributes);
BOOL CreateDirectory(LPCTSTR name, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCTSTR name);
BOOL DeleteFile(LPCTSTR name);
BOOL CopyFile(LPCTSTR from, LPCTSTR to, BOOL failIfExists);
BOOL MoveFile(LPCTSTR from, LPCTSTR to);
BOOL GetDiskFreeSpaceEx(LPCTSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                        ULARGE_INTEGER* totalFree);
// The running program in device form ("\Program Files\quillon\quillon.exe").
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);

// ---------------------------------------------------------------------------
// Finding files

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  TCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Wildcards '*' and '?' in the last part, matched case-insensitively;
// "*.*" matches every name. "." and ".." are not reported (as on the
// controller).
HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data);
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE find);

namespace platform {
// Windows wildcard match, case-insensitive.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);
}  // namespace platform

class CFileFind : public CObject {
 public:
  CFileFind() = default;
  ~CFileFind() override { Close(); }
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  BOOL FindFile(LPCTSTR name = nullptr, DWORD flags = 0);
  // Moves to the next match; FALSE when the match it moved to is the last.
  BOOL FindNextFile();
  void Close();

  CString GetFileName() const;
  CString GetFilePath() const;
  CString GetFileTitle() const;
  CString GetRoot() const { return root_; }
  ULONGLONG GetLength() const;
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsDots() const;
  BOOL MatchesMask(DWORD mask) const;
  BOOL GetLastWriteTime(CTime& time) const;

 private:
  HANDLE find_ = nullptr;
  WIN32_FIND_DATA next_{};
  WIN32_FIND_DATA found_{};
  bool haveNext_ = false;
  bool haveFound_ = false;
  CString root_;
};

// ---------------------------------------------------------------------------
// CFile

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : u"") {}
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;
  CString GetErrorText() const override;
  static int OsErrorToException(LONG osError);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws CFileException*.
  CFile(LPCTSTR fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE on failure, with the reason in *error when given.
  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();
  BOOL IsOpen() const { return fd_ >= 0; }

  CString GetFileName() const;
  CString GetFilePath() const { return path_; }
  CString GetFileTitle() const;

  static void Remove(LPCTSTR fileName);
  static void Rename(LPCTSTR oldName, LPCTSTR newName);

  // The host descriptor, -1 when closed (m_hFile in MFC terms).
  int fd() const { return fd_; }

 protected:
  [[noreturn]] void ThrowErrno(int err) const;

  int fd_ = -1;
  CString path_;
};

// Text file of 8-bit lines in the ANSI code page. In text mode (the default)
// "\n" is written as "\r\n" and "\r\n" reads back as "\n".
class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  CStdioFile(LPCTSTR fileName, UINT openFlags);
  ~CStdioFile() override;

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  // One line without its line break; FALSE at the end of the file.
  virtual BOOL ReadString(CString& line);
  // Up to max-1 characters including the '\n'; null at the end of the file.
  virtual LPTSTR ReadString(LPTSTR buffer, UINT max);
  virtual void WriteString(LPCTSTR text);

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetLength() const override;
  ULONGLONG GetPosition() const override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  FILE* m_pStream = nullptr;

 private:
  bool text_ = true;
  // Reads one raw line (bytes, with its '\n' if any); false at end of file.
  bool ReadRawLine(std::string& line);
};

// ---------------------------------------------------------------------------
// Path pieces

#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext);
void _wmakepath(char16_t* path, const char16_t* drive, const char16_t* dir, const char16_t* fname,
                const char16_t* ext);
inline void _tsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext) {
  _wsplitpath(path, drive, dir, fname, ext);
}
inline void _tmakepath(char16_t* path, const char16_t* drive, const char16_t* dir, const char16_t* fname,
                       const char16_t* ext) {
  _wmakepath(path, drive, dir, fname, ext);
}
