// Legacy RTCM 3 observations through the hand-over and the writers, against
// RTKLIB: gpsd's gpsdecode decodes testglo.rtcm3 (1004 GPS, 1012 GLONASS),
// the test builds the decoded bodies from its fields, hands them over,
// completes and copies each epoch and writes RINEX 3.02 and 2.10; the files
// must hold the epochs, satellites and values of `convbin -r rtcm3` on the
// same stream.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/GnssDecoder.h"
#include "support/Peers.h"
#include "support/RinexReader.h"

namespace {

namespace fs = std::filesystem;
using decodertest::HavePeer;
using decodertest::RunCommand;
using decodertest::SharedData;

constexpr double kC = 299792458.0;
constexpr int kWeek = 1562;  // 2009-12-13 .. 19

struct Message {
  int type = 0;
  long long tow = 0;
  std::vector<Rtcm3LegacySatellite> satellites;
};

// One body record from gpsdecode's fields. The full L1 range is the modulo
// part plus the ambiguity in light-milliseconds (two for GLONASS); phases are
// range plus the phase-minus-range difference, in cycles.
Rtcm3LegacySatellite Record(int type, std::istringstream& s, bool* l2) {
  int ident = 0, present = 0;
  long long channel = 0;
  double p1, d1, amb, cnr1, lock1, p2, d2, cnr2, lock2;
  s >> ident >> channel >> p1 >> d1 >> amb >> cnr1 >> lock1 >> present >> p2 >> d2 >> cnr2 >> lock2;
  Rtcm3LegacySatellite r{};
  // GPS satellite IDs 40-58 are SBAS PRNs 120-138; the body carries the PRN.
  r.satellite = type == 1004 && ident >= 40 ? ident + 80 : ident;
  // gpsd prints the 1012 channel as an unsigned 32-bit number.
  const int k = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(channel)));
  r.word = k + 7;
  const bool glonass = type == 1012;
  const double f1 = glonass ? 1602e6 + k * 0.5625e6 : 1575.42e6;
  const double f2 = glonass ? 1246e6 + k * 0.4375e6 : 1227.60e6;
  const double code1 = p1 + amb * (glonass ? 599584.916 : 299792.458);
  r.code[0] = code1;
  r.phase[0] = (code1 + d1) / (kC / f1);
  r.strength[0] = cnr1;
  r.lockTime[0] = lock1;
  *l2 = present != 0;
  if (present) {
    // The 14-bit L2-L1 code difference is signed; gpsd prints it unsigned.
    if (p2 >= 163.84) p2 -= 327.68;
    r.code[1] = code1 + p2;
    r.phase[1] = (code1 + d2) / (kC / f2);
    r.strength[1] = cnr2;
    r.lockTime[1] = lock2;
  }
  r.strength[2] = -1.0;
  return r;
}

std::vector<Message> ReadMessages(const std::string& text) {
  std::vector<Message> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "MSG") {
      out.emplace_back();
      s >> out.back().type >> out.back().tow;
    } else if (tag == "SAT" && !out.empty()) {
      bool l2 = false;
      out.back().satellites.push_back(Record(out.back().type, s, &l2));
      EXPECT_TRUE(l2) << "every satellite of the recording has L2";
    }
  }
  return out;
}

Rtcm3Body Body(const Message& m) {
  Rtcm3Body b{};
  b.messageNumber = m.type;
  b.epochMs = static_cast<std::int32_t>(m.tow);
  b.frequencyPresent[0] = b.frequencyPresent[1] = 1;
  b.satelliteCount = static_cast<std::int32_t>(m.satellites.size());
  b.firstSatellite = m.satellites.data();
  b.endSatellite = m.satellites.data() + m.satellites.size();
  return b;
}

// RINEX 2.11 names P2 what RINEX 3 calls C2x: one key per band and kind.
std::string Band(const std::string& type) { return std::string(1, type[0] == 'P' ? 'C' : type[0]) + type[1]; }

class LegacyRtcm3 : public ::testing::TestWithParam<int> {};

