/*
 * Picks the external port's baud rate from five presets or typed text. The caller sets m_nBaud
 * before DoModal and reads it back after IDOK.
 */
#include "datalink/DeviceDataLinkExternalDlg.h"

#include "res/RadioLinkDialogs.h"
#include "shell/FrameServices.h"

CDeviceDataLinkExternalDlg::CDeviceDataLinkExternalDlg(CWnd* parent) : CDialog(IDD_DATALINK_EXTERNAL, parent) {
  RegisterRadioLinkDialogs();
}

void CDeviceDataLinkExternalDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1065, m_comboBaud);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBString(dx, 1065, m_strBaud);
}

BOOL CDeviceDataLinkExternalDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  for (const char16_t* baud : {u"9600", u"19200", u"38400", u"57600", u"115200"}) m_comboBaud.AddString(baud);
  m_strBaud.Format(_T("%d"), m_nBaud);
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceDataLinkExternalDlg::OnOK() {
  UpdateData(TRUE);
  // There is no range check: text that is not a number, e.g. "abc", stores 0.
  m_nBaud = _ttoi(m_strBaud);
  EndDialog(IDOK);
}
