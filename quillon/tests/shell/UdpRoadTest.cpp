// The frame's road to the UDP correction service: a replayed log's fixes
// each ask the loopback service for their grid through the frame's socket;
// the service's answers ride on the fixes while they are fresh. After two
// seconds of silence a fix holds no answer: its grid is the frame's own
// conversion (checked with PROJ's cs2cs), marked as missing, and the
// readout says the service does not answer instead of showing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "platform/Message.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/Pump.h"
#include "receiver/GPSConfig.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UdpCorsService.h"
#include "ShellTestSupport.h"

namespace {

using platform::testing::PumpUntil;

constexpr double kDeg = std::numbers::pi / 180;

class UdpRoadTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
  }
};

std::vector<std::string> LogLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line + "\n");
  return lines;
}

struct Conv {
  double a = 0, b = 0, h = 0;
};

Conv ParseConv(const std::string& line) {
  Conv c;
  const auto value = [&](const char* key) {
    const auto at = line.find(key);
    return at == std::string::npos ? NAN : std::strtod(line.c_str() + at + std::strlen(key), nullptr);
  };
  c.a = value(" a=");
  c.b = value(" b=");
  c.h = value(" h=");
  return c;
}

// The frame on an NMEA receiver, with UTM zone 60's projection (central
// meridian 171, false easting 500000), as the log's fixes need.
void UdpRoadFrame(CMainFrame& frame) {
  Config_GPSParameter par;
  par.InstrumentType = 0;
  frame.m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  cs.ProjectPar.CentralMeridian = 171.0 * kDeg;
  cs.ProjectPar.Tx = 0.0;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 0.9996;
  frame.ApplyCoordinateSystemParameter(cs);
}

TEST_F(UdpRoadTest, EachFixAsksTheServiceAndCarriesItsFreshAnswer) {
  const auto log = platform::testing::SharedData() / "gpsd" / "ublox-zed-f9p-nmea.log";
  REQUIRE_DATA(log);
  int status = -1;
  shelltest::RunCommand("command -v cs2cs >/dev/null", &status);
  ASSERT_EQ(status, 0) << "PROJ's cs2cs is needed (proj-bin)";
  constexpr int kAnswers = 8;
  UdpCorsService service({"--echo-grid", "--answers", std::to_string(kAnswers)});
  ASSERT_TRUE(service.Ready());

  CMainFrame frame;
  ASSERT_NO_FATAL_FAILURE(UdpRoadFrame(frame));

  // The frame's window for the datagrams, as the service dialog sets it up.
  platform::MessageWindow frameWindow([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return message == WM_UDP_CORS_DATA ? frame.OnUdpCorsData(wParam, lParam) : 0;
  });
  frame.m_UDPSocket.SetNotify(frameWindow, WM_UDP_CORS_DATA);
  frame.m_UDPSocket.SetRemote(_T("127.0.0.1"), service.Port());
  ASSERT_TRUE(frame.m_UDPSocket.Create());
  frame.m_UDPCorsClient.SetAccount(_T("road"), _T("pw"));
  frame.m_UDPCorsClient.m_ParameterId = 3;
  frame.m_bUdpCoordinateService = TRUE;

  shelltest::FixRecorder position;
  frame.m_hWndPosition = position.GetSafeHwnd();
  const auto lines = LogLines(log);
  size_t next = 0;
  // Feeds lines until one more fix came out; false at the log's end.
  const auto feedOneFix = [&] {
    const size_t had = position.fixes.size();
    while (next < lines.size() && position.fixes.size() == had) {
      const std::string& line = lines[next++];
      frame.OnReceiverData(reinterpret_cast<WPARAM>(line.data()), static_cast<LPARAM>(line.size()));
    }
    return position.fixes.size() > had;
  };

  // Answered phase: after each fix, wait for the service's answer.
  for (int i = 0; i < kAnswers; ++i) {
    frame.m_UDPCorsClient.SetReplyFlag(0);
    ASSERT_TRUE(feedOneFix());
    ASSERT_TRUE(PumpUntil([&] { return frame.m_UDPCorsClient.GetReplyFlag() == 1; }, 5000)) << service.Log();
  }
  const auto conv = service.Lines("conv ");
  ASSERT_EQ(conv.size(), static_cast<size_t>(kAnswers));
  for (int i = 0; i < kAnswers; ++i) {
    const CGPSPositionData& fix = position.fixes[i];
    const Conv c = ParseConv(conv[i]);
    EXPECT_NEAR(c.a / kDeg, fix.CorrectedPosition.B, 1e-9) << i;
    EXPECT_NEAR(c.b / kDeg, fix.CorrectedPosition.L, 1e-9) << i;
    EXPECT_DOUBLE_EQ(c.h, fix.CorrectedPosition.H) << i;
    EXPECT_NE(conv[i].find("mode=0 id=3 "), std::string::npos) << conv[i];
    // Nothing had arrived before the first fix.
    EXPECT_EQ(FixNetGrid(fix), i == 0 ? kNetGridMissing : kNetGridService) << i;
    if (i == 0) continue;
    // Each fix shows the answer to the request of the fix before it.
    const Conv before = ParseConv(conv[i - 1]);
    EXPECT_DOUBLE_EQ(fix.Grid.x, before.a * 1e6) << i;
    EXPECT_DOUBLE_EQ(fix.Grid.y, before.b * 1e6) << i;
    EXPECT_DOUBLE_EQ(fix.Grid.h, before.h + 1000) << i;
  }

  // Silent phase: once the last answer is two seconds old, every fix still
  // asks and holds the frame's own grid, marked as missing.
  UDPCorsCoordinateResult ignored;
  ASSERT_TRUE(PumpUntil([&] { return !frame.m_UDPCorsClient.GetResultIfFresh(2000, ignored); }, 5000));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(feedOneFix());
    const CGPSPositionData& fix = position.fixes.back();
    char command[512];
    std::snprintf(command, sizeof command,
                  "echo '%.12f %.12f %.6f' | cs2cs -f %%.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=171 "
                  "+k=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84",
                  fix.CorrectedPosition.L, fix.CorrectedPosition.B, fix.CorrectedPosition.H);
    std::istringstream out(shelltest::RunCommand(command));
    double e = NAN, n = NAN;
    out >> e >> n;
    EXPECT_NEAR(fix.Grid.y, e, 1e-3) << command;
    EXPECT_NEAR(fix.Grid.x, n, 1e-3) << command;
    EXPECT_EQ(FixNetGrid(fix), kNetGridMissing);
  }
  EXPECT_EQ(frame.m_StatusText[PositionStatusText::GridNorth], CString(kNetGridMissingText));
  EXPECT_EQ(frame.m_StatusText[PositionStatusText::GridEast], CString(u"?"));
  EXPECT_TRUE(PumpUntil([&] { return service.Lines("conv ").size() == static_cast<size_t>(kAnswers + 3); }, 5000));
  frame.m_hWndPosition = nullptr;
  frame.m_UDPSocket.OnClose(1);
}

