/*
 * Forks a peer program into a process group of its own and later signals that whole group, so any
 * children it spawns end with it. FreeLoopbackPort asks the kernel for an unused loopback port.
 */
#include "support/LoopbackProcess.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

LoopbackProcess::LoopbackProcess(std::vector<std::string> args) {
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Parent and child both set the group, so it exists whichever of them runs first, and the
  // destructor's kill reaches it.
  if (pid_ > 0) setpgid(pid_, pid_);
}

LoopbackProcess::~LoopbackProcess() {
  if (pid_ <= 0) return;
  // A negative pid sends SIGTERM to every process in the group.
  kill(-pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

int FreeLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int port = 0;
  socklen_t length = sizeof a;
  // Binding port 0 lets the kernel pick a port, which getsockname reads back. The socket is then
  // closed, so the port is free only at that moment; a result of 0 means failure.
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}
