/*
 * Starts the Python file service over a fresh files folder with its account and fault options. It
 * then waits for the log to say "ready " and reads the listening port from the text after it, so a
 * port left at 0 means the service never became ready. The destructor sends SIGTERM and blocks
 * until the child ends. The free functions read a file's bytes, hash a file with the sha256sum
 * program and make reproducible content.
 */
#include "support/FileService.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testing/Pump.h"

namespace sharingtest {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string Sha256(const std::filesystem::path& path) {
  int status = -1;
  const std::string out = platform::testing::RunCommand("sha256sum '" + path.string() + "'", &status);
  if (status != 0) return "sha256sum failed: " + out;
  // sha256sum prints the digest, then spaces, then the path, so the text before the first space is
  // the digest. On a non-zero status the text starts with "sha256sum failed:" and carries the
  // output instead.
  return out.substr(0, out.find(' '));
}

std::string PatternBytes(size_t length, unsigned seed) {
  std::string s(length, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    // Each byte takes bits 16 to 23 of the linear congruential state, since its low bits repeat
    // over short periods. The same length and seed always give the same bytes.
    c = static_cast<char>(x >> 16);
  }
  return s;
}

FileService::FileService(std::vector<std::string> faults, std::string user, std::string password) {
  std::filesystem::create_directories(root_);
  std::vector<std::string> args = {"/usr/bin/python3",
                                   std::string(SUITE_SOURCE_DIR) + "/tools/file_service/file_service.py",
                                   "--root", root_.string(), "--log", log_.string(), "--user", user,
                                   "--password", password};
  for (const std::string& f : faults) {
    args.push_back("--fault");
    args.push_back(f);
  }
  pid_ = fork();
  if (pid_ == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // This runs only when exec fails: the child leaves at once with status 127, without running
    // the parent's exit handlers.
    _exit(127);
  }
  if (pid_ < 0) return;
  platform::testing::PumpUntil([this] { return Logged("ready "); }, 10000);
  const std::string log = Log();
  const auto at = log.find("ready ");
  // Six is the length of "ready ", and atoi reads the digits after it, so "ready 40123" gives port
  // 40123.
  if (at != std::string::npos) port_ = std::atoi(log.c_str() + at + 6);
}

FileService::~FileService() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string FileService::Log() const { return ReadBytes(log_); }

void FileService::Put(const std::string& name, const std::string& bytes) const {
  std::ofstream out(root_ / name, std::ios::binary);
  out << bytes;
}

}  // namespace sharingtest
