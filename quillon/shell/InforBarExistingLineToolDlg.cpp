/*
 * Runs the two-button existing-line tool column. Each button gets its icon in OnInitDialog. A
 * click sends one fixed view code to the map view, and the bar keeps no state of its own.
 */
#include "shell/InforBarExistingLineToolDlg.h"

#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInforBarExistingLineToolDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInforBarExistingLineToolDlg, CDialogBar)
ON_BN_CLICKED(1178, OnTool1)
ON_BN_CLICKED(1179, OnTool2)
END_MESSAGE_MAP()

CInforBarExistingLineToolDlg::CInforBarExistingLineToolDlg() { RegisterInfoBarToolDialogs(); }
CInforBarExistingLineToolDlg::~CInforBarExistingLineToolDlg() = default;

// Passing FALSE keeps both buttons enabled even though the frame has no handlers for their ids.
void CInforBarExistingLineToolDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

void CInforBarExistingLineToolDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1178, m_btnTool1);
  DDX_Control(dx, 1179, m_btnTool2);
}

BOOL CInforBarExistingLineToolDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  infobar::SetupIconButton(m_btnTool1, 320, infobar::IconButtonSize());
  infobar::SetupIconButton(m_btnTool2, 321, infobar::IconButtonSize());
  return TRUE;
}

// Each button maps to exactly one view code; nothing is checked first.
void CInforBarExistingLineToolDlg::OnTool1() { infobar::SendViewCommand(VIEW_EXISTING_LINE_75); }
void CInforBarExistingLineToolDlg::OnTool2() { infobar::SendViewCommand(VIEW_EXISTING_LINE_76); }
