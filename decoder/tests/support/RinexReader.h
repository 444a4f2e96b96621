// A reader of RINEX 2.1x and 3.02 observation text for comparisons with
// the files of RTKLIB's tools.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace decodertest {

struct Observation {
  double value = 0;
  char lli = ' ';
  char ssi = ' ';
};
// (epoch time "yyyy-mm-dd hh:mm:ss.sss", satellite "G05") -> observation type
// by its first two characters ("C1", "L1", "D1", "S1", "C2"...) -> value.
using Observations = std::map<std::pair<std::string, std::string>, std::map<std::string, Observation>>;

// typeChars: how many characters of a 3.02 type name key it (2 or 3).
Observations ReadRinex(const std::string& text, size_t typeChars = 2);

}  // namespace decodertest
