// The position update: the clock from 2012 on, a fix of quality 0 that moves
// and marks nothing, and following over a recorded receiver log, where the
// start coordinate moves only as a Python model of the recentring says and
// the pointer stands at the fix's client position.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "satwire/GPSConfig.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

class ViewPositionTest : public ViewTest {
 protected:
  // Builds a fresh view, gives its client rectangle to the map manager, and puts the start corner
  // at (1000, 2000) with the given metres-per-pixel scale. The repaint comes last, so the pixels
  // on screen match that map state before any fix arrives.
  void Open(int width, int height, double scale) {
    MakeView(width, height);
    CRect client;
    view_->GetClientRect(&client);
    frame_->m_MapManage.SetClientRect(client);
    frame_->m_MapManage.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, scale, 1);
    Repaint();
  }
  // Counts the pixels in r whose R+G+B sum is below 300, with right and bottom excluded. White
  // (765) never counts and black (0) always does. RGB(100, 100, 99) sums to 299 and counts, while
  // RGB(100, 100, 100) sums to 300 and does not.
  int DarkPixels(const CRect& r) {
    CClientDC dc(view_);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
      }
    return n;
  }
};

TEST_F(ViewPositionTest, ClockIsDrawnOnlyForReceiverDatesFrom2012) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    // The clock rectangle scales with the screen. At 480 wide k is 2, so it spans right-100..right
    // and bottom-28..bottom-4. At 240 wide k is 1, so it spans right-50..right and
    // bottom-14..bottom-2.
    const int k = screen.first > 240 ? 2 : 1;
    Open(screen.first, screen.second / 2, 0.1);
    CRect client;
    view_->GetClientRect(&client);
    const CRect clock(client.right - 50 * k, client.bottom - 14 * k, client.right, client.bottom - 2 * k);
    // The last argument is the receiver year. A 2011 fix must leave the clock area without a
    // single dark pixel, and the 2012 fix below must draw more than 10.
    SendFix(Fix(0, 1010.0, 2010.0, 2011));
    EXPECT_EQ(DarkPixels(clock), 0);
    SendFix(Fix(0, 1010.0, 2010.0, 2012));
    EXPECT_GT(DarkPixels(clock), 10);
    uitest::SaveScreenshot(view_, "view_clock_" + std::to_string(screen.first));
  }
}

TEST_F(ViewPositionTest, FixWithoutQualityNeitherFollowsNorMarks) {
  Open(480, 400, 0.1);
  CMapManage& map = frame_->m_MapManage;
  // Three quality-4 fixes first draw some pointer shapes. The assert proves that the empty array
  // checked later comes from the quality-0 fix and not from a view that never draws a pointer.
  for (int i = 0; i < 3; ++i) SendFix(Fix(4, 1010.0 + i, 2010.0 + i));
  ASSERT_GT(map.m_PointerShapeArray.GetSize(), 0);
  const int blink = view_->m_bBlink;
  const xyhCoord start = map.m_MapConvert.GetStartCor();
  // Clearing the shapes means any shape found afterwards can only come from the quality-0 fix.
  map.m_PointerShapeArray.RemoveAll();
  // Far outside the view: a fix of quality 1 would recentre.
  SendFix(Fix(0, 5000.0, 9000.0));
  EXPECT_EQ(map.m_MapConvert.GetStartCor().x, start.x);
  EXPECT_EQ(map.m_MapConvert.GetStartCor().y, start.y);
  EXPECT_EQ(map.m_PointerShapeArray.GetSize(), 0);
  EXPECT_EQ(view_->m_bBlink, blink);
  // Satellite news repeats the last record's drawing alike.
  const CGPSPositionData same = Fix(1, 5000.0, 9000.0);
  // The same far point with quality 1, sent as satellite news, must both recentre the view and
  // toggle the blink. This is the contrast to the quality-0 fix just above.
  view_->SendMessage(WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&same), POSITION_NEW_SATELLITES);
  EXPECT_NE(map.m_MapConvert.GetStartCor().x, start.x);
  EXPECT_EQ(view_->m_bBlink, !blink);
  // With following off the view stays.
  view_->m_bFollowPosition = 0;
  const xyhCoord held = map.m_MapConvert.GetStartCor();
  SendFix(Fix(1, -5000.0, -9000.0));
  EXPECT_EQ(map.m_MapConvert.GetStartCor().x, held.x);
}

