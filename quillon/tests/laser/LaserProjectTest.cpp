// Creating and opening projects reopens the range finder with each project's
// settings: another project's port and baud, and use off leaves it closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "project/PointManage.h"
#include "project/RecordFileNewDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "record/LaserRanger.h"
#include "shell/MainFrame.h"
#include "support/ProjectAnswers.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Settings for a cable link: only the use flag, the port and the baud are set, and the rest keep
// their defaults.
LaserRangerPar Cable(int use, int port, int baud) {
  LaserRangerPar par;
  par.IsUse = use;
  par.CommunicatePar.SerialPort = {port, baud};
  return par;
}

class LaserProject : public ::testing::Test {
 protected:
  // Ports 5 and 6 each get their own pty, so each project's port can be checked separately. The
  // project folder is named after the process id, so concurrent runs don't share it. root_ is that
  // folder as a backslash path, used as the frame's program folder.
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    ASSERT_TRUE(five.ok()) << five.error();
    ASSERT_TRUE(six.ok()) << six.error();
    setenv("SUITE_PORT_COM5", five.PortDevice().c_str(), 1);
    setenv("SUITE_PORT_COM6", six.PortDevice().c_str(), 1);
    folder_ = "LaserProj" + std::to_string(::getpid());
    fs::create_directories(uitest::DeviceRoot() / folder_);
    root_ = CString(u"\\") + CString::FromUtf8(folder_);
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_strProgramFolder = root_;
  }
  void TearDown() override {
    // The frame goes first, closing its port, before the variables are cleared and the folder is
    // removed.
    frame_.reset();
    unsetenv("SUITE_PORT_COM5");
    unsetenv("SUITE_PORT_COM6");
    std::error_code e;
    fs::remove_all(uitest::DeviceRoot() / folder_, e);
  }
  // A new project through the frame; the creation form, the coordinate
  // system and the receiver connection are answered as a user would.
  CString NewProject(const char16_t* name) {
    // The answers are queued before NewProject because its dialogs open inside that call.
    uitest::AnswerProjectCreation();
    ProjectInfo info;
    info.Name = name;
    EXPECT_TRUE(frame_->NewProject(root_, info));
    frame_->m_PointManage.Close();
    return frame_->m_Project.GetFilePath();
  }
  bool OpenProject(const CString& path) {
    // Opening a project raises the receiver connection dialog, which is cancelled here so
    // OpenProject can return.
    uitest::OnNextDialog<CGPSSetting_CommunicateDlg>([](CGPSSetting_CommunicateDlg& c) { c.EndDialog(IDCANCEL); });
    const BOOL ok = frame_->OpenProject(path);
    frame_->m_PointManage.Close();
    return ok;
  }
  std::string Speed(const platform::testing::PtyPair& pair) {
    const std::string out = platform::testing::RunCommand("stty -a -F " + pair.PortDevice());
    const size_t at = out.find("speed ");
    // Returns only the speed field, for example "speed 9600 baud" from "speed 9600 baud; rows 0;
    // ...". The whole output is returned when no speed appears, so a failed comparison shows what
    // stty printed.
    return at == std::string::npos ? out : out.substr(at, out.find(';', at) - at);
  }

  platform::testing::PtyPair five, six;
  std::string folder_;
  CString root_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(LaserProject, NewAndOpenedProjectsReopenThePortWithTheirSettings) {
  ASSERT_TRUE(platform::testing::HaveProgram("stty"));
  CLaserRanger& laser = frame_->m_LaserRanger;
  // The settings in memory before A exists are what the new project A opens with.
  frame_->m_LaserRangerConfig.SetLaserRangerPar(Cable(1, 5, 9600));
  const CString a = NewProject(u"LaserA");
  ASSERT_TRUE(laser.IsOpen()) << "a new project opens the range finder";
  EXPECT_EQ("speed 9600 baud", Speed(five));
  // Saves the same settings for A, which opening A reads back later.
  ASSERT_TRUE(frame_->m_LaserRangerConfig.SetLaserRangerPar(Cable(1, 5, 9600)));

  // What memory holds when B is made, not written into A.
  frame_->m_LaserRangerConfig.SetFolder(CString());
  frame_->m_LaserRangerConfig.SetLaserRangerPar(Cable(1, 6, 19200));
  const CString b = NewProject(u"LaserB");
  ASSERT_TRUE(laser.IsOpen());
  EXPECT_EQ(6, laser.GetConfig().CommunicatePar.SerialPort.Port);
  EXPECT_EQ("speed 19200 baud", Speed(six));
  // Stores use off for B, so reopening B later must leave the range finder closed and with no
  // parser.
  ASSERT_TRUE(frame_->m_LaserRangerConfig.SetLaserRangerPar(Cable(0, 6, 19200)));

  // Switching projects reopens the port with the opened project's settings: port 5 at 9600 for A.
  ASSERT_TRUE(OpenProject(a));
  ASSERT_TRUE(laser.IsOpen()) << "the project's own LaserRanger.cfg";
  EXPECT_EQ(5, laser.GetConfig().CommunicatePar.SerialPort.Port);
  EXPECT_EQ("speed 9600 baud", Speed(five));

  ASSERT_TRUE(OpenProject(b));
  EXPECT_FALSE(laser.IsOpen()) << "use off leaves it closed";
  EXPECT_EQ(0, laser.GetConfig().IsUse);
  EXPECT_EQ(nullptr, laser.GetParser());
}

}  // namespace
