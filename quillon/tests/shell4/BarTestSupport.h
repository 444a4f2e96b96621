// The information-bar tests' frame: a frame in a device root and program
// folder of its own, the view's place taken by a window that records the
// view commands (the shared view recorder), the frame commands the bars run recorded instead of run,
// popup menus recorded and answered, and taps on a bar's controls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "platform/Menu.h"
#include "platform/testing/Paths.h"
#include "shell/MainFrame.h"
#include "support/ViewRecorder.h"

namespace bartest {

// The frame, its menu commands recorded and not run (each would open its
// dialog), unless runCommands is set.
class RecordingFrame : public CMainFrame {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  std::vector<UINT> commands;
  bool runCommands = false;
};

// One popup menu as the bar tracked it.
struct PopupRecord {
  std::vector<UINT> ids;  // every command of the popup, submenus included, in order
  std::vector<CString> texts;
  POINT at{0, 0};
  UINT flags = 0;
  CWnd* owner = nullptr;
};

class BarTest : public DeviceRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame made as the program makes it, at that screen; the timers
  // stopped so that the test drives it.
  RecordingFrame& Open(int width = 480, int height = 640);
  void Close();
  // The program folder (where "InfoGeneral.cfg" lies), on the host.
  std::filesystem::path ProgramDir() const { return program_.path(); }

  // The next popup answers with this command (0: none); each popup is recorded.
  void AnswerPopupWith(UINT id) { answer_ = id; }
  // A control of a bar tapped with the pen at its middle.
  void TapControl(CWnd* bar, int id);
  // The control's window rectangle in screen coordinates.
  static CRect ScreenRect(CWnd* bar, int id);
  static CString Text(CWnd* bar, int id);
  static bool Visible(CWnd* bar, int id);
  // A picture of the bar into the screenshots folder; the path.
  std::string Shot(CWnd* bar, const std::string& name);

  RecordingFrame* frame_ = nullptr;
  std::unique_ptr<uitest::ViewRecorder> view_;  // its actions: the view codes
  std::vector<PopupRecord> popups_;
  UINT answer_ = 0;

 private:
  platform::testing::TempDir program_;
  std::string oldProgramDir_;
  platform::PopupMenuRunner oldRunner_;
};

}  // namespace bartest
