// The road of real receiver fixes: a recorded u-blox log replayed on a pty
// into the frame's receiver manager; each fix is compared with gpsd's
// decoding of the same bytes, and the corrections with PROJ's cct/cs2cs.
#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "platform/ui.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "support/UdpCorsService.h"
#include "ShellTestSupport.h"

namespace {

using shelltest::FixRecorder;
using shelltest::RunCommand;

// Every log these tests replay comes from the gpsd folder of the shared test data.
std::filesystem::path SharedLog(const char* name) {
  return platform::testing::SharedData() / "gpsd" / name;
}

// gpsd's fixes of a log: time of day "hhmmss" -> lat, lon, altHAE (TPV of
// mode 3 that carry altHAE).
struct ChkFix {
  double lat, lon, altHAE;
};
// Keeps TPV lines that give lat, lon and altHAE next to each other in that order. The key is built
// from the time's hour, minute and second: "...T12:34:56.000Z" becomes "123456". A later line with
// the same key replaces the earlier one. A missing file gives an empty map.
std::map<std::string, ChkFix> ReadChk(const std::filesystem::path& path) {
  std::map<std::string, ChkFix> out;
  std::ifstream in(path);
  std::string line;
  const std::regex tpv(
      R"re("class":"TPV".*"time":"\d{4}-\d\d-\d\dT(\d\d):(\d\d):(\d\d)[^"]*".*"lat":([-0-9.]+),"lon":([-0-9.]+),"altHAE":([-0-9.]+))re");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, tpv))
      out[m[1].str() + m[2].str() + m[3].str()] = ChkFix{std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
  }
  return out;
}

// Rounds the seconds to the nearest whole second, so 56.4 gives "56" and 56.5 gives "57". This
// matches the whole-second times in ReadChk's keys.
std::string TimeKey(const CGPSPositionData& fix) {
  char key[16];
  std::snprintf(key, sizeof key, "%02d%02d%02d", fix.UTCTime.Hour, fix.UTCTime.Minute,
                static_cast<int>(fix.UTCTime.Second + 0.5) % 60);
  return key;
}

class ReceiverRoadTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
  }
};

TEST_F(ReceiverRoadTest, ReplayedFixesMatchGpsdAndGoOutInOrder) {
  const auto log = SharedLog("ublox-zed-f9p-nmea.log");
  REQUIRE_DATA(log);
  platform::testing::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
  setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);

  CMainFrame frame;
  // The view and position recorders collect what the frame sends out. The relay is built with the
  // frame and is the window the manager posts WM_RECEIVER_DATA to at 464.
  FixRecorder view, position, relay(&frame);
  frame.m_hWndView = view.GetSafeHwnd();
  frame.m_hWndPosition = position.GetSafeHwnd();
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort.Port = 9;
  par.CommunicatePar.SerialPort.Baud = 115200;
  frame.m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  frame.m_GPSManage.SetGPSMessagePar(relay.GetSafeHwnd(), WM_RECEIVER_DATA);
  ASSERT_EQ(frame.m_GPSManage.Open(), 1);

  shelltest::FakeReceiver receiver(pair.PeerDevice(), {"--replay", log.string(), "--rate", "50", "--duration", "20"});
  ASSERT_TRUE(receiver.Started()) << receiver.Error();

  // gpsd's check file sits beside the log, with ".chk" added to the log's name.
  const auto chk = ReadChk(std::filesystem::path(log.string() + ".chk"));
  // At least 20 gpsd reports are needed, or the check at 486 that 20 fixes were compared could
  // never pass.
  ASSERT_GE(chk.size(), 20u);
  ASSERT_TRUE(platform::testing::PumpUntil([&] { return position.fixes.size() >= 25; }, 15000))
      << "fixes seen: " << position.fixes.size();
  frame.m_GPSManage.Close(1, 0);
  // Unset here because this fixture has no TearDown that would clear it.
  unsetenv("SUITE_PORT_COM9");

  int compared = 0;
  for (const CGPSPositionData& fix : position.fixes) {
    // A fix whose rounded second has no gpsd report is skipped rather than failed.
    auto it = chk.find(TimeKey(fix));
    if (it == chk.end()) continue;
    ++compared;
    // The tolerance is 1e-9 degrees for latitude and longitude and 1e-4 for the height.
    EXPECT_NEAR(fix.Position.B, it->second.lat, 1e-9) << TimeKey(fix);
    EXPECT_NEAR(fix.Position.L, it->second.lon, 1e-9) << TimeKey(fix);
    EXPECT_NEAR(fix.Position.H, it->second.altHAE, 1e-4) << TimeKey(fix);
  }
  EXPECT_GE(compared, 20);
  // The view hears of every fix before the position window does.
  ASSERT_FALSE(view.order.empty());
  EXPECT_LT(view.order.front(), position.order.front());
  // Satellite news (99) goes to the position window only.
  EXPECT_EQ(view.satelliteUpdates, 0);
  EXPECT_GT(position.satelliteUpdates, 0);
}

}  // namespace

