// The collection settings (condition, mode and the settings menu through
// its port) and the several-shot dialog driven as the surveyor drives them:
// refused entries and their messages, the solution-state list, a changed
// condition reaching the collection on the map, and shots from typed
// entries and range finder readings about a base point.
#include <gtest/gtest.h>

#include <cmath>

#include "PositionSupport.h"
#include "common/GeometryHelpers.h"
#include "common/InputDlg.h"
#include "gis/Entity_PointsDlg.h"
#include "gis/Entity_Position_PointDlg.h"
#include "gis/Entity_Position_ConditionDlg.h"
#include "gis/Entity_Position_ModeDlg.h"
#include "gis/Entity_Position_MultiZenithDlg.h"
#include "gis/Entity_Position_MultiZenith_MapDlg.h"
#include "gis/Entity_Position_MultiZenith_NewDlg.h"
#include "gis/Entity_Position_SettingDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerConfig.h"
#include "record/RecordConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

class CollectSettings : public gispos::PositionTest {};

StoreCondition Stored(int posState, int autoMode = 0, double step = 5.0) {
  StoreCondition c;
  c.PosState = posState;
  c.HRMS = 0.3;
  c.VRMS = 0.5;
  c.AgeOfDiff = 10;
  c.SmoothNumber = 3;
  c.AutoMode = autoMode;
  c.StepLength = step;
  return c;
}

TEST_P(CollectSettings, SolutionStatesShowTheirItemAndAnyOtherShowsSingle) {
  const struct {
    int posState, index;
  } cases[] = {{1, 0}, {2, 1}, {5, 2}, {4, 3}, {0, 0}, {3, 0}};
  const char16_t* const items[] = {u"单点解", u"差分解", u"浮点解", u"固定解"};
  for (const auto& c : cases) {
    CEntity_Position_ConditionDlg dlg;
    dlg.m_StoreCondition = Stored(c.posState);
    uitest::RunModal(dlg, [&] {
      EXPECT_EQ(uitest::ComboText(&dlg, 1040), CString(items[c.index])) << c.posState;
      uitest::Click(&dlg, IDOK);
    });
    // Confirmed, an unknown state is stored as single.
    EXPECT_EQ(dlg.m_StoreCondition.PosState, c.index == 0 ? 1 : c.posState);
  }
}

// One row a case: what is typed, whether OK ends the dialog and the message.
TEST_P(CollectSettings, ConditionRefusesBadSmoothingAndOutOfRangeLimits) {
  const struct {
    const char16_t *smooth, *hrms, *vrms;
    bool ends;
    const char16_t* message;  // nullptr: the platform's range message
  } cases[] = {
      {u"0", u"0.3", u"0.5", false, u"平滑点数设置错误，请重新设置！"},
      {u"abc", u"0.3", u"0.5", false, u"平滑点数设置错误，请重新设置！"},
      {u"7", u"100.1", u"0.5", false, nullptr},
      {u"7", u"0.3", u"-0.1", false, nullptr},
      {u"7", u"100", u"0", true, u""},
  };
  for (const auto& c : cases) {
    MessageBoxRecorder boxes;
    CEntity_Position_ConditionDlg dlg;
    dlg.m_StoreCondition = Stored(4);
    bool open = false;
    const INT_PTR result = uitest::RunModal(dlg, [&] {
      dlg.GetDlgItem(1097)->SetWindowText(c.smooth);
      dlg.GetDlgItem(1043)->SetWindowText(c.hrms);
      dlg.GetDlgItem(1016)->SetWindowText(c.vrms);
      if (CString(c.smooth) == u"7" && CString(c.hrms) == u"100") {
        uitest::SaveScreenshot(&dlg, "entity_position_30306_" + Screen());
      }
      // A range refusal puts the focus on the field, which opens its keyboard: closed again.
      if (!c.ends && !c.message) uitest::OnNextKeyboard([](CInputDlg& k) { k.EndDialog(IDCANCEL); });
      uitest::Click(&dlg, IDOK);
      open = dlg.IsWindowVisible();
      if (open) dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(!open, c.ends) << CString(c.smooth).ToUtf8() << " " << CString(c.hrms).ToUtf8();
    if (c.ends) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.Texts().empty());
      EXPECT_EQ(dlg.m_StoreCondition.SmoothNumber, 7);
      EXPECT_DOUBLE_EQ(dlg.m_StoreCondition.HRMS, 100.0);
      EXPECT_DOUBLE_EQ(dlg.m_StoreCondition.VRMS, 0.0);
      EXPECT_EQ(dlg.m_StoreCondition.StepLength, 5.0);  // not the dialog's: passed through
      continue;
    }
    ASSERT_EQ(boxes.Texts().size(), 1u) << CString(c.smooth).ToUtf8();
    if (c.message) EXPECT_EQ(boxes.Texts()[0], CString(c.message));
    else EXPECT_NE(boxes.Texts()[0], CString(u"平滑点数设置错误，请重新设置！"));
  }
}

