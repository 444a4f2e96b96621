// The receiver modem's access point (211): operator presets, name, user and
// password (shown in clear); the connection test sends it to the receiver.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkNetworkAPNDlg : public CDialog {
 public:
  explicit CDeviceDataLinkNetworkAPNDlg(CWnd* parent = nullptr);
  CDeviceDataLinkNetworkAPNDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnOperatorChanged();
  void OnTest();

  struct Preset {
    const char16_t* operatorName;
    const char16_t* name;
    const char16_t* user;
    const char16_t* password;
  };
  static const Preset kPresets[5];
  // The operator the record's values belong to; 4 "其它" when none fits.
  static int GuessOperator(const Network_APN& apn);

  ReceiverLinkContext m_Context;
  Network_APN m_APN;
  BOOL m_bTestAllowed = FALSE;
  int m_nOperator = 4;
  CString m_strName;
  CString m_strUser;
  CString m_strPassword;
  CComboBox m_comboOperator;
  CEditInput_Char m_editName;
  CEditInput_Char m_editUser;
  CEditInput_Char m_editPassword;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};
