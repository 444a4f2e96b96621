// The parser's records against gpsd (what a watching client gets) and pynmea2 on a
// generated multi-constellation log.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "nmea/PeerSupport.h"

using namespace nmea_test;

namespace {

// One fix's position and satellite records, as ParseAll captured them.
struct Epoch {
  CGPSPositionData pos;
  CGPSSatelliteData sats;
};

class NmeaPeers : public ::testing::Test {
 protected:
  // The peer script generates a fresh log for every test. A missing Python interpreter fails the
  // test instead of skipping it.
  void SetUp() override {
    if (!HaveProgram(Python())) FAIL() << "python3 is needed for the NMEA peer tests (scripts/install-deps.sh)";
    log_ = TempFile("peers.log");
    int rc;
    RunCommand(Python() + " " + PeerScript() + " generate " + log_, rc);
    ASSERT_EQ(rc, 0) << "log generator failed";
    bytes_ = ReadFile(log_);
    ASSERT_FALSE(bytes_.empty());
  }
  // Deletes the generated log.
  void TearDown() override { std::remove(log_.c_str()); }

  // Our records, one per fix, in order and by time of day.
  void ParseAll(size_t block) {
    CGPSParse_NMEA parser;
    // The callback runs once per fix, and each fix must yield a valid position record. Keying by
    // ClockText lets the time-keyed gpsd reports find the same fix.
    Feed(parser, bytes_, block, [&]() {
      Epoch e;
      EXPECT_EQ(parser.GetGPSData(e.pos, 0), 1);
      parser.GetSatData(e.sats);
      order_.push_back(e);
      byTime_[ClockText(e.pos.UTCTime)] = e;
    });
  }

