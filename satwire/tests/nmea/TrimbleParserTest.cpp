// The Trimble NMEA parser: its own dispatch and handlers, checked against
// pynmea2 on a Trimble-style log and on the edge cases of its handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "nmea/PeerSupport.h"
#include "satwire/GPSParse_Trimble.h"

using namespace nmea_test;

namespace {

// Frames a body with '$', its XOR checksum in two upper-case hex digits and CR LF.
std::string TrimbleParserNmea(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return "$" + body + "*" + hex + "\r\n";
}

// Exposes the parser's protected sentence stores to the tests.
struct Trimble : CGPSParse_Trimble {
  using CGPSParse_Trimble::m_GGA;
  using CGPSParse_Trimble::m_GLGSV;
  using CGPSParse_Trimble::m_GLL;
  using CGPSParse_Trimble::m_GPGSV;
  using CGPSParse_Trimble::m_Ptnl;
  using CGPSParse_Trimble::m_RMC;
  // Feeds a string in one Process call and returns Process's result. The tests expect 1 for each
  // sentence.
  int Feed(const std::string& s) { return Process(reinterpret_cast<const BYTE*>(s.data()), static_cast<int>(s.size())); }
};

}  // namespace

TEST(TrimbleParser, StoresAgreeWithPynmea2) {
  int rc;
  RunCommand(Python() + " -c 'import pynmea2' 2>/dev/null", rc);
  if (rc != 0) FAIL() << "pynmea2 (package python3-nmea2) is not installed";
  // Two epochs, one north-east with quality 4 and one south-west with quality 5, with a BPQ line
  // between them.
  const std::string lines[] = {
      TrimbleParserNmea("GPGGA,101530.00,4807.0381,N,01131.0002,E,4,12,0.8,545.4,M,46.9,M,1.0,0031"),
      TrimbleParserNmea("GPRMC,101530.00,A,4807.0381,N,01131.0002,E,0.02,84.4,230394,,,R"),
      TrimbleParserNmea("GPGLL,4807.0381,N,01131.0002,E,101530.00,A,R"),
      TrimbleParserNmea("PTNL,BPQ,101530.00,230394,4807.1100,N,01130.9000,E,EHT592.300,M,3"),
      TrimbleParserNmea("GPGGA,101531.00,3352.1250,S,15112.5000,W,5,10,1.1,12.0,M,20.5,M,2.0,0031"),
      TrimbleParserNmea("GPRMC,101531.00,A,3352.1250,S,15112.5000,W,0.05,270.0,010100,,,F"),
      TrimbleParserNmea("GPGLL,3352.1250,S,15112.5000,W,101531.00,A,F"),
  };
  std::string path = TempFile("trimble.log");
  {
    std::ofstream f(path, std::ios::binary);
    for (const auto& l : lines) f << l;
  }
  std::string out = RunCommand(Python() + " " + PeerScript() + " pynmea " + path, rc);
  std::remove(path.c_str());
  ASSERT_EQ(rc, 0) << out;
  auto rows = Lines(out);
  ASSERT_EQ(rows.size(), std::size(lines));
  Trimble p;
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(p.Feed(lines[i]), 1);
    const auto& w = rows[i];
    if (w[0] == "GGA") {
      CGPSPositionData d;
      EXPECT_EQ(p.GetGPSData(d, 0), 1);
      EXPECT_NEAR(d.Position.B, std::stod(w[2]), 1e-9);
      EXPECT_NEAR(d.Position.L, std::stod(w[3]), 1e-9);
      // Height is compared with the peer's fourth column at a tolerance of 0.1 mm.
      EXPECT_NEAR(d.Position.H, std::stod(w[4]), 1e-4);
      EXPECT_EQ(d.PosType, std::stoi(w[5]));
      EXPECT_NEAR(d.HDOP, std::stod(w[6]), 1e-6);
    } else if (w[0] == "RMC" || w[0] == "GLL") {
      // RMC and GLL keep their coordinates without a sign, beside the hemisphere letters, so the
      // test applies the sign itself.
      const double lat = w[0] == "RMC" ? p.m_RMC.Latitude : p.m_GLL.Latitude;
      const double lon = w[0] == "RMC" ? p.m_RMC.Longitude : p.m_GLL.Longitude;
      const char ns = w[0] == "RMC" ? p.m_RMC.LatHemisphere : p.m_GLL.LatHemisphere;
      const char ew = w[0] == "RMC" ? p.m_RMC.LonHemisphere : p.m_GLL.LonHemisphere;
      // stored without sign, beside the letters
      EXPECT_NEAR(ns == 'S' ? -lat : lat, std::stod(w[1]), 1e-9);
      EXPECT_NEAR(ew == 'W' ? -lon : lon, std::stod(w[2]), 1e-9);
      const TimeData& t = w[0] == "RMC" ? p.m_RMC.Time : p.m_GLL.Time;
      char clock[16];
      // Whole seconds are compared with the first eight characters of the peer's time text.
      std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.Hour, t.Minute, static_cast<int>(t.Second));
      EXPECT_EQ(w[3].substr(0, 8), clock);
    } else if (w[0] == "BPQ") {
      EXPECT_NEAR(p.m_Ptnl.Latitude, std::stod(w[1]), 1e-9);
      EXPECT_NEAR(p.m_Ptnl.Longitude, std::stod(w[2]), 1e-9);
      EXPECT_NEAR(p.m_Ptnl.Height, std::stod(w[3]), 1e-9);
    }
  }
  // The last RMC date is 010100, and its two-digit year 00 is read as 2000.
  EXPECT_EQ(p.m_RMC.Date.Year, 2000);
  EXPECT_EQ(p.m_RMC.Date.Month, 1);
}

