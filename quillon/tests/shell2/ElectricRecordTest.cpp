// The power-line branch of recording, the offset point and the tower row,
// driven through the store dialogs as the surveyor fills them and checked in
// the data file with the sqlite3 shell.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "ElectricSupport.h"
#include "platform/Time.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordElectricSavePtDHDlg.h"
#include "record/RecordElectricSavePtSW.h"
#include "record/RecordPositionOffsetDlg.h"
#include "record/WorkElectricSurveySetDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/QuillonView.h"
#include "stakeout/StakeoutTask_Line.h"
#include "support/UiHarness.h"

namespace {

using electrictest::ElectricFrameTest;
using platform::testing::MessageBoxRecorder;
using DH = CRecordElectricSavePtDHDlg;
using SW = CRecordElectricSavePtSW;

// The fixture runs one power-line store. point_, stakeout_ and row_ keep the rows of the last
// store, so the tests can inspect them after Store returns.
class ElectricRecord : public ElectricFrameTest {
 protected:
  // One power-line store as RecordPoint runs it: the rows prepared, the
  // branch with its store dialog (act fills and ends it), then the
  // power-line row and the Point row in one transaction. The branch's result.
  // The stored fix is a fixed solution at `at`.
  int Store(const std::function<void(CWnd&)>& act, const char* gpsId = "20261212_022030.25",
            xyhCoord at = xyhCoord{50.0, 3.0, 12.5}) {
    // Builds an averaged fix: valid, PosType 4, 12 satellites, grid at `at`, running distance
    // 48.5. The Siwei test expects that 48.5 as its row's Mileage.
    RecordPositionRequest request;
    request.Average.Valid = 1;
    request.Average.PosType = 4;
    request.Average.SatellitesLocked = 12;
    request.Average.Grid = at;
    FixRunningDistance(request.Average) = 48.5f;
    request.Name = u"P1";
    request.Code = u"C";
    // The point and stakeout rows are reset on each call, so nothing from an earlier store carries
    // over. The branch may change NAME, CODE, CoordinateType and NetConvertType; the two-point
    // test sees 0 and -1.
    point_ = PointData();
    point_.NAME = request.Name;
    point_.CODE = request.Code;
    point_.CoordinateType = 1;
    point_.PointType = POINTTYPE_SURVEY;
    point_.NetConvertType = 1;
    point_.GPSID = gpsId;
    point_.North = at.x;
    point_.East = at.y;
    point_.Height = 12.5;
    stakeout_ = StakeoutData();
    stakeout_.GPSID = gpsId;
    stakeout_.Main.WorkMode = 16;
    // Null when no store dialog may open: a watcher left over would take a later test's dialog.
    if (act)
      uitest::OnNextActive([act](CWnd* w) {
        // The watcher accepts only a Daoheng or Siwei store dialog. Returning false for any other
        // window leaves it waiting for the right one.
        if (!dynamic_cast<DH*>(w) && !dynamic_cast<SW*>(w)) return false;
        act(*w);
        return true;
      });
    // The hot keys are cleared before the store, so tests can check whether the branch gives them
    // back. The cancel and refusal tests expect TRUE afterwards.
    frame_->m_bHotkeyEnable = FALSE;
    const int result = frame_->RecordElectricPoint(request, CString(gpsId), point_, stakeout_, row_);
    // A zero result, from a cancel or a refusal, stops here, and no row is written.
    if (!result) return result;
    CPointManage& file = frame_->m_PointManage;
    EXPECT_TRUE(file.BeginTransaction());
    CString statement;
    // The power-line row is tried first. If it fails, the short-circuit skips InsertPoint, and the
    // rollback leaves neither row, so Store returns 0.
    if (!frame_->StoreElectricRow(row_) || !file.InsertPoint(point_, statement)) {
      file.RollbackTransaction();
      return 0;
    }
    EXPECT_TRUE(file.CommitTransaction());
    return result;
  }
  std::string Shot(const std::string& what) const { return "electric_" + what + Tag(); }

