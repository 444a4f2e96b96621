#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/DevicePath.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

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

void SetErrno(int err) { SetLastError(ErrnoToWin(err)); }

// A missing parent folder is "path not found", a missing file "file not found".
DWORD MissingError(const fs::path& host) {
  std::error_code ec;
  fs::path parent = host.parent_path();
  return (!parent.empty() && !fs::is_directory(parent, ec)) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
}

std::string Host(LPCTSTR name) { return MapDevicePath(name).string(); }

std::mutex g_handlersLock;
std::vector<DeviceOpenHandler>& Handlers() {
  static std::vector<DeviceOpenHandler> h;
  return h;
}

std::mutex g_resolverLock;
std::function<CString(HMODULE)>& Resolver() {
  static std::function<CString(HMODULE)> r;
  return r;
}

// A plain file opened through CreateFile.
class FileObject : public KernelObject {
 public:
  explicit FileObject(int fd) : fd_(fd) {}
  ~FileObject() override { Close(); }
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
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

void CopyName(const std::u16string& name, TCHAR* out, size_t size) {
  size_t n = name.size() < size - 1 ? name.size() : size - 1;
  std::memcpy(out, name.data(), n * sizeof(TCHAR));
  out[n] = 0;
}

FILETIME ToFileTime(const struct timespec& ts) {
  return platform::ToFileTime(std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(ts.tv_sec) +
                                                                      std::chrono::nanoseconds(ts.tv_nsec))));
}

DWORD AttributesOf(const struct stat& st, const std::string& name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.') a |= FILE_ATTRIBUTE_HIDDEN;
  if (a == 0) a = FILE_ATTRIBUTE_ARCHIVE;
  return a;
}

bool FillFindData(const fs::path& host, WIN32_FIND_DATA* data) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return false;
  std::memset(data, 0, sizeof *data);
  std::string name = host.filename().string();
  data->dwFileAttributes = AttributesOf(st, name);
  data->ftCreationTime = ToFileTime(st.st_ctim);
  data->ftLastAccessTime = ToFileTime(st.st_atim);
  data->ftLastWriteTime = ToFileTime(st.st_mtim);
  unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xffffffffu);
  CopyName(FromUtf8(name), data->cFileName, MAX_PATH);
  return true;
}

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
      star = pi++;
      mark = ni;
    } else if (star != std::u16string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  return pi == p.size();
}

}  // namespace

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
  bool r = access & GENERIC_READ, w = access & GENERIC_WRITE;
  oflags |= (r && w) ? O_RDWR : (w ? O_WRONLY : O_RDONLY);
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
  int fd = ::open(host.c_str(), oflags, 0666);
  if (fd < 0) {
    if (errno == ENOENT)
      SetLastError(platform::MissingError(host));
    else if (errno == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else
      SetErrno(errno);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return platform::AddHandle(std::make_shared<platform::FileObject>(fd));
}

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
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<unsigned long long>(pos) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos & 0xffffffff);
}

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
    if (fs::equivalent(src, dst, ec)) return TRUE;
  }
  // Copy to a temporary name first so that a failure never leaves half a file.
  fs::path tmp = dst;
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
  fs::path host = platform::MapDevicePath(directory ? directory : u"\\");
  // The device root may not exist yet: ask the nearest existing folder.
  std::error_code ec;
  while (!host.empty() && !fs::exists(host, ec) && host != host.parent_path()) host = host.parent_path();
  struct statvfs sv;
  if (::statvfs(host.empty() ? "/" : host.c_str(), &sv) != 0) {
    SetErrno(errno);
    return FALSE;
  }
  if (freeToCaller) freeToCaller->QuadPart = static_cast<ULONGLONG>(sv.f_bavail) * sv.f_frsize;
  if (total) total->QuadPart = static_cast<ULONGLONG>(sv.f_blocks) * sv.f_frsize;
  if (totalFree) totalFree->QuadPart = static_cast<ULONGLONG>(sv.f_bfree) * sv.f_frsize;
  return TRUE;
}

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
  if (n >= size) {
    // Truncated and terminated, as Windows does.
    std::memcpy(buffer, name.GetString(), (size - 1) * sizeof(TCHAR));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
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
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());  // stable order; the disk's is arbitrary
  for (const auto& name : names) {
    if (!platform::WildcardMatch(mask, platform::FromUtf8(name))) continue;
    WIN32_FIND_DATA d;
    if (platform::FillFindData(dir / name, &d)) search->entries.push_back(d);
  }
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = search->entries[0];
  search->next = 1;
  return platform::AddHandle(search);
}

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

