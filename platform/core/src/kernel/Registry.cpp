// The registry in one text file of the device root.
//
// File format (UTF-8):
//   FieldSuite registry 1
//   [HKEY_LOCAL_MACHINE\Software\GPSControl]
//   "AutoPowerOffGPS"=dword:1
//   "name"=sz:"text with \" and \\ escaped"
//   "blob"=hex(3):0a0b0c
#include "platform/Registry.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Notifier.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Parse compares the first line with this text exactly, after dropping one trailing carriage
// return, and rejects any other first line as "unknown header". Save always writes it as the first
// line.
constexpr const char* kHeader = "FieldSuite registry 1";
// The file sits directly under DeviceRoot(). FilePath is worked out again on every call, so when
// the device root changes, the next Sync sees a different path and reloads.
constexpr const char* kFileName = "registry.dat";

// Lowers only ASCII A to Z, by adding 32. Any other character compares as written. For example,
// "GPSControl" and "gpscontrol" fold the same, but "É" and "é" do not.
std::u16string Fold(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

// data holds the bytes exactly as stored. For sz and expand_sz values these are the UTF-16LE units
// followed by a zero unit, as BytesOf builds them.
struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// values keep the order they were added in, and RegEnumValue indexes follow that order. subkeys
// are ordered by folded name, so enumeration and the written file list them by lowercased name.
// The stored name keeps the spelling used when the key was first made.
struct Key {
  std::u16string name;
  std::vector<Value> values;
  std::map<std::u16string, std::unique_ptr<Key>> subkeys;  // by folded name

  // Folds every name on each call and returns the first match. Parse and RegSetValueEx replace a
  // match in place instead of appending, so a key holds one value per folded name.
  Value* FindValue(std::u16string_view n) {
    auto f = Fold(n);
    for (auto& v : values)
      if (Fold(v.name) == f) return &v;
    return nullptr;
  }
  Key* Sub(std::u16string_view n) {
    auto it = subkeys.find(Fold(n));
    return it == subkeys.end() ? nullptr : it->second.get();
  }
  // subkeys[f] inserts an empty slot when the name is new, so created is read before the slot is
  // filled. For example, MakeSub("Foo") followed by MakeSub("FOO") returns the same key; its name
  // stays "Foo" and the second call reports created false.
  Key* MakeSub(std::u16string_view n, bool* created = nullptr) {
    auto f = Fold(n);
    auto& slot = subkeys[f];
    if (created) *created = !slot;
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = std::u16string(n);
    }
    return slot.get();
  }
};

struct RootName {
  ULONG_PTR value;
  const char* name;
};
// IsRoot and Resolve compare handle values with these. Save writes the roots in this order. Parse
// matches the names without regard to ASCII case.
const RootName kRoots[] = {{0x80000000u, "HKEY_CLASSES_ROOT"},
                           {0x80000001u, "HKEY_CURRENT_USER"},
                           {0x80000002u, "HKEY_LOCAL_MACHINE"},
                           {0x80000003u, "HKEY_USERS"}};

// Records the root and the chain of names rather than a pointer. Sync rebuilds every tree on
// reload, so each call resolves the handle again. A handle whose key is gone, or missing from the
// reloaded file, then resolves to null.
struct OpenKey {
  ULONG_PTR root;
  std::vector<std::u16string> path;
};

// Every member is read and written only while lock is held. Each exported call takes the lock,
// then calls Sync before touching the trees.
struct State {
  std::mutex lock;
  std::map<ULONG_PTR, Key> roots;
  std::unordered_map<ULONG_PTR, OpenKey> handles;
  // NewHandle counts up from here in steps of 4 and never reuses a number.
  ULONG_PTR nextHandle = 0x1000;
  // loadedPath, loadedStat and loaded record which file, and which version of it, the trees
  // reflect. Clearing loadedPath forces the next Sync to read the file again.
  std::string loadedPath;
  struct stat loadedStat {};
  bool loaded = false;
  // The text RegistryProblem returns. It is cleared each time the file is read again.
  std::string problem;
  // The files set aside since the user was last told, in order; each stays
  // until it is told, whatever is read meanwhile.
  std::vector<RegistrySetAside> setAside;
  // A damaged file that could not be set aside, as it was found: it is read
  // as an empty registry and never written over, and told once.
  std::string unkeptPath;
  // The stat of the damaged file when it was found. Once the file is changed or replaced this no
  // longer matches, and it is treated as a new file.
  struct stat unkeptStat {};
  std::string unkeptProblem;
  std::u16string company;
  std::u16string application;
};
// Allocated once on first use and never deleted, so no destructor runs for it when the program
// exits.
State& S() {
  static auto* s = new State;
  return *s;
}

