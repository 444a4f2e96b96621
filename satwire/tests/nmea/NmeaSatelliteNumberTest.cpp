// Satellite numbers of GSV sentences: the numbers the constellations use are
// satellites, a number none uses (past int included) is none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "satwire/GPSParse_NMEA.h"

namespace {

// "$" + body + "*hh" + CR LF.
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return "$" + body + "*" + hex + "\r\n";
}

void Feed(CGPSParse_NMEA& p, const std::string& bytes) {
  p.Process(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
  while (p.HasCompleteLine()) p.Process(nullptr, 0);
}

std::vector<int> Numbers(const SatelliteGroup& g) {
  std::vector<int> out;
  for (int i = 0; i < g.Count; ++i) out.push_back(g.Sat[i].Prn);
  return out;
}

const std::string kGga = "GPGGA,123519.00,3015.1234,N,12030.5000,W,4,08,0.9,50.0,M,-2.5,M,1.8,0007";

}  // namespace

TEST(NmeaSatelliteNumber, NumbersOfTheConstellationsAreSatellitesOthersAreNone) {
  const struct {
    const char* talker;
    const char* number;
    bool satellite;
  } cases[] = {
      {"GPGSV", "1", true},       {"GPGSV", "32", true},     {"GPGSV", "46", true},  // GPS, SBAS
      {"GLGSV", "65", true},      {"GLGSV", "96", true},                             // GLONASS
      {"GBGSV", "1", true},       {"GBGSV", "63", true},     {"BDGSV", "201", true},  {"GBGSV", "263", true},
      {"GBGSV", "401", true},     {"GBGSV", "437", true},                            // BeiDou
      {"GAGSV", "1", true},       {"GAGSV", "36", true},     {"GAGSV", "301", true}, {"GAGSV", "336", true},
      {"GPGSV", "122222222223", false}, {"GBGSV", "200000002123", false}, {"GPGSV", "2147483647", false},
      {"GLGSV", "2147483648", false},   {"GBGSV", "1000", false},         {"GPGSV", "-5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.talker) + " " + c.number);
    CGPSParse_NMEA p;
    CStringArray lines;
    lines.Add(CString::FromAnsi(("$" + std::string(c.talker) + ",1,1,02," + c.number + ",40,083,46,07,17,308,41*00")
                                    .c_str()));
    CArray<SatInfo, const SatInfo&> sats;
    ASSERT_EQ(p.GetSatInfo(&lines, &sats), 1);
    ASSERT_EQ(sats.GetSize(), c.satellite ? 2 : 1);
    if (c.satellite) {
      EXPECT_EQ(sats[0].Prn, std::stoi(c.number));
      EXPECT_EQ(sats[0].Elevation, 40);
      EXPECT_EQ(sats[0].Azimuth, 83);
    }
    EXPECT_EQ(sats[sats.GetSize() - 1].Prn, 7);
  }
}

// Through the parser: a number past int first in a GPS group would have
// made it an SBAS group (number plus 87), and one in a BeiDou group is
// matched against the used list with 100 and 200 added.
TEST(NmeaSatelliteNumber, NumbersPastIntLeaveTheGroupsTheirRealSatellites) {
  CGPSParse_NMEA p;
  Feed(p, Sentence("GPGSV,1,1,03,122222222223,40,083,46,05,17,308,41,12,07,344,39") +
              Sentence("GBGSV,1,1,03,200000002123,40,083,46,201,17,308,41,14,07,344,39") +
              Sentence("GPGSA,A,3,05,,,,,,,,,,,,2.5,1.3,2.1") +
              Sentence("BDGSA,A,3,201,114,,,,,,,,,,,2.5,1.3,2.1") + Sentence(kGga));
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  EXPECT_EQ(Numbers(s.Systems[CGPSSatelliteData::GPS]), (std::vector<int>{5, 12}));
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].UsedCount, 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::SBAS].Count, 0);
  EXPECT_EQ(Numbers(s.Systems[CGPSSatelliteData::BEIDOU]), (std::vector<int>{201, 14}));
  EXPECT_EQ(s.Systems[CGPSSatelliteData::BEIDOU].UsedCount, 2) << "201 as listed, 14 as 114";
}
