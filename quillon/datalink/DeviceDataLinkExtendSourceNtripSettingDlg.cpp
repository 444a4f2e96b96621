/*
 * Edits a copy of an NTRIP caster's access settings in a modal dialog. OnInitDialog loads the
 * address and port histories from the profile, adds the preset entries and copies the settings
 * into the bound strings. OnOK reads the strings back, saves both histories and ends with IDOK,
 * and the caller then takes m_NtripPar. The two delete controls remove the shown history entry and
 * save the list at once.
 */
#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"

#include "res/DataLinkDialogs.h"
#include "shell/FrameServices.h"

// Documentation and loopback addresses only: real casters are the user's.
const char16_t* const CDeviceDataLinkExtendSourceNtripSettingDlg::kPresetAddresses[7] = {
    u"203.0.113.50", u"203.0.113.10", u"198.51.100.20", u"198.51.100.7", u"192.0.2.30", u"192.0.2.1", u"127.0.0.1"};
// These are added to the history after it is loaded, on every opening, so they are offered again
// even after a user deletes them.
const char16_t* const CDeviceDataLinkExtendSourceNtripSettingDlg::kPresetPorts[8] = {
    u"2012", u"2010", u"6060", u"2101", u"48665", u"9000", u"9001", u"8000"};

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceNtripSettingDlg, CDialog)
ON_STN_CLICKED(1169, OnDeleteAddress)
ON_STN_CLICKED(1170, OnDeletePort)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceNtripSettingDlg::CDeviceDataLinkExtendSourceNtripSettingDlg(CWnd* parent)
    : CDialog(IDD_DATALINK_NTRIP_SETTING, parent) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceNtripSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1086, m_comboAddress);
  DDX_Control(dx, 1087, m_comboPort);
  DDX_Control(dx, 1026, m_editUser);
  DDX_Control(dx, 1027, m_editPassword);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBString(dx, 1086, m_strAddress);
  DDX_CBString(dx, 1087, m_strPort);
  DDX_Text(dx, 1026, m_strUser);
  DDX_Text(dx, 1027, m_strPassword);
}

BOOL CDeviceDataLinkExtendSourceNtripSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The stored history is loaded before the presets are added, so the presets join the stored
  // entries rather than replacing them.
  m_comboAddress.LoadFromProfile(u"NtripIP", u"HistoryItem");
  m_comboPort.LoadFromProfile(u"NtripPort", u"HistoryItem");
  for (const char16_t* address : kPresetAddresses) m_comboAddress.AddToHistory(address);
  for (const char16_t* port : kPresetPorts) m_comboPort.AddToHistory(port);
  m_strAddress = m_NtripPar.TCPPar.Address;
  m_strPort.Format(_T("%d"), m_NtripPar.TCPPar.Port);
  m_strUser = m_NtripPar.AccountPar.User;
  m_strPassword = m_NtripPar.AccountPar.Password;
  // A user name made only of spaces counts as empty and is replaced by kDefaultUser; any other
  // name is kept untrimmed.
  CString trimmed = m_strUser;
  trimmed.Trim();
  if (trimmed.IsEmpty()) m_strUser = kDefaultUser;
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceDataLinkExtendSourceNtripSettingDlg::OnOK() {
  UpdateData(TRUE);
  m_comboAddress.SaveToProfile(TRUE);
  m_comboPort.SaveToProfile(TRUE);
  m_NtripPar.TCPPar.Address = m_strAddress;
  // The port text is converted with _ttoi, so "2101x" gives 2101, and empty or non-numeric text
  // gives 0.
  m_NtripPar.TCPPar.Port = _ttoi(m_strPort);
  m_NtripPar.AccountPar.User = m_strUser;
  m_NtripPar.AccountPar.Password = m_strPassword;
  EndDialog(IDOK);
}

// Only the first entry that matches is removed. When nothing matches, the list is unchanged, but
// the first row is still selected and the list is saved.
void CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(CHistoryCombo& combo) {
  CString shown;
  combo.GetWindowText(shown);
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString entry;
    combo.GetLBText(i, entry);
    if (entry.CompareNoCase(shown) == 0) {
      combo.DeleteString(static_cast<UINT>(i));
      break;
    }
  }
  combo.SetCurSel(0);
  combo.SaveToProfile(FALSE);
}

void CDeviceDataLinkExtendSourceNtripSettingDlg::OnDeleteAddress() { DeleteShown(m_comboAddress); }

void CDeviceDataLinkExtendSourceNtripSettingDlg::OnDeletePort() { DeleteShown(m_comboPort); }
