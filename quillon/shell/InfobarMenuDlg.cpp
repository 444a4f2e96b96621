#include "shell/InfobarMenuDlg.h"

#include "project/Project.h"
#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInfobarMenuDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfobarMenuDlg, CDialogBar)
ON_COMMAND_RANGE(1004, 1008, OnTile)
ON_COMMAND_RANGE(1011, 1011, OnTile)
END_MESSAGE_MAP()

CInfobarMenuDlg::CInfobarMenuDlg() { RegisterInfoBarToolDialogs(); }
CInfobarMenuDlg::~CInfobarMenuDlg() = default;

void CInfobarMenuDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

int CInfobarMenuDlg::PopupIndexOf(int tileId, int dataMode) {
  switch (tileId) {
    case 1004: return 1;  // "项目"
    case 1005: return 2;  // "仪器"
    case 1007: return 3;  // "校正"
    // The three "测量" popups: attribute collection, power line, all works.
    case 1008: return dataMode == 2 ? 8 : dataMode == 1 ? 9 : 4;
    case 1006: return 5;  // "配置"
    case 1011: return 6;  // "工具"
    default: return -1;
  }
}

void CInfobarMenuDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1004, m_btnProject);
  DDX_Control(dx, 1005, m_btnInstrument);
  DDX_Control(dx, 1006, m_btnConfigure);
  DDX_Control(dx, 1007, m_btnCorrect);
  DDX_Control(dx, 1008, m_btnSurvey);
  DDX_Control(dx, 1011, m_btnTool);
}

BOOL CInfobarMenuDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  UpdateData(FALSE);
  const struct {
    CIconButton_Big* button;
    UINT icon;
  } tiles[] = {{&m_btnProject, 312}, {&m_btnInstrument, 311}, {&m_btnCorrect, 310},
               {&m_btnSurvey, 314},  {&m_btnConfigure, 313},  {&m_btnTool, 315}};
  for (const auto& t : tiles) infobar::SetupIconButton(*t.button, t.icon, infobar::BigIconButtonSize(), TRUE);
  return TRUE;
}

// The popup opens at the tile's top-left corner, downwards and to the right,
// and its command goes to the frame as if chosen from the main menu.
void CInfobarMenuDlg::OnTile(UINT id) {
  CWnd* tile = GetDlgItem(static_cast<int>(id));
  if (!tile || !g_pMainFrame) return;
  CRect r;
  tile->GetWindowRect(&r);
  const int dataMode = g_pMainFrame->m_Project.GetDataOption().Mode;
  CMenu menu;
  if (!menu.LoadMenu(128)) return;
  if (CMenu* popup = menu.GetSubMenu(PopupIndexOf(static_cast<int>(id), dataMode)))
    popup->TrackPopupMenu(0, r.left, r.top, g_pMainFrame);
  menu.DestroyMenu();
}