// Drops every subkey and value and recreates the root keys from kRoots with their names. Opened
// handles resolve to null until a reload brings their keys back.
void ResetRoots(State& s) {
  s.roots.clear();
  for (const auto& r : kRoots) s.roots[r.value].name = FromUtf8(r.name);
}

bool IsRoot(ULONG_PTR v) {
  for (const auto& r : kRoots)
    if (r.value == v) return true;
  return false;
}

// Both backslash and slash separate parts, and empty parts are dropped. For example, "A\\\\B/"
// gives {"A","B"}. A null or empty string gives no parts, which callers take to mean the key
// itself.
std::vector<std::u16string> SplitPath(const char16_t* sub) {
  std::vector<std::u16string> parts;
  if (!sub) return parts;
  std::u16string cur;
  for (const char16_t* p = sub; *p; ++p) {
    if (*p == u'\\' || *p == u'/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// --- text form ---

std::string Quote(std::u16string_view text) {
  // Works on UTF-8 bytes. A quote or backslash is prefixed with a backslash. Bytes below 0x20
  // become \xNN, so a newline becomes \x0a. Bytes from 0x80 up pass through, which keeps
  // multi-byte characters intact. Every value therefore stays on one line, which Parse needs
  // because it reads line by line.
  std::string u = ToUtf8(text);
  std::string out = "\"";
  for (unsigned char c : u) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Reads a quoted string at pos; false when malformed.
bool Unquote(const std::string& line, size_t& pos, std::u16string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  std::string u;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      out = FromUtf8(u);
      return true;
    }
    if (c == '\\') {
      if (++pos >= line.size()) return false;
      char e = line[pos];
      if (e == 'x') {
        // The two hex digits sit at pos+1 and pos+2, and a closing quote must still follow them. A
        // line that ends right after the digits therefore fails here.
        if (pos + 2 >= line.size()) return false;
        unsigned v = 0;
        if (std::sscanf(line.substr(pos + 1, 2).c_str(), "%2x", &v) != 1) return false;
        u += static_cast<char>(v);
        pos += 2;
      } else if (e == '"' || e == '\\') {
        u += e;
      } else {
        return false;
      }
    } else {
      u += c;
    }
  }
  return false;
}

// True only for sz or expand_sz data that is whole UTF-16LE units with exactly one zero unit, the
// last one. For example, "ab" stored as 61 00 62 00 00 00 gives n=3 with a zero only at i=2. An
// embedded zero, a missing terminator or an odd size sends WriteKey to the hex form, so those
// bytes come back unchanged.
bool IsPlainString(const Value& v) {
  if ((v.type != REG_SZ && v.type != REG_EXPAND_SZ) || v.data.size() < 2 || v.data.size() % 2) return false;
  size_t n = v.data.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = static_cast<char16_t>(v.data[2 * i] | (v.data[2 * i + 1] << 8));
    if ((c == 0) != (i == n - 1)) return false;
  }
  return true;
}

// Stops at the first zero unit or at the end of the data. An odd trailing byte is ignored.
std::u16string StringOf(const std::vector<BYTE>& data) {
  std::u16string s;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    s += c;
  }
  return s;
}

// Writes each unit low byte first and adds one zero unit; for example, "A" becomes 41 00 00 00.
// That is the shape IsPlainString accepts, so strings stored this way are written back as sz.
std::vector<BYTE> BytesOf(std::u16string_view s) {
  std::vector<BYTE> d;
  for (char16_t c : s) {
    d.push_back(static_cast<BYTE>(c & 0xff));
    d.push_back(static_cast<BYTE>(c >> 8));
  }
  d.push_back(0);
  d.push_back(0);
  return d;
}

