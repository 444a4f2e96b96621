/*
 * Edits one COM port and baud rate as text. OnInitDialog formats m_nPort and m_nBaud into the
 * combo texts, and OnOK parses the texts back into the numbers.
 */
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"

#include "res/ReceiverDialogs.h"
#include "shell/FrameServices.h"

// _ttoi reads leading digits, so "COM12" gives 12 and "COMx" gives 0.
int PortNumberOfText(const CString& text) { return _ttoi(text.GetLength() >= 4 ? text.Mid(3) : text); }

CGPSSetting_CommunicateSerialPortDlg::CGPSSetting_CommunicateSerialPortDlg(CWnd* parent)
    : CDialog(IDD_GPS_SETTING_SERIAL_PORT, parent) {
  RegisterReceiverDialogs();
}

void CGPSSetting_CommunicateSerialPortDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1038, m_comboPort);
  DDX_Control(dx, 1065, m_comboBaud);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBString(dx, 1038, m_strPort);
  DDX_CBString(dx, 1065, m_strBaud);
}

BOOL CGPSSetting_CommunicateSerialPortDlg::OnInitDialog() {
  // This must come before CDialog::OnInitDialog, whose data exchange moves these strings into the
  // combos.
  m_strPort.Format(_T("COM%d"), m_nPort);
  m_strBaud.Format(_T("%d"), m_nBaud);
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CGPSSetting_CommunicateSerialPortDlg::OnOK() {
  UpdateData(TRUE);
  // Same parsing as the Bluetooth page, so a typed "COM3" gives 3.
  m_nPort = PortNumberOfText(m_strPort);
  // Typed text: the C runtime's reading ("5s" -> 5, "abc" -> 0).
  m_nBaud = _ttoi(m_strBaud);
  CDialog::OnOK();
}
