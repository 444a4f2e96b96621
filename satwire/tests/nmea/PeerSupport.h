// Helpers of the NMEA tests: running the independent peers and feeding logs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "satwire/GPSParse_NMEA.h"

namespace nmea_test {

inline std::string Python() { return "/usr/bin/python3"; }

inline std::string PeerScript() { return std::string(SUITE_SOURCE_DIR) + "/satwire/tests/nmea/nmea_peers.py"; }

inline bool HaveProgram(const std::string& name) {
  std::string cmd = "command -v " + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs a shell command; its standard output, and the exit code in rc.
inline std::string RunCommand(const std::string& cmd, int& rc) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    rc = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

inline std::string TempFile(const std::string& stem) {
  std::string dir = ::testing::TempDir();
  return dir + "/satwire_" + stem + "_" + std::to_string(getpid());
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::vector<std::string> words;
    std::string w;
    while (ls >> w) words.push_back(w);
    if (!words.empty()) rows.push_back(words);
  }
  return rows;
}

// Feeds bytes in blocks as a serial port would and calls `onFix` after every
// call that brought a position; the parser hands over one "$GPGGA" per call,
// so empty calls drain the complete lines that wait.
inline void Feed(CGPSParse_NMEA& parser, const std::string& bytes, size_t block,
                 const std::function<void()>& onFix) {
  auto after = [&]() {
    if (parser.IsHavingPosData()) onFix();
  };
  for (size_t off = 0; off < bytes.size(); off += block) {
    size_t n = std::min(block, bytes.size() - off);
    parser.Process(reinterpret_cast<const BYTE*>(bytes.data() + off), static_cast<int>(n));
    after();
    while (parser.HasCompleteLine()) {
      parser.Process(nullptr, 0);
      after();
    }
  }
}

inline std::string ClockText(const TimeData& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%06.3f", t.Hour, t.Minute, t.Second);
  return buf;
}

// Skips gpsd's comment lines at the top of its regression logs.
inline std::string StripComments(const std::string& log) {
  std::string out;
  std::istringstream in(log);
  std::string line;
  bool header = true;
  size_t pos = 0;
  while (pos < log.size()) {
    size_t end = log.find('\n', pos);
    std::string l = log.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
    pos = end == std::string::npos ? log.size() : end + 1;
    if (header && !l.empty() && l[0] == '#') continue;
    header = false;
    out += l;
  }
  return out;
}

}  // namespace nmea_test