// Writes depth first, with each key's header before its values and subkeys in folded-name order. A
// header is written even for a key without values, so empty keys survive: Parse recreates them
// from the header through MakeSub.
void WriteKey(std::ostream& out, const Key& key, const std::string& path) {
  out << "[" << path << "]\n";
  for (const auto& v : key.values) {
    out << Quote(v.name) << "=";
    // Only data of exactly 4 bytes is written as dword. The bytes are copied in host order, and
    // ParseValue copies them back the same way.
    if (v.type == REG_DWORD && v.data.size() == 4) {
      DWORD d;
      std::memcpy(&d, v.data.data(), 4);
      out << "dword:" << d;
    } else if (IsPlainString(v)) {
      out << (v.type == REG_SZ ? "sz:" : "expand_sz:") << Quote(StringOf(v.data));
    } else {
      // The type is written in decimal and the data as lowercase byte pairs. Data with no bytes
      // leaves nothing after the colon, which ParseValue accepts.
      out << "hex(" << v.type << "):";
      char buf[4];
      for (BYTE b : v.data) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out << buf;
      }
    }
    out << "\n";
  }
  for (const auto& [folded, sub] : key.subkeys) WriteKey(out, *sub, path + "\\" + ToUtf8(sub->name));
}

// Expects a quoted name, then '=', then one of the forms dword, sz, expand_sz or hex. v must
// arrive empty, because the hex form appends to data.
bool ParseValue(const std::string& line, Value& v) {
  size_t pos = 0;
  if (!Unquote(line, pos, v.name)) return false;
  if (pos >= line.size() || line[pos] != '=') return false;
  std::string rest = line.substr(pos + 1);
  if (rest.rfind("dword:", 0) == 0) {
    std::string num = rest.substr(6);
    // At most 10 decimal digits, then a range check. For example, "dword:4294967296" has 10 digits
    // but is rejected by the check below.
    if (num.empty() || num.size() > 10 || num.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long d = std::stoull(num);
    if (d > 0xffffffffull) return false;
    DWORD dw = static_cast<DWORD>(d);
    v.type = REG_DWORD;
    v.data.resize(4);
    std::memcpy(v.data.data(), &dw, 4);
    return true;
  }
  for (auto [prefix, type] : {std::pair<const char*, DWORD>{"sz:", REG_SZ}, {"expand_sz:", REG_EXPAND_SZ}}) {
    if (rest.rfind(prefix, 0) == 0) {
      size_t p = std::strlen(prefix);
      std::u16string text;
      // The quoted text must run to the end of the line. Anything after the closing quote makes
      // the line bad.
      if (!Unquote(rest, p, text) || p != rest.size()) return false;
      v.type = type;
      v.data = BytesOf(text);
      return true;
    }
  }
  if (rest.rfind("hex(", 0) == 0) {
    size_t close = rest.find("):");
    if (close == std::string::npos) return false;
    std::string t = rest.substr(4, close - 4);
    // The type is decimal, taken from between "hex(" and the first "):". The data that follows
    // must be an even count of hex digits in either case.
    if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    v.type = static_cast<DWORD>(std::stoull(t));
    std::string hex = rest.substr(close + 2);
    if (hex.size() % 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    for (size_t i = 0; i < hex.size(); i += 2) v.data.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return true;
  }
  return false;
}

// Fills s.roots from the text; false (with a reason) when it is damaged.
bool Parse(State& s, std::istream& in, std::string& why) {
  std::string line;
  if (!std::getline(in, line)) {
    why = "empty file";
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kHeader) {
    why = "unknown header";
    return false;
  }
  Key* current = nullptr;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        why = "line " + std::to_string(number) + ": unterminated key";
        return false;
      }
      // For example, "[HKEY_LOCAL_MACHINE\Software\GPSControl]" gives the parts
      // HKEY_LOCAL_MACHINE, Software and GPSControl. The first part must name a root, and the rest
      // are created beneath it.
      auto parts = SplitPath(FromUtf8(line.substr(1, line.size() - 2)).c_str());
      current = nullptr;
      if (!parts.empty()) {
        for (const auto& r : kRoots)
          if (Fold(parts[0]) == Fold(FromUtf8(r.name))) current = &s.roots[r.value];
      }
      if (!current) {
        why = "line " + std::to_string(number) + ": unknown root";
        return false;
      }
      for (size_t i = 1; i < parts.size(); ++i) current = current->MakeSub(parts[i]);
      continue;
    }
    Value v;
    // A value line before any key line has no current key and is reported as a bad value.
    if (!current || !ParseValue(line, v)) {
      why = "line " + std::to_string(number) + ": bad value";
      return false;
    }
    if (Value* old = current->FindValue(v.name))
      *old = std::move(v);
    else
      current->values.push_back(std::move(v));
  }
  return true;
}

