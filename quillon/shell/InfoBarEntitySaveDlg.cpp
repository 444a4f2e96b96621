/*
 * Bar for collecting a feature's vertices with averaging, built on the frame's m_pCollectSmooth
 * and m_pCollectEntity. Start calls Start(1) on the smoother and pause calls Finish. UpdateState
 * shows start or pause according to IsCollecting and writes the vertex count with a text. Without
 * both objects the bar hides itself. View command 60 carries that text in wParam.
 */
#include "shell/InfoBarEntitySaveDlg.h"

#include "gis/Entity.h"
#include "record/PositionSmooth.h"
#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInfoBarEntitySaveDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarEntitySaveDlg, CDialogBar)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1047, OnPause)
ON_MESSAGE(WM_VIEW_COMMAND, OnViewCommand)
END_MESSAGE_MAP()

CInfoBarEntitySaveDlg::CInfoBarEntitySaveDlg() { RegisterInfoBarToolDialogs(); }
CInfoBarEntitySaveDlg::~CInfoBarEntitySaveDlg() = default;

void CInfoBarEntitySaveDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

void CInfoBarEntitySaveDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1039, m_staticStatus);
  DDX_Text(dx, 1039, m_strStatus);
  DDX_Control(dx, 1006, m_btnStart);
  DDX_Control(dx, 1047, m_btnPause);
}

BOOL CInfoBarEntitySaveDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  UpdateData(FALSE);
  const CSize size(infobar::kSaveBarIconSize, infobar::kSaveBarIconSize);
  infobar::SetupIconButton(m_btnStart, 240, size);
  infobar::SetupIconButton(m_btnPause, 218, size);
  CString text;
  // The first text follows the smoother's state, and stays empty when there is no smoother.
  if (g_pMainFrame && g_pMainFrame->m_pCollectSmooth)
    text = g_pMainFrame->m_pCollectSmooth->IsCollecting() ? _T("继续存储") : _T("暂停存储");
  UpdateState(text);
  return TRUE;
}

void CInfoBarEntitySaveDlg::UpdateState(const CString& text) {
  if (!GetSafeHwnd() || !g_pMainFrame) return;
  UpdateData(TRUE);
  CPositionSmooth* smooth = g_pMainFrame->m_pCollectSmooth;
  CEntity* feature = g_pMainFrame->m_pCollectEntity;
  if (smooth && feature) {
    const BOOL collecting = smooth->IsCollecting();
    m_btnStart.ShowWindow(collecting ? SW_HIDE : SW_SHOW);
    m_btnPause.ShowWindow(collecting ? SW_SHOW : SW_HIDE);
    // Three vertices with 继续存储 give 3-继续存储.
    m_strStatus.Format(_T("%d-%s"), static_cast<int>(feature->m_Vertices.GetSize()), text.GetString());
    UpdateData(FALSE);
  } else if (IsVisible()) {
    g_pMainFrame->ShowControlBar(this, FALSE, FALSE);
  }
}

// Starting again drops the epochs gathered so far: the next vertex is
// averaged from the fixes that follow the tap.
void CInfoBarEntitySaveDlg::OnStart() {
  if (!g_pMainFrame || !g_pMainFrame->m_pCollectSmooth) return;
  g_pMainFrame->m_pCollectSmooth->Start(1);
  UpdateState(_T("继续存储"));
}

void CInfoBarEntitySaveDlg::OnPause() {
  if (!g_pMainFrame || !g_pMainFrame->m_pCollectSmooth) return;
  g_pMainFrame->m_pCollectSmooth->Finish();
  UpdateState(_T("暂停存储"));
}

LRESULT CInfoBarEntitySaveDlg::OnViewCommand(WPARAM wParam, LPARAM lParam) {
  // wParam is read as a string pointer, and 0 gives an empty text; any other lParam is ignored.
  if (lParam == 60) UpdateState(wParam ? CString(reinterpret_cast<LPCTSTR>(wParam)) : CString());
  return 0;
}