  std::string log_, bytes_;
  std::vector<Epoch> order_;
  std::map<std::string, Epoch> byTime_;
};

// Returns the first entry with that number, or null when there is none.
const SatInfo* FindSat(const SatelliteGroup& g, int prn) {
  for (int i = 0; i < g.Count; ++i)
    if (g.Sat[i].Prn == prn) return &g.Sat[i];
  return nullptr;
}

// Translates PosType into gpsd's TPV status numbers: 1 and 2 stay as they are, quality 4 becomes 3
// (RTK fixed) and quality 5 becomes 4 (RTK float). Any other type gives 0.
int GpsdStatus(int posType) {
  switch (posType) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 4:
      return 3;
    case 5:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

TEST_F(NmeaPeers, RecordsAgreeWithGpsd) {
  if (!HaveProgram("/usr/sbin/gpsd")) FAIL() << "gpsd (package gpsd) is not installed";
  int rc;
  std::string out = RunCommand(Python() + " " + PeerScript() + " gpsd " + log_ + " 2>&1", rc);
  ASSERT_EQ(rc, 0) << out;
  // A 97-byte block splits most sentences across calls, which exercises the buffering.
  ParseAll(97);
  ASSERT_EQ(order_.size(), 12u);

  // gpsd reports each fix as it grows; its last report of a time is the fix.
  std::map<std::string, std::vector<std::string>> tpv;
  std::map<std::string, std::vector<std::vector<std::string>>> sky;
  std::string current;
  // Each TPV row overwrites the earlier one of the same time and clears that time's sky rows. So
  // only the SKY and SAT rows after the last TPV of a time are compared.
  for (const auto& w : Lines(out)) {
    if (w[0] == "TPV" && w.size() >= 7) {
      tpv[w[1]] = w;
      current = w[1];
      sky[current].clear();
    } else if (w[0] == "SKY" || w[0] == "SAT") {
      sky[current].push_back(w);
    }
  }
  ASSERT_EQ(tpv.size(), 12u) << out;

  for (const auto& [time, w] : tpv) {
    SCOPED_TRACE(time);
    auto it = byTime_.find(time);
    ASSERT_NE(it, byTime_.end()) << "no fix of ours at " << time;
    const CGPSPositionData& p = it->second.pos;
    EXPECT_NEAR(p.Position.B, std::stod(w[2]), 1e-8);
    EXPECT_NEAR(p.Position.L, std::stod(w[3]), 1e-8);
    EXPECT_NEAR(p.Position.H, std::stod(w[4]), 1e-4);
    EXPECT_EQ(GpsdStatus(p.PosType), std::stoi(w[5]));
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.UTCDate.Year, p.UTCDate.Month, p.UTCDate.Day);
    EXPECT_EQ(w[6], date);

    const CGPSSatelliteData& s = it->second.sats;
    int compared = 0;
    for (const auto& v : sky[time]) {
      if (v[0] == "SKY") {
        // A SKY row carries PDOP, HDOP and VDOP in fields 2 to 4.
        EXPECT_NEAR(p.PDOP, std::stod(v[2]), 0.006);
        EXPECT_NEAR(p.HDOP, std::stod(v[3]), 0.006);
        EXPECT_NEAR(p.VDOP, std::stod(v[4]), 0.006);
        continue;
      }
      // A SAT row gives the talker, the satellite number, elevation, azimuth, signal level and the
      // used flag, in that order.
      const std::string& gnss = v[1];
      int svid = std::stoi(v[2]);
      const SatInfo* sat = nullptr;
      if (gnss == "GP") sat = FindSat(s.Systems[CGPSSatelliteData::GPS], svid);
      if (gnss == "GL") sat = FindSat(s.Systems[CGPSSatelliteData::GLONASS], svid + 64);  // NMEA numbering
      if (gnss == "GB") sat = FindSat(s.Systems[CGPSSatelliteData::BEIDOU], svid);
      if (gnss == "GA") {
        EXPECT_EQ(s.Systems[CGPSSatelliteData::GALILEO].Count, 0) << "Galileo groups are not stored";
        continue;
      }
      ASSERT_NE(sat, nullptr) << gnss << " " << svid;
      EXPECT_EQ(sat->Elevation, std::stoi(v[3]));
      EXPECT_EQ(sat->Azimuth, std::stoi(v[4]));
      EXPECT_EQ(static_cast<int>(std::lround(sat->SNR1)), std::stoi(v[5]));
      // Without the NMEA 4.11 system field gpsd reads the third "$GNGSA"
      // (BeiDou numbers below 33) as GPS; the used flags of the other two
      // constellations are unambiguous.
      if (gnss != "GB") {
        EXPECT_EQ(sat->Used, std::stoi(v[6])) << gnss << " " << svid;
      }
      ++compared;
    }
    EXPECT_EQ(compared, 13) << "GPS, GLONASS and BeiDou satellites of the epoch";
  }
}

TEST_F(NmeaPeers, RecordsAgreeWithPynmea2) {
  int rc;
  RunCommand(Python() + " -c 'import pynmea2' 2>/dev/null", rc);
  if (rc != 0) FAIL() << "pynmea2 (package python3-nmea2) is not installed";
  std::string out = RunCommand(Python() + " " + PeerScript() + " pynmea " + log_, rc);
  ASSERT_EQ(rc, 0) << out;
  // A 4096-byte block holds many sentences, but each GGA still ends its call, so fixes still
  // arrive one per call.
  ParseAll(4096);
  ASSERT_EQ(order_.size(), 12u);

  size_t gga = 0, gst = 0, vtg = 0, zda = 0;
  std::vector<std::vector<std::string>> gsa;
  std::vector<std::vector<std::string>> gsv;
  // Runs at each GGA row on the GSA and GSV rows read since the previous GGA. Each GSA row has
  // PDOP, HDOP and VDOP in fields 1 to 3 and the used numbers from field 4 on.
  auto checkSatellites = [&](const Epoch& e) {
    // the used lists of GPS, GLONASS, BeiDou (in "$GNGSA" order)
    ASSERT_EQ(gsa.size(), 3u);
    const int groups[3] = {CGPSSatelliteData::GPS, CGPSSatelliteData::GLONASS, CGPSSatelliteData::BEIDOU};
    for (int k = 0; k < 3; ++k) {
      const SatelliteGroup& g = e.sats.Systems[groups[k]];
      EXPECT_EQ(g.UsedCount, static_cast<int>(gsa[k].size()) - 4);
      for (size_t i = 4; i < gsa[k].size(); ++i) {
        const SatInfo* s = FindSat(g, std::stoi(gsa[k][i]));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Used, 1);
      }
      EXPECT_NEAR(e.pos.PDOP, std::stod(gsa[k][1]), 1e-6);
      EXPECT_NEAR(e.pos.VDOP, std::stod(gsa[k][3]), 1e-6);
    }
    for (const auto& v : gsv) {
      // GP, GL and GB rows map to group indices 0, 1 and 4, and rows of any other talker are
      // skipped.
      int group = v[1] == "GP" ? 0 : v[1] == "GL" ? 1 : v[1] == "GB" ? 4 : -1;
      if (group < 0) continue;
      const SatInfo* s = FindSat(e.sats.Systems[group], std::stoi(v[2]));
      ASSERT_NE(s, nullptr) << v[1] << v[2];
      EXPECT_EQ(s->Elevation, std::stoi(v[3]));
      EXPECT_EQ(s->Azimuth, std::stoi(v[4]));
      EXPECT_FLOAT_EQ(s->SNR1, std::stof(v[5]));
    }
    // Clears the rows so the next epoch's GSA and GSV start empty.
    gsa.clear();
    gsv.clear();
  };