TEST_F(ViewPositionTest, RoadConstructionIsRepaintedOnEverySecondFix) {
  Open(480, 400, 0.1);
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  for (int subMode : {4, 2}) {
    SCOPED_TRACE(subMode);
    frame_->m_RoadwayStakeout.SetSubMode(subMode);
    int repaints = 0;
    for (int i = 0; i < 6; ++i) {
      // Validating the whole view clears any pending update region, so GetUpdateRect then reports
      // only what this one fix asked for.
      view_->ValidateRect(nullptr);
      SendFix(Fix(4, 1010.0 + 0.1 * i, 2010.0));
      const bool asked = view_->GetUpdateRect(nullptr);
      repaints += asked;
      if (subMode == 4) {
        // In sub-mode 4 a repaint is asked exactly when the blink flag is 1 after the fix. That is
        // every second fix, so 6 fixes give 3 repaints; sub-mode 2 asks for none.
        EXPECT_EQ(asked, view_->m_bBlink == 1) << i;
      }
    }
    EXPECT_EQ(repaints, subMode == 4 ? 3 : 0);
  }
}

TEST_F(ViewPositionTest, StakeoutTaskFramesTargetAndFixOtherWorkTypesRecentre) {
  Open(480, 400, 0.1);
  CMapManage& map = frame_->m_MapManage;
  PointData target;
  target.NAME = u"T1";
  target.North = 1010.0;
  target.East = 2010.0;
  frame_->m_PointStakeout.m_PointList.assign(1, target);
  frame_->m_PointStakeout.SetTarget(target, 0);
  // h and w are the client height and width in pixels. x spans the height and y spans the width,
  // so start = centre - pixels * scale / 2.
  const double h = 400, w = 480;
  const double fx = 1300.0, fy = 2100.0;
  for (int workType : {12, 17, 1}) {
    SCOPED_TRACE(workType);
    frame_->m_nWorkType = workType;
    // Each work type starts again from the same view at scale 0.1, which spans 40 by 48 from
    // (1000, 2000), so the fix at (1300, 2100) lies outside it.
    map.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, 0.1, 1);
    SendFix(Fix(4, fx, fy));
    const xyhCoord start = map.m_MapConvert.GetStartCor();
    const double scale = map.m_MapConvert.GetScale();
    if (workType == 12) {
      // Target and fix both in view, the target in the middle.
      const double expected = std::max(2 * std::fabs(fx - 1010.0) / h, 2 * std::fabs(fy - 2010.0) / w) * 1.2;
      EXPECT_NEAR(scale, expected, 1e-12);
      EXPECT_NEAR(start.x, 1010.0 - h * expected / 2, 1e-9);
      EXPECT_NEAR(start.y, 2010.0 - w * expected / 2, 1e-9);
    } else {
      // The fix left the view: it is recentred at the same scale.
      EXPECT_EQ(scale, 0.1);
      // Recentred on the fix: start.x = 1300 - 20 = 1280 and start.y = 2100 - 24 = 2076.
      EXPECT_NEAR(start.x, fx - h * 0.1 / 2, 1e-9);
      EXPECT_NEAR(start.y, fy - w * 0.1 / 2, 1e-9);
    }
  }
}

