// The receiver status dialog at both screens as the frame opens it: the
// page asked for, the pages switched by tapping their tabs, the satellite
// table and its daily log from real receivers' sky reports.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "coordsys/BaseChangeRule.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "common/AngleText.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "tiltwise/InclineSensor_Position.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSInfoDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Width and height of the simulated screen.
struct Screen {
  int width, height;
};

class GPSInfo : public ::testing::TestWithParam<Screen> {
 protected:
  // Clears the satellite data and gives the fix a local date and time, which name the daily log
  // and stamp its records. Earlier Satellite_ logs are deleted so that each test reads only what
  // it wrote.
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().width, GetParam().height);
    frame.m_SatelliteData.Initialize();
    fix().Valid = 1;
    fix().LocalDate = {2026, 12, 13};
    fix().LocalTime = {9, 5, 7.6};
    fs::create_directories(uitest::DeviceRoot() / "Application Data");
    for (const auto& e : fs::directory_iterator(uitest::DeviceRoot() / "Application Data"))
      if (e.path().filename().string().rfind("Satellite_", 0) == 0) fs::remove(e.path());
  }
  void TearDown() override { uitest::UseScreen(480, 640); }

  CGPSPositionData& fix() { return frame.m_CurrentPosition; }
  // Appends to the chosen system's array and raises its count, then marks the data valid so the
  // satellite page fills.
  void Add(int group, SatInfo sat) {
    SatelliteGroup& g = frame.m_SatelliteData.Systems[group];
    g.Sat[g.Count++] = sat;
    frame.m_SatelliteData.Valid = 1;
  }
  std::string Log(const char* name) {
    // Binary mode keeps the \r\n line ends as written. A missing file reads as an empty string.
    std::ifstream in(uitest::DeviceRoot() / "Application Data" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Screen() { return std::to_string(GetParam().width); }
  // Taps a page's tab as the user does.
  static void TapTab(CGPSInfoDlg& dlg, int page) {
    CRect r;
    dlg.m_tab.GetItemRect(page, &r);
    // The pen lands on the tab bar under the tab's middle.
    QWidget* tabs = dlg.m_tab.GetWidget();
    QWidget* bar = tabs->childAt(r.CenterPoint().x, r.CenterPoint().y);
    ASSERT_NE(nullptr, bar);
    const QPoint at = bar->mapFrom(tabs, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    uitest::Tap(bar, at.x(), at.y());
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_tab.GetSelectedPage() == page; }));
  }

  CMainFrame frame;
};

CString Cell(CListCtrl& list, int row, int column) { return list.GetItemText(row, column); }

TEST_P(GPSInfo, OpensOnTheBasePageWithLabelsOnlyWhileNoBaseIsHeard) {
  bool ran = false;
  // The handler runs on the dialog that RunGPSInfoDlg opens. ran proves that the dialog was shown.
  uitest::OnNextDialog<CGPSInfoDlg>([&](CGPSInfoDlg& dlg) {
    ran = true;
    EXPECT_EQ(dlg.GetSafeHwnd(), frame.m_hWndPosition);
    // Page index 1 is the base page that RunGPSInfoDlg(1) asked for.
    EXPECT_EQ(1, dlg.m_tab.GetSelectedPage());
    EXPECT_TRUE(dlg.m_pageBase.IsWindowVisible());
    // With no base heard, the save button 1019 is disabled and the value column stays empty on all
    // 12 labelled rows.
    EXPECT_FALSE(dlg.m_pageBase.GetDlgItem(1019)->IsWindowEnabled());
    EXPECT_EQ(CString(u"基站ID"), Cell(dlg.m_pageBase.m_list, 0, 0));
    EXPECT_EQ(CString(u"原始椭球高"), Cell(dlg.m_pageBase.m_list, 11, 0));
    for (int row = 0; row < 12; ++row) EXPECT_TRUE(Cell(dlg.m_pageBase.m_list, row, 1).IsEmpty()) << row;
    uitest::SaveScreenshot(&dlg, "gpsinfo_30178_base_" + Screen());
    dlg.EndDialog(IDCANCEL);
  });
  RunGPSInfoDlg(1);
  EXPECT_TRUE(ran);
  // Closing the dialog clears the frame's position window.
  EXPECT_EQ(nullptr, frame.m_hWndPosition);
}

