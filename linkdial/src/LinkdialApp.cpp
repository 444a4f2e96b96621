/*
 * Runs the main dialog modally and returns FALSE, so the program ends with it.
 */
#include "LinkdialApp.h"

#include "LinkdialDlg.h"

CLinkdialApp::CLinkdialApp() : CWinApp(u"linkdial") {}

BOOL CLinkdialApp::InitInstance() {
  SHInitExtraControls();
  SetRegistryKey(u"应用程序向导生成的本地应用程序");
  CLinkdialDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
