// Sentences riding on the NMEA line: "@QV...", "@QVRTCM1021/1023",
// "#BESTPOSA" with its CRC-32 and GPS time, "$PTNL,BPQ" and the checks of
// the CRC and the calendar against Python's zlib and datetime.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "nmea/PeerSupport.h"
#include "parsers/ParseSupport.h"

using namespace nmea_test;

namespace {

// Frames a body as a receiver would: the checksum is the XOR of the body's bytes only, so the
// marker ('$', or '@' for the maker's own sentences) stays outside it. It is printed as two
// upper-case hex digits and the line ends in CR LF.
std::string NmeaRidersNmea(const std::string& body, char marker = '$') {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return std::string(1, marker) + body + "*" + hex + "\r\n";
}

// Frames a NovAtel ASCII log: "#", the body, "*" and eight hex digits of the block CRC-32 over the
// body alone. The lower flag prints the CRC in lower case, so BestposCrc can check that the parser
// accepts both cases.
std::string Novatel(const std::string& body, bool lower = false) {
  unsigned long crc =
      satwire::NovatelBlockCrc32(body.size(), reinterpret_cast<const unsigned char*>(body.data()));
  char hex[16];
  std::snprintf(hex, sizeof hex, lower ? "%08lx" : "%08lX", crc);
  return "#" + body + "*" + hex + "\r\n";
}

// Hands the whole string to the parser in one Process call and returns what Process returns. No
// empty calls follow to drain waiting lines, as nmea_test::Feed does, so the tests that need
// several GGA epochs feed each one by its own call.
int NmeaRidersFeed(CGPSParse_NMEA& p, const std::string& bytes) {
  return p.Process(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

// A GGA with quality 4 and time 12:35:19. In the ageing tests each feed of it counts as one epoch.
const std::string kNmeaRidersGga = "GPGGA,123519.00,3015.1234,N,12030.5000,E,4,08,0.9,50.0,M,-2.5,M,1.8,0007";

// Builds the body of a BESTPOSA log in which only the time status, the position type, the
// extended-status field, the week and the seconds vary. The fixed height 1064.952 plus the
// undulation -16.2712 gives the 1048.6808 that BestposFields expects, and the standard deviations
// 0.0163 and 0.0140 give its HRMS.
std::string BestPos(const std::string& timeStatus, const std::string& type, const std::string& ext = "0",
                    const std::string& week = "2000", const std::string& secs = "100000.000") {
  return "BESTPOSA,COM1,0,55.0," + timeStatus + "," + week + "," + secs +
         ",00000000,4ca6,2724;SOL_COMPUTED," + type +
         ",51.11635910984,-114.03833105168,1064.952,-16.2712,WGS84,0.0163,0.0140,0.0311,\"AAAA\",1.8,0.000,"
         "18,17,17,17,00," + ext + ",00,33";
}

// Test-local subclass: the readers and blocks are protected.
struct Parser : CGPSParse_NMEA {
  using CGPSParse_NMEA::GetBestPosType;
  using CGPSParse_NMEA::m_BestPos;
  using CGPSParse_NMEA::m_PtnlBase;
  using CGPSParse_NMEA::m_RefStation;
  using CGPSParse_NMEA::m_SnrTable;
};

}  // namespace

// ---- maker's sentences ---------------------------------------------------------

TEST(NmeaRiders, RefStationTextsOfZeroMeanNoStation) {
  Parser p;
  // A latitude written as "0" leaves the reference-station block invalid.
  NmeaRidersFeed(p, NmeaRidersNmea("QVREF,0,0,0,BASE1", '@') + NmeaRidersNmea(kNmeaRidersGga));
  EXPECT_EQ(p.m_RefStation.Valid, 0);
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Base.Valid, 0);

  // Written as "0.0", the latitude marks the block valid. GetGPSData still reports no base, so the
  // block's validity and the base copied into the fix are judged separately.
  NmeaRidersFeed(p, NmeaRidersNmea("QVREF,0.0,0,0,BASE1", '@'));
  EXPECT_EQ(p.m_RefStation.Valid, 1);
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Base.Valid, 0) << "zero latitude is no station";

