// The offset point dialogs as a surveyor fills them: the four directions
// from a line's ends, a line due west, the azimuth form and its azimuth from
// the receiver, and the geodetic result checked by PROJ's cs2cs.
#include <gtest/gtest.h>

#include <cstdio>

#include "RecordUiSupport.h"
#include "TestPlane.h"
#include "cartwell/SurveyCoord.h"
#include "common/InputDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "record/RecordPositionOffsetDlg.h"
#include "shell/DialogPorts.h"
#include "support/GridFix.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;

// SetUp calls the base SetUp first, since that is where frame_ comes from, and only then places
// the frame on the test plane.
class RecordOffsetTest : public recui::RecordUiTest {
 protected:
  void SetUp() override {
    recui::RecordUiTest::SetUp();
    recui::UseTestPlane(*frame_);
  }
  static void Type(CWnd* dlg, int id, const char16_t* text) { dlg->GetDlgItem(id)->SetWindowText(text); }
  // The screen-name suffix keeps the two instantiations from writing over each other's
  // screenshots.
  std::string Shot(const std::string& name) { return name + "_" + recui::ScreenName(GetParam().first); }
};

TEST_P(RecordOffsetTest, FourDirectionsFromTheLineEnds) {
  // The start is (0, 0) at height 10 and the end is typed in with height 12, with 5 as the
  // distance and 1 as the height offset. With the end at (100, 0), direction 0 gives 105 (5 past
  // the end, height 12 + 1 = 13), direction 1 gives 95, direction 2 gives 5 from the start (height
  // 10 + 1 = 11) and direction 3 gives -5.
  struct Case {
    const char16_t* endX;
    const char16_t* endY;
    int direction;
    double x, y, h;
  } cases[] = {
      {u"100", u"0", 0, 105, 0, 13}, {u"100", u"0", 1, 95, 0, 13}, {u"100", u"0", 2, 5, 0, 11},
      {u"100", u"0", 3, -5, 0, 11},
      // Due west: the azimuth is 270, not -90.
      {u"0", u"-100", 0, 0, -105, 13}, {u"0", u"-100", 3, 0, 5, 11},
  };
  for (const Case& c : cases) {
    // A fresh recorder for each case, so a box shown for one direction cannot pass for another.
    MessageBoxRecorder boxes;
    PointData result;
    uitest::OnNextDialog<CRecordPositionOffsetDlg>([&](CRecordPositionOffsetDlg& d) {
      Type(&d, 1039, u"0");
      Type(&d, 1041, u"0");
      Type(&d, 1040, u"10");
      Type(&d, 1042, c.endX);
      Type(&d, 1044, c.endY);
      Type(&d, 1043, u"12");
      Type(&d, 1045, u"5");
      Type(&d, 1046, u"1");
      static_cast<CComboBox*>(d.GetDlgItem(1030))->SetCurSel(c.direction);
      if (c.direction == 0) uitest::SaveScreenshot(&d, Shot("record_offset_30274"));
      uitest::Click(&d, IDOK);
    });
    ASSERT_EQ(RunRecordPositionOffsetDlg(result), IDOK) << c.direction;
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NEAR(result.North, c.x, 1e-9) << c.direction;
    EXPECT_NEAR(result.East, c.y, 1e-9) << c.direction;
    EXPECT_NEAR(result.Height, c.h, 1e-9) << c.direction;
  }
}

TEST_P(RecordOffsetTest, MissingEndsAreAskedForAndNotANumberIsZero) {
  MessageBoxRecorder boxes;
  CRecordPositionOffsetDlg d;
  // First click: nothing is typed and the start is asked for. Second click: the start is there but
  // the end is not. Third click: the offset "x" is refused. That makes the three boxes counted
  // below.
  uitest::RunModal(d, [&] {
    EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1030))->GetCurSel(), 0);
    uitest::Click(&d, IDOK);
    Type(&d, 1039, u"1");
    Type(&d, 1041, u"abc");
    Type(&d, 1040, u"0");
    uitest::Click(&d, IDOK);
    Type(&d, 1042, u"1");
    Type(&d, 1044, u"10");
    Type(&d, 1043, u"0");
    Type(&d, 1045, u"x");
    {
      // The refused offset gets the focus, which opens the keyboard.
      uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
      uitest::Click(&d, IDOK);
      EXPECT_EQ(keyboards.Openings(), 1);
    }
    // After the refusal the dialog must still be open for the corrected offset to be typed.
    ASSERT_TRUE(d.GetSafeHwnd());
    Type(&d, 1045, u"-2");
    uitest::Click(&d, IDOK);
  });
  ASSERT_EQ(boxes.Texts().size(), 3u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"请输入起点的xyh坐标!"));
  EXPECT_EQ(boxes.Texts()[1], CString(u"请输入终点的xyh坐标!"));
  // "abc" is 0: the line runs east from (1, 0); -2 before the end is (1, 8).
  EXPECT_NEAR(d.m_Point.North, 1.0, 1e-9);
  EXPECT_NEAR(d.m_Point.East, 8.0, 1e-9);
}