fs::path FilePath() { return DeviceRoot() / kFileName; }

// Compares identity (inode and device) together with size and nanosecond modification time. A file
// replaced by rename has a new inode, so it differs even when its size and time match.
bool SameStat(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The file in place is the damaged one that could not be kept.
bool Unkept(const State& s, const fs::path& path) {
  struct stat st {};
  return !s.unkeptPath.empty() && s.unkeptPath == path.string() && stat(path.c_str(), &st) == 0 &&
         SameStat(st, s.unkeptStat);
}

// Writes a temporary file and renames it over the real one, so a reader sees either the old file
// or the new one whole. On failure the temporary file is removed and the trees in memory are left
// as they are; Changed decides what happens to them.
bool Save(State& s) {
  fs::path path = FilePath();
  if (Unkept(s, path)) return false;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  // A per-process name, for example "registry.dat.tmp1234", so two processes saving at once do not
  // write the same temporary file.
  tmp += ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << kHeader << "\n";
    for (const auto& r : kRoots) {
      const Key& root = s.roots[r.value];
      // Roots with nothing in them are skipped. A file holding only the header loads as an empty
      // registry.
      if (root.values.empty() && root.subkeys.empty()) continue;
      WriteKey(out, root, r.name);
    }
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  // Recording the new file's stat keeps this process's own write from triggering a reload on the
  // next Sync.
  s.loadedPath = path.string();
  s.loaded = stat(path.c_str(), &s.loadedStat) == 0;
  return true;
}

// Moves the damaged file to the first free name of "registry.dat.damaged",
// "registry.dat.damaged.1", ...: a copy kept for the user is never replaced,
// not even by another program setting a file aside at the same moment. The
// name kept in *kept; false with the error when the file could not be moved.
bool SetAside(const fs::path& path, fs::path& kept, std::error_code& ec) {
  // Tries ".damaged", then ".damaged.1", ".damaged.2" and so on, up to 1000 names. kept is left
  // holding the last name tried, which Sync puts in its message. After the loop, EEXIST is
  // reported as file_exists and any other errno as that error.
  constexpr int kMostCopies = 1000;
  for (int n = 0; n < kMostCopies; ++n) {
    kept = path.string() + ".damaged" + (n ? "." + std::to_string(n) : std::string());
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    // Only a missing or unsupported rename falls back to linking. Any other error stops the
    // search.
    if (errno != EINVAL && errno != ENOSYS) break;
    // A file system without that rename: a second link, which also never
    // replaces, then the old name goes.
    if (link(path.c_str(), kept.c_str()) == 0) {
      // Once the link succeeds the data already has its new name. Removing the old name is what
      // leaves the place empty.
      unlink(path.c_str());
      return true;
    }
    if (errno == EEXIST) continue;
    break;
  }
  ec = errno == EEXIST ? std::make_error_code(std::errc::file_exists) : std::error_code(errno, std::generic_category());
  return false;
}

// Brings the registry in memory up to date with the file (another process,
// another device root).
void Sync(State& s) {
  // Tries at most three times. If every attempt sees the file change under it, loadedPath stays
  // cleared with empty trees, and the next call tries again.
  fs::path path = FilePath();
  // Another program may set the same damaged file aside and write the empty
  // registry while this one reads it: what is set aside is the file read,
  // else the file is read again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat st {};
    bool exists = stat(path.c_str(), &st) == 0;
    // Nothing to do when the path is the same and the file is the version already read, or when it
    // is still missing and was missing before.
    if (s.loadedPath == path.string() && ((exists && s.loaded && SameStat(st, s.loadedStat)) || (!exists && !s.loaded)))
      return;
    ResetRoots(s);
    s.loadedPath = path.string();
    s.loaded = false;
    s.problem.clear();
    // A missing file gives an empty registry with loaded false. Nothing is written until a change
    // is saved.
    if (!exists) return;
    std::ifstream in(path, std::ios::binary);
    std::string why;
    if (in && Parse(s, in, why)) {
      s.loaded = true;
      s.loadedStat = st;
      return;
    }
    if (why.empty()) why = "cannot be read";
    // Throws away anything Parse built before it failed.
    ResetRoots(s);
    struct stat now {};
    // The set-aside and the empty registry must apply to the file that was actually read. If
    // another program replaced or moved it meanwhile, the loop reads whatever is there now.
    if (stat(path.c_str(), &now) != 0 || !SameStat(now, st)) {
      s.loadedPath.clear();
      continue;
    }
    // The same damaged file seen again: its message is reused and no new record is queued, so the
    // user is told only once.
    if (s.unkeptPath == path.string() && SameStat(st, s.unkeptStat)) {
      // Tried and told already: a refused change only reads it again.
      s.problem = s.unkeptProblem;
      s.loaded = true;
      s.loadedStat = st;
      return;
    }
    fs::path kept;
    std::error_code ec;
    const bool moved = SetAside(path, kept, ec);
    // The file vanished before it could be moved, for example because another program set it aside
    // first. The loop reads again.
    if (!moved && ec == std::errc::no_such_file_or_directory) {
      s.loadedPath.clear();
      continue;
    }
    s.problem =
        "registry file " + path.string() + " is damaged (" + why + "); " +
        (moved ? "kept as " + kept.string() + " and replaced by an empty registry"
               : "could not be kept as " + kept.string() + " (" + ec.message() +
                     "), read as an empty registry and left as it is; changes are not saved");
    std::cerr << s.problem << std::endl;
    s.setAside.push_back(RegistrySetAside{path.string(), why, kept.string(), moved ? "" : ec.message()});
    if (moved) {
      // The trees are empty here, so this writes an empty registry in the damaged file's place.
      Save(s);
    } else {
      // Not kept, so not replaced either: read as empty until it changes.
      s.unkeptPath = path.string();
      s.unkeptStat = st;
      s.unkeptProblem = s.problem;
      // Marking the unkept file as loaded, with its stat, makes later Syncs return early until the
      // file changes.
      s.loaded = true;
      s.loadedStat = st;
    }
    return;
  }
}

