/*
 * Offers the default protocols for the radio family taken from the module's model, shows the
 * selected entry's eight channel frequencies read-only, and on OK copies that entry's code and
 * numeric table into m_UHF. OnInitDialog sets the family and entry list once; the change handler
 * and OnOK read the combo index against that list.
 */
#include "datalink/DeviceDataLinkUHFDefaultSetDlg.h"

#include "res/RadioLinkDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkUHFDefaultSetDlg, CDialog)
ON_CBN_SELCHANGE(1030, OnProtocolChanged)
END_MESSAGE_MAP()

CDeviceDataLinkUHFDefaultSetDlg::CDeviceDataLinkUHFDefaultSetDlg(CWnd* parent)
    : CDeviceDataLinkUHFDefaultSetDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkUHFDefaultSetDlg::CDeviceDataLinkUHFDefaultSetDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDialog(IDD_RADIO_UHF_DEFAULT, parent), m_Context(context) {
  RegisterRadioLinkDialogs();
}

void CDeviceDataLinkUHFDefaultSetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1030, m_comboProtocol);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDeviceDataLinkUHFDefaultSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_comboProtocol.ResetContent();
  m_Family = RadioDefaultFamilyOf(RadioModel(m_Context));
  m_Entries = RadioDefaultEntries(m_Family);
  for (const RadioDefaultEntry& e : m_Entries) m_comboProtocol.AddString(e.text);
  // The stored protocol picks the first selection; if it gives no valid index, ShowTable blanks
  // all eight texts.
  const int entry = RadioDefaultSelection(m_Family, m_UHF.Protocol);
  m_comboProtocol.SetCurSel(entry);
  ShowTable(entry);
  return TRUE;
}

// An index outside the entry list blanks every frequency text instead of reading past the list.
void CDeviceDataLinkUHFDefaultSetDlg::ShowTable(int entry) {
  const bool known = entry >= 0 && entry < static_cast<int>(m_Entries.size());
  for (int channel = 0; channel < 8; ++channel)
    SetDlgItemText(kFrequencyIds[channel],
                   known ? RadioFrequencyText(m_Entries[static_cast<size_t>(entry)].table, channel) : CString());
}

void CDeviceDataLinkUHFDefaultSetDlg::OnProtocolChanged() {
  int entry = m_comboProtocol.GetCurSel();
  // For the Satel family the combo is held on the first entry, whatever the user picks.
  if (m_Family == RadioDefaultFamily::Satel) {
    entry = 0;
    m_comboProtocol.SetCurSel(0);
  }
  if (entry < 0 || entry >= static_cast<int>(m_Entries.size())) return;
  ShowTable(entry);
}

void CDeviceDataLinkUHFDefaultSetDlg::OnOK() {
  const int entry = m_comboProtocol.GetCurSel();
  // An index outside the list means either no entries for this model or nothing selected; OK warns
  // and the dialog stays open.
  if (entry < 0 || entry >= static_cast<int>(m_Entries.size())) {
    MessageBox(u"无法识别电台模块", u"Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  const RadioDefaultEntry& chosen = m_Entries[static_cast<size_t>(entry)];
  m_UHF.Protocol = chosen.code;
  // The record gets the table's numbers, not the texts that were shown.
  const auto table = RadioFrequencyTable(chosen.table);
  for (int channel = 0; channel < 8; ++channel) m_UHF.FrequencyofChannel[channel] = table[static_cast<size_t>(channel)];
  EndDialog(IDOK);
}