  PointData point_;
  StakeoutData stakeout_;
  CMainFrame::ElectricPointRow row_;
};


// Index is an SQL keyword, so it is double-quoted. The quotes are backslash-escaped inside the
// text handed to Sql.
const char* kDHColumns = "SELECT Name, Type, Type_Note, \\\"Index\\\", PtAfterSel, PtBeforSel, StartJ, EndJ, GPS_ID "
                         "FROM Electric_Data_DH ORDER BY ID";

TEST_P(ElectricRecord, ATwoPointSideFeatureLinksItsSecondPointToTheFirst) {
  UseFormat(0);
  UseLine(100.0, 0.0);
  GuideFrom(50.0, 3.0, 12.5);
  frame_->m_ElectricLastPointName.szFname = u"120";
  // For a line running north, the dialog's azimuth is 0. The combo choice makes this the first
  // point of a two-point side feature, named from szFname "120".
  ASSERT_EQ(Store([&](CWnd& d) {
              uitest::ChooseCombo(&d, 1015, 5);
              EXPECT_EQ(static_cast<DH&>(d).m_dAzimuth, 0.0);
              uitest::SaveScreenshot(&d, Shot("two_point_first"));
              uitest::Click(&d, IDOK);
            }, "20261212_022030.25"),
            1);
  // The branch renames the point from P1 to the F name and replaces its code with ZDM.
  EXPECT_EQ(point_.NAME, CString(u"120"));
  EXPECT_EQ(point_.CODE, CString(u"ZDM"));
  EXPECT_EQ(point_.CoordinateType, 0);
  EXPECT_EQ(point_.NetConvertType, -1);
  EXPECT_EQ(stakeout_.Main.Target, CString(u"L1"));
  // The point at north 50, east 3 on the line from the origin toward north 100 lies 50 m along it
  // and 3 m to its right.
  EXPECT_DOUBLE_EQ(stakeout_.Main.Mileage, 50.0);
  EXPECT_DOUBLE_EQ(stakeout_.Main.Distance, 3.0) << "east of a line running north: right of it";
  // After "120" is stored, szFname is stepped by 1, ready for the feature's second point.
  EXPECT_EQ(frame_->m_ElectricLastPointName.szFname, CString(u"121"));
  ASSERT_EQ(Store([&](CWnd& d) {
              // The second radio is already checked, because the previous point opened a two-point
              // feature.
              EXPECT_EQ(d.GetCheckedRadioButton(1017, 1019), 1018) << "the feature's second point";
              uitest::ChooseCombo(&d, 1029, 21);  // 塘(1000)
              uitest::Click(&d, IDOK);
            }, "20261212_022045.00"),
            1);
  EXPECT_EQ(point_.NAME, CString(u"121"));
  // GouType 1000 steps the second point of a two-point feature by 4.
  EXPECT_EQ(frame_->m_ElectricLastPointName.szFname, CString(u"125"));
  // The second row links back to the first: PtAfterSel holds 120, and its Type becomes 5 with its
  // own note.
  EXPECT_EQ(Sql(kDHColumns),
            "120|2|辅助点-两点侧|0|||J1|J2|20261212_022030.25\n"
            "121|5|2点测路河塘房|1|120||J1|J2|20261212_022045.00");
  // The second Point row has an empty code, while the first keeps ZDM.
  EXPECT_EQ(Sql("SELECT NAME, CODE, GPSID FROM Point ORDER BY ID"),
            "120|ZDM|20261212_022030.25\n121||20261212_022045.00");
  // Each stored point's names reached the file at once.
  EXPECT_EQ(LastNamesBytes(), "[szJname]J0;\r\n[szZname]Z0;\r\n[szFname]125;\r\n[szSWName]sw0;\r\n");
}


// The record form chosen in the map view's power-line settings is the
// project's from the next point on: a Daoheng point, the form switched to
// Siwei, then a Siwei point; the Daoheng row stays as it was stored.
TEST_P(ElectricRecord, FormChosenInTheViewsSettingsServesTheNextPoint) {
  UseFormat(0);
  UseLine(100.0, 0.0);
  GuideFrom(50.0, 3.0, 12.5);
  frame_->m_ElectricLastPointName.szFname = u"120";
  ASSERT_EQ(Store([&](CWnd& d) {
              ASSERT_NE(dynamic_cast<DH*>(&d), nullptr);
              uitest::ChooseCombo(&d, 1015, 5);
              uitest::Click(&d, IDOK);
            }, "20261212_022030.25"),
            1);
  {
    // The view is not deleted here, because it deletes itself when its window is destroyed, so
    // DestroyWindow below is its only cleanup.
    auto* view = new CQuillonView;  // deletes itself with its window
    ASSERT_TRUE(view->CreateEx(0, nullptr, u"view", WS_POPUP, CRect(0, 0, 240, 200), nullptr, 0));
    uitest::OnNextDialog<CWorkElectricSurveySetDlg>([](CWorkElectricSurveySetDlg& d) {
      d.CheckRadioButton(1032, 1033, 1033);
      uitest::Click(&d, IDOK);
    });
    view->OnStakeoutOption();
    view->DestroyWindow();
  }
  // The choice made in the settings dialog shows as Mode_Sub 1. The next store then opens the
  // Siwei dialog, as the cast below checks.
  EXPECT_EQ(frame_->m_Project.GetDataOption().Mode_Sub, 1);
  ASSERT_EQ(Store([&](CWnd& d) {
              ASSERT_NE(dynamic_cast<SW*>(&d), nullptr);
              d.GetDlgItem(1016)->SetWindowText(u"sw1");
              uitest::Click(&d, IDOK);
            }, "20261212_022045.00"),
            1);
  // The Daoheng row stored before the switch is unchanged.
  EXPECT_EQ(Sql("SELECT Name, GPS_ID FROM Electric_Data_DH"), "120|20261212_022030.25");
  EXPECT_EQ(Sql("SELECT Name, GPS_ID FROM Electric_Data_SW"), "sw1|20261212_022045.00");
  EXPECT_EQ(Sql("SELECT NAME FROM Point ORDER BY GPSID"), "120\nsw1");
}

TEST_P(ElectricRecord, AThreePointHouseNamesItsFirstTwoPointsInTheThird) {
  UseFormat(0);
  UseLine(0.0, 100.0);
  frame_->m_ElectricLastPointName.szFname = u"200";
  for (int i = 0; i < 3; ++i) {
    // The IDs run from 20261212_022110.00 to 022112.00 in store order.
    const std::string id = "20261212_0221" + std::to_string(10 + i) + ".00";
    ASSERT_EQ(Store([&](CWnd& d) {
                // Only the first point chooses the feature. For the second and third, the dialog
                // moves the checked radio to 1018 and then 1019.
                if (i == 0) uitest::ChooseCombo(&d, 1015, 6);
                EXPECT_EQ(static_cast<DH&>(d).m_dAzimuth, 90.0);
                EXPECT_EQ(d.GetCheckedRadioButton(1017, 1019), 1017 + i);
                if (i == 2) uitest::SaveScreenshot(&d, Shot("house_third"));
                uitest::Click(&d, IDOK);
              }, id.c_str()),
              1)
        << i;
  }
  // The first two points are stored as type-2 auxiliary points with indices 0 and 1. The third
  // becomes type 6 and names them: PtAfterSel 201, PtBeforSel 200.
  EXPECT_EQ(Sql(kDHColumns),
            "200|2|辅助点-三点侧|0|||J1|J2|20261212_022110.00\n"
            "201|2|辅助点-三点侧|1|||J1|J2|20261212_022111.00\n"
            "202|6|3点测房|2|201|200|J1|J2|20261212_022112.00");
  EXPECT_EQ(Sql("SELECT CODE FROM Point ORDER BY ID"), "ZDM\nZDM");
  // After the third point, the F name has moved from 200 to 209.
  EXPECT_EQ(frame_->m_ElectricLastPointName.szFname, CString(u"209"));
  // No guidance was made, yet the Stakeout row is the line's for the stored
  // point (north 50, east 3): 3 m along it, 50 m off it on its left.
  EXPECT_EQ(stakeout_.Main.Target, CString(u"L1"));
  // The line runs east, so for the point at north 50, east 3, the 3 m east is the chainage. The 50
  // m north lies to the line's left, which is signed negative.
  EXPECT_DOUBLE_EQ(stakeout_.Main.Mileage, 3.0);
  EXPECT_DOUBLE_EQ(stakeout_.Main.Distance, -50.0);
}

// Each line runs from the origin by (dx north, dy east). The azimuth is in degrees clockwise from
// north, so (0, -100), heading west, gives 270.
TEST_P(ElectricRecord, ThePowerLineAzimuthRunsFromNorthClockwise) {
  UseFormat(0);
  const struct {
    double dx, dy, azimuth;
  } cases[] = {{100.0, 0.0, 0.0}, {0.0, 100.0, 90.0}, {-100.0, 0.0, 180.0}, {0.0, -100.0, 270.0}};
  for (const auto& c : cases) {
    UseLine(c.dx, c.dy);
    double shown = -1.0;
    frame_->m_bHotkeyEnable = FALSE;
    // The azimuth is read before Cancel, and cancelling makes Store return 0.
    EXPECT_EQ(Store([&](CWnd& d) {
                shown = static_cast<DH&>(d).m_dAzimuth;
                uitest::Click(&d, IDCANCEL);
              }),
              0);
    EXPECT_NEAR(shown, c.azimuth, 1e-9) << c.dx << " " << c.dy;
    EXPECT_TRUE(frame_->m_bHotkeyEnable) << "a cancelled store gives the hot keys back";
  }
  // Four cancels leave no Point row and no names file.
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM Point"), "0");
  EXPECT_FALSE(std::filesystem::exists(LastNamesFile()));
}

TEST_P(ElectricRecord, ASiweiPointFollowsTheSavedName) {
  UseFormat(1);
  UseLine(100.0, 0.0);
  GuideFrom(50.0, -2.25, 12.5);
  // A names file is planted and loaded, so the Siwei dialog proposes sw8, the saved sw7 stepped by
  // one.
  std::filesystem::create_directories(LastNamesFile().parent_path());
  {
    std::ofstream out(LastNamesFile(), std::ios::binary);
    out << "[szJname]J3;\r\n[szZname]Z1;\r\n[szFname]4;\r\n[szSWName]sw7;\r\n";
  }
  frame_->LoadElectricLastPointName();
  ASSERT_EQ(Store([&](CWnd& d) {
              CString name, grave;
              d.GetDlgItem(1016)->GetWindowText(name);
              EXPECT_EQ(name, CString(u"sw8"));
              // An east offset of -2.25 is shown as 2.250, with three decimals and no sign.
              EXPECT_EQ(static_cast<SW&>(d).m_strGraveText, CString(u"2.250"));
              uitest::SaveScreenshot(&d, Shot("siwei"));
              uitest::Click(&d, IDOK);
            }, "20261212_022030.25", xyhCoord{50.0, -2.25, 12.5}),
            1);
  EXPECT_EQ(frame_->m_ElectricLastPointName.szSWName, CString(u"sw8"));
  // The Mileage 48.5 is the fix's running distance set in Store, not the chainage along the line,
  // which would be 50.
  EXPECT_EQ(Sql("SELECT Name, Mileage, GPS_ID FROM Electric_Data_SW"), "sw8|48.5|20261212_022030.25");
  EXPECT_EQ(Sql("SELECT NAME FROM Point"), "sw8");
  // Only szSWName changed in the file; the other three names stay as they were loaded.
  EXPECT_EQ(LastNamesBytes(), "[szJname]J3;\r\n[szZname]Z1;\r\n[szFname]4;\r\n[szSWName]sw8;\r\n");
}

// A refused power-line row ends the store without any row of the point and
// gives the hot keys back; the names' file is not written.
TEST_P(ElectricRecord, ARefusedPowerLineRowStoresNothing) {
  UseFormat(0);
  UseLine(100.0, 0.0);
  int status = -1;
  // The trigger aborts every insert into Electric_Data_DH, so StoreElectricRow fails inside
  // Store's transaction.
  Sql("CREATE TRIGGER refuse BEFORE INSERT ON Electric_Data_DH BEGIN SELECT RAISE(ABORT, 'refused'); END;", &status);
  ASSERT_EQ(status, 0);
  frame_->m_ElectricLastPointName.szJname = u"J5";
  EXPECT_EQ(Store([&](CWnd& d) {
              uitest::ChooseCombo(&d, 1015, 0);
              uitest::Click(&d, IDOK);
            }),
            0);
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM Point) + (SELECT COUNT(*) FROM Electric_Data_DH)"), "0");
  EXPECT_FALSE(std::filesystem::exists(LastNamesFile()));
}

