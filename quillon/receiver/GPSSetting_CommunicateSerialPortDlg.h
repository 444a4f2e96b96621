// The serial page (30238): one COM port and its baud rate, picked from the
// lists or typed on the on-screen keyboard.
#pragma once

#include "common/ComboBoxInput_Char.h"
#include "common/IconButton.h"
#include "platform/afx.h"

// The port number of a port text: from its fourth character on ("COM5" ->
// 5, "12345" -> 45), or the whole text when it is shorter ("7" -> 7).
int PortNumberOfText(const CString& text);

class CGPSSetting_CommunicateSerialPortDlg : public CDialog {
 public:
  explicit CGPSSetting_CommunicateSerialPortDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  int m_nPort = 0;
  int m_nBaud = 0;
  CString m_strPort;
  CString m_strBaud;
  CComboBoxInput_Char m_comboPort;
  CComboBoxInput_Char m_comboBaud;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
