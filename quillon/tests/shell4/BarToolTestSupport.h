// The frame the tool and state bar tests drive: a real main frame whose
// commands are recorded (and run only when asked), a window in the view's
// place that records view commands, the bars' buttons as the user sees
// and taps them, and the popups of the icon menu answered from the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "shell/MainFrame.h"

namespace bartool {

// The main frame with its commands recorded: a command reaches the real
// table only while passCommands is set.
class CommandFrame : public CMainFrame {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  std::vector<UINT> commands;
  bool passCommands = false;
};

// A window in the view's place that records the view commands it is sent.
class ViewRecorder : public CWnd {
 public:
  ViewRecorder();
  ~ViewRecorder() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::vector<LPARAM> codes;
};

// One popup the icon menu opened.
struct TrackedPopup {
  std::vector<UINT> ids;  // its items' command ids (0 for separators)
  POINT at{0, 0};
  UINT flags = 0;
  CWnd* owner = nullptr;
};

class BarToolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A frame at the screen size, shown, without its timers.
  CommandFrame& Open(int width = 480, int height = 640);
  void Close();
  // The bar's control, whether the user sees it, a tap on it.
  static CWnd* Control(CWnd& bar, int id);
  static bool Shown(CWnd& bar, int id);
  static void TapButton(CWnd& bar, int id);
  // The ids of the listed controls that are shown, in the list's order.
  static std::vector<int> ShownOf(CWnd& bar, const std::vector<int>& ids);
  // Popups are recorded and answered with `answer` (0: none chosen).
  void RecordPopups(UINT answer);
  // Hides every bar of the frame but this one, which is shown: the
  // frame's layout then gives it its whole size.
  void ShowOnly(CControlBar* bar);
  // The bar alone, pictured, under screenshots/<program>/<name>.png.
  static std::string Picture(CWnd& bar, const std::string& name);

  CommandFrame* frame_ = nullptr;
  std::unique_ptr<ViewRecorder> view_;
  std::vector<TrackedPopup> popups_;
  platform::PopupMenuRunner previousRunner_;
  bool runnerSet_ = false;
};

}  // namespace bartool
