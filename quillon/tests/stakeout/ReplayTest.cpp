// A recorded RTK log (gpsd's nmea-rtk.log) replayed on a socat pty into the
// frame's receiver manager, which projects each fix on a transverse
// Mercator; the point and line stakeout of work types 12 and 13 run on the
// frame's fix road, their guide drawn per fix as the view does. The grid
// positions, guidance, running distance and voice prompts are compared with
// stakeout_replay.py, which projects the same sentences with PROJ's cs2cs
// and recomputes the stakeout on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "cartwell/MapConvert.h"
#include "common/DeviceRootFixture.h"
#include "common/VoicePrompt.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/GPSConfig.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

using platform::testing::HaveProgram;
using platform::testing::RunCommand;

constexpr double kCentralMeridian = -93.0;

// One fix as the oracle computed it.
struct Expected {
  double x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;
  std::vector<std::string> codes;
};

struct Oracle {
  std::vector<double> target;  // x y, or sx sy ex ey
  std::map<std::string, Expected> fixes;
  std::vector<std::string> order;
};

Oracle RunOracle(const std::string& arguments) {
  const auto script = platform::testing::SourceDir() / "quillon" / "tests" / "stakeout" / "stakeout_replay.py";
  const auto log = platform::testing::SharedData() / "gpsd" / "nmea-rtk.log";
  int rc = -1;
  const std::string out = RunCommand("/usr/bin/python3 '" + script.string() + "' '" + log.string() + "' " +
                                         std::to_string(static_cast<int>(kCentralMeridian)) + " " + arguments,
                                     &rc);
  EXPECT_EQ(0, rc) << out;
  Oracle o;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "FIX") {
      std::string time;
      Expected e;
      in >> time >> e.x >> e.y >> e.a >> e.b >> e.c >> e.d;
      for (std::string code; in >> code;) e.codes.push_back(code);
      o.fixes[time] = e;
      o.order.push_back(time);
    } else {
      for (double v; in >> v;) o.target.push_back(v);
    }
  }
  return o;
}

// The log as this system's receivers send it: each epoch's GGA comes with a
// ZDA (here just before it), from which the fix takes its date and so its local time (the
// recording has RMC dates only, which the NMEA reader takes no date from).
std::filesystem::path WithZda(const std::filesystem::path& log, const std::filesystem::path& out) {
  std::ifstream in(log, std::ios::binary);
  std::ofstream to(out, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("$GNGGA,", 0) == 0) {
      const std::string time = line.substr(7, line.find(',', 7) - 7);
      const std::string body = "GNZDA," + time + ",18,03,2020,00,00";
      unsigned char sum = 0;
      for (char c : body) sum ^= static_cast<unsigned char>(c);
      char tail[8];
      std::snprintf(tail, sizeof tail, "*%02X\r", sum);
      to << "$" << body << tail << "\n";
    }
    to << line << "\n";
  }
  return out;
}

std::string TimeKey(const CGPSPositionData& fix) {
  char key[16];
  std::snprintf(key, sizeof key, "%02d%02d%05.2f", fix.UTCTime.Hour, fix.UTCTime.Minute, fix.UTCTime.Second);
  return key;
}

// The file names the codes of one fix play: a spoken offset is the side,
// then the words of its size.
std::vector<CString> Sounds(const std::vector<std::string>& codes) {
  std::vector<CString> names;
  for (const std::string& c : codes) {
    if (c[0] == 'S') {
      const double offset = std::stod(c.substr(1));
      names.push_back(CVoicePrompt::PromptFile(offset < 0.0001 ? 4 : 5));
      for (const CString& w : CVoicePrompt::DistanceWords(std::fabs(offset))) names.push_back(w);
    } else {
      names.push_back(CVoicePrompt::PromptFile(std::stoi(c)));
    }
  }
  return names;
}

