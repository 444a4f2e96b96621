// The line and area screen driven as the frame and the surveyor drive it:
// the step rule on every fix (time, distance, by hand), the new-vertex
// flag, offset and shot vertices while collecting or stopped, the vertex
// list and who frees which vertex, and the antenna controls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "PositionSupport.h"
#include "common/GeometryHelpers.h"
#include "gis/Entity_PointsDlg.h"
#include "gis/Entity_Position_LinePlaneDlg.h"
#include "gis/Entity_Position_MultiZenithDlg.h"
#include "gis/Entity_Position_MultiZenith_NewDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/GPSConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "stakeout/tools/ToolCalculateOffset4PtDlg.h"
#include "support/UiHarness.h"

namespace {

using gispos::Fix;
using gispos::StepCondition;
using platform::testing::MessageBoxRecorder;

// Builds a fix from gispos::Fix at grid (x, y), height 10, and stamps it with the given UTC time.
// The step rule measures both the time and the distance from the last vertex.
CGPSPositionData At(double x, double y, int hour, int minute, double second) {
  CGPSPositionData f = Fix(4, x, y, 10.0);
  f.UTCTime = TimeData{hour, minute, second};
  return f;
}

// Each test runs twice, once for each size pair in the instantiation at the end.
class LinePlaneDlgTest : public gispos::PositionTest {
 protected:
  // Runs the screen on the lent vertices; act runs while it is open.
  INT_PTR Run(CArray<PointGPSData*, PointGPSData*>& vertices,
              const std::function<void(CEntity_Position_LinePlaneDlg&)>& act, Config_Antenna* antenna = nullptr) {
    Config_Antenna unused;
    EntityIndexData index;
    index.Type = 1;
    index.EntityName = u"Road";
    // The handler is queued before the screen opens, so act runs inside its modal loop. Run
    // returns the code the screen ended with.
    uitest::OnNextDialog<CEntity_Position_LinePlaneDlg>(act);
    // When no antenna is passed, the screen writes into a local Config_Antenna that the test then
    // drops.
    return RunEntityPositionLinePlaneDlg(index, vertices, &smooth_, antenna ? *antenna : unused);
  }
  // Frees each vertex with DeleteTestVertex and empties the array, so the next case starts from
  // nothing.
  void FreeAll(CArray<PointGPSData*, PointGPSData*>& vertices) {
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i) gispos::DeleteTestVertex(vertices[i]);
    vertices.RemoveAll();
  }
};

