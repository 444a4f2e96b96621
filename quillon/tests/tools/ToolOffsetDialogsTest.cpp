// The hub and its offset tools driven as a user does, at both screen sizes:
// red "设置坐标" buttons turning green with the point's name, the checks in
// their order, the results in the Parts' examples, the controls at their
// converted dialog-unit positions, use-point mode (OK and Cancel) and stored
// rows read back with Python's sqlite3.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ToolTestSupport.h"
#include "common/ColorButton.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "stakeout/tools/ToolCalculateCoordinateDlg.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2AngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2DistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2PtDistanceAngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset4PtDlg.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Reads the control's current text; used both for the point buttons' captions and for the result
// fields.
CString Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

// Replaces the field's text in one step; the dialog sees the value when OK is clicked next.
void Type(CWnd* dlg, int id, const char16_t* text) { dlg->GetDlgItem(id)->SetWindowText(text); }

// The point buttons are CColorButton, so their face colour is read straight from m_crFace: red
// before a point is set and green after.
COLORREF Face(CWnd* dlg, int id) { return static_cast<CColorButton*>(dlg->GetDlgItem(id))->m_crFace; }

// The three result fields in the order x, y, h, the same order as the "坐标x/坐标y/坐标h" lines of the
// result question.
std::vector<CString> Results(CWnd* dlg) { return {Text(dlg, 1118), Text(dlg, 1119), Text(dlg, 1120)}; }

// The parameter is a (width, height) screen pair; each test runs once at 480x640 and once at
// 240x320.
class OffsetTools : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    // Screenshot names get the width as a suffix, e.g. "30263_480" and "30263_240", so the two
    // runs do not overwrite each other.
    tag_ = "_" + std::to_string(GetParam().first);
  }
  // Puts the large screen back so whatever runs next does not inherit the small one.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // The control's rectangle in the dialog's client area against the
  // dialog-unit rectangle converted by the dialog.
  void ExpectAt(CDialog& dlg, int id, int x, int y, int cx, int cy) {
    // The rectangle is given in dialog units and converted with the dialog's own font, e.g. {87,
    // 2, 40, 18}. The control's screen rectangle is moved into client coordinates so the two can
    // be compared.
    CRect want(x, y, x + cx, y + cy);
    dlg.MapDialogRect(&want);
    CRect got;
    dlg.GetDlgItem(id)->GetWindowRect(&got);
    dlg.ScreenToClient(&got);
    // The id is streamed so a failure names the misplaced control.
    EXPECT_EQ(want, got) << id;
  }
  std::string tag_;
};