// The key behind a handle (root or opened), null when invalid or deleted.
Key* Resolve(State& s, HKEY h) {
  // Root handles always resolve. Opened handles walk their stored names from the root on every
  // call, so a key that has been deleted or reloaded away gives null, and callers return
  // ERROR_INVALID_HANDLE.
  ULONG_PTR v = reinterpret_cast<ULONG_PTR>(h);
  if (IsRoot(v)) return &s.roots[v];
  auto it = s.handles.find(v);
  if (it == s.handles.end()) return nullptr;
  Key* k = &s.roots[it->second.root];
  for (const auto& p : it->second.path) {
    k = k->Sub(p);
    if (!k) return nullptr;
  }
  return k;
}

// Copies the stored chain of names, so a new handle can extend it without changing the one it came
// from.
bool HandlePath(State& s, HKEY h, OpenKey& out) {
  ULONG_PTR v = reinterpret_cast<ULONG_PTR>(h);
  if (IsRoot(v)) {
    out = OpenKey{v, {}};
    return true;
  }
  auto it = s.handles.find(v);
  if (it == s.handles.end()) return false;
  out = it->second;
  return true;
}

// Handles stay in the table until RegCloseKey. Opening the same key twice gives two different
// numbers.
HKEY NewHandle(State& s, OpenKey key) {
  ULONG_PTR v = s.nextHandle;
  s.nextHandle += 4;
  s.handles.emplace(v, std::move(key));
  return reinterpret_cast<HKEY>(v);
}

