/*
 * Fills a ReceiverContext from the global main frame's members; without a frame it returns null
 * pointers and an empty callback.
 */
#include "receiver/ReceiverContext.h"

#include "shell/MainFrame.h"

ReceiverContext FrameReceiverContext() {
  ReceiverContext c;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return c;
  c.manage = &frame->m_GPSManage;
  c.config = &frame->m_GPSConfig;
  c.lastConfig = &frame->m_LastGPSConfig;
  c.receiverDataWindow = &frame->m_hWndReceiverData;
  c.programFolder = frame->m_strProgramFolder;
  c.resetStatusText = [frame] { frame->ResetPositionStatusText(); };
  return c;
}