  // A later @QVREF replaces the stored station. GetGPSData then copies its name, its latitude and
  // its height into d.Base.
  NmeaRidersFeed(p, NmeaRidersNmea("QVREF,30.5,114.25,21.5,BASE7", '@'));
  EXPECT_TRUE(p.m_RefStation.StationID == u"BASE7");
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Base.Valid, 1);
  EXPECT_TRUE(d.Base.StationID == u"BASE7");
  EXPECT_EQ(d.Base.BLH.B, 30.5);
  EXPECT_EQ(d.Base.BLH.H, 21.5);
}

TEST(NmeaRiders, SnrTable) {
  Parser p;
  // The count says 3 rows, but only two rows of four fields follow: 12 with 45.5/40.25 and 212
  // with 41/39. The third row keeps number 0.
  NmeaRidersFeed(p, NmeaRidersNmea("QVSNR,3,12,45.5,40.25,38,212,41,39,0", '@'));
  ASSERT_EQ(p.m_SnrTable.Valid, 1);
  EXPECT_EQ(p.m_SnrTable.Rows[2].Number, 0) << "third row missing";
  // The GSV lines give 46 for GPS 12 and 30 for BeiDou 12. The table overrides both, and BeiDou 12
  // takes the row numbered 212, so BeiDou satellites are matched with 200 added.
  NmeaRidersFeed(p, NmeaRidersNmea("GPGSV,1,1,02,12,40,083,46,33,17,308,41") + NmeaRidersNmea("BDGSV,1,1,01,12,40,083,30") + NmeaRidersNmea(kNmeaRidersGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  EXPECT_FLOAT_EQ(s.Systems[CGPSSatelliteData::GPS].Sat[0].SNR1, 45.5f);
  EXPECT_FLOAT_EQ(s.Systems[CGPSSatelliteData::GPS].Sat[0].SNR2, 40.25f);
  EXPECT_FLOAT_EQ(s.Systems[CGPSSatelliteData::BEIDOU].Sat[0].SNR1, 41.0f);

  // The count is stored as written even with no rows behind it, and the block stays valid.
  NmeaRidersFeed(p, NmeaRidersNmea("QVSNR,70", '@'));
  EXPECT_EQ(p.m_SnrTable.Count, 70);
  EXPECT_EQ(p.m_SnrTable.Valid, 1);
  NmeaRidersFeed(p, NmeaRidersNmea("QVSNR,0", '@'));
  EXPECT_EQ(p.m_SnrTable.Valid, 1);
  p.GetSatData(s);
  // With count 0 the block stays valid, but GetSatData leaves the GSV value 46 in place.
  EXPECT_FLOAT_EQ(s.Systems[CGPSSatelliteData::GPS].Sat[0].SNR1, 46.0f) << "count 0: GSV values stay";
}

TEST(NmeaRiders, CovarianceAgesOutAfterTenEpochs) {
  Parser p;
  // Seven values are given: the seventh lands in Covzx and Covzz stays 0.
  NmeaRidersFeed(p, NmeaRidersNmea("QVVCV,1,2,3,4,5,6,7", '@'));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Covariance.Valid, 1);
  EXPECT_EQ(d.Covariance.Covzx, 7.0);
  EXPECT_EQ(d.Covariance.Covzz, 0.0);
  // Nine GGA epochs after the @QVVCV still leave the covariance valid. The tenth makes it stale.
  for (int i = 0; i < 9; ++i) NmeaRidersFeed(p, NmeaRidersNmea(kNmeaRidersGga));
  CGPSPositionData d9;
  p.GetGPSData(d9, 0);
  EXPECT_EQ(d9.Covariance.Valid, 1);
  NmeaRidersFeed(p, NmeaRidersNmea(kNmeaRidersGga));
  CGPSPositionData d10;
  // The fields are preset so that any copy from the stale block would change Covxx.
  d10.Covariance.Valid = 0;
  d10.Covariance.Covxx = 0;
  p.GetGPSData(d10, 0);
  EXPECT_EQ(d10.Covariance.Covxx, 0.0) << "not copied once stale";
}

TEST(NmeaRiders, Rtcm1021And1023) {
  Parser p;
  // The test expects -12345 to be read as DS -0.12345 and 7137 as AddAs 7.137.
  std::string f1021 = "QVRTCM1021,5,ITRF0,6,CGCS2,1,513,0,1,0,100,200,300,400,1000,2000,3000,100000,0,0,-12345,7137,0,0,0";
  // The test expects 360 to become LatOrigin 180.0, -25 to become MeanDH -0.25 and the residual 17
  // to become DH[0] 0.017. Fifty zero fields follow that first residual.
  std::string f1023 = "QVRTCM1023,1,0,1,360,720,60,60,5,-5,-25,1,2,17";
  for (int i = 0; i < 50; ++i) f1023 += ",0";
  NmeaRidersFeed(p, NmeaRidersNmea(f1021, '@') + NmeaRidersNmea(f1023, '@'));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  ASSERT_EQ(d.Transform.Has1021, 1);
  ASSERT_EQ(d.Transform.Has1023, 1);
  const Rtcm1021Params& a = d.Transform.Params1021;
  EXPECT_EQ(std::string(a.SourceName), "ITRF0");
  EXPECT_EQ(a.UtilizedTransformation, 513);
  EXPECT_DOUBLE_EQ(a.R1, 2.0);
  EXPECT_DOUBLE_EQ(a.DS, -0.12345);
  EXPECT_DOUBLE_EQ(a.AddAs, 7.137);
  EXPECT_DOUBLE_EQ(a.LatOrigin, 200.0);
  const Rtcm1023Grid& g = d.Transform.Grid1023;
  EXPECT_DOUBLE_EQ(g.LatOrigin, 180.0);
  EXPECT_DOUBLE_EQ(g.MeanDH, -0.25);
  EXPECT_DOUBLE_EQ(g.DH[0], 0.017);
  EXPECT_EQ(g.Mjd, 0);
}

// ---- "#BESTPOSA" ----------------------------------------------------------------

TEST(NmeaRiders, BestposCrc) {
  Parser p;
  std::string good = Novatel(BestPos("FINESTEERING", "NARROW_INT"));
  std::string lower = Novatel(BestPos("FINESTEERING", "NARROW_INT"), true);
  // A space between the CRC and the line end must be enough to reject the log.
  std::string spaced = good.substr(0, good.size() - 2) + " \r\n";
  std::string wrong = good;
  // Changes one byte of the body without recomputing the CRC.
  wrong[20] = '9';
  struct Case {
    const char* name;
    std::string line;
    int id;
  } cases[] = {{"upper", good, 42}, {"lower", lower, 42}, {"space before line end", spaced, 0}, {"wrong", wrong, 0}};
  for (const Case& c : cases) {
    // A fresh parser for each case, so an accepted log cannot carry over into the next case.
    Parser q;
    NmeaRidersFeed(q, c.line);
    EXPECT_EQ(q.IsHaving(42), c.id == 42) << c.name;
  }
}

TEST(NmeaRiders, BestposFields) {
  Parser p;
  NmeaRidersFeed(p, Novatel(BestPos("FINESTEERING", "NARROW_INT")));
  ASSERT_TRUE(p.IsHavingPosData());
  // The test expects the position type NARROW_INT to be stored as 50.
  EXPECT_EQ(p.m_BestPos.PositionType, 50);
  // 1064.952 + (-16.2712) = 1048.6808: the stored height adds the undulation to the logged height.
  EXPECT_NEAR(p.m_BestPos.Height, 1048.6808, 1e-9);
  EXPECT_EQ(p.m_BestPos.DiffAge, 1.0f);
  EXPECT_EQ(p.m_BestPos.SatellitesTracked, 18);
  EXPECT_EQ(p.m_BestPos.GPSWeek, 2000);
  // GPS 2018-05-07 03:46:40 is 03:46:22 UTC (18 leap seconds)
  EXPECT_EQ(p.m_BestPos.Date.Day, 7);
  EXPECT_EQ(p.m_BestPos.Time.Hour, 3);
  EXPECT_EQ(p.m_BestPos.Time.Minute, 46);
  EXPECT_DOUBLE_EQ(p.m_BestPos.Time.Second, 22.0);

  CGPSPositionData d;
  EXPECT_EQ(p.GetGPSData(d, 0), 1);
  EXPECT_EQ(d.PosType, 4);
  EXPECT_TRUE(d.PosState == u"固定解");
  // HRMS is the hypotenuse of the latitude and longitude standard deviations.
  EXPECT_NEAR(d.HRMS, std::hypot(0.0163, 0.0140), 1e-12);
  EXPECT_EQ(d.UTCTime.Minute, 46);
  CGPSPositionData m;
  // Mode 1 reports the same integer solution as PosType 5 when the extended-status field is "0".
  // With "1" in that field it stays PosType 4.
  p.GetGPSData(m, 1);
  EXPECT_EQ(m.PosType, 5) << "unverified integer solution shown as float";
  EXPECT_TRUE(m.PosState == u"浮点解");

  Parser v;
  NmeaRidersFeed(v, Novatel(BestPos("FINESTEERING", "NARROW_INT", "1")));
  v.GetGPSData(m, 1);
  EXPECT_EQ(m.PosType, 4);
}

TEST(NmeaRiders, BestposTypes) {
  Parser p;
  // A FREEWHEELING time status gives type 0 even for NARROW_INT.
  EXPECT_EQ(p.GetBestPosType(u"NARROW_INT", u"FREEWHEELING"), 0);
  EXPECT_EQ(p.GetBestPosType(u"WAAS", u"FINE"), 17);
  EXPECT_EQ(p.GetBestPosType(u"PROPAGATED", u"FINE"), 0);
  // Names match only in upper case: "narrow_int" gives 0.
  EXPECT_EQ(p.GetBestPosType(u"narrow_int", u"FINE"), 0);
  EXPECT_EQ(p.GetBestPosType(u"OMNISTAR_XP", u"FINE"), 65);
}

TEST(NmeaRiders, BestposStalenessAgainstGga) {
  Parser p;
  // GGA of 03:47:00 UTC, log of 03:46:22 UTC: 38 s behind
  NmeaRidersFeed(p, Novatel(BestPos("FINESTEERING", "NARROW_INT")));
  NmeaRidersFeed(p, NmeaRidersNmea("GPGGA,034700.00,3015.1234,N,12030.5,E,1,08,0.9,50.0,M,0,M,,"));
  CGPSPositionData d;
  // Validity is checked after GetGPSData, once a GGA has given the current second.
  p.GetGPSData(d, 0);
  EXPECT_EQ(p.m_BestPos.Valid, 0);
  // a GGA of the same second keeps it
  Parser q;
  NmeaRidersFeed(q, Novatel(BestPos("FINESTEERING", "NARROW_INT")));
  NmeaRidersFeed(q, NmeaRidersNmea("GPGGA,034622.00,3015.1234,N,12030.5,E,1,08,0.9,50.0,M,0,M,,"));
  q.GetGPSData(d, 0);
  EXPECT_EQ(q.m_BestPos.Valid, 1);
}

TEST(NmeaRiders, BestposCountsInViewOverConstellations) {
  Parser p;
  // The GSV lines list two GPS satellites and one GLONASS satellite.
  NmeaRidersFeed(p, NmeaRidersNmea("GPGSV,1,1,02,01,40,083,46,02,17,308,41") + NmeaRidersNmea("GLGSV,1,1,01,65,40,083,46") +
              Novatel(BestPos("FINESTEERING", "NARROW_INT")));
  // The BESTPOS block is invalidated so that the fix comes from the GGA, whose satellite field
  // says 01.
  p.m_BestPos.Valid = 0;
  NmeaRidersFeed(p, NmeaRidersNmea("GPGGA,034622.00,3015.1234,N,12030.5,E,1,01,0.9,50.0,M,0,M,,"));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  // 2 + 1 = 3: the satellites in view are summed over the constellations, and the GGA's own count
  // is not used.
  EXPECT_EQ(d.SatellitesTracked, 3);
}

TEST(NmeaRiders, CrcAgainstZlib) {
  // The standard CRC-32 check values that zlib gives for "abc" and "123456789".
  EXPECT_EQ(satwire::NovatelBlockCrc32(3, reinterpret_cast<const unsigned char*>("abc")), 0xCA6598D0ul);
  EXPECT_EQ(satwire::NovatelBlockCrc32(9, reinterpret_cast<const unsigned char*>("123456789")), 0x2DFD2D88ul);
  // A fixed seed makes the same 40 random samples, each up to 299 bytes long, on every run.
  std::mt19937 rng(11);
  std::vector<std::vector<unsigned char>> samples;
  std::string path = TempFile("crc.txt");
  {
    std::ofstream f(path);
    for (int i = 0; i < 40; ++i) {
      std::vector<unsigned char> s(rng() % 300);
      for (auto& b : s) b = static_cast<unsigned char>(rng());
      for (unsigned char b : s) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        f << hex;
      }
      f << "\n";
      samples.push_back(s);
    }
  }
  int rc;
  std::string out = RunCommand(Python() + " " + PeerScript() + " crc " + path, rc);
  // The temporary file is removed before the assertion, so it is deleted even when the peer fails.
  std::remove(path.c_str());
  ASSERT_EQ(rc, 0) << "python3 with zlib is needed";
  auto rows = Lines(out);
  ASSERT_EQ(rows.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    char ours[16];
    // Printed in upper case with eight digits, the way the peer's first column is compared.
    std::snprintf(ours, sizeof ours, "%08lX", satwire::NovatelBlockCrc32(samples[i].size(), samples[i].data()));
    EXPECT_EQ(rows[i][0], ours) << i;
  }
}