BOOL FindClose(HANDLE find) {
  if (!platform::FindHandleAs<platform::FindObject>(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return platform::RemoveHandle(find);
}

// ---------------------------------------------------------------------------
// CFileFind

BOOL CFileFind::FindFile(LPCTSTR name, DWORD) {
  Close();
  CString pattern = name ? CString(name) : CString(u"*.*");
  int cut = -1;
  for (int i = pattern.GetLength() - 1; i >= 0; --i)
    if (pattern[i] == u'\\' || pattern[i] == u'/') {
      cut = i;
      break;
    }
  root_ = cut >= 0 ? pattern.Left(cut) : CString();
  find_ = ::FindFirstFile(pattern, &next_);
  if (find_ == INVALID_HANDLE_VALUE) {
    find_ = nullptr;
    return FALSE;
  }
  haveNext_ = true;
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!haveNext_) return FALSE;
  found_ = next_;
  haveFound_ = true;
  haveNext_ = ::FindNextFile(find_, &next_) != FALSE;
  return haveNext_ ? TRUE : FALSE;
}

void CFileFind::Close() {
  if (find_) ::FindClose(find_);
  find_ = nullptr;
  haveNext_ = haveFound_ = false;
}

CString CFileFind::GetFileName() const { return haveFound_ ? CString(found_.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!haveFound_) return CString();
  return root_ + u"\\" + GetFileName();
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  return dot >= 0 ? name.Left(dot) : name;
}

ULONGLONG CFileFind::GetLength() const {
  return haveFound_ ? (static_cast<ULONGLONG>(found_.nFileSizeHigh) << 32) | found_.nFileSizeLow : 0;
}

BOOL CFileFind::IsDots() const {
  CString n = GetFileName();
  return (n == u"." || n == u"..") ? TRUE : FALSE;
}

BOOL CFileFind::MatchesMask(DWORD mask) const {
  return (haveFound_ && (found_.dwFileAttributes & mask)) ? TRUE : FALSE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
  if (!haveFound_) return FALSE;
  time = CTime(found_.ftLastWriteTime);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Exceptions

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!error || maxError == 0) return FALSE;
  CString text = GetErrorText();
  UINT n = static_cast<UINT>(text.GetLength());
  if (n >= maxError) n = maxError - 1;
  std::memcpy(error, text.GetString(), n * sizeof(TCHAR));
  error[n] = 0;
  return TRUE;
}

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  return CException::GetErrorMessage(error, maxError, helpContext);
}

CString CFileException::GetErrorText() const {
  static const char16_t* const texts[] = {
      u"No error occurred.",
      u"An unspecified error occurred while accessing %s.",
      u"%s was not found.",
      u"%s contains an invalid path.",
      u"%s could not be opened because there are too many open files.",
      u"Access to %s was denied.",
      u"An unsupported or invalid file handle was associated with %s.",
      u"%s could not be removed because it is the current directory.",
      u"%s could not be created because the directory is full.",
      u"Seek failed on %s.",
      u"A hardware I/O error was reported while accessing %s.",
      u"A sharing violation occurred while accessing %s.",
      u"A locking violation occurred while accessing %s.",
      u"Disk full while accessing %s.",
      u"An attempt was made to access %s past its end.",
  };
  int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
  CString s;
  s.Format(texts[cause], m_strFileName);
  return s;
}

int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    case EIO:
      return hardIO;
    case ESPIPE:
    case EINVAL:
      return badSeek;
    default:
      return genericException;
  }
}

// ---------------------------------------------------------------------------
// CFile

namespace {

int OpenFlagsToPosix(UINT flags) {
  int o = O_CLOEXEC;
  switch (flags & 3) {
    case CFile::modeWrite:
      o |= O_WRONLY;
      break;
    case CFile::modeReadWrite:
      o |= O_RDWR;
      break;
    default:
      o |= O_RDONLY;
      break;
  }
  if (flags & CFile::modeCreate) {
    o |= O_CREAT;
    if (!(flags & CFile::modeNoTruncate)) o |= O_TRUNC;
  }
  return o;
}

}  // namespace

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException e;
  if (!Open(fileName, openFlags, &e)) throw new CFileException(e);
}

