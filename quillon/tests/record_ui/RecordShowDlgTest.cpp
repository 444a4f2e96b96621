// The record list, edit and detail views on a data file written by the row
// writers and read back with the sqlite3 shell: only surveyed points, hidden
// deleted points keeping their numbers and place in the distance chain, an
// edit that changes only its own columns and all of them or none, the tilt
// recompute checked by PROJ's cct, and the detail rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "RecordUiSupport.h"
#include "TestPlane.h"
#include "common/AngleText.h"
#include "common/BuildPoseSensorData.h"
#include "common/ExtendRemarkList.h"
#include "coordsys/BaseChangeCorrect.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordShowDetailDlg.h"
#include "record/RecordShowDlg.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "record/RecordShowEditDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "support/UiHarness.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;
using recui::Fix;

// The edit dialog as if the antenna dialog had answered OK.
struct EditAccess : CRecordShowEditDlg {
  // EditAccess adds no data members; the tests cast the running edit dialog to it only to reach
  // ApplyAntenna.
  void Antenna(const Config_Antenna& a) { ApplyAntenna(a); }
};

class RecordShowTest : public recui::RecordUiTest {
 protected:
  void SetUp() override {
    recui::RecordUiTest::SetUp();
    // The host path of the same file the point manager opens as "\Proj\survey.PD", so the sqlite3
    // shell reads what the dialogs write.
    data_ = Host("Proj/survey.PD").string();
    ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Proj\\survey.PD", nullptr));
  }
  void TearDown() override {
    // The point file is closed before the base teardown runs.
    frame_->m_PointManage.Close();
    recui::RecordUiTest::TearDown();
  }
  // A point with a fix stored at UTC second `second` (the fix's key).
  PointData Store(const char16_t* name, int type, double x, double y, double h, int second, bool tilt = false,
                  int deleted = 0) {
    // Each point gets its own fix; `second` makes the key unique, so points stored with different
    // seconds never share a fix row.
    GPSCoordinateData g;
    g.Position = Fix(4, x, y, h, 0.01, 0.02, 1, 1.8);
    g.Position.UTCTime = TimeData{2, 20, static_cast<double>(second)};
    g.InstrumentID = u"R1";
    // Written as the "|0|1.7|1.8|" run of the GPSCoordinate row that the edit test later rewrites;
    // the edit dialog shows the last member as the antenna height, 1.800m.
    g.Antenna = Config_Antenna{0, 1.7, 0, 1.8};
    // Tilt compensation (type 2) with sensor angles and stored geodetic differences, which the
    // tilt recompute test reads back.
    if (tilt) {
      g.Position.CompensationType = 2;
      g.Position.Position = BLHCoord{30.5, 114.3, 40.0};
      g.Position.Sensor.Valid = 1;
      g.Position.Sensor.Pitch = 6.0;
      g.Position.Sensor.Roll = -4.0;
      g.Position.Sensor.MagneticX = g.Position.Sensor.Magnetic2X = 30000.0;
      g.Position.Sensor.MagneticY = g.Position.Sensor.Magnetic2Y = 1200.0;
      g.Position.Sensor.MagneticZ = g.Position.Sensor.Magnetic2Z = -500.0;
      g.BaseChangeCorrect_Latitude = 2e-6;
      g.BaseChangeCorrect_Longitude = -3e-6;
      g.BaseChangeCorrect_Altitude = 0.25;
    }
    CString statement;
    EXPECT_TRUE(frame_->m_PointManage.AddGPSCoordinate(g, statement));
    PointData p;
    p.NAME = name;
    p.CODE = u"C";
    p.North = x;
    p.East = y;
    p.Height = h;
    p.Latitude = 30.5;
    p.Longitude = 114.3;
    // Altitude is always 10 above Height, so a height of 5 gives altitude 15 and an edit lowering
    // both by 0.1 gives 4.9 and 14.9.
    p.Altitude = h + 10.0;
    p.PointType = type;
    p.DeleteSign = deleted;
    // The same format as the fix's key: second 1 gives a key ending "022001.00", which
    // LoadGPSCoordinate looks up later.
    p.GPSID.Format(u"20261212_0220%05.2f", static_cast<double>(second));
    EXPECT_TRUE(frame_->m_PointManage.AddPoint(p));
    return p;
  }
  std::vector<std::string> Rows(CRecordShowDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_List.GetItemCount(); ++i) {
      std::string row;
      // Columns 0, 1, 9 and 10 joined by "|"; column 0 gets no leading separator because c is 0
      // there.
      for (int c : {0, 1, 9, 10}) row += (c ? "|" : "") + d.m_List.GetItemText(i, c).ToUtf8();
      out.push_back(row);
    }
    return out;
  }
  // Adds the row to the selection without clearing any other row.
  void Select(CRecordShowDlg& d, int row) { d.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
  // The file's text is GBK; queries and answers pass through iconv.
  std::string Sql(const std::string& query) {
    int status = -1;
    // The query is wrapped in double quotes for the shell, so queries here use only single quotes;
    // rows come back as "a|b\n".
    const std::string out = RunCommand("echo \"" + query + "\" | iconv -f UTF-8 -t CP936 | sqlite3 -separator '|' '" +
                                           data_ + "' | iconv -f CP936 -t UTF-8",
                                       &status);
    EXPECT_EQ(status, 0) << query;
    return out;
  }
  std::string Shot(const std::string& name) { return name + "_" + recui::ScreenName(GetParam().first); }

  std::string data_;
};