TEST_P(GPSInfo, DetailPageShowsTheFramesTextsAndEmptiesThemWithoutAFix) {
  // Each status text becomes t<index>, so a cell shows which texts it is built from. Row 9 joins
  // two texts with a slash, and rows 15 and 16 join two with a space.
  for (int i = 0; i < PositionStatusText::Count; ++i) frame.m_StatusText[i].Format(u"t%d", i);
  CGPSInfoDlg dlg;
  uitest::RunModal(dlg, [&] {
    CListCtrl& list = dlg.m_pageDetail.m_list;
    // Without a tilt sensor the detail page has 18 rows.
    ASSERT_EQ(18, list.GetItemCount()) << "no tilt rows without a tilt sensor";
    EXPECT_EQ(CString(u"t0"), Cell(list, 0, 1));
    EXPECT_EQ(CString(u"t19"), Cell(list, 8, 1));
    EXPECT_EQ(CString(u"t9/t8"), Cell(list, 9, 1));
    EXPECT_EQ(CString(u"t17"), Cell(list, 13, 1));
    EXPECT_EQ(CString(u"t15 t16"), Cell(list, 15, 1));
    EXPECT_EQ(CString(u"t13 t14"), Cell(list, 16, 1));
    EXPECT_EQ(CString(u"t26"), Cell(list, 17, 1));
    uitest::SaveScreenshot(&dlg, "gpsinfo_30178_detail_" + Screen());
    frame.m_StatusText[PositionStatusText::SatellitesInView].Empty();
    // With the satellites-in-view text emptied, row 9 shows only the other text, without the
    // slash.
    dlg.SendMessage(WM_POSITION_UPDATE, 0, 1);
    EXPECT_EQ(CString(u"t9"), Cell(list, 9, 1));
    // When the fix is not valid, a refresh empties the value column.
    fix().Valid = 0;
    dlg.m_pageDetail.RefreshDetail();
    EXPECT_TRUE(Cell(list, 0, 1).IsEmpty());
    dlg.EndDialog(IDCANCEL);
  });
}

TEST_P(GPSInfo, TiltRowsFollowTheTiltTestAsItHeldWhenThePageWasBuilt) {
  // A present sensor together with compensation type 2 adds six tilt rows, giving 24.
  frame.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  WorkOption option = frame.m_Project.GetWorkOption();
  option.CompensationType = 2;
  frame.m_Project.SetWorkOption(option);
  SensorRecord& sensor = fix().Sensor;
  sensor.Pitch = 3;
  sensor.Roll = 4;
  sensor.Yaw = 10;
  sensor.Yaw2 = 12;
  sensor.IsStationary = 1;
  sensor.IsMagneticInterference = 0;
  sensor.CorrectX = 0.12344;
  sensor.CorrectY = -0.5;
  sensor.CorrectH = 1.99996;
  CGPSInfoDlg dlg;
  uitest::RunModal(dlg, [&] {
    CListCtrl& list = dlg.m_pageDetail.m_list;
    ASSERT_EQ(24, list.GetItemCount());
    EXPECT_EQ(CString(u"传感器状态"), Cell(list, 18, 0));
    EXPECT_EQ(CString(u"静止, 无干扰"), Cell(list, 18, 1));
    CInclineSensor_Position& incline = frame.m_InclineSensor;
    // Row 19 shows the pole's angle from vertical, 90 minus its angle to the horizontal, with six
    // decimals.
    EXPECT_EQ(AngleToString(90 - incline.GetAngleofPoletoHorizontal(3, 4), 0, 6), Cell(list, 19, 1));
    // The projection angle is the azimuth minus 180, raised by 360 when it falls below 1e-6. B
    // uses pitch and roll negated with the second heading. The row shows A's angle followed by B
    // minus A to three decimals.
    double a1 = incline.GetAngleofPoleProject(3, 4, 10) - 180, a2 = incline.GetAngleofPoleProject(-3, -4, 12) - 180;
    if (a1 < 0.000001) a1 += 360;
    if (a2 < 0.000001) a2 += 360;
    CString direction;
    direction.Format(u"%s(%.3f)", AngleToString(a1, 0, 0), a2 - a1);
    EXPECT_EQ(direction, Cell(list, 20, 1));
    // Corrections print with four decimals, so 0.12344 becomes 0.1234 and 1.99996 becomes 2.0000.
    EXPECT_EQ(CString(u"0.1234"), Cell(list, 21, 1));
    EXPECT_EQ(CString(u"-0.5000"), Cell(list, 22, 1));
    EXPECT_EQ(CString(u"2.0000"), Cell(list, 23, 1));
    uitest::SaveScreenshot(&dlg, "gpsinfo_30178_detail_tilt_" + Screen());
    // Tilt correction switched off while open: the rows stay, empty.
    option.CompensationType = 0;
    frame.m_Project.SetWorkOption(option);
    dlg.m_pageDetail.RefreshDetail();
    // The row count is fixed when the page is built. With compensation off, a refresh keeps 24
    // rows but empties their values.
    EXPECT_EQ(24, list.GetItemCount());
    EXPECT_TRUE(Cell(list, 21, 1).IsEmpty());
    dlg.EndDialog(IDCANCEL);
  });
}