CFile::~CFile() {
  if (fd_ >= 0) ::close(fd_);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  if (fd_ >= 0) Close();
  path_ = fileName ? CString(fileName) : CString();
  fs::path host = platform::MapDevicePath(path_);
  int fd = fileName && *fileName ? ::open(host.c_str(), OpenFlagsToPosix(openFlags), 0666) : -1;
  int err = fileName && *fileName ? errno : ENOENT;
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      err = EISDIR;
    }
  }
  if (fd < 0) {
    if (error) {
      error->m_cause = CFileException::OsErrorToException(err);
      if (err == ENOENT && platform::MissingError(host) == ERROR_PATH_NOT_FOUND) error->m_cause = CFileException::badPath;
      error->m_lOsError = err;
      error->m_strFileName = path_;
    }
    SetErrno(err);
    return FALSE;
  }
  fd_ = fd;
  return TRUE;
}

void CFile::ThrowErrno(int err) const {
  throw new CFileException(CFileException::OsErrorToException(err), err, path_);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (fd_ < 0) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  UINT total = 0;
  char* p = static_cast<char*>(buffer);
  while (total < count) {
    ssize_t n = ::read(fd_, p + total, count - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno);
    if (n == 0) break;
    total += static_cast<UINT>(n);
  }
  return total;
}

void CFile::Write(const void* buffer, UINT count) {
  if (fd_ < 0) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  const char* p = static_cast<const char*>(buffer);
  while (count > 0) {
    ssize_t n = ::write(fd_, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno);
    p += n;
    count -= static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (fd_ < 0) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
  off_t pos = ::lseek(fd_, offset, whence);
  if (pos < 0) throw new CFileException(CFileException::badSeek, errno, path_);
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) ThrowErrno(fd_ < 0 ? EBADF : errno);
}

ULONGLONG CFile::GetPosition() const {
  off_t pos = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  if (pos < 0) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  return static_cast<ULONGLONG>(pos);
}

void CFile::Flush() {
  if (fd_ >= 0) ::fdatasync(fd_);
}

void CFile::Close() {
  if (fd_ >= 0) {
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) ThrowErrno(errno);
  }
}

void CFile::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

CString CFile::GetFileName() const {
  int cut = -1;
  for (int i = path_.GetLength() - 1; i >= 0; --i)
    if (path_[i] == u'\\' || path_[i] == u'/') {
      cut = i;
      break;
    }
  return path_.Mid(cut + 1);
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  return dot >= 0 ? name.Left(dot) : name;
}

void CFile::Remove(LPCTSTR fileName) {
  if (!::DeleteFile(fileName))
    throw new CFileException(CFileException::fileNotFound, static_cast<LONG>(GetLastError()), fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
  if (!::MoveFile(oldName, newName))
    throw new CFileException(CFileException::accessDenied, static_cast<LONG>(GetLastError()), oldName);
}

// ---------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
  CFileException e;
  if (!Open(fileName, openFlags, &e)) throw new CFileException(e);
}

CStdioFile::~CStdioFile() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
  fd_ = -1;
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  if (m_pStream) Close();
  if (!CFile::Open(fileName, openFlags, error)) return FALSE;
  const char* mode = "rb";
  switch (openFlags & 3) {
    case modeWrite:
      mode = "wb";
      break;
    case modeReadWrite:
      mode = "r+b";
      break;
  }
  m_pStream = ::fdopen(fd_, mode);
  if (!m_pStream) {
    int err = errno;
    CFile::Abort();
    if (error) {
      error->m_cause = CFileException::OsErrorToException(err);
      error->m_lOsError = err;
      error->m_strFileName = path_;
    }
    return FALSE;
  }
  text_ = !(openFlags & typeBinary);
  return TRUE;
}