// A change that could not be saved is undone: the next call reads the file
// again, so memory never holds what the file does not.
LONG Changed(State& s) {
  // Clearing loadedPath makes the next Sync reload the file and drop the unsaved change. This
  // includes the unkept damaged file, which Save always refuses.
  if (Save(s)) return ERROR_SUCCESS;
  s.loadedPath.clear();
  return ERROR_WRITE_FAULT;
}

// With company C, application A and section S this gives Software\C\A\S. Without a company it is
// Software\A\S, and A falls back to ProgramName() when no application name is set.
std::u16string ProfileKeyPath(State& s, const char16_t* section) {
  std::u16string app = s.application.empty() ? ProgramName() : s.application;
  std::u16string path = u"Software\\";
  if (!s.company.empty()) path += s.company + u"\\";
  path += app;
  if (section && *section) path += u"\\" + std::u16string(section);
  return path;
}

}  // namespace

std::string RegistryProblem() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  // Syncs first, so the text describes the file as it is now.
  Sync(s);
  return s.problem;
}

std::string RegistryFilePath() { return FilePath().string(); }

std::vector<RegistrySetAside> TakeRegistrySetAsides() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  // Only the registry in use now: another device root's file is not this one.
  std::vector<RegistrySetAside> current;
  for (auto& aside : s.setAside)
    if (aside.file == s.loadedPath) current.push_back(std::move(aside));
  s.setAside.clear();
  return current;
}

bool ReportRegistrySetAside(HWND owner) {
  // The records are taken out before the box is shown, so each set-aside is reported once, even if
  // the user never sees the box.
  const std::vector<RegistrySetAside> asides = TakeRegistrySetAsides();
  if (asides.empty()) return false;
  // One box, a sentence for each copy kept. Shown outside the registry's
  // lock: the box runs the caller's loop, in which anything may read the
  // registry.
  std::u16string text;
  for (const RegistrySetAside& aside : asides) {
    if (!text.empty()) text += u"\n";
    text += u"注册表文件“" + FromUtf8(aside.file) + u"”无法读取（" + FromUtf8(aside.why) + u"），";
    // Only the file name of the kept copy is shown, not its folder. aside.error being empty means
    // the copy exists.
    const std::u16string kept = FromUtf8(fs::path(aside.kept).filename().string());
    if (aside.error.empty())
      text += u"原文件已保留为“" + kept + u"”，现使用空注册表。";
    else
      text += u"也无法保留为“" + kept + u"”（" + FromUtf8(aside.error) + u"），原文件未改动；现使用空注册表，更改不会保存。";
  }
  MessageBox(owner, text.c_str(), u"警告！", MB_OK | MB_ICONWARNING);
  return true;
}

}  // namespace platform

using namespace platform;

// Creates every missing level and saves only if something was made. When that save fails, no
// handle is returned and the change is undone. An empty subKey gives a new handle to the same key,
// reported as an existing key.
LONG RegCreateKeyEx(HKEY key, const char16_t* subKey, DWORD, char16_t*, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                    PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  OpenKey base;
  Key* k = Resolve(s, key);
  if (!k || !HandlePath(s, key, base)) return ERROR_INVALID_HANDLE;
  bool anyCreated = false;
  for (const auto& part : SplitPath(subKey)) {
    bool created = false;
    k = k->MakeSub(part, &created);
    anyCreated = anyCreated || created;
    base.path.push_back(part);
  }
  if (disposition) *disposition = anyCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  if (anyCreated) {
    LONG r = Changed(s);
    if (r != ERROR_SUCCESS) return r;
  }
  *result = NewHandle(s, std::move(base));
  return ERROR_SUCCESS;
}

// Only walks existing keys and never saves. The first missing level gives ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyEx(HKEY key, const char16_t* subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  OpenKey base;
  Key* k = Resolve(s, key);
  if (!k || !HandlePath(s, key, base)) return ERROR_INVALID_HANDLE;
  for (const auto& part : SplitPath(subKey)) {
    k = k->Sub(part);
    if (!k) return ERROR_FILE_NOT_FOUND;
    base.path.push_back(part);
  }
  *result = NewHandle(s, std::move(base));
  return ERROR_SUCCESS;
}

