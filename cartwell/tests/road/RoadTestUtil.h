// Helpers of the road geometry tests: a Python with SciPy/NumPy as the
// reference for Fresnel integrals and least squares, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Paths.h"

namespace roadtest {

// A python3 that imports scipy and numpy; empty when there is none.
inline std::string ScipyPython() {
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    int status = -1;
    platform::testing::RunCommand(std::string(candidate) + " -c 'import scipy.special, numpy' 2>/dev/null", &status);
    if (status == 0) return candidate;
  }
  return std::string();
}

// Runs a Python script with the given standard input; returns the numbers it
// prints, whitespace separated.
inline std::vector<double> RunPython(const std::string& python, const std::string& script, const std::string& input) {
  platform::testing::TempDir dir;
  const auto scriptPath = dir / "ref.py";
  const auto inputPath = dir / "in.txt";
  std::ofstream(scriptPath) << script;
  std::ofstream(inputPath) << input;
  int status = -1;
  const std::string out =
      platform::testing::RunCommand(python + " '" + scriptPath.string() + "' < '" + inputPath.string() + "'", &status);
  EXPECT_EQ(status, 0) << out;
  std::vector<double> values;
  std::istringstream in(out);
  double v;
  while (in >> v) values.push_back(v);
  return values;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace roadtest