bool CStdioFile::ReadRawLine(std::string& line) {
  line.clear();
  if (!m_pStream) return false;
  int c;
  while ((c = std::fgetc(m_pStream)) != EOF) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

BOOL CStdioFile::ReadString(CString& out) {
  std::string line;
  if (!ReadRawLine(line)) {
    out.Empty();
    return FALSE;
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (text_ && !line.empty() && line.back() == '\r') line.pop_back();
  out = CString::FromAnsi(line);
  return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT max) {
  if (!buffer || max == 0) return nullptr;
  // Reads whole characters until max-1 units or the end of a line.
  std::string line;
  std::u16string text;
  int c;
  while (m_pStream && text.size() + 1 < max && (c = std::fgetc(m_pStream)) != EOF) {
    line += static_cast<char>(c);
    if (c == '\n') break;
    // A GBK lead byte waits for its trail byte before converting.
    if (static_cast<unsigned char>(c) >= 0x81 && line.size() % 2 == 1) {
      std::u16string trial = platform::FromMultiByte(line, CP_ACP);
      if (!trial.empty() && trial.back() == u'?') continue;
    }
    text = platform::FromMultiByte(line, CP_ACP);
  }
  if (line.empty()) return nullptr;
  text = platform::FromMultiByte(line, CP_ACP);
  if (text_ && text.size() >= 2 && text[text.size() - 2] == u'\r' && text.back() == u'\n') {
    text.erase(text.size() - 2, 1);
  }
  if (text.size() > max - 1) text.resize(max - 1);
  std::memcpy(buffer, text.data(), text.size() * sizeof(TCHAR));
  buffer[text.size()] = 0;
  return buffer;
}

void CStdioFile::WriteString(LPCTSTR text) {
  if (!m_pStream) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  if (!text) return;
  std::string bytes = platform::ToMultiByte(text, CP_ACP);
  if (text_) {
    std::string crlf;
    crlf.reserve(bytes.size() + 8);
    for (char c : bytes) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    bytes.swap(crlf);
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_pStream) != bytes.size()) ThrowErrno(errno);
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  if (!m_pStream) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  size_t n = std::fread(buffer, 1, count, m_pStream);
  if (n < count && std::ferror(m_pStream)) ThrowErrno(errno);
  return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  if (!m_pStream) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  if (count && std::fwrite(buffer, 1, count, m_pStream) != count) ThrowErrno(errno);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  if (!m_pStream) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
  if (fseeko(m_pStream, offset, whence) != 0) throw new CFileException(CFileException::badSeek, errno, path_);
  return static_cast<ULONGLONG>(ftello(m_pStream));
}

ULONGLONG CStdioFile::GetLength() const {
  if (m_pStream) std::fflush(m_pStream);
  return CFile::GetLength();
}

ULONGLONG CStdioFile::GetPosition() const {
  if (!m_pStream) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  return static_cast<ULONGLONG>(ftello(m_pStream));
}

void CStdioFile::Flush() {
  if (m_pStream) std::fflush(m_pStream);
}

void CStdioFile::Close() {
  if (m_pStream) {
    int rc = std::fclose(m_pStream);
    m_pStream = nullptr;
    fd_ = -1;
    if (rc != 0) ThrowErrno(errno);
  }
  fd_ = -1;
}

void CStdioFile::Abort() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
  fd_ = -1;
}

// ---------------------------------------------------------------------------
// Path pieces

namespace {
void CopyOut(char16_t* out, size_t max, std::u16string_view s) {
  if (!out) return;
  size_t n = s.size() < max - 1 ? s.size() : max - 1;
  std::memcpy(out, s.data(), n * sizeof(char16_t));
  out[n] = 0;
}
}  // namespace

void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext) {
  std::u16string_view p(path ? path : u"");
  std::u16string_view d;
  if (p.size() >= 2 && p[1] == u':') {
    d = p.substr(0, 2);
    p.remove_prefix(2);
  }
  size_t cut = p.find_last_of(u"\\/");
  std::u16string_view folder = cut == std::u16string_view::npos ? std::u16string_view() : p.substr(0, cut + 1);
  std::u16string_view name = cut == std::u16string_view::npos ? p : p.substr(cut + 1);
  size_t dot = name.rfind(u'.');
  std::u16string_view title = dot == std::u16string_view::npos ? name : name.substr(0, dot);
  std::u16string_view extension = dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
  CopyOut(drive, _MAX_DRIVE, d);
  CopyOut(dir, _MAX_DIR, folder);
  CopyOut(fname, _MAX_FNAME, title);
  CopyOut(ext, _MAX_EXT, extension);
}

void _wmakepath(char16_t* path, const char16_t* drive, const char16_t* dir, const char16_t* fname,
                const char16_t* ext) {
  if (!path) return;
  std::u16string out;
  if (drive && *drive) {
    out += drive[0];
    out += u':';
  }
  if (dir && *dir) {
    out += dir;
    if (out.back() != u'\\' && out.back() != u'/') out += u'\\';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != u'.') out += u'.';
    out += ext;
  }
  CopyOut(path, MAX_PATH, out);
}
