// The point-to-point tools driven as a user does, at both screen sizes:
// points through the point entry dialog, "计算" enabled with the last one,
// the result texts, and computed points stored in the frame's data file
// (read back with Python's sqlite3). Spatial distances against PROJ's
// cs2cs and GeographicLib's CartConvert.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "ToolTestSupport.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolCalculateDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateDirectionPointDlg.h"
#include "stakeout/tools/ToolCalculateInterSpaceDistanceDlg.h"
#include "stakeout/tools/ToolCalculateIntersectPointDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using tooltest::Numbers;

// One point as typed into the point entry dialog; whether a, b and c are plane or geodetic values
// depends on the tool and its mode.
struct Pt {
  const char16_t* name;
  double a, b, c;  // x, y, h or latitude, longitude, height
};

// With ok = false the entry dialog is cancelled, so the tool keeps whatever point it had before.
void EnterPoint(CWnd* tool, int button, const Pt& p, bool ok = true) {
  tooltest::EnterPoint(tool, button, p.name, p.a, p.b, p.c, ok);
}

bool Enabled(CWnd* tool, int id) { return tool->GetDlgItem(id)->IsWindowEnabled(); }

CString Text(CWnd* tool, int id) {
  CString s;
  tool->GetDlgItem(id)->GetWindowText(s);
  return s;
}

class ToolDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Each case runs at one of the two instantiated screen sizes, width first; tag_ keeps the width
  // for screenshot names.
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    tag_ = std::to_string(GetParam().first);
  }
  // Puts the screen back to 480 by 640 after each case so the smaller size does not carry over to
  // later tests.
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string tag_;
};

TEST_P(ToolDialogs, InverseAzimuthsAndDistances) {
  // Start A is the origin with x north and y east. Due north comes out as 360, not 0, and so does
  // the zero-length case. NE gives 50 m and atan2(40, 30) = 53.130102°, shown packed as
  // 53°07'48.368475", i.e. 53.0748368475. Height difference is end minus start.
  const struct {
    Pt end;
    const char* text;
  } cases[] = {
      {{u"N", 100, 0, 5}, "平面距离:100.000m\r\n方位角度:360.0000000000\r\n高 程 差:5.000m"},
      {{u"E", 0, 100, 0}, "平面距离:100.000m\r\n方位角度:90.0000000000\r\n高 程 差:0.000m"},
      {{u"S", -100, 0, 0}, "平面距离:100.000m\r\n方位角度:180.0000000000\r\n高 程 差:0.000m"},
      {{u"W", 0, -100, -1}, "平面距离:100.000m\r\n方位角度:270.0000000000\r\n高 程 差:-1.000m"},
      {{u"Same", 0, 0, 0}, "平面距离:0.000m\r\n方位角度:360.0000000000\r\n高 程 差:0.000m"},
      {{u"NE", 30, 40, 0}, "平面距离:50.000m\r\n方位角度:53.0748368475\r\n高 程 差:0.000m"},
  };
  MessageBoxRecorder boxes;
  CToolCalculateDirectionDistanceDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
    EXPECT_FALSE(Enabled(&dlg, IDOK));
    EnterPoint(&dlg, 1114, {u"A", 0, 0, 0}, false);  // cancelled: nothing changes
    EXPECT_EQ(CString(u"请设置"), Text(&dlg, 1114));
    // After a confirmed entry the button text shows the point's first two values to four decimals.
    EnterPoint(&dlg, 1114, {u"A", 0, 0, 0});
    EXPECT_EQ(CString(u"(0.0000, 0.0000)"), Text(&dlg, 1114));
    // With only the start point set, OK stays disabled; setting each end point below enables it.
    EXPECT_FALSE(Enabled(&dlg, IDOK));
    for (const auto& c : cases) {
      EnterPoint(&dlg, 1115, c.end);
      EXPECT_TRUE(Enabled(&dlg, IDOK));
      uitest::Click(&dlg, IDOK);
    }
    uitest::SaveScreenshot(&dlg, "30134_" + tag_);
    uitest::Click(&dlg, IDCANCEL);
  });
  // Each click gives exactly one information box captioned Prompt, in the order of the cases.
  ASSERT_EQ(std::size(cases), boxes.Texts().size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(CString::FromUtf8(std::string("计算结果:\r\n") + cases[i].text), boxes.Texts()[i]) << i;
    EXPECT_EQ(CString(u"Prompt"), boxes.Shown()[i].caption);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.Shown()[i].type);
  }
}

