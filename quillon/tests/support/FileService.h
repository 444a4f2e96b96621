// The loopback file service of tools/file_service on 127.0.0.1, run for the
// life of the object over a folder of its own; its event log read back.
// Shared by the sharing tests and the localisation screen's shared import
// and export.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Paths.h"

namespace sharingtest {

class FileService {
 public:
  // Faults as the tool names them ("split", "repeat", "name:x", ...).
  explicit FileService(std::vector<std::string> faults = {}, std::string user = "user",
                       std::string password = "pass");
  ~FileService();
  FileService(const FileService&) = delete;
  FileService& operator=(const FileService&) = delete;

  bool Ready() const { return port_ > 0; }
  int Port() const { return port_; }
  const std::filesystem::path& Root() const { return root_; }
  std::string Log() const;
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
  // Puts a file into the service's folder (the name as UTF-8).
  void Put(const std::string& name, const std::string& bytes) const;

 private:
  platform::testing::TempDir dir_;
  std::filesystem::path root_ = dir_ / "files";
  std::filesystem::path log_ = dir_ / "service.log";
  pid_t pid_ = -1;
  int port_ = 0;
};

// The bytes of a file, and its sha256sum as the coreutils program prints it.
std::string ReadBytes(const std::filesystem::path& path);
std::string Sha256(const std::filesystem::path& path);
// Deterministic bytes of a given length.
std::string PatternBytes(size_t length, unsigned seed);

}  // namespace sharingtest
