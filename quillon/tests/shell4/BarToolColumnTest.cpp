// The four tool columns at the map's right edge as the surveyor taps them:
// the recording column asks the frame for its commands, the others ask the
// view for theirs; the battery level picks the column's level icon; the
// stakeout column shows the buttons of the work and the task's mode; the
// power-line column warns when power-line survey has no line. Pictures of
// each column at both screens.
#include <QWidget>
#include <utility>

#include "design/LineLibrary.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/FrameBars.h"
#include "shell/FrameServices.h"
#include "shell4/BarToolTestSupport.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/UiHarness.h"

namespace bartool {
namespace {

class BarToolColumnTest : public BarToolTest {};

TEST_F(BarToolColumnTest, RecordingColumnAsksTheFrameForEachCommand) {
  bartest::RecordingFrame& f = Open();
  f.ShowControlBar(&f.m_wndRightBar, TRUE, FALSE);
  // 1017 (battery) is hidden at creation; the other five are the column.
  EXPECT_EQ(ShownOf(f.m_wndRightBar, {1013, 1014, 1004, 1015, 1016, 1017}),
            (std::vector<int>{1013, 1014, 1004, 1015, 1016}));
  const std::pair<int, UINT> taps[] = {
      {1013, 32873}, {1014, 32874}, {1004, 32875}, {1015, 32876}, {1016, 32872}};
  for (const auto& [id, command] : taps) {
    SCOPED_TRACE(id);
    f.commands.clear();
    TapButton(f.m_wndRightBar, id);
    EXPECT_EQ(f.commands, std::vector<UINT>{command});
  }
  // The hidden battery button still has its command when the bar gets it.
  f.commands.clear();
  uitest::Click(&f.m_wndRightBar, 1017);
  EXPECT_EQ(f.commands, std::vector<UINT>{32804});
  EXPECT_TRUE(view_->actions.empty());
}

TEST_F(BarToolColumnTest, RecordSettingTapRunsTheFramesOwnGuard) {
  bartest::RecordingFrame& f = Open();
  f.runCommands = true;
  f.ShowControlBar(&f.m_wndRightBar, TRUE, FALSE);
  platform::testing::MessageBoxRecorder boxes;
  TapButton(f.m_wndRightBar, 1016);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"工程文件没有打开，不能保存数据！"));
}

TEST_F(BarToolColumnTest, BatteryLevelPicksTheLevelIcon) {
  bartest::RecordingFrame& f = Open();
  CInfoBarRightDlg& bar = f.m_wndRightBar;
  EXPECT_EQ(bar.m_nBatteryIcon, 145u);
  // Level in percent, icon after it; -15 % and below leave the icon as it was.
  const std::pair<int, UINT> rows[] = {{0, 146},  {4, 146},   {5, 147},   {94, 155}, {95, 145},
                                       {100, 145}, {57, 152}, {-14, 146}, {-15, 146}, {-40, 146}};
  for (const auto& [level, icon] : rows) {
    SCOPED_TRACE(level);
    EXPECT_EQ(::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, static_cast<WPARAM>(level), 50), 0);
    EXPECT_EQ(bar.m_nBatteryIcon, icon);
    EXPECT_EQ(bar.m_btnBattery.cx, g_ScreenMetrics[5]);
  }
  // Other actions are not a battery level.
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, 100, 51);
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, 100, 4);
  EXPECT_EQ(bar.m_nBatteryIcon, 146u);
  EXPECT_FALSE(Visible(&bar, 1017));
}

// Work type, the road task's sub-mode, the map-feature task's select mode
// and the buttons shown.
struct StakeoutRow {
  int type, subMode, selectMode;
  std::vector<int> shown;
};

TEST_F(BarToolColumnTest, StakeoutColumnShowsTheButtonsOfTheWork) {
  bartest::RecordingFrame& f = Open();
  CInfoBarRightStakeoutDlg& bar = f.m_wndRightStakeoutBar;
  f.ShowControlBar(&bar, TRUE, FALSE);
  const std::vector<int> all = {1000, 1001, 1002, 1003, 1004, 1006};
  const StakeoutRow rows[] = {
      {12, 0, 0, {1000, 1001, 1002, 1003}},
      {13, 0, 0, {1000, 1001, 1002, 1003, 1006}},
      {15, 2, 0, {1000, 1001, 1002, 1003, 1006}},
      {15, 3, 0, {1000, 1001, 1002, 1003, 1006}},
      {15, 4, 0, {1000, 1003, 1004}},
      {15, 0, 0, {1000, 1003}},
      {15, 1, 0, {1000, 1003, 1004, 1006}},
      {17, 0, 0, {1000}},
      {17, 0, 3, {1000}},
      {17, 0, 1, {1000, 1001, 1002, 1003}},
      {17, 0, 2, {1000, 1001, 1002, 1003}},
  };
  for (const StakeoutRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << row.type << " sub " << row.subMode << " select " << row.selectMode);
    f.m_nWorkType = row.type;
    f.m_RoadwayStakeout.SetSubMode(row.subMode);
    f.m_MapFeatureStakeout.SetSelectMode(row.selectMode);
    // The frame's idle update brings the column up to date.
    platform::UpdateControlBarsCmdUI(&f);
    EXPECT_EQ(ShownOf(bar, all), row.shown);
  }
}