// One case a row: the step rule, the vertices lent, the fixes sent, and how
// many vertices the list holds afterwards.
TEST_P(LinePlaneDlgTest, StepRuleCases) {
  struct Sent {
    CGPSPositionData fix;
    LPARAM kind;
  };
  struct Case {
    const char* what;
    StoreCondition condition;
    std::function<PointGPSData*()> lent;  // null: none
    bool newVertex;
    std::vector<Sent> fixes;
    int vertices;
  };
  // Returns a maker of a lent receiver vertex at (0, 0), stamped hour:minute:seconds with 02:20 as
  // the default. Each fix of a case is measured from it.
  auto receiverAt = [](double seconds, int hour = 2, int minute = 20) {
    return [=] {
      PointGPSData* v = gispos::ReceiverVertex(0, 0, 10);
      v->pGPSCoordinate->Position.UTCTime = TimeData{hour, minute, seconds};
      return v;
    };
  };
  // By time 5, a fix 4.4 s after 02:20:00 keeps one vertex while 4.5 s adds one, so the cut lies
  // between them. 23:59:58 to 00:00:03 counts as 5 s across midnight. By distance, (3, 4) from (0,
  // 0) is exactly 5 and adds a vertex, while 4.999999 does not. Manual mode adds only a first
  // vertex, or one after OnNewVertex.
  const std::vector<Case> cases = {
      {"first vertex in manual mode", StepCondition(2, 5), nullptr, false, {{At(9, 9, 2, 20, 0), 1}}, 1},
      {"manual mode waits", StepCondition(2, 5), receiverAt(0), false, {{At(90, 90, 2, 30, 0), 1}}, 1},
      {"manual mode with the new-vertex flag",
       StepCondition(2, 5),
       receiverAt(0),
       true,
       {{At(90, 90, 2, 30, 0), 1}, {At(95, 95, 2, 31, 0), 1}},
       2},
      {"4 s after by time 5", StepCondition(0, 5), receiverAt(0), false, {{At(1, 1, 2, 20, 4.4), 1}}, 1},
      {"5 s after by time 5", StepCondition(0, 5), receiverAt(0), false, {{At(1, 1, 2, 20, 4.5), 1}}, 2},
      {"5 s across midnight", StepCondition(0, 5), receiverAt(58, 23, 59), false, {{At(1, 1, 0, 0, 3), 1}}, 2},
      {"4 s across midnight", StepCondition(0, 5), receiverAt(58, 23, 59), false, {{At(1, 1, 0, 0, 2), 1}}, 1},
      {"exactly the step by distance", StepCondition(1, 5), receiverAt(0), false, {{At(3, 4, 2, 20, 1), 1}}, 2},
      {"1e-6 short of the step", StepCondition(1, 5), receiverAt(0), false, {{At(4.999999, 0, 2, 20, 1), 1}}, 1},
      {"only an offset vertex",
       StepCondition(0, 5),
       [] { return gispos::OffsetVertex(1, 1, 1); },
       false,
       {{At(1, 1, 2, 20, 0), 1}},
       2},
      {"satellite update of a fix within the step",
       StepCondition(0, 5),
       receiverAt(0),
       false,
       {{At(1, 1, 2, 20, 1), 99}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetCondition(c.condition);
    CArray<PointGPSData*, PointGPSData*> vertices;
    // c.lent() runs again for each case, so every case lends a fresh vertex.
    if (c.lent) vertices.Add(c.lent());
    int count = -1;
    Run(vertices, [&](CEntity_Position_LinePlaneDlg& dlg) {
      if (c.newVertex) dlg.OnNewVertex();
      for (const Sent& s : c.fixes) Send(s.fix, s.kind);
      // The count is read while the screen is open, because after the cancel the lent array is
      // back as it was.
      count = static_cast<int>(dlg.m_arrPoint.GetSize());
      // The flag is cleared by the vertex it allowed, so a second fix in manual mode waits again.
      if (c.newVertex) {
        EXPECT_EQ(dlg.m_bNewVertex, 0);
      }
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(count, c.vertices);
    ASSERT_EQ(vertices.GetSize(), c.lent ? 1 : 0);  // cancelled: as lent
    FreeAll(vertices);
  }
}

// Each epoch of a vertex passes the step too, and a satellite update does
// not count the same fix twice.
TEST_P(LinePlaneDlgTest, EveryEpochIsSteppedAndAveraged) {
  // Each vertex here averages two fixes, as the north of 1.0 from fixes at 0 and 2 shows.
  SetCondition(StepCondition(1, 5, 2));
  CArray<PointGPSData*, PointGPSData*> vertices;
  const INT_PTR result = Run(vertices, [&](CEntity_Position_LinePlaneDlg& dlg) {
    EXPECT_EQ(gispos::Text(&dlg, 1010), CString(u"停止"));
    EXPECT_FALSE(gispos::Enabled(&dlg, 1034));
    Send(At(0, 0, 2, 20, 0));
    // Resending the current position as a satellite update leaves the count at 1, so the same fix
    // is not averaged twice.
    Send(frame_->m_CurrentPosition, POSITION_NEW_SATELLITES);
    EXPECT_EQ(smooth_.GetCount(), 1);
    Send(At(2, 0, 2, 20, 1));
    ASSERT_EQ(dlg.m_arrPoint.GetSize(), 1);
    EXPECT_EQ(gispos::Text(&dlg, 1034), CString(u"位置<1>"));
    EXPECT_NEAR(dlg.m_arrPoint[0]->North, 1.0, 1e-12);
    EXPECT_TRUE(smooth_.IsCollecting());
    // From the vertex at (1, 0): a fix 4.9 m on is ignored, later ones count.
    Send(At(5.9, 0, 2, 20, 2));
    EXPECT_EQ(smooth_.GetCount(), 0);
    Send(At(7, 0, 2, 20, 3));
    Send(At(8, 0, 2, 20, 4));
    ASSERT_EQ(dlg.m_arrPoint.GetSize(), 2);
    // (7 + 8) / 2 = 7.5.
    EXPECT_NEAR(dlg.m_arrPoint[1]->North, 7.5, 1e-12);
    EXPECT_EQ(dlg.m_arrPoint[1]->CODE, CString(u"GPS"));
    EXPECT_EQ(dlg.m_arrPoint[1]->pGPSCoordinate->RecordMode, 5);
    uitest::SaveScreenshot(&dlg, "entity_position_lineplane_30304_" + Screen());
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(vertices.GetSize(), 2);
  // Closing clears the frame's position window and re-enables its hotkeys. While the screen is
  // open, that window is the screen itself, as the next test checks.
  EXPECT_EQ(frame_->m_hWndPosition, nullptr);
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  FreeAll(vertices);
}

TEST_P(LinePlaneDlgTest, OffsetWhileStoppedAddsAVertexAndStaysStopped) {
  MessageBoxRecorder boxes;
  SetCondition(StepCondition(0, 5));
  CArray<PointGPSData*, PointGPSData*> vertices;
  vertices.Add(gispos::ReceiverVertex(0, 0, 0));
  const INT_PTR result = Run(vertices, [&](CEntity_Position_LinePlaneDlg& dlg) {
    // The click stops the averager, and the checks below show control 1034 becoming enabled.
    uitest::Click(&dlg, 1010);
    EXPECT_FALSE(smooth_.IsCollecting());
    EXPECT_EQ(gispos::Text(&dlg, 1010), CString(u"开始"));
    EXPECT_TRUE(gispos::Enabled(&dlg, 1034));
    uitest::OnNextDialog<CToolCalculateOffset4PtDlg>([](CToolCalculateOffset4PtDlg& tool) {
      EXPECT_TRUE(tool.m_bUsePointMode);
      // The lines x = y and x = 10 - y meet at (5, 5).
      tool.m_PointA = SurveyCoord{u"A", xyhCoord{0, 0, 1}, u""};
      tool.m_PointB = SurveyCoord{u"B", xyhCoord{10, 10, 1}, u""};
      tool.m_PointC = SurveyCoord{u"C", xyhCoord{10, 0, 1}, u""};
      tool.m_PointD = SurveyCoord{u"D", xyhCoord{0, 10, 1}, u""};
      tool.m_bPointASet = tool.m_bPointBSet = tool.m_bPointCSet = tool.m_bPointDSet = TRUE;
      uitest::Click(&tool, IDOK);
    });
    // The tool returns the intersection (5, 5), and the screen appends it as vertex 2 with code
    // 4Pt and point type 4. The averager is not restarted.
    gispos::PressSoftKey(&dlg, 0, ID_ENTITY_LINE_OFFSET_4PT, [&] { return dlg.m_arrPoint.GetSize() == 2; });
    EXPECT_FALSE(smooth_.IsCollecting());
    EXPECT_EQ(gispos::Text(&dlg, 1034), CString(u"位置<2>"));
    // While collecting the tool pauses the averager and resumes it.
    uitest::Click(&dlg, 1010);
    EXPECT_TRUE(smooth_.IsCollecting());
    bool paused = false;
    uitest::OnNextDialog<CToolCalculateOffset4PtDlg>([&](CToolCalculateOffset4PtDlg& tool) {
      paused = !smooth_.IsCollecting();
      tool.EndDialog(IDCANCEL);
    });
    // paused records that the averager was stopped while the tool was open. The wait also needs it
    // running again after the cancel.
    gispos::PressSoftKey(&dlg, 0, ID_ENTITY_LINE_OFFSET_4PT, [&] { return paused && smooth_.IsCollecting(); });
    EXPECT_EQ(dlg.m_arrPoint.GetSize(), 2);
    EXPECT_EQ(frame_->m_hWndPosition, dlg.GetSafeHwnd());
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(vertices.GetSize(), 2);
  EXPECT_EQ(vertices[1]->CODE, CString(u"4Pt"));
  EXPECT_EQ(vertices[1]->PointType, 4);
  EXPECT_NEAR(vertices[1]->North, 5.0, 1e-9);
  EXPECT_NEAR(vertices[1]->East, 5.0, 1e-9);
  FreeAll(vertices);
}

TEST_P(LinePlaneDlgTest, ShotsBecomeNumberedVertices) {
  SetCondition(StepCondition(2, 5));
  CArray<PointGPSData*, PointGPSData*> vertices;
  const INT_PTR result = Run(vertices, [&](CEntity_Position_LinePlaneDlg& dlg) {
    uitest::OnNextDialog<CEntity_Position_MultiZenithDlg>([&](CEntity_Position_MultiZenithDlg& shots) {
      EXPECT_FALSE(smooth_.IsCollecting());  // paused meanwhile
      gispos::AnswerPointEntry(u"B1", 1000, 2000, 50);
      uitest::Click(&shots, 1037);
      for (const char16_t* azimuth : {u"0", u"90"}) {
        const CString a(azimuth);
        uitest::OnNextDialog<CEntity_Position_MultiZenith_NewDlg>([a](CEntity_Position_MultiZenith_NewDlg& entry) {
          entry.GetDlgItem(1312)->SetWindowText(u"10");
          entry.GetDlgItem(1126)->SetWindowText(a);
          entry.GetDlgItem(1036)->SetWindowText(u"-1.5");
          uitest::Click(&entry, IDOK);
        });
        uitest::Click(&shots, 1062);
      }
      // Closing the shots screen hands its two vertices back to the line screen.
      gispos::PressSoftKey(&shots, 1, 0, [&] { return !shots.IsWindowVisible(); });
    });
    gispos::PressSoftKey(&dlg, 0, ID_ENTITY_LINE_MULTI_VERTEX, [&] { return dlg.m_arrPoint.GetSize() == 2; });
    // After the shots screen closes, the averager runs again, as it did before it opened.
    EXPECT_TRUE(smooth_.IsCollecting());
    EXPECT_EQ(gispos::Text(&dlg, 1034), CString(u"位置<2>"));
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(vertices.GetSize(), 2);
  // Azimuth 0 moves 10 north to (1010, 2000) and azimuth 90 moves 10 east to (1000, 2010). The
  // -1.5 entered takes the height from 50 to 48.5. Each vertex is named MultiZenith_ with its
  // order and has no GPS coordinate.
  EXPECT_EQ(vertices[0]->CODE, CString(u"MultiZenith_1"));
  EXPECT_EQ(vertices[1]->CODE, CString(u"MultiZenith_2"));
  EXPECT_NEAR(vertices[0]->North, 1010.0, 1e-9);
  EXPECT_NEAR(vertices[0]->East, 2000.0, 1e-9);
  EXPECT_NEAR(vertices[0]->Height, 48.5, 1e-9);
  EXPECT_NEAR(vertices[1]->North, 1000.0, 1e-9);
  EXPECT_NEAR(vertices[1]->East, 2010.0, 1e-9);
  EXPECT_EQ(vertices[1]->PointType, 4);
  EXPECT_EQ(vertices[1]->pGPSCoordinate, nullptr);
  FreeAll(vertices);
}

// The fault the list had: removed vertices were freed while the caller's
// feature still held them. Delete all and cancel: the feature is intact.
TEST_P(LinePlaneDlgTest, DeleteAllInTheListThenCancelKeepsTheFeature) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  SetCondition(StepCondition(2, 5));
  CArray<PointGPSData*, PointGPSData*> vertices;
  vertices.Add(gispos::ReceiverVertex(1, 2, 3));
  vertices.Add(gispos::OffsetVertex(4, 5, 6));
  const INT_PTR result = Run(vertices, [&](CEntity_Position_LinePlaneDlg& dlg) {
    uitest::Click(&dlg, 1010);  // the list opens while stopped
    Send(At(7, 7, 2, 20, 0));   // ignored while stopped
    uitest::OnNextDialog<CEntity_PointsDlg>([&](CEntity_PointsDlg& list) {
      EXPECT_EQ(list.m_nMode, 1);
      EXPECT_EQ(list.m_listPoints.GetItemCount(), 2);
      // With no row selected, control 1045 asks one question, which the recorder answers yes, and
      // empties the list.
      uitest::Click(&list, 1045);
      EXPECT_EQ(list.m_listPoints.GetItemCount(), 0);
      gispos::PressSoftKey(&list, 0, 0, [&] { return !list.IsWindowVisible(); });  // "继续"
    });
    uitest::Click(&dlg, 1034);
    EXPECT_EQ(dlg.m_arrPoint.GetSize(), 0);
    EXPECT_EQ(gispos::Text(&dlg, 1034), CString(u"位置<0>"));
    // "继续" restarts the collection.
    EXPECT_TRUE(smooth_.IsCollecting());
    EXPECT_EQ(gispos::Text(&dlg, 1010), CString(u"停止"));
    Send(At(8, 8, 2, 20, 1));  // a vertex of the dialog's own, freed on cancel
    EXPECT_EQ(dlg.m_arrPoint.GetSize(), 1);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"是否删除所有坐标点？"));
  ASSERT_EQ(vertices.GetSize(), 2);
  // Both lent vertices still hold their values after the screen emptied its list and was
  // cancelled, so neither was freed.
  EXPECT_EQ(vertices[0]->North, 1.0);
  EXPECT_EQ(vertices[0]->pGPSCoordinate->Position.Grid.x, 1.0);
  EXPECT_EQ(vertices[1]->East, 5.0);
  FreeAll(vertices);
}

// Deleted in the list and confirmed: the port frees the removed vertex once
// the caller takes the new list.
TEST_P(LinePlaneDlgTest, DeletedVertexIsFreedWhenTheResultIsTaken) {
  SetCondition(StepCondition(2, 5));
  CArray<PointGPSData*, PointGPSData*> vertices;
  PointGPSData* keep = gispos::OffsetVertex(4, 5, 6);
  vertices.Add(gispos::ReceiverVertex(1, 2, 3));
  vertices.Add(keep);
  const INT_PTR result = Run(vertices, [&](CEntity_Position_LinePlaneDlg& dlg) {
    uitest::Click(&dlg, 1010);
    uitest::OnNextDialog<CEntity_PointsDlg>([&](CEntity_PointsDlg& list) {
      // With row 0 selected, control 1045 removes only that vertex from the list.
      list.m_listPoints.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::Click(&list, 1045);
      gispos::PressSoftKey(&list, 1, 0, [&] { return !list.IsWindowVisible(); });  // "关闭"
    });
    uitest::Click(&dlg, 1034);
    EXPECT_FALSE(smooth_.IsCollecting());  // closed: still stopped
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(vertices.GetSize(), 1);
  // Only the offset vertex remains, and it is the same object that was lent in.
  EXPECT_EQ(vertices[0], keep);
  FreeAll(vertices);
}

TEST_P(LinePlaneDlgTest, ModeChangeIsNotSavedButHeightIs) {
  SetCondition(StepCondition(2, 5));
  Config_Antenna stored;
  stored.MeasureMode = 0;
  stored.MeasureHeight = 1.5;
  frame_->m_GPSConfig.SetAntenna(stored);
  CArray<PointGPSData*, PointGPSData*> vertices;
  Config_Antenna chosen;
  Run(
      vertices,
      [&](CEntity_Position_LinePlaneDlg& dlg) {
        uitest::Click(&dlg, 1010);
        EXPECT_TRUE(gispos::Enabled(&dlg, 1018));
        // Choosing entry 2 changes only the screen's antenna, and its antenna height is recomputed
        // by CalcAntennaHeight for mode 2 and height 1.5.
        uitest::ChooseCombo(&dlg, 1018, 2);
        EXPECT_EQ(frame_->m_GPSConfig.GetAntenna().MeasureMode, 0);
        EXPECT_EQ(dlg.m_AntennaPar.MeasureMode, 2);
        EXPECT_NEAR(dlg.m_AntennaPar.AntennaHeight, CalcAntennaHeight(gispos::TestAntenna(), 2, 1.5), 1e-12);
        // Editing control 1020 writes both the chosen mode and the new height into the frame's
        // stored antenna.
        dlg.GetDlgItem(1020)->SetWindowText(u"2.1");
        EXPECT_EQ(frame_->m_GPSConfig.GetAntenna().MeasureMode, 2);
        EXPECT_NEAR(frame_->m_GPSConfig.GetAntenna().MeasureHeight, 2.1, 1e-12);
        // Enter does nothing until a vertex average is finished.
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        dlg.PreTranslateMessage(&msg);
        EXPECT_TRUE(dlg.IsWindowVisible());
        dlg.EndDialog(IDOK);
      },
      &chosen);
  // The caller's antenna receives mode 2 and height 2.1.
  EXPECT_EQ(chosen.MeasureMode, 2);
  EXPECT_NEAR(chosen.MeasureHeight, 2.1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Screens, LinePlaneDlgTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
