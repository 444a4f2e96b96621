// Files and folders: the kernel calls (CreateFile, ReadFile, folders,
// attributes, device names) and FindFirstFile. The MFC classes are in
// FileClasses.cpp.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "FileInternal.h"
#include "platform/DevicePath.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Maps errno to the closest Windows code. EEXIST and ENOTEMPTY both report ERROR_ALREADY_EXISTS,
// and any value not listed becomes ERROR_INVALID_PARAMETER.
DWORD ErrnoToWin(int err) {
  switch (err) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
    case ENOTEMPTY:
      return ERROR_ALREADY_EXISTS;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
      return ERROR_WRITE_FAULT;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace

void SetErrno(int err) { SetLastError(ErrnoToWin(err)); }

// Tells apart the two "missing" codes after ENOENT. ERROR_PATH_NOT_FOUND means the parent is
// missing or is not a folder; ERROR_FILE_NOT_FOUND means only the last name is missing.
DWORD MissingError(const fs::path& host) {
  std::error_code ec;
  fs::path parent = host.parent_path();
  return (!parent.empty() && !fs::is_directory(parent, ec)) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
}

std::string Host(LPCTSTR name) { return MapDevicePath(name).string(); }

namespace {

// CreateFile copies the list under this lock and calls the handlers after releasing it, so a
// handler may register another one without deadlocking.
std::mutex g_handlersLock;
std::vector<DeviceOpenHandler>& Handlers() {
  static std::vector<DeviceOpenHandler> h;
  return h;
}

// GetModuleFileName copies the resolver out under this lock in the same way before calling it.
std::mutex g_resolverLock;
std::function<CString(HMODULE)>& Resolver() {
  static std::function<CString(HMODULE)> r;
  return r;
}

// A plain file opened through CreateFile.
class FileObject : public KernelObject {
 public:
  // Takes ownership of the descriptor, which Close or the destructor releases.
  explicit FileObject(int fd) : fd_(fd) {}
  ~FileObject() override { Close(); }
  // Does one read, retried on EINTR, so fewer bytes than asked may arrive. TRUE with 0 bytes means
  // end of file.
  BOOL Read(void* buffer, DWORD count, DWORD* done) override {
    if (done) *done = 0;
    ssize_t n;
    do n = ::read(fd_, buffer, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      SetErrno(errno);
      return FALSE;
    }
    if (done) *done = static_cast<DWORD>(n);
    return TRUE;
  }
  // Keeps writing until every byte is out. On a failure *done holds the bytes written before it.
  BOOL Write(const void* buffer, DWORD count, DWORD* done) override {
    if (done) *done = 0;
    const char* p = static_cast<const char*>(buffer);
    DWORD left = count;
    while (left > 0) {
      ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        SetErrno(errno);
        return FALSE;
      }
      p += n;
      left -= static_cast<DWORD>(n);
      if (done) *done += static_cast<DWORD>(n);
    }
    return TRUE;
  }
  BOOL Flush() override { return ::fsync(fd_) == 0 ? TRUE : FALSE; }
  // Setting fd_ to -1 makes any later Close, including the destructor's, do nothing.
  BOOL Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return TRUE;
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// An open search of FindFirstFile.
class FindObject : public KernelObject {
 public:
  // Holds the matching entries captured when the search opened; next is the index FindNextFile
  // hands out.
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

// Copies at most size - 1 units and always terminates, so size must be at least 1.
void CopyName(const std::u16string& name, TCHAR* out, size_t size) {
  size_t n = name.size() < size - 1 ? name.size() : size - 1;
  std::copy_n(name.data(), n, out);
  out[n] = 0;
}

FILETIME ToFileTime(const struct timespec& ts) {
  return platform::ToFileTime(std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(ts.tv_sec) +
                                                                      std::chrono::nanoseconds(ts.tv_nsec))));
}

// Read-only means the owner write bit is clear, and hidden means the name starts with a dot.
// ARCHIVE is set only when no other attribute applies: a writable "notes.txt" gives ARCHIVE, while
// a writable ".cfg" gives HIDDEN alone.
DWORD AttributesOf(const struct stat& st, const std::string& name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.') a |= FILE_ATTRIBUTE_HIDDEN;
  if (a == 0) a = FILE_ATTRIBUTE_ARCHIVE;
  return a;
}

// stat follows symbolic links, so an entry whose target is gone returns false.
bool FillFindData(const fs::path& host, WIN32_FIND_DATA* data) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return false;
  std::memset(data, 0, sizeof *data);
  std::string name = host.filename().string();
  data->dwFileAttributes = AttributesOf(st, name);
  data->ftCreationTime = ToFileTime(st.st_ctim);
  data->ftLastAccessTime = ToFileTime(st.st_atim);
  data->ftLastWriteTime = ToFileTime(st.st_mtim);
  // Folders report size 0. A 5 GiB file (0x140000000) splits into high 1 and low 0x40000000.
  unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xffffffffu);
  CopyName(FromUtf8(name), data->cFileName, MAX_PATH);
  return true;
}