TEST(NmeaRiders, GpsTimeAgainstPythonDatetime) {
  struct Case {
    unsigned short week;
    double seconds;
  } cases[] = {{1503, 0.0},         {2000, 100000.0},  {6269, 86399.0}, {6269, 86400.0}, {1929, 604799.0},
               {1930, 16.0},        {1930, 18.5},      {0, 0.0},        {52, 345600.25}, {2345, 604799.999},
               {1042, 302400.125}, {1400, 7200.0}};
  std::string path = TempFile("gpstime.txt");
  {
    std::ofstream f(path);
    // std::fixed writes the seconds with six decimals for the peer to read.
    for (const Case& c : cases) f << c.week << " " << std::fixed << c.seconds << "\n";
  }
  int rc;
  std::string out = RunCommand(Python() + " " + PeerScript() + " gpstime " + path, rc);
  std::remove(path.c_str());
  ASSERT_EQ(rc, 0);
  auto rows = Lines(out);
  ASSERT_EQ(rows.size(), std::size(cases));
  // Seconds are printed as %09.6f, so the two sides must agree to the microsecond.
  auto text = [](const DateData& d, const TimeData& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%09.6f", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                  t.Second);
    return std::string(buf);
  };
  CGPSParse_NMEA p;
  for (size_t i = 0; i < std::size(cases); ++i) {
    DateData d;
    TimeData t;
    // GetDateTime is compared with the peer's first two (GPS) columns.
    p.GetDateTime(cases[i].week, cases[i].seconds, d, t);
    EXPECT_EQ(text(d, t), rows[i][0] + " " + rows[i][1]) << "GPS " << cases[i].week << "/" << cases[i].seconds;
    // GpsToUtcDateTime is compared with the peer's third and fourth (UTC) columns.
    satwire::GpsToUtcDateTime(cases[i].week, cases[i].seconds, d, t);
    EXPECT_EQ(text(d, t), rows[i][2] + " " + rows[i][3]) << "UTC " << cases[i].week << "/" << cases[i].seconds;
  }
}

