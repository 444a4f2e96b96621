// The GGA sentence handed to the correction source, checked by pynmea2 and
// gpsd.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ManagerSupport.h"

using namespace manager_test;

namespace {
// Fills only the fields a GGA sentence uses: UTC time, latitude, longitude, height, position type,
// satellites tracked and HDOP. Everything else keeps its defaults.
CGPSPositionData Fix(int h, int m, double s, double lat, double lon, double height, int type, int sats, double hdop) {
  CGPSPositionData d;
  d.UTCTime.Hour = h;
  d.UTCTime.Minute = m;
  d.UTCTime.Second = s;
  d.Position.B = lat;
  d.Position.L = lon;
  d.Position.H = height;
  d.PosType = type;
  d.SatellitesTracked = sats;
  d.HDOP = hdop;
  return d;
}

// Splits a tool's output into numeric rows and drops lines that hold no numbers.
std::vector<std::vector<double>> Rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::vector<double> row;
    double v;
    while (f >> v) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}
}  // namespace

// Worked example: -33.5° becomes 33° 30.00000' S (3330.00000), 18.25° becomes 018° 15' E
// (01815.00000), 3.4 s rounds to 03, and height 1200.456 is written as 1200.46.
TEST(ManagerGga, ExampleSentence) {
  CGPSManage m;
  const CString s = m.CompagesGGA(Fix(8, 5, 3.4, -33.5, 18.25, 1200.456, 4, 12, 0.9));
  EXPECT_EQ(s, CString(_T("$GPGGA,080503,3330.00000,S,01815.00000,E,4,12,0.9,1200.46,M,0.00,M,0,*61\r\n")));
}

TEST(ManagerGga, EdgesAndCarries) {
  CGPSManage m;
  struct Case {
    CGPSPositionData fix;
    const char16_t* start;  // the sentence up to the quality field
  };
  const Case cases[] = {
      // Latitude exactly 0 is written southern.
      {Fix(1, 2, 3.0, 0.0, 0.0, 0.0, 1, 5, 1.0), u"$GPGGA,010203,0000.00000,S,00000.00000,W,"},
      // Seconds that round to 60 carry into the minute, hour and day.
      {Fix(8, 5, 59.6, 10.0, 20.0, 0.0, 1, 5, 1.0), u"$GPGGA,080600,1000.00000,N,02000.00000,E,"},
      {Fix(8, 59, 59.7, 10.0, 20.0, 0.0, 1, 5, 1.0), u"$GPGGA,090000,1000.00000,N,02000.00000,E,"},
      {Fix(23, 59, 59.5, 10.0, 20.0, 0.0, 1, 5, 1.0), u"$GPGGA,000000,1000.00000,N,02000.00000,E,"},
      // Minutes that round to 60 carry into the degrees.
      {Fix(0, 0, 0.0, 30.9999999999, -120.99999999999, 0.0, 1, 5, 1.0), u"$GPGGA,000000,3100.00000,N,12100.00000,W,"},
  };
  // Only the prefix up to the quality field is compared, so each case tests time and coordinate
  // rounding alone. For example, 0.99999999999° is 59.9999999994', which is written to five
  // decimals as 60.00000, so the degrees carry from 120 to 121.
  for (const auto& c : cases) {
    const CString s = m.CompagesGGA(c.fix);
    EXPECT_EQ(s.Left(static_cast<int>(std::u16string(c.start).size())), CString(c.start)) << Narrow(s);
  }
}

// The sentences are written to one file, and a helper script parses that file first with pynmea2
// and then with gpsd; the gpsd executable must exist at the fixed path.
TEST(ManagerGga, AcceptedByPynmea2AndGpsd) {
  ASSERT_TRUE(std::filesystem::exists("/usr/sbin/gpsd")) << "gpsd (package gpsd) is missing";
  CGPSManage m;
  const std::vector<CGPSPositionData> fixes = {
      Fix(8, 5, 3.4, -33.5, 18.25, 1200.456, 4, 12, 0.9),
      Fix(8, 5, 4.0, 31.123456789, 121.987654321, 15.5, 5, 9, 1.2),
      Fix(8, 5, 5.0, 45.9999999999, -0.5, -20.25, 1, 7, 2.5),
      Fix(8, 5, 59.6, 64.1, -21.9, 42.0, 2, 14, 0.6),
  };
  // Each row holds latitude, longitude, height, quality, satellites, HDOP and the time as hhmmss.
  // 31.123456789° comes back as 31.12345683 because 7.40740734' is written as 7.40741', and
  // 7.40741 / 60 = 0.12345683.
  const std::vector<std::vector<double>> expected = {
      {-33.5, 18.25, 1200.46, 4, 12, 0.9, 80503},  {31.12345683, 121.98765433, 15.5, 5, 9, 1.2, 80504},
      {46.0, -0.5, -20.25, 1, 7, 2.5, 80505},      {64.1, -21.9, 42.0, 2, 14, 0.6, 80600},
  };
  platform::testing::TempDir tmp;
  const auto log = tmp / "gga.log";
  {
    std::ofstream out(log, std::ios::binary);
    for (const auto& f : fixes) out << Narrow(m.CompagesGGA(f));
  }
  const std::string script = std::string(SUITE_SOURCE_DIR) + "/satwire/tests/manager/gga_peers.py";
  int status = 0;
  const auto py = Rows(platform::testing::RunCommand("/usr/bin/python3 " + script + " pynmea " + log.string(), &status));
  ASSERT_EQ(status, 0) << "pynmea2 is needed (python3-nmea2)";
  ASSERT_EQ(py.size(), fixes.size());
  for (size_t i = 0; i < py.size(); ++i)
    for (size_t k = 0; k < expected[i].size(); ++k) EXPECT_NEAR(py[i][k], expected[i][k], 1e-6) << i << "," << k;

  const auto gd = Rows(platform::testing::RunCommand("/usr/bin/python3 " + script + " gpsd " + log.string(), &status));
  ASSERT_EQ(gd.size(), fixes.size()) << "gpsd reported a position for every sentence";
  // gpsd is checked only on latitude and longitude; pynmea2 is checked on every column above.
  for (size_t i = 0; i < gd.size(); ++i) {
    EXPECT_NEAR(gd[i][0], expected[i][0], 1e-6) << i;
    EXPECT_NEAR(gd[i][1], expected[i][1], 1e-6) << i;
  }
}
