// Real receivers' logs from gpsd's regression suite against gpsd's own
// decoding of them (the .chk JSON): every position our parser delivers agrees
// with gpsd's fix of the same second.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sys/stat.h>

#include "nmea/PeerSupport.h"

using namespace nmea_test;

namespace {

struct Parser : CGPSParse_NMEA {
  using CGPSParse_NMEA::m_GGA;
};

struct Fix {
  CGPSPositionData pos;
  int ggaCount = 0;
};

bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

class RecordedLogs : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(RecordedLogs, PositionsAgreeWithGpsd) {
  const std::string base = std::string(SUITE_SHARED_DATA) + "/gpsd/" + GetParam();
  if (!Exists(base + ".log")) GTEST_SKIP() << "recorded data not present: " << base << ".log";
  int rc;
  std::string out = RunCommand(Python() + " " + PeerScript() + " chk " + base + ".log.chk", rc);
  ASSERT_EQ(rc, 0) << "python3 is needed to read gpsd's JSON";

  std::map<std::string, std::vector<std::string>> tpv;  // gpsd's last report per time of day
  for (const auto& w : Lines(out))
    if (w[0] == "TPV" && w.size() >= 7) tpv[w[1]] = w;

  std::string log = StripComments(ReadFile(base + ".log"));
  Parser parser;
  std::vector<std::pair<std::string, CGPSPositionData>> fixes;
  Feed(parser, log, 251, [&]() {
    CGPSPositionData d;
    if (parser.GetGPSData(d, 0)) fixes.emplace_back(ClockText(parser.m_GGA.Time), d);
  });

  // Every GGA line becomes one delivered fix, also at 5 or 10 Hz.
  size_t ggaLines = 0;
  for (const char* header : {"$GPGGA,", "$GNGGA,", "$BDGGA,"})
    for (size_t pos = 0; (pos = log.find(header, pos)) != std::string::npos; ++pos) ++ggaLines;
  EXPECT_EQ(fixes.size(), ggaLines) << "positions lost";

  int compared = 0;
  for (const auto& [time, d] : fixes) {
    auto it = tpv.find(time);
    if (it == tpv.end() || d.PosType == 0) continue;
    SCOPED_TRACE(time);
    const auto& w = it->second;
    EXPECT_NEAR(d.Position.B, std::stod(w[2]), 2e-9);
    EXPECT_NEAR(d.Position.L, std::stod(w[3]), 2e-9);
    if (w[4] != "nan") {
      EXPECT_NEAR(d.Position.H, std::stod(w[4]), 2e-3);
    }
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no fix of the log matched gpsd's";
  RecordProperty("compared", compared);
}

INSTANTIATE_TEST_SUITE_P(Gpsd, RecordedLogs,
                         ::testing::Values("nmea-rtk", "bu353-glonass", "ublox-zed-f9p-nmea", "ublox-f9p-hpnmea",
                                           "polarx2", "hemi", "furuno_gl_ga", "mt3339", "sirfstarv-nmea",
                                           "st-teseo-liv3f", "gps-360"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