TEST_P(GPSInfo, SatellitePageListsAndLogsWhatTheReceiverReports) {
  // SatInfo fields run PRN, used, elevation, azimuth, then signal on L1, L2 and L5, as the
  // expected table and log lines show.
  Add(CGPSSatelliteData::GPS, {5, 1, 0, 0, 40, 30, 20});      // no position: left out
  Add(CGPSSatelliteData::GPS, {6, 1, 1, 0, 0, 33.25f, 0});    // listed; SNR 0 empty in the table
  Add(CGPSSatelliteData::GPS, {0, 1, 30, 40, 40, 30, 20});    // no PRN: left out
  Add(CGPSSatelliteData::SBAS, {133, 0, 30, 200, 41, 42, 43});  // L1 only, grey
  Add(CGPSSatelliteData::BEIDOU, {7, 1, 8, 9, 45.5f, 0, 0});
  CGPSInfoDlg dlg;
  // Page 3 is the satellite page.
  dlg.m_nStartPage = 3;
  uitest::RunModal(dlg, [&] {
    CColorListCtrl& list = dlg.m_pageSatellites.m_list;
    ASSERT_EQ(5, list.GetItemCount()) << "counted rows; the skipped ones stay empty at the bottom";
    // The columns are the system letter with the PRN, L1, L2 and L5 signals with one decimal (a
    // zero shows empty), the azimuth in three digits and the elevation in two.
    const char16_t* want[3][6] = {{u"G06", u"", u"33.2", u"", u"000", u"01"},
                                  {u"S133", u"41.0", u"", u"", u"200", u"30"},
                                  {u"B07", u"45.5", u"", u"", u"009", u"08"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 6; ++c) EXPECT_EQ(CString(want[r][c]), Cell(list, r, c)) << r << "," << c;
    EXPECT_TRUE(Cell(list, 3, 0).IsEmpty());
    // Row colours as checked: blue for the used GPS satellite, grey for the unused SBAS one, green
    // for the used BeiDou one, and white for an empty row.
    EXPECT_EQ(RGB(0, 0, 255), list.GetItemBkColor(0));
    EXPECT_EQ(RGB(128, 128, 128), list.GetItemBkColor(1));
    EXPECT_EQ(RGB(0, 255, 0), list.GetItemBkColor(2));
    EXPECT_EQ(RGB(255, 255, 255), list.GetItemBkColor(4));
    uitest::SaveScreenshot(&dlg, "gpsinfo_30178_satellites_" + Screen());
    // A satellite message while the page shows: one more record.
    dlg.SendMessage(WM_POSITION_UPDATE, 0, 99);
    // A position message does not touch it.
    dlg.SendMessage(WM_POSITION_UPDATE, 0, 1);
    // Tab 2 shows the sky plot.
    TapTab(dlg, 2);
    uitest::SaveScreenshot(&dlg, "gpsinfo_30178_skyplot_" + Screen());
    dlg.EndDialog(IDCANCEL);
  });
  // One record is written when the page opens and one for the satellite message. 7.6 seconds print
  // as 08. Satellites with no position or no PRN are left out.
  const std::string record =
      "2026-12-13 09:05:08--------------------\r\nPRN, SNRL1, SNRL2,SNRL5,AZI,ELE,TYPE\r\n"
      "  6, 0.00,33.25, 0.00,  0,  1, GPS\r\n"
      "133,41.00,42.00,43.00,200, 30, SBAS\r\n"
      "  7,45.50, 0.00, 0.00,  9,  8, BD\r\n"
      "-----------------------------\r\n";
  // The column header appears once, at the start of the day's file.
  EXPECT_EQ("PRN,SNR1,SNR2,SNR5,AZIMUTH,ELEVATION\r\n" + record + record, Log("Satellite_20261213.txt"));
}

TEST_P(GPSInfo, EachLocalDayStartsItsOwnLogAndCountsBeyondTheRecordAreCapped) {
  SatelliteGroup& g = frame.m_SatelliteData.Systems[CGPSSatelliteData::GLONASS];
  // Thirty-two satellites are filled in but the count claims 40. Both the table and the log hold
  // only 32.
  for (int i = 0; i < 32; ++i) g.Sat[i] = SatInfo{i + 1, 1, 10 + i, 100 + i, 30, 0, 0};
  g.Count = 40;
  frame.m_SatelliteData.Valid = 1;
  CGPSInfoDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(32, dlg.m_pageSatellites.m_list.GetItemCount());
    // Moving the local time past midnight and refreshing writes the next record to a new file
    // named for the new day, with its own header.
    fix().LocalDate = {2026, 12, 14};
    fix().LocalTime = {0, 0, 1};
    dlg.m_pageSatellites.RefreshSatellites();
    dlg.EndDialog(IDCANCEL);
  });
  const std::string first = Log("Satellite_20261213.txt"), second = Log("Satellite_20261214.txt");
  EXPECT_EQ(0u, first.find("PRN,SNR1,SNR2,SNR5,AZIMUTH,ELEVATION\r\n2026-12-13 09:05:08"));
  EXPECT_EQ(0u, second.find("PRN,SNR1,SNR2,SNR5,AZIMUTH,ELEVATION\r\n2026-12-14 00:00:01"));
  size_t lines = 0;
  // Counts the GLONASS lines in the second day's file.
  for (size_t at = second.find(", Glonass\r\n"); at != std::string::npos; at = second.find(", Glonass\r\n", at + 1))
    ++lines;
  EXPECT_EQ(32u, lines);
}

