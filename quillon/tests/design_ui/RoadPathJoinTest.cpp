// A road made new from the list is filed in the project's data folder, whose
// path ends in a backslash as the project gives it: the list file and the
// 完整路径 column hold the folder and the name joined by one backslash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/InputRoadLibraryNewCrossPointAddDlg.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/RoadDialogs.h"

namespace {

using platform::testing::MessageBoxRecorder;

// One intersection point of the test road: its name, its grid coordinates, and its radius as the
// text typed into the add dialog.
struct JoinIp {
  const char16_t* name;
  double x, y;
  const char16_t* radius;
};
// Three points A, B and C. Only the middle one, B, has a radius (300); both ends are 0.
const JoinIp kJoinRoad[] = {
    {u"A", 3400000.0, 500000.0, u"0"}, {u"B", 3400000.0, 500400.0, u"300"}, {u"C", 3400300.0, 500700.0, u"0"}};

// Queues the answers for the next add-point dialog: the point through AnswerPoint, a click on
// 1000, the radius typed into 1010, then OK. The point is captured by value because the handler
// runs after this function has returned.
void AnswerJoinIp(const JoinIp& p) {
  dui::OnNextDialog<CInputRoadLibraryNewCrossPointAddDlg>([p](CInputRoadLibraryNewCrossPointAddDlg& d) {
    dui::AnswerPoint(p.name, p.x, p.y, 0.0);
    dui::Click(&d, 1000);
    dui::Type(&d, 1010, p.radius);
    dui::Click(&d, IDOK);
  });
}

// Reads the file as raw bytes so its \r\n line ends reach the comparisons. A missing file reads as
// an empty string, which then fails the find in the test.
std::string RoadJoinReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RoadPathJoin : public dui::SizedRoadTest {
 protected:
  RoadPathJoin() : SizedRoadTest("RoadJoin") {}
  // The popup runner is process-wide, so it is cleared here; otherwise a later test would still
  // get the new-road answer.
  void TearDown() override {
    platform::SetPopupMenuRunner(nullptr);
    SizedRoadTest::TearDown();
  }
};

TEST_P(RoadPathJoin, ANewRoadsPathJoinsFolderAndNameOnce) {
  // The size-specific folder is emptied first, so a list file left by an earlier run cannot
  // satisfy the checks.
  const std::filesystem::path data = dir_ / ("Data" + Size());
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // The folder keeps its trailing backslash, e.g. "\RoadJoin\Data480\", so the expected path is
  // that folder, the name and ".RP" with exactly one separator between folder and name.
  const CString folder = CString(u"\\RoadJoin\\Data") + CString::FromUtf8(Size()) + u"\\";
  const CString name = Name("r");
  const CString expected = folder + name + u".RP";

  // Every popup menu in this test answers ID_ROAD_NEW_CROSSPOINT.
  platform::SetPopupMenuRunner([](CMenu&, POINT, UINT, CWnd*) -> UINT { return ID_ROAD_NEW_CROSSPOINT; });
  MessageBoxRecorder boxes;
  CInputRoadLibraryDlg dlg;
  dlg.SetDataPath(folder);
  const INT_PTR r = dui::RunModal(dlg, [&] {
    dui::OnNextDialog<CInputRoadLibraryNewCrossPointDlg>([&](CInputRoadLibraryNewCrossPointDlg& d) {
      for (const JoinIp& p : kJoinRoad) {
        AnswerJoinIp(p);
        dui::Click(&d, 1062);
      }
      dui::Type(&d, 1006, name);
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1044);
    ASSERT_TRUE(dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == 1; }));
    EXPECT_EQ(expected, dlg.m_List.GetItemText(0, 4));
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  EXPECT_TRUE(boxes.Texts().empty());
  const std::string list = RoadJoinReadBytes(data / "RoadLibrary.SR");
  EXPECT_NE(list.find("," + expected.ToAnsi() + ",\r\n"), std::string::npos) << list;
  // A doubled backslash anywhere in the list file would mean a second separator was added after
  // the folder's own.
  EXPECT_EQ(list.find("\\\\"), std::string::npos) << list;
  EXPECT_TRUE(std::filesystem::exists(data / (name.ToUtf8() + ".RP")));
}

INSTANTIATE_TEST_SUITE_P(Screens, RoadPathJoin, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