// ---- "$PTNL,BPQ" -------------------------------------------------------------------

TEST(NmeaRiders, PtnlBpqAgainstPynmea2) {
  int rc;
  RunCommand(Python() + " -c 'import pynmea2' 2>/dev/null", rc);
  // A missing pynmea2 fails the test rather than skipping it.
  if (rc != 0) FAIL() << "pynmea2 (package python3-nmea2) is not installed";
  // The lines cover N/E, S/W, eight-decimal minutes, a negative height and zero-padded small
  // coordinates.
  const std::string lines[] = {
      NmeaRidersNmea("PTNL,BPQ,224445.06,021207,3015.6000,N,11420.4000,E,EHT25.500,M,5"),
      NmeaRidersNmea("PTNL,BPQ,224445.06,021207,3015.6000,S,11420.4000,W,EHT25.500,M,5"),
      NmeaRidersNmea("PTNL,BPQ,224445.06,021207,3723.09383914,N,12200.32620132,W,EHT-5.923,M,4"),
      NmeaRidersNmea("PTNL,BPQ,224445.06,021207,0130.1000,S,00045.2500,E,EHT1234.125,M,2"),
  };
  std::string path = TempFile("bpq.log");
  {
    // Binary mode writes the CR LF endings exactly as framed.
    std::ofstream f(path, std::ios::binary);
    for (const auto& l : lines) f << l;
  }
  std::string out = RunCommand(Python() + " " + PeerScript() + " pynmea " + path, rc);
  std::remove(path.c_str());
  ASSERT_EQ(rc, 0) << out;
  auto rows = Lines(out);
  ASSERT_EQ(rows.size(), std::size(lines));
  for (size_t i = 0; i < std::size(lines); ++i) {
    Parser p;
    NmeaRidersFeed(p, lines[i]);
    EXPECT_TRUE(p.IsHaving(88));
    EXPECT_NEAR(p.m_PtnlBase.Latitude, std::stod(rows[i][1]), 1e-9) << i;
    EXPECT_NEAR(p.m_PtnlBase.Longitude, std::stod(rows[i][2]), 1e-9) << i;
    EXPECT_NEAR(p.m_PtnlBase.Height, std::stod(rows[i][3]), 1e-9) << i;
    // The peer's fifth column is the quality field, and the block is valid exactly when it is
    // non-zero.
    EXPECT_EQ(p.m_PtnlBase.Valid, std::stoi(rows[i][4]) != 0 ? 1 : 0);
    CGPSPositionData d;
    p.GetGPSData(d, 0);
    EXPECT_EQ(d.Base.Valid, 1);
    // A base taken from $PTNL,BPQ carries no station name.
    EXPECT_TRUE(d.Base.StationID.IsEmpty());
    EXPECT_NEAR(d.Base.BLH.B, std::stod(rows[i][1]), 1e-9);
  }
}