TEST_P(LegacyRtcm3, SameEpochsAndValuesAsConvbin) {
  const int version = GetParam();  // 0: RINEX 2.10, 1: 3.02
  for (const char* peer : {"gpsdecode", "convbin"})
    if (!HavePeer(peer)) SKIP_OR_FAIL_UNDER_CI() << peer << " is needed (packages gpsd-clients, rtklib)";
  const fs::path rtcm = fs::path(SharedData()) / "rtklib" / "testglo.rtcm3";
  REQUIRE_DATA(rtcm);
  const fs::path dir = fs::temp_directory_path() / ("decoder_legacy_" + std::to_string(getpid()) + "_" +
                                                    std::to_string(version));
  fs::create_directories(dir);
  const std::vector<Message> messages =
      ReadMessages(RunCommand("gpsdecode -j < " + rtcm.string() + " 2>/dev/null | /usr/bin/python3 " + TEST_DATA_DIR +
                              "/../epoch/rtcm3_json_fields.py"));
  ASSERT_EQ(messages.size(), 2u * 186);

  CGnssDecoder* d = nullptr;
  char* area = nullptr;
  int* length = nullptr;
  ASSERT_EQ(GetGpsDataPointer(&d, 0, nullptr, nullptr, &area, &length), 1);
  // Each 1004 opens an epoch; the 1012 after it adds GLONASS. The type
  // table is complete only at the end, so the copies are written after it.
  ObservationTypeTable types;
  GnssTime first{}, last{};
  std::vector<GnssEpoch> copies;
  for (size_t i = 0; i < messages.size(); ++i) {
    const Message& msg = messages[i];
    Rtcm3Message m{};
    if (msg.type == 1004) {
      ASSERT_EQ(CopyRtcmv3TOGnssData(d, -1, &m), 1);
    }
    Rtcm3Body body = Body(msg);
    m.body = &body;
    ASSERT_EQ(CopyRtcmv3TOGnssData(d, kWeek, &m), 1);
    if (i + 1 < messages.size() && messages[i + 1].type != 1004) continue;
    ASSERT_EQ(CopyRtcmv3TOGnssData(d, -2, &m), 1);
    GnssEpoch* epoch = nullptr;
    ASSERT_EQ(CopyTOGnssEpoch40(d, m.epoch, &epoch), 1);
    for (const auto& [key, kinds] : epoch->observationTypes) types[key].insert(kinds.begin(), kinds.end());
    if (copies.empty()) first = epoch->time;
    last = epoch->time;
    copies.push_back(*epoch);
  }
  const int count = static_cast<int>(copies.size());
  ASSERT_EQ(count, 186);
  const fs::path ours = dir / "ours.obs";
  {
    std::ofstream out(ours, std::ios::binary);
    ASSERT_EQ(GenObsHeader(d, version, &types, "TESTGLO", "", "test", "", "", "", "", "", -3869297.5138, 3436571.3345,
                           3717369.3757, 0, 0, 0, 1.0, first, last, nullptr, 0),
              1);
    out.write(area, *length);
    for (const GnssEpoch& e : copies) {
      ASSERT_EQ(GenObs(d, version, &types, &e, version == 0 ? 64 | 16 | 2 : 0), 1);  // 2.10: GPS, SBAS, GLONASS
      out.write(area, *length);
    }
  }
  FreeDataPointer(d);

  const fs::path theirs = dir / "convbin.obs";
  RunCommand("convbin -r rtcm3 -tr 2009/12/18 23:20 -od -os -v " + std::string(version == 0 ? "2.11" : "3.02") +
             " -o " + theirs.string() + " " + rtcm.string() + " >/dev/null 2>&1");
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return decodertest::ReadRinex(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  };
  const decodertest::Observations expected = read(theirs), got = read(ours);
  ASSERT_FALSE(expected.empty());
  std::map<std::string, int> epochsSeen;
  std::map<std::string, double> arcOffset;  // satellite + band -> whole cycles apart
  int compared = 0;
  for (const auto& [key, values] : expected) {
    ++epochsSeen[key.first];
    auto it = got.find(key);
    ASSERT_NE(it, got.end()) << key.first << " " << key.second;
    std::map<std::string, decodertest::Observation> mine;
    for (const auto& [type, o] : it->second) mine[Band(type)] = o;
    for (const auto& [type, o] : values) {
      const std::string band = Band(type);
      if (band[0] != 'C' && band[0] != 'L') continue;
      auto m = mine.find(band);
      ASSERT_NE(m, mine.end()) << key.first << " " << key.second << " " << type;
      if (band[0] == 'C') {
        EXPECT_NEAR(m->second.value, o.value, 0.002) << key.first << " " << key.second << " " << type;
      } else {
        // RTKLIB keeps phase minus range within 750 cycles by whole steps of
        // 1500 cycles; the step count stays the same along an arc.
        const double steps = (m->second.value - o.value) / 1500.0;
        EXPECT_NEAR(steps * 1500.0, std::round(steps) * 1500.0, 0.003) << key.first << " " << key.second << " " << type;
        const std::string arc = key.second + band;
        if (!arcOffset.count(arc)) arcOffset[arc] = std::round(steps);
        EXPECT_EQ(std::round(steps), arcOffset[arc]) << key.first << " " << arc;
      }
      ++compared;
    }
  }
  EXPECT_EQ(epochsSeen.size(), 186u);
  // The same satellites in every epoch, no more.
  for (const auto& [key, values] : got) EXPECT_TRUE(expected.count(key)) << key.first << " " << key.second;
  EXPECT_GT(compared, 186 * 10 * 4);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Versions, LegacyRtcm3, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 0 ? "Rinex210" : "Rinex302"; });

}  // namespace
