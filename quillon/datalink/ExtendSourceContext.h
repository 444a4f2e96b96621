// What the correction-source dialogs reach of the main frame: the receiver
// manager that holds the running source, the frame's slot of the window that
// hears the source's events (1913), the receiver store with the working
// mode's stored source, and the program folder beside which the source-table
// cache lies. The frame's own comes from FrameExtendSourceContext(); tests
// build one of their own.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CGPSManage;
class CGPSConfig;
class CGPSExtendSource;

struct ExtendSourceContext {
  CGPSManage* manage = nullptr;
  HWND* sourceWindow = nullptr;  // CMainFrame::m_hWndExtendSource
  CGPSConfig* config = nullptr;
  CString programFolder;
};

ExtendSourceContext FrameExtendSourceContext();

// The manager's current source, null when there is none.
CGPSExtendSource* CurrentSource(const ExtendSourceContext& context);
// The settings a start builds on: the current source's, else the working
// mode's stored ones (the manager may hold no source yet).
GPS_Difference_ExtendSource BaseSourceSettings(const ExtendSourceContext& context);
