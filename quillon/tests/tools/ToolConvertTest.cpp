// Coordinate conversion through the project's system against PROJ's cs2cs
// both ways, the angle-unit tool against GeographicLib's GeoConvert, and
// the stored rows read back with Python's sqlite3.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "ToolTestSupport.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolConvertDlg.h"
#include "stakeout/tools/ToolUnitTransformDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using tooltest::kGrid;
using tooltest::Numbers;

// Leaves only the button id checked among 1028 and 1067 and unchecks the other, then clicks it, so
// the dialog's click handler reads a check state that matches the button pressed.
void Choose(CWnd* dlg, int id) {
  static_cast<CButton*>(dlg->GetDlgItem(1028))->SetCheck(id == 1028 ? BST_CHECKED : BST_UNCHECKED);
  static_cast<CButton*>(dlg->GetDlgItem(1067))->SetCheck(id == 1067 ? BST_CHECKED : BST_UNCHECKED);
  uitest::Click(dlg, id);
}

// Every point in this dialog is entered through button 1068, so callers give only the name and the
// three values.
void EnterPoint(CWnd* tool, const char16_t* name, double a, double b, double c) {
  tooltest::EnterPoint(tool, 1068, name, a, b, c);
}

class ToolConvert : public tooltest::FrameWithDataFile {
 protected:
  ToolConvert() : FrameWithDataFile("Convert") {}
  // Name and code, then latitude, longitude, altitude, north, east, height,
  // coordinate type and point type of the row.
  std::vector<double> Row(int index) {
    std::istringstream lines(Rows("NAME,CODE,Latitude,Longitude,Altitude,North,East,Height,CoordinateType,PointType"));
    std::string line;
    // Reads index + 1 lines so that line ends up holding the row at that zero-based index.
    for (int i = 0; i <= index; ++i) std::getline(lines, line);
    // second is the position of the comma after CODE. For "G1,Convert,30.5,…" the prefix
    // "G1,Convert" is kept, and the rest, with its commas made spaces, parses into eight numbers
    // from latitude through point type, so index 3 is north and 4 is east.
    const size_t second = line.find(',', line.find(',') + 1);
    // names_ grows in call order, not by row index, so names_[0] and names_[1] below rely on
    // Row(0) being called before Row(1).
    names_.push_back(line.substr(0, second));
    std::string rest = line.substr(second + 1);
    for (char& c : rest)
      if (c == ',') c = ' ';
    return Numbers(rest);
  }
  std::vector<std::string> names_;
};

TEST_F(ToolConvert, BothWaysAgreeWithProj) {
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is missing (proj-bin)";
  MessageBoxRecorder boxes;
  CToolConvertDlg dlg;
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, IDOK);  // no point yet
    EnterPoint(&dlg, u"G1", 30.5, 116.75, 20.0);
    EXPECT_EQ(CString(u"G1"), [&] {
      CString s;
      dlg.GetDlgItem(1068)->GetWindowText(s);
      return s;
    }());
    uitest::Click(&dlg, IDOK);
    Choose(&dlg, 1067);
    Choose(&dlg, 1028);  // and back: the point is gone
    uitest::Click(&dlg, IDOK);
    Choose(&dlg, 1067);
    // After 1067 the three values are grid north, east and height, as the comparison with cs2cs
    // from kGrid below shows.
    EnterPoint(&dlg, u"P1", 3380000.0, 520000.0, 15.0);
    uitest::Click(&dlg, IDOK);
    EnterPoint(&dlg, u"Bad", 1e30, 1e30, 0.0);  // beyond any grid
    uitest::Click(&dlg, IDOK);
    uitest::SaveScreenshot(&dlg, "30144");
    uitest::Click(&dlg, IDCANCEL);
  });
  const auto texts = boxes.Texts();
  // The seven boxes come in this order: refusal with no point, G1's result, its store, refusal
  // after switching away and back, P1's result, its store, and the error for Bad. The two results
  // are checked against PROJ below.
  ASSERT_EQ(7u, texts.size());
  EXPECT_EQ(CString(u"请先设置转换坐标！"), texts[0]);
  EXPECT_EQ(CString(u"存入坐标点库成功！"), texts[2]);
  EXPECT_EQ(CString(u"请先设置转换坐标！"), texts[3]);
  EXPECT_EQ(CString(u"坐标转换错误，请检查！"), texts[6]);

  // cs2cs reads longitude before latitude and writes easting before northing, so 116.75 30.5 goes
  // in, grid[0] is east and grid[1] is north.
  const auto grid = Numbers(platform::testing::RunCommand(std::string("echo 116.75 30.5 20 | cs2cs -f %.6f "
                                                                      "+proj=longlat +ellps=GRS80 +to ") +
                                                          kGrid));
  ASSERT_GE(grid.size(), 2u);
  const auto g1 = Row(0);
  ASSERT_EQ(8u, g1.size());
  EXPECT_EQ("G1,Convert", names_[0]);
  EXPECT_NEAR(grid[1], g1[3], 0.001);  // north
  EXPECT_NEAR(grid[0], g1[4], 0.001);  // east
  // G1, entered as latitude and longitude, is stored with coordinate type 0 and point type 4,
  // while P1 below gets coordinate type 1.
  EXPECT_EQ(0, g1[6]);
  EXPECT_EQ(4, g1[7]);
  // Mid(5) drops the five characters of the result heading before the numbers. 0.00006 allows for
  // the shown values being rounded to four decimals, at most 0.00005 off the stored ones.
  const auto shown = Numbers(texts[1].Mid(5).ToUtf8());  // the stored values as shown
  ASSERT_EQ(3u, shown.size()) << texts[1];
  EXPECT_NEAR(g1[3], shown[0], 0.00006);
  EXPECT_NEAR(g1[4], shown[1], 0.00006);
  EXPECT_NEAR(20.0, shown[2], 1e-9);

  // This is the reverse direction, grid east, north and height into longitude and latitude, so
  // geo[1] is compared with the stored latitude and geo[0] with the longitude, to 1e-9 degrees.
  const auto geo = Numbers(platform::testing::RunCommand(std::string("echo 520000 3380000 15 | cs2cs -f %.12f ") +
                                                         kGrid + " +to +proj=longlat +ellps=GRS80"));
  ASSERT_GE(geo.size(), 2u);
  const auto p1 = Row(1);
  ASSERT_EQ(8u, p1.size());
  EXPECT_EQ("P1,Convert", names_[1]);
  EXPECT_NEAR(geo[1], p1[0], 1e-9);
  EXPECT_NEAR(geo[0], p1[1], 1e-9);
  EXPECT_EQ(1, p1[6]);
  // Find returning 0 means P1's result text starts with the heading and a latitude beginning
  // "30.".
  EXPECT_EQ(0, texts[4].Find(u"计算结果:\r\n30."));
}

