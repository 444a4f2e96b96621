// The recording dialog under tilt compensation and at stakeout: a new pole
// length makes the pole-tip correction again (Tiltwise) through the
// base-change rule (checked by PROJ's cct and cs2cs), OK's tilt test never
// takes the wrong branch, and an untouched code follows the line's mileage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "RecordUiSupport.h"
#include "TestPlane.h"
#include "common/BuildPoseSensorData.h"
#include "common/GeometryHelpers.h"
#include "coordsys/BaseChangeCorrect.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "record/RecordPositionDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"
#include "tests/stakeout_road/RoadTestSupport.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;
using recui::Cell;
using recui::Fix;

// Fixture for the recording dialog with tilt compensation. Its helpers switch the project to
// compensation type 2, build a tilted position and seed a dialog before uitest::RunModal; every
// test here calls Prepare before showing a dialog.
class RecordPositionTiltTest : public recui::RecordUiTest {
 protected:
  // TiltedFix marks only the position as compensated, so tests that expect a pole-tip correction
  // also set CompensationType 2 on the project's work option through this get–modify–set round
  // trip.
  void UseTilt() {
    WorkOption option = frame_->m_Project.GetWorkOption();
    option.CompensationType = 2;
    frame_->m_Project.SetWorkOption(option);
  }
  // Builds a position at B 30.5, L 114.3, H 40 whose antenna height is the mode-0 height for a 1.8
  // pole. It carries valid sensor pitch and roll as given and identical readings in both
  // magnetometer sets, so the pose alone decides the tip offset.
  CGPSPositionData TiltedFix(double pitch, double roll) {
    CGPSPositionData f = Fix(4, 0, 0, 0, 0.01, 0.02, 1, CalcAntennaHeight(recui::TestAntenna(), 0, 1.8));
    f.CompensationType = 2;
    f.Position = BLHCoord{30.5, 114.3, 40.0};
    f.Sensor.Valid = 1;
    FixTiltValid(f) = 1;  // the frame believed the tilt
    f.Sensor.Pitch = pitch;
    f.Sensor.Roll = roll;
    f.Sensor.MagneticX = 30000.0;
    f.Sensor.MagneticY = 1200.0;
    f.Sensor.MagneticZ = -500.0;
    f.Sensor.Magnetic2X = 30000.0;
    f.Sensor.Magnetic2Y = 1200.0;
    f.Sensor.Magnetic2Z = -500.0;
    return f;
  }
  // n becomes the store condition's SmoothNumber. m_LastFix is the position the dialog opens with.
  // The antenna starts in mode 0 at 1.8, with AntennaHeight kept consistent with that mode and
  // height, and the name T1 is what the road case later expects in control 1006.
  void Prepare(CRecordPositionDlg& dlg, int n, const CGPSPositionData& opening) {
    StoreCondition c;
    c.SmoothNumber = n;
    dlg.m_Smooth.SetStoreCondition(c);
    dlg.m_LastFix = opening;
    dlg.m_Antenna.MeasureMode = 0;
    dlg.m_Antenna.MeasureHeight = 1.8;
    dlg.m_Antenna.AntennaHeight = CalcAntennaHeight(recui::TestAntenna(), 0, 1.8);
    dlg.m_strName = u"T1";
  }
};

