/*
 * Reads, replaces and splits text files addressed by device paths, which MapDevicePath turns into
 * host paths. Whole files move as raw bytes. The splitting helpers work on CString text, breaking
 * lines at '\n' or '\r' and fields at commas, with no quoting.
 */
#include "platform/TextFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "platform/DevicePath.h"

namespace platform {

bool TextFileExists(const CString& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(MapDevicePath(path), ec);
}

bool ReadWholeFile(const CString& path, std::string& bytes) {
  const std::filesystem::path host = MapDevicePath(path);
  std::error_code ec;
  // Directories, missing paths and other non-regular files fail here, before any stream opens.
  if (!std::filesystem::is_regular_file(host, ec)) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ReplaceWholeFile(const CString& path, const std::string& bytes) {
  const std::filesystem::path host = MapDevicePath(path);
  if (host.empty() || !host.has_filename()) return false;
  std::filesystem::path tmp = host;
  // The temporary file sits beside the target, so the rename stays within one directory. The
  // process id keeps two processes from sharing a temporary name.
  tmp += ".tmp" + std::to_string(static_cast<long>(::getpid()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  // On error the target is left as it was and the temporary file is removed.
  std::filesystem::rename(tmp, host, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

namespace {

// Splits the text into its broken lines and returns where the text after the
// last break begins.
size_t SplitBrokenLines(const std::u16string& s, std::vector<CString>& lines) {
  size_t pos = 0;
  while (pos < s.size()) {
    // A line ends at the next '\n'. Only when no '\n' is left does the next '\r' end it, so
    // "a\rb\rc" gives "a" and "b", with "c" left over.
    size_t end = s.find(u'\n', pos);
    if (end == std::u16string::npos) end = s.find(u'\r', pos);
    if (end == std::u16string::npos) break;
    std::u16string line = s.substr(pos, end - pos);
    // Each line keeps only what comes before its first '\r', so "a\r\n" yields "a".
    const size_t cr = line.find(u'\r');
    if (cr != std::u16string::npos) line.resize(cr);
    lines.emplace_back(std::move(line));
    pos = end + 1;
  }
  return pos;
}

}  // namespace

std::vector<CString> SplitTextLines(const CString& text) {
  std::vector<CString> lines;
  const std::u16string& s = text.str();
  const size_t rest = SplitBrokenLines(s, lines);
  // Trailing text without a break becomes the last line; text that ends in a break adds no empty
  // line.
  if (rest < s.size()) lines.emplace_back(s.substr(rest));
  return lines;
}

std::vector<CString> SplitCompleteLines(const CString& text, CString* rest) {
  std::vector<CString> lines;
  const std::u16string& s = text.str();
  const size_t start = SplitBrokenLines(s, lines);
  // The unbroken tail goes to rest, for a caller that appends more text and splits again.
  if (rest) *rest = CString(s.substr(start));
  return lines;
}

// There is no quoting: "a,,b" gives three fields with an empty middle one, and "x" with minCount 3
// is padded to "x", "", "".
std::vector<CString> SplitCommaFields(const CString& line, size_t minCount) {
  std::vector<CString> fields;
  const std::u16string& s = line.str();
  size_t pos = 0;
  while (true) {
    const size_t comma = s.find(u',', pos);
    if (comma == std::u16string::npos) {
      fields.emplace_back(s.substr(pos));
      break;
    }
    fields.emplace_back(s.substr(pos, comma - pos));
    pos = comma + 1;
  }
  while (fields.size() < minCount) fields.emplace_back();
  return fields;
}

}  // namespace platform
