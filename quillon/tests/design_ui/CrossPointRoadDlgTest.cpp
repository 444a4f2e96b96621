// The intersection-point road dialog driven as a user does: points entered
// through the point dialog, filed as ".RP" and computed on OK (the road
// closing on its points), the list modes, the exports and the stake that is
// shown for review before it is stored.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "common/HelpDlg.h"
#include "common/SelectFileDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "design/InputRoadLibraryNewAddStakeDlg.h"
#include "design/InputRoadLibraryNewCrossPointAddDlg.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "design/InputRoadLibraryNewExportDlg.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "res/RoadDialogs.h"
#include "shell/MainFrame.h"

namespace {

using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

// Clears the selection on every row first, so that the button clicked next acts on exactly one
// row, then marks `row` both selected and focused.
void Select(CListCtrl& list, int row) {
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// One intersection point as the point dialog receives it. The four numbers after the coordinates
// are kept as text because they are typed into edit boxes unchanged.
struct Ip {
  const char16_t* name;
  double x, y;
  const char16_t *left, *radius, *right, *mileage;
};

// Answers the next point dialog: coordinates through 1000, then the numbers.
void AnswerIp(const Ip& p) {
  // Runs when the next point dialog opens. OK stays disabled, and control 1000 shows the prompt,
  // until the coordinates are set.
  dui::OnNextDialog<CInputRoadLibraryNewCrossPointAddDlg>([p](CInputRoadLibraryNewCrossPointAddDlg& d) {
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_EQ(CString(u"请设置交点坐标"), dui::Text(&d, 1000));
    // The point is answered before the click on 1000 that asks for it, so the answer is already
    // waiting when the pick runs.
    dui::AnswerPoint(p.name, p.x, p.y, 0.0);
    dui::Click(&d, 1000);
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    // The order follows the Ip fields: left spiral into 1123, radius into 1010, right spiral into
    // 1124, mileage into 1121.
    dui::Type(&d, 1123, p.left);
    dui::Type(&d, 1010, p.radius);
    dui::Type(&d, 1124, p.right);
    dui::Type(&d, 1121, p.mileage);
    dui::Click(&d, IDOK);
  });
}

// Three points: due east 400 m, then 45 degrees left to the north-east.
const Ip kRoad[] = {{u"JD0", 3400000.0, 500000.0, u"0", u"0", u"0", u"1000"},
                    {u"JD1", 3400000.0, 500400.0, u"40", u"300", u"40", u"0"},
                    {u"JD2", 3400300.0, 500700.0, u"0", u"0", u"0", u"0"}};

// The three points as a design named `name`, as the list would read it.
void ThreePointDesign(CRoadDesign_CrossPoint& design, const CString& name) {
  // Each point starts from InitializeRoadCrossPoint, so any field not set here keeps the design's
  // default. The texts go through _tstof, so JD0's "1000" becomes a start mileage of 1000.
  design.RoadName = name;
  for (const Ip& p : kRoad) {
    Road_CrossPoint c;
    design.InitializeRoadCrossPoint(c);
    c.Point.Name = p.name;
    c.Point.Coord = {p.x, p.y, 0.0};
    c.LeftSpiralLength = _tstof(p.left);
    c.Radius = _tstof(p.radius);
    c.RightSpiralLength = _tstof(p.right);
    c.Mileage = _tstof(p.mileage);
    design.CrossPoints.Add(c);
  }
}

// Perpendicular distance from P to the infinite line through A and B: the cross product of AP and
// AB divided by the length of AB. For example, P = (3400000.0001, 500200) against JD0–JD1 (dx 0,
// dy 400) gives |0.0001·400 − 200·0| / 400 = 0.0001. A and B must differ, which every kRoad leg
// does.
double DistanceToLine(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  return std::fabs((px - ax) * dy - (py - ay) * dx) / std::hypot(dx, dy);
}

// Each test in this suite runs once per screen size from INSTANTIATE_TEST_SUITE_P below, with its
// files under the CrossRoads data directory.
class CrossPointRoadDlg : public dui::SizedRoadTest {
 protected:
  CrossPointRoadDlg() : SizedRoadTest("CrossRoads") {}
  // A saved road of the three points, as the list hands it over.
  RoadLibraryItem Saved(const char* stem) {
    // Writes the three-point design to CrossRoads and expects LibraryFile_Save to return 1. The
    // returned item carries only FilePath, which is all SetRoadItem is handed here.
    CRoadDesign_CrossPoint design;
    ThreePointDesign(design, Name(stem));
    RoadLibraryItem item;
    item.FilePath = CString(u"\\CrossRoads\\") + Name(stem) + u".RP";
    EXPECT_EQ(1, design.LibraryFile_Save(item.FilePath));
    return item;
  }
};

TEST_P(CrossPointRoadDlg, NewRoadClosesOnItsPoints) {
  MessageBoxRecorder boxes;
  const CString name = Name("C");
  CInputRoadLibraryNewCrossPointDlg dlg;
  dlg.SetDataPath(u"\\CrossRoads");
  // The lambda drives the open dialog. Each point is answered and then added with 1062, so the
  // list fills in kRoad order.
  const INT_PTR r = dui::RunModal(dlg, [&] {
    for (const Ip& p : kRoad) {
      AnswerIp(p);
      dui::Click(&dlg, 1062);
    }
    // Row 1 is JD1: column 1 holds its name, column 3 its y, and column 5 its radius, each number
    // shown with four decimals.
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"JD1"), dlg.m_List.GetItemText(1, 1));
    EXPECT_EQ(CString(u"500400.0000"), dlg.m_List.GetItemText(1, 3));
    EXPECT_EQ(CString(u"300.0000"), dlg.m_List.GetItemText(1, 5));
    dui::SaveScreenshot(&dlg, "30199_points_" + Size());
    // The first OK has no name, so it gives the single refusal box and the dialog stays open. Only
    // the second OK closes it with IDOK.
    dui::Click(&dlg, IDOK);  // no name yet
    dui::Type(&dlg, 1006, name);
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<CString>({u"线名不能为空，请重新输入！"}), boxes.Texts());
  const RoadLibraryItem saved = dlg.GetRoadItem();
  EXPECT_EQ(CString(u"\\CrossRoads\\") + name + u".RP", saved.FilePath);
  // The start mileage of 1000 comes from JD0's typed mileage.
  EXPECT_DOUBLE_EQ(1000.0, saved.StartMileage);
  // The computed road starts on the first point, ends on the last, and its
  // tangents run on the lines between the points, within 0.1 mm.
  CRoadDesign road;
  // The computed road is read from the .RP path with ".TDFE" appended. LoadTDFEFile returns 1 on
  // success.
  ASSERT_EQ(1, road.LoadTDFEFile(saved.FilePath + u".TDFE"));
  const INT_PTR n = road.Elements.GetSize();
  ASSERT_GE(n, 6);
  EXPECT_NEAR(3400000.0, road.Elements[0].StartX, 1e-4);
  EXPECT_NEAR(500000.0, road.Elements[0].StartY, 1e-4);
  EXPECT_NEAR(3400300.0, road.Elements[n - 1].EndX, 1e-4);
  EXPECT_NEAR(500700.0, road.Elements[n - 1].EndY, 1e-4);
  // Elements of Type 2 are taken in order as the legs: the first must lie on JD0–JD1 and the
  // second on JD1–JD2, with both ends within 0.1 mm of the line. Element 0 is skipped by starting
  // at 1.
  int leg = 0;
  for (INT_PTR i = 1; i < n; ++i) {
    const CRoadElement& e = road.Elements[i];
    if (e.Type != 2) continue;
    const Ip& a = kRoad[leg];
    const Ip& b = kRoad[leg + 1];
    EXPECT_LE(DistanceToLine(e.StartX, e.StartY, a.x, a.y, b.x, b.y), 1e-4) << i;
    EXPECT_LE(DistanceToLine(e.EndX, e.EndY, a.x, a.y, b.x, b.y), 1e-4) << i;
    ++leg;
  }
  EXPECT_EQ(2, leg);
  // The road length is the last end mileage minus the start mileage of 1000.
  EXPECT_NEAR(road.Elements[n - 1].EndMileage - 1000.0, saved.Length, 1e-6);
}

TEST_P(CrossPointRoadDlg, EditingInsertionAndListModes) {
  MessageBoxRecorder boxes;
  CInputRoadLibraryNewCrossPointDlg dlg;
  dlg.SetDataPath(u"\\CrossRoads");
  const RoadLibraryItem item = Saved("L");
  ASSERT_EQ(1, dlg.SetRoadItem(item));
  dui::RunModal(dlg, [&] {
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    EXPECT_EQ(Name("L"), dui::Text(&dlg, 1006));
    // Edit: the point keeps its coordinates unless they are set again.
    Select(dlg.m_List, 1);
    dui::OnNextDialog<CInputRoadLibraryNewCrossPointAddDlg>([](CInputRoadLibraryNewCrossPointAddDlg& d) {
      EXPECT_EQ(CString(u"(3400000.0000, 500400.0000)"), dui::Text(&d, 1000));
      EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
      EXPECT_DOUBLE_EQ(300.0, _tstof(dui::Text(&d, 1010)));
      dui::Type(&d, 1010, u"250");
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1031);
    // Only the radius changed. Column 3 still holds JD1's y of 500400.
    EXPECT_EQ(CString(u"250.0000"), dlg.m_List.GetItemText(1, 5));
    EXPECT_EQ(CString(u"500400.0000"), dlg.m_List.GetItemText(1, 3));
    // Insert after the first row: numbered by the count, in order on refill.
    Select(dlg.m_List, 0);
    AnswerIp({u"X", 3400000.0, 500200.0, u"0", u"0", u"0", u"0"});
    dui::Click(&dlg, 1062);
    EXPECT_EQ(CString(u"4"), dlg.m_List.GetItemText(1, 0));
    EXPECT_EQ(CString(u"X"), dlg.m_List.GetItemText(1, 1));
    EXPECT_EQ(CString(u"2"), dlg.m_List.GetItemText(2, 0));
    dui::Click(&dlg, 1045);  // the new row is selected
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    // Switching to list mode 1211 refills the list and renumbers it in order, so JD1 is back at
    // row 1 with "2".
    dui::ChooseRadio(&dlg, 1211, 1212, 1211);
    EXPECT_EQ(CString(u"2"), dlg.m_List.GetItemText(1, 0));
    EXPECT_EQ(CString(u"JD1"), dlg.m_List.GetItemText(1, 1));
    // Key points and computed points come from the export beside the file.
    dui::ChooseRadio(&dlg, 1211, 1212, 1212);
    ASSERT_GT(dlg.m_List.GetItemCount(), 4);
    EXPECT_EQ(CString(u"3400000.0000"), dlg.m_List.GetItemText(0, 3));
    // In mode 1212, add, edit and delete are each refused with their own text. The recorder is
    // cleared before each click, so every click must give exactly one box.
    struct Refusal {
      int button;
      const char16_t* text;
    } const refusals[] = {{1062, u"在线路方式下增加数据"}, {1031, u"在线路方式下编辑数据"}, {1045, u"在线路方式下删除数据"}};
    Select(dlg.m_List, 0);
    for (const Refusal& f : refusals) {
      boxes.Clear();
      dui::Click(&dlg, f.button);
      EXPECT_EQ(std::vector<CString>({f.text}), boxes.Texts());
    }
    // ChooseRadio is only given the 1211–1212 range, so 1213 is switched by hand: 1212 is cleared,
    // 1213 is checked, and then 1213 is clicked so the dialog reacts.
    static_cast<CButton*>(dlg.GetDlgItem(1212))->SetCheck(BST_UNCHECKED);
    static_cast<CButton*>(dlg.GetDlgItem(1213))->SetCheck(BST_CHECKED);
    dui::Click(&dlg, 1213);
    ASSERT_GT(dlg.m_List.GetItemCount(), 10);
    // The first computed point lies at y 500020, which is 20 m along the first leg running east
    // from 500000.
    EXPECT_EQ(CString(u"500020.0000"), dlg.m_List.GetItemText(0, 3));
    boxes.Clear();
    dui::Click(&dlg, 1062);
    EXPECT_EQ(std::vector<CString>({u"在线路方式下增加数据"}), boxes.Texts());
    // Find returning 0 means the help text starts with this prefix.
    dui::OnNextDialog<CHelpDlg>([](CHelpDlg& h) {
      EXPECT_EQ(0, h.m_strHelpText.Find(u"交点法：\r\n    1. 起点和终点只输入北坐标和东坐标"));
      h.EndDialog(IDOK);
    });
    dui::Click(&dlg, 1019);
    dui::Click(&dlg, IDCANCEL);
  });
  // The export beside the road file that fed the list modes is still there after cancelling.
  EXPECT_TRUE(fs::exists(dir_ / ("L" + Size() + ".RP.txt")));
}

TEST_P(CrossPointRoadDlg, FewerThanThreePointsAndFailedWrite) {
  MessageBoxRecorder boxes;
  // A directory with the .RP name makes writing W's file fail.
  fs::create_directories(dir_ / ("W" + Size() + ".RP"));  // cannot be a file
  CInputRoadLibraryNewCrossPointDlg dlg;
  dlg.SetDataPath(u"\\CrossRoads");
  dui::RunModal(dlg, [&] {
    for (int i = 0; i < 2; ++i) {
      AnswerIp(kRoad[i]);
      dui::Click(&dlg, 1062);
    }
    // The file cannot be written: the road keeps no path, so that a new
    // name is saved under its own name.
    dui::Type(&dlg, 1006, Name("W"));
    // The failed write gives only the save-failure box. The point-count check is not reached.
    dui::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.GetRoadItem().FilePath.IsEmpty());
    // T's file is written before the points are counted, so T.RP exists even though this OK is
    // then refused for too few points and for the failed computation, and the dialog stays open.
    dui::Type(&dlg, 1006, Name("T"));
    dui::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(2, dlg.m_List.GetItemCount());
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"线路文件保存失败！", u"交点必须大于3个！", u"线路计算错误，请检查！"}),
            boxes.Texts());
  EXPECT_TRUE(fs::exists(dir_ / ("T" + Size() + ".RP")));
  // The design still holds just the two points that were entered.
  EXPECT_EQ(2, dlg.m_Design.CrossPoints.GetSize());
}

