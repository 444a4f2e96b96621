/*
 * Fills a ShareContext with pointers into the main frame's members, and checks the names typed
 * into the sharing dialogs, warning and refocusing the box when one is refused.
 */
#include "datalink/ShareContext.h"

#include "project/Project.h"
#include "shell/MainFrame.h"

ShareContext FrameShareContext() {
  ShareContext c;
  CMainFrame* frame = g_pMainFrame;
  // Without a frame every pointer stays null and the folder stays empty.
  if (!frame) return c;
  c.config = &frame->m_GPSConfig;
  c.project = &frame->m_Project;
  c.coordinateSystem = &frame->m_CoordinateSystem;
  c.pointManage = &frame->m_PointManage;
  c.socketClient = &frame->m_SocketClientFile;
  c.manage = &frame->m_GPSManage;
  c.currentPosition = &frame->m_CurrentPosition;
  c.programFolder = frame->m_strProgramFolder;
  return c;
}

CString ShareFolder(const ShareContext& context) {
  return context.project ? context.project->GetSharePath() : CString();
}

BOOL CheckTypedFileName(CWnd& dialog, CString& name, CWnd& box) {
  name.Trim();
  const char16_t* refusal = nullptr;
  if (name.IsEmpty()) refusal = u"名称不能为空，请重新输入！";
  else if (!CProject::IsValidName(name)) refusal = u"文件名无效!";
  // An accepted name comes back trimmed, and no message is shown.
  if (!refusal) return TRUE;
  dialog.MessageBox(refusal, u"Warning", MB_OK | MB_ICONEXCLAMATION);
  box.SetFocus();
  return FALSE;
}
