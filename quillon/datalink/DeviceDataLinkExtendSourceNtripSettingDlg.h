// The caster access of the NTRIP source (30291): address and port from
// history lists kept in the profile ("NtripIP", "NtripPort") and seeded with
// preset casters on every opening, user and password. The mount point passes
// through unchanged.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkExtendSourceNtripSettingDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExtendSourceNtripSettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDeleteAddress();
  void OnDeletePort();

  // Seeded in this order, so the last ends on top.
  static const char16_t* const kPresetAddresses[7];
  static const char16_t* const kPresetPorts[8];
  // Filled in when the user is left empty.
  static constexpr const char16_t* kDefaultUser = u"guest";

  NtripParameter m_NtripPar;
  CString m_strAddress;
  CString m_strPort;
  CString m_strUser;
  CString m_strPassword;
  CComboBoxInput_Number m_comboAddress;
  CComboBoxInput_Number m_comboPort;
  CEditInput_Char m_editUser;
  CEditInput_Char m_editPassword;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

  // Deletes the entry equal to the shown text (in any letter case), selects
  // the first entry and saves the list at once (the service dialog's lists
  // too).
  static void DeleteShown(CHistoryCombo& combo);

 protected:
  DECLARE_MESSAGE_MAP()
};
