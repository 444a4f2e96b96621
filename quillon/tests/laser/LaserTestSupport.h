// What the laser tests share: sentences from the Python generator (which
// computes the checksums and the expected readings on its side).
#pragma once

#include <string>
#include <vector>

namespace lasertest {

struct Generated {
  std::string wire;                // the bytes to send
  std::vector<double> hv;          // hd az inc sd of the last good HV, or empty
  std::vector<double> ht;          // the last good height, or empty
};

// Runs laser_gen.py with the given sentence arguments; fails the test when
// python3 or the generator is missing.
Generated Generate(const std::vector<std::string>& sentences);

}  // namespace lasertest