// A null name means the value with an empty name. A null data with a size pointer asks for the
// size only. For example, a three-character sz value needs 8 bytes; with *dataSize of 6 the call
// returns ERROR_MORE_DATA and sets *dataSize to 8.
LONG RegQueryValueEx(HKEY key, const char16_t* name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  Value* v = k->FindValue(name ? name : u"");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  DWORD size = static_cast<DWORD>(v->data.size());
  if (!dataSize) return ERROR_SUCCESS;
  if (!data) {
    *dataSize = size;
    return ERROR_SUCCESS;
  }
  if (*dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  if (size) std::memcpy(data, v->data.data(), size);
  *dataSize = size;
  return ERROR_SUCCESS;
}

// An existing value of the same folded name is changed in place, keeping its position and the
// spelling of its name. Otherwise the value is appended. Every call saves.
LONG RegSetValueEx(HKEY key, const char16_t* name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  Value v;
  v.name = name ? name : u"";
  v.type = type;
  if (dataSize) v.data.assign(data, data + dataSize);
  if (Value* old = k->FindValue(v.name)) {
    old->type = v.type;
    old->data = std::move(v.data);
  } else {
    k->values.push_back(std::move(v));
  }
  return Changed(s);
}

// index counts subkeys in folded-name order. *nameLength is in characters and must leave room for
// the terminator: "Software" needs at least 9. When it is too small, nothing is written and
// *nameLength is left unchanged.
LONG RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, LPDWORD nameLength, LPDWORD, char16_t* keyClass,
                  LPDWORD classLength, PFILETIME lastWrite) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  const std::u16string& n = it->second->name;
  if (*nameLength <= n.size()) return ERROR_MORE_DATA;
  std::copy(n.begin(), n.end(), name);
  name[n.size()] = 0;
  *nameLength = static_cast<DWORD>(n.size());
  if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
  if (classLength) *classLength = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

// index counts values in the order they were added, and deleting a value shifts the later indexes
// down. Both sizes are checked before anything is written, so on ERROR_MORE_DATA only *dataSize
// may have been set.
LONG RegEnumValue(HKEY key, DWORD index, char16_t* name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
  if (!name || !nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  if (*nameLength <= v.name.size()) return ERROR_MORE_DATA;
  DWORD size = static_cast<DWORD>(v.data.size());
  if (data && *dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  std::copy(v.name.begin(), v.name.end(), name);
  name[v.name.size()] = 0;
  *nameLength = static_cast<DWORD>(v.name.size());
  if (type) *type = v.type;
  if (data && size) std::memcpy(data, v.data.data(), size);
  if (dataSize) *dataSize = size;
  return ERROR_SUCCESS;
}

// Name lengths are in characters and data lengths in bytes, neither counting a terminator. The
// class is always empty and the time always zero.
LONG RegQueryInfoKey(HKEY key, char16_t* keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptor, PFILETIME lastWrite) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  DWORD longestKey = 0, longestName = 0, longestData = 0;
  for (const auto& [folded, sub] : k->subkeys) longestKey = std::max(longestKey, static_cast<DWORD>(sub->name.size()));
  for (const Value& v : k->values) {
    longestName = std::max(longestName, static_cast<DWORD>(v.name.size()));
    longestData = std::max(longestData, static_cast<DWORD>(v.data.size()));
  }
  if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
  if (classLength) *classLength = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(k->subkeys.size());
  if (maxSubKeyLength) *maxSubKeyLength = longestKey;
  if (maxClassLength) *maxClassLength = 0;
  if (values) *values = static_cast<DWORD>(k->values.size());
  if (maxValueNameLength) *maxValueNameLength = longestName;
  if (maxValueLength) *maxValueLength = longestData;
  if (securityDescriptor) *securityDescriptor = 0;
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

// An empty path is refused, so a handle cannot delete its own key. The named key goes together
// with everything beneath it, and handles into it resolve to null from then on.
LONG RegDeleteKey(HKEY key, const char16_t* subKey) {
  auto parts = SplitPath(subKey);
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    k = k->Sub(parts[i]);
    if (!k) return ERROR_FILE_NOT_FOUND;
  }
  if (k->subkeys.erase(Fold(parts.back())) == 0) return ERROR_FILE_NOT_FOUND;
  return Changed(s);
}

LONG RegDeleteValue(HKEY key, const char16_t* name) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  Sync(s);
  Key* k = Resolve(s, key);
  if (!k) return ERROR_INVALID_HANDLE;
  auto f = Fold(name ? name : u"");
  // Removes every value whose folded name matches.
  auto n = std::erase_if(k->values, [&](const Value& v) { return Fold(v.name) == f; });
  if (n == 0) return ERROR_FILE_NOT_FOUND;
  return Changed(s);
}

