// The rover's caster page of the receiver modem (212): server, mount point
// (listed from the source-table cache, fetched through the receiver),
// account; the connection test sends the settings to the receiver without
// storing them.
#pragma once

#include "common/ComboBoxInput_Char.h"
#include "common/EditInput_Char.h"
#include "datalink/DeviceDataLinkNetworkServerDlg.h"
#include "datalink/ReceiverLinkContext.h"

class CDeviceDataLinkNetworkNtripDlg : public CDeviceDataLinkNetworkServerDlg {
 public:
  explicit CDeviceDataLinkNetworkNtripDlg(CWnd* parent = nullptr);
  CDeviceDataLinkNetworkNtripDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnGetMountPoints();
  void OnTest();

  // Filled in for receivers of other types when the user is empty.
  static constexpr const char16_t* kDefaultUser = u"guest";
  static constexpr int kRadioChc = 4;  // the "华测" connection mode

  ReceiverLinkContext m_Context;
  int m_nRadioIndex = 1;
  BOOL m_bTestAllowed = FALSE;
  CString m_strMountPoint;
  CString m_strUser;
  CString m_strPassword;
  CComboBoxInput_Char m_comboMountPoint;
  CEditInput_Char m_editUser;
  CEditInput_Char m_editPassword;

 protected:
  // The dialog's texts into a caster record, without saving the histories.
  NtripParameter ReadCaster();
  DECLARE_MESSAGE_MAP()
};
