/*
 * Starts a socat child that links two raw pseudo-terminals and waits up to five seconds for its
 * links "port" and "peer" to appear in a fresh /tmp folder. The device paths are read back through
 * those links, so they are empty until the links exist. OpenPeer opens the peer end once and keeps
 * the descriptor. The destructor closes that descriptor, stops and reaps socat, and removes the
 * folder.
 */
#include "platform/testing/PtyPair.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"

namespace platform::testing {

PtyPair::PtyPair() {
  if (!HaveProgram("socat")) {
    error_ = "socat is not installed (scripts/install-deps.sh installs it)";
    return;
  }
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
  // string literal.
  char pattern[] = "/tmp/ptypair-XXXXXX";
  if (!mkdtemp(pattern)) {
    error_ = "cannot make a temporary folder";
    return;
  }
  dir_ = pattern;
  std::string a = "pty,raw,echo=0,link=" + (dir_ / "port").string();
  std::string b = "pty,raw,echo=0,link=" + (dir_ / "peer").string();
  // The pid is taken before the fork so that the child gets the test's pid, not its own.
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    EndWithTheTest(test);
    // socat's output and errors are sent to /dev/null so they do not mix into the test's output.
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
    // This is reached only when exec fails. _exit leaves the parent's atexit handlers and stdio
    // buffers alone in the child.
    _exit(127);
  }
  if (pid_ < 0) {
    error_ = "fork failed";
    return;
  }
  // socat makes its links some time after it starts, so the loop polls every 10 ms. ok_ is set
  // only once both links exist.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(dir_ / "port") && std::filesystem::exists(dir_ / "peer")) {
      ok_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  error_ = "socat did not create its ptys within 5 s";
}

PtyPair::~PtyPair() {
  if (peer_ >= 0) close(peer_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!dir_.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string PtyPair::PortDevice() const {
  std::error_code ec;
  // With an error_code, a missing link yields an empty path and so an empty string.
  return std::filesystem::read_symlink(dir_ / "port", ec).string();
}

std::string PtyPair::PeerDevice() const {
  std::error_code ec;
  return std::filesystem::read_symlink(dir_ / "peer", ec).string();
}

int PtyPair::OpenPeer() {
  // Repeated calls return the same descriptor, which the destructor closes.
  if (peer_ >= 0) return peer_;
  peer_ = open(PeerDevice().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (peer_ >= 0) {
    termios t{};
    if (tcgetattr(peer_, &t) == 0) {
      // Raw mode turns off echo and line editing, so the peer sees exactly the bytes sent.
      cfmakeraw(&t);
      tcsetattr(peer_, TCSANOW, &t);
    }
  }
  return peer_;
}

}  // namespace platform::testing
