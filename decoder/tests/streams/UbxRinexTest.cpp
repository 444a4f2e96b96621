// u-blox raw measurements to RINEX: epochs from the decoding pass written
// with the observation writers, against convbin on the same file,
// observation by observation.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "streams/StreamSupport.h"
#include "support/Peers.h"
#include "support/RinexReader.h"

namespace {

using namespace streamtest;
using decodertest::Observations;
using decodertest::ReadRinex;

// Parameter 0 writes RINEX 2.11 and parameter 1 writes RINEX 3.02.
class UbxToRinex : public ::testing::TestWithParam<int> {};

TEST_P(UbxToRinex, EpochsAgreeWithConvbin) {
  ASSERT_TRUE(decodertest::HavePeer("convbin")) << "convbin (package rtklib) is needed";
  const bool three = GetParam() == 1;
  const std::string file = Shared("rtklib/ubx_20080526.ubx");
  REQUIRE_DATA(file);
  const std::string bytes = ReadFile(file);
  ASSERT_FALSE(bytes.empty());

  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  // NMEA output is switched on, so passes over the receiver's sentences report result kind 4.
  d.Dll().SetDecoderNema0183(d.Decoder(), 1);
  std::vector<GnssEpoch> epochs;
  int sentences = 0;
  d.Feed(bytes, 4096, [&](const DecodeResultPointers& r, const std::string&) {
    // Passes of kind 1 carry a finished epoch, which is copied out; passes of kind 4 are counted
    // as sentences.
    if (r.Status->ResultKind == 1) epochs.push_back(*r.Epoch);
    if (r.Status->ResultKind == 4) ++sentences;
  });
  ASSERT_FALSE(epochs.empty());
  // The receiver's NMEA sentences between the frames reach the NMEA stage.
  int inFile = 0;
  // Each "$GP" in the file counts once. Binary payloads may contain the same bytes, so the count
  // is only an upper bound.
  for (size_t at = 0; (at = bytes.find("$GP", at)) != std::string::npos; ++at) ++inFile;
  EXPECT_GT(sentences, 0);
  EXPECT_LE(sentences, inFile);

  // Takes the union of every epoch's observation types per key, so the header lists every type any
  // epoch uses.
  ObservationTypeTable types;
  for (const auto& e : epochs)
    for (const auto& [key, kinds] : e.observationTypes) types[key].insert(kinds.begin(), kinds.end());
  std::string ours;
  // The header spans the first to the last epoch time. Each epoch record is then taken from the
  // writer's output area right after its call.
  ASSERT_EQ(d.Dll().GenObsHeader(d.Decoder(), three ? 1 : 0, &types, "UBX", "", "test", "", "", "", "", "", 0, 0, 0,
                                 0, 0, 0, 1.0, epochs.front().time, epochs.back().time, nullptr, 0),
            1);
  ours += d.Output();
  for (const auto& e : epochs) {
    ASSERT_EQ(d.Dll().GenObs(d.Decoder(), three ? 1 : 0, &types, &e, three ? 0 : 64 | 16), 1);
    ours += d.Output();
  }

  const std::string out = testing::TempDir() + std::to_string(::getpid()) + (three ? "ubx302.obs" : "ubx211.obs");
  // -od and -os ask convbin for Doppler and signal strength, which D1 and the S1 check below need.
  decodertest::RunCommand("convbin -r ubx -od -os -v " + std::string(three ? "3.02" : "2.11") + " -o " + out + " " +
                          file + " 2>/dev/null");
  const Observations want = ReadRinex(ReadFile(out));
  const Observations got = ReadRinex(ours);
  ASSERT_GT(want.size(), 1000u);
  int compared = 0;
  for (const auto& [key, values] : want) {
    auto it = got.find(key);
    ASSERT_NE(it, got.end()) << key.first << " " << key.second << " missing";
    // Only types that convbin wrote are checked, and each must then exist in ours within 0.001.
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
      // RINEX 3 rounds S1/6 and RINEX 2 truncates it, both clamped to 1..9. An S1 of 45 gives 7.5,
      // which rounds to 8 (nearest even under the default mode) or truncates to 7.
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
      // Keys begin with the epoch time text, compared as strings, so every extra key must sort
      // before convbin's first epoch.
      EXPECT_LT(key.first, want.begin()->first.first) << key.second << " only in ours";
    }
  // Every convbin key was found above, so ours holds exactly convbin's keys plus the extras.
  EXPECT_EQ(got.size(), want.size() + extra);
  EXPECT_LE(extra, 60);
  EXPECT_GT(compared, 3000);
}

// Names the two instances Rinex2 and Rinex302 after their parameter.
INSTANTIATE_TEST_SUITE_P(Versions, UbxToRinex, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("Rinex302") : std::string("Rinex2"); });

}  // namespace
