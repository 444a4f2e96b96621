// The registry file of the device root, read and walked through the
// registry calls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/Registry.h"

namespace {
// Enumerates up to 64 values and 64 subkeys per key, stopping at the first failing index, and
// recurses until depth 8, whose subkeys are not listed.
void Walk(HKEY key, int depth) {
  for (DWORD i = 0; i < 64; ++i) {
    char16_t name[256];
    // length counts characters and size counts bytes; the call overwrites both, so they are reset
    // for every index.
    DWORD length = 256, type = 0;
    BYTE value[512];
    DWORD size = sizeof value;
    if (RegEnumValue(key, i, name, &length, nullptr, &type, value, &size) != ERROR_SUCCESS) break;
  }
  for (DWORD i = 0; depth < 8 && i < 64; ++i) {
    char16_t name[256];
    DWORD length = 256;
    if (RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    // Each opened child is closed once its subtree has been walked.
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
      Walk(child, depth + 1);
      RegCloseKey(child);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string path = fuzz::WriteTemp("registry.dat", data, size);
  // The device root is set only on the first input, from that input's folder.
  static const bool rooted = [&] {
    setenv("SUITE_DEVICE_ROOT", path.substr(0, path.rfind('/')).c_str(), 1);
    return true;
  }();
  (void)rooted;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) Walk(root, 0);
  platform::GetProfileString(u"Settings", u"Language", u"");
  return 0;
}
