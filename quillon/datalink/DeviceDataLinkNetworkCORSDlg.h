// The base station's caster page of the receiver modem (30256): server, the
// base's own mount point and the password; the caster user is left as it
// was. Also the caster settings of the controller's own NTRIP server upload.
#pragma once

#include "common/EditInput_Char.h"
#include "datalink/DeviceDataLinkNetworkServerDlg.h"
#include "datalink/ReceiverLinkContext.h"

class CDeviceDataLinkNetworkCORSDlg : public CDeviceDataLinkNetworkServerDlg {
 public:
  explicit CDeviceDataLinkNetworkCORSDlg(CWnd* parent = nullptr);
  CDeviceDataLinkNetworkCORSDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnTest();

  // The base's identity on the caster: the controller's machine identifier
  // on controllers with a built-in receiver board ("184", "188"), else the
  // receiver's serial number, empty until the receiver has told it. A base
  // shows its identity as mount point, the stored one while it has none.
  static CString BaseIdentity(const ReceiverLinkContext& context);

  ReceiverLinkContext m_Context;
  int m_nWorkingMode = 2;
  int m_nRecordMode = 3;
  Config_DataLink_Network m_Network;
  BOOL m_bTestAllowed = FALSE;
  CString m_strMountPoint;
  CString m_strPassword;
  CEditInput_Char m_editMountPoint;
  CEditInput_Char m_editPassword;

 protected:
  void ReadCaster();
  DECLARE_MESSAGE_MAP()
};
