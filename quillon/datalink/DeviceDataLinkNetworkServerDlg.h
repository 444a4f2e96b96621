// What the receiver modem's server pages share: the server address and port
// as history lists kept in the profile and seeded with defaults at every
// opening, a delete picture beside each, and the icon buttons.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

struct ServerHistory {
  const char16_t* addressSection;
  const char16_t* portSection;
  int deleteAddressId;  // the pictures beside the lists
  int deletePortId;
};

class CDeviceDataLinkNetworkServerDlg : public CDialog {
 public:
  CDeviceDataLinkNetworkServerDlg(UINT templateId, const ServerHistory& history, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnDeletePicture(UINT id);

  // Defaults seeded after the user's entries, each to the top.
  virtual std::vector<const char16_t*> DefaultAddresses() const;
  virtual std::vector<const char16_t*> DefaultPorts() const;

  NtripParameter m_NtripPar;
  CString m_strAddress;
  CString m_strPort;
  CComboBoxInput_Number m_comboAddress;
  CComboBoxInput_Number m_comboPort;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  // Both lists saved with the shown text as newest entry, then the address
  // and port (C-runtime number) into the record.
  void SaveServer();
  ServerHistory m_History;
  DECLARE_MESSAGE_MAP()
};