TEST(TrimbleParser, DispatchAndGga) {
  Trimble p;
  EXPECT_EQ(p.GetParseType(), 7);
  // Only the GP talker's GGA is handled here.
  p.Feed(TrimbleParserNmea("GNGGA,101530.00,4807.0381,N,01131.0002,E,4,12,0.8,545.4,M,46.9,M,,"));
  EXPECT_FALSE(p.IsHavingPosData()) << "GN-talker GGA is not recognised";
  // A GGA with an empty latitude still raises the position flag, but it leaves the stored GGA
  // invalid.
  p.Feed(TrimbleParserNmea("GPGGA,101530.00,,N,01131.0002,E,4,12,0.8,545.4,M,46.9,M,,"));
  EXPECT_TRUE(p.IsHavingPosData());
  EXPECT_EQ(p.m_GGA.Valid, 0) << "empty latitude changes nothing";
  p.Feed(TrimbleParserNmea("GPGGA,101530.00,4807.0381,S,01131.0002,E,8,12,0.8,545.4,M,46.9,M,,"));
  CGPSPositionData d;
  // PosType is preset to check that GetGPSData leaves it unchanged. The quality 8 shows up only as
  // the text "8" in PosState.
  d.PosType = 3;
  EXPECT_EQ(p.GetGPSData(d, 0), 1);
  EXPECT_LT(d.Position.B, 0.0);
  EXPECT_TRUE(d.PosState == u"8");
  EXPECT_EQ(d.PosType, 3);
  // no more GGA: the last position stays
  p.Feed(TrimbleParserNmea("GPVTG,0.0,T,12.5,M,19.4,N,36.0,K,A"));
  CGPSPositionData again;
  EXPECT_EQ(p.GetGPSData(again, 0), 1);
  EXPECT_EQ(again.Position.B, d.Position.B);
}

TEST(TrimbleParser, GsaHandling) {
  Trimble p;
  // The GSA lists 04 and 09, so two of the three GSV satellites count as used. The ratio 43.7 is
  // read as 43.
  p.Feed(TrimbleParserNmea("GPGSA,A,3,04,,09,,,,,,,,,,2.5,1.3,2.1") + TrimbleParserNmea("GPGSV,1,1,03,04,40,083,43.7,09,17,308,41,12,07,344,39"));
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  const SatelliteGroup& g = s.Systems[CGPSSatelliteData::GPS];
  ASSERT_EQ(g.Count, 3);
  EXPECT_EQ(g.UsedCount, 2);
  EXPECT_EQ(g.Sat[0].SNR1, 43.0f) << "ratio read as an integer";
  // fix mode 1: valid, no satellites, earlier dilutions kept
  p.Feed(TrimbleParserNmea("GPGSA,A,1,,,,,,,,,,,,,9.9,9.9,9.9"));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(d.PDOP), 2.5f);
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].UsedCount, 0);
  // "$GNGSA" routed by its first satellite
  p.Feed(TrimbleParserNmea("GNGSA,A,3,70,,,,,,,,,,,,1.5,0.9,1.2") + TrimbleParserNmea("GNGSA,A,3,05,,,,,,,,,,,,1.6,1.0,1.3"));
  p.GetGPSData(d, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(d.PDOP), 1.5f) << "GLONASS record copied last";
}