TEST(NmeaRiders, PtnlEdgeCases) {
  Parser p;
  // 30 + 15.6 / 60 = 30.26. A lower-case 's' is not read as south.
  NmeaRidersFeed(p, NmeaRidersNmea("PTNL,BPQ,224445.06,021207,3015.6000,s,11420.4000,E,EHT25.500,M,5"));
  EXPECT_NEAR(p.m_PtnlBase.Latitude, 30.26, 1e-12) << "lower-case s keeps the sign";
  // Only the BPQ sub-type updates the stored base, so GGK leaves the latitude 30.26.
  NmeaRidersFeed(p, NmeaRidersNmea("PTNL,GGK,224445.06,021207,1000.0000,N,01000.0000,E,EHT1.000,M,5"));
  EXPECT_NEAR(p.m_PtnlBase.Latitude, 30.26, 1e-12) << "other sub-types ignored";
  // Quality 0 invalidates the stored BPQ, and no base reaches the fix.
  NmeaRidersFeed(p, NmeaRidersNmea("PTNL,BPQ,224445.06,021207,3015.6000,N,11420.4000,E,EHT25.500,M,0"));
  EXPECT_EQ(p.m_PtnlBase.Valid, 0);
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Base.Valid, 0);
  // "@QVREF" wins over a stored BPQ
  NmeaRidersFeed(p, NmeaRidersNmea("PTNL,BPQ,224445.06,021207,3015.6000,N,11420.4000,E,EHT25.500,M,5") +
              NmeaRidersNmea("QVREF,10.5,20.5,1.5,R1", '@'));
  p.GetGPSData(d, 0);
  // With both a BPQ and an @QVREF stored, the base comes from @QVREF.
  EXPECT_EQ(d.Base.BLH.B, 10.5);
}
