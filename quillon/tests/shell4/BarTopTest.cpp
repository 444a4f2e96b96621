// The top bar as the surveyor taps it: its two pages, the map tools sent to
// the view, the frame commands, the coordinate readout's cycle, the tilt
// compensation cycle stored in the project file (checked with xmllint) and
// the compensation button following the receiver's tilt sensor; the idle
// update leaving the bars' own buttons enabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <set>
#include <string>

#include "BarTestSupport.h"
#include "platform/testing/Missing.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "shell/FrameBars.h"
#include "support/UiHarness.h"

namespace {

using bartest::BarTest;
using bartest::RecordingFrame;
using platform::testing::HaveProgram;
using platform::testing::RunCommand;

const std::set<int> kAll = {1004, 1008, 1007, 1013, 1018, 1020, 1099, 1019, 1005,
                            1009, 1010, 1011, 1012, 1014, 1015, 1016, 1017, 1036};
const std::set<int> kPage1 = {1004, 1008, 1007, 1013, 1018, 1020, 1099, 1019};
const std::set<int> kPage2 = {1005, 1009, 1010, 1011, 1012, 1014, 1019};

class BarTopTest : public BarTest {
 protected:
  RecordingFrame& OpenWithTopBar(int w = 480, int h = 640) {
    RecordingFrame& f = Open(w, h);
    f.ShowControlBar(&f.m_wndTopBar, TRUE, FALSE);
    return f;
  }
  std::set<int> Shown() {
    std::set<int> out;
    for (int id : kAll)
      if (Visible(&frame_->m_wndTopBar, id)) out.insert(id);
    return out;
  }
  // The control a pen put down at the middle of the id's spot would hit.
  QWidget* HitAt(int id) {
    QWidget* w = frame_->m_wndTopBar.GetDlgItem(id)->GetWidget();
    return QApplication::widgetAt(w->mapToGlobal(w->rect().center()));
  }
  bool Enabled(int id) { return frame_->m_wndTopBar.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(BarTopTest, NextAndPreviousPageAtBothScreens) {
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    RecordingFrame& f = OpenWithTopBar(w, h);
    CInfoBarTopDlg& bar = f.m_wndTopBar;
    EXPECT_EQ(bar.m_nPage, 1);
    EXPECT_EQ(Shown(), kPage1);
    // The icons take the screen's icon-button size.
    const int icon = w > 240 ? 64 : 32;
    EXPECT_EQ(bar.Button(1004)->cx, icon);
    EXPECT_EQ(bar.Button(1004)->cy, icon);
    Shot(&bar, "bar_30157_page1_" + std::to_string(w) + "x" + std::to_string(h));
    TapControl(&bar, 1004);
    EXPECT_EQ(bar.m_nPage, 2);
    EXPECT_EQ(Shown(), kPage2);
    Shot(&bar, "bar_30157_page2_" + std::to_string(w) + "x" + std::to_string(h));
    TapControl(&bar, 1005);
    EXPECT_EQ(bar.m_nPage, 1);
    EXPECT_EQ(Shown(), kPage1);
    // A page number no page has changes only the buttons no page shows.
    bar.SetPage(7);
    EXPECT_EQ(Shown(), kPage1);
    Close();
  }
}

TEST_F(BarTopTest, MapToolsGoToTheView) {
  RecordingFrame& f = OpenWithTopBar();
  CInfoBarTopDlg& bar = f.m_wndTopBar;
  // Page 1: 1099 lies over 1019, so the tap there jumps to the position.
  ASSERT_EQ(HitAt(1019), bar.GetDlgItem(1099)->GetWidget());
  uitest::Tap(HitAt(1019));
  TapControl(&bar, 1018);
  EXPECT_EQ(view_->actions, (std::vector<LPARAM>{10, 13}));
  view_->actions.clear();
  TapControl(&bar, 1004);
  // Page 2: the same spot is 1019's.
  ASSERT_EQ(HitAt(1019), bar.GetDlgItem(1019)->GetWidget());
  uitest::Tap(HitAt(1019));
  for (int id : {1009, 1010, 1011, 1012, 1014}) TapControl(&bar, id);
  // 1036 is never shown; its action is there all the same.
  uitest::Click(&bar, 1036);
  EXPECT_EQ(view_->actions, (std::vector<LPARAM>{11, 8, 6, 7, 9, 12, 71}));
  EXPECT_TRUE(f.commands.empty());
}

TEST_F(BarTopTest, FrameCommandsOfTheButtons) {
  RecordingFrame& f = OpenWithTopBar();
  CInfoBarTopDlg& bar = f.m_wndTopBar;
  TapControl(&bar, 1007);
  // Receiver type 0: the working mode; any other type: the data link.
  Config_GPSParameter par = f.m_GPSConfig.GetGPSParameter();
  par.InstrumentType = 0;
  f.m_GPSConfig.SetGPSParameter(par);
  TapControl(&bar, 1013);
  for (int type : {1, 2, 5}) {
    par.InstrumentType = type;
    f.m_GPSConfig.SetGPSParameter(par);
    TapControl(&bar, 1013);
  }
  // Never shown, built all the same.
  for (int id : {1015, 1016, 1017}) uitest::Click(&bar, id);
  EXPECT_EQ(f.commands, (std::vector<UINT>{32860, 32842, 32800, 32800, 32800, 32816, 32838, 32866}));
  EXPECT_TRUE(view_->actions.empty());
}

TEST_F(BarTopTest, ReadoutButtonCyclesHiddenGeodeticHiddenGrid) {
  RecordingFrame& f = OpenWithTopBar();
  CInfoBarTopDlg& bar = f.m_wndTopBar;
  CControlBar& readout = f.m_wndCoordinateBar;
  ASSERT_TRUE(readout.IsVisible());
  ASSERT_EQ(f.m_bShowGeodetic, FALSE);
  EXPECT_EQ(bar.IconOf(1008), 221u);
  struct Step {
    bool shown;
    BOOL geodetic;
    UINT icon;
  };
  const Step steps[] = {{false, FALSE, 221}, {true, TRUE, 226}, {false, TRUE, 220}, {true, FALSE, 226},
                        {false, FALSE, 221}, {true, TRUE, 226}};
  for (const Step& s : steps) {
    TapControl(&bar, 1008);
    EXPECT_EQ(readout.IsVisible() != FALSE, s.shown);
    EXPECT_EQ(f.m_bShowGeodetic, s.geodetic);
    EXPECT_EQ(bar.IconOf(1008), s.icon);
  }
}

TEST_F(BarTopTest, CompensationCycleIsStoredInTheProjectFile) {
  if (!HaveProgram("xmllint")) SKIP_OR_FAIL_UNDER_CI() << "xmllint (package libxml2-utils) reads the project file";
  std::filesystem::create_directories(Host("Work"));
  RecordingFrame& f = OpenWithTopBar();
  ProjectInfo info;
  info.Name = u"Bars";
  ASSERT_TRUE(f.m_Project.Create(u"\\Work", info));
  WorkOption option = f.m_Project.GetWorkOption();
  option.CompensationType = 2;
  option.Zone = 7;
  f.m_Project.SetWorkOption(option);
  const std::string gsw = Host("Work/Bars/Bars.GSW").string();
  auto stored = [&](const char* field) {
    int status = -1;
    std::string out = RunCommand("xmllint --xpath 'string(/WORK/WorkOption/" + std::string(field) + ")' '" + gsw + "'",
                                 &status);
    EXPECT_EQ(status, 0);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  };
  ASSERT_EQ(stored("CompensationType"), "2");
  struct Step {
    const char* type;
    UINT icon;
  };
  for (const Step& s : {Step{"0", 351}, Step{"1", 352}, Step{"2", 353}, Step{"0", 351}}) {
    TapControl(&f.m_wndTopBar, 1020);
    EXPECT_EQ(stored("CompensationType"), s.type);
    EXPECT_EQ(f.m_wndTopBar.IconOf(1020), s.icon);
    EXPECT_EQ(f.m_Project.GetWorkOption().CompensationType, std::stoi(s.type));
  }
  // The other fields are kept.
  EXPECT_EQ(stored("Zone"), "7");
}

TEST_F(BarTopTest, CompensationButtonFollowsTheTiltSensor) {
  RecordingFrame& f = OpenWithTopBar();
  CInfoBarTopDlg& bar = f.m_wndTopBar;
  ASSERT_EQ(f.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent, 0);
  // Enabled right after creation, whatever the sensor.
  EXPECT_TRUE(Enabled(1020));
  TapControl(&bar, 1004);
  TapControl(&bar, 1005);
  EXPECT_FALSE(Enabled(1020));
  f.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  TapControl(&bar, 1004);
  TapControl(&bar, 1005);
  EXPECT_TRUE(Enabled(1020));
  struct Case {
    int type;
    int sensor;
    UINT icon;
  };
  for (const Case& c : {Case{1, 1, 352}, Case{2, 1, 353}, Case{0, 1, 351}, Case{3, 0, 351}, Case{-1, 1, 351},
                        Case{2, 0, 353}}) {
    f.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = c.sensor;
    bar.SetCompensationIcon(c.type);
    EXPECT_EQ(bar.IconOf(1020), c.icon) << c.type;
    EXPECT_EQ(Enabled(1020), c.sensor != 0) << c.type;
    EXPECT_EQ(bar.m_nCompensationType, c.type);
  }
  // The work-type switch hands the project's type over when it shows the bar.
  f.ShowControlBar(&bar, FALSE, FALSE);
  WorkOption option = f.m_Project.GetWorkOption();
  option.CompensationType = 1;
  f.m_Project.SetWorkOption(option);
  f.SetWorkType(1, 0);
  EXPECT_EQ(bar.IconOf(1020), 352u);
}

// A target whose update handler disables 1007.
class UpdatingFrame : public CFrameWnd {
 public:
  void OnUpdateDisable(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
ON_UPDATE_COMMAND_UI(1007, OnUpdateDisable)
END_MESSAGE_MAP()

TEST_F(BarTopTest, IdleUpdateLeavesTheBarsOwnButtonsEnabled) {
  RecordingFrame& f = OpenWithTopBar();
  f.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  f.m_wndTopBar.SetPage(1);
  platform::UpdateControlBarsCmdUI(&f);
  for (int id : kAll) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {1000, 1112, 1003, 1004, 1016, 1015})
    EXPECT_TRUE(f.m_wndGeneralBar.GetDlgItem(id)->IsWindowEnabled()) << id;
  // An update handler of the target still has its say.
  UpdatingFrame target;
  f.m_wndTopBar.OnUpdateCmdUI(&target, TRUE);
  EXPECT_FALSE(Enabled(1007));
  EXPECT_TRUE(Enabled(1008));
}

}  // namespace
