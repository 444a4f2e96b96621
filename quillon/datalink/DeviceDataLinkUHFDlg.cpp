/*
 * Edits the internal radio's channel, protocol, power and channel 8 frequency on a working copy of
 * m_UHF, which replaces m_UHF only after OK validates it. The module's model sets the protocol
 * family that maps between combo index and protocol code; m_nWorkingMode decides whether the power
 * can change.
 */
#include "datalink/DeviceDataLinkUHFDlg.h"

#include "platform/Numbers.h"
#include "res/RadioLinkDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkUHFDlg, CDialog)
ON_CBN_SELCHANGE(1031, OnChannelChanged)
END_MESSAGE_MAP()

CDeviceDataLinkUHFDlg::CDeviceDataLinkUHFDlg(CWnd* parent) : CDeviceDataLinkUHFDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkUHFDlg::CDeviceDataLinkUHFDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDialog(IDD_RADIO_UHF, parent), m_Context(context) {
  RegisterRadioLinkDialogs();
}

void CDeviceDataLinkUHFDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1031, m_comboChannel);
  DDX_Control(dx, 1030, m_comboProtocol);
  DDX_Control(dx, 1034, m_editFrequency);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBIndex(dx, 1031, m_nChannel);
  DDX_CBIndex(dx, 1030, m_nProtocol);
  DDX_Radio(dx, 1050, m_nPower);
  DDX_Text(dx, 1034, m_strFrequency);
}

// The small allowance lets a value that parses just above 470 pass: 470.0000005 is accepted, while
// 470.00001 and 409.999 are refused.
bool CDeviceDataLinkUHFDlg::FrequencyAccepted(double mhz) { return mhz >= kLowestMHz && mhz <= kHighestMHz + kAbove; }

BOOL CDeviceDataLinkUHFDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The record's channel is 1-based and the combo 0-based: ChannelNumber 8 is index 7.
  m_nChannel = m_UHF.ChannelNumber - 1;
  // Power mode 1 selects the second radio button; any other mode selects the first.
  m_nPower = m_UHF.PowerMode == 1 ? 1 : 0;
  m_Family = RadioPageFamilyOf(RadioModel(m_Context));
  const auto entries = RadioPageProtocols(m_Family);
  if (!entries.empty()) {
    m_comboProtocol.ResetContent();
    for (const RadioProtocolEntry& e : entries) m_comboProtocol.AddString(e.text);
  }
  m_nProtocol = RadioPageIndexOf(m_Family, m_UHF.Protocol);
  m_comboProtocol.EnableWindow(m_Family != RadioPageFamily::Unknown);
  // Unless the working mode is 1, both power buttons are disabled.
  if (m_nWorkingMode != 1) {
    GetDlgItem(1050)->EnableWindow(FALSE);
    GetDlgItem(1134)->EnableWindow(FALSE);
  }
  UpdateData(FALSE);
  ShowChannel();
  return TRUE;
}

void CDeviceDataLinkUHFDlg::ShowChannel() {
  // For an index outside 0 to 7 the previous text stays; only index 7, channel 8, may be edited.
  if (m_nChannel >= 0 && m_nChannel < 8) m_strFrequency.Format(_T("%.3f"), m_UHF.FrequencyofChannel[m_nChannel]);
  m_editFrequency.EnableWindow(m_nChannel == 7);
  SetDlgItemText(1034, m_strFrequency);
}

void CDeviceDataLinkUHFDlg::OnChannelChanged() {
  m_nChannel = m_comboChannel.GetCurSel();
  ShowChannel();
}

void CDeviceDataLinkUHFDlg::OnOK() {
  UpdateData(TRUE);
  Config_DataLink_UHF uhf = m_UHF;
  uhf.ChannelNumber = m_nChannel + 1;
  // A rover's power radios are disabled: the stored power stays.
  if (m_nWorkingMode == 1) uhf.PowerMode = m_nPower;
  // The old protocol is passed in as well as the new index, so RadioPageCodeOf has the stored code
  // to fall back on.
  uhf.Protocol = RadioPageCodeOf(m_Family, m_nProtocol, m_UHF.Protocol);
  if (m_nChannel == 7) {
    // Text that is not a number parses as 0, which fails the range check.
    const double mhz = _tstof(m_strFrequency);
    if (!FrequencyAccepted(mhz)) {
      MessageBox(u"频率必须在410-470，请重新设置！", u"Warning", MB_OK | MB_ICONWARNING);
      m_editFrequency.SetFocus();
      return;
    }
    uhf.FrequencyofChannel[7] = mhz;
  }
  m_UHF = uhf;
  EndDialog(IDOK);
}
