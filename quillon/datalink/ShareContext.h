// What the sharing dialogs reach of the main frame: the receiver store, the
// open project and its data file, the coordinate system, the file service's
// socket client, the receiver manager and the current fix. The frame's own
// context comes from FrameShareContext(); tests build one of their own.
#pragma once

#include "platform/afx.h"

class CGPSConfig;
class CProject;
class CCoordinateSystem;
class CPointManage;
class CSocketClient;
class CGPSManage;
class CGPSPositionData;
class CConnectionManagerApi;
class CWnd;

struct ShareContext {
  CGPSConfig* config = nullptr;
  CProject* project = nullptr;
  CCoordinateSystem* coordinateSystem = nullptr;
  CPointManage* pointManage = nullptr;
  // CMainFrame::m_SocketClientFile, which stays connected between dialogs.
  CSocketClient* socketClient = nullptr;
  CGPSManage* manage = nullptr;
  const CGPSPositionData* currentPosition = nullptr;
  CString programFolder;
  // The platform's own Connection Manager when null.
  CConnectionManagerApi* connectionManager = nullptr;
};

// The main frame's objects; empty members without a frame.
ShareContext FrameShareContext();
// The open project's Share folder, empty without a project.
CString ShareFolder(const ShareContext& context);

// A name typed for a share file or a set: trimmed in place; an empty name
// ("名称不能为空，请重新输入！") or one that is no plain file name ("文件名无效!")
// is refused with the focus back on its box. TRUE when it may be used.
BOOL CheckTypedFileName(CWnd& dialog, CString& name, CWnd& box);
