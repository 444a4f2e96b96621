// LoadLibrary over dlopen.
#include "platform/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/File.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Guards Modules() and the devicePath entries that the file-name resolver reads.
std::mutex& GLock() {
  static auto* object = new std::mutex;  // never destroyed: detached threads may use it during exit
  return *object;
}

// count is the number of LoadLibrary calls that returned this dlopen handle; the entry goes away
// when it drops to 0.
struct Loaded {
  CString devicePath;
  int count = 0;
};

std::map<void*, Loaded>& Modules() {
  static auto* m = new std::map<void*, Loaded>;
  return *m;
}

// True only for a regular file whose first four bytes are the ELF header signature.
bool IsElf(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  unsigned char magic[4] = {};
  size_t n = std::fread(magic, 1, 4, f);
  std::fclose(f);
  return n == 4 && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

// The file in folder whose name equals want, ignoring case.
fs::path FindInFolder(const fs::path& folder, const std::u16string& want) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (SameFileName(FromUtf8(entry.path().filename().string()), want)) return entry.path();
  }
  return {};
}

// For "Foo.dll" it tries "Foo.dll", then "Foo.so", then "libFoo.so", each matched without regard
// to case; the first one that is an ELF file wins.
fs::path ResolveIn(const fs::path& folder, const std::u16string& fileName) {
  std::u16string stem = fileName;
  auto dot = stem.rfind(u'.');
  if (dot != std::u16string::npos) stem.resize(dot);
  for (const std::u16string& candidate : {fileName, stem + u".so", u"lib" + stem + u".so"}) {
    fs::path p = FindInFolder(folder, candidate);
    if (!p.empty() && IsElf(p)) return p;
  }
  return {};
}

bool HasSeparator(std::u16string_view s) { return s.find_first_of(u"\\/") != std::u16string_view::npos; }

}  // namespace

// A name with a separator is resolved in its own mapped folder. A bare name is looked up in the
// program folder first, then in the mapped \Windows folder. The result is empty when nothing is
// found.
std::string ModuleHostPath(const char16_t* name) {
  if (!name || !*name) return {};
  std::u16string n(name);
  if (HasSeparator(n)) {
    fs::path host = MapDevicePath(n);
    fs::path found = ResolveIn(host.parent_path(), FromUtf8(host.filename().string()));
    return found.string();
  }
  for (const fs::path& folder : {ProgramFolder(), MapDevicePath(u"\\Windows")}) {
    fs::path found = ResolveIn(folder, n);
    if (!found.empty()) return found.string();
  }
  return {};
}

}  // namespace platform

using namespace platform;

HMODULE LoadLibrary(const char16_t* name) {
  std::string path = ModuleHostPath(name);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> g(GLock());
    Loaded& l = Modules()[handle];
    l.devicePath = ToDevicePath(path);
    ++l.count;
  }
  static std::once_flag resolver;
  // Installed on the first load, so module file names are resolved only once some library has been
  // loaded.
  std::call_once(resolver, [] {
    SetModuleFileNameResolver([](HMODULE m) -> CString {
      std::lock_guard<std::mutex> g(GLock());
      auto it = Modules().find(m);
      return it == Modules().end() ? CString() : it->second.devicePath;
    });
  });
  return reinterpret_cast<HMODULE>(handle);
}

// Calls dlclose once per call, matching one dlopen from LoadLibrary, and drops the entry when its
// count reaches 0.
BOOL FreeLibrary(HMODULE module) {
  void* handle = module;
  {
    std::lock_guard<std::mutex> g(GLock());
    auto it = Modules().find(handle);
    if (it == Modules().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second.count == 0) Modules().erase(it);
  }
  dlclose(handle);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, const char* exportName) {
  // Ordinals (values below 64 K) are not supported.
  if (!module || reinterpret_cast<std::uintptr_t>(exportName) < 0x10000) {
    SetLastError(module ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> g(GLock());
    // The main program's handle is accepted even though it never passes through LoadLibrary.
    if (!Modules().count(module) && module != GetModuleHandle(nullptr)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  // Clears any earlier dlerror state before the lookup.
  dlerror();
  void* symbol = dlsym(module, exportName);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

FARPROC GetProcAddress(HMODULE module, const char16_t* exportName) {
  if (reinterpret_cast<std::uintptr_t>(exportName) < 0x10000) return GetProcAddress(module, static_cast<const char*>(nullptr));
  return GetProcAddress(module, ToUtf8(exportName).c_str());
}

// A null name gives the main program. Other names are returned only when the library is already
// loaded through LoadLibrary; it is never loaded here.
HMODULE GetModuleHandle(const char16_t* name) {
  if (!name) {
    static void* self = dlopen(nullptr, RTLD_NOW);
    return reinterpret_cast<HMODULE>(self);
  }
  std::string path = ModuleHostPath(name);
  if (path.empty()) return nullptr;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  dlclose(handle);  // NOLOAD took a reference
  std::lock_guard<std::mutex> g(GLock());
  return Modules().count(handle) ? reinterpret_cast<HMODULE>(handle) : nullptr;
}
