// A peer program for a loopback test (a caster, a service, a feeder), run
// for the life of the object and ended with SIGTERM; its own process group,
// so that a shell pipeline ends whole.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class LoopbackProcess {
 public:
  explicit LoopbackProcess(std::vector<std::string> args);
  ~LoopbackProcess();
  LoopbackProcess(const LoopbackProcess&) = delete;
  LoopbackProcess& operator=(const LoopbackProcess&) = delete;

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 free at the time of the call.
int FreeLoopbackPort();
