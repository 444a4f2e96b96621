// The relay mode's page of the receiver modem (30366): the relay server and
// the group and subgroup numbers, carried in the caster record's mount point
// and user.
#pragma once

#include "common/EditInput_Number.h"
#include "datalink/DeviceDataLinkNetworkServerDlg.h"

class CDeviceDataLinkNetworkZhdDlg : public CDeviceDataLinkNetworkServerDlg {
 public:
  explicit CDeviceDataLinkNetworkZhdDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  std::vector<const char16_t*> DefaultAddresses() const override;
  std::vector<const char16_t*> DefaultPorts() const override;

  // A documentation address: the relay server is the user's.
  static constexpr const char16_t* kDefaultServer = u"198.51.100.90";

  CString m_strGroup;
  CString m_strSubgroup;
  CEditInput_Number m_editGroup;
  CEditInput_Number m_editSubgroup;
};