TEST_F(BarToolColumnTest, StakeoutColumnTapsSendTheirViewCodes) {
  bartest::RecordingFrame& f = Open();
  CInfoBarRightStakeoutDlg& bar = f.m_wndRightStakeoutBar;
  f.ShowControlBar(&bar, TRUE, FALSE);
  f.m_nWorkType = 15;
  f.m_RoadwayStakeout.SetSubMode(2);
  bar.UpdateButtons();
  for (const auto& [id, code] : {std::pair{1000, 21}, {1001, 22}, {1002, 23}, {1006, 25}, {1003, 24}}) {
    SCOPED_TRACE(id);
    view_->actions.clear();
    TapButton(bar, id);
    EXPECT_EQ(view_->actions, std::vector<LPARAM>{code});
  }
  // The design height takes the place of "next" in the modes that show it.
  f.m_RoadwayStakeout.SetSubMode(1);
  bar.UpdateButtons();
  view_->actions.clear();
  TapButton(bar, 1004);
  EXPECT_EQ(view_->actions, std::vector<LPARAM>{26});
  EXPECT_TRUE(f.commands.empty());
}

TEST_F(BarToolColumnTest, PowerLineColumnNeedsALineInPowerLineSurvey) {
  bartest::RecordingFrame& f = Open();
  CInfoBarRightElectricToolDlg& bar = f.m_wndRightElectricToolBar;
  f.ShowControlBar(&bar, TRUE, FALSE);
  const std::pair<int, LPARAM> tools[] = {{1146, 71}, {1013, 72}, {1014, 73}, {1035, 74}, {1036, 77}};
  platform::testing::MessageBoxRecorder boxes;

  f.m_nWorkType = WORK_ELECTRIC_SURVEY;
  for (const auto& [id, code] : tools) {
    SCOPED_TRACE(id);
    boxes.Clear();
    view_->actions.clear();
    TapButton(bar, id);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"请先选择电力线！"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    EXPECT_EQ(boxes.Shown()[0].type, 0x30u);
    EXPECT_EQ(boxes.Shown()[0].owner, bar.GetSafeHwnd());
    EXPECT_TRUE(view_->actions.empty());
  }

  // Outside power-line survey no line is needed; inside, a chosen one does.
  const auto sendsEveryCode = [&](int type) {
    for (const auto& [id, code] : tools) {
      SCOPED_TRACE(testing::Message() << "type " << type << " id " << id);
      f.m_nWorkType = type;
      boxes.Clear();
      view_->actions.clear();
      TapButton(bar, id);
      EXPECT_TRUE(boxes.Shown().empty());
      EXPECT_EQ(view_->actions, std::vector<LPARAM>{code});
    }
  };
  sendsEveryCode(WORK_TOWER_STAKEOUT);
  sendsEveryCode(WORK_MAIN_SCREEN);
  LineLibraryItem line;
  line.Name = u"L1";
  line.End = xyhCoord{100.0, 0.0, 0.0};
  f.m_ElectricLine.SetTarget(line);
  sendsEveryCode(WORK_ELECTRIC_SURVEY);
}

TEST_F(BarToolColumnTest, ExistingLineColumnSendsItsTwoCodes) {
  bartest::RecordingFrame& f = Open();
  CInforBarExistingLineToolDlg& bar = f.m_wndExistingLineToolBar;
  f.ShowControlBar(&bar, TRUE, FALSE);
  TapButton(bar, 1178);
  TapButton(bar, 1179);
  EXPECT_EQ(view_->actions, (std::vector<LPARAM>{75, 76}));
}

TEST_F(BarToolColumnTest, ColumnsAtBothScreens) {
  for (const auto& [w, h] : {std::pair{480, 640}, {240, 320}}) {
    SCOPED_TRACE(w);
    bartest::RecordingFrame& f = Open(w, h);
    const int icon = w == 480 ? 64 : 32;
    struct Column {
      CDialogBar* bar;
      const char* name;
      std::vector<int> ids;
    } columns[] = {
        {&f.m_wndRightBar, "record", {1013, 1014, 1004, 1015, 1016}},
        {&f.m_wndRightStakeoutBar, "stakeout", {1000, 1001, 1002, 1006, 1003}},
        {&f.m_wndRightElectricToolBar, "electric", {1146, 1013, 1014, 1035, 1036}},
        {&f.m_wndExistingLineToolBar, "existing_line", {1178, 1179}},
    };
    f.m_nWorkType = WORK_LINE_STAKEOUT;
    f.m_wndRightStakeoutBar.UpdateButtons();
    for (Column& c : columns) {
      SCOPED_TRACE(c.name);
      ShowOnly(c.bar);
      platform::UpdateControlBarsCmdUI(&f);
      // Docked at the right edge, each button in the column's width and
      // drawn without the push-button frame at the screen's icon size.
      CRect client, bar;
      f.GetClientRect(&client);
      c.bar->GetWindowRect(&bar);
      f.ScreenToClient(&bar);
      EXPECT_EQ(bar.right, client.right);
      for (int id : c.ids) {
        auto* b = static_cast<CIconButton*>(c.bar->GetDlgItem(id));
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->drawFrame) << id;
        EXPECT_EQ(b->cx, icon) << id;
        EXPECT_TRUE(b->buttonIcon) << id;
        CRect r;
        b->GetWindowRect(&r);
        EXPECT_TRUE(Visible(c.bar, id)) << id;
        EXPECT_TRUE(b->IsWindowEnabled()) << id;
        EXPECT_LE(r.Width(), bar.Width()) << id;
        EXPECT_LE(r.bottom, bar.bottom + 1) << id;
      }
      Shot(c.bar, std::string("column_") + c.name + "_" + std::to_string(w) + "x" + std::to_string(h));
      f.ShowControlBar(c.bar, FALSE, FALSE);
    }
    Close();
  }
}

}  // namespace
}  // namespace bartool