// Without a power-line format the point is stored alone.
TEST_P(ElectricRecord, WithoutAFormatThePointStandsAlone) {
  // Format 2 opens no store dialog, hence Store(nullptr), and the row's Format stays -1.
  UseFormat(2);
  UseLine(100.0, 0.0);
  EXPECT_EQ(Store(nullptr), 1);
  EXPECT_EQ(row_.Format, -1);
  EXPECT_EQ(Sql("SELECT NAME, CODE FROM Point"), "P1|C");
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM Electric_Data_DH"), "0");
}

// The offset point: its ID from the controller's clock, the point stored as
// calculated, then the power-line row; each failure with its own text.
class ElectricOffset : public ElectricRecord {
 protected:
  // The offset dialog's watcher fills in the point, arms a second watcher for the store dialog,
  // and then ends with IDOK.
  void Offset(const std::function<void(CWnd&)>& store) {
    uitest::OnNextDialog<CRecordPositionOffsetDlg>([store](CRecordPositionOffsetDlg& d) {
      d.m_Point.North = 20.0;
      d.m_Point.East = 30.0;
      d.m_Point.Height = 5.0;
      d.m_Point.CODE = u"OC";
      uitest::OnNextActive([store](CWnd* w) {
        if (!dynamic_cast<DH*>(w) && !dynamic_cast<SW*>(w)) return false;
        store(*w);
        return true;
      });
      d.EndDialog(IDOK);
    });
    // The command is awaited as the one that opens CRecordPositionOffsetDlg.
    frame_->OnCmdMsg(32933, 0, nullptr, nullptr);
  }
  // Builds the ID the offset point should get from the local time. wSecond has no fraction, so the
  // seconds field always ends in .00.
  static std::string Clock() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    char text[64];
    std::snprintf(text, sizeof text, "OffsetPt_%d%02d%02d_%02d%02d%05.2f", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, static_cast<double>(t.wSecond));
    return text;
  }
};

