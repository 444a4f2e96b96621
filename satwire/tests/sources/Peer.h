// Helpers of the correction-source tests: a scripted peer process on
// 127.0.0.1 and a window that hands source events to a source.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/testing/Paths.h"
#include "platform/testing/Pump.h"

extern char** environ;

namespace sources_test {

// A child process whose first output line is a port number.
class PeerProcess {
 public:
  PeerProcess(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Peers chatter on stderr (str2str's status line); the tests read stdout.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~PeerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_) fclose(out_);
  }
  // The first line of the child's output (its port), 0 on failure.
  int Port() {
    if (!out_) return 0;
    char line[64] = {};
    if (!fgets(line, sizeof line, out_)) return 0;
    return std::atoi(line);
  }
  // The rest of the output (for peers that print more).
  FILE* Output() { return out_; }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts fake_peer.py with a script; fills port.
class ScriptedPeer {
 public:
  ScriptedPeer(const std::string& kind, const std::string& scriptJson) {
    std::ofstream(dir_ / "script.json") << scriptJson;
    record_ = dir_ / "record.bin";
    process_ = std::make_unique<PeerProcess>(std::vector<std::string>{
        "python3", std::string(TEST_DATA_DIR) + "/fake_peer.py", kind, (dir_ / "script.json").string(), record_.string()});
    port = process_->Port();
  }
  std::string Received() const { return Slurp(record_); }
  int port = 0;

 private:
  platform::testing::TempDir dir_;
  std::filesystem::path record_;
  std::unique_ptr<PeerProcess> process_;
};

}  // namespace sources_test
