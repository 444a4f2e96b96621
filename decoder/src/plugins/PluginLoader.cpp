// Loading of the decoder plug-ins beside the host program: files named
// "EDe*R.so", "libEDe*R.so" or "EDe*R.DLL" (any case) that are ELF modules
// and export JudgementType. The first plug-in of a TypeId stays; each loaded
// library is freed exactly once, by the handle the decoder got.
#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GnssDecoder.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Module.h"

namespace {

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

bool IsPluginName(const std::string& name) {
  std::string stem;
  if (EndsWithNoCase(name, ".so")) stem = name.substr(0, name.size() - 3);
  else if (EndsWithNoCase(name, ".dll")) stem = name.substr(0, name.size() - 4);
  else return false;
  if (EndsWithNoCase(name, ".so") && stem.size() > 3 && strncasecmp(stem.c_str(), "lib", 3) == 0) stem = stem.substr(3);
  return stem.size() >= 4 && strncasecmp(stem.c_str(), "EDe", 3) == 0 && (stem.back() == 'R' || stem.back() == 'r');
}

bool IsElf(const std::filesystem::path& p) {
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  unsigned char magic[4] = {};
  size_t n = std::fread(magic, 1, 4, f);
  std::fclose(f);
  return n == 4 && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

}  // namespace

void CGnssDecoder::LoadPlugins() {
  namespace fs = std::filesystem;
  std::filesystem::path folder = platform::MapDevicePath(m_hostPath).parent_path();
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (!IsPluginName(entry.path().filename().string())) continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    if (!IsElf(file)) continue;
    HMODULE module = LoadLibrary(platform::FromUtf8(file.string()).c_str());
    if (!module) continue;
    auto judge = reinterpret_cast<PFN_JudgementType>(GetProcAddress(module, "JudgementType"));
    if (!judge) {
      FreeLibrary(module);
      continue;
    }
    // A fresh descriptor for every plug-in, so that none inherits another's fields.
    std::memset(&m_scratch, 0, sizeof m_scratch);
    judge(&m_scratch);
    if (m_plugins.count(m_scratch.TypeId)) {
      if (m_scratch.UserData && m_scratch.Release) m_scratch.Release(m_scratch.UserData);
      FreeLibrary(module);
      continue;
    }
    m_plugins.emplace(m_scratch.TypeId, m_scratch);
    m_pluginModules.emplace(m_scratch.TypeId, module);
  }
}

void CGnssDecoder::UnloadPlugins() {
  for (auto& [id, desc] : m_plugins) {
    if (desc.UserData && desc.Release) desc.Release(desc.UserData);
  }
  m_plugins.clear();
  for (auto& [id, module] : m_pluginModules) FreeLibrary(static_cast<HMODULE>(module));
  m_pluginModules.clear();
}
