// The scripted receiver of tools/fake_receiver on the peer end of a pty,
// run for the life of the object; its line log and byte log are read back.
#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

class FakeReceiver {
 public:
  // log_ and raw_ are already built when this body runs, because members initialise in declaration
  // order and dir_ comes first.
  FakeReceiver(const std::string& device, std::vector<std::string> options) {
    std::vector<std::string> args = {"/usr/bin/python3",
                                     std::string(SUITE_SOURCE_DIR) + "/tools/fake_receiver/fake_receiver.py",
                                     "--device",
                                     device,
                                     "--log",
                                     log_.string(),
                                     "--raw-log",
                                     raw_.string()};
    args.insert(args.end(), options.begin(), options.end());
    // The child replaces itself with python. _exit(127) ends a failed exec without running the
    // parent's destructors or atexit handlers.
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  // SIGTERM stops the tool, and waitpid reaps it so no zombie is left.
  ~FakeReceiver() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  FakeReceiver(const FakeReceiver&) = delete;
  FakeReceiver& operator=(const FakeReceiver&) = delete;

  // The command lines received, in order (markers left out).
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
      const auto sp = line.find(' ');
      // Each log line is a prefix, a space, then the text. Text starting with '#' is a marker such
      // as "#ready" and is skipped. A line with no space is dropped.
      if (sp != std::string::npos && line.compare(sp + 1, 1, "#") != 0) out.push_back(line.substr(sp + 1));
    }
    return out;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : Lines())
      if (l == line) return true;
    return false;
  }
  // Every byte received, unchanged.
  std::string Raw() const {
    std::ifstream in(raw_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // The whole log is searched as one string, so a marker counts wherever it appears.
  bool Marked(const std::string& marker) const {
    std::ifstream in(log_);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    return all.find(marker) != std::string::npos;
  }
  bool Ready() const {
    // This waits with PumpUntil's default timeout for the tool to write its ready marker.
    return uitest::PumpUntil([&] { return Marked("#ready"); });
  }

 private:
  // dir_ must stay declared before log_ and raw_, whose initialisers use it.
  platform::testing::TempDir dir_;
  std::filesystem::path log_ = dir_ / "received.log";
  std::filesystem::path raw_ = dir_ / "received.raw";
  pid_t pid_ = -1;
};
