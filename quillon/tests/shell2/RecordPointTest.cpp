// Storing a point from the live fix: every refusal with its text and the
// hot-key flag back on, the tilt gates, the store-condition question, the
// recording dialog at both screen sizes, and a quick point from a real
// receiver recording whose receiver copy rebuilds the same rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "RecordSupport.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "record/PositionSmooth.h"
#include "common/GeometryHelpers.h"
#include "record/RecordPositionDlg.h"
#include "receiver/DeviceBlisterDlg.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "satwire/SocketClient.h"
#include "shell/FixFields.h"
#include "support/LoopbackProcess.h"
#include "support/UiHarness.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;
using rectest::Fix;
using rectest::LooseCondition;

class RecordPointTest : public rectest::RecordTest {
 public:
  int PointRows() { return std::atoi(Sql("select count(*) from Point;").c_str()); }
  void TiltSetUp(double pitch) {
    frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
    WorkOption option = frame_->m_Project.GetWorkOption();
    option.CompensationType = 2;
    frame_->m_Project.SetWorkOption(option);
    frame_->m_bMagneticCalibrated = TRUE;
    CGPSPositionData& fix = frame_->m_CurrentPosition;
    FixTiltValid(fix) = 1;
    FixTiltStationary(fix) = 1;
    FixTiltMagneticInterference(fix) = 0;
    fix.Sensor.Pitch = pitch;
    fix.Sensor.Roll = 0.0;
  }
};

struct Refusal {
  const char* what;
  int kind;
  std::function<void(CMainFrame&, RecordPointTest&)> arrange;
  const char16_t* text;
};

TEST_F(RecordPointTest, EachRefusalShowsItsTextStoresNothingAndGivesTheKeysBack) {
  OpenReceiver();
  const std::vector<Refusal> cases = {
      {"receiver closed", 0, [](CMainFrame& f, RecordPointTest&) { f.m_GPSManage.Close(1, 0); },
       u"GPS没有打开，不能采集数据！"},
      {"no project", 0, [](CMainFrame& f, RecordPointTest&) { f.m_Project.Open(u"\\Proj\\none.GSW"); },
       u"工程没有打开，不能保存数据！"},
      {"no data file", 0, [](CMainFrame& f, RecordPointTest&) { f.m_PointManage.Close(); },
       u"数据文件没有打开，不能保存数据！"},
      {"invalid fix", 0, [](CMainFrame& f, RecordPointTest&) { f.m_CurrentPosition.Valid = 0; },
       u"当前点无效，不能保存数据！"},
      {"tilt uncalibrated", 2,
       [](CMainFrame& f, RecordPointTest& t) {
         t.TiltSetUp(10.0);
         f.m_bMagneticCalibrated = FALSE;
       },
       u"没有校准或者校正误差过大，不能保存倾斜测量的数据！"},
      {"tilt without result", 2,
       [](CMainFrame& f, RecordPointTest& t) {
         t.TiltSetUp(10.0);
         FixTiltValid(f.m_CurrentPosition) = 0;
       },
       u"没有校准或者校正误差过大，不能保存倾斜测量的数据！"},
      {"power line without line", 0, [](CMainFrame& f, RecordPointTest&) { f.m_nWorkType = WORK_ELECTRIC_SURVEY; },
       u"请先选择电力线！"},
      {"control point with bubble", 1,
       [](CMainFrame& f, RecordPointTest&) {
         f.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
         WorkOption option = f.m_Project.GetWorkOption();
         option.CompensationType = 1;
         f.m_Project.SetWorkOption(option);
       },
       u"控制点测量不允许使用倾斜测量！"},
      {"control point with tilt", 1, [](CMainFrame&, RecordPointTest& t) { t.TiltSetUp(10.0); },
       u"控制点测量不允许使用倾斜测量！"},
      {"moving pole", 2, [](CMainFrame& f, RecordPointTest& t) {
         t.TiltSetUp(10.0);
         FixTiltStationary(f.m_CurrentPosition) = 0;
       },
       u"非静止状态，请保持静止，然后记录！"},
      {"magnetic interference", 2, [](CMainFrame& f, RecordPointTest& t) {
         t.TiltSetUp(10.0);
         FixTiltMagneticInterference(f.m_CurrentPosition) = 1;
       },
       u"有磁场干扰，不能进行倾斜改正！"},
      {"tilt 30.0001", 2, [](CMainFrame&, RecordPointTest& t) { t.TiltSetUp(30.0001); },
       u"请将对中杆倾斜角度调整到30度以内存储！"},
      {"tilt 0.00005", 2, [](CMainFrame&, RecordPointTest& t) { t.TiltSetUp(0.00005); },
       u"倾斜角太小，倾斜改正计算错误，不能存储！"},
  };
  const CString dataPath = frame_->m_PointManage.GetFilePath();
  const CString projectPath = frame_->m_Project.GetFilePath();
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to a state where a point could be stored.
    if (!frame_->m_GPSManage.IsOpen()) {
      ASSERT_EQ(frame_->m_GPSManage.Open(), 1);
    }
    if (!frame_->m_Project.IsOpen()) {
      ASSERT_TRUE(frame_->m_Project.Open(projectPath));
    }
    if (!frame_->m_PointManage.IsOpen()) {
      ASSERT_TRUE(frame_->m_PointManage.Open(dataPath));
    }
    frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 0;
    WorkOption option = frame_->m_Project.GetWorkOption();
    option.CompensationType = 0;
    frame_->m_Project.SetWorkOption(option);
    frame_->m_nWorkType = 0;
    frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
    c.arrange(*frame_, *this);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(frame_->RecordPoint(c.kind));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(c.text));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    EXPECT_EQ(boxes.Shown()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
  }
  if (!frame_->m_PointManage.IsOpen()) {
    ASSERT_TRUE(frame_->m_PointManage.Open(dataPath));
  }
  frame_->m_PointManage.Close();
  EXPECT_EQ(PointRows(), 0);
  EXPECT_TRUE(view_->points.empty());
  EXPECT_TRUE(WriteTextLines().empty());
}

