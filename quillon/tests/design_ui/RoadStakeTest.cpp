// Stakes added from the line-element road dialog: stored in the frame's
// survey data file as calculated points (read back with Python's sqlite3,
// geodetic values against PROJ's cs2cs), nothing stored on any cancel or
// off the road; and the key-point and computed-point lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "cartwell/MapManage.h"
#include "cartwell/RoadDesign_Element.h"
#include "common/InputDlg.h"
#include "common/SelectFileDlg.h"
#include "design/InputRoadLibraryNewAddStakeDlg.h"
#include "design/InputRoadLibraryNewExportDlg.h"
#include "design/InputRoadLibraryNewLineElementDlg.h"
#include "design/InputRoadMapDlg.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"

namespace {

using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

// Splits the text on whitespace and keeps every word that stod accepts; words that are not numbers
// are dropped. For example, "117.5 30.2 0.0" gives three values.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    try {
      v.push_back(std::stod(w));
    } catch (...) {
    }
  }
  return v;
}

// Each test gets a fresh Stake folder holding road R1, a Gauss-Krueger system set on the frame,
// and a new survey point file Proj.PD. TearDown closes that point file.
class RoadStake : public ::testing::Test {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    dir_ = dui::DeviceRoot() / "Stake";
    // Removing the folder first keeps points from an earlier run out of Rows.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // R1: from (3400000, 500000) at station 1000, 300 m due east.
    std::ofstream(dir_ / "R1.LE", std::ios::binary)
        << "ROADNAME:R1,\r\nMILEAGE :1000.000,\r\n"
           "POINTELEMENT :1,3400000.0000,500000.0000,0.0000,1000.0000,300.0000,90.00000000,\r\n"
           "LINEELEMENT :2,-1,-1.0000,-1.0000,300.0000,\r\n";
    // A Gauss-Krueger grid on CGCS2000, central meridian 117 E.
    CoordinateSystem_Parameter cs;
    // The semi-major axis and inverse flattening are GRS80's, which is why the cs2cs call below
    // uses +ellps=GRS80.
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101};
    cs.ProjectPar.Type = 0;
    // The central meridian is in radians: 117 × π/180.
    cs.ProjectPar.CentralMeridian = 117.0 * 0.017453292519943295;
    cs.ProjectPar.Tx = 0.0;
    // Ty 500000, Tx 0 and TK 1 correspond to +x_0=500000, +y_0=0 and +k=1 in the cs2cs call.
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    frame_.ApplyCoordinateSystemParameter(cs);
    ASSERT_TRUE(frame_.m_PointManage.Create(u"\\Stake\\Proj.PD", nullptr));
  }
  void TearDown() override { frame_.m_PointManage.Close(); }

  // Points the dialog at R1.LE in the Stake folder; the result of SetRoadItem is not checked here.
  static void OpenR1(CInputRoadLibraryNewLineElementDlg& dlg) {
    dlg.SetDataPath(u"\\Stake");
    RoadLibraryItem item;
    item.FilePath = u"\\Stake\\R1.LE";
    dlg.SetRoadItem(item);
  }

  // Runs the road dialog on R1 and presses 加桩 with the given answers.
  void Stake(const char16_t* mileage, const char16_t* offset, bool okStake) {
    CInputRoadLibraryNewLineElementDlg dlg;
    OpenR1(dlg);
    dui::RunModal(dlg, [&] {
      // The mileage goes to 1136 and the offset to 1126; okStake chooses OK or Cancel on the stake
      // dialog.
      dui::OnNextDialog<CInputRoadLibraryNewAddStakeDlg>([=](CInputRoadLibraryNewAddStakeDlg& d) {
        dui::Type(&d, 1136, mileage);
        dui::Type(&d, 1126, offset);
        dui::Click(&d, okStake ? IDOK : IDCANCEL);
      });
      dui::Click(&dlg, 1132);
      dui::Click(&dlg, IDCANCEL);
    });
  }

  // Prints each row of the Point table as one comma-joined line, in the selected column order. An
  // empty table gives an empty string.
  std::string Rows() {
    const std::string db = (dir_ / "Proj.PD").string();
    return platform::testing::RunCommand(
        "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
        "[print(*r, sep=',') for r in c.execute('SELECT NAME,CODE,PointType,CoordinateType,Height,North,East,"
        "Latitude,Longitude FROM Point')]\" '" +
        db + "'");
  }

  CMainFrame frame_;
  fs::path dir_;
};