// The frame's new fixes as the position window receives them, each drawn by
// the task as the view does; the receiver's bytes are handed on to the frame.
class ViewWindow : public CWnd {
 public:
  ViewWindow(CMainFrame& frame, CStakeoutTask& task, CDC& dc) : frame_(frame), task_(task), dc_(dc) {
    CreateEx(0, nullptr, u"view", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
  }
  ~ViewWindow() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_POSITION_UPDATE && lParam == POSITION_NEW_FIX && wParam) {
      const CGPSPositionData fix = *reinterpret_cast<const CGPSPositionData*>(wParam);
      fixes.push_back(fix);
      if (onFix) onFix(fix);
      task_.DrawGuide(&dc_, fix);
      // A spoken offset ends before the next fix, so the order heard is the order of the fixes.
      CVoicePrompt::WaitIdle(5000);
    }
    if (message == WM_RECEIVER_DATA) return frame_.OnReceiverData(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<CGPSPositionData> fixes;
  std::function<void(const CGPSPositionData&)> onFix;

 private:
  CMainFrame& frame_;
  CStakeoutTask& task_;
  CDC& dc_;
};

class RecordedTrack : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    uitest::EnsureApp();
    frame_ = std::make_unique<CMainFrame>();
  }
  void TearDown() override {
    frame_.reset();
    DeviceRootTest::TearDown();
  }
  // Replays the whole log into the frame in the work type; each fix reaches
  // the view, which hands it to onFix and draws the task's guide.
  std::vector<CGPSPositionData> ReplayLog(int workType, CStakeoutTask& task,
                                       const std::function<void(const CGPSPositionData&)>& onFix) {
    platform::testing::PtyPair pair;
    EXPECT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    if (!pair.ok()) return {};
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    ViewWindow view(*frame_, task, canvas_.dc);
    view.onFix = onFix;
    frame_->m_hWndPosition = view.GetSafeHwnd();
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort.Port = 9;
    par.CommunicatePar.SerialPort.Baud = 115200;
    frame_->m_GPSConfig.SetGPSParameter(par);
    EXPECT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
    frame_->m_GPSManage.SetGPSMessagePar(view.GetSafeHwnd(), WM_RECEIVER_DATA);
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
    cs.ProjectPar.Type = 0;
    cs.ProjectPar.CentralMeridian = kCentralMeridian * 0.017453292519943295;
    cs.ProjectPar.Tx = 0.0;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    frame_->ApplyCoordinateSystemParameter(cs);
    frame_->m_nWorkType = workType;
    EXPECT_EQ(frame_->m_GPSManage.Open(), 1);
    {
      const auto log = WithZda(Log(), dir_.path() / "nmea-rtk-zda.log");
      FakeReceiver receiver(pair.PeerDevice(), {"--replay", log.string(), "--rate", "100", "--duration", "30"});
      EXPECT_TRUE(receiver.Started()) << receiver.Error();
      EXPECT_TRUE(uitest::PumpUntil([&] { return view.fixes.size() >= 122; }, 20000))
          << "fixes seen: " << view.fixes.size();
    }
    frame_->m_GPSManage.Close(1, 0);
    frame_->m_hWndPosition = nullptr;
    unsetenv("SUITE_PORT_COM9");
    return view.fixes;
  }
  static std::filesystem::path Log() { return platform::testing::SharedData() / "gpsd" / "nmea-rtk.log"; }
  // The fix's oracle record; the grid within a millimetre of cs2cs.
  const Expected& Match(const Oracle& oracle, const CGPSPositionData& fix) {
    static const Expected none;
    const auto it = oracle.fixes.find(TimeKey(fix));
    EXPECT_NE(oracle.fixes.end(), it) << TimeKey(fix);
    if (it == oracle.fixes.end()) return none;
    worstGrid_ = std::max({worstGrid_, std::fabs(fix.Grid.x - it->second.x), std::fabs(fix.Grid.y - it->second.y)});
    return it->second;
  }
  // The sounds the oracle expects, in the order of the fixes received.
  static std::vector<CString> ExpectedSounds(const Oracle& oracle, const std::vector<CGPSPositionData>& fixes) {
    std::vector<CString> names;
    for (const CGPSPositionData& fix : fixes) {
      const auto it = oracle.fixes.find(TimeKey(fix));
      if (it == oracle.fixes.end()) continue;
      for (const CString& s : Sounds(it->second.codes)) names.push_back(s);
    }
    return names;
  }
  std::unique_ptr<CMainFrame> frame_;
  platform::testing::TempDir dir_;
  Canvas canvas_;
  double worstGrid_ = 0;
};

// The track runs over about 10 by 5 m: a view of 0.02 m per pixel holds it.
CMapConvert TrackView() {
  CMapConvert v;
  v.SetClientRect(CRect(0, 0, 480, 640));
  v.SetScale(0.02);
  v.SetStartCor(xyhCoord{4604698.0, 437396.0, 0});
  return v;
}

void SavePicture(const QImage& image, const char* name) {
  std::filesystem::create_directories("screenshots/quillon_stakeout");
  image.save(QString::fromUtf8(("screenshots/quillon_stakeout/" + std::string(name)).c_str()));
}