// Typing 2.1000 into control 1020 must leave the dialog's antenna at CalcAntennaHeight(mode 0,
// 2.1). The average's corrected position must then equal the raw position, shifted by the
// base-change deltas and the tip offset at that new length, as computed independently by cct.
TEST_P(RecordPositionTiltTest, NewPoleLengthRecomputesTheTipThroughTheRule) {
  ASSERT_TRUE(platform::testing::HaveProgram("cct") && platform::testing::HaveProgram("cs2cs"))
      << "PROJ's cct and cs2cs are needed (proj-bin)";
  UseTilt();
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  // Central meridian 114° in radians, false easting 500000 and scale 1, matching the cs2cs command
  // below (+lon_0=114 +k=1 +x_0=500000).
  cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame_->ApplyCoordinateSystemParameter(cs);
  // Nonzero deltas in every component, so a dropped term in any axis changes the expected point.
  const double dLat = 2e-6, dLon = -3e-6, dAlt = 0.25, dx = 1.234, dy = -2.345, dh = 0.1;
  frame_->m_BaseChangeCorrect.SetCorrectPar(dLat, dLon, dAlt, dx, dy, dh);

  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  const CGPSPositionData opening = TiltedFix(6.0, -4.0);
  Prepare(dlg, 1, opening);
  // The dialog is cancelled right after the edit; the checks below read the average afterwards, so
  // the recomputation happens on the edit itself, not on OK.
  uitest::RunModal(dlg, [&] {
    dlg.GetDlgItem(1020)->SetWindowText(u"2.1000");
    dlg.EndDialog(IDCANCEL);
  });
  // Texts()[0] is evaluated only when the assertion fails, that is, when a box was shown.
  ASSERT_TRUE(boxes.Shown().empty()) << boxes.Texts()[0];
  // Expected tip from CInclineSensor_Position at the new pole length, starting from the origin, so
  // tip holds the offset only.
  const double pole = CalcAntennaHeight(recui::TestAntenna(), 0, 2.1);
  CInclineSensor_Position tilt;
  xyhCoordinate tip;
  ASSERT_TRUE(tilt.Position_Geometry_A(xyhCoordinate(0, 0, 0), PoseSensorSampleFromFix(opening.Sensor), pole, tip));
  // The 5 cm floor keeps the exact-equality checks below from passing with a zero tip.
  ASSERT_GT(std::hypot(tip.x, tip.y), 0.05) << "the sample tilts the pole";

  CGPSPositionData avg = dlg.m_Smooth.GetAveragePosition();
  // Geodetic part of the base-change rule: the deltas are subtracted, for example b = 30.5 − 2e-6
  // = 30.499998.
  const double b = 30.5 - dLat, l = 114.3 - dLon, h = 40.0 - dAlt;
  char cmd[1024];
  // cct reads lon lat h t. The pipeline projects with lon_0 at the point's own longitude, shifts
  // east by dy+tip.y, north by dx+tip.x and up by dh, then unprojects. Grid x is therefore north
  // and y east, and want comes back as lon, lat, h.
  std::snprintf(cmd, sizeof cmd,
                "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                "+ellps=WGS84 +step +proj=affine +xoff=%.6f +yoff=%.6f +zoff=%.6f +step +inv +proj=tmerc "
                "+lon_0=%.12f +x_0=500000 +ellps=WGS84",
                l, b, h, l, dy + tip.y, dx + tip.x, dh, l);
  const auto want = recui::Numbers(RunCommand(cmd));
  ASSERT_GE(want.size(), 3u) << cmd;
  EXPECT_NEAR(avg.CorrectedPosition.L, want[0], 1e-9);
  EXPECT_NEAR(avg.CorrectedPosition.B, want[1], 1e-9);
  // zoff carries only dh, so the tip's height is added after the pipeline.
  EXPECT_NEAR(avg.CorrectedPosition.H, want[2] + tip.h, 1e-6);
  // The corrected position is projected with the project's own grid (lon_0 114) and compared with
  // the dialog's grid. cs2cs prints easting first, hence grid[1] against Grid.x. In snprintf, %%
  // yields the single % that cs2cs needs.
  std::snprintf(cmd, sizeof cmd,
                "echo '%.12f %.12f %.6f' | cs2cs -f %%.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=114 "
                "+k=1 +x_0=500000 +y_0=0 +ellps=WGS84",
                avg.CorrectedPosition.L, avg.CorrectedPosition.B, avg.CorrectedPosition.H);
  const auto grid = recui::Numbers(RunCommand(cmd));
  ASSERT_GE(grid.size(), 3u) << cmd;
  EXPECT_NEAR(avg.Grid.x, grid[1], 1e-3);
  EXPECT_NEAR(avg.Grid.y, grid[0], 1e-3);
  // The stored tilt offsets are exactly the independent tip, so the dialog recomputed them rather
  // than keeping the 1.8 m ones.
  EXPECT_DOUBLE_EQ(FixTiltOffsetX(avg), tip.x);
  EXPECT_DOUBLE_EQ(FixTiltOffsetY(avg), tip.y);
  EXPECT_DOUBLE_EQ(FixTiltOffsetH(avg), tip.h);
  EXPECT_DOUBLE_EQ(FixAntennaHeight(avg), pole);  // the tip now stands at the new length
  EXPECT_NEAR(dlg.m_Antenna.AntennaHeight, pole, 1e-12);
}

