/*
 * Runs shell commands for the tests and hands back their standard output and exit status. The peer
 * lookup and the RINEX layout checker are both built on RunCommand.
 */
#include "support/Peers.h"

#include "platform/testing/Paths.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace decodertest {

std::string RunCommand(const std::string& command, int* exitCode) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    if (exitCode) *exitCode = -1;
    return out;
  }
  std::array<char, 65536> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // pclose waits for the command to finish. A command ended by a signal reports -1, the same as
  // one that could not start.
  int status = pclose(p);
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

bool HavePeer(const std::string& program) {
  int code = 0;
  // The shell's command -v exits 0 only when the name resolves; its output is thrown away, so only
  // the exit code counts.
  RunCommand("command -v " + program + " >/dev/null 2>&1", &code);
  return code == 0;
}

std::string SharedData() { return platform::testing::SharedData().string(); }

std::string CheckRinex(const std::string& files, int* exitCode) {
  return RunCommand(std::string("/usr/bin/python3 ") + TEST_DATA_DIR + "/../support/rinex_checker.py " + files, exitCode);
}

}  // namespace decodertest
