// Running the reference programs (PROJ, GeographicLib, numpy) from geodesy
// tests: input lines go to a file, the peer's output comes back as rows of
// numbers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Paths.h"

namespace geotest {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

// Debian's interpreter carries python3-numpy; a pyenv shim on PATH may not.
inline std::string Python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Fails the test with a clear message when the peer is missing.
#define GEO_REQUIRE_PEER(name)                                                            \
  do {                                                                                    \
    if (!platform::testing::HaveProgram(name))                                            \
      FAIL() << "peer program '" << name << "' is missing: run scripts/install-deps.sh";  \
  } while (0)

inline std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

inline std::vector<std::vector<double>> ParseRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::vector<double> row;
    std::string tok;
    while (ls >> tok) {
      try {
        size_t used = 0;
        double v = std::stod(tok, &used);
        row.push_back(v);
      } catch (...) {
        row.push_back(std::nan(""));
      }
    }
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// Runs "command < input" and returns the numeric rows of its output.
inline std::vector<std::vector<double>> RunPeer(const std::string& command,
                                                const std::vector<std::string>& lines,
                                                int* status = nullptr) {
  platform::testing::TempDir dir;
  const auto in = dir / "in.txt";
  {
    std::ofstream f(in);
    for (const auto& l : lines) f << l << '\n';
  }
  const std::string out = platform::testing::RunCommand(command + " < '" + in.string() + "'", status);
  return ParseRows(out);
}

// Runs a Python script (with numpy) and returns its numeric output rows.
inline std::vector<std::vector<double>> RunPython(const std::string& script, int* status = nullptr) {
  platform::testing::TempDir dir;
  const auto py = dir / "s.py";
  {
    std::ofstream f(py);
    f << script;
  }
  const std::string out = platform::testing::RunCommand(Python() + " '" + py.string() + "'", status);
  return ParseRows(out);
}

inline bool HaveNumpy() {
  int st = -1;
  platform::testing::RunCommand(Python() + " -c 'import numpy' 2>/dev/null", &st);
  return st == 0;
}

}  // namespace geotest
