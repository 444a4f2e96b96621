#include "shell/FrameServices.h"

// The large-screen set until the frame fills the table.
int g_ScreenMetrics[7] = {36, 2, 2, 128, 128, 64, 64};

void FillScreenMetrics(int width, int height) {
  static const int kSmall[7] = {24, 1, 1, 64, 64, 32, 32};
  static const int kLarge[7] = {36, 2, 2, 128, 128, 64, 64};
  const int* set = (width < 241 || height < 321) ? kSmall : kLarge;
  for (int i = 0; i < 7; ++i) g_ScreenMetrics[i] = set[i];
}

#include "common/HotkeyConfig.h"

#include "shell/MainFrame.h"

// The frame's table while a frame exists; a table of its own before (tests
// of the shared dialogs run without a frame).
CHotkeyConfig& FrameHotkeyConfig() {
  if (g_pMainFrame) return g_pMainFrame->m_HotkeyConfig;
  static CHotkeyConfig table;
  return table;
}
