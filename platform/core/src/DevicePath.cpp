/*
 * Translates between backslash device paths and host file system paths. MapDevicePath splits a
 * device path into components and picks a base folder. "\Program Files\<program>\..." goes to the
 * folder of the executable, and every other path goes under a device root chosen from the
 * environment. Each name is then matched case-insensitively against the folders that exist.
 * ToDevicePath goes the other way: it strips one of those two host prefixes and rejoins the rest
 * with backslashes. Both read the environment and /proc/self/exe on every call.
 */
#include "platform/DevicePath.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

const char16_t kProgramFiles[] = u"Program Files";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

// ASCII is folded by arithmetic; any other unit goes through CString::MakeLower.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c < 0x80) return c;
  CString s(c);
  s.MakeLower();
  return s.GetAt(0);
}

// Splits on both separators, dropping empty parts and "."; ".." removes the
// part before it but never leaves the root.
std::vector<std::u16string> Components(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::u16string cur;
  // Example: "a\.\b\..\c/" gives {"a", "c"}, and "..\x" gives {"x"}.
  auto flush = [&] {
    if (cur.empty() || cur == u".") {
    } else if (cur == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(cur);
    }
    cur.clear();
  };
  for (char16_t c : path) {
    if (c == u'\\' || c == u'/')
      flush();
    else
      cur += c;
  }
  flush();
  return parts;
}

// Appends the parts to base, matching existing names case-insensitively.
fs::path Resolve(fs::path base, const std::vector<std::u16string>& parts, size_t from) {
  // A path that exists as spelled is what the search below finds, in one
  // look instead of one for each folder on the way.
  fs::path spelled = base;
  for (size_t i = from; i < parts.size(); ++i) spelled /= ToUtf8(parts[i]);
  std::error_code missing;
  if (fs::exists(spelled, missing)) return spelled;
  // Once a part is missing, the later parts are appended as spelled, without listing folders.
  bool searching = true;
  for (size_t i = from; i < parts.size(); ++i) {
    std::string exact = ToUtf8(parts[i]);
    std::error_code ec;
    if (searching && !fs::exists(base / exact, ec)) {
      std::string found;
      if (fs::is_directory(base, ec)) {
        // The first entry that matches case-insensitively wins, so iteration order decides between
        // several matching names.
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
          std::string name = it->path().filename().string();
          if (SameFileName(FromUtf8(name), parts[i])) {
            found = name;
            break;
          }
        }
      }
      if (found.empty()) {
        searching = false;  // nothing below a missing folder can exist
        base /= exact;
      } else {
        base /= found;
      }
    } else {
      base /= exact;
    }
  }
  return base;
}

// Compares whole components: "/opt/app" is a prefix of "/opt/app/x" but not of "/opt/apple". On a
// match the remaining components go to rest.
bool StartsWithFolder(const fs::path& path, const fs::path& folder, fs::path* rest) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // trailing separator of the folder
    if (p == path.end() || *p != *f) return false;
  }
  fs::path r;
  for (; p != path.end(); ++p) r /= *p;
  if (rest) *rest = r;
  return true;
}

// Puts a backslash before each component, so "data/x.txt" becomes "\data\x.txt" and an empty path
// becomes an empty string.
CString Backslashed(const fs::path& relative) {
  CString out;
  for (const auto& part : relative) {
    if (part.empty()) continue;
    out += u'\\';
    out += CString(FromUtf8(part.string()));
  }
  return out;
}

}  // namespace

// Names are equal only when they have the same length and every unit folds to the same lower case.
bool SameFileName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// SUITE_DEVICE_ROOT wins. Otherwise the base is XDG_DATA_HOME, then HOME/.local/share, then
// /tmp/.local/share, each followed by fieldsuite/device.
fs::path DeviceRoot() {
  std::string root = Env("SUITE_DEVICE_ROOT");
  if (!root.empty()) return fs::path(root).lexically_normal();
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty()) {
    std::string home = Env("HOME");
    data = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
  }
  return fs::path(data) / "fieldsuite" / "device";
}

// SUITE_PROGRAM_DIR overrides. Otherwise this is the executable's folder, or the working directory
// if /proc/self/exe cannot be read.
fs::path ProgramFolder() {
  std::string dir = Env("SUITE_PROGRAM_DIR");
  if (!dir.empty()) return fs::path(dir).lexically_normal();
  fs::path exe = ExecutablePath();
  return exe.empty() ? fs::current_path() : exe.parent_path();
}

std::u16string ProgramName() {
  fs::path exe = ExecutablePath();
  std::string name = exe.empty() ? std::string("program") : exe.filename().string();
  return FromUtf8(name);
}

// Always ends in a backslash, e.g. "\Program Files\tool\" for an executable named tool.
CString ProgramFolderDevicePath() {
  return CString(u"\\") + kProgramFiles + u"\\" + CString(ProgramName()) + u"\\";
}

fs::path MapDevicePath(std::u16string_view path) {
  std::vector<std::u16string> parts = Components(path);
  // A leading '/' marks a host path, which only gets the case-insensitive lookup from the root.
  if (!path.empty() && path.front() == u'/') return Resolve(fs::path("/"), parts, 0);

  // "\Program Files\<program>\..." is the program folder.
  if (parts.size() >= 2 && SameFileName(parts[0], kProgramFiles) && SameFileName(parts[1], ProgramName())) {
    fs::path folder = ProgramFolder();
    // "<program>.exe" names the executable itself.
    if (parts.size() == 3 && SameFileName(parts[2], ProgramName() + u".exe")) return folder / ToUtf8(ProgramName());
    return Resolve(folder, parts, 2);
  }
  return Resolve(DeviceRoot(), parts, 0);
}

CString ToDevicePath(const fs::path& host) {
  fs::path p = host.lexically_normal();
  fs::path rest;
  if (StartsWithFolder(p, ProgramFolder().lexically_normal(), &rest)) {
    CString out = ProgramFolderDevicePath();
    // Drops the trailing backslash because Backslashed puts one before each part.
    out.Delete(out.GetLength() - 1);
    return out + Backslashed(rest);
  }
  if (StartsWithFolder(p, DeviceRoot(), &rest)) {
    CString out = Backslashed(rest);
    // The device root itself maps to "\".
    return out.IsEmpty() ? CString(u"\\") : out;
  }
  // A host path outside both folders comes back unchanged, only widened to UTF-16.
  return CString(FromUtf8(host.string()));
}

}  // namespace platform
