/*
 * Gives each test a frame whose program folder is a fresh folder under the device root, and
 * removes that folder afterwards with the hotkey and EEPROM files that tests may leave. Device
 * paths such as "\Proj12_1\Site1" map to host paths under the device root. Create queues the
 * creation dialogs' answers before calling NewProject. Open queues a cancel of the
 * receiver-connection dialog before OpenProject. Shell fails the test on a non-zero exit but still
 * returns the output.
 */
#include "tests/shell2/ProjectSupport.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/testing/Paths.h"
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace projecttest {

void ProjectTest::SetUp() {
  uitest::EnsureApp(480, 640);
  static int serial = 0;
  // The process ID and a counter keep folders apart, both between tests in one run and between
  // runs at once.
  folder_ = "Proj" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
  fs::create_directories(uitest::DeviceRoot() / folder_);
  fs::create_directories(uitest::DeviceRoot() / "Application Data");
  root_ = CString(u"\\") + CString::FromUtf8(folder_);
  frame_ = std::make_unique<Frame>();
  frame_->m_strProgramFolder = root_;
  // What making the frame said (no decoder library here) is not under test.
  boxes.Clear();
}

void ProjectTest::TearDown() {
  frame_.reset();
  std::error_code e;
  fs::remove_all(uitest::DeviceRoot() / folder_, e);
  fs::remove(uitest::DeviceRoot() / "Application Data" / "Hotkey.cfg", e);
  fs::remove(uitest::DeviceRoot() / "Devices" / "EEP1.bin", e);
}

fs::path ProjectTest::Host(const std::string& relative) const { return uitest::DeviceRoot() / folder_ / relative; }

// For example, "\Proj12_1\Site1" becomes "Proj12_1/Site1" under the device root.
fs::path ProjectTest::HostOf(const CString& devicePath) {
  std::string p = devicePath.ToUtf8();
  for (char& c : p)
    if (c == '\\') c = '/';
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  return uitest::DeviceRoot() / p;
}

CString ProjectTest::Create(const char16_t* name, uitest::ProjectCreationAnswers answers) {
  uitest::AnswerProjectCreation(std::move(answers));
  ProjectInfo info;
  info.Name = name;
  EXPECT_TRUE(frame_->NewProject(root_, info));
  return frame_->m_Project.GetFilePath();
}

BOOL ProjectTest::Open(const CString& gsw, bool reachesReceiver) {
  if (reachesReceiver)
    uitest::OnNextDialog<CGPSSetting_CommunicateDlg>([](CGPSSetting_CommunicateDlg& c) { c.EndDialog(IDCANCEL); });
  return frame_->OpenProject(gsw);
}

std::string ProjectTest::Shell(const std::string& command) {
  int status = -1;
  const std::string out = platform::testing::RunCommand(command, &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

// A missing file reads as an empty string.
std::string ProjectTest::ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ProjectTest::LogText() const { return ReadAll(HostOf(frame_->m_LogFile.GetPath())); }

}  // namespace projecttest