TEST_P(CrossPointRoadDlg, ExportMenuRoadFileAndSideStakes) {
  MessageBoxRecorder boxes;
  CInputRoadLibraryNewCrossPointDlg dlg;
  dlg.SetDataPath(u"\\CrossRoads");
  dlg.SetRoadItem(Saved("X"));
  std::vector<POINT> at;
  UINT next = ID_ROAD_CROSSPOINT_EXPORT_FILE;
  // Stands in for the popup menu. It records where the menu was shown, checks that the menu has
  // two items, and returns `next` as the chosen command.
  platform::SetPopupMenuRunner([&](CMenu& menu, POINT p, UINT, CWnd*) -> UINT {
    at.push_back(p);
    EXPECT_EQ(2, menu.GetMenuItemCount());
    return next;
  });
  CRect button;
  const std::string out = "X" + Size();
  const CString wout(std::u16string(out.begin(), out.end()));
  dui::RunModal(dlg, [&] {
    // The button's rectangle can only be read while the dialog window exists, so it is taken
    // inside the modal run.
    dlg.m_btnExport.GetWindowRect(&button);
    dui::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
      f.m_strPath = u"\\CrossRoads\\" + wout + u"_out.RP";
      f.EndDialog(IDOK);
    });
    dui::Click(&dlg, 1024);
    // The menu command runs asynchronously, so the test waits for its box before switching `next`.
    dui::PumpUntil([&] { return boxes.Texts().size() == 1; });
    next = ID_ROAD_CROSSPOINT_EXPORT_COORDINATES;
    dui::OnNextDialog<CInputRoadLibraryNewExportDlg>([&](CInputRoadLibraryNewExportDlg& d) {
      dui::Type(&d, 1135, u"50");
      dui::Type(&d, 1045, u"5");
      dui::Click(&d, IDOK);
      // Armed from inside this handler after the export dialog's OK, so it answers the file dialog
      // that follows the export dialog.
      dui::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
        f.m_strPath = u"\\CrossRoads\\" + wout + u"_side.dat";
        f.EndDialog(IDOK);
      });
    });
    dui::Click(&dlg, 1024);
    dui::PumpUntil([&] { return boxes.Texts().size() == 2; });
    dui::Click(&dlg, IDCANCEL);
  });
  platform::SetPopupMenuRunner(nullptr);
  ASSERT_EQ(2u, at.size());
  // The menu opens 6 px left of the export button and 10 px below it.
  EXPECT_EQ(button.left - 6, at[0].x);
  EXPECT_EQ(button.bottom + 10, at[0].y);
  EXPECT_EQ(std::vector<CString>({u"线路文件保存成功！", u"坐标数据导出完毕！"}), boxes.Texts());
  CRoadDesign_CrossPoint back;
  ASSERT_EQ(1, back.LibraryFile_Read(u"\\CrossRoads\\" + wout + u"_out.RP"));
  EXPECT_EQ(3, back.CrossPoints.GetSize());
  // Side stakes 5 m to the right of a road running east lie 5 m south.
  std::ifstream in(dir_ / (out + "_side.dat"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find(",3399995.0000,500100.0000,")) << text;
  // Only the side stake is written at station 1100; the centre-line point at the same place is
  // not.
  EXPECT_EQ(std::string::npos, text.find(",3400000.0000,500100.0000,")) << text;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrossPointRoadDlg,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

// The stake of an intersection-point road is shown for review first: what
// the user confirms there is stored; cancelling there stores nothing.
class CrossPointStake : public ::testing::Test {
 protected:
  // Each test starts from an empty CrossStake directory and a coordinate system with the CGCS2000
  // ellipsoid, a central meridian of 117 degrees in radians, a y offset of 500000 and a scale of
  // 1. It also gets a fresh point database, Proj.PD, and the three-point road saved as R1.
  void SetUp() override {
    dui::EnsureApp();
    dir_ = dui::DeviceRoot() / "CrossStake";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101};
    cs.ProjectPar.Type = 0;
    cs.ProjectPar.CentralMeridian = 117.0 * 0.017453292519943295;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    frame_.ApplyCoordinateSystemParameter(cs);
    ASSERT_TRUE(frame_.m_PointManage.Create(u"\\CrossStake\\Proj.PD", nullptr));
    CRoadDesign_CrossPoint design;
    ThreePointDesign(design, u"R1");
    ASSERT_EQ(1, design.LibraryFile_Save(u"\\CrossStake\\R1.RP"));
  }
  // Closes the point database that SetUp created.
  void TearDown() override { frame_.m_PointManage.Close(); }

  // 加桩 at station 1100 on R1; review answers the review dialog.
  void Stake(const std::function<void(CInputCoordinateLibNewDlg&)>& review) {
    // Opens the dialog on R1 and uses 1132 to open the add-stake dialog. The review handler is
    // armed before the stake's OK, so it answers the review dialog that OK opens.
    CInputRoadLibraryNewCrossPointDlg dlg;
    dlg.SetDataPath(u"\\CrossStake");
    RoadLibraryItem item;
    item.FilePath = u"\\CrossStake\\R1.RP";
    dlg.SetRoadItem(item);
    dui::RunModal(dlg, [&] {
      dui::OnNextDialog<CInputRoadLibraryNewAddStakeDlg>([&](CInputRoadLibraryNewAddStakeDlg& d) {
        dui::Type(&d, 1136, u"1100");
        dui::Type(&d, 1126, u"0");
        dui::OnNextDialog<CInputCoordinateLibNewDlg>(review);
        dui::Click(&d, IDOK);
      });
      dui::Click(&dlg, 1132);
      dui::Click(&dlg, IDCANCEL);
    });
  }
  // Lists every row of the Point table as one comma-separated line through python3's sqlite3
  // module. An empty string means no rows were stored.
  std::string Rows() {
    return platform::testing::RunCommand(
        "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
        "[print(*r, sep=',') for r in c.execute('SELECT NAME,CODE,PointType,CoordinateType,Height,North,East "
        "FROM Point')]\" '" +
        (dir_ / "Proj.PD").string() + "'");
  }
  CMainFrame frame_;
  fs::path dir_;
};

