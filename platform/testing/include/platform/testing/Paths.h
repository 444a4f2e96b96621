// Where tests find the project's source tree and the shared receiver data.
#pragma once

#include <filesystem>
#include <string>

namespace platform::testing {

inline std::filesystem::path SourceDir() { return SUITE_SOURCE_DIR; }

// The recorded receiver logs and drawings (../shared/data beside the
// project; the environment variable SUITE_SHARED_DATA points elsewhere).
// The folder may be absent: a test checks what it reads with REQUIRE_DATA
// (platform/testing/Missing.h), which names the path it looked for.
std::filesystem::path SharedData();

// The build folder the running test program belongs to (the folder above
// it that holds CMakeCache.txt); the programs and their "<program>-res"
// resource folders are in its bin/.
std::filesystem::path BuildDir();
inline std::filesystem::path BuiltProgramDir() { return BuildDir() / "bin"; }

// True when a command-line peer is on PATH (the system's folders first).
bool HaveProgram(const std::string& name);

// Runs a shell command with the system's folders first on PATH (the
// Debian python3 with numpy, not a private one); returns its standard
// output, exit code in *status.
std::string RunCommand(const std::string& command, int* status = nullptr);

// A fresh, empty temporary folder removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