TEST_F(RecordedTrack, PointStakeoutOfTheRecordedTrackMatchesTheRecomputation) {
  if (!HaveProgram("cs2cs") || !HaveProgram("socat")) SKIP_OR_FAIL_UNDER_CI() << "cs2cs (proj-bin) and socat are needed";
  REQUIRE_DATA(Log());
  // The target is the 55th fix; prompts within 0.9 m (three times 0.3 m).
  const Oracle oracle = RunOracle("point 54 0.3");
  ASSERT_EQ(122u, oracle.fixes.size());
  ASSERT_EQ(2u, oracle.target.size());
  CStakeoutTask_Point& task = frame_->m_PointStakeout;
  CMapConvert view = TrackView();
  task.SetMapConvert(&view);
  Stakeout_Option option;
  option.PromptRange = 0.3;
  task.SetStakeoutOption(option);
  PointData target;
  target.NAME = u"T55";
  target.North = oracle.target[0];
  target.East = oracle.target[1];
  task.SetTarget(target, 0);
  Voice voice;
  std::vector<Stakeout_PointGuidance> guidance;
  const auto fixes = ReplayLog(WORK_POINT_STAKEOUT, task, [&](const CGPSPositionData&) { guidance.push_back(task.GetGuidance()); });
  ASSERT_EQ(122u, fixes.size());
  double worst = 0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    const Expected& e = Match(oracle, fixes[i]);
    const Stakeout_PointGuidance& g = guidance[i];
    ASSERT_EQ(1, g.Valid) << TimeKey(fixes[i]);
    worst = std::max({worst, std::fabs(g.Distance - e.a), std::fabs(g.dN - e.c), std::fabs(g.dE - e.d)});
    EXPECT_NEAR(e.a, g.Distance, 1e-3) << TimeKey(fixes[i]);
    EXPECT_NEAR(e.c, g.dN, 1e-3) << TimeKey(fixes[i]);
    EXPECT_NEAR(e.d, g.dE, 1e-3) << TimeKey(fixes[i]);
    // Within a millimetre of the target the direction means nothing.
    if (e.a > 0.01) {
      EXPECT_NEAR(e.b, g.Azimuth, 0.1) << TimeKey(fixes[i]);
    }
  }
  EXPECT_LT(worstGrid_, 1e-3) << "transverse Mercator against cs2cs";
  const std::vector<CString> expected = ExpectedSounds(oracle, fixes);
  EXPECT_EQ(expected, voice.Names(expected.size()));
  task.DrawTarget(&canvas_.dc);
  SavePicture(canvas_.image, "replay_point.png");
  std::printf("point: %zu fixes, grid within %.1e m of cs2cs, guidance within %.1e m, %zu sounds\n", fixes.size(),
              worstGrid_, worst, expected.size());
}

TEST_F(RecordedTrack, LineStakeoutOfTheRecordedTrackMatchesTheRecomputation) {
  if (!HaveProgram("cs2cs") || !HaveProgram("socat")) SKIP_OR_FAIL_UNDER_CI() << "cs2cs (proj-bin) and socat are needed";
  REQUIRE_DATA(Log());
  // The line runs through the first and the 43rd fix; a band of 0.3 m either
  // side, mileage prompts 0.3 m after every whole metre.
  const Oracle oracle = RunOracle("line 0 42 1000 0.3 1 0.3");
  ASSERT_EQ(122u, oracle.fixes.size());
  ASSERT_EQ(4u, oracle.target.size());
  CStakeoutTask_Line& task = frame_->m_LineStakeout;
  CMapConvert view = TrackView();
  task.SetMapConvert(&view);
  Stakeout_Option option;
  option.PromptRange = 0.3;
  option.MileagePromptStep = 1;
  option.MileagePromptRang = 0.3;
  task.SetStakeoutOption(option);
  task.SetTarget(LineLibraryItem{u"L1", 1000.0, xyhCoord{oracle.target[0], oracle.target[1], 0},
                                 xyhCoord{oracle.target[2], oracle.target[3], 0}, 0, u"S", u"E"});
  Voice voice;
  std::vector<Stakeout_LineGuidance> guidance;
  const auto fixes = ReplayLog(WORK_LINE_STAKEOUT, task, [&](const CGPSPositionData&) { guidance.push_back(task.GetGuidance()); });
  ASSERT_EQ(122u, fixes.size());
  double worst = 0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    const Expected& e = Match(oracle, fixes[i]);
    const Stakeout_LineGuidance& g = guidance[i];
    ASSERT_EQ(1, g.Valid) << TimeKey(fixes[i]);
    worst = std::max({worst, std::fabs(g.Offset - e.a), std::fabs(g.Mileage - e.b), std::fabs(g.Distance - e.c)});
    EXPECT_NEAR(e.a, g.Offset, 1e-3) << TimeKey(fixes[i]);
    EXPECT_NEAR(e.b, g.Mileage, 1e-3) << TimeKey(fixes[i]);
    EXPECT_NEAR(e.c, g.Distance, 1e-3) << TimeKey(fixes[i]);
    // The frame gives the line's mileage as the fix's running distance.
    EXPECT_NEAR(e.b, FixRunningDistance(fixes[i]), 1e-3) << TimeKey(fixes[i]);
  }
  EXPECT_LT(worstGrid_, 1e-3) << "transverse Mercator against cs2cs";
  const std::vector<CString> expected = ExpectedSounds(oracle, fixes);
  EXPECT_EQ(expected, voice.Names(expected.size()));
  task.DrawTarget(&canvas_.dc);
  SavePicture(canvas_.image, "replay_line.png");
  std::printf("line: %zu fixes, grid within %.1e m of cs2cs, guidance within %.1e m, %zu sounds\n", fixes.size(),
              worstGrid_, worst, expected.size());
}

}  // namespace