TEST_F(RoadStake, StoredAsACalculatedPointAgreeingWithProj) {
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is missing (proj-bin)";
  MessageBoxRecorder boxes;
  Stake(u"1234.5", u"0", true);
  ASSERT_EQ(2u, boxes.Texts().size());
  // Station 1234.5 on R1, which starts at station 1000 at (3400000, 500000) and runs due east,
  // lies 234.5 m along: x stays 3400000 and y becomes 500234.5.
  EXPECT_EQ(CString(u"计算结果:\r\n坐标x:3400000.0000\r\n坐标y:500234.5000\r\n\r\n是否将该坐标加入坐标点库？"),
            boxes.Texts()[0]);
  EXPECT_EQ(CString(u"存入坐标点库成功！"), boxes.Texts()[1]);
  const std::string rows = Rows();
  // The row's fields are name, code AddStake, PointType 4, CoordinateType 0, height, north and
  // east; only latitude and longitude follow.
  ASSERT_EQ(0u, rows.find("R1_1234.5000,AddStake,4,0,0.0,3400000.0,500234.5,")) << rows;
  std::vector<double> stored;
  // 9 is the length of "500234.5,", so parsing starts at the latitude.
  std::stringstream line(rows.substr(rows.find("500234.5,") + 9));
  for (std::string f; std::getline(line, f, ',');) stored.push_back(std::stod(f));
  ASSERT_EQ(2u, stored.size());
  // cs2cs takes easting then northing and prints longitude then latitude. So proj[1] is compared
  // with the stored latitude and proj[0] with the stored longitude.
  const auto proj = Numbers(platform::testing::RunCommand(
      "echo 500234.5 3400000 0 | cs2cs -f %.12f +proj=tmerc +lon_0=117 +k=1 +x_0=500000 +y_0=0 "
      "+ellps=GRS80 +to +proj=longlat +ellps=GRS80"));
  ASSERT_GE(proj.size(), 2u);
  EXPECT_NEAR(proj[1], stored[0], 1e-9);
  EXPECT_NEAR(proj[0], stored[1], 1e-9);
}

TEST_F(RoadStake, NothingStoredOnCancelOrOffTheRoad) {
  MessageBoxRecorder boxes;
  Stake(u"1234.5", u"0", false);  // the stake dialog cancelled
  // Makes the question box return Cancel, so the next stake shows the question but stores nothing.
  boxes.Answer(IDCANCEL);         // the question cancelled
  Stake(u"1234.5", u"0", true);
  // R1 ends at 1000 + 300 = 1300, so 1300.1 lies past the end and 999 lies before the start; each
  // gives the range message.
  Stake(u"1300.1", u"0", true);  // beyond the end
  Stake(u"999", u"0", true);     // before the start
  EXPECT_EQ(
      std::vector<CString>({u"计算结果:\r\n坐标x:3400000.0000\r\n坐标y:500234.5000\r\n\r\n是否将该坐标加入坐标点库？",
                            u"加桩计算错误，不在里程范围内！", u"加桩计算错误，不在里程范围内！"}),
      boxes.Texts());
  EXPECT_EQ("", Rows());
}