TEST_F(RecordPointTest, PoleTiltOfExactlyThirtyDegreesIsStored) {
  OpenReceiver();
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
  TiltSetUp(30.0);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(frame_->RecordPoint(2));
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  frame_->m_PointManage.Close();
  EXPECT_EQ(PointRows(), 1);
}

TEST_F(RecordPointTest, FixOutsideTheConditionAsksAndNoStoresNothing) {
  OpenReceiver();
  StoreCondition fixedOnly = LooseCondition();
  fixedOnly.PosState = 4;
  frame_->m_RecordConfig.SetStoreCondition_Quick(fixedOnly);
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
  frame_->m_CurrentPosition.PosType = 2;
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(frame_->RecordPoint(2));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"该点超过限制条件[未到固定解]，是否存储？"));
    EXPECT_EQ(boxes.Shown()[0].type, 0x34u);
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
  }
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    EXPECT_TRUE(frame_->RecordPoint(2));
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
  }
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select North, East, Height from Point;"), "1000.0|2000.0|30.0\n");
}

// A quick point with the quick condition averaging three epochs stores the
// fix of the moment, not an average that was never made.
TEST_F(RecordPointTest, QuickPointStoresTheCurrentFixWhateverTheSmoothingNumber) {
  OpenReceiver();
  frame_->m_RecordConfig.SetStoreCondition_Quick(LooseCondition(0, 5.0, 3));
  frame_->m_CurrentPosition = Fix(1234.5, 2345.5, 34.5, 12.0);
  MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(2));
  EXPECT_TRUE(boxes.Texts().empty());
  frame_->m_PointManage.Close();
  // Without a survey point before it the point takes the first name of the
  // naming rule; the code stays empty.
  EXPECT_EQ(Sql("select NAME, CODE, North, East, Height, GPSID from Point;"),
            "Pt1||1234.5|2345.5|34.5|20261213_022012.00\n");
  EXPECT_EQ(Sql("select Sub_Index, Sub_Total from GPSBackup;"), "1|1\n");
}