TEST_P(RecordShowTest, ListsSurveyedPointsWithRunningDistancesAndHidesDeletedOnes) {
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3")) << "the sqlite3 shell is needed";
  Store(u"P1", POINTTYPE_SURVEY, 0, 0, 1, 1);
  Store(u"K1", POINTTYPE_CONTROL, 50, 50, 1, 2);
  Store(u"P2", POINTTYPE_SURVEY, 3, 0, 1, 3);
  Store(u"P3", POINTTYPE_SURVEY, 3, 4, 1, 4);
  Store(u"点四", POINTTYPE_SURVEY, 9, 4, 1, 5, false, 1);
  MessageBoxRecorder boxes;
  BOOL modified = FALSE;
  uitest::OnNextDialog<CRecordShowDlg>([&](CRecordShowDlg& d) {
    // K1, a control point, and the deleted 点四 are left out. P1 (0,0) to P2 (3,0) is 3, P2 to P3
    // (3,4) is 4, so column 9 runs 0, 3, 7 and column 10 holds each step.
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"1|P1|0|", "2|P2|3.000|3.000", "3|P3|7.000|4.000"}));
    EXPECT_EQ(d.m_List.GetItemText(1, 2), CString(u"3.0000"));
    EXPECT_EQ(d.m_List.GetItemText(1, 5), AngleToString(30.5, 0, 6));
    uitest::SaveScreenshot(&d, Shot("record_show_30180"));
    Select(d, 1);
    // Button 1045 on the selected P2 hides it; P3 keeps its number 3.
    uitest::Click(&d, 1045);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"1|P1|0|", "3|P3|7.000|4.000"}));
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunRecordShowDlg(modified), IDCANCEL);
  EXPECT_TRUE(modified);
  EXPECT_TRUE(boxes.Shown().empty());
  // After the dialog, the loaded point list is emptied and the frame's hotkeys are enabled again.
  EXPECT_EQ(frame_->m_PointManage.m_PointList.GetSize(), 0) << "the loaded list is emptied";
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  // Deleting only sets DeleteSign; P2's row stays in the table.
  EXPECT_EQ(Sql("select NAME,DeleteSign from Point order by ID"), "P1|0\nK1|0\nP2|1\nP3|0\n点四|1\n");
  // Opened again: the numbers stay, the third point measured from the hidden
  // second, its running total that distance alone.
  CRecordShowDlg again;
  uitest::RunModal(again, [&] {
    EXPECT_EQ(Rows(again), (std::vector<std::string>{"1|P1|0|", "3|P3|4.000|4.000"}));
    again.EndDialog(IDCANCEL);
  });
  // Merely viewing the list leaves the flag at 0.
  EXPECT_EQ(again.m_bModified, 0);
}

TEST_P(RecordShowTest, EmptyOrClosedFileGivesAnEmptyList) {
  frame_->m_PointManage.Close();
  CRecordShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(dlg.m_List.GetItemCount(), 0);
    // With no file open and no rows, the edit (1031), delete (1045) and 1002 buttons must neither
    // fail nor set the modified flag.
    uitest::Click(&dlg, 1002);
    uitest::Click(&dlg, 1031);
    uitest::Click(&dlg, 1045);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.m_bModified, 0);
}

