/*
 * Starts the editor. InitInstance registers resources and one document template that ties the
 * empty document, the main frame and the form view, then lets the command line create the first
 * document. About opens a modal box.
 */
#include "LexicorApp.h"

#include "AboutDlg.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "res/LexicorResource.h"

IMPLEMENT_DYNCREATE(CLexicorDoc, CDocument)

BEGIN_MESSAGE_MAP(CLexicorApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT_LEXICOR, OnAppAbout)
END_MESSAGE_MAP()

CLexicorApp::CLexicorApp() : CWinApp(u"Lexicor") {}

BOOL CLexicorApp::InitInstance() {
  RegisterLexicorResources();
  SHInitExtraControls();
  SetRegistryKey(u"应用程序向导生成的本地应用程序");
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CLexicorDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CLexicorView)));
  CCommandLineInfo info;
  ParseCommandLine(info);
  if (!ProcessShellCommand(info)) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

void CLexicorApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
