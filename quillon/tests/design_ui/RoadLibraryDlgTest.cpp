// The road list driven as a user does: rows from "\RoadLibrary.SR", edit
// through the design dialogs, delete, design and point-list import with the
// overwrite question, and the stake commands of stakeout use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "common/SelectFileDlg.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "design/InputRoadLibraryNewElementAddDlg.h"
#include "design/InputRoadLibraryNewElementDlg.h"
#include "design/InputRoadLibraryNewLineElementDlg.h"
#include "res/RoadDialogs.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

// Binary mode keeps the \r\n pairs, so whole-file contents can be compared byte for byte.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A row of -1 leaves nothing selected, which is how the tests reach the no-selection branches.
void RoadLibraryDlgSelect(CListCtrl& list, int row) {
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  if (row >= 0) list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Handles the next file-selection dialog without user input: the path goes into m_strPath and the
// dialog ends with IDOK, so the caller goes on with that file.
void AnswerFile(const char16_t* path) {
  const CString p(path);
  dui::OnNextDialog<CSelectFileDlg>([p](CSelectFileDlg& f) {
    f.m_strPath = p;
    f.EndDialog(IDOK);
  });
}

class RoadLibraryDlg : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Each width gets its own folder, e.g. Roads480, emptied and rebuilt for every test so runs
  // never see each other's files. data_ names the same folder as a device path, \Roads480.
  void SetUp() override {
    dui::EnsureApp();
    dui::UseScreen(GetParam().first, GetParam().second);
    folder_ = "Roads" + std::to_string(GetParam().first);
    data_ = CString(u"\\") + CString(std::u16string(folder_.begin(), folder_.end()));
    dir_ = dui::DeviceRoot() / folder_;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // E1.LE holds the mileage 1000, a start point record and one line of length 100.
    std::ofstream(dir_ / "E1.LE", std::ios::binary)
        << "ROADNAME:E1,\r\nMILEAGE :1000.000,\r\n"
           "POINTELEMENT :1,0.0000,0.0000,0.0000,1000.0000,100.0000,90.00000000,\r\n"
           "LINEELEMENT :2,-1,-1.0000,-1.0000,100.0000,\r\n";
    const std::string le = "\\" + folder_ + "\\E1.LE", re = "\\" + folder_ + "\\Gone.RE";
    // Each library row is name, start mileage, length, file path and a trailing comma, ending in
    // \r\n. The Gone row names a .RE file that is never written.
    std::ofstream(dir_ / "RoadLibrary.SR", std::ios::binary)
        << "E1,1000.0000,100.0002," << le << ",\r\nGone,0.0000,50.0000," << re << ",\r\n";
  }
  void TearDown() override {
    // Dropping the popup runner keeps later tests from calling a lambda that captured this test's
    // locals by reference.
    platform::SetPopupMenuRunner(nullptr);
    dui::UseScreen(480, 640);
  }
  void Shot(CWnd* w, const std::string& name) { dui::SaveScreenshot(w, name + "_" + std::to_string(GetParam().first)); }

  std::string folder_;
  CString data_;
  fs::path dir_;
};