TEST_F(RoadStake, KeyAndComputedPointListsComeFromTheRoadExport) {
  MessageBoxRecorder boxes;
  CInputRoadLibraryNewLineElementDlg dlg;
  OpenR1(dlg);
  dui::RunModal(dlg, [&] {
    dui::ChooseRadio(&dlg, 1211, 1212, 1212);
    // Start, the two turns of the zero-length start and end lines, end.
    ASSERT_EQ(4, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"QD"), dlg.m_List.GetItemText(0, 1));
    EXPECT_EQ(CString(u"ZD"), dlg.m_List.GetItemText(3, 1));
    // The end station and east coordinate come out 0.0002 past 1300 and 500300.
    EXPECT_EQ(CString(u"1300.0002"), dlg.m_List.GetItemText(3, 2));
    EXPECT_EQ(CString(u"500300.0002"), dlg.m_List.GetItemText(3, 4));
    // The check states are set directly, then the click on 1213 delivers the notification that
    // switches the list.
    static_cast<CButton*>(dlg.GetDlgItem(1212))->SetCheck(BST_UNCHECKED);
    static_cast<CButton*>(dlg.GetDlgItem(1213))->SetCheck(BST_CHECKED);
    dui::Click(&dlg, 1213);
    EXPECT_TRUE(dlg.m_List.GetItemText(0, 4).IsEmpty());  // four columns
    // The first computed point is at 1020, 20 m along, so its y is 500020.
    EXPECT_EQ(CString(u"1020.0000"), dlg.m_List.GetItemText(0, 1));
    EXPECT_EQ(CString(u"500020.0000"), dlg.m_List.GetItemText(0, 3));
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(fs::exists(dir_ / "R1.LE.txt"));
}

TEST_F(RoadStake, RoadFileExportedFromTheExportMenu) {
  MessageBoxRecorder boxes;
  POINT at{};
  // Records where the menu opens, requires two items, and answers 32811.
  platform::SetPopupMenuRunner([&](CMenu& menu, POINT p, UINT, CWnd*) -> UINT {
    at = p;
    EXPECT_EQ(2, menu.GetMenuItemCount());
    return 32811;
  });
  CInputRoadLibraryNewLineElementDlg dlg;
  OpenR1(dlg);
  CRect button;
  dui::RunModal(dlg, [&] {
    dlg.m_btnExport.GetWindowRect(&button);
    dui::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& f) {
      f.m_strPath = u"\\Stake\\Out.RE";
      f.EndDialog(IDOK);
    });
    dui::Click(&dlg, 1024);
    dui::PumpUntil([&] { return boxes.Texts().size() == 1; });
    dui::Click(&dlg, IDCANCEL);
  });
  platform::SetPopupMenuRunner(nullptr);
  // The menu opens 6 pixels left of the button and 10 below it, in the screen coordinates
  // GetWindowRect gives.
  EXPECT_EQ(button.left - 6, at.x);
  EXPECT_EQ(button.bottom + 10, at.y);
  EXPECT_EQ(std::vector<CString>({u"线路文件保存成功！"}), boxes.Texts());
  CRoadDesign_Element back;
  ASSERT_EQ(1, back.LibraryFile_Read(u"\\Stake\\Out.RE"));
  EXPECT_EQ(4, back.Elements.GetSize());
}

TEST_F(RoadStake, PreviewFitsTheRoadAndZoomsAboutTheCentre) {
  // Both screen sizes run inside one test, so the default size is restored by hand at the end.
  for (auto screen : {std::make_pair(480, 640), std::make_pair(240, 320)}) {
    dui::UseScreen(screen.first, screen.second);
    CInputRoadLibraryNewLineElementDlg dlg;
    OpenR1(dlg);
    dui::RunModal(dlg, [&] {
      dui::OnNextDialog<CInputRoadMapDlg>([&](CInputRoadMapDlg& map) {
        EXPECT_EQ(1, map.m_nRefits);
        CRect client, window;
        map.GetClientRect(&client);
        map.m_RoadMap.GetWindowRect(&window);
        // The map control is 65 pixels shorter than the dialog's client area.
        EXPECT_EQ(client.Height() - 65, window.Height());
        // The road's middle lies at the middle of the view.
        CMapConvert& convert = map.m_RoadMap.m_pMapManage->m_MapConvert;
        CPoint middle;
        // The road's middle is 300 / 2 = 150 m east of the start: y 500150.
        convert.WorldToClient(xyhCoord{3400000.0, 500150.0, 0.0}, middle);
        CRect view;
        map.m_RoadMap.GetClientRect(&view);
        EXPECT_NEAR(view.Width() / 2.0, middle.x, 2.0);
        EXPECT_NEAR(view.Height() / 2.0, middle.y, 2.0);
        const double fitted = convert.GetScale();
        // Scale is world units per pixel: the road's 300.0002 m length with a 1.1 margin, spread
        // across the view's width.
        EXPECT_NEAR(300.0002 * 1.1 / view.Width(), fitted, 1e-9);
        // Zooming keeps the view's middle where it was.
        dui::Click(&map, 1010);
        EXPECT_LT(convert.GetScale(), fitted);
        dui::Click(&map, 1011);
        dui::Click(&map, 1011);
        EXPECT_GT(convert.GetScale(), fitted);
        convert.WorldToClient(xyhCoord{3400000.0, 500150.0, 0.0}, middle);
        EXPECT_NEAR(view.Width() / 2.0, middle.x, 2.0);
        EXPECT_NEAR(view.Height() / 2.0, middle.y, 2.0);
        // The refit after the zooms gives back the fitted scale.
        EXPECT_TRUE(dui::PumpUntil([&] { return map.m_nRefits == 2; }, 6000));
        EXPECT_NEAR(fitted, convert.GetScale(), fitted * 1e-9);
        dui::Pump(100);
        dui::SaveScreenshot(&map, "30205_" + std::to_string(screen.first));
        dui::Click(&map, IDCANCEL);
      });
      dui::Click(&dlg, 1118);
      dui::Click(&dlg, IDCANCEL);
    });
  }
  dui::UseScreen(480, 640);
}