TEST_P(ElectricOffset, ASiweiOffsetPointTakesItsIdFromTheClock) {
  UseFormat(1);
  UseLine(100.0, 0.0);
  frame_->m_bHotkeyEnable = TRUE;
  frame_->m_ElectricLastPointName.szSWName = u"sw3";
  std::string before, after;
  Offset([&](CWnd& d) {
    d.GetDlgItem(1016)->SetWindowText(u"sw9");
    before = Clock();
    uitest::Click(&d, IDOK);
  });
  after = Clock();
  const std::string row = Sql("SELECT NAME, CODE, PointType, North, East, Height, GPSID FROM Point");
  const std::string id = row.substr(row.rfind('|') + 1);
  // The clock is read just before OK and just after the command, so the ID must match one of the
  // two even if a second ticks between them.
  EXPECT_TRUE(id == before || id == after) << id;
  // The point is stored with the dialog's code and coordinates and PointType 4, under the name
  // typed into the Siwei dialog.
  EXPECT_EQ(row, "sw9|OC|4|20.0|30.0|5.0|" + id);
  EXPECT_EQ(Sql("SELECT Name, GPS_ID FROM Electric_Data_SW"), "sw9|" + id);
  // The last names and the hot keys are not the offset point's business.
  EXPECT_EQ(frame_->m_ElectricLastPointName.szSWName, CString(u"sw3"));
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  EXPECT_FALSE(std::filesystem::exists(LastNamesFile()));
}

