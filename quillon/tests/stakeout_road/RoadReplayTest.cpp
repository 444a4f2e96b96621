// Road guidance from outside bytes: positions at known stations and offsets
// on an alignment with unequal spirals, arcs and tangents (Cartwell's
// geometry), turned into latitude and longitude by PROJ's cs2cs -I and into
// GGA sentences by python3-nmea2, replayed on a socat pty through the
// frame's receiver manager and conversion chain in the road stakeout work
// type. On a straight road the guidance is also checked against shapely.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "cartwell/RoadDesign.h"
#include "common/DeviceRootFixture.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"
#include "tests/receiver_status/ReceiverPortRig.h"
#include "tests/stakeout/StakeoutTestSupport.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace {

using platform::testing::HaveProgram;
using platform::testing::RunCommand;
using platform::testing::TempDir;

constexpr int kCentralMeridian = 117;

struct Station {
  double mileage, offset;
  xyhCoord grid;
};

bool HavePython(const char* module) {
  int rc = -1;
  RunCommand(std::string("/usr/bin/python3 -c 'import ") + module + "' 2>&1", &rc);
  return rc == 0;
}

class RoadReplay : public DeviceRootTest {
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
  std::unique_ptr<CMainFrame> frame_;
  TempDir dir_;
};

TEST_F(RoadReplay, GuidanceThroughTheFrameMatchesTheGeneratingStationsAndOffsets) {
  if (!HaveProgram("cs2cs") || !HaveProgram("socat") || !HavePython("pynmea2"))
    SKIP_OR_FAIL_UNDER_CI() << "cs2cs (proj-bin), socat and python3-nmea2 are needed";
  const RoadLibraryItem road = BendRoad(dir_.path(), 3512000, 512000, 1000);
  ASSERT_FALSE(road.FilePath.IsEmpty());
  CRoadDesign geometry;
  ASSERT_EQ(1, geometry.LoadTDFEFile(road.FilePath + u".TDFE"));

  // Stations over every element, offsets from -20 to +20 m in turn.
  const double offsets[] = {-20, -7.5, -0.25, 0, 1.5, 12, 20};
  std::vector<Station> stations;
  std::ostringstream positions;
  positions.precision(12);
  double x = 0, y = 0, azimuth = 0;
  for (double m = 1003.7; geometry.GetAngleAndXY(m + 5, x, y, azimuth, 0.0); m += 23.3) {
    const double offset = offsets[stations.size() % std::size(offsets)];
    ASSERT_TRUE(geometry.GetAngleAndXY(m, x, y, azimuth, offset));
    stations.push_back(Station{m, offset, xyhCoord{x, y, 20.0}});
    // Two epochs at each: the frame refreshes the road guidance on every second fix.
    positions << x << " " << y << " 20\n" << x << " " << y << " 20\n";
  }
  ASSERT_GT(stations.size(), 40u);
  std::ofstream(dir_.path() / "positions.txt") << positions.str();
  const auto log = dir_.path() / "road.log";
  int rc = -1;
  const std::string out =
      RunCommand("/usr/bin/python3 '" + (platform::testing::SourceDir() / "quillon/tests/stakeout_road/road_fixes.py").string() +
                     "' " + std::to_string(kCentralMeridian) + " '" + log.string() + "' < '" +
                     (dir_.path() / "positions.txt").string() + "' 2>&1",
                 &rc);
  ASSERT_EQ(0, rc) << out;

  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  cs.ProjectPar.CentralMeridian = kCentralMeridian * 0.017453292519943295;
  cs.ProjectPar.Tx = 0.0;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame_->ApplyCoordinateSystemParameter(cs);
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  CStakeoutTask_Roadway& task = frame_->m_RoadwayStakeout;
  ASSERT_TRUE(task.m_RoadPart.SetRoad(road));
  CMapConvert view = View(0.05);
  task.SetMapConvert(&view);
  Canvas canvas;

  // The position window as the view gets it: each fix drawn by the task.
  std::vector<CGPSPositionData> fixes;
  std::vector<Stakeout_RoadGuidance> guidance;
  platform::MessageWindow position([&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_POSITION_UPDATE && l == POSITION_NEW_FIX && w) {
      const CGPSPositionData fix = *reinterpret_cast<const CGPSPositionData*>(w);
      fixes.push_back(fix);
      guidance.push_back(task.GetRoadTask().GetGuidance());
      task.DrawGuide(&canvas.dc, fix);
    }
    return 0;
  });
  frame_->m_hWndPosition = position.GetSafeHwnd();
  {
    ReceiverPortRig rig(*frame_, true);
    const std::string failed = rig.Open();
    ASSERT_TRUE(failed.empty()) << failed;
    // The parser keeps at most a few kilobytes that the frame has not taken
    // (a receiver's output is not held without bound), and a loaded machine
    // or the thread checker can keep the frame from taking fixes for a
    // second: at a fixed rate, epochs were then lost. The receiver sends an
    // epoch on each request instead, and at most sixteen are asked ahead
    // of the fixes that came through.
    FakeReceiver receiver(rig.PeerDevice(), {"--replay", log.string(), "--step", "#next", "--duration", "150"});
    ASSERT_TRUE(receiver.Started()) << receiver.Error();
    const size_t epochs = 2 * stations.size(), ahead = 16;
    size_t asked = 0;
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
          while (asked < epochs && asked < fixes.size() + ahead &&
                 frame_->m_GPSManage.m_Port.WritePort(CString(u"#next")) == 1)
            ++asked;
          return fixes.size() >= epochs;
        },
        120000))
        << "fixes seen: " << fixes.size() << " of " << 2 * stations.size();
  }
  frame_->m_hWndPosition = nullptr;

  double worstGrid = 0, worst = 0;
  size_t compared = 0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    const TimeData& t = fixes[i].UTCTime;
    const int k = ((t.Hour - 2) * 3600 + t.Minute * 60 + static_cast<int>(t.Second + 0.5)) / 2;
    ASSERT_GE(k, 0);
    ASSERT_LT(static_cast<size_t>(k), stations.size());
    const Station& s = stations[k];
    worstGrid = std::max({worstGrid, std::fabs(fixes[i].Grid.x - s.grid.x), std::fabs(fixes[i].Grid.y - s.grid.y)});
    const Stakeout_RoadGuidance& g = guidance[i];
    if (i % 2 == 0) {
      // The first, third ... fix leaves the guidance of the one before.
      EXPECT_EQ(i == 0 ? 0.0 : guidance[i - 1].Mileage, g.Mileage) << i;
      continue;
    }
    ASSERT_EQ(1, g.Valid) << k;
    EXPECT_NEAR(s.mileage, g.Mileage, 1e-3) << k;
    EXPECT_NEAR(s.offset, g.Offset, 1e-3) << k;
    EXPECT_NEAR(std::fabs(s.offset), g.Distance, 1e-3) << k;
    // The frame gives the road's mileage as the fix's running distance.
    EXPECT_NEAR(s.mileage, FixRunningDistance(fixes[i]), 1e-3) << k;
    worst = std::max({worst, std::fabs(s.mileage - g.Mileage), std::fabs(s.offset - g.Offset)});
    ++compared;
  }
  EXPECT_EQ(stations.size(), compared);
  EXPECT_LT(worstGrid, 1e-3) << "transverse Mercator against cs2cs -I";
  std::printf("road: %zu fixes, grid within %.1e m, mileage and offset within %.1e m\n", compared, worstGrid, worst);
}