// Keeps every line that is neither empty nor starts with '#', each followed by '\n'. getline
// strips only the '\n', so any '\r' stays on the line. A file that cannot be opened gives an empty
// string.
std::string LogWithoutComments(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line, out;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

TEST_F(ViewPositionTest, FollowingARecordedLogMovesTheStartAsTheModelSays) {
  const std::filesystem::path log = platform::testing::SharedData() / "gpsd" / "ublox-zed-f9p-nmea.log";
  REQUIRE_DATA(log);
  // A view 0.24 m wide: the receiver's wander leaves it now and then.
  const double scale = 0.0005;
  Open(480, 400, scale);
  CMapManage& map = frame_->m_MapManage;
  Config_GPSParameter par;
  par.InstrumentType = 0;
  frame_->m_GPSManage.SetGPSPar(par);
  frame_->m_hWndView = view_->GetSafeHwnd();
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  // 171 degrees is converted to radians; the false easting is 500000 and the scale factor 0.9996.
  cs.ProjectPar.CentralMeridian = 171.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 0.9996;
  frame_->ApplyCoordinateSystemParameter(cs);

  std::ostringstream rows;
  rows.precision(17);
  int fixes = 0, moves = 0, pointers = 0;
  bool first = true;
  const std::string bytes = LogWithoutComments(log);
  size_t pos = 0;
  double lastSecond = -1.0;
  while (pos < bytes.size()) {
    // Each chunk is one line including its '\n'. If the last line has no newline, end becomes size
    // - 1, so the chunk still ends at the last byte; its length is end - pos + 1.
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size() - 1;
    const xyhCoord before = map.m_MapConvert.GetStartCor();
    frame_->OnReceiverData(reinterpret_cast<WPARAM>(bytes.data() + pos), static_cast<LPARAM>(end - pos + 1));
    pos = end + 1;
    const TimeData t = view_->m_Position.UTCTime;
    const double second = t.Hour * 3600.0 + t.Minute * 60.0 + t.Second;
    // Several sentences share one UTC second. Only the first record of each new second that has a
    // fix is counted, and lastSecond advances only past such records.
    if (second == lastSecond || view_->m_Position.PosType == 0) continue;
    lastSecond = second;
    // The first counted fix is centred: 200 * scale = 0.1 and 240 * scale = 0.12 are half the
    // view. The "start" row gives the model its initial corner.
    if (first) {
      // Start the model from a view that holds the first fix.
      first = false;
      const xyhCoord g = view_->m_Position.Grid;
      map.SetStartCorAndScale(xyhCoord{g.x - 200 * scale, g.y - 240 * scale, 0.0}, scale, 1);
      rows << "start " << g.x - 200 * scale << " " << g.y - 240 * scale << "\n";
      continue;
    }
    const xyhCoord g = view_->m_Position.Grid;
    const xyhCoord after = map.m_MapConvert.GetStartCor();
    ++fixes;
    // A move is a fix whose OnReceiverData call changed the start corner.
    moves += (after.x != before.x || after.y != before.y);
    rows << g.x << " " << g.y << " " << after.x << " " << after.y << "\n";
    // The pointer's position is the fix's client point.
    if (map.m_PointerShapeArray.GetSize() == 1 || map.m_PointerShapeArray.GetSize() == 4) {
      CPoint c;
      map.m_MapConvert.WorldToClient(g, c);
      const CPoint drawn = map.m_PointerShapeArray[map.m_PointerShapeArray.GetSize() == 1 ? 0 : 2];
      EXPECT_EQ(drawn, c);
      ++pointers;
    }
  }
  ASSERT_GE(fixes, 20);
  EXPECT_GT(moves, 0);
  EXPECT_GE(pointers, fixes - 2);

  // The Python model replays the rows. It keeps its start until a fix lies more than half a view
  // from the centre on either axis, then recentres on that fix. Every mismatch beyond 1e-9 is
  // printed, and the count goes out as "bad N".
  const std::filesystem::path data = Host("follow.txt");
  std::ofstream(data) << rows.str();
  const std::filesystem::path py = Host("follow.py");
  std::ofstream(py) << R"(import sys
W, H, S = 480, 400, 0.0005
lines = open(sys.argv[1]).read().split("\n")
sx, sy = map(float, lines[0].split()[1:])
bad = 0
for line in lines[1:]:
    if not line:
        continue
    x, y, ax, ay = map(float, line.split())
    hx, hy = H * S / 2, W * S / 2
    if abs(x - sx - hx) > hx or abs(y - sy - hy) > hy:
        sx, sy = x - hx, y - hy
    if abs(sx - ax) > 1e-9 or abs(sy - ay) > 1e-9:
        bad += 1
        print("differs", x, y, sx, sy, ax, ay)
print("bad", bad)
)";
  int status = -1;
  const std::string out =
      platform::testing::RunCommand("python3 '" + py.string() + "' '" + data.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("bad 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace viewtest