TEST_P(ElectricOffset, EachFailureHasItsText) {
  UseLine(0.0, -100.0);
  MessageBoxRecorder boxes;
  // No power line chosen in power-line survey: nothing opens.
  frame_->m_ElectricLine.ResetTarget();
  // With no line chosen, the command shows only a warning box.
  frame_->OnCmdMsg(32933, 0, nullptr, nullptr);
  ASSERT_EQ(boxes.Texts(), std::vector<CString>{CString(u"请先选择电力线！")});
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  // 0x30 is the exclamation icon with a plain OK button.
  EXPECT_EQ(boxes.Shown()[0].type, UINT(0x30));
  boxes.Clear();
  // The line is chosen again, because ResetTarget cleared it.
  UseLine(0.0, -100.0);
  UseFormat(0);
  int status = -1;
  Sql("CREATE TRIGGER refuse_dh BEFORE INSERT ON Electric_Data_DH BEGIN SELECT RAISE(ABORT, 'x'); END;", &status);
  ASSERT_EQ(status, 0);
  Offset([&](CWnd& d) {
    // The line runs west, so the azimuth is 270, and the dialog's position is the offset point's
    // north 20.
    EXPECT_EQ(static_cast<DH&>(d).m_dAzimuth, 270.0);
    EXPECT_EQ(static_cast<DH&>(d).m_CurrentPos.x, 20.0);
    uitest::ChooseCombo(&d, 1015, 0);
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"存储道亨信息失败")});
  // The Point row is stored before the Daoheng row, so refusing the Daoheng row leaves the point
  // in place with its name J0.
  EXPECT_EQ(Sql("SELECT NAME, PointType FROM Point"), "J0|4") << "the point stays";
  boxes.Clear();
  // Point inserts now abort as well, and no Siwei row may be written without its point.
  Sql("CREATE TRIGGER refuse_point BEFORE INSERT ON Point BEGIN SELECT RAISE(ABORT, 'x'); END;", &status);
  UseFormat(1);
  Offset([&](CWnd& d) {
    d.GetDlgItem(1016)->SetWindowText(u"sw4");
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"存储坐标数据失败！")});
  EXPECT_EQ(Sql("SELECT COUNT(*) FROM Electric_Data_SW"), "0") << "no row without its point";
  boxes.Clear();
  // The point trigger is dropped and Siwei rows are refused, so point sw5 is stored while its
  // Siwei row fails with its own text.
  Sql("DROP TRIGGER refuse_point; CREATE TRIGGER refuse_sw BEFORE INSERT ON Electric_Data_SW BEGIN SELECT RAISE(ABORT, 'x'); END;",
      &status);
  Offset([&](CWnd& d) {
    d.GetDlgItem(1016)->SetWindowText(u"sw5");
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"存储思维信息失败")});
  EXPECT_EQ(Sql("SELECT NAME FROM Point ORDER BY ID"), "J0\nsw5");
  for (const auto& box : boxes.Shown()) EXPECT_EQ(box.type, UINT(0x30));
}