TEST_P(OffsetTools, TwoAngles) {
  MessageBoxRecorder boxes;
  CToolCalculateOffset2Pt2AngleDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_EQ(CString(u"设置坐标"), Text(&dlg, 1117));
    EXPECT_EQ(RGB(255, 0, 0), Face(&dlg, 1117));
    // Each row is {id, x, y, cx, cy}. Control 1110 has -1 sizes, so the check in the loop skips
    // it.
    const int at[][5] = {{1110, 4, 2, -1, -1},  {1123, 87, 2, 40, 18},  {1117, 87, 69, 40, 18}, {1121, 44, 27, 32, 12},
                         {1122, 44, 50, 32, 12}, {1118, 52, 92, 75, 12}, {1119, 52, 103, 75, 12},
                         {1120, 52, 114, 75, 12}, {IDOK, 4, 131, 65, 20}, {IDCANCEL, 69, 131, 65, 20}};
    for (const auto& a : at)
      if (a[3] > 0) ExpectAt(dlg, a[0], a[1], a[2], a[3], a[4]);
    // With neither point set, this first OK gives the "没有设置坐标点A" warning. Each later OK in this
    // block adds the next message in the order expected below.
    uitest::Click(&dlg, IDOK);  // nothing set
    tooltest::EnterPoint(&dlg, 1117, u"A", 0, 0, 10);
    EXPECT_EQ(CString(u"A"), Text(&dlg, 1117));
    EXPECT_EQ(RGB(0, 255, 0), Face(&dlg, 1117));
    uitest::Click(&dlg, IDOK);
    tooltest::EnterPoint(&dlg, 1123, u"B", 100, 0, 20);
    uitest::Click(&dlg, IDOK);
    // 1122 holds angle 1 and 1121 holds angle 2.
    Type(&dlg, 1122, u"45");
    uitest::Click(&dlg, IDOK);
    const struct {
      const char16_t *a1, *a2;
    } refused[] = {{u"0", u"45"}, {u"45", u"0"}, {u"90", u"90"}, {u"120", u"70"}};
    for (const auto& r : refused) {
      Type(&dlg, 1122, r.a1);
      Type(&dlg, 1121, r.a2);
      uitest::Click(&dlg, IDOK);
    }
    // No refused input may leave anything in the result fields.
    EXPECT_EQ(std::vector<CString>({u"", u"", u""}), Results(&dlg));
    // B is only 0.00005 from A on each axis, and the dialog treats that as the same point.
    tooltest::EnterPoint(&dlg, 1123, u"B", 0.00005, 0.00005, 20);  // on A
    Type(&dlg, 1122, u"45");
    Type(&dlg, 1121, u"45");
    uitest::Click(&dlg, IDOK);
    tooltest::EnterPoint(&dlg, 1123, u"B", 100, 0, 20);
    // Declines the "add to the point library" question so the dialog stays open with its results
    // shown.
    boxes.Answer(IDCANCEL);
    uitest::Click(&dlg, IDOK);
    // A(0,0), B(100,0), 45° at each end: the apex is 50 along the base and 50 to its -y side. h 15
    // is halfway between 10 and 20. The fields show three decimals, the question four.
    EXPECT_EQ(std::vector<CString>({u"50.000", u"-50.000", u"15.000"}), Results(&dlg));
    uitest::SaveScreenshot(&dlg, "30263" + tag_);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"没有设置坐标点A，请检查！", u"没有设置坐标点B，请检查！",
                                  u"没有输入偏转角度1，请检查！", u"没有输入偏转角度2，请检查！", u"偏转角度1不能小于0，请重新输入！",
                                  u"偏转角度2不能小于0，请重新输入！", u"偏转角度之和必须小于180度，请检查！",
                                  u"偏转角度之和必须小于180度，请检查！", u"起止坐标重合，不能计算偏移点，请检查！",
                                  u"计算结果:\r\n坐标x:50.0000\r\n坐标y:-50.0000\r\n坐标h:15.0000\r\n\r\n"
                                  u"是否将该坐标加入坐标点库？"}),
            boxes.Texts());
  // Only the first warning's caption and style are checked: "Warning" with MB_OK | MB_ICONWARNING.
  EXPECT_EQ(CString(u"Warning"), boxes.Shown()[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), boxes.Shown()[0].type);
}

