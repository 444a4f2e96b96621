// The refresh command (32868) as the user meets it: its guards and
// question, the survey points' new grid against cs2cs, and a refused row
// that is reported instead of "done".
#include <gtest/gtest.h>

#include "RefreshSupport.h"
#include "geodesy_support/Peers.h"
#include "project/PointManage.h"
#include "project/Project.h"

namespace {

using platform::testing::MessageBoxRecorder;
using refreshtest::GaussProj;
using refreshtest::GaussSystem;

// Command ID sent through OnFrameCommand and OnUpdateFrameCommand; the first test asserts it
// equals ID_REFRESH_DATA, so a renumbered resource fails there instead of silently testing another
// command.
constexpr UINT kRefresh = 32868;

class RefreshCommandTest : public refreshtest::RefreshFrameTest {
 protected:
  // Creates the project inside the fixture's temporary directory; a failed ASSERT here only
  // returns from this helper, so the calling test keeps running.
  void OpenProject() {
    ProjectInfo info;
    info.Name = u"Refresh";
    ASSERT_TRUE(frame_->m_Project.Create(CString::FromUtf8(dir_.path().string()), info));
  }
  // Each call bumps serial_ first, so names run C1, C2, … and North differs per point, e.g. the
  // third point is C3 with North 3370003. The returned value is later used as the row ID in SQL
  // queries.
  int Add(int type, int coordinateType, double lat, double lon) {
    PointData p;
    p.PointType = type;
    p.CoordinateType = coordinateType;
    p.NAME.Format(u"C%d", ++serial_);
    p.Latitude = lat, p.Longitude = lon, p.Altitude = 30.0;
    p.North = 3370000.0 + serial_, p.East = 510000.0, p.Height = 30.0;
    return AddPoint(p);
  }
  // Reads the command's enabled state the way the menu would, through a fresh CCmdUI carrying only
  // the command ID.
  BOOL Enabled() {
    CCmdUI ui;
    ui.m_nID = kRefresh;
    frame_->OnUpdateFrameCommand(&ui);
    return ui.m_bEnabled;
  }
  int serial_ = 0;
};

struct Box {
  const char16_t* text;
  const char16_t* caption;
  UINT type;
};

// Boxes must match in count, order, text, caption and style; the size ASSERT stops the test before
// the loop could index past what was shown.
void ExpectBoxes(const MessageBoxRecorder& boxes, std::initializer_list<Box> want) {
  ASSERT_EQ(boxes.Shown().size(), want.size());
  size_t i = 0;
  for (const Box& b : want) {
    EXPECT_EQ(boxes.Shown()[i].text, CString(b.text)) << i;
    EXPECT_EQ(boxes.Shown()[i].caption, CString(b.caption)) << i;
    EXPECT_EQ(boxes.Shown()[i].type, b.type) << i;
    ++i;
  }
}

// The overwrite question comes before any work; every refresh that passes the guards shows it
// first.
constexpr Box kQuestion{u"数据刷新将覆盖原来所有地方坐标，是否继续？", u"Warning", MB_OKCANCEL | MB_ICONQUESTION};

TEST_F(RefreshCommandTest, GuardsComeBeforeTheQuestionAndEnableTheCommand) {
  ASSERT_EQ(ID_REFRESH_DATA, kRefresh);
  EXPECT_FALSE(Enabled());
  {
    MessageBoxRecorder boxes;
    // The command reports itself handled even when a guard refuses it.
    EXPECT_TRUE(frame_->OnFrameCommand(kRefresh));
    ExpectBoxes(boxes, {{u"工程文件没有打开，不能保存数据！", u"Warning", MB_OK | MB_ICONEXCLAMATION}});
  }
  OpenProject();
  EXPECT_TRUE(Enabled());
  // Closing only the point manager disables the command again and changes which warning is shown.
  frame_->m_PointManage.Close();
  EXPECT_FALSE(Enabled());
  MessageBoxRecorder boxes;
  frame_->OnFrameCommand(kRefresh);
  ExpectBoxes(boxes, {{u"没有打开记录文件，不能保存数据！", u"Warning", MB_OK | MB_ICONEXCLAMATION}});
}

// Holds just one control point and one input point; after the question is confirmed, the no-data
// warning proves neither type counts as refreshable data.
TEST_F(RefreshCommandTest, CancelChangesNothingAndOnlyControlPointsAreNoData) {
  GEO_REQUIRE_PEER("sqlite3");
  OpenProject();
  Add(POINTTYPE_CONTROL, 1, 30.1, 114.1);
  Add(POINTTYPE_INPUT, 0, 30.2, 114.2);
  frame_->ApplyCoordinateSystemParameter(GaussSystem(115.0, 1.0));
  const std::string dump = Dump();
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    frame_->OnFrameCommand(kRefresh);
    ExpectBoxes(boxes, {kQuestion});
  }
  // No Answer call here, yet the second box appears after the question, so this recorder's answer
  // lets the refresh go on.
  MessageBoxRecorder boxes;
  frame_->OnFrameCommand(kRefresh);
  ExpectBoxes(boxes, {kQuestion, {u"没有数据，不能刷新！", u"Warning", MB_OK | MB_ICONEXCLAMATION}});
  // An unchanged dump and no view actions show that neither path wrote or redrew anything.
  EXPECT_EQ(Dump(), dump);
  EXPECT_TRUE(view_->actions.empty());
}

