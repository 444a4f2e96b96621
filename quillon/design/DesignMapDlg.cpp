/*
 * Gives each design preview dialog its bottom button row and what lies behind it. Opening sets the
 * icons, creates the subclass's map window over the client area above the buttons, fits it and
 * starts timer 1111. That timer's single tick refits, repaints and kills the timer, and the zoom,
 * fit and pan buttons call the subclass's map hooks.
 */
#include "design/DesignMapDlg.h"

#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDesignMapDlg, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(1010, OnZoomIn)
ON_BN_CLICKED(1011, OnZoomOut)
ON_BN_CLICKED(1009, OnZoomAll)
ON_BN_CLICKED(1012, OnPan)
END_MESSAGE_MAP()

CDesignMapDlg::CDesignMapDlg(UINT templateId, CWnd* parent, int buttonRowHeight)
    : CDialog(templateId, parent), m_nButtonRowHeight(buttonRowHeight) {}

void CDesignMapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1010, m_btnZoomIn);
  DDX_Control(dx, 1011, m_btnZoomOut);
  DDX_Control(dx, 1009, m_btnZoomAll);
  DDX_Control(dx, 1012, m_btnPan);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CDesignMapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnZoomIn.SetIcon(224, cx, cy);
  m_btnZoomOut.SetIcon(223, cx, cy);
  m_btnZoomAll.SetIcon(225, cx, cy);
  m_btnPan.SetIcon(228, cx, cy);
  m_btnClose.SetIcon(209, cx, cy);
  CRect r;
  GetClientRect(&r);
  // Without this the map window would cover the button row.
  r.bottom -= m_nButtonRowHeight;
  MapWindow()->Create(u"", u"", WS_CHILD | WS_VISIBLE, r, this, 0, nullptr);
  FitMap();
  ++m_nRefits;
  SetTimer(1111, 3000, nullptr);
  return TRUE;
}

void CDesignMapDlg::OnTimer(UINT_PTR) {
  // The layers may have finished loading since the first fit.
  FitMap();
  ++m_nRefits;
  MapWindow()->Invalidate();
  // Killed here, so the refit happens once and m_nRefits stops at 2.
  KillTimer(1111);
}

void CDesignMapDlg::OnZoomAll() {
  FitMap();
  MapWindow()->Invalidate();
}
