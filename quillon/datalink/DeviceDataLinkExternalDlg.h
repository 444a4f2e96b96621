// The baud rate of the receiver's external data-link port (141); the port
// passes through unchanged.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/afx.h"

class CDeviceDataLinkExternalDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExternalDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  int m_nPort = 0;
  int m_nBaud = 0;
  CString m_strBaud;
  CComboBoxInput_Number m_comboBaud;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