// Quick points, which no dialog names, are never stored without a name: the
// first of a data file is Pt1 whatever the step, the next follow the step,
// and a name the work type presets still wins.
TEST_F(RecordPointTest, QuickPointsFromAnEmptyDataFileAreNamedByTheNamingRule) {
  struct Case {
    const char* what;
    int step;
    bool stakeTarget;
    const char* names;  // the stored names in the order stored
  };
  const Case cases[] = {
      {"step 1", 1, false, "Pt1\nPt2\nPt3\n"},
      {"step 2", 2, false, "Pt1\nPt3\nPt5\n"},
      {"stakeout target", 1, true, "A12\nA12\nA12\n"},
  };
  OpenReceiver();
  const CString path = frame_->m_PointManage.GetFilePath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlterDataFile("delete from Point; delete from GPSCoordinate; delete from Stakeout; delete from GPSBackup;");
    frame_->m_RecordConfig.SetPointNameAddStep(c.step);
    frame_->m_nWorkType = c.stakeTarget ? WORK_POINT_STAKEOUT : 0;
    if (c.stakeTarget) {
      PointData target;
      target.NAME = u"A12";
      target.North = 1003.0;
      target.East = 2004.0;
      frame_->m_PointStakeout.SetTarget(target, 0);
    }
    MessageBoxRecorder boxes;
    for (int i = 0; i < 3; ++i) {
      frame_->m_CurrentPosition = Fix(1000.0 + i, 2000.0, 30.0, 20.0 + i);
      if (c.stakeTarget) frame_->m_PointStakeout.UpdatePosition(frame_->m_CurrentPosition);
      ASSERT_TRUE(frame_->RecordPoint(2));
    }
    EXPECT_TRUE(boxes.Texts().empty());
    frame_->m_PointManage.Close();
    EXPECT_EQ(Sql("select NAME from Point order by ID;"), c.names);
    EXPECT_EQ(Sql("select count(*) from Point where NAME is null or NAME = '';"), "0\n");
    ASSERT_TRUE(frame_->m_PointManage.Open(path));
  }
}

// A trigger refuses the Stakeout row: nothing of the point stays, nothing
// goes to the receiver; the next point, without the trigger, commits.
TEST_F(RecordPointTest, FailedInsertLeavesNoRowAndSendsNoLine) {
  OpenReceiver();
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0, 10.0);
  frame_->m_CurrentPosition.Covariance.Valid = 1;
  frame_->m_CurrentPosition.Covariance.Covxx = 0.25;
  AlterDataFile(
      "create trigger refuse before insert on Stakeout begin select raise(abort, 'refused'); end;");
  {
    MessageBoxRecorder boxes;
    EXPECT_FALSE(frame_->RecordPoint(2));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"保存坐标错误，请检查！"));
  }
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  EXPECT_TRUE(view_->points.empty());
  EXPECT_FALSE(frame_->m_LastStoredPosition.Valid);
  AlterDataFile("drop trigger refuse;");
  frame_->m_CurrentPosition = Fix(1001.0, 2001.0, 31.0, 11.0);
  frame_->m_CurrentPosition.Covariance.Valid = 1;
  {
    MessageBoxRecorder boxes;
    EXPECT_TRUE(frame_->RecordPoint(2));
    EXPECT_TRUE(boxes.Texts().empty());
  }
  // Point, GPSCoordinate, Stakeout and Covariance of the second point only.
  ASSERT_TRUE(uitest::PumpUntil([&] { return WriteTextLines().size() >= 4; }, 5000)) << receiver_->LineLog();
  frame_->m_PointManage.Close();
  for (const char* table : {"Point", "GPSCoordinate", "Stakeout", "GPSBackup"}) {
    SCOPED_TRACE(table);
    const std::string key = std::string(table) == "GPSCoordinate" || std::string(table) == "GPSBackup" ? "ID" : "GPSID";
    EXPECT_EQ(Sql(std::string("select count(*) from ") + table + " where " + key + "='20261213_022010.00';"), "0\n");
    EXPECT_EQ(Sql(std::string("select count(*) from ") + table + " where " + key + "='20261213_022011.00';"), "1\n");
  }
  EXPECT_EQ(Sql("select count(*) from Covariance;"), "1\n");
  const auto lines = WriteTextLines();
  EXPECT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) EXPECT_EQ(line.find("022010"), std::string::npos) << line;
  ASSERT_EQ(view_->points.size(), 1u);
  EXPECT_DOUBLE_EQ(view_->points[0].x, 1001.0);
}

