// The curve entry dialogs driven as a user does: refusals in order, angle
// texts, points through the point entry dialog, the circle by two points.
#include <gtest/gtest.h>

#include <cmath>

#include "Harness.h"
#include "common/AngleText.h"
#include "design/CurveDesign.h"
#include "design/InputCircleMode1Dlg.h"
#include "design/InputCurveExportDlg.h"
#include "design/InputCurveNewCircleDlg.h"
#include "design/InputCurveNewCurveDlg.h"
#include "design/InputCurveNewLineDlg.h"
#include "design/InputCurveNewReferenceDlg.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Each test runs at both screen sizes. TearDown puts back 480 x 640 so that tests after this suite
// see the default screen.
class CurveDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    dui::EnsureApp();
    dui::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override { dui::UseScreen(480, 640); }
  std::string Shot(CWnd* w, const std::string& name) {
    return dui::SaveScreenshot(w, name + "_" + std::to_string(GetParam().first));
  }
};

// The refusals come in a fixed order: empty name, spaces only (treated as empty), illegal '/', no
// start, no end, and then an end equal to the start, which the computation rejects.
TEST_P(CurveDialogs, LineRefusalsInOrderThenComputes) {
  MessageBoxRecorder boxes;
  CInputCurveNewLineDlg dlg;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    Shot(&dlg, "line_new");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1006, u"   ");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1006, u"a/b");
    dui::Click(&dlg, IDOK);
    dui::Type(&dlg, 1006, u"  直线1");
    dui::Click(&dlg, IDOK);
    dui::AnswerPoint(u"P1", 100, 200, 5);
    dui::Click(&dlg, 1028);
    ASSERT_TRUE(dlg.m_bStartSet);
    EXPECT_EQ(CString(u"(100.0000, 200.0000)"), dui::Text(&dlg, 1028));
    EXPECT_EQ(CString(u"  直线1"), dui::Text(&dlg, 1006));  // typed text survives the pick
    dui::Click(&dlg, IDOK);
    // An end point on the start: the computation refuses it.
    dui::AnswerPoint(u"P2", 100, 200, 0);
    dui::Click(&dlg, 1029);
    dui::Click(&dlg, IDOK);
    dui::AnswerPoint(u"P2", 160, 280, 0);
    dui::Click(&dlg, 1029);
    dui::Type(&dlg, 1136, u"500");
    // Radio 1134 makes the typed 500 the mileage at the end point. The line from (100,200) to
    // (160,280) is hypot(60,80) = 100 long, so the start mileage is 500 − 100 = 400.
    dui::ChooseRadio(&dlg, 1026, 1134, 1134);
    Shot(&dlg, "line_set");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  const std::vector<CString> expected = {u"名称不能为空，请重新设置！", u"名称不能为空，请重新设置！",
                                         u"名称含有非法字符，请重新输入！", u"没有设置起点，请先设置！",
                                         u"没有设置终点，请先设置！", u"直线计算错误，请检查!"};
  EXPECT_EQ(expected, boxes.Texts());
  const CurveData c = dlg.GetCurve();
  // The two leading spaces typed earlier are trimmed from the stored name.
  EXPECT_EQ(CString(u"直线1"), c.Name);
  EXPECT_EQ(1, c.Type);
  EXPECT_EQ(1, c.MileageAt);
  EXPECT_DOUBLE_EQ(400.0, c.StartMileage);
  EXPECT_DOUBLE_EQ(100.0, c.Length);
  EXPECT_EQ(CString(u"P2"), c.SecondPoint.Name);
}

TEST_P(CurveDialogs, CircleAngleTextAndReference) {
  MessageBoxRecorder boxes;
  CInputCurveNewCircleDlg dlg;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    dui::Type(&dlg, 1006, u"C1");
    dui::Click(&dlg, IDOK);  // no JD
    dui::AnswerPoint(u"JD1", 100, 0, 0);
    dui::Click(&dlg, 1033);
    dui::Click(&dlg, IDOK);  // no reference
    // The reference dialog: mode 1 without a point is refused, then an azimuth.
    dui::OnNextDialog<CInputCurveNewReferenceDlg>([](CInputCurveNewReferenceDlg& ref) {
      dui::ChooseRadio(&ref, 1027, 1134, 1134);
      EXPECT_FALSE(ref.GetDlgItem(1126)->IsWindowEnabled());
      dui::Click(&ref, IDOK);
      dui::ChooseRadio(&ref, 1027, 1134, 1027);
      dui::Type(&ref, 1126, u"");
      dui::Click(&ref, IDOK);
      dui::Type(&ref, 1126, u"0");
      dui::Click(&ref, IDOK);
    });
    dui::Click(&dlg, 1032);
    dui::Type(&dlg, 1010, u"100");
    dui::Type(&dlg, 1007, u"90");
    dui::ChooseRadio(&dlg, 1025, 1004, 1004);
    Shot(&dlg, "circle");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  const std::vector<CString> expected = {u"没有设置起点，请先设置！", u"没有设置参考选项，请先设置！",
                                         u"请先设置参考坐标！", u"请先输入方位角！"};
  EXPECT_EQ(expected, boxes.Texts());
  const CurveData c = dlg.GetCurve();
  EXPECT_EQ(2, c.Type);
  EXPECT_EQ(0, c.InputMode);
  EXPECT_NEAR(0.0, c.StartPoint.Coord.x, 1e-9);
  // 100 m radius times 90 degrees in radians (π/2) gives 157.0796. The tangent is 100·tan 45° =
  // 100, so the start lies 100 m back from JD1 along azimuth 0, at x 0.
  EXPECT_NEAR(157.0796, c.Length, 1e-4);
}

