// What the command and key tests share: a frame in a device root of its own
// whose program folder is the test's, with a window when a test needs one
// (keys, menus), a project with a data file, the receiver on a pty answered
// by the scripted receiver, and the data file read back through sqlite3.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "platform/testing/PtyPair.h"
#include "satwire/GPSPositionData.h"
#include "support/GridFix.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/ViewRecorder.h"

namespace cmdtest {

// Reaches the frame's protected handlers.
class Frame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
  using CMainFrame::OnUpdateFrameCommand;
};

// A valid fixed fix at grid (x, y, h).
inline CGPSPositionData FixAt(double x, double y, double h, double seconds = 30.0) {
  return uitest::GridFix(x, y, h, seconds);
}

class CommandFrameTest : public DeviceRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame; with a window (shown, its timers stopped) when asked.
  Frame& MakeFrame(bool window);
  // A project "\Proj\Cmd" of the data mode with an open survey data file.
  void CreateProject(int dataMode = 0);
  // The receiver on COM9 through a pty, answered by the scripted receiver.
  void OpenReceiver();
  // The sqlite3 shell's output of a statement on the data file.
  std::string Sql(const std::string& statement) const;
  // The test's program folder on the host.
  std::filesystem::path ProgramDir() const { return Host("Program"); }
  // Runs the command and answers the first dialog it opens with Cancel;
  // the dialog's template id, or 0 when none opened.
  UINT DialogOf(const std::function<void()>& command);

  Frame* frame_ = nullptr;
  std::unique_ptr<Frame> owned_;  // a frame without a window
  std::unique_ptr<uitest::ViewRecorder> view_;
  std::unique_ptr<platform::testing::PtyPair> pty_;
  std::unique_ptr<FakeReceiver> receiver_;
};

}  // namespace cmdtest