TEST_F(CrossPointStake, ReviewedBeforeItIsStored) {
  MessageBoxRecorder boxes;
  Stake([](CInputCoordinateLibNewDlg& d) {
    // The proposed name is the road name followed by the station with four decimals.
    EXPECT_EQ(CString(u"R1_1100.0000"), dui::Text(&d, 1006));
    d.EndDialog(IDCANCEL);
  });
  // Cancelling in review leaves the Point table empty.
  EXPECT_EQ("", Rows());
  // A calculated point: its types and coordinates fixed, its name free.
  Stake([](CInputCoordinateLibNewDlg& d) {
    // Station 1100 lies 100 m from the start at 1000 along the first leg, which runs east, so y is
    // 500100.
    EXPECT_DOUBLE_EQ(500100.0, _tstof(dui::Text(&d, 1210)));
    EXPECT_FALSE(d.GetDlgItem(1117)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(1036)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(1058)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(1006)->IsWindowEnabled());
    dui::Type(&d, 1006, u"K1+100");
    dui::Click(&d, IDOK);
  });
  EXPECT_EQ("K1+100,AddStake,4,0,0.0,3400000.0,500100.0\n", Rows());
  // Three boxes in all, and the last one reports the stored point.
  ASSERT_EQ(3u, boxes.Texts().size());
  EXPECT_EQ(CString(u"存入坐标点库成功！"), boxes.Texts()[2]);
}

}  // namespace
