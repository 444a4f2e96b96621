// The editor's main frame: owns the one dictionary, carries the command bar
// with the file menu, fixes the button icon size and installs the symbol
// fonts while its window is created.
#pragma once

#include "EntityDictionary.h"
#include "platform/ControlBar.h"
#include "platform/ui.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);

  CCommandBar m_wndCommandBar;
  CEntityDictionary m_EntityDictionary;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The one main frame, set when it is constructed; the windows reach the
// dictionary through it.
extern CMainFrame* g_pMainFrame;
// Width and height of every button icon: 64 on screens wider than 240 and
// taller than 320, else 32.
extern int g_nIconWidth;
extern int g_nIconHeight;

// The icon size for a screen of that size.
int IconSizeForScreen(int width, int height);

// The program's title, the caption of its own message boxes.
CString LexicorTitle();

// The folder of the running program (the module name before its last
// backslash).
CString ModuleFolder();