TEST_P(RoadLibraryDlg, ListsEditsDeletesAndWritesOnClose) {
  MessageBoxRecorder boxes;
  CInputRoadLibraryDlg dlg;
  dlg.SetDataPath(data_);
  const INT_PTR r = dui::RunModal(dlg, [&] {
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"E1"), dlg.m_List.GetItemText(0, 1));
    EXPECT_EQ(CString(u"1000.0000"), dlg.m_List.GetItemText(0, 2));
    // Lengths show with three decimals and an m. The Gone row shows the 50 from the library file
    // even though its design file does not exist.
    EXPECT_EQ(CString(u"50.000m"), dlg.m_List.GetItemText(1, 3));
    // Outside stakeout the stake button is hidden and close takes its place.
    EXPECT_FALSE(dlg.GetDlgItem(1013)->IsWindowVisible());
    CRect close, list;
    dlg.m_btnCancel.GetWindowRect(&close);
    dlg.m_List.GetWindowRect(&list);
    EXPECT_EQ(list.left, close.left);
    Shot(&dlg, "30196_list");

    // Editing the line-element road through its own dialog.
    RoadLibraryDlgSelect(dlg.m_List, 0);
    dui::OnNextDialog<CInputRoadLibraryNewLineElementDlg>([](CInputRoadLibraryNewLineElementDlg& d) {
      // The line-element dialog opened for E1 lists one row: its single line, not the start
      // record.
      EXPECT_EQ(1, d.m_List.GetItemCount());
      dui::Type(&d, 1007, u"2000");
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1031);
    // The new start mileage 2000 reaches the list, while the length stays 100.000m.
    EXPECT_EQ(CString(u"2000.0000"), dlg.m_List.GetItemText(0, 2));
    EXPECT_EQ(CString(u"100.000m"), dlg.m_List.GetItemText(0, 3));

    // One road goes without a question; the design file stays.
    RoadLibraryDlgSelect(dlg.m_List, 1);
    dui::Click(&dlg, 1045);
    EXPECT_EQ(1, dlg.m_List.GetItemCount());
    // Closing with Cancel still writes the library file, which now holds only E1 with the new
    // mileage. Its length keeps the file's 100.0002.
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  EXPECT_TRUE(boxes.Texts().empty());
  const std::string le = "\\" + folder_ + "\\E1.LE";
  EXPECT_EQ("E1,2000.0000,100.0002," + le + ",\r\n", ReadBytes(dir_ / "RoadLibrary.SR"));

  // Without a selection the whole list goes, after the question.
  CInputRoadLibraryDlg again;
  again.SetDataPath(data_);
  // Recorded answers are used in the order the questions come: the first delete-all is declined
  // and the second accepted.
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDOK);
  dui::RunModal(again, [&] {
    RoadLibraryDlgSelect(again.m_List, -1);
    // With nothing selected, 1045 asks before removing every row; when declined, the one row
    // stays.
    dui::Click(&again, 1045);
    EXPECT_EQ(1, again.m_List.GetItemCount());
    dui::Click(&again, 1045);
    EXPECT_EQ(0, again.m_List.GetItemCount());
    dui::Click(&again, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"确定删除所有线路?", u"确定删除所有线路?"}), boxes.Texts());
  // The emptied list is written as an empty file.
  EXPECT_EQ("", ReadBytes(dir_ / "RoadLibrary.SR"));
}

TEST_P(RoadLibraryDlg, PointListImportAsksBeforeReplacingADesign) {
  MessageBoxRecorder boxes;
  // Three header lines come first, then one row per point: S, JD1 and E.
  const std::string ip = "HDR\r\nHDR\r\nHDR\r\nS,0,0,0,0,0,1000\r\nJD1,100,100,0,200,0,0\r\nE,200,0,0,0,0,0\r\n";
  std::ofstream(dir_ / "ROUTE.IP", std::ios::binary) << ip;
  std::ofstream(dir_ / "ROUTE.RP", std::ios::binary) << "mine";
  std::ofstream(dir_ / "TWO.XY", std::ios::binary) << "S 0 0 1000\nE 100 0 0 0 0\n";
  const CString route = data_ + u"\\ROUTE.IP", two = data_ + u"\\TWO.XY";
  CInputRoadLibraryDlg dlg;
  dlg.SetDataPath(data_);
  boxes.Answer(IDCANCEL);  // keep ROUTE.RP
  boxes.Answer(IDOK);      // replace it
  dui::RunModal(dlg, [&] {
    AnswerFile(route);
    // ROUTE.RP already exists, so the import asks first; when declined, the existing file is left
    // as it was.
    dui::Click(&dlg, 1003);
    EXPECT_EQ("mine", ReadBytes(dir_ / "ROUTE.RP"));
    AnswerFile(route);
    // The converted design opens in the intersection-point dialog.
    int points = 0;
    dui::OnNextDialog<CInputRoadLibraryNewCrossPointDlg>([&](CInputRoadLibraryNewCrossPointDlg& d) {
      points = d.m_List.GetItemCount();
      dui::Click(&d, IDCANCEL);
    });
    // Accepted this time, the converted design opens in the intersection-point dialog with three
    // points. Cancelling there adds no row, so the list keeps its two.
    dui::Click(&dlg, 1003);
    EXPECT_EQ(3, points);
    EXPECT_EQ(2, dlg.m_List.GetItemCount());
    AnswerFile(two);
    // TWO.XY draws the import failure message with no overwrite question, and no TWO.RP is
    // written.
    dui::Click(&dlg, 1003);
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"文件已存在，是否覆盖?", u"文件已存在，是否覆盖?", u"导入文件失败！"}),
            boxes.Texts());
  EXPECT_EQ(CString(u"Prompt"), boxes.Shown()[0].caption);
  // The converted file is named for ROUTE.RP. Each point keeps its first three numbers, then gets
  // an empty field and a 0, then its last three. For example, JD1's 100,100,0,200,0,0 becomes
  // 100.0000,100.0000,0.0000,,0.0000,200.0000,0.0000,0.0000.
  EXPECT_EQ(
      "ROADNAME:ROUTE.RP,\r\n"
      "CROSSPT :S,0.0000,0.0000,0.0000,,0.0000,0.0000,0.0000,1000.0000,\r\n"
      "CROSSPT :JD1,100.0000,100.0000,0.0000,,0.0000,200.0000,0.0000,0.0000,\r\n"
      "CROSSPT :E,200.0000,0.0000,0.0000,,0.0000,0.0000,0.0000,0.0000,\r\n",
      ReadBytes(dir_ / "ROUTE.RP"));
  EXPECT_FALSE(fs::exists(dir_ / "TWO.RP"));
}