// Roots are never in the handle table, so closing one succeeds without removing anything. No Sync
// is needed, because handles do not depend on the file.
LONG RegCloseKey(HKEY key) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (IsRoot(reinterpret_cast<ULONG_PTR>(key))) return ERROR_SUCCESS;
  return s.handles.erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Every change is already saved by Changed, so this only checks the handle against the trees as
// they stand, without a Sync.
LONG RegFlushKey(HKEY key) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return Resolve(s, key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace platform {

void SetRegistryKey(const char16_t* company) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  s.company = company ? company : u"";
}

void SetProfileApplicationName(const char16_t* application) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  s.application = application ? application : u"";
}

// Takes the lock only to build the path and releases it before callers use the Reg functions.
// Those take the same std::mutex, and locking it twice in one thread is not allowed.
static std::u16string ProfilePath(const char16_t* section) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return ProfileKeyPath(s, section);
}

// Returns the default for a null entry or a missing key. Only REG_SZ values are read. The buffer
// has two zero bytes past the reported size, so StringOf finds a terminator even when the stored
// data has none.
CString GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* defaultValue) {
  CString fallback(defaultValue ? defaultValue : u"");
  HKEY key;
  if (!entry || RegOpenKeyEx(HKEY_CURRENT_USER, ProfilePath(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return fallback;
  DWORD type = 0, size = 0;
  CString result = fallback;
  if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    std::vector<BYTE> data(size + 2, 0);
    if (RegQueryValueEx(key, entry, nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
      result = CString(StringOf(data));
  }
  RegCloseKey(key);
  return result;
}

// A null section fails. A null entry deletes the section's key with all beneath it, and a missing
// key still counts as success. A null value deletes the entry, but the key path is created and
// saved first. Any other value is stored as REG_SZ with its terminator.
BOOL WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value) {
  if (!section) return FALSE;
  if (!entry) {
    // The whole section goes.
    LONG r = RegDeleteKey(HKEY_CURRENT_USER, ProfilePath(section).c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
  }
  HKEY key;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, ProfilePath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return FALSE;
  LONG r;
  if (!value) {
    r = RegDeleteValue(key, entry);
    if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
  } else {
    auto bytes = BytesOf(value);
    r = RegSetValueEx(key, entry, 0, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

// Needs a REG_DWORD value of exactly 4 bytes. A longer one fails with ERROR_MORE_DATA, and any
// failure returns the default cast to UINT, so -1 becomes 0xFFFFFFFF.
UINT GetProfileInt(const char16_t* section, const char16_t* entry, int defaultValue) {
  HKEY key;
  if (!entry || RegOpenKeyEx(HKEY_CURRENT_USER, ProfilePath(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return static_cast<UINT>(defaultValue);
  DWORD type = 0, value = 0, size = sizeof value;
  LONG r = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return static_cast<UINT>(defaultValue);
  return value;
}

// A negative value is stored as its unsigned 32-bit form; for example, -1 is written as
// dword:4294967295.
BOOL WriteProfileInt(const char16_t* section, const char16_t* entry, int value) {
  if (!section || !entry) return FALSE;
  HKEY key;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, ProfilePath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return FALSE;
  DWORD v = static_cast<DWORD>(value);
  LONG r = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

}  // namespace platform
