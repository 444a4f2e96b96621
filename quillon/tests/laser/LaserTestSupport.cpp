/*
 * Runs the Python generator with each sentence as a quoted argument and reads three lines back:
 * the wire bytes as hex, the expected vector, and the expected height.
 */
#include "LaserTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/testing/Paths.h"

namespace lasertest {

namespace {

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> out;
  // "-" stands for no value. Otherwise numbers are read until the first text that is not a number.
  if (line == "-") return out;
  std::istringstream in(line);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

}  // namespace

Generated Generate(const std::vector<std::string>& sentences) {
  Generated g;
  EXPECT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is needed to generate the sentences";
  std::string command = "python3 '" + (platform::testing::SourceDir() / "quillon/tests/laser/laser_gen.py").string() + "'";
  for (const std::string& s : sentences) command += " '" + s + "'";
  int status = -1;
  const std::string out = platform::testing::RunCommand(command, &status);
  EXPECT_EQ(0, status) << command;
  std::istringstream in(out);
  std::string hex, hv, ht;
  std::getline(in, hex);
  std::getline(in, hv);
  std::getline(in, ht);
  // Two hex digits make each byte, and a trailing odd digit is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) g.wire.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  g.hv = Numbers(hv);
  g.ht = Numbers(ht);
  return g;
}

}  // namespace lasertest
