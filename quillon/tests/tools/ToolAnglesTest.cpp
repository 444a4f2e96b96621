// Deviation, offset point and two-line angle tools driven as a user does,
// against the closed forms of their worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolTestSupport.h"
#include "common/AngleText.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffsetPointDlg.h"
#include "stakeout/tools/ToolCalculateTwoLineAngleDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Each point is entered with height 0.
void EnterXY(CWnd* tool, int button, const char16_t* name, double x, double y) {
  tooltest::EnterPoint(tool, button, name, x, y, 0.0);
}

// The parameter is the screen width and height. Every test runs at 480 x 640 and 240 x 320.
class ToolAngles : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  // Restores the default screen for the next test.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // The width tags each screenshot's name, as in 30136_480.
  std::string Tag() const { return std::to_string(GetParam().first); }
};

TEST_P(ToolAngles, DeviationOfAPointFromALine) {
  // Every result box shown while the recorder lives is collected in order.
  MessageBoxRecorder boxes;
  CToolCalculateOffsetAngleDistanceDlg dlg;
  uitest::RunModal(dlg, [&] {
    EnterXY(&dlg, 1114, u"P1", 0, 0);
    EnterXY(&dlg, 1115, u"P2", 100, 0);
    // OK stays disabled until the third point is given.
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    // Line (0,0) to (100,0) with P3 at (50,10). The foot is 50 from each end, so both
    // perpendicular distances are 50.000, both straight distances are sqrt(50² + 10²) = 50.990,
    // and the offset is 10.000.
    EnterXY(&dlg, 1116, u"P3", 50, 10);
    uitest::Click(&dlg, IDOK);
    EnterXY(&dlg, 1116, u"P3", 150, 0);  // on the prolongation
    uitest::Click(&dlg, IDOK);
    // P1 and P2 now coincide, so the third box is the error.
    EnterXY(&dlg, 1115, u"P2", 0, 0);  // no line left
    uitest::Click(&dlg, IDOK);
    uitest::SaveScreenshot(&dlg, "30136_" + Tag());
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(3u, boxes.Texts().size());
  // 57.2957... is degrees per radian. P2 to P3 is (-50, 10) with x north, so the expected angle is
  // atan2(10, -50), about 168.69°.
  const double turn = std::atan2(10.0, -50.0) * 57.29577951308232;  // from north to P2->P3
  EXPECT_EQ(CString(u"计算结果:\r\n起点距离:50.990m\r\n终点距离:50.990m\r\n起点垂距:50.000m\r\n终点垂距:50.000m\r\n"
                    u"偏离距离:10.000m\r\n偏离角度:") +
                AngleToString(turn, 0, 6),
            boxes.Texts()[0]);
  const CString prolonged = boxes.Texts()[1];
  EXPECT_NE(-1, prolonged.Find(u"偏离距离:0.000m")) << prolonged;
  // The +5 skips the five characters of "偏离角度:", and _tstof reads the number at the start of what
  // follows.
  EXPECT_EQ(0.0, _tstof(prolonged.Mid(prolonged.Find(u"偏离角度:") + 5)));
  EXPECT_EQ(CString(u"计算错误，请检查输入坐标！"), boxes.Texts()[2]);
}

TEST_P(ToolAngles, OffsetPointTurnsAtTheEndPoint) {
  // S (0,0) to E (10,0) with offset 5 at E. An angle of 90 gives (10, 5) and -90 gives (10, -5);
  // an empty angle goes straight on along the line to (15, 0).
  const struct {
    const char16_t* angle;
    const char16_t* xy;
  } cases[] = {{u"90.0000", u"10.0000\r\n坐标y:5.0000"},
               {u"-90.0000", u"10.0000\r\n坐标y:-5.0000"},
               {u"", u"15.0000\r\n坐标y:0.0000"}};
  MessageBoxRecorder boxes;
  CToolCalculateOffsetPointDlg dlg;
  uitest::RunModal(dlg, [&] {
    EnterXY(&dlg, 1114, u"S", 0, 0);
    EnterXY(&dlg, 1115, u"E", 10, 0);
    dlg.GetDlgItem(1418)->SetWindowText(u"5");
    for (const auto& c : cases) {
      dlg.GetDlgItem(1422)->SetWindowText(c.angle);
      // Each result box asks whether to add the point, and is answered Cancel.
      boxes.Answer(IDCANCEL);
      uitest::Click(&dlg, IDOK);
    }
    // E lies 0.00005 from S, which counts as the same point, so the fourth box is the error.
    EnterXY(&dlg, 1115, u"E", 0.00005, 0);  // coincides with the start
    uitest::Click(&dlg, IDOK);
    uitest::SaveScreenshot(&dlg, "30138_" + Tag());
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(4u, boxes.Texts().size());
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(CString(u"计算结果:\r\n坐标x:") + cases[i].xy + u"\r\n坐标h:0.0000\r\n\r\n是否将该坐标加入坐标点库？",
              boxes.Texts()[i]);
  EXPECT_EQ(CString(u"计算错误，请检查输入坐标！"), boxes.Texts()[3]);
}

TEST_P(ToolAngles, TwoLineAngleUnnormalised) {
  const struct {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    // The expected angle from line AB to line CD.
    double degrees;
  } cases[] = {
      {0, 0, 10, 0, 0, 0, 0, 10, 90},     // north, then east
      {0, 0, 0, 10, 0, 0, 10, 0, -90},    // swapped
      {0, 0, 10, 0, 0, 0, 10, -10, 315},  // north, then north-west
  };
  MessageBoxRecorder boxes;
  CToolCalculateTwoLineAngleDlg dlg;
  uitest::RunModal(dlg, [&] {
    // Each case gives one box.
    for (const auto& c : cases) {
      EnterXY(&dlg, 1116, u"A", c.x1, c.y1);
      EnterXY(&dlg, 1117, u"B", c.x2, c.y2);
      EnterXY(&dlg, 1002, u"C", c.x3, c.y3);
      EnterXY(&dlg, 1003, u"D", c.x4, c.y4);
      uitest::Click(&dlg, IDOK);
    }
    // Both lines keep one north coordinate.
    EnterXY(&dlg, 1116, u"A", 0, 0);
    EnterXY(&dlg, 1117, u"B", 0, 10);
    EnterXY(&dlg, 1002, u"C", 5, 0);
    EnterXY(&dlg, 1003, u"D", 5, 10);
    // Parallel lines give the fourth box, the error.
    uitest::Click(&dlg, IDOK);
    uitest::SaveScreenshot(&dlg, "30243_" + Tag());
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(4u, boxes.Texts().size());
  for (size_t i = 0; i < 3; ++i) {
    // The angle is shown as computed, not brought into one range: -90 and 315 appear as they are.
    EXPECT_EQ(CString(u"这两条直线的夹角为: ") + AngleToString(cases[i].degrees, 2, 6), boxes.Texts()[i]);
    EXPECT_EQ(CString(u"Info"), boxes.Shown()[i].caption);
  }
  // The second box's angle starts with a minus sign.
  EXPECT_EQ(0, boxes.Texts()[1].Find(u"这两条直线的夹角为: -"));
  EXPECT_EQ(CString(u"这两条直线不能构成夹角，请检查!"), boxes.Texts()[3]);
}

// Names each instance by its width, as in Sizes/ToolAngles.TwoLineAngleUnnormalised/240.
INSTANTIATE_TEST_SUITE_P(Sizes, ToolAngles, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
