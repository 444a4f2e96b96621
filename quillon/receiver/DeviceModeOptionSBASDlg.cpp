/*
 * Shows the ten fixed SBAS satellites as a check list and ticks those whose PRN text matches one
 * of the two PRNs stored in m_SBAS. A combo chooses between automatic tracking and the chosen
 * satellites. OnOK writes the first two ticked PRNs into Sat1Prn and Sat2Prn, sets the tracking
 * mode, and refuses to close when more than two rows are ticked.
 */
#include "receiver/DeviceModeOptionSBASDlg.h"

#include "res/WorkingModeDialogs.h"
#include "shell/FrameServices.h"

// Rows appear in list order. The third field is the PRN text that is compared with Config_SBAS and
// written to it.
const CDeviceModeOptionSBASDlg::Satellite CDeviceModeOptionSBASDlg::kSatellites[10] = {
    {u"MTSAT-1", u"MSAS", u"129", u"E140"},  {u"MTSAT-2", u"MSAS", u"137", u"E145"},
    {u"AOR-W", u"WAAS", u"122", u"W142"},    {u"POR", u"WAAS", u"134", u"E178"},
    {u"PanAm", u"WAAS", u"135", u"W133"},    {u"Anik", u"WAAS", u"138", u"W107.3"},
    {u"AOR-E", u"EGNOS", u"120", u"W15.5"},  {u"Artemis", u"EGNOS", u"124", u"E21.4"},
    {u"IOR-W", u"EGNOS", u"126", u"E64"},    {u"IOR-E", u"EGNOS", u"131", u"E64"},
};

CDeviceModeOptionSBASDlg::CDeviceModeOptionSBASDlg(CWnd* parent) : CDialog(IDD_DEVICE_MODE_OPTION_SBAS, parent) {
  RegisterWorkingModeDialogs();
}

void CDeviceModeOptionSBASDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1007, m_list);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBIndex(dx, 1006, m_nMode);
}

BOOL CDeviceModeOptionSBASDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                          LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP);
  m_list.InsertColumn(0, u"Name", LVCFMT_CENTER, 150);
  m_list.InsertColumn(1, u"Type", LVCFMT_RIGHT, 100);
  m_list.InsertColumn(2, u"GPS", LVCFMT_CENTER, 100);
  m_list.InsertColumn(3, u"Location", LVCFMT_LEFT, 150);
  // The loop bound matches the ten entries of kSatellites.
  for (int i = 0; i < 10; ++i) {
    const Satellite& s = kSatellites[i];
    m_list.InsertItem(i, s.name);
    m_list.SetItemText(i, 1, s.type);
    m_list.SetItemText(i, 2, s.prn);
    m_list.SetItemText(i, 3, s.location);
    // PRNs compare as text, so a stored "0129" would not tick the 129 row.
    if (m_SBAS.Sat1Prn == s.prn || m_SBAS.Sat2Prn == s.prn) m_list.SetCheck(i, TRUE);
  }
  // Combo index 0 is automatic tracking and index 1 is the chosen satellites.
  m_nMode = m_SBAS.AutoTracking ? 0 : 1;
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceModeOptionSBASDlg::OnOK() {
  UpdateData(TRUE);
  int ticked = 0;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    if (!m_list.GetCheck(i)) continue;
    // Rows are read from the top, so the upper ticked row becomes Sat1Prn.
    if (ticked == 0) m_SBAS.Sat1Prn = m_list.GetItemText(i, 2);
    if (ticked == 1) m_SBAS.Sat2Prn = m_list.GetItemText(i, 2);
    ++ticked;
  }
  // With three or more rows ticked, the dialog stays open with a warning and AutoTracking is left
  // unchanged.
  if (ticked > 2) {
    MessageBox(u"选择的SBAS卫星超过限制,最多不能大于2颗!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Reached with zero, one or two ticked rows.
  m_SBAS.AutoTracking = m_nMode == 0 ? 1 : 0;
  EndDialog(IDOK);
}