  for (const auto& w : Lines(out)) {
    if (w[0] == "GSA") gsa.push_back(w);
    if (w[0] == "GSV") gsv.push_back(w);
    // ZDA, GST and VTG rows are matched to fixes by their order, each kind with its own counter.
    if (w[0] == "ZDA") {
      ASSERT_LT(zda, order_.size());
      const CGPSPositionData& p = order_[zda++].pos;
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.UTCDate.Year, p.UTCDate.Month, p.UTCDate.Day);
      EXPECT_EQ(w[1], date);
    }
    if (w[0] == "GST") {
      ASSERT_LT(gst, order_.size());
      const CGPSPositionData& p = order_[gst++].pos;
      // HRMS is the horizontal error built from the latitude and longitude errors, e.g. hypot(0.6,
      // 0.8) = 1.0.
      EXPECT_NEAR(p.HRMS, std::hypot(std::stod(w[1]), std::stod(w[2])), 1e-6);
      EXPECT_NEAR(p.VRMS, std::stod(w[3]), 1e-6);
    }
    if (w[0] == "VTG") {
      ASSERT_LT(vtg, order_.size());
      const CGPSPositionData& p = order_[vtg++].pos;
      EXPECT_NEAR(p.Direction, std::stod(w[1]), 1e-4);
      // pynmea2 gives the speed in km/h while the record holds m/s, hence the division by 3.6.
      EXPECT_NEAR(p.Velocity, std::stod(w[2]) / 3.6, 1e-5);
    }
    if (w[0] == "GGA") {
      ASSERT_LT(gga, order_.size());
      const Epoch& e = order_[gga++];
      SCOPED_TRACE(w[1]);
      EXPECT_NEAR(e.pos.Position.B, std::stod(w[2]), 1e-9);
      EXPECT_NEAR(e.pos.Position.L, std::stod(w[3]), 1e-9);
      EXPECT_NEAR(e.pos.Position.H, std::stod(w[4]), 1e-4);
      EXPECT_EQ(e.pos.PosType, std::stoi(w[5]));
      EXPECT_NEAR(e.pos.HDOP, std::stod(w[6]), 1e-6);
      // The differential age is truncated, so 1.8 s becomes 1.
      EXPECT_EQ(e.pos.PosDelay, static_cast<int>(std::stod(w[7])));
      // pynmea2 gives the time of day without fraction padding
      std::string ours = ClockText(e.pos.UTCTime);
      EXPECT_EQ(ours.substr(0, 8), w[1].substr(0, 8));
      checkSatellites(e);
    }
  }
  // Each of the twelve fixes must have been matched exactly once for every sentence kind.
  EXPECT_EQ(gga, 12u);
  EXPECT_EQ(gst, 12u);
  EXPECT_EQ(vtg, 12u);
  EXPECT_EQ(zda, 12u);
}