TEST_P(CurveDialogs, TransitionTurnTypedAsPackedDegrees) {
  MessageBoxRecorder boxes;
  CurveData start;
  start.Reset();
  start.Name = u"T1";
  start.Type = 3;
  start.SecondPoint.Coord = {1000, 2000, 0};
  start.ReferenceAzimuth = 30;
  start.Radius = 300;
  start.SpiralLength = 60;
  start.TurnAngle = 40;
  CInputCurveNewCurveDlg dlg;
  dlg.SetCurve(start);
  const INT_PTR r = dui::RunModal(dlg, [&] {
    EXPECT_EQ(CString(u"(1000.0000, 2000.0000)"), dui::Text(&dlg, 1033));
    EXPECT_EQ(AngleToString(30.0, 0, 6), dui::Text(&dlg, 1032));
    EXPECT_EQ(CString(u"60.0000"), dui::Text(&dlg, 1021));
    // "30.3000" is read as degrees and minutes: 30 degrees 30 minutes, which is 30.5 degrees.
    dui::Type(&dlg, 1007, u"30.3000");
    Shot(&dlg, "transition");
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_NEAR(30.5, dlg.GetCurve().TurnAngle, 1e-12);
  // Reopened, 30.5 degrees shows as 30 degrees 30 minutes.
  CInputCurveNewCurveDlg again;
  again.SetCurve(dlg.GetCurve());
  dui::RunModal(again, [&] {
    EXPECT_EQ(AngleToString(30.5, 0, 6), dui::Text(&again, 1007));
    EXPECT_EQ(0, dui::Text(&again, 1007).Find(u"30.30"));
    dui::Click(&again, IDCANCEL);
  });
  // Spirals longer than the turn allows are refused.
  CInputCurveNewCurveDlg bad;
  bad.SetCurve(start);
  dui::RunModal(bad, [&] {
    // With 60 m replaced by 400 m spirals on a 300 m radius and 40 degrees of turn, the
    // computation fails, and the dialog stays open.
    dui::Type(&bad, 1021, u"400");
    dui::Click(&bad, IDOK);
    EXPECT_TRUE(bad.IsWindowVisible());
    dui::Click(&bad, IDCANCEL);
  });
  EXPECT_EQ(CString(u"缓曲计算错误，请检查!"), boxes.Texts().back());
}

// The choice of turn and side radios for one run, with the centre y, turn angle and start azimuth
// expected from them.
struct TwoPointCase {
  int turn, side;
  double cy, turnAngle, azimuth;
};

TEST_P(CurveDialogs, CircleByTwoPoints) {
  // A 100 m chord on a 100 m radius has its centre √(100² − 50²) = 86.6025 off the chord and
  // subtends 2·asin(50/100) = 60 degrees. The start tangent lies 30 degrees to one side of the
  // chord's azimuth 0, giving 330 or 30.
  const TwoPointCase cases[] = {{1, 1, 86.6025, 60, 330}, {0, 0, -86.6025, 60, 30}};
  for (const TwoPointCase& k : cases) {
    MessageBoxRecorder boxes;
    CInputCircleMode1Dlg dlg;
    const INT_PTR r = dui::RunModal(dlg, [&] {
      dui::Type(&dlg, 1006, u"C2");
      dui::Type(&dlg, 1010, u"100");
      dui::AnswerPoint(u"A", 0, 0, 0);
      dui::Click(&dlg, 1185);
      dui::AnswerPoint(u"B", 100, 0, 0);
      dui::Click(&dlg, 1186);
      dui::ChooseRadio(&dlg, 1025, 1004, k.turn ? 1004 : 1025);
      dui::ChooseRadio(&dlg, 1187, 1134, k.side ? 1134 : 1187);
      Shot(&dlg, "circle_two_points");
      dui::Click(&dlg, IDOK);
    });
    ASSERT_EQ(IDOK, r) << k.turn;
    const CurveData c = dlg.GetCurve();
    EXPECT_NEAR(k.turnAngle, c.TurnAngle, 1e-9);
    EXPECT_NEAR(k.azimuth, c.ReferenceAzimuth, 1e-9);
    double cx, cy;
    ASSERT_TRUE(CInputCircleMode1Dlg::CalculateCenter(0, 0, 100, 0, 100, k.side, cx, cy));
    EXPECT_NEAR(50.0, cx, 1e-4);
    EXPECT_NEAR(k.cy, cy, 1e-4);
    // The arc ends on the end point.
    CCurveDesign d;
    ASSERT_EQ(1, d.SetCurveData(c));
    xyhCoord end;
    ASSERT_EQ(1, d.GetCoordinate(c.StartMileage + c.Length, end));
    EXPECT_NEAR(100.0, end.x, 1e-9);
    EXPECT_NEAR(0.0, end.y, 1e-9);
  }
  // No centre: radius below half the chord.
  MessageBoxRecorder boxes;
  CInputCircleMode1Dlg dlg;
  dui::RunModal(dlg, [&] {
    dui::Type(&dlg, 1006, u"C3");
    // A radius of 40 is below half of the 100 m chord, so no centre exists and OK gives only the
    // computation error.
    dui::Type(&dlg, 1010, u"40");
    dui::AnswerPoint(u"A", 0, 0, 0);
    dui::Click(&dlg, 1185);
    dui::AnswerPoint(u"B", 100, 0, 0);
    dui::Click(&dlg, 1186);
    dui::Click(&dlg, IDOK);
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>{u"圆曲计算错误，请检查!"}, boxes.Texts());
}

TEST(CircleCentre, AtGridCoordinatesAndAlongAxes) {
  // A chord along either axis, and a general one far from the origin.
  const double x0 = 3512345.678, y0 = 512345.432;
  const double chords[][2] = {{100, 0}, {0, 100}, {60, 80}, {-60, 80}};
  for (const auto& ch : chords)
    for (int side = 0; side < 2; ++side) {
      double cx, cy;
      ASSERT_TRUE(CInputCircleMode1Dlg::CalculateCenter(x0, y0, x0 + ch[0], y0 + ch[1], 100, side, cx, cy));
      EXPECT_NEAR(100.0, std::hypot(cx - x0, cy - y0), 1e-8);
      EXPECT_NEAR(100.0, std::hypot(cx - x0 - ch[0], cy - y0 - ch[1]), 1e-8);
      // Right of the chord: the cross product of chord and centre is positive
      // with x north and y east.
      const double cross = ch[0] * (cy - y0) - ch[1] * (cx - x0);
      EXPECT_EQ(side == 1, cross > 0) << ch[0] << " " << ch[1];
    }
  double cx, cy;
  // Coincident points have no centre, so the call returns false.
  EXPECT_FALSE(CInputCircleMode1Dlg::CalculateCenter(x0, y0, x0, y0, 100, 1, cx, cy));
}

TEST_P(CurveDialogs, ExportIntervalRefusals) {
  MessageBoxRecorder boxes;
  CInputCurveExportDlg dlg;
  dlg.m_ExportMileageInterval = 20;
  dlg.m_ExportMileageType = 7;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    EXPECT_EQ(CString(u"20.0000"), dui::Text(&dlg, 1135));
    EXPECT_EQ(BST_CHECKED, static_cast<CButton*>(dlg.GetDlgItem(1027))->GetCheck());
    Shot(&dlg, "export");
    // Each bad value gives one box and returns focus to the interval box. 0.0000009 is refused and
    // 0.000001 accepted.
    for (const char16_t* bad : {u"0", u"-1", u"abc", u"0.0000009"}) {
      dui::Type(&dlg, 1135, bad);
      dui::Click(&dlg, IDOK);
      EXPECT_EQ(dlg.GetDlgItem(1135)->GetSafeHwnd(), CWnd::GetFocus() ? CWnd::GetFocus()->GetSafeHwnd() : nullptr);
    }
    dui::Type(&dlg, 1135, u"0.000001");
    dui::ChooseRadio(&dlg, 1027, 1134, 1134);
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(4u, boxes.Texts().size());
  EXPECT_EQ(CString(u"间隔输入错误，请重新输入！"), boxes.Texts()[0]);
  EXPECT_DOUBLE_EQ(0.000001, dlg.m_ExportMileageInterval);
  // Radio 1134 sets the export type to 1, replacing the preset 7.
  EXPECT_EQ(1, dlg.m_ExportMileageType);
}

INSTANTIATE_TEST_SUITE_P(Screens, CurveDialogs, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
