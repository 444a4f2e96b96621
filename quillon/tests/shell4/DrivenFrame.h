// The frame as the program makes it, for a test that drives it: its timers
// stopped, so no project choice comes on a first tick and nothing keeps the
// screen awake; shown and laid out unless the test shows it later.
#pragma once

#include "res/ShellResources.h"
#include "shell/MainFrame.h"

namespace shell4test {

// False when the frame's window could not be made.
inline bool LoadDrivenFrame(CMainFrame& frame, bool show = true) {
  if (!frame.LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED)) return false;
  frame.KillTimer(TIMER_HEARTBEAT);
  frame.KillTimer(TIMER_KEEP_AWAKE);
  frame.m_nStartTicks = 11;
  if (show) {
    frame.ShowWindow(SW_SHOW);
    frame.RecalcLayout();
  }
  return true;
}

}  // namespace shell4test
