#include "platform/testing/Paths.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform::testing {

namespace {
// The system's tools come first: a user's own Python (without numpy) or a
// private tool chain must not stand in for the peers the tests compare with.
const char* kPathPrefix = "PATH=/usr/bin:/bin:$PATH; export PATH; ";
}  // namespace

std::filesystem::path BuildDir() {
  std::error_code error;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (std::filesystem::path d = dir; !d.empty() && d != d.root_path(); d = d.parent_path())
    if (std::filesystem::exists(d / "CMakeCache.txt", error)) return d;
  return dir;
}

bool HaveProgram(const std::string& name) {
  std::string cmd = std::string(kPathPrefix) + "command -v '" + name + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  std::string full = std::string(kPathPrefix) + command;
  FILE* p = ::popen(full.c_str(), "r");
  if (!p) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::filesystem::path SharedData() {
  const char* env = std::getenv("SUITE_SHARED_DATA");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(SUITE_SHARED_DATA);
}

TempDir::TempDir() {
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  std::string tmpl = (parent / "suite-test-XXXXXX").string();
  // The folder is removed with all it holds when the object dies, so it
  // must be one of our own: without it the test stops, deleting nothing.
  if (!::mkdtemp(tmpl.data())) {
    const int error = errno;
    throw std::runtime_error("no temporary folder could be made in " + parent.string() + ": " + std::strerror(error));
  }
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace platform::testing
