/*
 * Drives the working-mode set-ups. OnInitDialog has the derived class register and fill its pages
 * before the tab control creates them. A tab change shows the chosen page and tells the derived
 * class. Both OK and the set button first collect the pages with SavePages. OK then closes, while
 * the set button hands the collected working mode, its kind and its antenna to
 * SaveConfigurationSet and leaves the dialog open.
 */
#include "receiver/DeviceModeTabDlg.h"

#include "receiver/ConfigurationSets.h"
#include "receiver/GPSConfig.h"
#include "res/WorkingModeDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceModeTabDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, 1082, OnTabChange)
ON_BN_CLICKED(1013, OnSaveSet)
END_MESSAGE_MAP()

CDeviceModeTabDlg::CDeviceModeTabDlg(UINT templateId, const ReceiverLinkContext& context, CWnd* parent)
    : CDialog(templateId, parent), m_Context(context), m_ShareContext(FrameShareContext()) {
  RegisterWorkingModeDialogs();
}

void CDeviceModeTabDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1082, m_tab);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

int CDeviceModeTabDlg::InstrumentType() const {
  // Without a config link the type is 0.
  return m_Context.config ? m_Context.config->GetGPSParameter().InstrumentType : 0;
}

int CDeviceModeTabDlg::PositionOf(const CDialog& page) const {
  for (int i = 0; i < m_tab.m_nPages; ++i)
    if (m_tab.m_pages[i] == &page) return i;
  return -1;
}

BOOL CDeviceModeTabDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // This must come before CreatePages, since the pages read the fields filled here when they are
  // created.
  PreparePages();
  m_tab.CreatePages();
  // A first page that is out of range is ignored, and the tab control keeps its own selection.
  if (m_nFirstPage >= 0 && m_nFirstPage < m_tab.m_nPages) m_tab.SelectPage(m_nFirstPage);
  return TRUE;
}

void CDeviceModeTabDlg::OnTabChange(NMHDR*, LRESULT* result) {
  const int page = m_tab.GetCurSel();
  m_tab.SelectPage(page);
  OnPageSelected(page);
  *result = 0;
}

void CDeviceModeTabDlg::OnOK() {
  // The result of SavePages is not checked; the dialog closes either way.
  SavePages();
  EndDialog(IDOK);
}

void CDeviceModeTabDlg::OnSaveSet() {
  SavePages();
  SaveConfigurationSet(m_ShareContext, m_WorkingMode, SetKind(), SetAntenna(), this);
}
