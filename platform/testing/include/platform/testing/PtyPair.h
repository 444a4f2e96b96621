// A pair of connected pseudo-terminals made by socat, for serial-port tests:
// the code under test opens one end as a COM port, the test plays the peer
// on the other. Each end is reached through a symbolic link in a temporary
// folder. Without socat, ok() is false and error() says why (the test must
// fail, not pass silently).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace platform::testing {

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // The device path of the end the code under test opens (a /dev/pts/N).
  std::string PortDevice() const;
  // The device path of the peer's end.
  std::string PeerDevice() const;
  // Opens the peer's end raw and non-blocking; -1 on failure. Closed by the pair.
  int OpenPeer();

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int peer_ = -1;
  bool ok_ = false;
  std::string error_;
};

}  // namespace platform::testing
