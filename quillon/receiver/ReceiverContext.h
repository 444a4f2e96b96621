// What the receiver dialogs reach of the main frame: the receiver manager,
// the two stores, the window registered for the raw receiver bytes, the
// program folder and the frame's status reset. The frame's own context comes
// from FrameReceiverContext(); tests build one of their own.
#pragma once

#include <functional>

#include "platform/afx.h"

class CGPSManage;
class CGPSConfig;
class CLastGPSConfig;

struct ReceiverContext {
  CGPSManage* manage = nullptr;
  CGPSConfig* config = nullptr;
  CLastGPSConfig* lastConfig = nullptr;
  // The frame forwards every block of raw receiver bytes to the window here.
  HWND* receiverDataWindow = nullptr;
  CString programFolder;
  // After a new connection: the frame's position status texts back to their
  // start values.
  std::function<void()> resetStatusText;
};

// The main frame's receiver objects; empty members without a frame.
ReceiverContext FrameReceiverContext();
