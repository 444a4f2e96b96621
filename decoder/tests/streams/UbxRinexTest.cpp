// u-blox raw measurements to RINEX: epochs from the decoding pass written
// with the observation writers, against convbin on the same file,
// observation by observation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "streams/StreamSupport.h"
#include "support/Peers.h"

namespace {

using namespace streamtest;

struct Observation {
  double value = 0;
  char ssi = ' ';
};
// (epoch time text, satellite) -> observation type -> value.
using Observations = std::map<std::pair<std::string, std::string>, std::map<std::string, Observation>>;

// Reads a RINEX 2.1x or 3.02 observation file; types are keyed by their
// first two characters ("C1", "L1", "D1", "S1").
Observations ReadRinex(const std::string& text) {
  Observations out;
  std::istringstream in(text);
  std::string line;
  bool three = false;
  std::vector<std::string> types2;
  std::map<char, std::vector<std::string>> types3;
  char system = 0;
  while (std::getline(in, line)) {
    const std::string label = line.size() > 60 ? line.substr(60) : "";
    if (label.rfind("RINEX VERSION", 0) == 0) three = line[5] == '3';
    if (label.rfind("# / TYPES OF OBSERV", 0) == 0) {
      std::istringstream s(line.substr(6, 54));
      for (std::string t; s >> t;) types2.push_back(t.substr(0, 2));
    }
    if (label.rfind("SYS / # / OBS TYPES", 0) == 0) {
      if (line[0] != ' ') system = line[0];
      std::istringstream s(line.substr(7, 53));
      for (std::string t; s >> t;) types3[system].push_back(t.substr(0, 2));
    }
    if (label.rfind("END OF HEADER", 0) == 0) break;
  }
  auto field = [](const std::string& l, size_t i, Observation* o) {
    if (l.size() < i * 16 + 14) return false;
    const std::string f = l.substr(i * 16, 14);
    if (f.find_first_not_of(' ') == std::string::npos) return false;
    o->value = std::stod(f);
    o->ssi = l.size() > i * 16 + 15 ? l[i * 16 + 15] : ' ';
    return true;
  };
  while (std::getline(in, line)) {
    if (three) {
      if (line.empty() || line[0] != '>') continue;
      const std::string time = line.substr(2, 27);
      const int count = std::stoi(line.substr(32, 3));
      for (int s = 0; s < count && std::getline(in, line); ++s) {
        const std::string sat = line.substr(0, 3);
        const std::string rest = line.substr(3);
        const auto& types = types3[sat[0]];
        for (size_t t = 0; t < types.size(); ++t) {
          Observation o;
          if (field(rest, t, &o)) out[{time, sat}][types[t]] = o;
        }
      }
    } else {
      if (line.size() < 32) continue;
      // Two-digit year as four digits, like the 3.02 epoch line.
      std::ostringstream time;
      time << 2000 + std::stoi(line.substr(1, 2)) << line.substr(3, 24);
      const int count = std::stoi(line.substr(29, 3));
      std::string sats = line.substr(32, 36);
      while (static_cast<int>(sats.size()) < count * 3 && std::getline(in, line)) sats += line.substr(32, 36);
      for (int s = 0; s < count; ++s) {
        std::string sat = sats.substr(s * 3, 3);
        if (sat[1] == ' ') sat[1] = '0';
        std::string values;
        for (size_t k = 0; k < (types2.size() + 4) / 5 && std::getline(in, line); ++k) {
          line.resize(80, ' ');
          values += line;
        }
        for (size_t t = 0; t < types2.size(); ++t) {
          Observation o;
          if (field(values, t, &o)) out[{time.str(), sat}][types2[t]] = o;
        }
      }
    }
  }
  return out;
}

std::string NormalTime(const std::string& t) {
  // "2008 05 26 05 59 29.9990000" and "2008  5 26  5 59 29.9990000" alike.
  std::istringstream s(t);
  int y, mo, d, h, mi;
  double sec;
  s >> y >> mo >> d >> h >> mi >> sec;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%07.3f", y, mo, d, h, mi, sec);
  return buf;
}

Observations Normalised(const Observations& o) {
  Observations out;
  for (const auto& [key, v] : o) out[{NormalTime(key.first), key.second}] = v;
  return out;
}

class UbxToRinex : public ::testing::TestWithParam<int> {};

TEST_P(UbxToRinex, EpochsAgreeWithConvbin) {
  ASSERT_TRUE(decodertest::HavePeer("convbin")) << "convbin (package rtklib) is needed";
  const bool three = GetParam() == 1;
  const std::string file = Shared("rtklib/ubx_20080526.ubx");
  const std::string bytes = ReadFile(file);
  ASSERT_FALSE(bytes.empty());

  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  d.Dll().SetDecoderNema0183(d.Decoder(), 1);
  std::vector<GnssEpoch> epochs;
  int sentences = 0;
  d.Feed(bytes, 4096, [&](const DecodeResultPointers& r, const std::string&) {
    if (r.Status->ResultKind == 1) epochs.push_back(*r.Epoch);
    if (r.Status->ResultKind == 4) ++sentences;
  });
  ASSERT_FALSE(epochs.empty());
  // The receiver's NMEA sentences between the frames reach the NMEA stage.
  int inFile = 0;
  for (size_t at = 0; (at = bytes.find("$GP", at)) != std::string::npos; ++at) ++inFile;
  EXPECT_GT(sentences, 0);
  EXPECT_LE(sentences, inFile);

  ObservationTypeTable types;
  for (const auto& e : epochs)
    for (const auto& [key, kinds] : e.observationTypes) types[key].insert(kinds.begin(), kinds.end());
  std::string ours;
  ASSERT_EQ(d.Dll().GenObsHeader(d.Decoder(), three ? 1 : 0, &types, "UBX", "", "test", "", "", "", "", "", 0, 0, 0,
                                 0, 0, 0, 1.0, epochs.front().time, epochs.back().time, nullptr, 0),
            1);
  ours += d.Output();
  for (const auto& e : epochs) {
    ASSERT_EQ(d.Dll().GenObs(d.Decoder(), three ? 1 : 0, &types, &e, three ? 0 : 64 | 16), 1);
    ours += d.Output();
  }

  const std::string out = testing::TempDir() + (three ? "ubx302.obs" : "ubx211.obs");
  decodertest::RunCommand("convbin -r ubx -od -os -v " + std::string(three ? "3.02" : "2.11") + " -o " + out + " " +
                          file + " 2>/dev/null");
  const Observations want = Normalised(ReadRinex(ReadFile(out)));
  const Observations got = Normalised(ReadRinex(ours));
  ASSERT_GT(want.size(), 1000u);
  int compared = 0;
  for (const auto& [key, values] : want) {
    auto it = got.find(key);
    ASSERT_NE(it, got.end()) << key.first << " " << key.second << " missing";
    for (const char* type : {"C1", "L1", "D1"}) {
      auto w = values.find(type);
      auto g = it->second.find(type);
      if (w == values.end()) continue;
      ASSERT_NE(g, it->second.end()) << key.first << " " << key.second << " " << type;
      EXPECT_NEAR(g->second.value, w->second.value, 0.001) << key.first << " " << key.second << " " << type;
      ++compared;
    }
    auto s = values.find("S1");
    auto l = it->second.find("L1");
    if (s != values.end() && l != it->second.end()) {
      const double snr = s->second.value;
      const int ssi = three ? static_cast<int>(std::nearbyint(std::clamp(snr / 6, 1.0, 9.0)))
                            : std::clamp(static_cast<int>(snr) / 6, 1, 9);
      EXPECT_EQ(l->second.ssi, '0' + ssi) << key.first << " " << key.second;
    }
  }
  // convbin starts five epochs later; every epoch it writes is ours too.
  int extra = 0;
  for (const auto& [key, values] : got)
    if (!want.count(key)) {
      ++extra;
      EXPECT_LT(key.first, want.begin()->first.first) << key.second << " only in ours";
    }
  EXPECT_EQ(got.size(), want.size() + extra);
  EXPECT_LE(extra, 60);
  EXPECT_GT(compared, 3000);
}

INSTANTIATE_TEST_SUITE_P(Versions, UbxToRinex, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("Rinex302") : std::string("Rinex2"); });

}  // namespace
