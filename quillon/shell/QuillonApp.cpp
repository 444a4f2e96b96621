#include "shell/QuillonApp.h"

#include "common/FontFolder.h"
#include "common/SplashWnd.h"
#include "platform/AfxSock.h"
#include "platform/InputPanel.h"
#include "platform/Registry.h"
#include "res/ShellResources.h"
#include "shell/AboutBox.h"
#include "shell/MainFrame.h"
#include "shell/QuillonDoc.h"
#include "shell/QuillonView.h"

BEGIN_MESSAGE_MAP(CQuillonApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT_BOX, OnAppAbout)
END_MESSAGE_MAP()

CQuillonApp::CQuillonApp() : CWinApp(u"Quillon") {}

namespace {

// Sets one DWORD value; FALSE when the write fails.
BOOL SetDword(HKEY key, const char16_t* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
}

void WarnFailed(const char16_t* text) { MessageBox(nullptr, text, u"Warning", MB_ICONEXCLAMATION); }

// The device's registry always holds these keys; a fresh device root does
// not, so they are made when missing.
HKEY OpenOrCreate(HKEY root, const char16_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) return key;
  DWORD disposition = 0;
  if (RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS)
    return key;
  return nullptr;
}

}  // namespace

void CQuillonApp::WritePowerSettings() {
  if (HKEY key = OpenOrCreate(HKEY_CURRENT_USER, u"\\ControlPanel\\Backlight")) {
    if (!SetDword(key, u"BatteryTimeoutUnchecked", 300)) WarnFailed(u"设置BatteryTimeoutUnchecked键值失败！");
    if (!SetDword(key, u"BatteryTimeout", 0)) WarnFailed(u"设置BatteryTimeout键值失败！");
    RegCloseKey(key);
  }
  if (HKEY key = OpenOrCreate(HKEY_LOCAL_MACHINE, u"\\System\\CurrentControlSet\\Control\\Power\\Timeouts")) {
    if (!SetDword(key, u"BattSuspendTimeoutChecked", 0)) WarnFailed(u"设置BattSuspendTimeoutChecked键值失败！");
    if (!SetDword(key, u"BattSuspendTimeout", 0)) WarnFailed(u"设置BattSuspendTimeout键值失败！");
    RegCloseKey(key);
  }
}

BOOL CQuillonApp::InitInstance() {
  RegisterShellResources();
  platform::SetOwnKeyboard(true);  // its boxes open its own keyboard, never the shell's input panel
  SHInitExtraControls();
  // The dictionary editor installs the symbol fonts there; the feature layer
  // finds a feature type's symbol face only once its file is registered.
  RegisterFontFolder(u"\\Windows\\Fonts");
  if (!AfxSocketInit()) {
    CString text;
    text.LoadString(IDS_SOCKETS_INIT_FAILED);
    AfxMessageBox(text);
    return FALSE;
  }
  SetRegistryKey(u"应用程序向导生成的本地应用程序");
  auto* docTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuillonDoc), RUNTIME_CLASS(CMainFrame),
                                             RUNTIME_CLASS(CQuillonView));
  AddDocTemplate(docTemplate);
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  CSplashWnd::SetEnabled(TRUE);
  if (!ProcessShellCommand(cmdInfo)) return FALSE;
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->ShowWindow(SW_HIDE);
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  WritePowerSettings();
  return TRUE;
}

void CQuillonApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
