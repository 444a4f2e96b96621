/*
 * Hosts the four receiver status pages in a tab control and refreshes only the visible one.
 * OnInitDialog stores the dialog's window in the frame's m_hWndPosition, and the destructor clears
 * it. Position messages arriving at that window are then routed to the shown page.
 */
#include "receiver/GPSInfoDlg.h"

#include "res/GPSInfoDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CGPSInfoDlg, CDialog)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionMessage)
ON_NOTIFY(TCN_SELCHANGE, 1087, OnSelchangeTab)
END_MESSAGE_MAP()

CGPSInfoDlg::CGPSInfoDlg(CWnd* parent) : CDialog(IDD_GPSINFO, parent) { RegisterGPSInfoDialogs(); }

CGPSInfoDlg::~CGPSInfoDlg() {
  // Clears the handle stored at init so the frame no longer holds a window that is being
  // destroyed.
  if (g_pMainFrame) g_pMainFrame->m_hWndPosition = nullptr;
}

void CGPSInfoDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1087, m_tab);
}

BOOL CGPSInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (g_pMainFrame) g_pMainFrame->m_hWndPosition = GetSafeHwnd();
  m_tab.AddPage(u"详细信息", &m_pageDetail, IDD_GPSINFO_DETAIL);
  m_tab.AddPage(u"基站信息", &m_pageBase, IDD_GPSINFO_BASE);
  m_tab.AddPage(u"卫星分布", &m_pageSkyplot, IDD_GPSINFO_SKYPLOT);
  m_tab.AddPage(u"卫星信息", &m_pageSatellites, IDD_GPSINFO_SATELLITES);
  m_tab.CreatePages();
  // An out-of-range start page leaves the tab control's own selection.
  if (m_nStartPage >= 0 && m_nStartPage <= 3) m_tab.SelectPage(m_nStartPage);
  UpdateData(FALSE);
  return TRUE;
}

void CGPSInfoDlg::RefreshPage(int page) {
  switch (page) {
    case 0: m_pageDetail.RefreshDetail(); break;
    case 1: m_pageBase.RefreshBase(); break;
    case 2: m_pageSkyplot.Redraw(); break;
    case 3: m_pageSatellites.RefreshSatellites(); break;
    default: break;
  }
}

// A newly selected page is filled at once instead of waiting for the next message.
void CGPSInfoDlg::OnSelchangeTab(NMHDR*, LRESULT* result) {
  RefreshPage(m_tab.GetSelectedPage());
  *result = 0;
}

LRESULT CGPSInfoDlg::OnPositionMessage(WPARAM, LPARAM lParam) {
  if (!g_pMainFrame) return 0;
  const int page = m_tab.GetSelectedPage();
  // A fix message refreshes only the detail or base page, and only with a valid fix. A satellite
  // message (99) refreshes only the sky plot or satellite page, and only with valid satellite
  // data. Any other combination just runs UpdateData.
  if (lParam == 1 && g_pMainFrame->m_CurrentPosition.Valid && (page == 0 || page == 1))
    RefreshPage(page);
  else if (lParam == 99 && g_pMainFrame->m_SatelliteData.Valid && (page == 2 || page == 3))
    RefreshPage(page);
  UpdateData(FALSE);
  return 0;
}