TEST(RoadOnAStraightLine, AgreesWithShapely) {
  if (!HavePython("shapely")) {
    if (std::getenv("CI")) FAIL() << "python3-shapely is missing";
    GTEST_SKIP() << "python3-shapely is missing";
  }
  TempDir dir;
  // Not along a grid axis: a road of 1500 m bearing about 57 degrees.
  const double ax = 3512000, ay = 512000, bx = ax + 816.94, by = ay + 1257.99;
  const RoadLibraryItem road = WriteRoad(dir.path(), u"L1",
                                         {JD(u"A", ax, ay, 0, 0, 0, 2000), JD(u"B", (ax + bx) / 2, (ay + by) / 2),
                                          JD(u"C", bx, by)});
  CStakeoutTask_Road task;
  ASSERT_TRUE(task.SetRoad(road));
  std::mt19937_64 rng(71);
  std::uniform_real_distribution<double> along(0.001, 0.999), across(-25.0, 25.0);
  std::ofstream csv(dir.path() / "points.csv");
  csv.precision(17);
  std::vector<xyhCoord> points;
  const double length = std::hypot(bx - ax, by - ay), ux = (bx - ax) / length, uy = (by - ay) / length;
  for (int i = 0; i < 2000; ++i) {
    const double t = along(rng) * length, o = i % 10 == 0 ? 0.0 : across(rng);
    points.push_back(xyhCoord{ax + t * ux - o * uy, ay + t * uy + o * ux, 0});
    csv << points.back().x << "," << points.back().y << "\n";
  }
  csv.close();
  std::ofstream py(dir.path() / "oracle.py");
  py.precision(17);
  py << "import sys\n"
        "from shapely.geometry import LineString, Point\n"
        "road = LineString([(" << ax << ", " << ay << "), (" << bx << ", " << by << ")])\n"
        "for row in open(sys.argv[1]):\n"
        "    x, y = map(float, row.split(','))\n"
        "    p = Point(x, y)\n"
        "    d = road.distance(p)\n"
        "    # x north, y east: the right of the road's direction is clockwise\n"
        "    side = 1 if (road.coords[1][0] - road.coords[0][0]) * (y - road.coords[0][1]) - \\\n"
        "        (road.coords[1][1] - road.coords[0][1]) * (x - road.coords[0][0]) > 0 else -1\n"
        "    print('%.9f %.9f' % (2000 + road.project(p), side * d))\n";
  py.close();
  int rc = -1;
  const std::string out = RunCommand("/usr/bin/python3 '" + (dir.path() / "oracle.py").string() + "' '" +
                                         (dir.path() / "points.csv").string() + "'",
                                     &rc);
  ASSERT_EQ(0, rc) << out;
  std::istringstream in(out);
  for (size_t i = 0; i < points.size(); ++i) {
    double mileage = 0, offset = 0;
    ASSERT_TRUE(in >> mileage >> offset) << i;
    ASSERT_TRUE(task.UpdatePosition(Fix(points[i].x, points[i].y, 0, 1, 0, 0)));
    const Stakeout_RoadGuidance g = task.GetGuidance();
    ASSERT_EQ(1, g.Valid) << i;
    EXPECT_NEAR(mileage, g.Mileage, 1e-6) << i;
    EXPECT_NEAR(offset, g.Offset, 1e-6) << i;
  }
}

}  // namespace
