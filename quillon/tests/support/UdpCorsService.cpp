/*
 * Runs the Python loopback service as a child process with a fresh log file and an empty control
 * file under /tmp. It waits for the service's "ready <port>" line and keeps that port. Log,
 * Logged, Lines and PeerPort read the whole log again at each call, so they see everything written
 * up to that moment. Control appends a line to the control file and waits until the log shows one
 * more "control " line.
 */
#include "support/UdpCorsService.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "platform/testing/Pump.h"

UdpCorsService::UdpCorsService(std::vector<std::string> options) {
  char pattern[] = "/tmp/udp_cors_service_XXXXXX";
  // mkstemp creates the file and fills in the XXXXXX. Only the name is used, and the control path
  // is that name plus ".control".
  const int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  log_ = pattern;
  control_ = log_.string() + ".control";
  std::ofstream(control_).close();
  std::vector<std::string> args = {"/usr/bin/python3",
                                   std::string(SUITE_SOURCE_DIR) + "/tools/udp_cors_service/udp_cors_service.py",
                                   "--log", log_.string(), "--control", control_.string()};
  args.insert(args.end(), options.begin(), options.end());
  process_ = std::make_unique<LoopbackProcess>(args);
  if (!process_->Started()) return;
  // Waits up to 10 s. Without a ready line port_ stays 0, so Ready() is false.
  platform::testing::PumpUntil([this] { return Logged("ready "); }, 10000);
  const std::string log = Log();
  const auto at = log.find("ready ");
  // The +6 skips "ready ", and atoi reads digits up to the first non-digit.
  if (at != std::string::npos) port_ = std::atoi(log.c_str() + at + 6);
}

UdpCorsService::~UdpCorsService() {
  // The process is stopped before its files are removed; removal errors are ignored.
  process_.reset();
  std::error_code ignored;
  std::filesystem::remove(log_, ignored);
  std::filesystem::remove(control_, ignored);
}

std::string UdpCorsService::Log() const {
  std::ifstream in(log_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> UdpCorsService::Lines(const std::string& prefix) const {
  std::vector<std::string> lines;
  std::istringstream in(Log());
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

bool UdpCorsService::Control(const std::string& line) {
  // Counted before writing, so a control line acknowledged earlier is not taken for this one.
  const size_t done = Lines("control ").size();
  {
    std::ofstream out(control_, std::ios::app);
    out << line << '\n';
  }
  return platform::testing::PumpUntil([&] { return Lines("control ").size() > done; }, 10000);
}

int UdpCorsService::PeerPort() const {
  const auto requests = Lines("req ");
  if (requests.empty()) return 0;
  // Reads the " peer=" field of the last request line only; +6 skips the field name.
  const auto at = requests.back().rfind(" peer=");
  return at == std::string::npos ? 0 : std::atoi(requests.back().c_str() + at + 6);
}
