/*
 * Bar for continuous recording, driven by the frame's m_nContinuousState (0 stopped, 1 recording,
 * 2 paused). The start, pause and stop buttons write that state and then call UpdateButtons.
 * UpdateButtons shows the matching button, or hides the whole bar when recording has stopped. A
 * view command for an added point puts that point's name in the status text.
 */
#include "shell/InfoBarContinueSaveDlg.h"

#include "common/MapPointItem.h"
#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInfoBarContinueSaveDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarContinueSaveDlg, CDialogBar)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1047, OnPause)
ON_BN_CLICKED(1010, OnStop)
ON_MESSAGE(WM_VIEW_COMMAND, OnViewCommand)
END_MESSAGE_MAP()

namespace {
constexpr int kStopped = 0;
constexpr int kRecording = 1;
constexpr int kPaused = 2;
}  // namespace

CInfoBarContinueSaveDlg::CInfoBarContinueSaveDlg() { RegisterInfoBarToolDialogs(); }
CInfoBarContinueSaveDlg::~CInfoBarContinueSaveDlg() = default;

void CInfoBarContinueSaveDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

void CInfoBarContinueSaveDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1039, m_staticStatus);
  DDX_Text(dx, 1039, m_strStatus);
  DDX_Control(dx, 1006, m_btnStart);
  DDX_Control(dx, 1047, m_btnPause);
  DDX_Control(dx, 1010, m_btnStop);
}

BOOL CInfoBarContinueSaveDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  UpdateData(FALSE);
  const struct {
    CIconButton* button;
    UINT icon;
  } buttons[] = {{&m_btnStart, 240}, {&m_btnPause, 218}, {&m_btnStop, 219}};
  // All three buttons use the fixed 20 x 20 save-bar size, not the screen metrics.
  const CSize size(infobar::kSaveBarIconSize, infobar::kSaveBarIconSize);
  for (const auto& b : buttons) infobar::SetupIconButton(*b.button, b.icon, size);
  UpdateButtons();
  return TRUE;
}

void CInfoBarContinueSaveDlg::UpdateButtons() {
  // Does nothing before the bar has its window or when there is no frame.
  if (!GetSafeHwnd() || !g_pMainFrame) return;
  switch (g_pMainFrame->m_nContinuousState) {
    case kRecording:
      m_btnStart.ShowWindow(SW_HIDE);
      m_btnPause.ShowWindow(SW_SHOW);
      break;
    case kPaused:
      m_btnStart.ShowWindow(SW_SHOW);
      m_btnPause.ShowWindow(SW_HIDE);
      break;
    // Any state other than 1 or 2 hides the bar; the stop button itself is never hidden here.
    default:
      g_pMainFrame->ShowControlBar(this, FALSE, FALSE);
      break;
  }
}

void CInfoBarContinueSaveDlg::OnStart() {
  if (!g_pMainFrame) return;
  UpdateData(TRUE);
  // The frame's state is written before UpdateButtons so that the buttons reflect it at once.
  g_pMainFrame->m_nContinuousState = kRecording;
  UpdateButtons();
  m_strStatus = _T("继续存储");
  UpdateData(FALSE);
}

void CInfoBarContinueSaveDlg::OnPause() {
  if (!g_pMainFrame) return;
  UpdateData(TRUE);
  g_pMainFrame->m_nContinuousState = kPaused;
  UpdateButtons();
  m_strStatus = _T("暂停存储");
  UpdateData(FALSE);
}

void CInfoBarContinueSaveDlg::OnStop() {
  if (!g_pMainFrame) return;
  UpdateData(TRUE);
  // Stop writes no status text, because UpdateButtons hides the bar for state 0.
  g_pMainFrame->m_nContinuousState = kStopped;
  UpdateButtons();
}

LRESULT CInfoBarContinueSaveDlg::OnViewCommand(WPARAM wParam, LPARAM lParam) {
  // For VIEW_ADD_POINT, wParam is read as a MapPointItem; a null wParam leaves the text unchanged.
  if (lParam == VIEW_ADD_POINT && wParam) {
    m_strStatus = reinterpret_cast<const MapPointItem*>(wParam)->Name;
    UpdateData(FALSE);
  }
  // Every view command refreshes the buttons, so a state changed elsewhere shows up here.
  UpdateButtons();
  return 0;
}