TEST_P(OffsetTools, TwoLengthsAndLineAngle) {
  MessageBoxRecorder boxes;
  CToolCalculateOffset2Pt2DistanceDlg lengths;
  uitest::RunModal(lengths, [&] {
    const int at[][5] = {{1123, 88, 3, 40, 18}, {1117, 88, 69, 40, 18}, {1124, 45, 27, 32, 12}, {1125, 45, 46, 32, 12}};
    for (const auto& a : at) ExpectAt(lengths, a[0], a[1], a[2], a[3], a[4]);
    tooltest::EnterPoint(&lengths, 1117, u"A", 0, 0, 0);
    tooltest::EnterPoint(&lengths, 1123, u"B", 100, 0, 2);
    // 1125 is length 1 and 1124 is length 2, as the order of the two messages shows.
    uitest::Click(&lengths, IDOK);  // no length 1
    Type(&lengths, 1125, u"60");
    uitest::Click(&lengths, IDOK);  // no length 2
    // Pairs are (length 1, length 2) on a base of 100. 10 and 200 puts one circle inside the
    // other, 40 and 50 leaves them apart, and a zero length is refused. Each gives the same
    // "长度设置错误" message.
    const char16_t* wrong[][2] = {{u"10", u"200"}, {u"40", u"50"}, {u"0", u"60"}};
    for (const auto& w : wrong) {
      Type(&lengths, 1125, w[0]);
      Type(&lengths, 1124, w[1]);
      uitest::Click(&lengths, IDOK);
    }
    Type(&lengths, 1125, u"60");
    Type(&lengths, 1124, u"60");
    boxes.Answer(IDCANCEL);
    uitest::Click(&lengths, IDOK);
    // 60 and 60 on a base of 100: x = 50, y = -√(3600 - 2500) = -33.166. h 1 is halfway between 0
    // and 2.
    EXPECT_EQ(std::vector<CString>({u"50.000", u"-33.166", u"1.000"}), Results(&lengths));
    // With B on A and equal lengths, the dialog gives the length message again rather than a
    // point.
    tooltest::EnterPoint(&lengths, 1123, u"B", 0, 0, 2);  // on A, equal lengths
    uitest::Click(&lengths, IDOK);
    uitest::SaveScreenshot(&lengths, "30264" + tag_);
    uitest::Click(&lengths, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"没有输入长度1，请检查！", u"没有输入长度2，请检查！", u"长度设置错误，请检查！",
                                  u"长度设置错误，请检查！", u"长度设置错误，请检查！",
                                  u"计算结果:\r\n坐标x:50.0000\r\n坐标y:-33.1662\r\n坐标h:1.0000\r\n\r\n"
                                  u"是否将该坐标加入坐标点库？",
                                  u"长度设置错误，请检查！"}),
            boxes.Texts());
  // Clears the recorder so the second dialog's messages are counted from zero.
  boxes.Clear();
  CToolCalculateOffset2PtDistanceAngleDlg lineAngle;
  uitest::RunModal(lineAngle, [&] {
    // 1345 holds the angle and 1125 the length.
    const int at[][5] = {{1123, 24, 38, 40, 18}, {1117, 24, 69, 40, 18}, {1345, 8, 2, 30, 12}, {1125, 35, 19, 40, 12}};
    for (const auto& a : at) ExpectAt(lineAngle, a[0], a[1], a[2], a[3], a[4]);
    tooltest::EnterPoint(&lineAngle, 1117, u"A", 0, 0, 1);
    tooltest::EnterPoint(&lineAngle, 1123, u"B", 10, 0, 3);
    uitest::Click(&lineAngle, IDOK);
    Type(&lineAngle, 1345, u"90.0000");
    uitest::Click(&lineAngle, IDOK);
    Type(&lineAngle, 1125, u"5");
    boxes.Answer(IDCANCEL);
    uitest::Click(&lineAngle, IDOK);
    // A(0,0), B(10,0), +90° and length 5 give (10, 5), 5 from B at a right angle. h 3 is B's
    // height. -90° below mirrors the point to y = -5.
    EXPECT_EQ(std::vector<CString>({u"10.000", u"5.000", u"3.000"}), Results(&lineAngle));
    Type(&lineAngle, 1345, u"-90.0000");
    boxes.Answer(IDCANCEL);
    uitest::Click(&lineAngle, IDOK);
    EXPECT_EQ(std::vector<CString>({u"10.000", u"-5.000", u"3.000"}), Results(&lineAngle));
    uitest::SaveScreenshot(&lineAngle, "30265" + tag_);
    uitest::Click(&lineAngle, IDCANCEL);
  });
  // Four boxes in all: the two missing-value warnings and the two result questions.
  ASSERT_EQ(4u, boxes.Texts().size());
  EXPECT_EQ(CString(u"没有输入偏转角度，请检查！"), boxes.Texts()[0]);
  EXPECT_EQ(CString(u"没有输入长度，请检查！"), boxes.Texts()[1]);
}

