// A reader of RINEX 2.1x and 3.02 observation text for comparisons with
// the files of RTKLIB's tools.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace decodertest {

struct Observation {
  double value = 0;
  char ssi = ' ';
};
// (epoch time "yyyy-mm-dd hh:mm:ss.sss", satellite "G05") -> observation type
// by its first two characters ("C1", "L1", "D1", "S1", "C2"...) -> value.
using Observations = std::map<std::pair<std::string, std::string>, std::map<std::string, Observation>>;

Observations ReadRinex(const std::string& text);

}  // namespace decodertest