// Folds ASCII only, for the quick test in Match; other units fall back to SameFileName.
char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool Match(std::u16string_view p, std::u16string_view n) {
  // Iterative '*' backtracking.
  size_t pi = 0, ni = 0, star = std::u16string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && (p[pi] == n[ni] || Fold(p[pi]) == Fold(n[ni]) ||
                                                              SameFileName(p.substr(pi, 1), n.substr(ni, 1)))))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == u'*') {
      // Remembers the star and where its match began, so a later mismatch can retry with the star
      // taking one more unit.
      star = pi++;
      mark = ni;
    } else if (star != std::u16string_view::npos) {
      // Example: for "*.txt" against "a.b.txt", the star first covers nothing, then grows one unit
      // after each mismatch until it covers "a.b".
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  // Trailing stars in the pattern match the empty rest of the name.
  return pi == p.size();
}

}  // namespace

// CreateFile tries handlers in registration order for device names.
void AddDeviceOpenHandler(DeviceOpenHandler handler) {
  std::lock_guard<std::mutex> g(g_handlersLock);
  Handlers().push_back(std::move(handler));
}

bool IsDeviceName(std::u16string_view name) {
  if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
  if (name.size() < 2 || name.back() != u':') return false;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    char16_t c = name[i];
    bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (!ok) return false;
  }
  return true;
}

// Replaces any earlier resolver. An empty function makes GetModuleFileName fail for every non-null
// module.
void SetModuleFileNameResolver(std::function<CString(HMODULE)> resolver) {
  std::lock_guard<std::mutex> g(g_resolverLock);
  Resolver() = std::move(resolver);
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  // "*.*" and "name.*" also match names without a dot, as on Windows.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
      Match(pattern.substr(0, pattern.size() - 2), name))
    return true;
  return Match(pattern, name);
}

}  // namespace platform

using platform::Host;
using platform::SetErrno;

// ---------------------------------------------------------------------------
// Kernel calls

