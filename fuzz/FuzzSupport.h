// Helpers shared by the fuzz harnesses.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CString.h"

namespace fuzz {

// A file of this process in the temporary folder, rewritten with each input,
// for the readers that take a path.
inline std::string WriteTemp(const char* name, const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/suite_fuzz_" + std::to_string(getpid());
  }();
  static bool made = [] {
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
  }();
  (void)made;
  const std::string path = dir + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

inline CString PathText(const std::string& path) { return CString::FromUtf8(path); }

}  // namespace fuzz