TEST_F(RecordPointTest, ContinuousPointWhileRunningAsksToStop) {
  OpenReceiver();
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
  frame_->m_nContinuousState = 1;
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(frame_->RecordPoint(3));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"正在自动记录连续点，是否停止？"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Prompt"));
    EXPECT_EQ(boxes.Shown()[0].type, 0x21u);
    EXPECT_EQ(frame_->m_nContinuousState, 1);
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
  }
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    bool dialogSeen = false;
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      dialogSeen = true;
      EXPECT_FALSE(frame_->m_bHotkeyEnable);
      uitest::Click(&d, IDCANCEL);
    });
    EXPECT_FALSE(frame_->RecordPoint(3));
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(frame_->m_nContinuousState, 0);
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
  }
}

// The recording dialog proposes the next name after the newest survey point
// (or the point stakeout's target), the surveyor types a code and confirms.
class RecordDialogTest : public RecordPointTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RecordDialogTest, DialogStoresTheAveragedPointWithItsEpochs) {
  uitest::UseScreen(GetParam().first, GetParam().second);
  OpenReceiver();
  frame_->m_RecordConfig.SetStoreCondition_LandForm(LooseCondition(0, 5.0, 2));
  // A pole whose height the dialog computes the same again: the average
  // keeps its heights.
  AntennaData model;
  model.Type = u"TEST";
  model.R = 0.08;
  model.H = 0.05;
  Config_Antenna antenna;
  antenna.MeasureMode = 0;
  antenna.MeasureHeight = 1.8;
  antenna.AntennaHeight = CalcAntennaHeight(model, 0, 1.8);
  frame_->m_GPSConfig.SetAntenna(antenna);
  PointData before;
  before.NAME = u"Pt7";
  before.CODE = u"TREE";
  before.PointType = POINTTYPE_SURVEY;
  ASSERT_TRUE(frame_->m_PointManage.AddPoint(before));
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0, 20.0);
  const std::string shot = "record_dialog_" + std::to_string(GetParam().first);
  CString proposed;
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
    d.UpdateData(FALSE);
    proposed = d.m_strName;
    // The dialog took the fix of the command; one more epoch completes the average.
    CGPSPositionData second = Fix(1000.2, 2000.2, 30.2, 21.0);
    frame_->m_CurrentPosition = second;
    ::SendMessage(d.GetSafeHwnd(), WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame_->m_CurrentPosition),
                  POSITION_NEW_FIX);
    EXPECT_TRUE(uitest::PumpUntil([&] { return d.m_Smooth.IsFinished() != FALSE; }));
    uitest::SaveScreenshot(&d, shot);
    uitest::Click(&d, IDOK);
  });
  MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(0));
  EXPECT_EQ(proposed, CString(u"Pt8"));
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  frame_->m_PointManage.Close();
  // The dialog may shift the heights by its antenna record; the plane values are the average's.
  EXPECT_EQ(Sql("select NAME, CODE, North, East, CoordinateType, PointType, GPSID from Point where ID=2;"),
            "Pt8|TREE|1000.1|2000.1|1|1|20261213_022021.00\n");
  EXPECT_EQ(Sql("select Sub_Index, Sub_Total from GPSBackup order by Sub_Index;"), "1|2\n2|2\n");
  EXPECT_EQ(Sql("select RecordMode, InstrumentID from GPSCoordinate;"), "0|SN4711\n");
  ASSERT_EQ(view_->points.size(), 1u);
  EXPECT_EQ(view_->points[0].Name, CString(u"Pt8"));
  EXPECT_EQ(view_->points[0].ID, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordDialogTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

TEST_F(RecordPointTest, PointStakeoutTargetNamesThePointAndFillsTheStakeoutRow) {
  OpenReceiver();
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  PointData target;
  target.NAME = u"A12";
  target.CODE = u"PEG";
  target.North = 1003.0;
  target.East = 2004.0;
  target.Height = 30.0;
  frame_->m_PointStakeout.SetTarget(target, 0);
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
  frame_->m_PointStakeout.UpdatePosition(frame_->m_CurrentPosition);
  MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(2));
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select NAME from Point;"), "A12\n");
  EXPECT_EQ(Sql("select WorkMode, Target, Dx, Dy, Distance from Stakeout;"), "12|A12|3.0|4.0|5.0\n");
}

