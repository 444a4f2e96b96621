// The file-service account (30389): address, port, user name and password
// of CGPSConfig::GetNetAppNtrip, saved with SetNetAppNtrip on OK.
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "datalink/ShareContext.h"
#include "platform/afx.h"

class CDeviceNetNtripSetDlg : public CDialog {
 public:
  explicit CDeviceNetNtripSetDlg(CWnd* parent = nullptr);
  CDeviceNetNtripSetDlg(const ShareContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  ShareContext m_Context;
  CString m_strAddress;
  CString m_strPort;
  CString m_strUser;
  CString m_strPassword;
  CEditInput_Char m_editAddress;
  CEditInput_Number m_editPort;
  CEditInput_Char m_editUser;
  CEditInput_Char m_editPassword;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
