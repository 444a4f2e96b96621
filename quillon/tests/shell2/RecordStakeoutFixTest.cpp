// A staked point stored while the receiver goes on: the scripted receiver
// sends epochs made from grid positions by cs2cs and python3-nmea2, one each
// time the test asks. Fix A comes in, 记录 → 地形点 opens the recording
// dialog, and fixes B and C arrive before its OK, as they do at 1 Hz while
// the surveyor answers the dialog. The Point row's north and east, the code,
// the Stakeout row and what the dialog showed must all be those of fix A,
// for point, line and road stakeout; the expected values come from numpy and
// shapely on the stored coordinates. In road stakeout fix A is a fix on
// which the road guidance is not refreshed (every second fix is), so that
// the live guidance still belongs to the fix before it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "EpochStep.h"
#include "RecordSupport.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "record/RecordPositionDlg.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace stakeout_stored_fix {

using platform::testing::RunCommand;

constexpr int kMeridian = 117;
constexpr double kX0 = 3512000.0, kY0 = 512000.0;

// The receiver's five epochs: P and Q before, A taken, B and C while the
// dialog is open. They are metres apart, so that a value of another fix
// than A's cannot pass for A's.
const xyhCoord kFixes[5] = {{kX0 + 0.0, kY0 + 0.0, 20.00},
                            {kX0 + 0.6, kY0 + 0.4, 20.10},
                            {kX0 + 1.3, kY0 + 0.9, 20.25},
                            {kX0 + 2.9, kY0 + 2.6, 20.60},
                            {kX0 + 4.4, kY0 + 4.1, 20.95}};
constexpr int kA = 2;

enum class Kind { Point, Line, Road };

struct Case {
  Kind kind;
  const char* name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The values a stakeout row and the dialog hold, by name.
using Values = std::map<std::string, double>;

bool HaveModules() {
  int rc = -1;
  RunCommand("/usr/bin/python3 -c 'import numpy, shapely, pynmea2' 2>&1", &rc);
  return rc == 0;
}

// numpy and shapely's values for a stored point (north, east, height) against
// the case's target, in the names of the Stakeout row and the dialog's rows.
const char* const kOracle = R"(import sys
import numpy as np
from shapely.geometry import LineString, Point
kind = sys.argv[1]
t = [float(v) for v in sys.argv[2].split(',')]
n, e, h = (float(v) for v in sys.argv[3].split(','))
p = np.array([n, e])
out = {}
if kind == 'point':
    d = np.array(t[:2]) - p
    out.update(Dx=d[0], Dy=d[1], Dh=t[2] - h, Distance=np.hypot(*d), Mileage=0.0)
else:
    # start north, east, height, end north, east, height, start mileage
    s, f = np.array(t[0:2]), np.array(t[3:5])
    line = LineString([tuple(s), tuple(f)])
    along = line.project(Point(n, e))
    foot = np.array(line.interpolate(along).coords[0])
    d = foot - p
    u = f - s
    w = p - s
    side = 1.0 if u[0] * w[1] - u[1] * w[0] > 0 else -1.0
    offset = side * line.distance(Point(n, e))
    out.update(Dx=d[0], Dy=d[1], Mileage=t[6] + along, Offset=offset)
    # a line's and a road's distance is the signed offset
    out.update(Distance=offset)
    if kind == 'line':
        out.update(Dh=t[2] + (t[5] - t[2]) * along / line.length - h)
    else:
        # the road's design height is 0 until one is entered
        out.update(Dh=0.0 - h)
for k in sorted(out):
    print(k, repr(float(out[k])))
)";