namespace {

// The log's receiver output without its comment lines.
std::string LogWithoutComments(const std::filesystem::path& path) {
  // Drops empty lines and lines that start with '#', and ends each kept line with "\n". getline
  // removes only the '\n', so a '\r' before it stays.
  std::ifstream in(path, std::ios::binary);
  std::string line, out;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

// Feeds bytes to the frame in read-thread sized chunks; the fixes that the
// position window received.
std::vector<CGPSPositionData> Feed(CMainFrame& frame, const std::string& bytes) {
  shelltest::FixRecorder position;
  frame.m_hWndPosition = position.GetSafeHwnd();
  for (size_t pos = 0; pos < bytes.size(); pos += 256)
    frame.OnReceiverData(reinterpret_cast<WPARAM>(bytes.data() + pos),
                         static_cast<LPARAM>(std::min<size_t>(256, bytes.size() - pos)));
  // Cleared after feeding, so the frame is not left holding the handle of the local recorder,
  // which is destroyed when Feed returns.
  frame.m_hWndPosition = nullptr;
  return position.fixes;
}

// Reads whitespace-separated numbers and stops at the first token that is not a number.
std::vector<double> ReceiverRoadNumbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

TEST_F(ReceiverRoadTest, BaseChangeAndGridAgreeWithProj) {
  const auto log = SharedLog("ublox-zed-f9p-nmea.log");
  REQUIRE_DATA(log);
  int status = -1;
  shelltest::RunCommand("command -v cct cs2cs >/dev/null", &status);
  ASSERT_EQ(status, 0) << "PROJ's cct and cs2cs are needed (proj-bin)";

  CMainFrame frame;
  Config_GPSParameter par;
  par.InstrumentType = 0;
  frame.m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  Config_Antenna antenna;
  antenna.AntennaHeight = 1.8;
  frame.m_GPSConfig.SetAntenna(antenna);
  const double dLat = 2e-6, dLon = -3e-6, dAlt = 0.25, dx = 1.234, dy = -2.345, dh = 0.1;
  frame.m_BaseChangeCorrect.SetCorrectPar(dLat, dLon, dAlt, dx, dy, dh);
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  // 171 degrees in radians, about 2.9845. cs2cs below uses the same meridian as +lon_0=171.
  cs.ProjectPar.CentralMeridian = 171.0 * 0.017453292519943295;
  cs.ProjectPar.Tx = 0.0;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 0.9996;
  frame.ApplyCoordinateSystemParameter(cs);

  const auto fixes = Feed(frame, LogWithoutComments(log));
  ASSERT_GE(fixes.size(), 20u);
  int checked = 0;
  for (const CGPSPositionData& fix : fixes) {
    if (checked >= 6) break;  // a few points suffice; each starts two processes
    ++checked;
    // Takes the latitude, longitude and height offsets back off fix.Position before the plane
    // shift is modelled.
    const double b = fix.Position.B - dLat, l = fix.Position.L - dLon, h = fix.Position.H - dAlt;
    char command[1024];
    // cct reads "lon lat h time". The pipeline projects onto a transverse Mercator centred on the
    // point's own longitude, shifts it with xoff=dy, yoff=dx and zoff=dh, then projects back.
    std::snprintf(command, sizeof command,
                  "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                  "+ellps=WGS84 +step +proj=affine +xoff=%.6f +yoff=%.6f +zoff=%.6f +step +inv +proj=tmerc "
                  "+lon_0=%.12f +x_0=500000 +ellps=WGS84",
                  l, b, h, l, dy, dx, dh, l);
    const auto cct = ReceiverRoadNumbers(RunCommand(command));
    ASSERT_GE(cct.size(), 3u) << command;
    EXPECT_NEAR(fix.CorrectedPosition.L, cct[0], 1e-9);
    EXPECT_NEAR(fix.CorrectedPosition.B, cct[1], 1e-9);
    EXPECT_NEAR(fix.CorrectedPosition.H, cct[2] - 1.8, 1e-4);  // antenna height taken off
    EXPECT_DOUBLE_EQ(FixAntennaHeight(const_cast<CGPSPositionData&>(fix)), 1.8);

    // In the format string, %% leaves a literal %.6f for cs2cs. cs2cs prints easting, northing and
    // height.
    std::snprintf(command, sizeof command,
                  "echo '%.12f %.12f %.6f' | cs2cs -f %%.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=171 "
                  "+k=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84",
                  fix.CorrectedPosition.L, fix.CorrectedPosition.B, fix.CorrectedPosition.H);
    const auto grid = ReceiverRoadNumbers(RunCommand(command));
    ASSERT_GE(grid.size(), 3u) << command;
    EXPECT_NEAR(fix.Grid.y, grid[0], 1e-3);
    EXPECT_NEAR(fix.Grid.x, grid[1], 1e-3);
    EXPECT_NEAR(fix.Grid.h, fix.CorrectedPosition.H, 1e-6);
  }
  EXPECT_EQ(checked, 6);
}

TEST_F(ReceiverRoadTest, StaleUdpResultIsNotStampedOnTheFix) {
  const auto log = SharedLog("ublox-zed-f9p-nmea.log");
  REQUIRE_DATA(log);
  CMainFrame frame;
  Config_GPSParameter par;
  par.InstrumentType = 0;
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  frame.m_bUdpCoordinateService = TRUE;
  UDPCorsCoordinateResult old;
  old.Valid = 1;
  old.Grid = xyhCoord{1.0, 2.0, 3.0};
  // A stale result with Grid.x 1.0, so any fix stamped with it would show 1.0.
  frame.m_UDPCorsClient.SetResult(old);
  // Without a created socket nothing is asked and nothing is applied.
  const auto fixes = Feed(frame, LogWithoutComments(log));
  ASSERT_FALSE(fixes.empty());
  for (const CGPSPositionData& fix : fixes) EXPECT_NE(fix.Grid.x, 1.0);
  UDPCorsCoordinateResult out;
  // Set just now, the result counts as fresh within a 2000 limit but not within 0.
  EXPECT_TRUE(frame.m_UDPCorsClient.GetResultIfFresh(2000, out));
  EXPECT_FALSE(frame.m_UDPCorsClient.GetResultIfFresh(0, out));

  // With a created socket and a silent service, every fix asks, and the
  // result, once two seconds old, is not stamped on any of them.
  UdpCorsService service({"--silent"});
  ASSERT_TRUE(service.Ready());
  frame.m_UDPSocket.SetRemote(_T("127.0.0.1"), service.Port());
  ASSERT_TRUE(frame.m_UDPSocket.Create());
  // Waits until the preset result is older than the 2000 limit before feeding.
  ASSERT_TRUE(platform::testing::PumpUntil([&] { return !frame.m_UDPCorsClient.GetResultIfFresh(2000, out); }, 5000));
  const auto asked = Feed(frame, LogWithoutComments(log));
  ASSERT_FALSE(asked.empty());
  for (const CGPSPositionData& fix : asked) EXPECT_NE(fix.Grid.x, 1.0);
  // Each fix should send exactly one request line starting with "conv ".
  EXPECT_TRUE(platform::testing::PumpUntil([&] { return service.Lines("conv ").size() == asked.size(); }, 5000))
      << service.Lines("conv ").size() << " requests for " << asked.size() << " fixes";
  frame.m_UDPSocket.OnClose(1);
}

}  // namespace