// A new pole height, then another measure mode, on a tilted average whose
// fix carries the heading the frame computed for it: the point is the
// pole tip at the final pole length along that heading (numpy's pole model,
// PROJ's cct), each change moving it only by what changed.
TEST_P(RecordPositionTiltTest, NewHeightThenModeKeepTheFixHeadingAndTheFinalLength) {
  ASSERT_TRUE(platform::testing::HaveProgram("cct")) << "PROJ's cct is needed (proj-bin)";
  UseTilt();
  recui::UseTestPlane(*frame_);
  struct Pose {
    double pitch, roll, heading;
  } poses[] = {{12, 14, 34.5}, {-15, 9, 125.5}, {-10, -16, 212.5}, {17, -8, 298.5}, {8, 11, 359.7}};
  for (const Pose& pose : poses) {
    SCOPED_TRACE(testing::Message() << "pitch " << pose.pitch << " roll " << pose.roll << " heading " << pose.heading);
    MessageBoxRecorder boxes;
    CGPSPositionData opening = TiltedFix(pose.pitch, pose.roll);
    FixTiltHeadingA(opening) = pose.heading;
    // The second heading is the first reversed and wrapped, for example 298.5 + 180 = 478.5 →
    // 118.5.
    FixTiltHeadingB(opening) = std::fmod(pose.heading + 180.0, 360.0);
    CRecordPositionDlg dlg;
    Prepare(dlg, 1, opening);
    double afterHeight = 0;
    uitest::RunModal(dlg, [&] {
      dlg.GetDlgItem(1020)->SetWindowText(u"2.5000");
      // Sampled between the two changes, so the height-only step is checked on its own below.
      afterHeight = dlg.m_Smooth.GetAveragePosition().CorrectedPosition.H;
      uitest::ChooseCombo(&dlg, 1018, 1);  // 天线直高
      dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(boxes.Shown().empty()) << boxes.Texts()[0];
    CGPSPositionData avg = dlg.m_Smooth.GetAveragePosition();
    const double first = CalcAntennaHeight(recui::TestAntenna(), 0, 2.5);
    const double final = CalcAntennaHeight(recui::TestAntenna(), 1, 2.5);
    // Mode 1 at 2.5 must be over 0.1 shorter than mode 0; otherwise the first and final tips could
    // not be told apart.
    ASSERT_GT(first - final, 0.1) << "the mode changes the pole length";
    EXPECT_NEAR(dlg.m_Antenna.AntennaHeight, final, 1e-12);
    EXPECT_DOUBLE_EQ(FixAntennaHeight(avg), final);

    // Runs the pole model with pitch, roll, heading and length. The output is a word and then
    // three numbers, read as north, east, up. If parsing fails, the EXPECT reports it and zeros
    // are returned.
    const auto tipAt = [&](double length) {
      char cmd[512];
      std::snprintf(cmd, sizeof cmd, "/usr/bin/python3 '%s' %.6f %.6f %.6f %.6f",
                    (platform::testing::SourceDir() / "tools/fake_receiver/pole_model.py").string().c_str(),
                    pose.pitch, pose.roll, pose.heading, length);
      std::istringstream out(RunCommand(cmd));
      std::string sentence;
      std::vector<double> t(3, 0.0);
      EXPECT_TRUE(out >> sentence >> t[0] >> t[1] >> t[2]) << "numpy's pole model is needed: " << cmd;
      return t;
    };
    const std::vector<double> tip = tipAt(final);
    const std::vector<double> before = tipAt(first);
    // The fix's receiver position moved on the local plane by the tip.
    const BLHCoord& raw = opening.Position;
    char cmd[1024];
    // Same pipeline without zoff: xoff is the east part tip[1] and yoff the north part tip[0].
    // Height is checked separately as raw.H plus tip[2].
    std::snprintf(cmd, sizeof cmd,
                  "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                  "+ellps=WGS84 +step +proj=affine +xoff=%.9f +yoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f "
                  "+x_0=500000 +ellps=WGS84",
                  raw.L, raw.B, raw.H, raw.L, tip[1], tip[0], raw.L);
    const auto want = recui::Numbers(RunCommand(cmd));
    ASSERT_GE(want.size(), 3u) << cmd;
    // 9e-10° of latitude is about 1e-4 m, since one degree spans roughly 111 km.
    constexpr double kTenthMillimetreDeg = 9e-10;
    EXPECT_NEAR(avg.CorrectedPosition.L, want[0], kTenthMillimetreDeg);
    EXPECT_NEAR(avg.CorrectedPosition.B, want[1], kTenthMillimetreDeg);
    EXPECT_NEAR(avg.CorrectedPosition.H, raw.H + tip[2], 1e-4);
    // After the height change alone, the point sits at the tip for the mode-0 length at 2.5.
    EXPECT_NEAR(afterHeight, raw.H + before[2], 1e-4) << "the new height alone";
    EXPECT_NEAR(FixTiltOffsetX(avg), tip[0], 1e-4);
    EXPECT_NEAR(FixTiltOffsetY(avg), tip[1], 1e-4);
    EXPECT_NEAR(FixTiltOffsetH(avg), tip[2], 1e-4);
  }
}

// With the sensor reported present and a measured height of 0, pressing OK shows exactly one box
// per case. The two steeper poses get the first text; the 1°/1° pose gets the other, which the
// recorder answers IDNO.
TEST_P(RecordPositionTiltTest, OkTiltTestTakesTheSteepBranchEvenPastNinetyDegrees) {
  UseTilt();
  frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  struct Case {
    double pitch, roll;
    const char16_t* text;
  } cases[] = {{80.0, 80.0, u"天线高不能为0！"}, {5.0, 1.0, u"天线高不能为0！"}, {1.0, 1.0, u"天线高为0，确定要存储吗？"}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    CRecordPositionDlg dlg;
    Prepare(dlg, 1, TiltedFix(c.pitch, c.roll));
    // Zeroed after Prepare so that only the pose differs between cases.
    dlg.m_Antenna.MeasureHeight = 0.0;
    INT_PTR r = uitest::RunModal(dlg, [&] {
      uitest::Click(&dlg, IDOK);
      // OK may already have closed the dialog; only a still-visible dialog is cancelled, so
      // RunModal returns IDCANCEL in every case.
      if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    ASSERT_EQ(boxes.Texts().size(), 1u) << c.pitch;
    EXPECT_EQ(boxes.Texts()[0], CString(c.text)) << c.pitch;
  }
}

// The offset and mileage are the line task's for each fix the dialog shows
// (north 1, east 2, 3 and 4 below), and so is an untouched code.
TEST_P(RecordPositionTiltTest, UntouchedCodeFollowsTheLineMileageUntilTyped) {
  // Traced: the line starts at mileage 122.456789 at east 1. A position at east 2 gives 122.456789
  // + 1 = 123.456789, shown as 123.4568; east 2.543211 gives exactly 124.0000; east 3.543211 gives
  // 125.0000.
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  // Due east from north 2.5, east 1: 1.5 m to the right of the fixes below.
  frame_->m_LineStakeout.SetTarget(LineLibraryItem{u"L1", 122.456789, xyhCoord{2.5, 1.0, 0.0},
                                                   xyhCoord{2.5, 101.0, 0.0}, -1, CString(), CString()});
  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  Prepare(dlg, 5, Fix(4, 1, 2, 3, 0.01, 0.02, 1, 1.9));
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(recui::Text(&dlg, 1064), CString(u"123.4568"));
    EXPECT_EQ(Cell(dlg.m_ListPosition, 0), CString(u"1.5000"));
    EXPECT_EQ(Cell(dlg.m_ListPosition, 1), CString(u"123.4568"));
    Send(Fix(4, 1, 2.543211, 3, 0.01, 0.02, 1, 1.9));
    EXPECT_EQ(recui::Text(&dlg, 1064), CString(u"124.0000"));
    // The surveyor types a code: it stays.
    CWnd* combo = dlg.GetDlgItem(1064);
    combo->SetWindowText(u"BK");
    // SetWindowText does not raise CBN_EDITCHANGE, so the notification is sent by hand to mark the
    // code as typed.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1064, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    Send(Fix(4, 1, 3.543211, 3, 0.01, 0.02, 1, 1.9));
    EXPECT_EQ(recui::Text(&dlg, 1064), CString(u"BK"));
    // Once the code is typed, only the list keeps following the mileage.
    EXPECT_EQ(Cell(dlg.m_ListPosition, 1), CString(u"125.0000"));
    dlg.EndDialog(IDCANCEL);
  });
}

// The point, curve and road hints are their tasks' for the fix shown (north
// 1, east 2, height 3), not whatever guidance the tasks last made.
TEST_P(RecordPositionTiltTest, PointCurveAndRoadHintsFollowTheirTasks) {
  // Traced against the shown position N1 E2 H3: 1.25−1 = 0.25, 0.5−2 = −1.5, 3.125−3 = 0.125, the
  // point case's rows.
  PointData target;
  target.NAME = u"S12";
  target.North = 1.25;
  target.East = 0.5;
  target.Height = 3.125;
  frame_->m_PointStakeout.SetTarget(target, 0);
  frame_->m_PointStakeout.UpdatePosition(Fix(4, 40, 50, 60, 0.01, 0.02, 1, 1.9));  // another fix's guidance
  CStakeoutTask_Curve& curve = frame_->m_CurveStakeout;
  SurveyCoord peg;
  peg.Name = u"C7";
  peg.Code = u"ZH";
  // The peg is 3.25 north of the position (4.25 − 1), the curve case's first row.
  peg.Coord = xyhCoord{4.25, 2.0, 0.0};
  curve.m_PointList.push_back(peg);
  ASSERT_TRUE(curve.SelectNearestTarget(peg.Coord));
  // A road due north from north -49.125, east 4.5, at mileage 1000.
  platform::testing::TempDir roads;
  // Position N1 lies 1 + 49.125 = 50.125 along the road, so mileage 1050.125; east 2 against the
  // road's 4.5 gives −2.5.
  ASSERT_TRUE(frame_->m_RoadwayStakeout.GetRoadTask().SetRoad(StraightRoad(roads.path(), -49.125, 4.5, 200.0, 1000.0)));
  struct Case {
    int type;
    std::vector<const char16_t*> rows;  // the first rows of the position list
    const char16_t* name;
    const char16_t* code;
  } cases[] = {{WORK_POINT_STAKEOUT, {u"0.2500", u"-1.5000", u"0.1250"}, u"S12", u"X"},
               {WORK_CURVE_STAKEOUT, {u"3.2500", u""}, u"C7", u"ZH"},
               {WORK_ROAD_STAKEOUT, {u"-2.5000", u"1050.1250"}, u"T1", u"1050.1250"}};
  for (const Case& c : cases) {
    frame_->m_nWorkType = c.type;
    MessageBoxRecorder boxes;
    CRecordPositionDlg dlg;
    Prepare(dlg, 5, Fix(4, 1, 2, 3, 0.01, 0.02, 1, 1.9));
    // Only the point case keeps this code. The curve case shows the peg's code, and the road case
    // shows the mileage.
    dlg.m_strCode = u"X";
    uitest::RunModal(dlg, [&] {
      Send(Fix(4, 1, 2, 3, 0.01, 0.02, 1, 1.9));
      for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Cell(dlg.m_ListPosition, static_cast<int>(i)), CString(c.rows[i])) << c.type;
      EXPECT_EQ(recui::Text(&dlg, 1006), CString(c.name)) << c.type;
      EXPECT_EQ(recui::Text(&dlg, 1064), CString(c.code)) << c.type;
      dlg.EndDialog(IDCANCEL);
    });
  }
}

// Drives RunRecordPositionDlg through its request. The name comes back trimmed. With SmoothNumber
// 2, the opening position and one sent position make two epochs whose grid x averages (10 + 10.2)
// / 2 = 10.1. After return, the frame holds no position window.
TEST_P(RecordPositionTiltTest, RecordingDialogRunsThroughItsPort) {
  MessageBoxRecorder boxes;
  RecordPositionRequest request;
  request.Fix = Fix(4, 10, 20, 30, 0.01, 0.02, 1, CalcAntennaHeight(recui::TestAntenna(), 0, 1.8));
  request.Antenna.MeasureHeight = 1.8;
  request.Antenna.AntennaHeight = CalcAntennaHeight(recui::TestAntenna(), 0, 1.8);
  request.Condition.SmoothNumber = 2;
  request.PointKind = 0;
  request.Name = u" A7 ";
  request.Code = u"X";
  // Registered before the run, so the handler acts on the dialog the port opens.
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
    Send(Fix(4, 10.2, 20.2, 30.2, 0.01, 0.02, 1, CalcAntennaHeight(recui::TestAntenna(), 0, 1.8)));
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(RunRecordPositionDlg(request), IDOK);
  EXPECT_EQ(request.Name, CString(u"A7"));
  EXPECT_EQ(request.Epochs.GetSize(), 2);
  EXPECT_TRUE(request.Average.Valid);
  EXPECT_NEAR(request.Average.Grid.x, 10.1, 1e-9);
  EXPECT_EQ(frame_->m_hWndPosition, nullptr);
}

// Each test runs once per screen size.
INSTANTIATE_TEST_SUITE_P(Screens, RecordPositionTiltTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
