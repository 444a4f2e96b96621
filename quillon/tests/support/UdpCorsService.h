// The loopback UDP correction service of tools/udp_cors_service on
// 127.0.0.1, run for the life of the object; its request log read back, its
// later answers steered through its control file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/LoopbackProcess.h"

class UdpCorsService {
 public:
  explicit UdpCorsService(std::vector<std::string> options = {});
  ~UdpCorsService();
  UdpCorsService(const UdpCorsService&) = delete;
  UdpCorsService& operator=(const UdpCorsService&) = delete;

  bool Ready() const { return port_ > 0; }
  int Port() const { return port_; }
  std::string Log() const;
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
  // The log lines that start with a prefix.
  std::vector<std::string> Lines(const std::string& prefix) const;
  // One control line ("mode badsum", "stray", "named"), once the service
  // has carried it out.
  bool Control(const std::string& line);
  // The local port of the service's last peer, 0 before any request.
  int PeerPort() const;

 private:
  std::filesystem::path log_, control_;
  std::unique_ptr<LoopbackProcess> process_;
  int port_ = 0;
};