TEST_P(RecordOffsetTest, AzimuthFormAndTheReceiverDirection) {
  // The geodetic check below compares against cs2cs, so without it the test stops here.
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is needed (proj-bin)";
  MessageBoxRecorder boxes;
  PointData result;
  uitest::OnNextDialog<CRecordPositionLineOffsetDlg>([&](CRecordPositionLineOffsetDlg& d) {
    EXPECT_EQ(recui::Text(&d, 1019), CString(u"J1"));
    // A first OK with no distance gives the single box expected below.
    uitest::Click(&d, IDOK);  // distance 0
    Type(&d, 1312, u"10");
    Type(&d, 1345, u"90.0000");
    uitest::SaveScreenshot(&d, Shot("record_line_offset_30359"));
    uitest::Click(&d, IDOK);
  });
  // The start is at north 3400000 and east 500050. A distance of 10 at azimuth 90 moves it due
  // east to 500060, and the height stays 5.
  ASSERT_EQ(RunRecordPositionLineOffsetDlg(SurveyCoord{u"J1", xyhCoord{3400000.0, 50.0 + 500000.0, 5.0}, u""}, result),
            IDOK);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"请输入偏移距离!"));
  EXPECT_NEAR(result.North, 3400000.0, 1e-6);
  EXPECT_NEAR(result.East, 500060.0, 1e-6);
  EXPECT_NEAR(result.Height, 5.0, 1e-9);
  char cmd[512];
  // cs2cs reads easting before northing: a transverse Mercator on meridian 114 with a false
  // easting of 500000, giving longitude then latitude. -f prints 12 decimals so the 1e-9
  // comparison means something, and %% leaves one % for cs2cs.
  std::snprintf(cmd, sizeof cmd,
                "echo '%.6f %.6f 0' | cs2cs -f %%.12f +proj=tmerc +lon_0=114 +k=1 +x_0=500000 +y_0=0 +ellps=WGS84 "
                "+to +proj=longlat +ellps=WGS84",
                result.East, result.North);
  const auto want = recui::Numbers(RunCommand(cmd));
  ASSERT_GE(want.size(), 2u) << cmd;
  EXPECT_NEAR(result.Longitude, want[0], 1e-9);
  EXPECT_NEAR(result.Latitude, want[1], 1e-9);

  // Receiver at (0, 0), start at (-10, -10): 225 degrees.
  frame_->m_CurrentPosition = uitest::GridFix(0.0, 0.0, 0.0);
  CRecordPositionLineOffsetDlg d;
  d.m_StartPoint = SurveyCoord{u"J2", xyhCoord{-10.0, -10.0, 0.0}, u""};
  uitest::RunModal(d, [&] {
    // Button 1013 writes the azimuth from the receiver to the start into 1345 and m_dAzimuth. Here
    // dN = -10 and dE = -10, which measured clockwise from north is 225.
    uitest::Click(&d, 1013);
    EXPECT_DOUBLE_EQ(_wtof(recui::Text(&d, 1345)), 225.0);
    d.EndDialog(IDCANCEL);
  });
  EXPECT_DOUBLE_EQ(d.m_dAzimuth, 225.0);
}

// A fix that does not say where the antenna is gives no direction: the
// receiver that lost its solution goes on sending the coordinates it holds.
// The button refuses it as measuring a point does, and the typed azimuth
// stays.
TEST_P(RecordOffsetTest, TheReceiverDirectionNeedsAFixWithAPosition) {
  // Each case spoils one field of an otherwise good fix.
  struct Case {
    const char* name;
    void (*spoil)(CGPSPositionData&);
  } cases[] = {
      {"not valid", [](CGPSPositionData& f) { f.Valid = 0; }},
      {"no solution", [](CGPSPositionData& f) { f.PosType = 0; }},
      {"no satellites used", [](CGPSPositionData& f) { f.SatellitesLocked = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fix is rebuilt on every pass, since the previous case changed the frame's copy.
    frame_->m_CurrentPosition = uitest::GridFix(0.0, 0.0, 0.0);
    c.spoil(frame_->m_CurrentPosition);
    MessageBoxRecorder boxes;
    CRecordPositionLineOffsetDlg d;
    d.m_StartPoint = SurveyCoord{u"J2", xyhCoord{-10.0, -10.0, 0.0}, u""};
    uitest::RunModal(d, [&] {
      Type(&d, 1345, u"12.3000");
      uitest::Click(&d, 1013);
      // The refused button leaves the typed 12.3 in place.
      EXPECT_DOUBLE_EQ(_wtof(recui::Text(&d, 1345)), 12.3);
      d.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"当前点无效，不能定位！"));
    EXPECT_EQ(boxes.Shown()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordOffsetTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