// Name, code (preset key shown, code text stored) and a 0.1 m higher
// antenna: exactly those columns change, heights 0.1 m lower.
TEST_P(RecordShowTest, EditChangesOnlyItsColumns) {
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3")) << "the sqlite3 shell is needed";
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"DL", u"电力线"});
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"FW", u"房屋"});
  Store(u"P1", POINTTYPE_SURVEY, 10, 20, 5, 1);
  // Snapshot of the fix row before the edit; later only the antenna run in it may differ.
  const std::string gpsBefore = Sql("select * from GPSCoordinate");
  // The stored CODE is the remark text, while the edit dialog shows its key DL.
  ASSERT_EQ(Sql("update Point set CODE='电力线'"), "");
  CRecordShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    Select(dlg, 0);
    uitest::OnNextDialog<CRecordShowEditDlg>([&](CRecordShowEditDlg& e) {
      EXPECT_EQ(recui::Text(&e, 1006), CString(u"P1"));
      EXPECT_EQ(recui::Text(&e, 1064), CString(u"DL"));
      EXPECT_EQ(recui::Text(&e, 1000), CString(u"天线高:1.800m"));
      uitest::SaveScreenshot(&e, Shot("record_show_edit_30182"));
      // A cancelled antenna dialog leaves everything as it was.
      uitest::OnNextDialog<CGPSSetting_AntennaDlg>([](CGPSSetting_AntennaDlg& a) { uitest::Click(&a, IDCANCEL); });
      uitest::Click(&e, 1000);
      EXPECT_EQ(recui::Text(&e, 1000), CString(u"天线高:1.800m"));
      static_cast<EditAccess&>(e).Antenna(Config_Antenna{0, 1.8, 0, 1.9});
      EXPECT_EQ(recui::Text(&e, 1000), CString(u"天线高:1.900m"));
      e.GetDlgItem(1006)->SetWindowText(u"新点");
      e.GetDlgItem(1064)->SetWindowText(u"FW");
      uitest::Click(&e, IDOK);
    });
    uitest::Click(&dlg, 1031);
    EXPECT_EQ(dlg.m_List.GetItemText(0, 1), CString(u"新点"));
    // The antenna goes up 0.1 m (1.8 to 1.9), so Height drops from 5 to 4.9 and Altitude from 15
    // to 14.9.
    EXPECT_EQ(dlg.m_List.GetItemText(0, 4), CString(u"4.9000"));
    EXPECT_EQ(dlg.m_List.GetItemText(0, 7), CString(u"14.9000"));
    EXPECT_EQ(dlg.m_List.GetItemText(0, 8), CString(u"房屋"));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.m_bModified, 1);
  // Every other column as written.
  auto replace = [](std::string& s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    // Fails with the missing text if `from` is absent; only the first occurrence is replaced.
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
  };
  EXPECT_EQ(Sql("select NAME,CODE,printf('%.4f|%.4f',Altitude,Height) from Point"), "新点|房屋|14.9000|4.9000\n");
  // Both sides read the current row, so they match only if NAME and CODE now hold the two
  // literals.
  EXPECT_EQ(Sql("select ID,NAME,CODE,Latitude,Longitude,North,East,CoordinateType,PointType,DeleteSign,GPSID,"
                "EntityID from Point"),
            Sql("select ID,'新点','房屋',Latitude,Longitude,North,East,CoordinateType,PointType,DeleteSign,GPSID,"
                "EntityID from Point"));
  EXPECT_EQ(Sql("select Antenna_MeasureMode,Antenna_MeasureHeight,Antenna_AntennaHeight from GPSCoordinate"),
            "0|1.8|1.9\n");
  // Nothing else of the fix changed (the tilt columns only under compensation).
  const std::string gpsAfter = Sql("select * from GPSCoordinate");
  std::string gpsWant = gpsBefore;
  replace(gpsWant, "|0|1.7|1.8|", "|0|1.8|1.9|");
  EXPECT_EQ(gpsAfter, gpsWant);
}

// A point update that fails leaves the antenna as it was.
TEST_P(RecordShowTest, FailedPointUpdateRollsTheAntennaBack) {
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3")) << "the sqlite3 shell is needed";
  Store(u"P1", POINTTYPE_SURVEY, 10, 20, 5, 1);
  // The trigger aborts every UPDATE on Point, so the point write fails and the antenna change must
  // be undone.
  Sql("create trigger refuse before update on Point begin select raise(abort,'refused'); end;");
  MessageBoxRecorder boxes;
  CRecordShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    Select(dlg, 0);
    uitest::OnNextDialog<CRecordShowEditDlg>([&](CRecordShowEditDlg& e) {
      static_cast<EditAccess&>(e).Antenna(Config_Antenna{0, 1.8, 0, 1.9});
      e.GetDlgItem(1006)->SetWindowText(u"X");
      uitest::Click(&e, IDOK);
    });
    uitest::Click(&dlg, 1031);
    EXPECT_EQ(dlg.m_List.GetItemText(0, 1), CString(u"P1"));
    EXPECT_EQ(dlg.m_List.GetItemText(0, 4), CString(u"5.0000"));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(Sql("select Antenna_MeasureHeight,Antenna_AntennaHeight from GPSCoordinate"), "1.7|1.8\n");
  EXPECT_EQ(Sql("select NAME,printf('%.4f',Height) from Point"), "P1|5.0000\n");
}