TEST_P(OffsetTools, FourPointsAndUsePointMode) {
  MessageBoxRecorder boxes;
  CToolCalculateOffset4PtDlg dlg;
  // Use-point mode is set before the dialog opens. It changes the question to "是否使用该点？" and lets
  // an accepted point end the dialog with the result kept in m_dResult*.
  dlg.m_bUsePointMode = TRUE;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    const int at[][5] = {{1123, 4, 21, 40, 18}, {1022, 94, 21, 40, 18}, {1117, 4, 70, 40, 18}, {1020, 94, 70, 40, 18}};
    for (const auto& a : at) ExpectAt(dlg, a[0], a[1], a[2], a[3], a[4]);
    const struct {
      int id;
      const char16_t* name;
      double x, y, h;
    } points[] = {{1117, u"A", 0, 0, 1}, {1123, u"B", 0, 10, 2}, {1020, u"C", 5, 0, 3}, {1022, u"D", 5, 10, 4}};
    for (const auto& p : points) {
      // OK is clicked before each point is entered, so the points A, B, C, D are reported missing
      // in that order.
      uitest::Click(&dlg, IDOK);  // the first point missing
      tooltest::EnterPoint(&dlg, p.id, p.name, p.x, p.y, p.h);
      EXPECT_EQ(CString(p.name), Text(&dlg, p.id));
    }
    // A-B and C-D are parallel (x = 0 and x = 5), so there is no intersection.
    uitest::Click(&dlg, IDOK);  // both lines east-west
    // A zero-length line A-B gets the same "no intersection" message.
    tooltest::EnterPoint(&dlg, 1123, u"B", 0, 0, 2);  // A = B
    uitest::Click(&dlg, IDOK);
    // The lines A(0,0)-B(10,10) and C(5,0)-D(-5,10) are x = y and x + y = 5, so they meet at (2.5,
    // 2.5).
    tooltest::EnterPoint(&dlg, 1123, u"B", 10, 10, 2);
    tooltest::EnterPoint(&dlg, 1022, u"D", -5, 10, 4);
    boxes.Answer(IDCANCEL);  // not this point: the dialog stays
    uitest::Click(&dlg, IDOK);
    // Answering Cancel to the use-point question keeps the dialog open with its results.
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(std::vector<CString>({u"2.500", u"2.500", u"3.000"}), Results(&dlg));
    uitest::SaveScreenshot(&dlg, "30261" + tag_);
    // With no answer queued, this second question takes the recorder's default. The expectations
    // below show the dialog then ends with IDOK and the point stored.
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, r);
  EXPECT_NEAR(2.5, dlg.m_dResultX, 1e-12);
  EXPECT_NEAR(2.5, dlg.m_dResultY, 1e-12);
  EXPECT_EQ(3.0, dlg.m_dResultH);
  const CString question(u"计算结果:\r\n坐标x:2.5000\r\n坐标y:2.5000\r\n坐标h:3.0000\r\n\r\n是否使用该点？");
  EXPECT_EQ(std::vector<CString>({u"没有设置坐标点A，请检查！", u"没有设置坐标点B，请检查！", u"没有设置坐标点C，请检查！",
                                  u"没有设置坐标点D，请检查！", u"这两条直线没有交点，请检查!",
                                  u"这两条直线没有交点，请检查!", question, question}),
            boxes.Texts());
  EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION), boxes.Shown().back().type);
}

