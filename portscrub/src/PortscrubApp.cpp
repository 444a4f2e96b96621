/*
 * Runs the one dialog modally as the main window, then returns FALSE so the program ends.
 */
#include "PortscrubApp.h"

#include "PortscrubDlg.h"

CPortscrubApp::CPortscrubApp() : CWinApp(u"portscrub") {}

BOOL CPortscrubApp::InitInstance() {
  SHInitExtraControls();
  SetRegistryKey(u"应用程序向导生成的本地应用程序");
  CPortscrubDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // dlg is a local that dies on return, so the main-window pointer must not outlive it.
  m_pMainWnd = nullptr;
  return FALSE;
}
