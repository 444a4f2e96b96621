// The project's stakeout voice switch and settings folder reach the frame's
// stakeout tasks: all of them when a project is created, all but the third
// line task when one is opened or its options are changed; a walk onto the
// target then sounds only the arrival alert until the switch is turned on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "project/PointManage.h"
#include "project/RecordFileNewDlg.h"
#include "project/WorkOptionDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/ProjectAnswers.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

namespace fs = std::filesystem;

class Frame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

// The sixteen switches in a fixed order; the third line task's is the fifth.
std::vector<int> Switches(CMainFrame& f) {
  return {f.m_PointStakeout.m_bPlaySound,
          f.m_ScreenPointStakeout.m_bPlaySound,
          f.m_LineStakeout.m_bPlaySound,
          f.m_ElectricLine.m_bPlaySound,
          f.m_ComputedLineStakeout.m_bPlaySound,
          f.m_CurveStakeout.m_bPlaySound,
          f.m_RoadwayStakeout.m_bPlaySound,
          f.m_RoadwayStakeout.GetPointTask().m_bPlaySound,
          f.m_RoadwayStakeout.GetLineTask().m_bPlaySound,
          f.m_RoadwayStakeout.GetRoadTask().m_bPlaySound,
          f.m_MapFeatureStakeout.m_bPlaySound,
          f.m_MapFeatureStakeout.GetPointTask().m_bPlaySound,
          f.m_MapFeatureStakeout.GetLineTask().m_bPlaySound,
          f.m_GeologyStakeout.m_bPlaySound,
          f.m_GeologyStakeout.GetPointTask().m_bPlaySound,
          f.m_GeologyStakeout.GetLineTask().m_bPlaySound};
}

std::vector<int> AllBut5th(int on, int fifth) {
  std::vector<int> v(16, on);
  v[4] = fifth;
  return v;
}

std::vector<CStakeoutTask*> Tasks(CMainFrame& f) {
  return {&f.m_PointStakeout,  &f.m_ScreenPointStakeout, &f.m_LineStakeout,       &f.m_ElectricLine,
          &f.m_ComputedLineStakeout, &f.m_CurveStakeout, &f.m_RoadwayStakeout, &f.m_MapFeatureStakeout,
          &f.m_GeologyStakeout};
}

class VoiceSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    folder_ = "VoiceProj" + std::to_string(::getpid());
    fs::create_directories(uitest::DeviceRoot() / folder_);
    root_ = CString(u"\\") + CString::FromUtf8(folder_);
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(uitest::DeviceRoot() / folder_, e);
  }
  std::unique_ptr<Frame> NewFrame() {
    auto f = std::make_unique<Frame>();
    f->m_strProgramFolder = root_;
    return f;
  }
  // A new project through the frame, the creation form and the receiver
  // connection answered as a user would.
  void NewProject(Frame& f, const char16_t* name) {
    uitest::AnswerProjectCreation();
    ProjectInfo info;
    info.Name = name;
    ASSERT_TRUE(f.NewProject(root_, info));
    f.m_PointManage.Close();
  }
  void OpenProject(Frame& f, const CString& path) {
    uitest::OnNextDialog<CGPSSetting_CommunicateDlg>([](CGPSSetting_CommunicateDlg& c) { c.EndDialog(IDCANCEL); });
    ASSERT_TRUE(f.OpenProject(path));
    f.m_PointManage.Close();
  }
  std::string folder_;
  CString root_;
};

// A walk from 4 m onto the target through the point task's guide.
std::vector<int> WalkOnto(CStakeoutTask_Point& task, Voice& voice, size_t expected) {
  voice.Clear();
  CMapConvert view = View(0.01);
  Canvas canvas;
  task.SetMapConvert(&view);
  task.SetTarget(Point(u"T", 3, 2), 0);
  for (const CGPSPositionData& f : {Fix(3, 6, 0, 10, 0, 0), Fix(3, 4, 0, 10, 0, 1), Fix(3, 2, 0, 10, 0, 2)}) {
    task.UpdatePosition(f);
    task.DrawGuide(&canvas.dc, f);
  }
  task.SetMapConvert(nullptr);
  return voice.Codes(expected);
}

