#include "shell/FrameServices.h"

#include "common/HotkeyConfig.h"

#include "shell/MainFrame.h"

// The frame's table while a frame exists; a table of its own before (tests
// of the shared dialogs run without a frame).
CHotkeyConfig& FrameHotkeyConfig() {
  if (g_pMainFrame) return g_pMainFrame->m_HotkeyConfig;
  static CHotkeyConfig table;
  return table;
}
