// Real receivers' logs from gpsd's regression suite against gpsd's own
// decoding of them (the .chk JSON): every fix our parser delivers carries the
// time, date and position of gpsd's fix of the same second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "nmea/PeerSupport.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"

using namespace nmea_test;

namespace {

// What the log's own GGA line says about one fix.
struct GgaLine {
  bool hasFix = false;
  bool hasSeparation = false;
};

// The GGA lines of a log that pass their checksum, by their time field. A
// line is framed from the last "$" before its "*", as the parser does.
std::map<std::string, GgaLine> GgaLines(const std::string& log, size_t& count) {
  std::map<std::string, GgaLine> out;
  count = 0;
  size_t pos = 0;
  while (pos < log.size()) {
    size_t end = log.find('\n', pos);
    std::string line = log.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? log.size() : end + 1;
    size_t star = line.find('*');
    size_t start = line.rfind('$', star == std::string::npos ? line.size() : star);
    if (start == std::string::npos || star == std::string::npos || star < start || star + 3 > line.size()) continue;
    const std::string tail = line.substr(star + 3);
    if (!std::isxdigit(static_cast<unsigned char>(line[star + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(line[star + 2])) || !(tail.empty() || tail == "\r"))
      continue;
    unsigned sum = 0;
    for (size_t i = start + 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    if (std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) != sum) continue;
    std::vector<std::string> f;
    std::string body = line.substr(start, star - start);
    for (size_t a = 0;;) {
      size_t b = body.find(',', a);
      f.push_back(body.substr(a, b == std::string::npos ? std::string::npos : b - a));
      if (b == std::string::npos) break;
      a = b + 1;
    }
    if (f[0] != "$GPGGA" && f[0] != "$GNGGA" && f[0] != "$BDGGA") continue;
    ++count;
    f.resize(std::max<size_t>(f.size(), 12));
    GgaLine g;
    g.hasFix = f[1].size() >= 5 && !f[6].empty() && f[6] != "0";
    g.hasSeparation = !f[11].empty();
    char key[32] = "00:00:00.000";  // a short time field reads as midnight
    if (f[1].size() >= 5)
      std::snprintf(key, sizeof key, "%02d:%02d:%06.3f", std::atoi(f[1].substr(0, 2).c_str()),
                    std::atoi(f[1].substr(2, 2).c_str()), std::atof(f[1].substr(4).c_str()));
    out[key] = g;
  }
  return out;
}

class RecordedLogs : public ::testing::TestWithParam<const char*> {};

}  // namespace

// The log is handed over line by line, the way a receiver's cycle arrives at
// 1 Hz: a ZDA sent after the GGA then belongs to the previous second when the
// fix is taken.
TEST_P(RecordedLogs, FixesAgreeWithGpsd) {
  const std::string base = (platform::testing::SharedData() / "gpsd" / GetParam()).string();
  REQUIRE_DATA(base + ".log");
  int rc;
  std::string out = RunCommand(Python() + " " + PeerScript() + " chk " + base + ".log.chk", rc);
  ASSERT_EQ(rc, 0) << "python3 is needed to read gpsd's JSON";

  std::map<std::string, std::vector<std::string>> tpv;  // gpsd's last fix per time of day
  for (const auto& w : Lines(out))
    if (w[0] == "TPV" && w.size() >= 8) tpv[w[1]] = w;

  const std::string log = StripComments(ReadFile(base + ".log"));
  size_t ggaCount = 0;
  const std::map<std::string, GgaLine> gga = GgaLines(log, ggaCount);

  CGPSParse_NMEA parser;
  std::vector<CGPSPositionData> fixes;
  bool sawZda = false;
  for (size_t pos = 0; pos < log.size();) {
    size_t end = log.find('\n', pos);
    end = end == std::string::npos ? log.size() : end + 1;
    parser.Process(reinterpret_cast<const BYTE*>(log.data() + pos), static_cast<int>(end - pos));
    pos = end;
    sawZda = sawZda || parser.IsHaving(8) || parser.IsHaving(15) || parser.IsHaving(32);
    if (!parser.IsHavingPosData()) continue;
    CGPSPositionData d;
    if (parser.GetGPSData(d, 0)) fixes.push_back(d);
    if (!sawZda) fixes.back().UTCDate = DateData{};  // no date known yet
  }
  EXPECT_EQ(fixes.size(), ggaCount) << "each GGA line gives exactly one fix";

  int compared = 0, expected = 0;
  for (const CGPSPositionData& d : fixes) {
    const std::string time = ClockText(d.UTCTime);
    auto line = gga.find(time);
    ASSERT_NE(line, gga.end()) << "a fix stamped " << time << " that no GGA line of the log carries";
    if (!line->second.hasFix) continue;
    ++expected;
    auto it = tpv.find(time);
    if (it == tpv.end()) continue;  // gpsd saw no fix that second (no date yet, or no satellites used)
    SCOPED_TRACE(time);
    const auto& w = it->second;
    if (d.UTCDate.Year != 0) {
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.UTCDate.Year, d.UTCDate.Month, d.UTCDate.Day);
      EXPECT_EQ(date, w[6]);
    }
    EXPECT_NEAR(d.Position.B, std::stod(w[2]), 2e-9);
    EXPECT_NEAR(d.Position.L, std::stod(w[3]), 2e-9);
    const std::string& alt = line->second.hasSeparation ? w[4] : w[7];
    if (alt != "nan") {
      EXPECT_NEAR(d.Position.H, std::stod(alt), 2e-3);
    }
    ++compared;
  }
  if (expected > 0) {
    EXPECT_GT(compared, 0) << "no fix of the log matched gpsd's";
  }
  RecordProperty("compared", compared);
}

INSTANTIATE_TEST_SUITE_P(Gpsd, RecordedLogs,
                         ::testing::Values("bu353-glonass", "beidou-bd", "hemi", "nmea-rtk", "nmea-fuzzy-cases",
                                           "polarx2", "ublox-zed-f9p-nmea", "ublox-f9p-hpnmea", "furuno_gl_ga",
                                           "st-teseo-liv3f", "mt3339", "mtk-3301", "sirfstarv-nmea", "pharos-360",
                                           "telit-he910", "gr601-w", "gps-360", "magellan315", "tn200",
                                           "jl-micro-jlt", "trimble-lassen_iq", "gpsdf"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