TEST_P(RoadLibraryDlg, StakeCommandsReturnTheRoadAndItsKind) {
  MessageBoxRecorder boxes;
  POINT at{};
  UINT command = 0;
  // Replaces the popup menu: it records where the menu was asked to appear, checks that it has
  // four items and returns whatever command the test has set.
  platform::SetPopupMenuRunner([&](CMenu& menu, POINT p, UINT, CWnd*) -> UINT {
    at = p;
    EXPECT_EQ(4, menu.GetMenuItemCount());
    return command;
  });
  CInputRoadLibraryDlg dlg;
  // ForStakeout is set before the dialog runs, and the dialog then shows 1013.
  dlg.ForStakeout = TRUE;
  dlg.SetDataPath(data_);
  CRect button;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    EXPECT_TRUE(dlg.GetDlgItem(1013)->IsWindowVisible());
    dlg.GetDlgItem(1044)->GetWindowRect(&button);
    Shot(&dlg, "30196_stakeout");
    // From here on the runner returns 32969, which the test expects to yield StakeKind 2.
    command = 32969;
    // The chosen command arrives posted, as from a real menu.
    RoadLibraryDlgSelect(dlg.m_List, -1);
    dui::Click(&dlg, 1013);
    // Waits for each posted command to be handled before changing the selection. No selection
    // draws the first message, and the Gone row, whose file is missing, draws the second.
    ASSERT_TRUE(dui::PumpUntil([&] { return boxes.Texts().size() == 1; }));
    RoadLibraryDlgSelect(dlg.m_List, 1);
    dui::Click(&dlg, 1013);
    ASSERT_TRUE(dui::PumpUntil([&] { return boxes.Texts().size() == 2; }));
    RoadLibraryDlgSelect(dlg.m_List, 0);
    dui::Click(&dlg, 1013);
    // Selecting E1 lets the command close the dialog with IDOK.
    dui::PumpUntil([&] { return !dlg.IsWindowVisible(); });
  });
  ASSERT_EQ(IDOK, r);
  // The menu is placed from the 1044 button's rectangle, 6 left of its left edge and 10 below its
  // bottom, even when opened from 1013.
  EXPECT_EQ(button.left - 6, at.x);
  EXPECT_EQ(button.bottom + 10, at.y);
  EXPECT_EQ(std::vector<CString>({u"没有选中，请重新选择！", u"选择的文件不存在，请重新选择！"}), boxes.Texts());
  EXPECT_EQ(2, dlg.StakeKind);
  EXPECT_EQ(CString(u"E1"), dlg.SelectedRoad.Name);
}

