/*
 * The receiver's steps for creating and opening a project, each split into two halves that the
 * frame calls at separate points. The first half points the GPS and range-finder stores at the
 * project's config folder and reopens the range finder with the project's settings. The second
 * half sets up the receiver manager from the stored parameters. When no receiver is open, or the
 * type is 0, it falls back to the connection dialog.
 */
#include "receiver/ProjectReceiver.h"

#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerConfig.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

namespace {

// A receiver that sent nothing for this many seconds is closed when a
// project is created.
constexpr int kSilentSeconds = 10;

// The project's configuration folder without its closing backslash: the
// stores add "\<file>" themselves.
CString ConfigFolder(const CMainFrame& frame) {
  CString folder = frame.m_Project.GetConfigPath();
  while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == _T('\\')) folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

// The range finder follows the project's own settings.
void ReopenLaserRanger(CMainFrame& frame) {
  // Closes first so that Open uses the newly set configuration.
  if (frame.m_LaserRanger.IsOpen()) frame.m_LaserRanger.Close();
  frame.m_LaserRanger.SetConfig(frame.m_LaserRangerConfig.GetLaserRangerPar());
  frame.m_LaserRanger.Open();
}

void RunConnectionDialog(CMainFrame& frame) {
  Config_GPSParameter par = frame.m_GPSConfig.GetGPSParameter();
  // Cancelling the dialog keeps the stored parameters.
  if (RunGPSSettingCommunicateDlg(par) == IDOK) frame.m_GPSConfig.SetGPSParameter(par);
}

}  // namespace

void ReceiverOnProjectCreated(CMainFrame& frame) {
  const CString config = ConfigFolder(frame);
  frame.m_GPSConfig.SetFolder(config);
  frame.m_GPSConfig.SetDefaultFolder(frame.m_strProgramFolder);
  CGPSConfig deviceWide;
  deviceWide.SetDefaultFolder(frame.m_strProgramFolder);
  // The program folder's device-wide file overrides what memory holds; without it, the new project
  // keeps the current values.
  if (deviceWide.LoadDefault()) {
    frame.m_GPSConfig.SetGPSParameter(deviceWide.GetGPSParameter());
    frame.m_GPSConfig.SetWorkingMode(deviceWide.GetWorkingMode());
  }
  frame.m_LaserRangerConfig.SetFolder(config);
  ReopenLaserRanger(frame);
}

void ReceiverLinkOnProjectCreated(CMainFrame& frame) {
  CGPSManage& manage = frame.m_GPSManage;
  // Only silence longer than kSilentSeconds closes the receiver; exactly 10 seconds keeps it open.
  if (manage.IsOpen() && frame.m_nNoDataSeconds > kSilentSeconds) manage.Close(0, 0);
  const Config_GPSParameter par = frame.m_GPSConfig.GetGPSParameter();
  manage.SetGPSPar(par);
  if (manage.IsOpen()) {
    // An open type 0 receiver with a command set has its configuration read back.
    if (par.InstrumentType == 0 && manage.GetGPSCommand()) ReadReceiverConfiguration(manage, &frame);
  } else {
    RunConnectionDialog(frame);
  }
}

void ReceiverOnProjectOpened(CMainFrame& frame) {
  const CString config = ConfigFolder(frame);
  frame.m_GPSConfig.SetFolder(config);
  // A project without "GPS.cfg" keeps what memory holds.
  frame.m_GPSConfig.Load();
  frame.m_GPSConfig.SetDefaultFolder(frame.m_strProgramFolder);
  frame.m_LaserRangerConfig.SetFolder(config);
  frame.m_LaserRangerConfig.Load();
  ReopenLaserRanger(frame);
}

void ReceiverLinkOnProjectOpened(CMainFrame& frame) {
  CGPSManage& manage = frame.m_GPSManage;
  const Config_GPSParameter par = frame.m_GPSConfig.GetGPSParameter();
  // A failed Open only warns, and the working mode below is still set.
  if (par.InstrumentType != 0) {
    manage.SetGPSPar(par);
    if (!manage.Open())
      ::MessageBox(frame.GetSafeHwnd(), _T("GPS端口打开失败，请检查！"), _T("Warning"), MB_OK | MB_ICONWARNING);
  } else {
    // Type 0 closes any open receiver and asks for a connection instead.
    if (manage.IsOpen()) manage.Close(0, 0);
    RunConnectionDialog(frame);
  }
  manage.SetWorkingMode(frame.m_GPSConfig.GetWorkingMode());
}
