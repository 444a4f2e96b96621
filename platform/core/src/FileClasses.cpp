// Files and folders: CFileFind, the file exceptions, CFile, CStdioFile and
// the path pieces. The kernel calls and the search are in File.cpp.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "FileInternal.h"
#include "platform/DevicePath.h"

namespace fs = std::filesystem;

using platform::SetErrno;

// ---------------------------------------------------------------------------
// CFileFind

BOOL CFileFind::FindFile(LPCTSTR name, DWORD) {
  // Closing first lets one object run several searches in turn.
  Close();
  // A null name searches "*.*" in the device root.
  CString pattern = name ? CString(name) : CString(u"*.*");
  int cut = -1;
  for (int i = pattern.GetLength() - 1; i >= 0; --i)
    if (pattern[i] == u'\\' || pattern[i] == u'/') {
      cut = i;
      break;
    }
  // root_ is the device-form text before the last separator; GetFilePath puts it in front of each
  // found name.
  root_ = cut >= 0 ? pattern.Left(cut) : CString();
  // The first match is read ahead into next_, and found_ stays empty until FindNextFile.
  find_ = ::FindFirstFile(pattern, &next_);
  if (find_ == INVALID_HANDLE_VALUE) {
    find_ = nullptr;
    return FALSE;
  }
  haveNext_ = true;
  return TRUE;
}

// Moves the read-ahead entry into found_ and fetches the one after it. The result only says
// whether another entry remains, so the last entry arrives with FALSE and must still be used. With
// two matches, the first call returns TRUE and the second returns FALSE with the second entry
// current.
BOOL CFileFind::FindNextFile() {
  if (!haveNext_) return FALSE;
  found_ = next_;
  haveFound_ = true;
  haveNext_ = ::FindNextFile(find_, &next_) != FALSE;
  return haveNext_ ? TRUE : FALSE;
}

void CFileFind::Close() {
  // Clearing both flags makes every getter return an empty value after a close.
  if (find_) ::FindClose(find_);
  find_ = nullptr;
  haveNext_ = haveFound_ = false;
}

CString CFileFind::GetFileName() const { return haveFound_ ? CString(found_.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!haveFound_) return CString();
  // Example: pattern "\data\*.txt" and found "a.txt" give "\data\a.txt". A pattern without a
  // separator gives "\a.txt".
  return root_ + u"\\" + GetFileName();
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  // Cuts at the last dot: "archive.tar.gz" gives "archive.tar", and ".profile" gives an empty
  // title.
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
  // True when any bit of mask is set in the current entry's attributes.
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
  // Fails without a buffer. Otherwise the text is cut to maxError - 1 units and terminated.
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

// The table is indexed by m_cause, with endOfFile as its last entry, and the file name replaces
// %s.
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
  // A cause outside the table gets the generic text.
  int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
  CString s;
  s.Format(texts[cause], m_strFileName);
  return s;
}

// EEXIST counts as accessDenied, and any value not listed gives genericException.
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

// The low two bits pick the access mode; any value other than modeWrite or modeReadWrite opens
// read-only. modeCreate truncates unless modeNoTruncate is also set.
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
  // The catcher receives a pointer to a heap-allocated copy of the filled exception.
  if (!Open(fileName, openFlags, &e)) throw new CFileException(e);
}

// Closes without reporting errors. CStdioFile clears fd_ itself after closing its stream.
CFile::~CFile() {
  if (fd_ >= 0) ::close(fd_);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  if (fd_ >= 0) Close();
  path_ = fileName ? CString(fileName) : CString();
  fs::path host = platform::MapDevicePath(path_);
  // A null or empty name never reaches open and is reported as ENOENT.
  int fd = fileName && *fileName ? ::open(host.c_str(), OpenFlagsToPosix(openFlags), 0666) : -1;
  int err = fileName && *fileName ? errno : ENOENT;
  if (fd >= 0) {
    struct stat st;
    // A folder that opened is closed again and reported as EISDIR, which OsErrorToException turns
    // into accessDenied.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      err = EISDIR;
    }
  }
  if (fd < 0) {
    if (error) {
      error->m_cause = CFileException::OsErrorToException(err);
      // When the parent folder is missing, fileNotFound becomes badPath.
      if (err == ENOENT && platform::MissingError(host) == ERROR_PATH_NOT_FOUND) error->m_cause = CFileException::badPath;
      error->m_lOsError = err;
      error->m_strFileName = path_;
    }
    // Also sets this thread's last error from the same errno.
    SetErrno(err);
    return FALSE;
  }
  fd_ = fd;
  return TRUE;
}

void CFile::ThrowErrno(int err) const {
  throw new CFileException(CFileException::OsErrorToException(err), err, path_);
}

// Loops until count bytes arrive or the file ends, so a smaller result means end of file.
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

// Any from value other than current or end seeks from the start.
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
  // A closed file reports EBADF instead of a stale errno.
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) ThrowErrno(fd_ < 0 ? EBADF : errno);
}

ULONGLONG CFile::GetPosition() const {
  off_t pos = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  if (pos < 0) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  return static_cast<ULONGLONG>(pos);
}

void CFile::Flush() {
  // The result of fdatasync is ignored.
  if (fd_ >= 0) ::fdatasync(fd_);
}

// fd_ is cleared before any throw, so the destructor never closes the descriptor again. EINTR from
// close is not treated as a failure.
void CFile::Close() {
  if (fd_ >= 0) {
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) ThrowErrno(errno);
  }
}

