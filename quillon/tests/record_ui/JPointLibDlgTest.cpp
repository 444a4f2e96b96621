// The power-line J-stake library from ".SL" files written here: one line,
// two meeting lines, two separate lines and unnamed lines, and the chosen
// corner handed back with its neighbours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RecordUiSupport.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/Project.h"
#include "record/Work_Electric_J_Point_LibDlg.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

class JPointLibTest : public recui::RecordUiTest {
 protected:
  // Lines as "name,x0,y0,h0,x1,y1,h1,start chainage,start stake,end stake,".
  void Library(std::initializer_list<const char*> rows) {
    // Creates the data folder first because it may not exist yet under the host tree. The ofstream
    // truncates the file, so each call replaces the library written by the last one.
    std::filesystem::create_directories(Host("Proj/Data"));
    std::ofstream out(Host("Proj/Data/ElectricLineLibrary.SL"), std::ios::binary);
    for (const char* r : rows) out << r << "\r\n";
  }
  // Each corner becomes "name@code". In these cases the code is the chainage, shown with four
  // decimals.
  std::vector<std::string> Corners(CWork_Electric_J_Point_LibDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_Corners.GetSize(); ++i)
      out.push_back(d.m_Corners[i].Name.ToUtf8() + "@" + d.m_Corners[i].Code.ToUtf8());
    return out;
  }
  // Each list row becomes its first three columns joined by '|'.
  std::vector<std::string> Rows(CWork_Electric_J_Point_LibDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_List.GetItemCount(); ++i)
      out.push_back(d.m_List.GetItemText(i, 0).ToUtf8() + "|" + d.m_List.GetItemText(i, 1).ToUtf8() + "|" +
                    d.m_List.GetItemText(i, 2).ToUtf8());
    return out;
  }
  struct Shown {
    std::vector<std::string> corners, rows;
  };
  // Opens the dialog modally on the project's data path, reads its corners and rows while it is
  // up, then cancels, so each call reflects the file as last written.
  Shown Open() {
    Shown s;
    CWork_Electric_J_Point_LibDlg d;
    d.m_strFolder = frame_->m_Project.GetDataPath();
    uitest::RunModal(d, [&] {
      s.corners = Corners(d);
      s.rows = Rows(d);
      d.EndDialog(IDCANCEL);
    });
    return s;
  }
};

TEST_P(JPointLibTest, CornersOfTheRoute) {
  Library({"L1,0,0,0,100,0,0,0,J1,J2,"});
  Shown one = Open();
  // One line from chainage 0 and 100 long gives J1 at 0 and J2 at 100. It gives no list rows.
  EXPECT_EQ(one.corners, (std::vector<std::string>{"J1@0.0000", "J2@100.0000"}));
  EXPECT_TRUE(one.rows.empty());

  Library({"L1,0,0,0,100,0,0,0,J1,J2,", "L2,100,0,0,100,50,0,100,J2,J3,"});
  Shown meeting = Open();
  // L2 starts at L1's end, so J2 appears once. L2 is 50 long from chainage 100, which puts J3 at
  // 150. J2 is listed with its x and y.
  EXPECT_EQ(meeting.corners, (std::vector<std::string>{"J1@0.0000", "J2@100.0000", "J3@150.0000"}));
  EXPECT_EQ(meeting.rows, (std::vector<std::string>{"J2|100.0000|0.0000"}));

  Library({"L1,0,0,0,3,4,0,10,J1,J2,", "L2,3,4.5,0,6,8.5,0,20,,,"});
  Shown apart = Open();
  // L1 runs from (0,0) to (3,4), a length of 5 from chainage 10, so J2 sits at 15. L2 starts at
  // (3,4.5), not at L1's end, so the lines stay apart. L2 has no stake names, so its ends become
  // L2_S at 20 and L2_E at 25.
  EXPECT_EQ(apart.corners,
            (std::vector<std::string>{"J1@10.0000", "J2@15.0000", "L2_S@20.0000", "L2_E@25.0000"}));
  EXPECT_EQ(apart.rows, (std::vector<std::string>{"J2|3.0000|4.0000", "L2_S|3.0000|4.5000"}));

  Library({",0,0,0,1,0,0,0,,,"});
  // A line with no name and no stakes gives Start and End.
  EXPECT_EQ(Open().corners, (std::vector<std::string>{"Start@0.0000", "End@1.0000"}));
}

TEST_P(JPointLibTest, ComputeHandsBackTheCornerAndItsNeighbours) {
  // Three lines chained J1-J2-J3-J4 give two list rows, for J2 and J3.
  Library({"L1,0,0,0,100,0,0,0,J1,J2,", "L2,100,0,0,100,50,0,100,J2,J3,", "L3,100,50,0,0,50,0,150,J3,J4,"});
  MessageBoxRecorder boxes;
  CArray<SurveyCoord, const SurveyCoord&> result;
  uitest::OnNextDialog<CWork_Electric_J_Point_LibDlg>([&](CWork_Electric_J_Point_LibDlg& d) {
    ASSERT_EQ(d.m_List.GetItemCount(), 2);
    uitest::SaveScreenshot(&d, "j_point_lib_30362_" + recui::ScreenName(GetParam().first));
    // The first click on 1058 has no row selected, so it raises the only box, "请选择计算点！". The
    // second click, after selecting row 1, ends the dialog.
    uitest::Click(&d, 1058);
    d.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&d, 1058);
  });
  ASSERT_EQ(RunWorkElectricJPointLibDlg(result), IDOK);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"请选择计算点！"));
  // Selecting J3 returns it in the middle with its neighbours J2 and J4. J3's y is 50, from the
  // end of L2.
  ASSERT_EQ(result.GetSize(), 3);
  EXPECT_EQ(result[0].Name, CString(u"J2"));
  EXPECT_EQ(result[1].Name, CString(u"J3"));
  EXPECT_EQ(result[2].Name, CString(u"J4"));
  EXPECT_DOUBLE_EQ(result[1].Coord.y, 50.0);
}

INSTANTIATE_TEST_SUITE_P(Screens, JPointLibTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