class RecordStakeoutFixTest : public rectest::RecordTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    // The transverse Mercator that the epochs were made on.
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
    cs.ProjectPar.Type = 0;
    cs.ProjectPar.CentralMeridian = kMeridian * 0.017453292519943295;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    frame_->ApplyCoordinateSystemParameter(cs);
    frame_->m_RecordConfig.SetStoreCondition_LandForm(rectest::LooseCondition());
  }

  // The epochs through road_fixes.py: ZDA and an RTK-fixed GGA a second
  // apart from 02:00:00.
  bool WriteEpochs() {
    std::ostringstream positions;
    positions.precision(12);
    for (const xyhCoord& f : kFixes) positions << f.x << " " << f.y << " " << f.h << "\n";
    std::ofstream(dir_ / "positions.txt") << positions.str();
    int rc = -1;
    const std::string out = RunCommand(
        "/usr/bin/python3 '" +
            (platform::testing::SourceDir() / "quillon/tests/stakeout_road/road_fixes.py").string() + "' " +
            std::to_string(kMeridian) + " '" + (dir_ / "epochs.nmea").string() + "' < '" +
            (dir_ / "positions.txt").string() + "' 2>&1",
        &rc);
    EXPECT_EQ(rc, 0) << out;
    return rc == 0;
  }
  // The receiver's next epoch, taken in by the frame (its time is the
  // epoch's).
  void NextEpoch() {
    const int second = sent_++;
    ASSERT_TRUE(rectest::StepEpochAt(*frame_, *receiver_, second)) << "epoch " << second;
  }
  Values Oracle(const std::string& kind, const std::string& target, double n, double e, double h) {
    std::ofstream(dir_ / "oracle.py") << kOracle;
    char point[96];
    std::snprintf(point, sizeof point, "%.6f,%.6f,%.6f", n, e, h);
    int rc = -1;
    const std::string out = RunCommand("/usr/bin/python3 '" + (dir_ / "oracle.py").string() + "' " + kind + " '" +
                                           target + "' '" + point + "' 2>&1",
                                       &rc);
    EXPECT_EQ(rc, 0) << out;
    Values v;
    std::istringstream in(out);
    std::string name;
    for (double value; in >> name >> value;) v[name] = value;
    return v;
  }
  // The first row of a statement's output as numbers.
  std::vector<double> Row(const std::string& statement) {
    std::string text = Sql(statement);
    for (char& c : text)
      if (c == '|') c = ' ';
    std::istringstream in(text);
    std::vector<double> out;
    for (double v; in >> v;) out.push_back(v);
    return out;
  }

  platform::testing::TempDir dir_;
  int sent_ = 0;
};