// The tower row: the measured point against the design stake; PegDis and
// HDiff as numpy computes them from the same numbers.
TEST_P(ElectricRecord, TheTowerRowMeasuresThePointAgainstTheDesignCentre) {
  if (!platform::testing::HaveProgram("python3")) SKIP_OR_FAIL_UNDER_CI() << "python3 with numpy is needed";
  const struct {
    double n, e, h, mx, my, mh;
  } cases[] = {{3512345.678, 512345.321, 45.25, 3512340.5, 512350.75, 44.0},
               {3512340.5, 512350.75, 47.125, 3512340.5, 512350.75, 44.0},
               {-12.5, 0.003, -1.0, 1e-3, -7.25, 1500.1}};
  // numpy's PegDis and HDiff of every case, one line each.
  std::ostringstream script;
  // Seventeen significant digits carry each double to Python exactly, so numpy's results can be
  // compared with EXPECT_EQ rather than within a tolerance.
  script.precision(17);
  script << "import numpy as np\nfor n,e,h,mx,my,mh in [";
  for (const auto& c : cases)
    script << "(" << c.n << "," << c.e << "," << c.h << "," << c.mx << "," << c.my << "," << c.mh << "),";
  // PegDis is the plane distance from the design stake to the measured point, and HDiff is the
  // measured height minus the design height. For the second case, PegDis is 0 and HDiff is 3.125.
  script << "]:\n  print(repr(float(np.sqrt((np.float64(mx)-n)**2+(np.float64(my)-e)**2))), "
            "repr(float(np.float64(h)-mh)))\n";
  int status = -1;
  const std::string numpy = platform::testing::RunCommand("python3 -c '" + script.str() + "'", &status);
  ASSERT_EQ(status, 0) << "numpy is needed (python3-numpy)";
  std::istringstream expected(numpy);
  frame_->m_TowerPeg.Peg.Name = u"T7";
  frame_->m_TowerPeg.SubIndex = 3;
  frame_->m_TowerPeg.PegPosition = xyhCoord{11.0, 12.0, 13.0};
  int i = 0;
  for (const auto& c : cases) {
    frame_->m_TowerPeg.Peg.Coord = xyhCoord{c.mx, c.my, c.mh};
    PointData point;
    point.NAME = u"TB" + CString(std::to_string(i).c_str());
    point.CODE = u"TOWER";
    point.GPSID = u"G" + CString(std::to_string(i).c_str());
    point.North = c.n;
    point.East = c.e;
    point.Height = c.h;
    // The flag is set before each store, and a successful StoreTowerRow clears it.
    frame_->m_bTowerPointPending = TRUE;
    ASSERT_TRUE(frame_->StoreTowerRow(point));
    EXPECT_FALSE(frame_->m_bTowerPointPending);
    double pegDis = NAN, hDiff = NAN;
    expected >> pegDis >> hDiff;
    ElectricDataTG row;
    // MakeTowerRecord is called again with the same point and stake to read the numbers that were
    // compared.
    frame_->MakeTowerRecord(row, point, frame_->m_TowerPeg);
    EXPECT_EQ(row.PegDis, pegDis) << i;
    EXPECT_EQ(row.HDiff, hDiff) << i;
    ++i;
  }
  // ID 2 is the second case, with the point on the stake, so PegDis is 0.0. Pegx, Pegy and Pegh
  // come from PegPosition, not Peg.Coord.
  EXPECT_EQ(Sql("SELECT Name, Code, PegName, SubIndex, GPS_ID, Pegx, Pegy, Pegh, PegDis FROM Electric_Data_TG "
                "WHERE ID = 2"),
            "TB1|TOWER|T7|3|G1|11.0|12.0|13.0|0.0");
  // A refused tower row is not reported and keeps the flag.
  Sql("CREATE TRIGGER refuse BEFORE INSERT ON Electric_Data_TG BEGIN SELECT RAISE(ABORT, 'x'); END;", &status);
  MessageBoxRecorder boxes;
  frame_->m_bTowerPointPending = TRUE;
  PointData point;
  point.NAME = u"TB9";
  // With the trigger in place, the store fails without any message box and leaves the flag set.
  EXPECT_FALSE(frame_->StoreTowerRow(point));
  EXPECT_TRUE(frame_->m_bTowerPointPending);
  EXPECT_TRUE(boxes.Shown().empty());
}

// Both suites run at two screen sizes and are named by width, 480 and 240.
const auto kScreens = testing::Values(std::make_pair(480, 640), std::make_pair(240, 320));
std::string ScreenName(const testing::TestParamInfo<std::pair<int, int>>& info) {
  return std::to_string(info.param.first);
}
INSTANTIATE_TEST_SUITE_P(Screens, ElectricRecord, kScreens, ScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, ElectricOffset, kScreens, ScreenName);

}  // namespace
