/*
 * Lets a test program re-run itself as a named child process. ChildCommand builds a shell command
 * that starts this same executable with --child=name, and RunChildIfAsked, checked at startup,
 * runs the registered function instead of the tests.
 */
#include "platform/testing/Child.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace platform::testing {

namespace {

std::map<std::string, ChildMain>& Children() {
  static std::map<std::string, ChildMain> children;
  return children;
}

constexpr char kFlag[] = "--child=";

}  // namespace

bool RegisterChild(const char* name, ChildMain main) {
  Children()[name] = main;
  return true;
}

std::string SelfExecutable() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string ChildCommand(const std::string& name) {
  std::string quoted = "'";
  // Shell quoting: each ' becomes '\'' so /a'b comes out as '/a'\''b'.
  for (char c : SelfExecutable()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "' " + kFlag + name;
}

bool RunChildIfAsked(int argc, char** argv, int* code) {
  if (argc < 2 || std::strncmp(argv[1], kFlag, sizeof kFlag - 1) != 0) return false;
  const auto it = Children().find(argv[1] + sizeof kFlag - 1);
  if (it == Children().end()) {
    std::fprintf(stderr, "%s: no child %s in this test program\n", argv[0], argv[1]);
    *code = 2;
    return true;
  }
  *code = it->second(argc - 1, argv + 1);
  return true;
}

void EndWithTheTest(pid_t test) {
  // The child gets SIGTERM when its parent dies.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != test) _exit(1);  // the test ended before the line above
}

}  // namespace platform::testing