HANDLE CreateFile(LPCTSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD flags,
                  HANDLE) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Device names never touch the file system. The first handler that returns true supplies the
  // handle; if none claims the name, the call fails with ERROR_FILE_NOT_FOUND.
  if (platform::IsDeviceName(name)) {
    std::vector<platform::DeviceOpenHandler> handlers;
    {
      std::lock_guard<std::mutex> g(platform::g_handlersLock);
      handlers = platform::Handlers();
    }
    for (auto& h : handlers) {
      HANDLE result = INVALID_HANDLE_VALUE;
      if (h(name, access, share, creation, flags, &result)) return result;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int oflags = O_CLOEXEC;
  // Access with neither GENERIC_READ nor GENERIC_WRITE opens read-only.
  bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
  oflags |= (r && w) ? O_RDWR : (w ? O_WRONLY : O_RDONLY);
  // An unknown disposition fails before any path is mapped or opened.
  switch (creation) {
    case CREATE_NEW:
      oflags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      oflags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      oflags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      oflags |= O_TRUNC;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  fs::path host = platform::MapDevicePath(name);
  // The process umask reduces mode 0666 for newly created files.
  int fd = ::open(host.c_str(), oflags, 0666);
  if (fd < 0) {
    // ENOENT becomes a path or file not-found code, and EEXIST from CREATE_NEW becomes
    // ERROR_FILE_EXISTS.
    if (errno == ENOENT)
      SetLastError(platform::MissingError(host));
    else if (errno == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else
      SetErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // A folder can be opened read-only, so it is closed again here and refused with
  // ERROR_ACCESS_DENIED.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Clears any stale last error on success.
  SetLastError(ERROR_SUCCESS);
  // The handle table keeps the FileObject alive until the handle is removed.
  return platform::AddHandle(std::make_shared<platform::FileObject>(fd));
}

// Accepts any kernel object in the table, so a handle from a device handler reads through that
// object's own Read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED) {
  auto object = platform::FindHandle(file);
  if (!object) {
    if (done) *done = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return object->Read(buffer, count, done);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED) {
  auto object = platform::FindHandle(file);
  if (!object) {
    if (done) *done = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return object->Write(buffer, count, done);
}

BOOL FlushFileBuffers(HANDLE file) {
  auto object = platform::FindHandle(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return object->Flush();
}

// Only FileObject handles can seek. With distanceHigh the offset is high << 32 | low, low taken as
// unsigned, so high 1 and low 0 give 4 GiB. Without it, distance is sign-extended, so negative
// moves work.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  auto object = platform::FindHandleAs<platform::FileObject>(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  long long offset = distanceHigh ? ((static_cast<long long>(*distanceHigh) << 32) | static_cast<DWORD>(distance))
                                  : static_cast<long long>(distance);
  int whence = method == FILE_CURRENT ? SEEK_CUR : (method == FILE_END ? SEEK_END : SEEK_SET);
  off_t pos = ::lseek(object->fd(), offset, whence);
  if (pos < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The new position comes back split the same way: the high half through distanceHigh, the low
  // half as the result.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<unsigned long long>(pos) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos & 0xffffffff);
}

// Without sizeHigh, a size of 4 GiB or more reports only its low 32 bits.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto object = platform::FindHandleAs<platform::FileObject>(file);
  struct stat st;
  if (!object || ::fstat(object->fd(), &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  unsigned long long size = static_cast<unsigned long long>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size & 0xffffffffu);
}

// Cuts or extends the file to the current file pointer.
BOOL SetEndOfFile(HANDLE file) {
  auto object = platform::FindHandleAs<platform::FileObject>(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  off_t pos = ::lseek(object->fd(), 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(object->fd(), pos) != 0) {
    SetErrno(errno);
    return FALSE;
  }
  return TRUE;
}

// A null name returns INVALID_FILE_ATTRIBUTES without setting an error.
DWORD GetFileAttributes(LPCTSTR name) {
  if (!name) return INVALID_FILE_ATTRIBUTES;
  fs::path host = platform::MapDevicePath(name);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    SetLastError(errno == ENOENT ? platform::MissingError(host) : platform::ErrnoToWin(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return platform::AttributesOf(st, host.filename().string());
}

// Only FILE_ATTRIBUTE_READONLY has an effect. When set it clears all three write bits; when clear
// it restores only the owner write bit.
BOOL SetFileAttributes(LPCTSTR name, DWORD attributes) {
  if (!name) return FALSE;
  std::string host = Host(name);
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    SetErrno(errno);
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (::chmod(host.c_str(), mode) != 0) {
    SetErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectory(LPCTSTR name, LPSECURITY_ATTRIBUTES) {
  if (!name) return FALSE;
  fs::path host = platform::MapDevicePath(name);
  if (::mkdir(host.c_str(), 0777) != 0) {
    // ENOENT from mkdir means a parent folder is missing, hence ERROR_PATH_NOT_FOUND.
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
                                 : (errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrnoToWin(errno)));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCTSTR name) {
  if (!name) return FALSE;
  if (::rmdir(Host(name).c_str()) != 0) {
    SetErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFile(LPCTSTR name) {
  if (!name) return FALSE;
  fs::path host = platform::MapDevicePath(name);
  struct stat st;
  // lstat does not follow links, so a link to a folder is unlinked; only a real folder is refused
  // with ERROR_ACCESS_DENIED.
  if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(host.c_str()) != 0) {
    SetLastError(errno == ENOENT ? platform::MissingError(host) : platform::ErrnoToWin(errno));
    return FALSE;
  }
  return TRUE;
}

// A missing or non-regular source reports a not-found code.
BOOL CopyFile(LPCTSTR from, LPCTSTR to, BOOL failIfExists) {
  if (!from || !to) return FALSE;
  fs::path src = platform::MapDevicePath(from), dst = platform::MapDevicePath(to);
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) {
    SetLastError(platform::MissingError(src));
    return FALSE;
  }
  if (fs::exists(dst, ec)) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    // When overwriting is allowed, copying a file onto itself succeeds without touching it.
    if (fs::equivalent(src, dst, ec)) return TRUE;
  }
  // Copy to a temporary name first so that a failure never leaves half a file.
  fs::path tmp = dst;
  // The temporary file sits next to the target, so the rename stays within one file system and
  // replaces the target in one step.
  tmp += ".copy-tmp";
  fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(tmp, dst, ec);
  if (ec) {
    fs::remove(tmp, ec);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

// Fails if the target exists, unless it is the same file as the source, for example when both
// names resolve to one existing file.
BOOL MoveFile(LPCTSTR from, LPCTSTR to) {
  if (!from || !to) return FALSE;
  fs::path src = platform::MapDevicePath(from), dst = platform::MapDevicePath(to);
  std::error_code ec;
  if (!fs::exists(src, ec)) {
    SetLastError(platform::MissingError(src));
    return FALSE;
  }
  if (fs::exists(dst, ec) && !fs::equivalent(src, dst, ec)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  fs::rename(src, dst, ec);
  if (ec) {
    // Across file systems: copy then remove.
    if (fs::is_regular_file(src)) {
      std::error_code ec2;
      fs::copy_file(src, dst, ec2);
      if (!ec2 && fs::remove(src, ec2)) return TRUE;
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCTSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                        ULARGE_INTEGER* totalFree) {
  // A null directory means the device root "\".
  fs::path host = platform::MapDevicePath(directory ? directory : u"\\");
  // The device root may not exist yet: ask the nearest existing folder.
  std::error_code ec;
  while (!host.empty() && !fs::exists(host, ec) && host != host.parent_path()) host = host.parent_path();
  struct statvfs sv;
  // The root is its own parent, so the upward walk stops there at the latest; an empty path falls
  // back to "/".
  if (::statvfs(host.empty() ? "/" : host.c_str(), &sv) != 0) {
    SetErrno(errno);
    return FALSE;
  }
  // Block counts are multiplied by the fragment size to give bytes.
  if (freeToCaller) freeToCaller->QuadPart = static_cast<ULONGLONG>(sv.f_bavail) * sv.f_frsize;
  if (total) total->QuadPart = static_cast<ULONGLONG>(sv.f_blocks) * sv.f_frsize;
  if (totalFree) totalFree->QuadPart = static_cast<ULONGLONG>(sv.f_bfree) * sv.f_frsize;
  return TRUE;
}

// A null module names the program as "\Program Files\<program>\<program>.exe". Other modules go to
// the registered resolver, and an empty answer fails with ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size) {
  CString name;
  if (module == nullptr) {
    name = platform::ProgramFolderDevicePath() + CString(platform::ProgramName()) + u".exe";
  } else {
    std::function<CString(HMODULE)> resolver;
    {
      std::lock_guard<std::mutex> g(platform::g_resolverLock);
      resolver = platform::Resolver();
    }
    if (resolver) name = resolver(module);
    if (name.IsEmpty()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  DWORD n = static_cast<DWORD>(name.GetLength());
  // Example: a 10-unit name in a 10-unit buffer copies 9 units plus the terminator and returns 10.
  if (n >= size) {
    // Truncated and terminated, as Windows does.
    std::memcpy(buffer, name.GetString(), (size - 1) * sizeof(TCHAR));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  // Copies the terminator too, but returns the length without it.
  std::memcpy(buffer, name.GetString(), (n + 1) * sizeof(TCHAR));
  SetLastError(ERROR_SUCCESS);
  return n;
}

// ---------------------------------------------------------------------------
// Finding files

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Splits at the last separator. The folder keeps that separator, and a pattern without one
  // searches the device root "\".
  std::u16string p(pattern);
  size_t cut = p.find_last_of(u"\\/");
  std::u16string folder = cut == std::u16string::npos ? std::u16string(u"\\") : p.substr(0, cut + 1);
  std::u16string mask = cut == std::u16string::npos ? p : p.substr(cut + 1);
  if (mask.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  fs::path dir = platform::MapDevicePath(folder);
  auto search = std::make_shared<platform::FindObject>();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  // directory_iterator never yields "." or "..". A listing error ends the loop with the names read
  // so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());  // stable order; the disk's is arbitrary
  for (const auto& name : names) {
    if (!platform::WildcardMatch(mask, platform::FromUtf8(name))) continue;
    WIN32_FIND_DATA d;
    // Entries that stat cannot read are left out.
    if (platform::FillFindData(dir / name, &d)) search->entries.push_back(d);
  }
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = search->entries[0];
  // The first match goes straight to the caller, so FindNextFile starts at index 1.
  search->next = 1;
  return platform::AddHandle(search);
}

// Returns the captured entries in order; past the end it reports ERROR_NO_MORE_FILES.
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data) {
  auto search = platform::FindHandleAs<platform::FindObject>(find);
  if (!search || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = search->entries[search->next++];
  return TRUE;
}

// Checks the handle type first, so FindClose refuses a file handle instead of closing it.
BOOL FindClose(HANDLE find) {
  if (!platform::FindHandleAs<platform::FindObject>(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return platform::RemoveHandle(find);
}