// Same as Close, but never throws.
void CFile::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Takes the part of the path as given after the last separator of either kind: "\data\log.txt"
// gives "log.txt".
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
  // Always reports fileNotFound. m_lOsError carries the Windows code left by DeleteFile, not an
  // errno.
  if (!::DeleteFile(fileName))
    throw new CFileException(CFileException::fileNotFound, static_cast<LONG>(GetLastError()), fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
  // Always reports accessDenied, with MoveFile's Windows code in m_lOsError.
  if (!::MoveFile(oldName, newName))
    throw new CFileException(CFileException::accessDenied, static_cast<LONG>(GetLastError()), oldName);
}

// ---------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
  CFileException e;
  if (!Open(fileName, openFlags, &e)) throw new CFileException(e);
}

// fclose also closes the descriptor, so fd_ is cleared to keep the CFile destructor from closing
// it again.
CStdioFile::~CStdioFile() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
  fd_ = -1;
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  if (m_pStream) Close();
  // CFile::Open does the mapping, creation and truncation. fdopen only wraps the descriptor, and
  // its "w" mode does not truncate again.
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
    // No stream owns the descriptor yet, so it is closed here.
    CFile::Abort();
    if (error) {
      error->m_cause = CFileException::OsErrorToException(err);
      error->m_lOsError = err;
      error->m_strFileName = path_;
    }
    return FALSE;
  }
  // Text mode is the default unless typeBinary is given. It strips '\r' before '\n' when reading
  // and inserts one when writing.
  text_ = !(openFlags & typeBinary);
  return TRUE;
}

// Collects bytes up to and including '\n', or to end of file. Returns false only when no byte at
// all was read.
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
  // Drops a '\r' left at the end, either before the removed '\n' or at the end of the last line,
  // but only in text mode.
  if (text_ && !line.empty() && line.back() == '\r') line.pop_back();
  out = CString::FromAnsi(line);
  return TRUE;
}

// Reads at most max - 1 UTF-16 units and stops after '\n'. Unlike the CString overload, it keeps
// the '\n', and in text mode a "\r\n" ending becomes "\n".
LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT max) {
  if (!buffer || max == 0) return nullptr;
  // Reads whole characters until max-1 units or the end of a line.
  std::string line;
  std::u16string text;
  int c;
  // The limit counts units of the text converted so far, not bytes.
  while (m_pStream && text.size() + 1 < max && (c = std::fgetc(m_pStream)) != EOF) {
    line += static_cast<char>(c);
    if (c == '\n') break;
    // A GBK lead byte waits for its trail byte before converting.
    if (static_cast<unsigned char>(c) >= 0x81 && line.size() % 2 == 1) {
      std::u16string trial = platform::FromMultiByte(line, CP_ACP);
      // A trailing '?' means the lead byte alone did not convert, so its trail byte is read before
      // text is updated.
      if (!trial.empty() && trial.back() == u'?') continue;
    }
    text = platform::FromMultiByte(line, CP_ACP);
  }
  if (line.empty()) return nullptr;
  // Converts the whole line again, so the result covers every byte read, including a lead byte
  // left over at the limit or at end of file.
  text = platform::FromMultiByte(line, CP_ACP);
  if (text_ && text.size() >= 2 && text[text.size() - 2] == u'\r' && text.back() == u'\n') {
    text.erase(text.size() - 2, 1);
  }
  // Cuts the text to max - 1 units if the final conversion came out longer.
  if (text.size() > max - 1) text.resize(max - 1);
  std::memcpy(buffer, text.data(), text.size() * sizeof(TCHAR));
  buffer[text.size()] = 0;
  return buffer;
}

// Converts to the ANSI code page, then in text mode puts '\r' before each '\n': "a\nb" is written
// as "a\r\nb". A short write throws.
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

// A short count is normal at end of file; only a stream error throws.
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

// Seeks through the stream so its buffer stays consistent, then returns the new position.
ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  if (!m_pStream) throw new CFileException(CFileException::invalidFile, EBADF, path_);
  int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
  if (fseeko(m_pStream, offset, whence) != 0) throw new CFileException(CFileException::badSeek, errno, path_);
  return static_cast<ULONGLONG>(ftello(m_pStream));
}

// Flushes buffered writes first so the size from fstat includes them.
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

// fclose closes the descriptor too, so both members are cleared before a failure is thrown.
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
// Copies at most max - 1 units and terminates. A null out skips the piece.
void CopyOut(char16_t* out, size_t max, std::u16string_view s) {
  if (!out) return;
  size_t n = s.size() < max - 1 ? s.size() : max - 1;
  std::copy_n(s.data(), n, out);  // an empty piece may have no data pointer at all
  out[n] = 0;
}
}  // namespace

// "C:\a\b.txt" splits into "C:", "\a\", "b" and ".txt". The folder keeps its trailing separator
// and the extension keeps its dot. A name without a dot has an empty extension, while ".profile"
// has an empty name.
void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext) {
  std::u16string_view p(path ? path : u"");
  std::u16string_view d;
  // Only a colon in the second position marks a drive.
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

// Only the first character of drive is used. A separator is added after dir if it lacks one, and
// ext gets a dot if it has none: "C", "\x", "f", "txt" give "C:\x\f.txt".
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
  // The joined path is cut to MAX_PATH - 1 units.
  CopyOut(path, MAX_PATH, out);
}