// A fix a hair's breadth below a whole degree asks for its own position: the
// packed angles it sends are rounded once to the eight decimals of seconds
// they carry, not carried up into the next degree.
TEST_F(UdpRoadTest, AFixJustBelowAWholeDegreeAsksForItsOwnPosition) {
  UdpCorsService service({"--echo-grid", "--answers", "1"});
  ASSERT_TRUE(service.Ready());
  CMainFrame frame;
  ASSERT_NO_FATAL_FAILURE(UdpRoadFrame(frame));
  frame.m_UDPSocket.SetRemote(_T("127.0.0.1"), service.Port());
  ASSERT_TRUE(frame.m_UDPSocket.Create());
  frame.m_UDPCorsClient.SetAccount(_T("road"), _T("pw"));
  frame.m_bUdpCoordinateService = TRUE;
  shelltest::FixRecorder position;
  frame.m_hWndPosition = position.GetSafeHwnd();

  // 45°59'59.99995" S, 170°59'59.99995" E: the minutes 59.9999991667.
  const auto sentence = [](const std::string& body) {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
  };
  const std::string lines[] = {
      sentence("GNRMC,003956.00,A,4559.9999991667,S,17059.9999991667,E,0.025,,120419,,,A,V"),
      sentence("GNGGA,003956.00,4559.9999991667,S,17059.9999991667,E,1,12,0.64,14.2,M,1.8,M,,"),
      sentence("GNRMC,003957.00,A,4559.9999991667,S,17059.9999991667,E,0.025,,120419,,,A,V"),
      sentence("GNGGA,003957.00,4559.9999991667,S,17059.9999991667,E,1,12,0.64,14.2,M,1.8,M,,")};
  for (const std::string& line : lines)
    frame.OnReceiverData(reinterpret_cast<WPARAM>(line.data()), static_cast<LPARAM>(line.size()));
  ASSERT_FALSE(position.fixes.empty());
  ASSERT_TRUE(PumpUntil([&] { return !service.Lines("conv ").empty(); }, 5000)) << service.Log();
  const CGPSPositionData& fix = position.fixes.front();
  const Conv c = ParseConv(service.Lines("conv ").front());
  ASSERT_NEAR(fix.CorrectedPosition.B, -(46.0 - 0.00005 / 3600), 1e-9);
  EXPECT_NEAR(c.a / kDeg, fix.CorrectedPosition.B, 1e-11);
  EXPECT_NEAR(c.b / kDeg, fix.CorrectedPosition.L, 1e-11);
  frame.m_hWndPosition = nullptr;
  frame.m_UDPSocket.OnClose(1);
}

}  // namespace
