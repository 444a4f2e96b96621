#include "support/FakeReceiver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/testing/Pump.h"

namespace {
std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
}  // namespace

FakeReceiver::FakeReceiver(const std::string& device, std::vector<std::string> options) {
  std::vector<std::string> args = {"/usr/bin/python3",
                                   std::string(SUITE_SOURCE_DIR) + "/tools/fake_receiver/fake_receiver.py",
                                   "--device",
                                   device,
                                   "--log",
                                   log_.string(),
                                   "--raw-log",
                                   raw_.string()};
  args.insert(args.end(), options.begin(), options.end());
  pid_ = fork();
  if (pid_ == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid_ < 0) {
    error_ = "fork failed";
    return;
  }
  started_ = platform::testing::PumpUntil([this] { return Marked("#ready"); }, 10000);
  if (!started_) error_ = "fake_receiver did not start (python3 and tools/fake_receiver are needed)";
}

FakeReceiver::~FakeReceiver() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // It ends at once on the request; once, on a busy machine, it stayed past
  // ctest's five minutes, and the test with it. Ten seconds, then it is killed.
  // No messages are handled meanwhile: the frame it spoke to may be going.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool ended = false;
  while (!(ended = waitpid(pid_, nullptr, WNOHANG) == pid_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::vector<std::string> FakeReceiver::Lines() const {
  std::vector<std::string> out;
  const std::string log = LineLog();
  // A line still being written has no line end yet and is left for later.
  for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = log.substr(at, end - at);
    const auto sp = line.find(' ');
    if (sp != std::string::npos && line.compare(sp + 1, 1, "#") != 0) out.push_back(line.substr(sp + 1));
  }
  return out;
}

bool FakeReceiver::Logged(const std::string& line) const {
  for (const std::string& l : Lines())
    if (l == line) return true;
  return false;
}

std::string FakeReceiver::Raw() const { return ReadWhole(raw_); }
std::string FakeReceiver::LineLog() const { return ReadWhole(log_); }
bool FakeReceiver::Marked(const std::string& marker) const { return LineLog().find(marker) != std::string::npos; }