TEST_F(RoadStake, CentreStakesExportedWithTheChosenInterval) {
  MessageBoxRecorder boxes;
  platform::SetPopupMenuRunner([](CMenu&, POINT, UINT, CWnd*) -> UINT { return 32812; });
  // The refused interval takes the focus back, and the number box then opens
  // its keyboard; the user closes it and types again.
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  CInputRoadLibraryNewLineElementDlg dlg;
  OpenR1(dlg);
  dui::RunModal(dlg, [&] {
    dui::OnNextDialog<CInputRoadLibraryNewExportDlg>([&](CInputRoadLibraryNewExportDlg& d) {
      // Zero refused; the side offset takes no part in centre stakes.
      dui::Type(&d, 1135, u"0");
      dui::Click(&d, IDOK);
      EXPECT_EQ(CString(u"间隔输入错误，请重新输入！"), boxes.Texts().back());
      dui::Type(&d, 1135, u"100");
      dui::Type(&d, 1045, u"5");
      dui::Click(&d, IDOK);
      dui::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& f) {
        f.m_strPath = u"\\Stake\\centre.dat";
        f.EndDialog(IDOK);
      });
    });
    dui::Click(&dlg, 1024);
    dui::PumpUntil([&] { return boxes.Texts().size() == 2; });
    dui::Click(&dlg, IDCANCEL);
  });
  platform::SetPopupMenuRunner(nullptr);
  EXPECT_EQ(std::vector<CString>({u"间隔输入错误，请重新输入！", u"坐标数据导出完毕！"}), boxes.Texts());
  std::ifstream in(dir_ / "centre.dat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Station 1100 = 1000 + 100, so y is 500100. No row at 3400005 shows that the 5 m offset was
  // left out.
  EXPECT_NE(std::string::npos, text.find(",3400000.0000,500100.0000,0.0000,1100.0000,")) << text;
  EXPECT_EQ(std::string::npos, text.find("3400005.0000")) << text;
}

// A cancelled run leaves mode 1 and interval 20 in place. The second run shows the edit filled
// from m_Interval, and OK stores radio 1133 as mode 0 along with 0.000001.
TEST(RoadExportDlg, CancelKeepsTheCallersValues) {
  dui::EnsureApp();
  MessageBoxRecorder boxes;
  CInputRoadLibraryNewExportDlg d;
  d.m_CalculateMode = 1;
  d.m_Interval = 20;
  dui::RunModal(d, [&] {
    dui::ChooseRadio(&d, 1133, 1134, 1133);
    dui::Type(&d, 1135, u"0.000001");
    dui::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(1, d.m_CalculateMode);
  EXPECT_EQ(20.0, d.m_Interval);
  dui::RunModal(d, [&] {
    EXPECT_DOUBLE_EQ(20.0, _tstof(dui::Text(&d, 1135)));
    dui::ChooseRadio(&d, 1133, 1134, 1133);
    dui::Type(&d, 1135, u"0.000001");
    dui::Click(&d, IDOK);
  });
  EXPECT_EQ(0, d.m_CalculateMode);
  EXPECT_EQ(0.000001, d.m_Interval);
  EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
