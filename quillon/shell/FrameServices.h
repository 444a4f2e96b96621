// What the shared controls and dialogs reach of the main frame. The frame
// owns these and fills them when it is constructed; the controls only read.
#pragma once

// Seven ints chosen once from the screen size, before any dialog opens:
// [0] read by the frame, [1] scale of the progress dialog's message column,
// [2] font factor, [3] [4] big-button icon size, [5] [6] button icon size.
extern int g_ScreenMetrics[7];

// Fills g_ScreenMetrics for a screen of the given size: a screen narrower
// than 241 or lower than 321 pixels takes the small set.
void FillScreenMetrics(int width, int height);

class CHotkeyConfig;
// CMainFrame::m_HotkeyConfig: the program's one hardware-key table, made
// with the frame (model 0, every key unbound).
CHotkeyConfig& FrameHotkeyConfig();
