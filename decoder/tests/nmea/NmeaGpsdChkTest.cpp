// NMEA values against gpsd's regression decodes (.chk) of the same logs:
// positions with hemispheres at their times (RMC, GGA, GLL), GSA dilutions,
// GSV satellites as gpsd's SKY lists them, GST statistics, VTG/RMC track and
// speed. Each log is fed one line at a time, so every successful pass
// reports exactly the sentence of that line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/GnssDecoder.h"
#include "support/Peers.h"

namespace {

// Holds the decoded values gathered over a whole log, in forms that can be looked up against
// gpsd's reports. Positions and tracks are multimaps because RMC, GGA and GLL can each file an
// entry under the same time of day. Dilutions, satellites and GST are sets, so duplicates collapse
// and only membership is ever tested.
struct Ours {
  std::multimap<std::string, std::pair<double, double>> positions;  // time of day -> lat, lon
  // Stored as lround(value * 100), so HDOP 0.9 becomes 90 and comparison is exact integer equality
  // at two decimals.
  std::set<long> pdops, hdops, vdops;                               // hundredths
  std::set<std::tuple<int, int, int, int>> satellites;              // GSV prn, el, az, snr
  // Seven values, each lround(value * 1000), in the order RMS range, sigma major, sigma minor,
  // orientation, sigma latitude, sigma longitude, sigma altitude; a GST report must list its
  // fields in the same order to match.
  std::set<std::vector<long>> gst;                                  // thousandths
  std::multimap<std::string, std::pair<double, double>> tracks;     // time of day -> track, speed m/s
  // Counts the passes that returned 1; the test asserts it is above zero before comparing
  // anything.
  int sentences = 0;
};

// Zero-padded HH:MM:SS.sss, e.g. 12:35:19.000; it is the multimap key, so it must match the time
// text of the report lines character for character for equal_range to find it.
std::string TimeOfDay(const NmeaTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%06.3f", t.Hour, t.Minute, t.Second);
  return buf;
}

// Only 'S' and 'W' negate, giving signed degrees; any other character, including an empty
// hemisphere, leaves the value positive.
double Signed(double v, char hemisphere) { return hemisphere == 'S' || hemisphere == 'W' ? -v : v; }

// Builds one decoder with NMEA on and binary off, appends the log one line at a time, and drains
// every pass that returns 1 after each line before appending the next.
Ours Decode(const std::string& path) {
  Ours ours;
  CGnssDecoder* d = nullptr;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void and
  // this one returns Ours.
  EXPECT_EQ(GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  SetDecoderNema0183(d, 1);
  SetDecoderBin(d, 0);
  std::ifstream in(path, std::ios::binary);
  DecodeResultPointers results{};
  char text[4096];
  std::string lastTime;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // getline removed the line end; putting it back lets the sentence end inside this append.
    line += '\n';
    AppendData(d, reinterpret_cast<const unsigned char*>(line.data()), static_cast<int>(line.size()));
    for (;;) {
      // Reset before every pass, because DeGpsData writes the handed-out text length back through
      // this pointer.
      int capacity = sizeof text;
      if (DeGpsData(d, reinterpret_cast<std::intptr_t>(text), &capacity, &results) != 1) break;
      ++ours.sentences;
      const NmeaResult& n = *results.Nmea;
      const unsigned f = n.SentenceFlags;
      // The branches are tried in this order, so a pass with several flag bits set is recorded
      // only under the first that matches.
      if (f & 0x040) {
        lastTime = TimeOfDay(n.Rmc.Time);
        // Only RMC with status 'A' gives a position, but its track and speed are kept whatever the
        // status.
        if (n.Rmc.DataStatus == 'A')
          ours.positions.emplace(lastTime, std::pair{Signed(n.Rmc.Latitude, n.Rmc.NorthSouth),
                                                     Signed(n.Rmc.Longitude, n.Rmc.EastWest)});
        // Knots to m/s as 1852 m per 3600 s, e.g. 22.4 knots gives 22.4 * 1852 / 3600 = 11.524
        // m/s.
        ours.tracks.emplace(lastTime, std::pair{n.Rmc.Course, n.Rmc.SpeedKnots * 1852.0 / 3600.0});
      } else if (f & 0x001) {
        lastTime = TimeOfDay(n.Gga.Time);
        // GGA's HDOP goes into the same set as GSA's, so a DOP report's HDOP matches whichever
        // sentence it came from.
        ours.hdops.insert(std::lround(n.Gga.Hdop * 100));
        if (n.Gga.Quality > 0)
          ours.positions.emplace(lastTime, std::pair{Signed(n.Gga.Latitude, n.Gga.NorthSouth),
                                                     Signed(n.Gga.Longitude, n.Gga.EastWest)});
      } else if (f & 0x080) {
        lastTime = TimeOfDay(n.Gll.Time);
        // GLL positions are kept without any status check.
        ours.positions.emplace(lastTime, std::pair{Signed(n.Gll.Latitude, n.Gll.NorthSouth),
                                                   Signed(n.Gll.Longitude, n.Gll.EastWest)});
      } else if (f & 0x002) {
        ours.pdops.insert(std::lround(n.Gsa.Pdop * 100));
        ours.hdops.insert(std::lround(n.Gsa.Hdop * 100));
        ours.vdops.insert(std::lround(n.Gsa.Vdop * 100));
      } else if (f & 0x004) {
        // SNR is rounded to an int, so the tuple compares exactly with the report's rounded value.
        for (const NmeaSatellite& s : n.Gsv.Satellites)
          ours.satellites.emplace(s.Prn, s.Elevation, s.Azimuth, static_cast<int>(std::lround(s.Snr)));
      } else if (f & 0x010) {
        const NmeaGst& g = n.Gst;
        ours.gst.insert({std::lround(g.RmsRange * 1000), std::lround(g.SigmaMajor * 1000),
                         std::lround(g.SigmaMinor * 1000), std::lround(g.Orientation * 1000),
                         std::lround(g.SigmaLatitude * 1000), std::lround(g.SigmaLongitude * 1000),
                         std::lround(g.SigmaAltitude * 1000)});
      } else if (f & 0x020) {
        // VTG has no time of its own, so it is filed under the time of the last RMC, GGA or GLL; a
        // VTG before any of them is dropped.
        if (!lastTime.empty())
          ours.tracks.emplace(lastTime, std::pair{n.Vtg.TrackTrue, n.Vtg.SpeedKnots * 1852.0 / 3600.0});
      }
    }
  }
  FreeDataPointer(d);
  return ours;
}

// "-" marks a field the report leaves out; NaN makes every fabs comparison with it false.
double Number(const std::string& s) { return s == "-" ? NAN : std::stod(s); }

struct Case {
  const char* log;
  int positions, dops, satellites, gst;  // least number of gpsd reports compared
};

class GpsdChk : public ::testing::TestWithParam<Case> {};

TEST_P(GpsdChk, ValuesEqualGpsdReports) {
  const Case c = GetParam();
  const std::string base = decodertest::SharedData() + "/gpsd/" + c.log;
  REQUIRE_DATA(base + ".chk");
  REQUIRE_DATA(base);
  const Ours ours = Decode(base);
  ASSERT_GT(ours.sentences, 0);
  // Each line of the script's output starts with a tag (TPV, DOP, SAT or GST), followed by
  // whitespace-separated fields in which "-" marks an absent value.
  std::istringstream reports(
      decodertest::RunCommand("/usr/bin/python3 " + std::string(TEST_DATA_DIR) + "/../nmea/gpsd_chk_fields.py " + base + ".chk"));
  int positions = 0, dops = 0, satellites = 0, gst = 0;
  for (std::string line; std::getline(reports, line);) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "TPV") {
      std::string time, lat, lon, track, speed;
      s >> time >> lat >> lon >> track >> speed;
      if (time == "-" || lat == "-" || lon == "-") continue;
      // Fixes at that time that we decoded; gpsd reports one of them.
      auto [from, to] = ours.positions.equal_range(time);
      // The TPV is counted only when at least one of our fixes has that time.
      if (from == to) continue;  // a time gpsd took from another sentence kind
      bool equal = false;
      for (auto it = from; it != to; ++it)
        equal |= std::fabs(it->second.first - Number(lat)) < 2e-9 && std::fabs(it->second.second - Number(lon)) < 2e-9;
      EXPECT_TRUE(equal) << c.log << " " << time << " gpsd " << lat << " " << lon << ", ours " << from->second.first
                         << " " << from->second.second;
      ++positions;
      if (track != "-" && speed != "-") {
        auto [tf, tt] = ours.tracks.equal_range(time);
        // Starting from true when the range is empty means a report time with no track of ours
        // passes.
        bool same = tf == tt;  // no track of ours at that time: nothing to compare
        for (auto it = tf; it != tt; ++it)
          same |= std::fabs(it->second.first - Number(track)) < 1e-3 && std::fabs(it->second.second - Number(speed)) < 1e-3;
        EXPECT_TRUE(same) << c.log << " " << time << " track " << track << " speed " << speed;
      }
    } else if (tag == "DOP") {
      // gpsd merges a cycle's GSA dilutions with GGA's HDOP: each one is ours.
      std::string p, h, v;
      s >> p >> h >> v;
      if (p != "-") {
        // Each dilution is checked on its own against every value the log produced, not against
        // the same cycle, e.g. "1.50" must be 150 in the set.
        EXPECT_TRUE(ours.pdops.count(std::lround(Number(p) * 100))) << c.log << " PDOP " << p;
      }
      if (h != "-") {
        EXPECT_TRUE(ours.hdops.count(std::lround(Number(h) * 100))) << c.log << " HDOP " << h;
      }
      if (v != "-") {
        EXPECT_TRUE(ours.vdops.count(std::lround(Number(v) * 100))) << c.log << " VDOP " << v;
      }
      ++dops;
    } else if (tag == "SAT") {
      std::string prn, gnss, svid, el, az, ss;
      s >> prn >> gnss >> svid >> el >> az >> ss;
      if (el == "-" || az == "-") continue;
      // A missing SNR becomes 0, the value we read for an empty SNR field.
      const int snr = ss == "-" ? 0 : static_cast<int>(std::lround(Number(ss)));
      bool found = false;
      // Our numbers are the sentence's; gpsd's PRN or its number within the system.
      for (int number : {std::stoi(prn), svid == "-" ? -1 : std::stoi(svid)})
        found |= ours.satellites.count({number, static_cast<int>(std::lround(Number(el))),
                                        static_cast<int>(std::lround(Number(az))), snr}) != 0;
      EXPECT_TRUE(found) << c.log << " SAT " << line;
      ++satellites;
    } else if (tag == "GST") {
      std::vector<long> v;
      // A field gpsd leaves out is empty in the sentence: it reads 0.
      for (std::string x; s >> x;) v.push_back(x == "-" ? 0 : std::lround(Number(x) * 1000));
      EXPECT_TRUE(ours.gst.count(v)) << c.log << " " << line;
      ++gst;
    }
  }
  // The minimums keep a log whose reports are all skipped from passing without having compared
  // anything.
  EXPECT_GE(positions, c.positions) << c.log;
  EXPECT_GE(dops, c.dops) << c.log;
  EXPECT_GE(satellites, c.satellites) << c.log;
  EXPECT_GE(gst, c.gst) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Logs, GpsdChk,
                         ::testing::Values(Case{"bu353-glonass.log", 10, 10, 30, 0}, Case{"beidou-bd.log", 0, 0, 20, 0},
                                           Case{"polarx2.log", 1, 0, 0, 1}, Case{"ublox-zed-f9p-nmea.log", 1, 1, 1, 0},
                                           Case{"hemi.log", 1, 0, 0, 0}, Case{"mtk-3301.log", 1, 1, 1, 0},
                                           Case{"nmea-rtk.log", 1, 0, 0, 0}, Case{"nmea-fuzzy-cases.log", 10, 0, 0, 0},
                                           Case{"mt3339.log", 1, 1, 1, 0}, Case{"sirfstarv-nmea.log", 1, 1, 1, 0},
                                           Case{"furuno_gl_ga.log", 1, 1, 1, 0}, Case{"telit-he910.log", 1, 0, 0, 0},
                                           Case{"gps-360.log", 1, 0, 0, 0}, Case{"magellan315.log", 1, 0, 0, 0},
                                           Case{"pharos-360.log", 1, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           // Test name is the file name before ".log" with every non-alphanumeric
                           // character made '_', e.g. "ublox-zed-f9p-nmea.log" becomes
                           // ublox_zed_f9p_nmea.
                           std::string n = p.param.log;
                           n = n.substr(0, n.find(".log"));
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