// The hub opens each tool over itself; closing a tool returns to the hub and
// "返回" closes it.
TEST_P(OffsetTools, HubOpensEachTool) {
  CToolCalculateCoordinateDlg hub;
  std::vector<int> opened;
  const INT_PTR r = uitest::RunModal(hub, [&] {
    EXPECT_EQ(CString(u"计算方位距离"), [&] {
      CString s;
      hub.GetWindowText(s);
      return s;
    }());
    uitest::SaveScreenshot(&hub, "30260" + tag_);
    // Each entry registers a handler for the next dialog of the given type before its hub button
    // is clicked. The handler records the tool's screen number and cancels the tool.
    const struct {
      int button;
      std::function<void()> expect;
    } tools[] = {
        {1019, [&] { uitest::OnNextDialog<CToolCalculateOffset4PtDlg>([&](CToolCalculateOffset4PtDlg& d) { opened.push_back(30261); EXPECT_FALSE(d.m_bUsePointMode); uitest::Click(&d, IDCANCEL); }); }},
        {1109, [&] { uitest::OnNextDialog<CToolCalculateOffset2Pt2DistanceDlg>([&](CToolCalculateOffset2Pt2DistanceDlg& d) { opened.push_back(30264); uitest::Click(&d, IDCANCEL); }); }},
        {1105, [&] { uitest::OnNextDialog<CToolCalculateOffset2Pt2AngleDlg>([&](CToolCalculateOffset2Pt2AngleDlg& d) { opened.push_back(30263); uitest::Click(&d, IDCANCEL); }); }},
        {1106, [&] { uitest::OnNextDialog<CToolCalculateOffset2PtDistanceAngleDlg>([&](CToolCalculateOffset2PtDistanceAngleDlg& d) { opened.push_back(30265); uitest::Click(&d, IDCANCEL); }); }},
        {1107, [&] { uitest::OnNextDialog<CToolCalculateOffset1PtDirectionDistanceDlg>([&](CToolCalculateOffset1PtDirectionDistanceDlg& d) { opened.push_back(30262); uitest::Click(&d, IDCANCEL); }); }},
    };
    for (const auto& t : tools) {
      t.expect();
      uitest::Click(&hub, t.button);
      // After a tool is cancelled, the hub is still showing.
      EXPECT_TRUE(hub.IsWindowVisible());
    }
    // Button 1108 ("返回") ends the hub. The check below expects IDOK.
    uitest::Click(&hub, 1108);
  });
  EXPECT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<int>({30261, 30264, 30263, 30265, 30262}), opened);
}

// The crossing angle in decimal degrees, folded into (0, 180].
TEST_P(OffsetTools, CrossingAngle) {
  const struct {
    double x, y, angle;
  } cases[] = {{100, 200 + 50, 60}, {100, 200 - 50, 60}, {100 + 86.6025403784, 200 + 50, 180}, {100, 200, 150}};
  for (const auto& c : cases) {
    CToolCalculateOffsetAngleDlg dlg;
    dlg.m_dLineAzimuth = 30;
    dlg.m_BasePoint = xyhCoord{100, 200, 0};
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
      // The angle field starts at "0" before any point is entered.
      EXPECT_EQ(CString(u"0"), Text(&dlg, 1422));
      EXPECT_EQ(RGB(255, 0, 0), Face(&dlg, 1117));
      tooltest::EnterPoint(&dlg, 1117, u"P", c.x, c.y, 0);
      EXPECT_EQ(RGB(0, 255, 0), Face(&dlg, 1117));
      uitest::SaveScreenshot(&dlg, "30379" + tag_);
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(IDOK, r);
    // The tolerance allows for 86.6025403784 being only a rounded 50·√3.
    EXPECT_NEAR(c.angle, dlg.m_dOffsetAngle, 1e-6) << c.x << " " << c.y;
  }
  // A value typed over the computed one is what the caller gets; Cancel
  // gives nothing.
  CToolCalculateOffsetAngleDlg typed;
  EXPECT_EQ(IDOK, uitest::RunModal(typed, [&] {
              Type(&typed, 1422, u"12.5");
              uitest::Click(&typed, IDOK);
            }));
  EXPECT_EQ(12.5, typed.m_dOffsetAngle);
  CToolCalculateOffsetAngleDlg cancelled;
  // Cancel ends the dialog with IDCANCEL even after a point has been entered.
  EXPECT_EQ(IDCANCEL, uitest::RunModal(cancelled, [&] {
              tooltest::EnterPoint(&cancelled, 1117, u"P", 1, 1, 0);
              uitest::Click(&cancelled, IDCANCEL);
            }));
}

// Both screen sizes, large first.
INSTANTIATE_TEST_SUITE_P(Screens, OffsetTools, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