TEST_P(RecordStakeoutFixTest, PointCodeAndStakeoutRowBelongToTheDialogsFix) {
  const Case c = GetParam();
  if (!HaveModules()) SKIP_OR_FAIL_UNDER_CI() << "python3-numpy, python3-shapely and python3-nmea2 are needed";
  if (!platform::testing::HaveProgram("cs2cs")) SKIP_OR_FAIL_UNDER_CI() << "cs2cs (proj-bin) is needed";
  ASSERT_TRUE(WriteEpochs());

  // The target, and the same geometry for the oracle.
  std::string kind, target;
  char text[256];
  switch (c.kind) {
    case Kind::Point: {
      frame_->m_nWorkType = WORK_POINT_STAKEOUT;
      PointData t;
      t.NAME = u"T7";
      t.CODE = u"PEG";
      t.North = kX0 + 3.5;
      t.East = kY0 + 1.5;
      t.Height = 19.0;
      frame_->m_PointStakeout.SetTarget(t, 0);
      kind = "point";
      std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f", t.North, t.East, t.Height);
      break;
    }
    case Kind::Line: {
      frame_->m_nWorkType = WORK_LINE_STAKEOUT;
      const LineLibraryItem line{u"L3",    1000.0, xyhCoord{kX0 - 40.0, kY0 + 25.0, 18.0},
                                 xyhCoord{kX0 + 60.0, kY0 - 15.0, 22.0}, -1, u"S", u"E"};
      frame_->m_LineStakeout.SetTarget(line);
      kind = "line";
      std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f", line.Start.x, line.Start.y,
                    line.Start.h, line.End.x, line.End.y, line.End.h, line.StartMileage);
      break;
    }
    case Kind::Road: {
      frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
      // A straight road across the grid's axes, from A to C through B.
      const double ax = kX0 - 120.0, ay = kY0 - 30.0, bx = kX0 + 280.0, by = kY0 + 70.0;
      const RoadLibraryItem road = WriteRoad(dir_.path(), u"R2",
                                             {JD(u"A", ax, ay, 0, 0, 0, 2000.0),
                                              JD(u"B", (ax + bx) / 2, (ay + by) / 2), JD(u"C", bx, by)});
      ASSERT_FALSE(road.FilePath.IsEmpty());
      ASSERT_TRUE(frame_->m_RoadwayStakeout.m_RoadPart.SetRoad(road));
      kind = "road";
      std::snprintf(text, sizeof text, "%.6f,%.6f,0,%.6f,%.6f,0,2000", ax, ay, bx, by);
      break;
    }
  }
  target = text;

  OpenReceiver({"--replay", (dir_ / "epochs.nmea").string(), "--step", "#next", "--duration", "60"});
  for (int i = 0; i <= kA; ++i) NextEpoch();
  if (c.kind == Kind::Road) {
    // The road guidance was last refreshed by the fix before A.
    ASSERT_NEAR(frame_->m_RoadwayStakeout.GetRoadTask().GetGuidance().FixTime.Second,
                frame_->m_CurrentPosition.LocalTime.Second - 1.0, 1e-6);
  }

  // 记录 → 地形点: the dialog's rows read as it opened, B and C come in, the
  // antenna-height question is answered 是 by the recorder.
  Values shown;
  CString shownCode;
  bool dialog = false;
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
    dialog = true;
    const auto read = [&](Values& into) {
      for (int row = 0; row < d.m_ListPosition.GetItemCount(); ++row) {
        const std::string title = d.m_ListPosition.GetItemText(row, 0).ToUtf8();
        const std::string value = d.m_ListPosition.GetItemText(row, 1).ToUtf8();
        if (value.empty() || value == "?") continue;
        if (title == "△x") into["Dx"] = std::stod(value);
        if (title == "△y") into["Dy"] = std::stod(value);
        if (title == "△h") into["Dh"] = std::stod(value);
        if (title == "偏距") into["Offset"] = std::stod(value);
        if (title == "里程") into["Mileage"] = std::stod(value);
      }
    };
    read(shown);
    NextEpoch();
    NextEpoch();
    // Still fix A's after B and C.
    Values after;
    read(after);
    EXPECT_EQ(after, shown);
    d.GetDlgItem(1064)->GetWindowText(shownCode);
    if (c.kind != Kind::Point) d.GetDlgItem(1006)->SetWindowText(u"P1");
    uitest::Click(&d, IDOK);
    // A dialog that refused its OK would hang the test.
    if (d.GetSafeHwnd() && d.IsWindowVisible()) d.EndDialog(IDCANCEL);
  });
  platform::testing::MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(0)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(sent_, kA + 3);
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();

  const std::vector<double> p = Row("select North, East, Height from Point;");
  ASSERT_EQ(p.size(), 3u);
  // The point is fix A less the antenna height (the phase centre's, no pole
  // typed), not B or C.
  EXPECT_NEAR(p[0], kFixes[kA].x, 1e-3);
  EXPECT_NEAR(p[1], kFixes[kA].y, 1e-3);
  EXPECT_NEAR(p[2], kFixes[kA].h - frame_->m_GPSConfig.GetAntenna().AntennaHeight, 1e-3);
  const Values want = Oracle(kind, target, p[0], p[1], p[2]);
  ASSERT_FALSE(want.empty());

  const std::vector<double> row = Row("select WorkMode, Dx, Dy, Dh, Mileage, Distance from Stakeout;");
  ASSERT_EQ(row.size(), 6u);
  EXPECT_EQ(row[0], frame_->m_nWorkType);
  const char* names[] = {"Dx", "Dy", "Dh", "Mileage", "Distance"};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(row[1 + i], want.at(names[i]), 2e-4) << names[i];
  // The same values for fix B would differ by decimetres at least.
  const Values forB = Oracle(kind, target, kFixes[kA + 1].x, kFixes[kA + 1].y, kFixes[kA + 1].h);
  EXPECT_GT(std::fabs(forB.at("Dx") - want.at("Dx")) + std::fabs(forB.at("Dy") - want.at("Dy")), 0.5);

  // What the dialog showed of the point.
  ASSERT_FALSE(shown.empty());
  for (const auto& [name, value] : shown) EXPECT_NEAR(value, want.at(name), 2e-4) << "dialog " << name;
  const std::string code = Sql("select CODE from Point;");
  if (c.kind == Kind::Point) {
    EXPECT_EQ(Sql("select NAME from Point;"), "T7\n");
    EXPECT_EQ(shown.size(), 3u);
  } else {
    // The mileage of fix A as the code, as the dialog proposed it.
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_FALSE(code.empty());
    EXPECT_NEAR(std::stod(code), want.at("Mileage"), 2e-4) << code;
    EXPECT_EQ(code, shownCode.ToUtf8() + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Stakeouts, RecordStakeoutFixTest,
                         ::testing::Values(Case{Kind::Point, "Point"}, Case{Kind::Line, "Line"},
                                           Case{Kind::Road, "Road"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace stakeout_stored_fix