// A manual mode stored with a step below 0.5 cannot be confirmed: the step
// is disabled until another mode is chosen and it is corrected.
TEST_P(CollectSettings, ManualModeWithABadStoredStepMustBeCorrected) {
  MessageBoxRecorder boxes;
  CEntity_Position_ModeDlg dlg;
  dlg.m_StoreCondition = Stored(4, 2, 0.3);
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(gispos::Enabled(&dlg, 1007));
    uitest::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(boxes.Texts().size(), 1u);
    uitest::ChooseCombo(&dlg, 1011, 1);
    EXPECT_TRUE(gispos::Enabled(&dlg, 1007));
    dlg.GetDlgItem(1007)->SetWindowText(u"10000.1");
    uitest::OnNextKeyboard([](CInputDlg& k) { k.EndDialog(IDCANCEL); });
    uitest::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(boxes.Texts().size(), 2u);
    dlg.GetDlgItem(1007)->SetWindowText(u"2.5");
    uitest::SaveScreenshot(&dlg, "entity_position_30307_" + Screen());
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_StoreCondition.AutoMode, 1);
  EXPECT_DOUBLE_EQ(dlg.m_StoreCondition.StepLength, 2.5);
  EXPECT_EQ(dlg.m_StoreCondition.SmoothNumber, 3);  // passed through
}

// The settings menu (30330) through its port: a condition and a mode
// changed there are saved and reach the collection running on the map at
// once; the antenna dialog opens on a height recomputed from the model.
TEST_P(CollectSettings, SettingsMenuReachesTheCollectionOnTheMap) {
  SetCondition(Stored(4));
  smooth_.Start(1);
  frame_->m_pCollectSmooth = &smooth_;
  Config_Antenna stale;
  stale.MeasureMode = 0;
  stale.MeasureHeight = 1.5;
  stale.AntennaHeight = 9.9;
  frame_->m_GPSConfig.SetAntenna(stale);
  double shownHeight = 0;
  uitest::OnNextDialog<CEntity_Position_SettingDlg>([&](CEntity_Position_SettingDlg& menu) {
    uitest::SaveScreenshot(&menu, "entity_position_30330_" + Screen());
    uitest::OnNextDialog<CEntity_Position_ConditionDlg>([](CEntity_Position_ConditionDlg& d) {
      d.GetDlgItem(1097)->SetWindowText(u"7");
      uitest::Click(&d, IDOK);
    });
    uitest::Click(&menu, 1013);
    EXPECT_EQ(smooth_.GetStoreCondition().SmoothNumber, 7);
    uitest::OnNextDialog<CEntity_Position_ModeDlg>([](CEntity_Position_ModeDlg& d) {
      uitest::ChooseCombo(&d, 1011, 1);
      d.GetDlgItem(1007)->SetWindowText(u"2.5");
      uitest::Click(&d, IDOK);
    });
    uitest::Click(&menu, 1014);
    EXPECT_EQ(smooth_.GetStoreCondition().AutoMode, 1);
    uitest::OnNextDialog<CGPSSetting_AntennaDlg>([&](CGPSSetting_AntennaDlg& antenna) {
      shownHeight = antenna.m_Antenna.AntennaHeight;
      uitest::Click(&antenna, IDCANCEL);
    });
    uitest::Click(&menu, 1035);
    uitest::Click(&menu, IDOK);
  });
  EXPECT_EQ(RunEntityPositionSettingDlg(), IDOK);
  EXPECT_TRUE(smooth_.IsCollecting());
  EXPECT_DOUBLE_EQ(smooth_.GetStoreCondition().StepLength, 2.5);
  CRecordConfig reread;
  reread.Load(u"\\Proj");
  EXPECT_EQ(reread.GetStoreCondition_GIS().SmoothNumber, 7);
  EXPECT_EQ(reread.GetStoreCondition_GIS().AutoMode, 1);
  EXPECT_NEAR(shownHeight, CalcAntennaHeight(gispos::TestAntenna(), 0, 1.5), 1e-12);
  EXPECT_DOUBLE_EQ(frame_->m_GPSConfig.GetAntenna().AntennaHeight, 9.9);  // cancelled: unchanged
  frame_->m_pCollectSmooth = nullptr;
}