TEST(TrimbleParser, GsvGroups) {
  Trimble p;
  std::string gps;
  // GPS sentences 1 to 3 of 5 carry four satellites each, so 12 are in view.
  for (int n = 1; n <= 3; ++n) {
    std::string b = "GPGSV,5," + std::to_string(n) + ",20";
    for (int k = 1; k <= 4; ++k) b += "," + std::to_string((n - 1) * 4 + k) + ",40,083,40";
    gps += TrimbleParserNmea(b);
  }
  // Sentences 4 and 5 of the same sequence carry GLONASS satellites 65 to 72.
  std::string glo = TrimbleParserNmea("GLGSV,5,4,20,65,40,083,40,66,40,083,40,67,40,083,40,68,40,083,40") +
                    TrimbleParserNmea("GLGSV,5,5,20,69,40,083,40,70,40,083,40,71,40,083,40,72,40,083,40");
  p.Feed(gps + glo);
  EXPECT_EQ(p.m_GPGSV.InView, 12);
  EXPECT_EQ(p.m_GLGSV.InView, 8);
  // A repeat of the whole cycle clears the GLONASS group at its sentence 4, so the count stays 8
  // instead of growing.
  p.Feed(gps + glo);
  EXPECT_EQ(p.m_GLGSV.InView, 8) << "cleared at sentence 4";
  // GLONASS numbered on its own: cleared at its sentence 1 too
  std::string own = TrimbleParserNmea("GLGSV,2,1,08,65,40,083,40,66,40,083,40,67,40,083,40,68,40,083,40") +
                    TrimbleParserNmea("GLGSV,2,2,08,69,40,083,40,70,40,083,40,71,40,083,40,72,40,083,40");
  // Six epochs of GLONASS sentences numbered 1 and 2 of their own must not pile up toward the 32
  // cap.
  for (int epoch = 0; epoch < 6; ++epoch) p.Feed(gps + own);
  EXPECT_EQ(p.m_GLGSV.InView, 8) << "each epoch replaces the group instead of appending to 32";
  CGPSSatelliteData s;
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GLONASS].Count, 8);
}

TEST(TrimbleParser, GsvBlocksAgeWithoutNewSentences) {
  Trimble p;
  p.Feed(TrimbleParserNmea("GPGSV,1,1,01,04,40,083,43") + TrimbleParserNmea("GLGSV,1,1,01,65,40,083,40"));
  const std::string gga = TrimbleParserNmea("GPGGA,101530.00,4807.0381,N,01131.0002,E,4,12,0.8,545.4,M,46.9,M,,");
  // Nine GGA epochs without GSV keep both satellite blocks.
  for (int i = 0; i < 9; ++i) p.Feed(gga);
  CGPSSatelliteData s;
  EXPECT_EQ(p.GetSatData(s), 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GLONASS].Count, 1);
  // The tenth epoch ages them out: GetSatData returns 0 and the GLONASS block is invalid.
  p.Feed(gga);
  EXPECT_EQ(p.GetSatData(s), 0);
  EXPECT_EQ(p.m_GLGSV.Valid, 0);
}

TEST(TrimbleParser, GpsGsvNeverNumberedOneStopsAt32) {
  Trimble p;
  std::string b = "GPGSV,9,2,36";
  for (int k = 1; k <= 4; ++k) b += "," + std::to_string(k) + ",40,083,40";
  // Sentence 2 never resets the group. Ten feeds of four satellites would make 40, and the count
  // stops at 32.
  for (int i = 0; i < 10; ++i) p.Feed(TrimbleParserNmea(b));
  EXPECT_EQ(p.m_GPGSV.InView, 32);
}

TEST(TrimbleParser, GlonassWithoutGpsGivesNoSatellites) {
  Trimble p;
  p.Feed(TrimbleParserNmea("GLGSV,1,1,01,65,40,083,40"));
  CGPSSatelliteData s;
  // GLONASS satellites alone, without a GPS group, make GetSatData return 0.
  EXPECT_EQ(p.GetSatData(s), 0);
}