TEST_P(ToolDialogs, SlopeAndSpatialDistance) {
  MessageBoxRecorder boxes;
  CToolCalculateInterSpaceDistanceDlg slope;
  // Plane mode takes the points as x, y, h: A to B is 50 m across with a 2 m rise, and 2 / 50
  // gives 4.000%.
  slope.SetPlaneMode(TRUE);
  uitest::RunModal(slope, [&] {
    EnterPoint(&slope, 1114, {u"A", 0, 0, 10});
    EnterPoint(&slope, 1115, {u"B", 30, 40, 12});
    uitest::Click(&slope, IDOK);
    // C lies √(0.006² + 0.008²) = 0.01 m from A, and its 40 m rise is reported as 0.000%, not as a
    // slope.
    EnterPoint(&slope, 1115, {u"C", 0.006, 0.008, 50});  // closer than 1 cm
    uitest::Click(&slope, IDOK);
    uitest::Click(&slope, IDCANCEL);
  });
  // Without SetPlaneMode the points are latitude, longitude and height. The start button shows
  // them packed as d.mmss, so 30.5° appears as 30.3000000000 and 114.25° as 114.1500000000.
  CToolCalculateInterSpaceDistanceDlg space;
  uitest::RunModal(space, [&] {
    EnterPoint(&space, 1114, {u"P", 30.5, 114.25, 20});
    EXPECT_EQ(CString(u"(30.3000000000, 114.1500000000)"), Text(&space, 1114));
    EnterPoint(&space, 1115, {u"Q", 30.5, 114.25, 120});
    // The same position 100 m higher gives a spatial distance of exactly 100.000 m.
    uitest::Click(&space, IDOK);
    uitest::SaveScreenshot(&space, "30143_" + tag_);
    uitest::Click(&space, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>(
                {u"计算结果:\r\n坡度比为:4.000%", u"计算结果:\r\n坡度比为:0.000%", u"计算结果:\r\n空间距离:100.000m"}),
            boxes.Texts());
}

// Two geodetic points far apart against PROJ's and GeographicLib's
// earth-centred coordinates.
TEST(ToolSpatialDistance, AgreesWithProjAndGeographicLib) {
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is missing (proj-bin)";
  ASSERT_TRUE(platform::testing::HaveProgram("CartConvert")) << "GeographicLib's CartConvert is missing";
  uitest::EnsureApp();
  const Pt a{u"P", 30.5, 114.25, 20.0}, b{u"Q", 31.25, 115.125, 2500.0};
  MessageBoxRecorder boxes;
  CToolCalculateInterSpaceDistanceDlg space;
  uitest::RunModal(space, [&] {
    EnterPoint(&space, 1114, a);
    EnterPoint(&space, 1115, b);
    uitest::Click(&space, IDOK);
    uitest::Click(&space, IDCANCEL);
  });
  ASSERT_EQ(1u, boxes.Texts().size());
  const std::string shown = boxes.Texts()[0].ToUtf8();
  // Reads the distance after its label; the box shows three decimals, and the 0.0006 below allows
  // for that rounding with a little to spare.
  const double ours = std::stod(shown.substr(shown.find("空间距离:") + std::string("空间距离:").size()));
  // Each command prints two earth-centred X Y Z triples; the result is their straight-line
  // distance. It returns -1, which fails the comparison, when fewer than six numbers come back.
  auto distance = [&](const std::string& command) {
    const auto v = Numbers(platform::testing::RunCommand(command));
    if (v.size() < 6) return -1.0;
    return std::sqrt(std::pow(v[0] - v[3], 2) + std::pow(v[1] - v[4], 2) + std::pow(v[2] - v[5], 2));
  };
  char input[200];
  // cs2cs takes longitude first, so b (longitude) comes before a (latitude); CartConvert below
  // takes latitude first.
  std::snprintf(input, sizeof input, "printf '%.10f %.10f %.4f\\n%.10f %.10f %.4f\\n'", a.b, a.a, a.c, b.b, b.a, b.c);
  // tr joins the two output lines so both triples are read as one list; both tools work on the
  // WGS84 ellipsoid.
  const double proj = distance(std::string(input) +
                               " | cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=geocent "
                               "+ellps=WGS84 | tr '\\n' ' '");
  std::snprintf(input, sizeof input, "printf '%.10f %.10f %.4f\\n%.10f %.10f %.4f\\n'", a.a, a.b, a.c, b.a, b.b, b.c);
  const double geographic = distance(std::string(input) + " | CartConvert -p 6 | tr '\\n' ' '");
  EXPECT_NEAR(proj, ours, 0.0006);
  EXPECT_NEAR(geographic, ours, 0.0006);
}

class ToolStore : public tooltest::FrameWithDataFile {
 protected:
  ToolStore() : FrameWithDataFile("Tools") {}
  // Rounding to four decimals in the query makes the rows comparable as plain text, e.g.
  // 3401070.0909.
  std::string Rows() {
    return FrameWithDataFile::Rows("NAME,CODE,PointType,CoordinateType,round(North,4),round(East,4),round(Height,4)");
  }
};

TEST_F(ToolStore, DirectionPointOfferedAndStoredTwice) {
  MessageBoxRecorder boxes;
  CToolCalculateDirectionPointDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(Enabled(&dlg, IDOK));
    // 45.3000 is 45°30' packed, i.e. 45.5°. With distance 100 the point lies at 3401000 + 100·cos
    // 45.5° = 3401070.0909 and 502000 + 100·sin 45.5° = 502071.325.
    dlg.GetDlgItem(1345)->SetWindowText(u"45.3000");
    dlg.GetDlgItem(1312)->SetWindowText(u"100");
    // The 2 typed here shows up as the rise from K1's height 10 to the result's 12.
    dlg.GetDlgItem(1153)->SetWindowText(u"2");
    EnterPoint(&dlg, 1114, {u"K1", 3401000, 502000, 10});
    EXPECT_TRUE(Enabled(&dlg, IDOK));
    // The first two questions are accepted and store the same row twice. The boxes run question,
    // success, question, success, then the declined question: five in all.
    uitest::Click(&dlg, IDOK);
    uitest::Click(&dlg, IDOK);
    boxes.Answer(IDCANCEL);  // the third time the question is declined
    uitest::Click(&dlg, IDOK);
    uitest::SaveScreenshot(&dlg, "30130");
    uitest::Click(&dlg, IDCANCEL);
  });
  const double x = 3401000 + 100 * std::cos(45.5 * M_PI / 180), y = 502000 + 100 * std::sin(45.5 * M_PI / 180);
  CString question;
  question.Format(u"计算结果:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n坐标h:12.0000\r\n\r\n是否将该坐标加入坐标点库？", x, y);
  ASSERT_EQ(5u, boxes.Texts().size());
  EXPECT_EQ(question, boxes.Texts()[0]);
  EXPECT_EQ(CString(u"存入坐标点库成功！"), boxes.Texts()[1]);
  const std::string row = "K1_DirectionPt,DirectionPoint,4,0,3401070.0909,502071.325,12.0\n";
  EXPECT_EQ(row + row, Rows());
}

