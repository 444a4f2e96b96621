// Helpers shared by the fuzz harnesses.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/CString.h"

namespace fuzz {

namespace detail {
// The folders of this process in the temporary folder, both removed with
// everything in them when the process ends: "suite_fuzz_<pid>", emptied
// for each input, and "suite_fuzz_<pid>_run", kept for the whole run.
// Their names outlive every static (the removal runs at exit).
inline const std::string& Folder(bool run) {
  static const std::string& input = *new std::string([] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/suite_fuzz_" + std::to_string(getpid());
  }());
  static const std::string& whole = *new std::string(input + "_run");
  static const bool made = [] {
    std::error_code ec;
    std::filesystem::create_directories(input, ec);
    std::filesystem::create_directories(whole, ec);
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(Folder(false), e);
      std::filesystem::remove_all(Folder(true), e);
    });
    return true;
  }();
  (void)made;
  return run ? whole : input;
}
}  // namespace detail

// The folder of what a harness keeps for its whole run (program folders,
// a survey file to export from).
inline const std::string& RunFolder() { return detail::Folder(true); }

// Empties the folder WriteTemp writes into, so that nothing one input left
// behind (set-aside copies, caches, extracted tiles) changes how the next one
// reads; its path. Every harness that writes there calls it first.
inline std::string FreshTempFolder() {
  const std::string& dir = detail::Folder(false);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
  // Made again should an input have removed the folder itself.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// A file of this process in the temporary folder, rewritten with each input,
// for the readers that take a path.
inline std::string WriteTemp(const char* name, const uint8_t* data, size_t size) {
  const std::string path = detail::Folder(false) + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

inline CString PathText(const std::string& path) { return CString::FromUtf8(path); }

}  // namespace fuzz
