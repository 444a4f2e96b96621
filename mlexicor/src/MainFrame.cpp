/*
 * Sets up the main frame. The constructor records the frame in g_pMainFrame and picks the button
 * icon size from the screen. OnCreate adds the command bar with the menu, then unpacks the
 * symbol-font archive beside the program into the font folder and registers that folder. Two
 * helpers give the title from the string table and the program's folder.
 */
#include "MainFrame.h"

#include "SymbolFonts.h"
#include "common/FontFolder.h"
#include "platform/File.h"
#include "res/LexicorResource.h"
#include "shell/FrameServices.h"

CMainFrame* g_pMainFrame = nullptr;
int g_nIconWidth = 32;
int g_nIconHeight = 32;

// Both sides must exceed their limits: 480 by 640 gives 64, while 240 by 320 or 320 by 240 gives
// 32.
int IconSizeForScreen(int width, int height) { return (width > 240 && height > 320) ? 64 : 32; }

CString LexicorTitle() {
  CString title;
  title.LoadString(IDS_APP_TITLE);
  return title;
}

CString ModuleFolder() {
  char16_t module[MAX_PATH] = {};
  GetModuleFileName(nullptr, module, MAX_PATH);
  CString path(module);
  return path.Left(path.ReverseFind(_T('\\')));
}

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  g_pMainFrame = this;
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  g_nIconWidth = g_nIconHeight = IconSizeForScreen(width, height);
  // The shared file chooser takes its button icons from the same rule.
  FillScreenMetrics(width, height);
}

CMainFrame::~CMainFrame() {
  // Cleared only while it still names this frame, so destroying an older frame after a newer one
  // was built keeps the newer pointer.
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs); }

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // A failure of the bar, its menu or its adornments returns -1, which makes frame creation fail.
  if (!m_wndCommandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR) ||
      !m_wndCommandBar.InsertMenuBar(IDR_MAINFRAME) || !m_wndCommandBar.AddAdornments())
    return -1;
  m_wndCommandBar.SetBarStyle(m_wndCommandBar.GetBarStyle() | CBRS_SIZE_FIXED);

  CString archive;
  archive.Format(_T("%s\\PlexaroIcon.giz"), ModuleFolder().GetString());
  const CString fonts = _T("\\Windows\\Fonts");
  CGzipHolder holder;
  InstallSymbolFonts(holder, archive, fonts);
  holder.Close();
  // Qt finds a face by name only once its file is registered.
  RegisterFontFolder(fonts);
  return 0;
}