// Element and intersection-point designs imported into the list through
// their dialogs; a new road by elements from the 新建 menu; an edit whose
// build fails leaves the list's entry as it was.
TEST_P(RoadLibraryDlg, DesignsImportedNewAndFailedEditsThroughTheirDialogs) {
  MessageBoxRecorder boxes;
  // Both designs are built and saved in code before the dialog opens; LibraryFile_Save returns 1
  // when it succeeds.
  CRoadDesign_Element re;
  re.RoadName = u"RE1";
  re.StartMileage = 100.0;
  // Each element starts from InitializeRoadElement's defaults and overrides only type, length,
  // radius and azimuth.
  auto element = [&](int type, double length, double radius, double azimuth) {
    Road_Element e;
    re.InitializeRoadElement(e);
    e.Type = type;
    e.Length = length;
    e.Radius = radius;
    e.Azimuth = azimuth;
    re.Elements.Add(e);
  };
  // The elements are a start record, a line of 100, an arc of 50 with radius 200 and a line of
  // 100. That makes 250 in all, which the list shows as 250.000m.
  element(1, 0, 0, 0);
  element(2, 100, 0, 90);
  element(3, 50, 200, 0);
  element(2, 100, 0, 0);
  ASSERT_EQ(1, re.LibraryFile_Save(data_ + u"\\RE1.RE"));
  CRoadDesign_CrossPoint rp;
  rp.RoadName = u"RP1";
  const double points[][3] = {{0, 0, 0}, {0, 400, 300}, {300, 700, 0}};
  for (const auto& p : points) {
    Road_CrossPoint c;
    rp.InitializeRoadCrossPoint(c);
    c.Point.Coord = {p[0], p[1], 0.0};
    c.Radius = p[2];
    rp.CrossPoints.Add(c);
  }
  // Only the first point's Mileage is set; it becomes the road's start mileage, shown as 2000.0000
  // in the list.
  rp.CrossPoints[0].Mileage = 2000.0;
  ASSERT_EQ(1, rp.LibraryFile_Save(data_ + u"\\RP1.RP"));
  UINT command = 0;
  platform::SetPopupMenuRunner([&](CMenu&, POINT, UINT, CWnd*) -> UINT { return command; });
  CInputRoadLibraryDlg dlg;
  dlg.SetDataPath(data_);
  dui::RunModal(dlg, [&] {
    AnswerFile(data_ + u"\\RE1.RE");
    // The element dialog lists all four records of RE1, start record included, and OK adds RE1 as
    // the third row.
    dui::OnNextDialog<CInputRoadLibraryNewElementDlg>([](CInputRoadLibraryNewElementDlg& d) {
      EXPECT_EQ(4, d.m_List.GetItemCount());
      EXPECT_EQ(CString(u"RE1"), dui::Text(&d, 1006));
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1003);
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"RE1"), dlg.m_List.GetItemText(2, 1));
    EXPECT_EQ(CString(u"100.0000"), dlg.m_List.GetItemText(2, 2));
    EXPECT_EQ(CString(u"250.000m"), dlg.m_List.GetItemText(2, 3));
    AnswerFile(data_ + u"\\RP1.RP");
    dui::OnNextDialog<CInputRoadLibraryNewCrossPointDlg>([](CInputRoadLibraryNewCrossPointDlg& d) {
      EXPECT_EQ(3, d.m_List.GetItemCount());
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1003);
    ASSERT_EQ(4, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"RP1"), dlg.m_List.GetItemText(3, 1));
    EXPECT_EQ(CString(u"2000.0000"), dlg.m_List.GetItemText(3, 2));
    // A new road by elements, cancelled: the list stays.
    command = ID_ROAD_NEW_ELEMENT;
    bool opened = false;
    dui::OnNextDialog<CInputRoadLibraryNewElementDlg>([&](CInputRoadLibraryNewElementDlg& d) {
      opened = d.m_List.GetItemCount() == 0;
      dui::Click(&d, IDCANCEL);
    });
    dui::Click(&dlg, 1044);
    ASSERT_TRUE(dui::PumpUntil([&] { return opened; }));
    EXPECT_EQ(4, dlg.m_List.GetItemCount());
    // The curve edited to radius 0: the build fails, the entry stays.
    RoadLibraryDlgSelect(dlg.m_List, 2);
    // The handlers nest: the curve dialog's handler is queued inside the element dialog's handler,
    // before that dialog's 1031 click. Row 2 there is the radius-200 arc. 0 is typed into 1010,
    // and OK in the element dialog then draws the computation message and leaves it open.
    dui::OnNextDialog<CInputRoadLibraryNewElementDlg>([](CInputRoadLibraryNewElementDlg& d) {
      RoadLibraryDlgSelect(d.m_List, 2);
      dui::OnNextDialog<CInputRoadLibraryNewElementAddCurveDlg>([](CInputRoadLibraryNewElementAddCurveDlg& c) {
        dui::Type(&c, 1010, u"0");
        dui::Click(&c, IDOK);
      });
      dui::Click(&d, 1031);
      dui::Click(&d, IDOK);
      EXPECT_TRUE(d.IsWindowVisible());
      dui::Click(&d, IDCANCEL);
    });
    dui::Click(&dlg, 1031);
    // The cancelled edit leaves row 2 at its old 250.000m.
    EXPECT_EQ(CString(u"250.000m"), dlg.m_List.GetItemText(2, 3));
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"线路计算错误，请检查！"}), boxes.Texts());
  const std::string list = ReadBytes(dir_ / "RoadLibrary.SR");
  // The file stores four decimals for the length that the list shows as 250.000m. Importing each
  // design also wrote its .TDFE file.
  EXPECT_NE(std::string::npos, list.find("RE1,100.0000,250.0000,\\" + folder_ + "\\RE1.RE,\r\n")) << list;
  EXPECT_NE(std::string::npos, list.find("RP1,2000.0000,")) << list;
  EXPECT_TRUE(fs::exists(dir_ / "RE1.RE.TDFE"));
  EXPECT_TRUE(fs::exists(dir_ / "RP1.RP.TDFE"));
}

// Test instances are named by screen width, 480 and 240.
INSTANTIATE_TEST_SUITE_P(Sizes, RoadLibraryDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