// GeoConvert's "d:mm:ss.ssssss" as a packed d.mmss text with 6 decimals of
// seconds.
std::vector<std::string> GeoConvertPacked(double lat, double lon) {
  char command[160];
  // -d asks GeoConvert for degrees, minutes and seconds and -: for colons as separators. Latitude
  // is printed before longitude, so packed holds them in that order.
  std::snprintf(command, sizeof command, "echo %.12f %.12f | GeoConvert -d -p 5 -:", lat, lon);
  const std::string out = platform::testing::RunCommand(command);
  std::vector<std::string> packed;
  // Each match d:mm:ss.ssssss becomes d.mmssssssss, for example 30:30:00.000000 becomes
  // 30.3000000000, the packed form the dialog shows.
  const std::regex dms(R"((\d+):(\d\d):(\d\d)\.(\d{6}))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), dms); it != std::sregex_iterator(); ++it)
    packed.push_back((*it)[1].str() + "." + (*it)[2].str() + (*it)[3].str() + (*it)[4].str());
  return packed;
}

TEST_F(ToolConvert, AngleUnitsAgreeWithGeoConvert) {
  ASSERT_TRUE(platform::testing::HaveProgram("GeoConvert")) << "GeographicLib's GeoConvert is missing";
  const auto expected = GeoConvertPacked(30.5, 114.25);
  const auto odd = GeoConvertPacked(30.123456789, 114.987654321);
  ASSERT_EQ(2u, expected.size());
  ASSERT_EQ(2u, odd.size());
  MessageBoxRecorder boxes;
  // The four cancels answer the first four boxes, so nothing is stored by them. The IDOK queued
  // later answers the fifth box, and the sixth reports the store.
  for (int i = 0; i < 4; ++i) boxes.Answer(IDCANCEL);
  CToolUnitTransformDlg dlg;
  uitest::RunModal(dlg, [&] {
    dlg.GetDlgItem(1043)->SetWindowText(u"114.25");
    uitest::Click(&dlg, IDOK);  // no latitude
    dlg.GetDlgItem(1042)->SetWindowText(u"30.5");
    // The height goes into the question exactly as typed, 12.500.
    dlg.GetDlgItem(1044)->SetWindowText(u"12.500");
    uitest::Click(&dlg, IDOK);
    dlg.GetDlgItem(1042)->SetWindowText(u"30.123456789");
    dlg.GetDlgItem(1043)->SetWindowText(u"114.987654321");
    uitest::Click(&dlg, IDOK);
    Choose(&dlg, 1067);
    // These are 30.5 and 114.25 times π/180, the first point again in the unit selected by 1067,
    // so texts[3] expects the same question as texts[1].
    dlg.GetDlgItem(1042)->SetWindowText(u"0.5323254218582705");
    dlg.GetDlgItem(1043)->SetWindowText(u"1.9940386704035216");
    uitest::Click(&dlg, IDOK);
    boxes.Answer(IDOK);
    uitest::Click(&dlg, IDOK);  // stored this time
    uitest::SaveScreenshot(&dlg, "30228");
    uitest::Click(&dlg, IDCANCEL);
  });
  const auto texts = boxes.Texts();
  ASSERT_EQ(6u, texts.size());
  EXPECT_EQ(CString(u"坐标数据不能为空，请重新输入！"), texts[0]);
  auto question = [](const std::vector<std::string>& p, const char* h) {
    return CString::FromUtf8("计算结果:\r\n" + p[0] + "\r\n" + p[1] + "\r\n" + h + "\r\n\r\n存储到坐标点库中？");
  };
  EXPECT_EQ(question(expected, "12.500"), texts[1]);
  EXPECT_EQ(question(odd, "12.500"), texts[2]);
  EXPECT_EQ(question(expected, "12.500"), texts[3]);
  EXPECT_EQ(CString(u"存入坐标点库成功！"), texts[5]);
  // Only the last calculation was stored: the radian input comes back as degrees 30.5 and 114.25,
  // with altitude 12.5 and coordinate type 1.
  const auto row = Row(0);
  ASSERT_EQ(8u, row.size());
  EXPECT_NEAR(30.5, row[0], 1e-12);
  EXPECT_NEAR(114.25, row[1], 1e-12);
  EXPECT_EQ(12.5, row[2]);
  EXPECT_EQ(1, row[6]);
}

}  // namespace