// A new pole length under tilt compensation: the row's stored geodetic
// differences and the frame's plane shifts, checked by PROJ's cct.
TEST_P(RecordShowTest, TiltedPointIsRecomputedWithTheStoredDifferences) {
  ASSERT_TRUE(platform::testing::HaveProgram("cct") && platform::testing::HaveProgram("sqlite3"))
      << "PROJ's cct and the sqlite3 shell are needed";
  recui::UseTestPlane(*frame_);
  // The geodetic differences in force now are not the stored ones.
  const double dx = 1.234, dy = -2.345, dh = 0.1;
  // The differences in force now are deliberately unlike those stored with the fix (2e-6, -3e-6,
  // 0.25); the recompute must use the stored ones.
  frame_->m_BaseChangeCorrect.SetCorrectPar(9e-6, 9e-6, 9.0, dx, dy, dh);
  Store(u"T1", POINTTYPE_SURVEY, 10, 20, 5, 1, true);
  // Second 1 is the key Store gives T1's fix.
  GPSCoordinateData* row = frame_->m_PointManage.LoadGPSCoordinate(u"20261212_022001.00");
  ASSERT_NE(row, nullptr);
  // The position is copied out before the returned row is deleted.
  const CGPSPositionData stored = row->Position;
  delete row;

  CRecordShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    Select(dlg, 0);
    uitest::OnNextDialog<CRecordShowEditDlg>([&](CRecordShowEditDlg& e) {
      static_cast<EditAccess&>(e).Antenna(Config_Antenna{0, 2.0, 0, 2.1});
      uitest::Click(&e, IDOK);
    });
    uitest::Click(&dlg, 1031);
    dlg.EndDialog(IDCANCEL);
  });
  CInclineSensor_Position tilt;
  xyhCoordinate tip;
  // The pole tip's offset for the new pole length 2.1, the last member of the antenna set below.
  ASSERT_TRUE(tilt.Position_Geometry_A(xyhCoordinate(0, 0, 0), PoseSensorSampleFromFix(stored.Sensor), 2.1, tip));
  // A horizontal tip shift over 5 cm keeps a tilted result distinguishable from an untilted one.
  ASSERT_GT(std::hypot(tip.x, tip.y), 0.05);
  // The stored position less the stored differences: 30.5−2e-6, 114.3−(−3e-6), 40.0−0.25.
  const double b = 30.5 - 2e-6, l = 114.3 + 3e-6, h = 40.0 - 0.25;
  char cmd[1024];
  // A transverse Mercator centred on l, an easting shift of dy plus tip.y and a northing shift of
  // dx plus tip.x (plane x is north, as in Store), then back to geographic; cct takes longitude
  // first.
  std::snprintf(cmd, sizeof cmd,
                "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                "+ellps=WGS84 +step +proj=affine +xoff=%.6f +yoff=%.6f +zoff=%.6f +step +inv +proj=tmerc "
                "+lon_0=%.12f +x_0=500000 +ellps=WGS84",
                l, b, h, l, dy + tip.y, dx + tip.x, dh, l);
  const auto want = recui::Numbers(RunCommand(cmd));
  ASSERT_GE(want.size(), 3u) << cmd;
  const auto got = recui::Numbers(
      Sql("select printf('%.12f %.12f %.6f',Longitude,Latitude,Altitude) from Point"));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NEAR(got[0], want[0], 1e-9);
  EXPECT_NEAR(got[1], want[1], 1e-9);
  // The affine moves height only by dh, so the tip's height offset is added to cct's answer.
  EXPECT_NEAR(got[2], want[2] + tip.h, 1e-5);
  const auto corrections = recui::Numbers(Sql("select printf('%.4f %.4f %.4f',CorrectX,CorrectY,CorrectH) from GPSCoordinate"));
  ASSERT_EQ(corrections.size(), 3u);
  // The fix row must store the tip offsets as its corrections.
  EXPECT_NEAR(corrections[0], tip.x, 1e-4);
  EXPECT_NEAR(corrections[1], tip.y, 1e-4);
  EXPECT_NEAR(corrections[2], tip.h, 1e-4);
}

