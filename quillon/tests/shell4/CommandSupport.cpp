/*
 * Gives the command and key tests a shared fixture around one frame. SetUp prepares the
 * application, the device root and the project and program folders. MakeFrame must come before
 * CreateProject, OpenReceiver, Sql and DialogOf, since they all work through frame_. TearDown
 * undoes the setup roughly in reverse, closing the frame's port and data file before the fake
 * receiver and pty are dropped.
 */
#include "CommandSupport.h"

#include "DrivenFrame.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "platform/DevicePath.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordConfig.h"
#include "receiver/GPSConfig.h"
#include "res/ShellResources.h"
#include "support/UiHarness.h"

namespace cmdtest {


void CommandFrameTest::SetUp() {
  uitest::EnsureApp(480, 640);
  DeviceRootTest::SetUp();
  std::filesystem::create_directories(Host("Proj"));
  std::filesystem::create_directories(ProgramDir());
}

void CommandFrameTest::TearDown() {
  // The frame releases the serial port and data file first, while the fake receiver and the pty
  // are still there to talk to.
  if (frame_) {
    frame_->m_GPSManage.Close(1, 0);
    frame_->m_PointManage.Close();
    frame_->RemoveKeyboardHook();
  }
  receiver_.reset();
  unsetenv("SUITE_PORT_COM9");
  if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();  // deletes itself
  frame_ = nullptr;
  owned_.reset();
  view_.reset();
  // Flushes widgets queued for deferred deletion by the destroyed window and view before the pty
  // and device root are dropped.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  pty_.reset();
  DeviceRootTest::TearDown();
}

Frame& CommandFrameTest::MakeFrame(bool window) {
  if (window) {
    RegisterShellResources(LANG_ZH_CN);
    frame_ = new Frame;
    // A windowed frame deletes itself on DestroyWindow, so it is held only raw and owned_ stays
    // empty.
    EXPECT_TRUE(shell4test::LoadDrivenFrame(*frame_));
  } else {
    owned_ = std::make_unique<Frame>();
    frame_ = owned_.get();
  }
  // The companion programs are looked for in the test's own folder; the
  // frame's own files (decoder, icons) stay in the build's program folder.
  frame_->m_strProgramFolder = u"\\Program";
  view_ = std::make_unique<uitest::ViewRecorder>();
  frame_->m_hWndView = view_->GetSafeHwnd();
  return *frame_;
}

void CommandFrameTest::CreateProject(int dataMode) {
  ProjectInfo info;
  info.Name = u"Cmd";
  ASSERT_TRUE(frame_->m_Project.Create(u"\\Proj", info));
  DataOption data = frame_->m_Project.GetDataOption();
  data.Mode = dataMode;
  data.DataFileName = u"Cmd.PD";
  frame_->m_Project.SetDataOption(data);
  ASSERT_TRUE(frame_->m_PointManage.Create(frame_->m_Project.GetDataPath() + u"\\Cmd.PD", nullptr));
  const CString config = frame_->m_Project.GetConfigPath();
  frame_->m_RecordConfig.Load(config);
  frame_->m_GPSConfig.SetFolder(config);
  frame_->m_GPSConfig.SetDefaultFolder(u"\\Proj");
}

void CommandFrameTest::OpenReceiver() {
  pty_ = std::make_unique<platform::testing::PtyPair>();
  ASSERT_TRUE(pty_->ok()) << "socat pty pair: " << pty_->error();
  // COM9 reaches the pty through this variable, so port 9 below opens the pty's device; TearDown
  // removes it again.
  setenv("SUITE_PORT_COM9", pty_->PortDevice().c_str(), 1);
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort.Port = 9;
  par.CommunicatePar.SerialPort.Baud = 115200;
  frame_->m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
  receiver_ = std::make_unique<FakeReceiver>(pty_->PeerDevice(), std::vector<std::string>{});
  ASSERT_TRUE(receiver_->Started()) << receiver_->Error();
  ASSERT_EQ(frame_->m_GPSManage.Open(), 1);
}

std::string CommandFrameTest::Sql(const std::string& statement) const {
  const std::string file =
      platform::MapDevicePath((frame_->m_Project.GetDataPath() + u"\\Cmd.PD").str()).string();
  int status = -1;
  // The statement goes inside double quotes in the shell line, so it must not hold a double quote
  // itself.
  const std::string out = platform::testing::RunCommand("sqlite3 '" + file + "' \"" + statement + "\"", &status);
  EXPECT_EQ(status, 0) << "the sqlite3 shell is needed: " << statement;
  return out;
}

UINT CommandFrameTest::DialogOf(const std::function<void()>& command) {
  // Held in shared pointers because the watcher can still run after this call returns.
  auto armed = std::make_shared<bool>(true);
  auto idd = std::make_shared<UINT>(0);
  CWnd* frameWnd = frame_;
  uitest::OnNextActive([armed, idd, frameWnd](CWnd* w) {
    if (!*armed) return true;  // the command opened nothing: stop watching
    auto* dialog = dynamic_cast<CDialog*>(w);
    // Returning false keeps watching, so the frame itself coming active is passed over.
    if (!dialog || w == frameWnd) return false;
    *idd = dialog->m_nIDTemplate;
    // Cancelling ends the dialog's modal loop, so command() can return; when nothing opens, idd
    // stays 0.
    dialog->EndDialog(IDCANCEL);
    return true;
  });
  command();
  *armed = false;
  // Let a pending watcher see the disarm and stop.
  uitest::Pump(30);
  return *idd;
}

}  // namespace cmdtest
