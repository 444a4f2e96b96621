/*
 * Readout bar that mirrors the frame's formatted status texts. Refresh picks the geodetic or the
 * grid triple according to m_bShowGeodetic and puts the axis letter before each value. It also
 * formats the antenna height from the receiver settings. Refresh runs when the bar opens and on
 * each WM_POSITION_UPDATE, and the controls 1086 and 1047 are drawn in red.
 */
#include "shell/InfoBarCoordinateDlg.h"

#include "receiver/GPSConfig.h"
#include "res/InfoBarToolDialogs.h"
#include "shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInfoBarCoordinateDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarCoordinateDlg, CDialogBar)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CInfoBarCoordinateDlg::CInfoBarCoordinateDlg()
    : m_strCoordX(_T("坐标x:?")), m_strCoordY(_T("坐标y:?")), m_strAntenna(_T("天线高:?")), m_strCoordH(_T("坐标h:?")) {
  RegisterInfoBarToolDialogs();
}
CInfoBarCoordinateDlg::~CInfoBarCoordinateDlg() = default;

void CInfoBarCoordinateDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

void CInfoBarCoordinateDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Text(dx, 1035, m_strCoordX);
  // The y text belongs to the static that has no id of its own.
  DDX_Text(dx, IDC_STATIC, m_strCoordY);
  DDX_Text(dx, 1086, m_strAntenna);
  DDX_Text(dx, 1047, m_strCoordH);
}

BOOL CInfoBarCoordinateDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  UpdateData(FALSE);
  Refresh();
  return TRUE;
}

void CInfoBarCoordinateDlg::Refresh() {
  if (!GetSafeHwnd() || !g_pMainFrame) return;
  const CMainFrame& f = *g_pMainFrame;
  // Reads the controls back first, so the UpdateData(FALSE) at the end rewrites all four texts
  // together.
  UpdateData(TRUE);
  const PositionStatusText& s = f.m_StatusText;
  if (f.m_bShowGeodetic) {
    m_strCoordX.Format(_T("B:%s"), s[PositionStatusText::Latitude].GetString());
    m_strCoordY.Format(_T("L:%s"), s[PositionStatusText::Longitude].GetString());
    m_strCoordH.Format(_T("H:%s"), s[PositionStatusText::EllipsoidHeight].GetString());
  } else {
    m_strCoordX.Format(_T("x:%s"), s[PositionStatusText::GridNorth].GetString());
    m_strCoordY.Format(_T("y:%s"), s[PositionStatusText::GridEast].GetString());
    m_strCoordH.Format(_T("h:%s"), s[PositionStatusText::GridHeight].GetString());
  }
  // Three decimals with a metre suffix: a height of 1.8 shows as 天线高:1.800m.
  m_strAntenna.Format(_T("天线高:%.3fm"), f.m_GPSConfig.GetAntenna().AntennaHeight);
  UpdateData(FALSE);
}

LRESULT CInfoBarCoordinateDlg::OnPositionUpdate(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

// The antenna height and the height are the values the surveyor checks
// before storing: they stand out in red.
HBRUSH CInfoBarCoordinateDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, ctlColor);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  // Only the text colour changes; the brush from the base class keeps the background.
  if (id == 1086 || id == 1047) dc->SetTextColor(RGB(255, 0, 0));
  return brush;
}
