// What the shared dialogs reach of the main frame beyond g_ScreenMetrics:
// the receiver manager, the open status prompt and the projection-warning
// flag. The frame fills this when it is constructed; until then (and in
// tests) the members are empty and the dialogs do without.
#pragma once

#include "platform/ui.h"
#include "shell/FrameMessages.h"

class CGPSManage;
class CPromptDlg;

struct FrameLink {
  CGPSManage* gpsManage = nullptr;       // CMainFrame::m_GPSManage
  CPromptDlg* promptDlg = nullptr;       // CMainFrame::m_pPromptDlg
  BOOL projectionPromptPending = FALSE;  // CMainFrame::m_bProjectionPromptPending
  HWND frame = nullptr;                  // the main frame's window
};

FrameLink& TheFrameLink();
