// Staking out a point tapped on the map (pen mode 13): the candidates in
// layer order ending with the tap itself, "屏幕取点" named from the time, and
// on OK the screen-point task's target and the switch to work type 11.
#include <regex>

#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "common/MapPointItem.h"
#include "project/PointData.h"
#include "stakeout/StakeoutTask_Point.h"
#include "gis/Entity_SelectDlg.h"
#include "stakeout/Work_Stakeout_ScreenPointDlg.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

class ViewScreenPointTest : public ViewTest {
 protected:
  void Open(int width, int height) {
    MakeView(width, height);
    CMapManage& map = frame_->m_MapManage;
    CRect client;
    view_->GetClientRect(&client);
    map.SetClientRect(client);
    map.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, 0.1, 1);
    map.GetMouseListenerManage()->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_PICK);
    view_->m_nPenMode = 13;
  }
  // The survey points' layer as "PD", searchable and selectable.
  void SearchablePoints() {
    MapConfigItem item = view_->m_PointLayer.GetMapItem();
    item.LayerName = u"PD";
    item.Search = 1;
    item.Select = 1;
    auto lock = CMapManage::LockDrawing();  // the view's drawing thread reads it
    view_->m_PointLayer.SetMapItem(item);
  }
  // Taps the view; the candidates the dialog offered, answered with id.
  std::vector<CatchPointData> Tap(CPoint p, int answer) {
    std::vector<CatchPointData> offered;
    uitest::OnNextDialog<CWork_Stakeout_ScreenPointDlg>([&](CWork_Stakeout_ScreenPointDlg& dlg) {
      offered = dlg.Candidates;
      uitest::Click(&dlg, answer);
    });
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    return offered;
  }
};

TEST_F(ViewScreenPointTest, TapOnAnEmptySpotOffersOnlyTheScreenPoint) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    Open(screen.first, screen.second * 3 / 4);
    const CPoint tap(screen.first / 4, screen.second / 5);
    frame_->m_nWorkType = WORK_POINT_SURVEY;
    xyhCoord world;
    frame_->m_MapManage.m_MapConvert.ClientToWorld(tap, world);
    const std::vector<CatchPointData> offered = Tap(tap, IDOK);
    ASSERT_EQ(offered.size(), 1u);
    const CatchPointData& c = offered[0];
    EXPECT_EQ(c.Source, CString(u"屏幕取点"));
    EXPECT_TRUE(std::regex_match(c.Point.Name.ToUtf8(), std::regex("SP_[0-2][0-9][0-5][0-9][0-5][0-9]")))
        << c.Point.Name.ToUtf8();
    EXPECT_TRUE(std::regex_match(c.Point.Code.ToUtf8(), std::regex("ScreenPoint_20[0-9]{6}_[0-9]{6}")))
        << c.Point.Code.ToUtf8();
    EXPECT_EQ(c.Point.Name.Mid(3), c.Point.Code.Right(6));
    EXPECT_DOUBLE_EQ(c.Point.Coord.x, world.x);
    EXPECT_DOUBLE_EQ(c.Point.Coord.y, world.y);
    EXPECT_EQ(c.Point.Coord.h, 0.0);

    // OK: the point is the screen-point task's only target, the map centres
    // on it and the work type is 11; the pen mode stays for the next tap.
    EXPECT_EQ(frame_->m_nWorkType, WORK_SCREEN_POINT_STAKEOUT);
    PointData target;
    ASSERT_TRUE(frame_->m_ScreenPointStakeout.GetTarget(target));
    EXPECT_EQ(target.NAME, c.Point.Name);
    EXPECT_EQ(target.CODE, c.Point.Code);
    EXPECT_EQ(target.PointType, 6);
    EXPECT_EQ(target.CoordinateType, 0);
    EXPECT_DOUBLE_EQ(target.North, world.x);
    EXPECT_EQ(frame_->m_arrScreenPoints.GetSize(), 1);
    EXPECT_EQ(view_->m_nPenMode, 13);
    CPoint centre;
    frame_->m_MapManage.m_MapConvert.WorldToClient(xyhCoord{target.North, target.East, 0.0}, centre);
    CRect client;
    view_->GetClientRect(&client);
    EXPECT_NEAR(centre.x, client.Width() / 2, 1);
    EXPECT_NEAR(centre.y, client.Height() / 2, 1);
    uitest::SaveScreenshot(view_, "view_screen_point_" + std::to_string(screen.first));
  }
}

TEST_F(ViewScreenPointTest, CaughtSurveyPointComesFirstAndCancelChangesNothing) {
  Open(480, 400);
  SearchablePoints();
  const CPoint tap(120, 90);
  xyhCoord world;
  frame_->m_MapManage.m_MapConvert.ClientToWorld(tap, world);
  MapPointItem p;
  p.ID = 3;
  p.Name = u"K3";
  p.Code = u"tree";
  p.x = world.x;
  p.y = world.y;
  p.h = 12.5;
  view_->m_PointLayer.AddPoint(p, nullptr);
  frame_->m_nWorkType = WORK_POINT_SURVEY;
  const std::vector<CatchPointData> offered = Tap(tap, IDCANCEL);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].Source, CString(u"PD"));
  EXPECT_EQ(offered[0].Point.Name, CString(u"K3"));
  EXPECT_EQ(offered[0].Point.Coord.h, 12.5);
  EXPECT_EQ(offered[1].Source, CString(u"屏幕取点"));
  EXPECT_EQ(frame_->m_nWorkType, WORK_POINT_SURVEY);
  PointData none;
  EXPECT_FALSE(frame_->m_ScreenPointStakeout.GetTarget(none));
}

TEST_F(ViewScreenPointTest, PenUpOpensTheMapQueryAfterSelectAndNothingWhileHeld) {
  Open(480, 400);
  // A survey point inside the rectangle the pen draws.
  SearchablePoints();
  xyhCoord world;
  frame_->m_MapManage.m_MapConvert.ClientToWorld(CPoint(120, 115), world);
  MapPointItem p;
  p.ID = 1;
  p.Name = u"Q1";
  p.x = world.x;
  p.y = world.y;
  view_->m_PointLayer.AddPoint(p, nullptr);
  frame_->m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_SELECT);
  int queries = 0;
  uitest::OnNextDialog<CEntity_SelectDlg>([&](CEntity_SelectDlg& dlg) {
    ++queries;
    EXPECT_EQ(dlg.m_pMapManage, &frame_->m_MapManage);
    uitest::Click(&dlg, IDCANCEL);
  });
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(140, 130));
  EXPECT_EQ(queries, 1);
  // A pen-up that still reports the button down does nothing; nor does a
  // tap in pen mode 13 without the program's own listener.
  frame_->m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_PICK);
  view_->m_nPenMode = 13;
  view_->SendMessage(WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(100, 100));
  frame_->m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_MOVE);
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  EXPECT_EQ(frame_->m_arrScreenPoints.GetSize(), 0);
  EXPECT_EQ(frame_->m_nWorkType, 0);
}

}  // namespace
}  // namespace viewtest
