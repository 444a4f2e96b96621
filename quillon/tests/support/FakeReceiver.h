// The scripted receiver of tools/fake_receiver on the peer end of a pty, run
// for the life of the object; its line log and byte log are read back. The
// receiver logs a block's command lines before its bytes, so every command
// whose bytes Raw() shows is already among Lines(); a test that waits on a
// line and then reads the bytes waits on the bytes instead.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Paths.h"

class FakeReceiver {
 public:
  // Starts the receiver and waits until it says it is ready.
  FakeReceiver(const std::string& device, std::vector<std::string> options);
  ~FakeReceiver();
  FakeReceiver(const FakeReceiver&) = delete;
  FakeReceiver& operator=(const FakeReceiver&) = delete;

  bool Started() const { return started_; }
  bool Ready() const { return started_; }
  const std::string& Error() const { return error_; }
  // The command lines received, in order (markers left out).
  std::vector<std::string> Lines() const;
  bool Logged(const std::string& line) const;
  // Every byte received, unchanged.
  std::string Raw() const;
  std::string RawLog() const { return Raw(); }
  // The line log as written ("<seconds> <line>", markers included).
  std::string LineLog() const;
  bool Marked(const std::string& marker) const;

 private:
  platform::testing::TempDir dir_;
  std::filesystem::path log_ = dir_ / "received.log";
  std::filesystem::path raw_ = dir_ / "received.raw";
  pid_t pid_ = -1;
  bool started_ = false;
  std::string error_;
};
