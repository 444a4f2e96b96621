/*
 * Converts between wide text and code-page bytes, with an optional percent escape for non-ASCII
 * bytes and its inverse. It splits date and time text at '-', ':' and ' ' into numeric fields. It
 * also copies, appends to or deletes files under device paths mapped to the host by
 * platform::MapDevicePath. The functions stand alone, except that the date and time parsers build
 * on Field and on each other.
 */
#include "common/TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/DevicePath.h"
#include "platform/File.h"

int WideToMultiByte(LPCTSTR text, char* buffer, int bufferSize) {
  if (!text || !buffer || bufferSize <= 0) return -1;
  std::string bytes = platform::ToMultiByte(text, CP_ACP);
  // The buffer must hold the bytes plus the terminator, so five bytes need a bufferSize of at
  // least 6.
  if (bytes.size() + 1 > static_cast<size_t>(bufferSize)) return -1;
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

char* CStringToMultiByte(CString text, UINT codePage) {
  std::string bytes = platform::ToMultiByte(text.str(), codePage == 0 ? CP_ACP : codePage);
  // The nothrow form returns null when memory runs out instead of throwing.
  char* out = new (std::nothrow) char[bytes.size() + 1];
  if (!out) return nullptr;
  std::memcpy(out, bytes.data(), bytes.size());
  out[bytes.size()] = '\0';
  return out;
}

CString EncodeNonAscii(CString text, BOOL percent) {
  // Sized from the converted text: nothing is dropped however long it is.
  std::string bytes = platform::ToMultiByte(text.str(), CP_ACP);
  CString out;
  // Three characters per byte is the worst case: one "%XX" for every byte.
  out.Preallocate(static_cast<int>(bytes.size() * 3));
  for (unsigned char b : bytes) {
    // A literal '%' is escaped too, or the decoder would read it as an escape.
    if (b < 0x80 && !(percent && b == '%')) {
      out += static_cast<char16_t>(b);
    } else {
      // Without percent, a non-ASCII byte becomes two bare hex digits, so 0xE9 gives "E9", and a
      // literal '%' stays as it is.
      if (percent) out += u'%';
      out.AppendFormat(_T("%02X"), static_cast<unsigned>(b));
    }
  }
  return out;
}

CString DecodePercentHex(CString text) {
  std::string bytes;
  const int n = text.GetLength();
  for (int i = 0; i < n; ++i) {
    char16_t c = text.GetAt(i);
    if (c != u'%') {
      // Characters outside escapes keep only their low 8 bits.
      bytes.push_back(static_cast<char>(c & 0xFF));
      continue;
    }
    if (i + 2 >= n) break;  // a cut-off escape ends the text
    char hex[3] = {static_cast<char>(text.GetAt(i + 1)), static_cast<char>(text.GetAt(i + 2)), 0};
    // strtoul reads the leading hex digits only: "%41" gives 'A', while a non-hex first digit
    // gives 0, which then ends the text below.
    bytes.push_back(static_cast<char>(std::strtoul(hex, nullptr, 16)));
    i += 2;
  }
  // A zero byte ends the decoded text.
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return CString::FromAnsi(bytes);
}

namespace {

// Splits at a separator; missing fields are empty.
CString Field(const CString& text, char16_t sep, int index) {
  // Skips index separators from the left: Field("a-b-c", '-', 1) is "b", and index 3 on the same
  // text gives empty text.
  int start = 0;
  for (int k = 0; k < index; ++k) {
    int p = text.Find(sep, start);
    if (p < 0) return CString();
    start = p + 1;
  }
  int end = text.Find(sep, start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

}  // namespace

DateData StringToDate(CString text) {
  DateData d{};
  // The day field also carries any time after it, as in "dd hh:mm:ss"; the conversion stops at the
  // first non-digit, and missing fields read as 0.
  d.Year = _ttoi(Field(text, u'-', 0));
  d.Month = _ttoi(Field(text, u'-', 1));
  d.Day = _ttoi(Field(text, u'-', 2));
  return d;
}

TimeData StringToTime(CString text) {
  TimeData t{};
  t.Hour = _ttoi(Field(text, u':', 0));
  t.Minute = _ttoi(Field(text, u':', 1));
  // Seconds may carry a fraction, so they are read as a floating value.
  t.Second = _tstof(Field(text, u':', 2));
  return t;
}

BOOL StringToDateTime(CString text, DateData& date, TimeData& time) {
  date = StringToDate(text);
  // The time is the second space-separated field, while the date parser sees the whole text; no
  // field is validated, so the result is always TRUE.
  time = StringToTime(Field(text, u' ', 1));
  return TRUE;
}

BOOL ParseDateTime(CString text, DateData& date, TimeData& time) {
  text.Trim();
  if (text.IsEmpty()) return FALSE;
  return StringToDateTime(text, date, time);
}

TimeData SecondsToTime(int seconds) {
  TimeData t{};
  // For example, 3725 seconds gives 1 h, 2 min and 5 s; hours are not reduced modulo 24.
  t.Hour = seconds / 3600;
  t.Minute = (seconds % 3600) / 60;
  t.Second = seconds % 60;
  return t;
}

int CalcTimeSpan(TimeData from, TimeData to) {
  auto r = [](double x) { return static_cast<int>(x + 0.5); };
  // Seconds are rounded half up before subtracting, and a negative span is taken as crossing
  // midnight: 23:59:50 to 00:00:10 gives -86380 + 86400 = 20.
  int span = ((to.Hour - from.Hour) * 60 + to.Minute - from.Minute) * 60 + r(to.Second) - r(from.Second);
  if (span < 0) span += 86400;
  return span;
}

CString BuildDateToString(CString s) {
  // Expects the layout "Mmm dd yyyy", with a month abbreviation, a space-padded day and a
  // four-digit year at positions 7 to 10; text of 10 characters or fewer gives empty text.
  if (s.GetLength() <= 10) return CString();
  int year = 0;
  for (int i = 7; i < 11; ++i) year = year * 10 + (s.GetAt(i) - u'0');
  int month = 1;
  // The month is told by its third letter, with the first two letters breaking ties: 'n' is Jan or
  // Jun by the second letter, and 'r' is Mar or Apr by the first.
  switch (s.GetAt(2)) {
    case u'b':
      month = 2;
      break;
    case u'c':
      month = 12;
      break;
    case u'g':
      month = 8;
      break;
    case u'l':
      month = 7;
      break;
    case u'n':
      month = s.GetAt(1) == u'a' ? 1 : 6;
      break;
    case u'p':
      month = 9;
      break;
    case u'r':
      month = s.GetAt(0) == u'M' ? 3 : 4;
      break;
    case u't':
      month = 10;
      break;
    case u'v':
      month = 11;
      break;
    case u'y':
      month = 5;
      break;
    default:
      month = 1;
      break;
  }
  // A space in the tens position means a single-digit day, so " 7" gives 7 and "17" gives 17.
  int day = s.GetAt(5) - u'0';
  if (s.GetAt(4) != u' ') day += 10 * (s.GetAt(4) - u'0');
  CString out;
  out.Format(_T("%d-%d-%d"), year, month, day);
  return out;
}

void AppendTextFile(CString fileName, CString text, BOOL truncate) {
  std::filesystem::path host = platform::MapDevicePath(CString(_T("\\Application Data\\")) + fileName);
  std::ios::openmode mode = std::ios::binary | std::ios::out;
  std::error_code ec;
  // The file is created fresh when it is missing or truncate is set, and appended to otherwise; an
  // error from exists counts as missing.
  mode |= (truncate || !std::filesystem::exists(host, ec)) ? std::ios::trunc : std::ios::app;
  std::ofstream out(host, mode);
  // A file that cannot be opened is skipped silently.
  if (!out) return;
  // Converted at its full length, however long the text is.
  std::string bytes = text.ToAnsi();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

BOOL CopyFileData(CString source, CString target) {
  std::ifstream in(platform::MapDevicePath(source), std::ios::binary);
  if (!in) return FALSE;
  std::ofstream out(platform::MapDevicePath(target), std::ios::binary | std::ios::trunc);
  if (!out) return FALSE;
  char block[1024];
  // The last partial block sets failbit, but its bytes are still written because gcount counts
  // them.
  while (in) {
    in.read(block, sizeof block);
    std::streamsize got = in.gcount();
    if (got <= 0) break;
    out.write(block, got);
    if (!out) return FALSE;
  }
  // bad() tells a read error apart from the ordinary end of file.
  if (in.bad()) return FALSE;
  // Closing flushes, so a failed final write is caught here.
  out.close();
  return out.fail() ? FALSE : TRUE;
}

namespace {

void DeleteTree(const std::filesystem::path& folder) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const auto& entry = *it;
    // symlink_status looks at the entry itself, so a link to a folder is not recursed into.
    std::filesystem::file_status st = entry.symlink_status(ec);
    if (ec) continue;
    std::string name = entry.path().filename().string();
    if (std::filesystem::is_directory(st)) {
      if (!name.empty() && name[0] == '.') continue;  // ".cache" and the like stay
      DeleteTree(entry.path());
    } else {
      // Files and symbolic links (to files or folders) alike: the entry
      // itself goes, never what a link points at.
      std::filesystem::remove(entry.path(), ec);
    }
  }
  std::filesystem::remove(folder, ec);  // fails, harmlessly, while something is left
}

}  // namespace

void DeleteFolderTree(const std::u16string& folder) {
  // Only device paths starting with a backslash are accepted; anything else is ignored.
  if (folder.empty() || folder[0] != u'\\') return;
  std::filesystem::path host = platform::MapDevicePath(folder);
  std::error_code ec;
  // The device root itself is never deleted, nor anything reached through a link.
  if (std::filesystem::equivalent(host, platform::DeviceRoot(), ec)) return;
  // A path that does not exist also stops here, because its status is not a directory.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(host, ec))) return;
  DeleteTree(host);
}

void SortStringArray(CStringArray& names) {
  if (names.GetSize() < 2) return;
  // stable_sort keeps names that differ only in case in their original order.
  std::stable_sort(names.begin(), names.end(),
                   [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}