// The readout's offset and mileage rows follow the work type's stakeout
// task: only while it has a target, except the road, which always shows.
TEST_P(CollectSettings, OffsetAndMileageRowsFollowTheWorkTypesTask) {
  SetCondition(Stored(1));
  CGPSPositionData at = gispos::Fix(4, 50, 10, 3);
  PointData target;
  target.North = 47;
  target.East = 6;
  LineLibraryItem line;
  line.StartMileage = 1000;
  line.Start = xyhCoord{0, 0, 0};
  line.End = xyhCoord{100, 0, 0};
  const struct {
    int workType;
    bool target;
    const char16_t *offset, *mileage;
  } cases[] = {
      {11, false, u"", u""},          {11, true, u"5.0000", u""},
      {12, false, u"", u""},          {12, true, u"5.0000", u""},
      {13, false, u"", u""},          {13, true, u"10.0000", u"1050.0000"},
      {14, false, u"", u""},          {14, true, u"5.0000", u""},
      {15, false, u"0.0000", u"0.0000"},
      {16, false, u"", u""},          {16, true, u"10.0000", u"1050.0000"},
      {20, true, u"", u""},
  };
  for (const auto& c : cases) {
    frame_->m_nWorkType = c.workType;
    for (CStakeoutTask_Point* task : {&frame_->m_PointStakeout, &frame_->m_ScreenPointStakeout}) {
      task->ResetTarget();
      if (c.target) task->SetTarget(target, 0);
      task->UpdatePosition(at);
    }
    for (CStakeoutTask_Line* task : {&frame_->m_LineStakeout, &frame_->m_ElectricLine}) {
      task->ResetTarget();
      if (c.target) task->SetTarget(line);
      task->UpdatePosition(at);
    }
    CStakeoutTask_Curve& curve = frame_->m_CurveStakeout;
    curve.ResetTarget();
    curve.m_PointList.assign(1, SurveyCoord{});
    curve.m_PointList[0].Coord = xyhCoord{47, 6, 0};
    if (c.target) curve.SetTargetIndex(0);
    curve.UpdatePosition(at);

    CArray<PointGPSData*, PointGPSData*> vertices;
    uitest::OnNextDialog<CEntity_Position_PointDlg>([&](CEntity_Position_PointDlg& dlg) {
      Send(at);
      EXPECT_EQ(gispos::Cell(dlg.m_listPosition, 6), CString(c.offset)) << c.workType << " " << c.target;
      EXPECT_EQ(gispos::Cell(dlg.m_listPosition, 7), CString(c.mileage)) << c.workType << " " << c.target;
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(RunEntityPositionPointDlg(vertices, &smooth_), IDCANCEL);
    EXPECT_EQ(vertices.GetSize(), 0);
  }
}

class ShotsTest : public gispos::PositionTest {
 protected:
  void UseLaser(int use) {
    LaserRangerPar par = frame_->m_LaserRangerConfig.GetLaserRangerPar();
    par.IsUse = use;
    frame_->m_LaserRangerConfig.SetLaserRangerPar(par);
  }
  // A reading sent the way the frame sends it, to the registered window.
  void Reading(double sd, double hd, double inclination, double azimuth, LPARAM kind = LASER_READING_HV) {
    LaserRangerData r;
    r.HvValid = kind == LASER_READING_HV;
    r.SlopeDistance = sd;
    r.HorizontalDistance = hd;
    r.Inclination = inclination;
    r.Azimuth = azimuth;
    ASSERT_NE(frame_->m_hWndLaserData, nullptr);
    ::SendMessage(frame_->m_hWndLaserData, WM_LASER_RANGE_DATA, reinterpret_cast<WPARAM>(&r), kind);
  }
};

TEST_P(ShotsTest, ReadingsAndEntriesAboutABaseSetLater) {
  MessageBoxRecorder boxes;
  UseLaser(1);
  CEntity_Position_MultiZenithDlg dlg;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    EXPECT_EQ(frame_->m_hWndLaserData, dlg.GetSafeHwnd());
    EXPECT_EQ(dlg.m_btnBase.m_crFace, RGB(255, 0, 0));
    EXPECT_EQ(gispos::Text(&dlg, 1037), CString(u"基准计算点"));
    // Slope 10, horizontal 8, looking down: 6 m below the station.
    Reading(10, 8, -5, 30);
    // A slope distance rounded below the horizontal one: level, not NaN.
    Reading(7.9995, 8, 2, 120);
    Reading(0, 0, 0, 0, LASER_READING_HT);  // a height reading only says so
    EXPECT_EQ(gispos::Text(&dlg, 1019), CString(u"获取高度数据"));
    ASSERT_EQ(dlg.m_arrShot.GetSize(), 2);
    EXPECT_DOUBLE_EQ(dlg.m_arrShot[0].Distance, 8.0);
    EXPECT_DOUBLE_EQ(dlg.m_arrShot[0].Height, -6.0);
    EXPECT_DOUBLE_EQ(dlg.m_arrShot[1].Height, 0.0);
    EXPECT_EQ(dlg.m_arrShot[0].x, 0.0);
    EXPECT_EQ(gispos::Cell(dlg.m_listShot, 0, 4), CString());  // no base: no coordinates
    EXPECT_EQ(gispos::Cell(dlg.m_listShot, 0, 3), CString(u"-6.000m"));
    // Readings while the range finder is not in use are ignored.
    UseLaser(0);
    Reading(10, 8, -5, 30);
    EXPECT_EQ(dlg.m_arrShot.GetSize(), 2);
    UseLaser(1);
    // Finishing with shots and no base point is refused.
    uitest::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"没有设置基准点，请设置！"));
    gispos::PressSoftKey(&dlg, 0, 0, [&] { return boxes.Texts().size() == 2; });  // "图形"
    EXPECT_EQ(boxes.Texts().back(), CString(u"查看图形无效，请先设置基准点!"));
    // The base point recomputes every shot and turns the button green.
    gispos::AnswerPointEntry(u"B1", 1000, 2000, 50);
    uitest::Click(&dlg, 1037);
    EXPECT_EQ(dlg.m_btnBase.m_crFace, RGB(0, 255, 0));
    EXPECT_EQ(gispos::Text(&dlg, 1037), CString(u"B1"));
    const double a = 30 * 0.017453292519943295;
    EXPECT_NEAR(dlg.m_arrShot[0].x, 1000 + 8 * std::cos(a), 1e-9);
    EXPECT_NEAR(dlg.m_arrShot[0].y, 2000 + 8 * std::sin(a), 1e-9);
    EXPECT_NEAR(dlg.m_arrShot[0].h, 44.0, 1e-9);
    EXPECT_EQ(gispos::Cell(dlg.m_listShot, 0, 6), CString(u"44.000m"));
    // A typed azimuth is d.mmss: 45.3000 is 45 degrees 30 minutes.
    uitest::OnNextDialog<CEntity_Position_MultiZenith_NewDlg>([](CEntity_Position_MultiZenith_NewDlg& entry) {
      entry.GetDlgItem(1312)->SetWindowText(u"10");
      entry.GetDlgItem(1126)->SetWindowText(u"45.3000");
      entry.GetDlgItem(1036)->SetWindowText(u"-1.5");
      uitest::Click(&entry, IDOK);
    });
    uitest::Click(&dlg, 1062);
    ASSERT_EQ(dlg.m_arrShot.GetSize(), 3);
    EXPECT_NEAR(dlg.m_arrShot[2].Azimuth, 45.5, 1e-9);
    EXPECT_NEAR(dlg.m_arrShot[2].x, 1000 + 10 * std::cos(45.5 * 0.017453292519943295), 1e-9);
    EXPECT_NEAR(dlg.m_arrShot[2].h, 48.5, 1e-9);
    EXPECT_EQ(gispos::Cell(dlg.m_listShot, 2, 0), CString(u"3"));
    uitest::SaveScreenshot(&dlg, "entity_position_30301_" + Screen());
    // The map of the shots stands above the lowest 65 pixels of the dialog.
    bool mapShown = false;
    uitest::OnNextDialog<CEntity_Position_MultiZenith_MapDlg>([&](CEntity_Position_MultiZenith_MapDlg& map) {
      CRect client, area;
      map.GetClientRect(&client);
      map.m_wndMap.GetWindowRect(&area);
      map.ScreenToClient(&area);
      EXPECT_EQ(area.top, client.top);
      EXPECT_EQ(area.bottom, client.bottom - 65);
      EXPECT_EQ(area.Width(), client.Width());
      EXPECT_EQ(map.m_wndMap.m_arrShot.GetSize(), 3);
      uitest::SaveScreenshot(&map, "entity_position_30311_" + Screen());
      mapShown = true;
      uitest::Click(&map, IDCANCEL);
    });
    gispos::PressSoftKey(&dlg, 0, 0, [&] { return mapShown; });
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(dlg.m_arrShot.GetSize(), 3);
}