// Road stakeout on a construction cross-section: the two ends of the
// section at the stored fix's peg are stored as calculated points before the
// point itself, in its transaction, and are not copied to the receiver.
TEST_F(RecordPointTest, ConstructionSectionAddsLeftAndRightPointsFirst) {
  OpenReceiver();
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
  platform::testing::TempDir dir;
  // Due north from mileage 0, so that the fix is on the centre line at 100
  // (the code proposed); at height 30 its section reaches 2 x 30 + 1.5 left
  // and 2 x 30 + 1.25 right.
  ASSERT_TRUE(roadway.m_RoadPart.SetRoad(StraightRoad(dir.path(), 900.0, 2000.0, 200.0, 0.0)));
  roadway.SetSubMode(4);
  roadway.GetConstructTask().SetConstructSetting(Stakeout_ConstructSetting{1.0, 0.5, 0.25, 0.5, 0.5});
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
  PointData before;
  before.NAME = u"R1";
  before.CODE = u"EDGE";
  before.PointType = POINTTYPE_SURVEY;
  ASSERT_TRUE(frame_->m_PointManage.AddPoint(before));
  MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(2));
  ASSERT_TRUE(uitest::PumpUntil([&] { return WriteTextLines().size() >= 3; }, 5000));
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select ID, NAME, CODE, PointType, CoordinateType, North, East, Height from Point where ID>1;"),
            "2|100.00_Left|100.0000|4|0|1000.0|1938.5|0.0\n3|100.00_Right|100.0000|4|0|1000.0|2061.25|0.0\n"
            "4|R2|100.0000|1|1|1000.0|2000.0|30.0\n");
  EXPECT_EQ(Sql("select count(distinct GPSID) from Point where ID>1;"), "1\n");
  EXPECT_EQ(Sql("select WorkMode, Sub_WorkMode, Sub_Target, Sub_Mileage from Stakeout;"), "15|4||100.0\n");
  // The calculated points carry geodetic values from the project's grid.
  const std::string blh = Sql("select Latitude > 0, Longitude > 100 from Point where ID=2;");
  EXPECT_EQ(blh, "1|1\n");
  EXPECT_EQ(WriteTextLines().size(), 3u);
}

// Levelling with the electronic bubble: the sensor rate goes to 5 Hz for the
// bubble and back to 1 Hz, whether the bubble is confirmed or not.
TEST_F(RecordPointTest, BubbleLevellingSetsTheSensorRateAroundItsDialog) {
  OpenReceiver();
  frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  WorkOption option = frame_->m_Project.GetWorkOption();
  option.CompensationType = 1;
  frame_->m_Project.SetWorkOption(option);
  frame_->m_CurrentPosition = Fix(1000.0, 2000.0, 30.0);
  bool bubbleSeen = false, recordSeen = false;
  uitest::OnNextDialog<CDeviceBlisterDlg>([&](CDeviceBlisterDlg& d) {
    bubbleSeen = true;
    EXPECT_FALSE(frame_->m_bHotkeyEnable);
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& r) {
      recordSeen = true;
      uitest::Click(&r, IDCANCEL);
    });
    uitest::Click(&d, IDCANCEL);
  });
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame_->RecordPoint(0));
  EXPECT_TRUE(bubbleSeen);
  EXPECT_TRUE(recordSeen);
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  ASSERT_TRUE(uitest::PumpUntil([&] { return receiver_->Logged("SET,SENSOR.FREQUENCY,1"); }, 5000))
      << receiver_->LineLog();
  const auto lines = receiver_->Lines();
  const auto five = std::find(lines.begin(), lines.end(), "SET,SENSOR.FREQUENCY,5");
  const auto one = std::find(lines.begin(), lines.end(), "SET,SENSOR.FREQUENCY,1");
  EXPECT_LT(five, one);
}

}  // namespace
