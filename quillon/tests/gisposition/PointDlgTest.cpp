// The point positioning screen driven as the frame and the surveyor drive
// it: fixes sent by the frame's message (made to order and decoded from
// real receiver logs), the readout's texts and colours, the buttons, the
// Enter key, the antenna height, the offset tools and the point handed back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "PositionSupport.h"
#include "common/GeometryHelpers.h"
#include "gis/Entity_Position_ConditionDlg.h"
#include "gis/Entity_Position_PointDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "support/UiHarness.h"

namespace {

using entitypos::kRed;
using entitypos::kWhite;
using gispos::Cell;
using gispos::Enabled;
using gispos::Fix;
using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;

StoreCondition Condition(int pos, double hrms, double vrms, int age, int smooth) {
  StoreCondition c;
  c.PosState = pos;
  c.HRMS = hrms;
  c.VRMS = vrms;
  c.AgeOfDiff = age;
  c.SmoothNumber = smooth;
  return c;
}

// The key-down goes straight into PreTranslateMessage instead of the queue, so the dialog's Enter
// handling runs at once inside the callback and its effect can be checked on the next line.
void PressEnter(CDialog& dlg) {
  MSG msg{};
  msg.hwnd = dlg.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  dlg.PreTranslateMessage(&msg);
}

// There is one instance per screen size. The fixture owns frame_ and the averager smooth_, which
// each dialog receives through m_pSmooth.
class PointDlgTest : public gispos::PositionTest {};

TEST_P(PointDlgTest, AveragesFixesIntoOnePointWithItsRecord) {
  // Three fixed-quality epochs are required, with HRMS below 0.05, VRMS below 0.1 and an age of at
  // most 5.
  SetCondition(Condition(4, 0.05, 0.1, 5, 3));
  CEntity_Position_PointDlg dlg;
  // m_pSmooth must be set before RunModal, because collecting is already under way when the
  // callback first looks.
  dlg.m_pSmooth = &smooth_;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    // While open, the dialog is the frame's position window, which Send targets, and frame hotkeys
    // are off. Closing undoes both.
    EXPECT_EQ(frame_->m_hWndPosition, dlg.GetSafeHwnd());
    EXPECT_FALSE(frame_->m_bHotkeyEnable);
    EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(smooth_.IsCollecting());
    ASSERT_EQ(dlg.m_listState.GetItemCount(), 8);
    ASSERT_EQ(dlg.m_listPosition.GetItemCount(), 8);
    EXPECT_EQ(Cell(dlg.m_listPosition, 6, 0), CString(u"偏距"));
    EXPECT_EQ(Cell(dlg.m_listState, 3), CString(u"?"));
    // Collecting: stop waits for an epoch, the antenna and restart are off.
    EXPECT_FALSE(Enabled(&dlg, 1018));
    EXPECT_FALSE(Enabled(&dlg, 1020));
    EXPECT_FALSE(Enabled(&dlg, 1038));

    // A float fix against a fixed requirement: red state and record rows.
    Send(Fix(5, 100, 200, 10));
    // Accepted epochs over SmoothNumber: 0 of 3, followed by the over-limit text.
    EXPECT_EQ(Cell(dlg.m_listState, 0), CString(u"<0/3>超过限制！"));
    EXPECT_EQ(dlg.m_listState.GetItemBkColor(0), kRed);
    EXPECT_EQ(dlg.m_listState.GetItemBkColor(1), kRed);
    // Locked over tracked satellites (Fix always sets 14 and 20), then the fix's state text.
    EXPECT_EQ(Cell(dlg.m_listState, 1), CString(u"<14/20>浮点解"));

    // HRMS 0.01, VRMS 0.02 and age 2 all pass; the last argument sets the seconds of the fix's
    // local and UTC time.
    Send(Fix(4, 100.0, 200.0, 10.0, 0.01, 0.02, 2, 31.0));
    EXPECT_EQ(smooth_.GetCount(), 1);
    EXPECT_TRUE(Enabled(&dlg, 1010));
    // The same fix again as a satellite notification is no new epoch.
    Send(frame_->m_CurrentPosition, POSITION_NEW_SATELLITES);
    EXPECT_EQ(smooth_.GetCount(), 1);
    PressEnter(dlg);  // not finished: nothing
    Send(Fix(4, 100.3, 200.6, 10.9, 0.01, 0.02, 2, 32.0));
    Send(Fix(4, 100.6, 200.3, 10.3, 0.01, 0.02, 2, 33.0));
    // The third accepted epoch reaches SmoothNumber, so averaging ends and the state row turns
    // white.
    EXPECT_EQ(Cell(dlg.m_listState, 0), CString(u"<3/3>采集完成！"));
    EXPECT_EQ(dlg.m_listState.GetItemBkColor(0), kWhite);
    // North (100 + 100.3 + 100.6) / 3 = 100.3, shown with four decimals.
    EXPECT_EQ(Cell(dlg.m_listPosition, 0), CString(u"100.3000"));
    // Once finished, stop goes off while record again and the measure-mode control come on.
    EXPECT_FALSE(Enabled(&dlg, 1010));
    EXPECT_TRUE(Enabled(&dlg, 1038));
    EXPECT_TRUE(Enabled(&dlg, 1018));
    ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
    // The screen size is part of the name, so each instantiation keeps its own image.
    uitest::SaveScreenshot(&dlg, "entity_position_point_30294_" + Screen());
    // Now that the point exists, Enter closes with IDOK.
    PressEnter(dlg);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(frame_->m_hWndPosition, nullptr);
  ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
  PointGPSData* p = dlg.m_arrPoint[0];
  EXPECT_EQ(p->CODE, CString(u"GPS"));
  EXPECT_EQ(p->NAME, CString());
  EXPECT_EQ(p->PointType, 1);
  EXPECT_NEAR(p->North, 100.3, 1e-9);
  // East (200 + 200.6 + 200.3) / 3 = 200.3 and Height (10 + 10.9 + 10.3) / 3 = 10.4: the point is
  // the plain mean of the grid fixes.
  EXPECT_NEAR(p->East, 200.3, 1e-9);
  EXPECT_NEAR(p->Height, 10.4, 1e-9);
  // Built from the last epoch's UTC date and time as Fix sets them (hour 2, minute 20, second 33).
  EXPECT_EQ(p->GPSID, CString(u"20261212_022033.00"));
  ASSERT_NE(p->pGPSCoordinate, nullptr);
  EXPECT_EQ(p->pGPSCoordinate->ID, p->GPSID);
  EXPECT_EQ(p->pGPSCoordinate->RecordMode, 5);
  EXPECT_EQ(p->pGPSCoordinate->Sub_Index, 1);
  EXPECT_EQ(p->pGPSCoordinate->Sub_Total, 1);
  // The receiver serial that SetUp puts in the device info.
  EXPECT_EQ(p->pGPSCoordinate->InstrumentID, CString(u"SN4711"));
  EXPECT_NEAR(p->pGPSCoordinate->Position.Grid.y, 200.3, 1e-9);
  // The returned point and its record are freed here by the test.
  gispos::DeleteTestVertex(p);
}

// The readout's colours against the condition's limits, one case a row.
TEST_P(PointDlgTest, ReadoutEdgeCases) {
  // Each case runs a fresh dialog on one fix. row is the readout row checked (1 state, 2 HRMS, 3
  // VRMS, 4 age) and taken says whether the averager counted the fix. The cases show that an HRMS
  // or VRMS equal to its limit fails, an age equal to its limit passes, and a fixed fix meets a
  // float requirement.
  struct Case {
    const char* what;
    StoreCondition condition;
    CGPSPositionData fix;
    int row;
    COLORREF colour;
    bool taken;
  } cases[] = {
      {"HRMS equal to its limit", Condition(4, 0.05, 0.1, 5, 5), Fix(4, 1, 2, 3, 0.05, 0.01, 1), 2, kRed, false},
      {"HRMS just within", Condition(4, 0.05, 0.1, 5, 5), Fix(4, 1, 2, 3, 0.0499, 0.01, 1), 2, kWhite, true},
      {"VRMS equal to its limit", Condition(4, 0.05, 0.1, 5, 5), Fix(4, 1, 2, 3, 0.01, 0.1, 1), 3, kRed, false},
      {"age equal to the limit", Condition(4, 0.05, 0.1, 5, 5), Fix(4, 1, 2, 3, 0.01, 0.01, 5), 4, kWhite, true},
      {"age one second over", Condition(4, 0.05, 0.1, 5, 5), Fix(4, 1, 2, 3, 0.01, 0.01, 6), 4, kRed, false},
      {"float against fixed", Condition(4, 0.05, 0.1, 5, 5), Fix(5, 1, 2, 3), 1, kRed, false},
      {"float against float", Condition(5, 0.05, 0.1, 5, 5), Fix(5, 1, 2, 3), 1, kWhite, true},
      {"fixed against float", Condition(5, 0.05, 0.1, 5, 5), Fix(4, 1, 2, 3), 1, kWhite, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // smooth_ is shared by every case. Without a reset, an earlier accepted fix would make the
    // next count 2.
    smooth_.Reset();
    SetCondition(c.condition);
    CEntity_Position_PointDlg dlg;
    dlg.m_pSmooth = &smooth_;
    uitest::RunModal(dlg, [&] {
      Send(c.fix);
      EXPECT_EQ(dlg.m_listState.GetItemBkColor(c.row), c.colour);
      EXPECT_EQ(smooth_.GetCount(), c.taken ? 1 : 0);
      // Cancelling each dialog leaves no point behind from the loop.
      dlg.EndDialog(IDCANCEL);
    });
  }
}

TEST_P(PointDlgTest, SmoothNumberOneMakesThePointAtOnceAndEnterEnds) {
  SetCondition(Condition(4, 0.05, 0.1, 5, 1));
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    // With SmoothNumber 1, the first accepted fix finishes averaging and makes the point at once.
    Send(Fix(4, 5, 6, 7));
    EXPECT_TRUE(smooth_.IsFinished());
    EXPECT_EQ(dlg.m_arrPoint.GetSize(), 1);
    PressEnter(dlg);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
  gispos::DeleteTestVertex(dlg.m_arrPoint[0]);
}

TEST_P(PointDlgTest, StopBeforeAnyEpochLeavesAntennaOffAndEnterInert) {
  SetCondition(Condition(4, 0.05, 0.1, 5, 3));
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    // Stop before any epoch: collecting ends with nothing averaged. The measure-mode controls stay
    // off and record again comes on.
    uitest::Click(&dlg, 1010);
    EXPECT_FALSE(smooth_.IsCollecting());
    EXPECT_FALSE(Enabled(&dlg, 1018));
    EXPECT_FALSE(Enabled(&dlg, 1020));
    EXPECT_TRUE(Enabled(&dlg, 1038));
    PressEnter(dlg);
    // Still visible, so Enter was ignored while no point existed.
    EXPECT_TRUE(dlg.IsWindowVisible());
    // Record again starts over and empties the readout.
    uitest::Click(&dlg, 1038);
    EXPECT_TRUE(smooth_.IsCollecting());
    EXPECT_EQ(Cell(dlg.m_listState, 0), CString());
    EXPECT_FALSE(Enabled(&dlg, 1038));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.m_arrPoint.GetSize(), 0);
}

TEST_P(PointDlgTest, OpeningWithAPointKeepsTheAveragerAndRestartKeepsThePoint) {
  SetCondition(Condition(4, 0.05, 0.1, 5, 2));
  // The reset leaves the averager idle. Opening with a caller's point shows that point and does
  // not start collecting.
  smooth_.Reset();
  PointGPSData* old = gispos::ReceiverVertex(11, 22, 33);
  CArray<PointGPSData*, PointGPSData*> vertices;
  vertices.Add(old);
  const INT_PTR result = [&] {
    // The handler is queued before the port creates the dialog, and it runs while that dialog is
    // open.
    uitest::OnNextDialog<CEntity_Position_PointDlg>([&](CEntity_Position_PointDlg& dlg) {
      EXPECT_FALSE(smooth_.IsCollecting());
      EXPECT_EQ(Cell(dlg.m_listPosition, 0), CString(u"11.0000"));
      EXPECT_TRUE(Enabled(&dlg, 1038));
      EXPECT_FALSE(Enabled(&dlg, 1010));
      uitest::Click(&dlg, 1038);
      EXPECT_EQ(dlg.m_arrPoint.GetSize(), 1);
      // The port hands the caller's point to the dialog as the same pointer.
      EXPECT_EQ(dlg.m_arrPoint[0], old);
      // With SmoothNumber 2, the mean of (1,1,1) and (3,3,3) is 2 on each axis; North is checked
      // after return.
      Send(Fix(4, 1, 1, 1));
      Send(Fix(4, 3, 3, 3));
      // The new average replaces the caller's point, which is not freed here.
      ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
      EXPECT_NE(dlg.m_arrPoint[0], old);
      dlg.EndDialog(IDOK);
    });
    return RunEntityPositionPointDlg(vertices, &smooth_);
  }();
  EXPECT_EQ(result, IDOK);
  // The port freed the old point and handed back the new one.
  ASSERT_EQ(vertices.GetSize(), 1);
  EXPECT_NEAR(vertices[0]->North, 2.0, 1e-12);
  gispos::DeleteTestVertex(vertices[0]);
}

TEST_P(PointDlgTest, CancelLeavesTheCallersPointAndFreesNewOnes) {
  SetCondition(Condition(4, 0.05, 0.1, 5, 1));
  smooth_.Reset();
  PointGPSData* old = gispos::ReceiverVertex(11, 22, 33);
  CArray<PointGPSData*, PointGPSData*> vertices;
  vertices.Add(old);
  uitest::OnNextDialog<CEntity_Position_PointDlg>([&](CEntity_Position_PointDlg& dlg) {
    // With SmoothNumber 1, the single fix after record again already puts a new point in
    // m_arrPoint.
    uitest::Click(&dlg, 1038);
    Send(Fix(4, 1, 1, 1));
    EXPECT_NE(dlg.m_arrPoint[0], old);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(RunEntityPositionPointDlg(vertices, &smooth_), IDCANCEL);
  ASSERT_EQ(vertices.GetSize(), 1);
  // On IDCANCEL the caller's array is unchanged and the old point must still be readable.
  EXPECT_EQ(vertices[0], old);
  EXPECT_EQ(old->North, 11.0);  // still a live object (the sanitizer run checks)
  gispos::DeleteTestVertex(old);
}

TEST_P(PointDlgTest, NoAveragerCancelsAtOnce) {
  CArray<PointGPSData*, PointGPSData*> vertices;
  // A null averager makes the port return IDCANCEL without registering a position window.
  EXPECT_EQ(RunEntityPositionPointDlg(vertices, nullptr), IDCANCEL);
  EXPECT_EQ(frame_->m_hWndPosition, nullptr);
}

TEST_P(PointDlgTest, AntennaChangeMovesThePointAndItsRecordAndIsSaved) {
  SetCondition(Condition(4, 0.05, 0.1, 5, 1));
  // Stored antenna: measure mode 0 with 1.5 measured, its antenna height computed from the test
  // antenna model.
  Config_Antenna stored;
  stored.MeasureMode = 0;
  stored.MeasureHeight = 1.5;
  stored.AntennaHeight = CalcAntennaHeight(gispos::TestAntenna(), 0, 1.5);
  frame_->m_GPSConfig.SetAntenna(stored);
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  const double newHeight = CalcAntennaHeight(gispos::TestAntenna(), 1, 1.8);
  uitest::RunModal(dlg, [&] {
    // The height box shows the stored measured height with four decimals.
    EXPECT_EQ(gispos::Text(&dlg, 1020), CString(u"1.5000"));
    Send(Fix(4, 5, 6, 7));
    ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
    const double h0 = dlg.m_arrPoint[0]->Height, a0 = dlg.m_arrPoint[0]->Altitude;
    // Mode 1 with 1.8 typed in must move the taken point by the old antenna height minus the new
    // one. The record, its antenna and the averager's mean must follow.
    uitest::ChooseCombo(&dlg, 1018, 1);
    dlg.GetDlgItem(1020)->SetWindowText(u"1.8");
    const double shift = stored.AntennaHeight - newHeight;
    EXPECT_NEAR(dlg.m_arrPoint[0]->Height, h0 + shift, 1e-12);
    EXPECT_NEAR(dlg.m_arrPoint[0]->Altitude, a0 + shift, 1e-12);
    EXPECT_NEAR(dlg.m_arrPoint[0]->pGPSCoordinate->Position.Grid.h, h0 + shift, 1e-12);
    EXPECT_EQ(dlg.m_arrPoint[0]->pGPSCoordinate->Antenna.MeasureMode, 1);
    EXPECT_NEAR(dlg.m_arrPoint[0]->pGPSCoordinate->Antenna.AntennaHeight, newHeight, 1e-12);
    EXPECT_NEAR(smooth_.GetAveragePosition().Grid.h, h0 + shift, 1e-12);
    dlg.EndDialog(IDOK);
  });
  // Closing writes the new antenna settings back to the frame's GPS config.
  const Config_Antenna saved = frame_->m_GPSConfig.GetAntenna();
  EXPECT_EQ(saved.MeasureMode, 1);
  EXPECT_NEAR(saved.MeasureHeight, 1.8, 1e-12);
  EXPECT_NEAR(saved.AntennaHeight, newHeight, 1e-12);
  gispos::DeleteTestVertex(dlg.m_arrPoint[0]);
}

// The offset tool answered as the surveyor answers it: the point is taken
// and the dialog ends at once; B, L, H are PROJ's for the project's grid.
TEST_P(PointDlgTest, AcceptedOffsetEndsWithThePointAgainstCs2cs) {
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is missing (proj-bin)";
  MessageBoxRecorder boxes;
  SetCondition(Condition(4, 0.05, 0.1, 5, 3));
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    // The tool gets point A, azimuth 30 and distance 100, then OK, which ends the point screen
    // with the offset point.
    uitest::OnNextDialog<CToolCalculateOffset1PtDirectionDistanceDlg>(
        [&](CToolCalculateOffset1PtDirectionDistanceDlg& tool) {
          EXPECT_TRUE(tool.m_bUsePointMode);
          tool.m_PointA = SurveyCoord{u"A", xyhCoord{3400000.0, 520000.0, 50.0}, u""};
          tool.m_bPointASet = TRUE;
          tool.m_strAngle = u"30.0000";
          tool.m_strDistance = u"100";
          tool.UpdateData(FALSE);
          uitest::Click(&tool, IDOK);
        });
    // Soft key 0's menu answers with the offset command. Pumping stops when the dialog hides.
    gispos::PressSoftKey(&dlg, 0, ID_ENTITY_POINT_OFFSET_1PT, [&] { return !dlg.IsWindowVisible(); });
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
  const PointGPSData* p = dlg.m_arrPoint[0];
  EXPECT_EQ(p->CODE, CString(u"1PtDirectionDistance"));
  // Offset points carry type 4 and no receiver record.
  EXPECT_EQ(p->PointType, 4);
  EXPECT_EQ(p->pGPSCoordinate, nullptr);
  // With the azimuth measured from north: North = 3400000 + 100 cos 30° ≈ 3400086.6025 and East =
  // 520000 + 100 sin 30° = 520050.
  EXPECT_NEAR(p->North, 3400000.0 + 100 * std::cos(30 * M_PI / 180), 1e-6);
  EXPECT_NEAR(p->East, 520000.0 + 100 * std::sin(30 * M_PI / 180), 1e-6);
  std::ostringstream cmd;
  // cs2cs reads easting, northing and height, and runs the SetUp grid inverse to longitude,
  // latitude and height with 12 decimals.
  cmd << std::setprecision(15) << "echo " << p->East << ' ' << p->North << ' ' << p->Height
      << " | cs2cs -f %.12f +proj=tmerc +lon_0=117 +k=1 +x_0=500000 +ellps=GRS80 +to +proj=longlat +ellps=GRS80";
  std::istringstream out(RunCommand(cmd.str()));
  double lon = 0, lat = 0, h = 0;
  out >> lon >> lat >> h;
  EXPECT_NEAR(p->Latitude, lat, 1e-9);
  EXPECT_NEAR(p->Longitude, lon, 1e-9);
  EXPECT_NEAR(p->Altitude, h, 1e-6);
  gispos::DeleteTestVertex(dlg.m_arrPoint[0]);
}

TEST_P(PointDlgTest, ConditionFromTheMenuIsSavedAndTakenAtOnce) {
  SetCondition(Condition(4, 0.05, 0.1, 5, 3));
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  uitest::RunModal(dlg, [&] {
    // The condition dialog by its type: any dialog would match the point screen itself.
    uitest::OnNextDialog<CEntity_Position_ConditionDlg>([](CEntity_Position_ConditionDlg& condition) {
      // Field 1097 takes the smoothing count: 7 replaces 3.
      condition.GetDlgItem(1097)->SetWindowText(u"7");
      uitest::Click(&condition, IDOK);
    });
    gispos::PressSoftKey(&dlg, 0, ID_ENTITY_POINT_CONDITION,
                         [&] { return smooth_.GetStoreCondition().SmoothNumber == 7; });
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(smooth_.GetStoreCondition().SmoothNumber, 7);
  // A config freshly loaded from the project folder shows the condition was saved, not only held
  // by the frame.
  CRecordConfig reread;
  reread.Load(u"\\Proj");
  EXPECT_EQ(reread.GetStoreCondition_GIS().SmoothNumber, 7);
}

// Real receiver fixes: each readout row agrees with the fix gpsd decoded
// (GST sigmas as HRMS and VRMS) and with the condition's limits, and the
// point equals numpy's mean of the fixes averaged.
class RecordedFixes : public gispos::PositionTest {};

// Returns one (lat, lon, alt) sigma triple per GST epoch, in log order, from the gpsd check file
// that belongs to the named log.
std::vector<std::array<double, 3>> GstSigmas(const char* name) {
  std::ifstream in(std::filesystem::path(SUITE_SHARED_DATA) / "gpsd" / (std::string(name) + ".chk"));
  std::vector<std::array<double, 3>> out;
  std::string line;
  auto field = [](const std::string& l, const std::string& key) {
    const size_t at = l.find("\"" + key + "\":");
    // key.size() + 3 skips the two quotes and the colon: for "lat", the text "lat": is six
    // characters. A missing key gives NAN.
    return at == std::string::npos ? NAN : std::stod(l.substr(at + key.size() + 3));
  };
  // gpsd reports each GST again with the epoch's other sentences: one
  // entry per epoch.
  while (std::getline(in, line)) {
    // rfind at position 0 tests the prefix, so only lines opening with the GST class object count.
    if (line.rfind("{\"class\":\"GST\"", 0) != 0) continue;
    const std::array<double, 3> s = {field(line, "lat"), field(line, "lon"), field(line, "alt")};
    if (out.empty() || out.back() != s) out.push_back(s);
  }
  return out;
}

TEST_P(RecordedFixes, PolarxReadoutAgreesWithGpsdAndTheLimits) {
  const std::string bytes = gispos::SharedLog("polarx2.log");
  ASSERT_FALSE(bytes.empty()) << "shared receiver log missing: polarx2.log";
  // Fixes and sigmas are paired by index: the i-th decoded fix must match the i-th GST entry.
  const auto fixes = gispos::DecodeFixes(bytes);
  const auto sigmas = GstSigmas("polarx2.log");
  ASSERT_GE(fixes.size(), 5u);
  ASSERT_GE(sigmas.size(), fixes.size());
  // Limits between the log's sigmas, so that both colours show.
  SetCondition(Condition(1, 320.0, 181.0, 5, 100));
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  uitest::RunModal(dlg, [&] {
    for (size_t i = 0; i < fixes.size(); ++i) {
      SCOPED_TRACE(i);
      Send(fixes[i]);
      // Horizontal sigma from the latitude and longitude sigmas: 3 and 4 give 5.
      const double hrms = std::hypot(sigmas[i][0], sigmas[i][1]);
      EXPECT_NEAR(_tstof(Cell(dlg.m_listState, 2)), hrms, 1e-3);
      EXPECT_NEAR(_tstof(Cell(dlg.m_listState, 3)), sigmas[i][2], 1e-3);
      // White needs more than a 1e-6 margin below the limit, matching the strict limits of the
      // edge cases.
      EXPECT_EQ(dlg.m_listState.GetItemBkColor(2), 320.0 - hrms > 1e-6 ? kWhite : kRed);
      EXPECT_EQ(dlg.m_listState.GetItemBkColor(3), 181.0 - sigmas[i][2] > 1e-6 ? kWhite : kRed);
    }
    dlg.EndDialog(IDCANCEL);
  });
}

// Fields as exact decimal text; numpy reads them back and averages.
constexpr const char* kNumpyMean = R"(
import sys, numpy as np
d = np.loadtxt(sys.argv[1], dtype=np.float64, ndmin=2)
print(' '.join(repr(float(v)) for v in np.mean(d, axis=0)))
)";

TEST_P(RecordedFixes, RtkPointIsTheNumpyMeanAndSatelliteUpdatesChangeNothing) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3"));
  int status = -1;
  // status receives python's exit code; anything but 0 means numpy would not import.
  RunCommand("python3 -c 'import numpy'", &status);
  ASSERT_EQ(status, 0) << "numpy is needed (python3-numpy)";
  const std::string bytes = gispos::SharedLog("nmea-rtk.log");
  ASSERT_FALSE(bytes.empty()) << "shared receiver log missing: nmea-rtk.log";
  auto fixes = gispos::DecodeFixes(bytes);
  ASSERT_GE(fixes.size(), 20u);
  const int n = 10;
  // Differential or better, and every epoch of the log passes.
  SetCondition(Condition(2, 100.0, 100.0, 99, n));
  platform::testing::TempDir dir;
  std::ostringstream dump;
  dump << std::setprecision(17);
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = &smooth_;
  int used = 0;
  uitest::RunModal(dlg, [&] {
    // The loop stops after n passing epochs, so the averager takes exactly n.
    for (size_t i = 0; i < fixes.size() && used < n; ++i) {
      CGPSPositionData f = fixes[i];
      // The frame's corrected and grid values, made up from the fix.
      f.CorrectedPosition = f.Position;
      f.Grid = xyhCoord{f.Position.B * 110946.2571, f.Position.L * 80123.4567 + 500000.0, f.Position.H - 1.8};
      // Mirrors the averager's own acceptance test: a valid fix whose quality meets 2.
      const bool passes = f.Valid && CPositionSmooth::CheckPosState(f.PosType, 2);
      Send(f);
      Send(f, POSITION_NEW_SATELLITES);  // the same fix again: no epoch
      if (!passes) continue;
      ++used;
      // After the nth epoch the count is n or 0 depending on reset, and both give 0 mod n, so the
      // check holds either way.
      EXPECT_EQ(smooth_.GetCount() % n, used % n);
      // Only passing fixes are dumped, in the order the point fields are compared later. Precision
      // 17 lets numpy read back exactly the same doubles.
      dump << f.Grid.x << ' ' << f.Grid.y << ' ' << f.Grid.h << ' ' << f.CorrectedPosition.B << ' '
           << f.CorrectedPosition.L << ' ' << f.CorrectedPosition.H << '\n';
    }
    dlg.EndDialog(IDOK);
  });
  ASSERT_EQ(used, n);
  std::ofstream(dir / "mean.py") << kNumpyMean;
  std::ofstream(dir / "fixes.txt") << dump.str();
  std::istringstream want(
      RunCommand("python3 '" + (dir / "mean.py").string() + "' '" + (dir / "fixes.txt").string() + "'"));
  double m[6];
  for (double& v : m) want >> v;
  ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
  const PointGPSData* p = dlg.m_arrPoint[0];
  const double got[6] = {p->North, p->East, p->Height, p->Latitude, p->Longitude, p->Altitude};
  // The tolerance is relative 1e-9 for large grid values and absolute 1e-9 for values below 1.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], m[i], 1e-9 * std::max(1.0, std::fabs(m[i]))) << i;
  gispos::DeleteTestVertex(dlg.m_arrPoint[0]);
}

// Each case runs on a 480 by 640 screen and a 240 by 320 screen; SetUp passes the pair to
// EnsureApp.
INSTANTIATE_TEST_SUITE_P(Screens, PointDlgTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));
INSTANTIATE_TEST_SUITE_P(Screens, RecordedFixes, ::testing::Values(std::make_pair(480, 640)));

}  // namespace
