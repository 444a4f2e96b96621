// What the dictionary helpers share: the paths they are given on the command
// line and the reasons they give when a file cannot be read or written.
//
// The program layer takes a path without a leading "/" as a path on the
// controller, inside the device root; on the command line a relative path
// means the current folder, as for any other tool. A path that starts with
// a backslash stays a controller path.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/CString.h"

namespace xdictool {

// A dictionary save the file system allowed fails on its text.
inline constexpr const char* kSaveFailure = "a text cannot be written in the GB2312 code page, or the write failed";

inline std::string HostPath(const std::string& argument) {
  if (argument.empty() || argument[0] == '/' || argument[0] == '\\') return argument;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
  return error ? argument : absolute.lexically_normal().string();
}

inline CString ToolPath(const std::string& argument) { return CString::FromUtf8(HostPath(argument).c_str()); }

inline void Complain(const char* tool, const char* what, const std::string& argument, const std::string& reason) {
  const std::string host = HostPath(argument);
  std::fprintf(stderr, "%s: cannot %s '%s'%s: %s\n", tool, what, argument.c_str(),
               host == argument ? "" : (" (" + host + ")").c_str(), reason.c_str());
}

// Why a file that the dictionary did not load cannot be read.
inline std::string ReadFailure(const std::string& argument) {
  const std::string host = HostPath(argument);
  if (host[0] != '\\') {
    std::error_code error;
    if (std::filesystem::is_directory(host, error)) return "it is a folder";
    const int fd = ::open(host.c_str(), O_RDONLY);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
  }
  return "not a dictionary file (not well-formed, not text, or nested too deeply)";
}

// Why a file that was not saved cannot be written: what the file system
// says, else `otherwise`.
inline std::string WriteFailure(const std::string& argument, const std::string& otherwise) {
  const std::string host = HostPath(argument);
  if (host[0] != '\\') {
    std::filesystem::path folder = std::filesystem::path(host).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return "no folder " + folder.string();
    if (::access(folder.c_str(), W_OK) != 0) return folder.string() + ": " + std::strerror(errno);
    if (std::filesystem::is_directory(host, error)) return "it is a folder";
    if (std::filesystem::exists(host, error) && ::access(host.c_str(), W_OK) != 0) return std::strerror(errno);
  }
  return otherwise;
}

}  // namespace xdictool