// Every satellite of each sky report in the real logs gets a row and a log
// line with the report's PRN, signal, azimuth and elevation.
TEST_P(GPSInfo, RealSkyReportsGiveOneRowAndOneLogLineEach) {
  // Up to three sky reports with azimuths are taken from each gpsd check log.
  for (const char* log : {"bu353-glonass.log.chk", "beidou-bd.log.chk", "ublox-zed-f9p-nmea.log.chk"}) {
    const auto path = platform::testing::SharedData() / "gpsd" / log;
    REQUIRE_DATA(path);
    std::ifstream in(path);
    std::string line;
    int reports = 0;
    const std::regex sat(
        R"(\{"PRN":(\d+),"gnssid":(\d+),"svid":(\d+),"az":([\d.]+),"el":(-?[\d.]+)(,"ss":([\d.]+))?[^}]*"used":(true|false))");
    while (std::getline(in, line) && reports < 3) {
      if (line.find("\"class\":\"SKY\"") == std::string::npos || line.find("\"az\"") == std::string::npos) continue;
      ++reports;
      frame.m_SatelliteData.Initialize();
      std::vector<std::string> expected;
      // Looping over the groups in this order makes the expected lines follow the group order the
      // record uses, with report order inside each group.
      for (int group : {CGPSSatelliteData::GPS, CGPSSatelliteData::SBAS, CGPSSatelliteData::GLONASS,
                        CGPSSatelliteData::BEIDOU})
        for (auto it = std::sregex_iterator(line.begin(), line.end(), sat); it != std::sregex_iterator(); ++it) {
          const int gnss = std::stoi((*it)[2]);
          // gnssid 0, 1, 6 and 3 map to the group numbers that the log names GPS, SBAS, Glonass
          // and BD. Any other gnssid is skipped.
          const int g = gnss == 0 ? 0 : gnss == 1 ? 2 : gnss == 6 ? 1 : gnss == 3 ? 4 : -1;
          if (g != group) continue;
          const int prn = std::stoi((*it)[3]), az = static_cast<int>(std::stod((*it)[4])),
                    el = static_cast<int>(std::stod((*it)[5]));
          const float ss = (*it)[7].matched ? std::stof((*it)[7]) : 0.0f;
          // svid becomes the PRN, azimuth and elevation are cut to whole degrees, and a missing
          // signal counts as 0.
          Add(group, SatInfo{prn, (*it)[8] == "true", el, az, ss, 0, 0});
          // A satellite with both azimuth and elevation at or below zero is stored, but it is
          // expected neither in the log nor as a table row.
          if (az <= 0 && el <= 0) continue;
          char buf[64];
          const char* name = group == 0 ? "GPS" : group == 2 ? "SBAS" : group == 1 ? "Glonass" : "BD";
          // Follows the record's line layout. The azimuth sits at characters 22 to 24 and the
          // elevation at 26 to 28, which the table check below relies on.
          std::snprintf(buf, sizeof buf, "%3d,%5.2f,%5.2f,%5.2f,%3d,%3d, %s\r\n", prn, ss, 0.0, 0.0, az, el, name);
          expected.push_back(buf);
        }
      ASSERT_FALSE(expected.empty()) << log;
      const CString record = SatelliteLogRecord(fix(), frame.m_SatelliteData);
      std::string joined;
      for (const auto& e : expected) joined += e;
      const std::string text = record.ToUtf8();
      // The expected lines must appear in the record contiguously and in this order.
      EXPECT_NE(std::string::npos, text.find(joined)) << log << "\n" << text;
      CGPSInfoDlg dlg;
      dlg.m_nStartPage = 3;
      uitest::RunModal(dlg, [&] {
        CListCtrl& list = dlg.m_pageSatellites.m_list;
        for (size_t r = 0; r < expected.size(); ++r) {
          const int prn = std::stoi(expected[r].substr(0, 3));
          // Mid(1) drops the system letter before the PRN is compared.
          EXPECT_EQ(prn, _ttoi(Cell(list, static_cast<int>(r), 0).Mid(1))) << log << " row " << r;
          EXPECT_EQ(std::stoi(expected[r].substr(22, 3)), _ttoi(Cell(list, static_cast<int>(r), 4)));
          EXPECT_EQ(std::stoi(expected[r].substr(26, 3)), _ttoi(Cell(list, static_cast<int>(r), 5)));
        }
        dlg.EndDialog(IDCANCEL);
      });
    }
    // Each log must yield at least one usable report.
    EXPECT_GT(reports, 0) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GPSInfo, ::testing::Values(Screen{480, 640}, Screen{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace

namespace {

// "保存基站坐标": the base antenna confirmed, the point confirmed, and the
// "Base" row in the data file with its grid as PROJ places it.
TEST(GPSInfoBase, SavedBaseIsARowOfTheDataFileOnTheProjectsGrid) {
  // Without these programs the test is skipped, or it fails under CI.
  if (!platform::testing::HaveProgram("sqlite3") || !platform::testing::HaveProgram("cs2cs"))
    SKIP_OR_FAIL_UNDER_CI() << "sqlite3 and cs2cs (proj-bin) are needed";
  uitest::EnsureApp();
  CMainFrame frame;
  const fs::path folder = uitest::DeviceRoot() / "SaveBase";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The configuration folder and the data file both live in the fresh SaveBase folder.
  frame.m_GPSConfig.SetFolder(u"\\SaveBase");
  ASSERT_TRUE(frame.m_PointManage.Create(u"\\SaveBase\\Data.db", nullptr));
  // WGS 84 on a transverse Mercator plane about 114 degrees east.
  frame.m_CoordinateConvert.InitializeParameter();
  frame.m_CoordinateConvert.SetDestinationEllipsoid(6378137.0, 298.257223563);
  SetLocalPlane(frame.m_CoordinateConvert, 114, 0);
  Config_Antenna antenna = frame.m_GPSConfig.GetBaseAntenna();
  // An antenna height of 1.5 is taken off the base's ellipsoidal height in row 11.
  antenna.AntennaHeight = 1.5;
  frame.m_GPSConfig.SetBaseAntenna(antenna);
  CGPSPositionData& fix = frame.m_CurrentPosition;
  fix.Valid = 1;
  fix.Base.Valid = 1;
  fix.Base.StationID = u"0042";
  fix.Base.BLH = BLHCoord{30.123456789, 114.987654321, 45.25};

  platform::testing::MessageBoxRecorder boxes;
  CGPSInfoDlg dlg;
  dlg.m_nStartPage = 1;
  uitest::RunModal(dlg, [&] {
    CGPSInfoBaseDlg& page = dlg.m_pageBase;
    ASSERT_TRUE(page.GetDlgItem(1019)->IsWindowEnabled());
    EXPECT_EQ(CString(u"0042"), Cell(page.m_list, 0, 1));
    // 45.25 - 1.5 = 43.75, printed with four decimals and a metre sign.
    EXPECT_EQ(CString(u"43.7500m"), Cell(page.m_list, 11, 1));
    // The antenna handler queues the point dialog's handler before confirming, so the point dialog
    // that opens after the antenna dialog is confirmed too.
    uitest::OnNextDialog<CInputCoordinate_BaseAntennaDlg>([](CInputCoordinate_BaseAntennaDlg& a) {
      uitest::OnNextDialog<CInputCoordinateLibNewDlg>([](CInputCoordinateLibNewDlg& p) { uitest::Click(&p, IDOK); });
      uitest::Click(&a, IDOK);
    });
    uitest::Click(&page, 1019);
    dlg.EndDialog(IDCANCEL);
  });
  // Exactly one message box appears, and it reports success.
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"存入坐标点库成功！"), boxes.Texts()[0]);

  const std::string db = platform::MapDevicePath(u"\\SaveBase\\Data.db").string();
  // The space separator lets stream extraction split code, coordinate type, point type, north and
  // east.
  std::istringstream row(platform::testing::RunCommand(
      "sqlite3 -separator ' ' " + db +
      " \"select CODE, CoordinateType, PointType, printf('%.6f %.6f', North, East) from Point where NAME='Base'\""));
  std::string code;
  int coordinateType = -1, pointType = -1;
  double north = 0, east = 0;
  row >> code >> coordinateType >> pointType >> north >> east;
  EXPECT_EQ("0042", code);
  EXPECT_EQ(1, coordinateType);
  EXPECT_EQ(0, pointType);
  // PROJ's transverse Mercator about 114 on WGS 84 with false easting 500000 gives the expected
  // grid. The stored point must match it within a millimetre.
  std::istringstream grid(platform::testing::RunCommand(
      "echo '114.987654321 30.123456789 0' | cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lat_0=0 "
      "+lon_0=114 +k=1 +x_0=500000 +ellps=WGS84"));
  double e = 0, n = 0;
  grid >> e >> n;
  EXPECT_NEAR(n, north, 0.001);
  EXPECT_NEAR(e, east, 0.001);
}

}  // namespace