TEST_F(VoiceSwitch, CreatingAProjectSetsAllSixteenSwitchesAndAllNineFolders) {
  auto frame = NewFrame();
  for (CStakeoutTask* t : Tasks(*frame)) t->m_bPlaySound = 0;
  frame->m_RoadwayStakeout.SetPlaySound(0);
  frame->m_MapFeatureStakeout.SetPlaySound(0);
  frame->m_GeologyStakeout.SetPlaySound(0);
  NewProject(*frame, u"VoiceA");
  EXPECT_EQ(AllBut5th(1, 1), Switches(*frame));
  const CString config = frame->m_Project.GetConfigPath();
  ASSERT_FALSE(config.IsEmpty());
  for (CStakeoutTask* t : Tasks(*frame)) EXPECT_EQ(config, t->m_strConfigPath) << t->GetStakeoutType();
}

TEST_F(VoiceSwitch, OpeningAQuietProjectSilencesAllButTheThirdLineAndLoadsTheirSettings) {
  CString path, config;
  {
    auto maker = NewFrame();
    NewProject(*maker, u"VoiceB");
    path = maker->m_Project.GetFilePath();
    config = maker->m_Project.GetConfigPath();
    WorkOption quiet = maker->m_Project.GetWorkOption();
    quiet.StakeoutPlaySound = 0;
    maker->m_Project.SetWorkOption(quiet);
    // Settings the tasks of the next frame must find in the project.
    Stakeout_Option o;
    o.PromptRange = 1.5;
    maker->m_PointStakeout.SetStakeoutOption(o);
    o.PromptRange = 2.5;
    maker->m_LineStakeout.SetStakeoutOption(o);
    o.PromptRange = 3.5;
    maker->m_CurveStakeout.SetStakeoutOption(o);
  }
  auto frame = NewFrame();
  OpenProject(*frame, path);
  EXPECT_EQ(AllBut5th(0, 1), Switches(*frame));
  const auto tasks = Tasks(*frame);
  for (CStakeoutTask* t : tasks)
    EXPECT_EQ(t == &frame->m_ComputedLineStakeout ? CString() : config, t->m_strConfigPath) << t->GetStakeoutType();
  EXPECT_DOUBLE_EQ(1.5, frame->m_PointStakeout.GetStakeoutOption().PromptRange);
  EXPECT_DOUBLE_EQ(1.5, frame->m_ScreenPointStakeout.GetStakeoutOption().PromptRange);
  EXPECT_DOUBLE_EQ(2.5, frame->m_LineStakeout.GetStakeoutOption().PromptRange);
  EXPECT_DOUBLE_EQ(2.5, frame->m_ElectricLine.GetStakeoutOption().PromptRange);
  EXPECT_DOUBLE_EQ(1.0, frame->m_ComputedLineStakeout.GetStakeoutOption().PromptRange);
  EXPECT_DOUBLE_EQ(3.5, frame->m_CurveStakeout.GetStakeoutOption().PromptRange);

  Voice voice;
  EXPECT_EQ((std::vector<int>{10}), WalkOnto(frame->m_PointStakeout, voice, 1));

  // The options command turns the voice on: every switch but the third line
  // task's follows (that one is set off here to show it is left alone).
  frame->m_ComputedLineStakeout.m_bPlaySound = 0;
  uitest::OnNextDialog<CWorkOptionDlg>([](CWorkOptionDlg& d) {
    uitest::ChooseCombo(&d, 1077, 1);
    uitest::Click(&d, IDOK);
  });
  EXPECT_TRUE(frame->OnFrameCommand(ID_SYSTEM_SETTING));
  EXPECT_EQ(1, frame->m_Project.GetWorkOption().StakeoutPlaySound);
  EXPECT_EQ(AllBut5th(1, 0), Switches(*frame));
  EXPECT_EQ((std::vector<int>{6, 10}), WalkOnto(frame->m_PointStakeout, voice, 2));
}

}  // namespace