class RecordDetailTest : public recui::RecordUiTest {
 protected:
  std::vector<std::string> Rows(CRecordShowDetailDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_List.GetItemCount(); ++i)
      out.push_back(d.m_List.GetItemText(i, 0).ToUtf8() + "=" + d.m_List.GetItemText(i, 1).ToUtf8());
    return out;
  }
  std::string Value(CRecordShowDetailDlg& d, const std::string& title) {
    for (const std::string& r : Rows(d))
      if (r.rfind(title + "=", 0) == 0) return r.substr(title.size() + 1);
    return "<none>";
  }
};

TEST_P(RecordDetailTest, NineRowsWithoutAFix) {
  CRecordShowDetailDlg dlg;
  dlg.m_Point.NAME = u"P1";
  dlg.m_Point.CODE = u"DL";
  dlg.m_Point.North = 1.5;
  dlg.m_Point.PointType = 9;
  uitest::RunModal(dlg, [&] {
    const auto rows = Rows(dlg);
    // Without a fix only the nine point rows appear, with coordinates to four decimals.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "点名=P1");
    EXPECT_EQ(rows[5], "坐标x=1.5000");
    EXPECT_EQ(rows[8], "类型=9");
    dlg.EndDialog(IDCANCEL);
  });
}

TEST_P(RecordDetailTest, UnknownBaseAgeAndProjectionAngle) {
  GPSCoordinateData row;
  row.Position = Fix(4, 1, 2, 3, 0.01, 0.02, 0, 1.8);
  row.Position.Base.StationID = u"0007";
  // A base latitude of 0.0 makes the base rows show "?" and the delay blank; latitude 30.0 further
  // down shows them.
  row.Position.Base.BLH = BLHCoord{0.0, 114.0, 20.0};
  row.Position.Base.DistancetoBase = 1234.5;
  row.Antenna = Config_Antenna{0, 1.7, 3, 1.8};
  row.Position.CompensationType = 2;
  row.Position.Sensor.Pitch = 6.0;
  row.Position.Sensor.Roll = -4.0;
  CInclineSensor_Position sensor;
  // The heading that puts the first projection angle at -5 degrees.
  row.Position.Sensor.Yaw = 175.0 - sensor.GetAngleofPoleProject(6.0, -4.0, 0.0);
  ASSERT_NEAR(sensor.GetAngleofPoleProject(6.0, -4.0, row.Position.Sensor.Yaw) - 180.0, -5.0, 1e-9);
  row.Position.Sensor.Yaw2 = row.Position.Sensor.Yaw;
  CRecordShowDetailDlg dlg;
  dlg.m_Point.NAME = u"P1";
  dlg.m_Point.PointType = POINTTYPE_SURVEY;
  dlg.m_Point.pGPSCoordinate = &row;
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(Value(dlg, "类型"), "测量点");
    EXPECT_EQ(Value(dlg, "差分延迟"), "");
    for (const char* title : {"到基站距离", "基站ID", "基站纬度", "基站经度", "基站高程"})
      EXPECT_EQ(Value(dlg, title), "?") << title;
    EXPECT_EQ(Value(dlg, "HRMS"), "0.0100");
    EXPECT_EQ(Value(dlg, "天线量取"), "到测高片的斜高");
    EXPECT_EQ(Value(dlg, "倾斜改正"), "使用");
    EXPECT_EQ(Value(dlg, "投影角").rfind(AngleToString(355.0, 0, 0).ToUtf8() + "(", 0), 0u) << Value(dlg, "投影角");
    EXPECT_EQ(Value(dlg, "x改正"), "0.0000");
    // 38 rows in all.
    EXPECT_EQ(Rows(dlg).size(), 9u + 24u + 5u);
    uitest::SaveScreenshot(&dlg, "record_show_detail_30181_" + recui::ScreenName(GetParam().first));
    dlg.EndDialog(IDCANCEL);
  });
  // A known base shows its rows.
  row.Position.Base.BLH = BLHCoord{30.0, 114.0, 20.0};
  // With a known base, the delay of 3 is shown instead of a blank.
  row.Position.PosDelay = 3;
  CRecordShowDetailDlg known;
  known.m_Point.pGPSCoordinate = &row;
  uitest::RunModal(known, [&] {
    EXPECT_EQ(Value(known, "差分延迟"), "3");
    EXPECT_EQ(Value(known, "基站ID"), "0007");
    EXPECT_EQ(Value(known, "到基站距离"), "1234.5000");
    EXPECT_EQ(Value(known, "基站高程"), "20.0000");
    known.EndDialog(IDCANCEL);
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordShowTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));
// Both suites run at 480×640 and at 240×320.
INSTANTIATE_TEST_SUITE_P(Screens, RecordDetailTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