TEST_F(ToolStore, PointIsReviewedWithItsTypesAndCoordinatesFixedBeforeStoring) {
  reviews_.reset();  // this test answers the review itself
  MessageBoxRecorder boxes;
  CToolCalculateDirectionPointDlg dlg;
  bool fixed = false;
  CString type;
  uitest::RunModal(dlg, [&] {
    dlg.GetDlgItem(1345)->SetWindowText(u"45.3000");
    dlg.GetDlgItem(1312)->SetWindowText(u"100");
    EnterPoint(&dlg, 1114, {u"K1", 3401000, 502000, 10});
    // The first review is cancelled and nothing is stored. The second checks that 1057, 1058,
    // 1117, 1210 and 1036 are disabled while 1006 stays editable, then stores the point under the
    // name typed there.
    uitest::OnNextDialog<CInputCoordinateLibNewDlg>([](CInputCoordinateLibNewDlg& review) { review.EndDialog(IDCANCEL); });
    uitest::Click(&dlg, IDOK);  // cancelled in the review: nothing stored
    uitest::OnNextDialog<CInputCoordinateLibNewDlg>([&](CInputCoordinateLibNewDlg& review) {
      fixed = !Enabled(&review, 1057) && !Enabled(&review, 1058) && !Enabled(&review, 1117) &&
              !Enabled(&review, 1210) && !Enabled(&review, 1036) && Enabled(&review, 1006);
      type = uitest::ComboText(&review, 1058);
      review.GetDlgItem(1006)->SetWindowText(u"Renamed");
      uitest::Click(&review, IDOK);
    });
    uitest::Click(&dlg, IDOK);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(fixed);
  EXPECT_EQ(type, u"计算点");
  // Height is 10.0 here, not 12, since 1153 is left untouched in this test.
  EXPECT_EQ("Renamed,DirectionPoint,4,0,3401070.0909,502071.325,10.0\n", Rows());
}

TEST_F(ToolStore, IntersectionStoredAtHeightZeroAndParallelLinesRefused) {
  MessageBoxRecorder boxes;
  CToolCalculateIntersectPointDlg dlg;
  uitest::RunModal(dlg, [&] {
    EnterPoint(&dlg, 1116, {u"L1", 3400000, 500000, 7});
    EnterPoint(&dlg, 1117, {u"L1b", 3400010, 500005, 7});
    EnterPoint(&dlg, 1002, {u"L2", 3400003, 499996, 7});
    // OK stays disabled until all four points are set.
    EXPECT_FALSE(Enabled(&dlg, IDOK));
    EnterPoint(&dlg, 1003, {u"L2b", 3400003, 500009, 7});
    EXPECT_TRUE(Enabled(&dlg, IDOK));
    uitest::Click(&dlg, IDOK);
    EnterPoint(&dlg, 1003, {u"L2c", 3400013, 500001, 7});  // parallel to line 1
    uitest::Click(&dlg, IDOK);
    uitest::SaveScreenshot(&dlg, "30139");
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(3u, boxes.Texts().size());
  EXPECT_EQ(
      CString(
          u"计算结果:\r\n坐标x:3400003.0000\r\n坐标y:500001.5000\r\n坐标h:0.0000\r\n\r\n是否将该坐标加入坐标点库？"),
      boxes.Texts()[0]);
  EXPECT_EQ(CString(u"这两条直线没有交点，请检查!"), boxes.Texts()[2]);
  EXPECT_EQ(CString(u"Warning"), boxes.Shown()[2].caption);
  // The stored height is 0 although every entered point has height 7.
  EXPECT_EQ("L1_IntersectPt,IntersectPoint,4,0,3400003.0,500001.5,0.0\n", Rows());
}

TEST(ToolStoreWithoutDataFile, ReportsTheFailedStore) {
  uitest::EnsureApp();
  tooltest::ReviewAnswers reviews;
  // With no data file open the store fails: the question box is answered, and the second box
  // reports the failure.
  CMainFrame frame;  // no data file open
  MessageBoxRecorder boxes;
  CToolCalculateDirectionPointDlg dlg;
  uitest::RunModal(dlg, [&] {
    EnterPoint(&dlg, 1114, {u"K", 3400000, 500000, 0});
    uitest::Click(&dlg, IDOK);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(2u, boxes.Texts().size());
  EXPECT_EQ(CString(u"存入坐标点库失败！"), boxes.Texts()[1]);
}

// Test names get the screen width, 480 or 240, the same value as tag_.
INSTANTIATE_TEST_SUITE_P(Sizes, ToolDialogs, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