TEST_F(RefreshCommandTest, SurveyPointsTakeTheNewGridAndTheRestStays) {
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("sqlite3");
  OpenProject();
  std::vector<int> survey;
  for (int i = 0; i < 20; ++i) survey.push_back(Add(POINTTYPE_SURVEY, 1, 30.0 + i * 0.02, 114.6 - i * 0.03));
  const int control = Add(POINTTYPE_CONTROL, 1, 30.3, 114.3);
  const std::string controlRow = Sql("select * from Point where ID=" + std::to_string(control));
  // Switching the system before refreshing gives the survey points a grid different from the one
  // they were added with.
  frame_->ApplyCoordinateSystemParameter(GaussSystem(114.5, 0.9999));
  MessageBoxRecorder boxes;
  frame_->OnFrameCommand(kRefresh);
  ExpectBoxes(boxes, {kQuestion, {u"数据刷新完成！", u"Prompt", MB_OK | MB_ICONINFORMATION}});
  // A successful refresh sends exactly one action to the view, carrying 3.
  EXPECT_EQ(view_->actions, std::vector<LPARAM>{3});
  EXPECT_EQ(Sql("select * from Point where ID=" + std::to_string(control)), controlRow);
  // The size check below makes sure the PointType=1 filter selects exactly the survey rows.
  const auto rows = geotest::ParseRows(
      Sql("select printf('%.12f %.12f %.6f %.6f %.6f %.6f',Longitude,Latitude,Altitude,North,East,Height) from "
          "Point where PointType=1 order by ID"));
  ASSERT_EQ(rows.size(), survey.size());
  std::vector<std::string> lines;
  // Feeds longitude, latitude and altitude to cs2cs, which answers easting, northing, height;
  // hence North is compared with column 1 and East with column 0.
  for (const auto& r : rows) lines.push_back(geotest::Num(r[0]) + " " + geotest::Num(r[1]) + " " + geotest::Num(r[2]));
  const auto grid =
      geotest::RunPeer("cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " + GaussProj(114.5, 0.9999), lines);
  ASSERT_EQ(grid.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i][3], grid[i][1], 1e-4) << i;
    EXPECT_NEAR(rows[i][4], grid[i][0], 1e-4) << i;
    EXPECT_NEAR(rows[i][5], grid[i][2], 1e-6) << i;
  }
}

// A row that cannot be written is reported, and the points written before
// it go back: the file never holds two systems at once.
TEST_F(RefreshCommandTest, RefusedRowIsReportedAndUndone) {
  GEO_REQUIRE_PEER("sqlite3");
  OpenProject();
  for (int i = 0; i < 10; ++i) Add(POINTTYPE_SURVEY, 1, 30.0 + i * 0.02, 114.6);
  // Only the update of row 6 fails, so rows 1 to 5 are written first and must be rolled back for
  // the dump to match.
  FailUpdatesOf("Point", "old.ID = 6");
  frame_->ApplyCoordinateSystemParameter(GaussSystem(114.5, 1.0));
  const std::string dump = Dump();
  MessageBoxRecorder boxes;
  frame_->OnFrameCommand(kRefresh);
  ExpectBoxes(boxes, {kQuestion, {u"数据刷新失败！", u"Error", MB_OK | MB_ICONSTOP}});
  EXPECT_EQ(Dump(), dump);
  EXPECT_TRUE(view_->actions.empty());
}

TEST_F(RefreshCommandTest, UnreadableFileIsAReadError) {
  GEO_REQUIRE_PEER("sqlite3");
  OpenProject();
  Add(POINTTYPE_SURVEY, 1, 30.0, 114.6);
  // Renaming the table makes the point read fail after the question; only the first and last boxes
  // are pinned, not how many come between.
  Sql("alter table Point rename to Moved;");
  MessageBoxRecorder boxes;
  frame_->OnFrameCommand(kRefresh);
  ASSERT_GE(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown().front().text, CString(kQuestion.text));
  EXPECT_EQ(boxes.Shown().back().text, CString(u"读取数据错误，数据刷新失败！"));
  EXPECT_EQ(boxes.Shown().back().caption, CString(u"Error"));
  EXPECT_EQ(boxes.Shown().back().type, UINT(MB_OK | MB_ICONSTOP));
}

}  // namespace