// The vertex list in edit mode: a move keeps the "#" column, and a new
// antenna height moves a receiver vertex's height and ellipsoidal height by
// old minus new while its record keeps the fix as measured.
TEST_P(CollectSettings, VertexListMovesAndCorrectsTheAntenna) {
  CEntity entity;
  entity.m_Head.Type = 1;
  PointGPSData* receiver = gispos::ReceiverVertex(1, 2, 3, 1.5);
  receiver->pGPSCoordinate->Antenna.MeasureMode = 1;
  receiver->pGPSCoordinate->Antenna.MeasureHeight = 1.5;
  PointGPSData* offset = gispos::OffsetVertex(4, 5, 6);
  entity.m_Vertices.Add(offset);
  entity.m_Vertices.Add(receiver);
  CEntity_PointsDlg dlg;
  dlg.m_pEntity = &entity;
  dlg.m_nMode = 1;
  uitest::RunModal(dlg, [&] {
    dlg.m_listPoints.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, 1040);
    ASSERT_EQ(entity.m_Vertices[0], receiver);
    EXPECT_EQ(gispos::Cell(dlg.m_listPoints, 0, 0), CString(u"1"));
    EXPECT_EQ(gispos::Cell(dlg.m_listPoints, 1, 0), CString(u"2"));
    EXPECT_EQ(gispos::Cell(dlg.m_listPoints, 0, 1), CString(u"1.0000"));
    // The offset vertex has no antenna: nothing opens for it.
    dlg.m_listPoints.SetItemState(0, 0, LVIS_SELECTED);
    dlg.m_listPoints.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, 1000);
    EXPECT_DOUBLE_EQ(offset->Height, 6.0);
    dlg.m_listPoints.SetItemState(1, 0, LVIS_SELECTED);
    dlg.m_listPoints.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    uitest::OnNextDialog<CGPSSetting_AntennaDlg>([](CGPSSetting_AntennaDlg& antenna) {
      antenna.GetDlgItem(1049)->SetWindowText(u"1.800");
      uitest::Click(&antenna, IDOK);
    });
    uitest::Click(&dlg, 1000);
    uitest::SaveScreenshot(&dlg, "entity_position_30300_" + Screen());
    dlg.EndDialog(IDOK);
  });
  EXPECT_NEAR(receiver->Height, 2.7, 1e-12);
  EXPECT_NEAR(receiver->Altitude, 3.7, 1e-12);
  EXPECT_NEAR(receiver->pGPSCoordinate->Antenna.AntennaHeight, 1.8, 1e-12);
  EXPECT_DOUBLE_EQ(receiver->pGPSCoordinate->Position.Grid.h, 3.0);
  for (INT_PTR i = 0; i < entity.m_Vertices.GetSize(); ++i) gispos::DeleteTestVertex(entity.m_Vertices[i]);
  entity.m_Vertices.RemoveAll();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Screens, CollectSettings, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));
INSTANTIATE_TEST_SUITE_P(Screens, ShotsTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));
