// The receiver modem's network link (139): connection mode, GGA upload
// interval, automatic connection, the access point, and by mode the server
// or caster page; export and import of the settings as a ".CCF" file.
#pragma once

#include <functional>

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkNetworkDlg : public CDialog {
 public:
  explicit CDeviceDataLinkNetworkDlg(CWnd* parent = nullptr);
  CDeviceDataLinkNetworkDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnModeClicked();
  void OnApn();
  void OnSettings();
  void OnImport();
  void OnExport();
  void UpdateSettingsCaption(int radioIndex);

  // The ".CCF" file: the record's mode, access point, caster, GSM number and
  // upload interval under HEAD/NetworkConfig/Network; the caster password in
  // Base64. Reading overwrites only the fields the file carries and finds
  // each child after the one found before it.
  static BOOL ReadNetworkConfigFile(const CString& path, Config_DataLink_Network& record);
  static BOOL WriteNetworkConfigFile(const CString& path, const Config_DataLink_Network& record);

  // Chooses the ".CCF" file to read or write; tests replace it.
  std::function<CString(BOOL save)> m_ChooseFile;

  ReceiverLinkContext m_Context;
  Config_DataLink_Network m_Network;
  int m_nWorkingMode = 2;
  BOOL m_bTestAllowed = FALSE;
  int m_nMode = 1;  // the radio index, the record's mode minus 2; -1 none
  CString m_strInterval;
  BOOL m_bAutoConnect = FALSE;
  CComboBoxInput_Number m_comboInterval;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  // Reads the dialog into the record as OK does, without closing.
  void ReadIntoRecord();
  void ShowRecord();
  CString ChooseFile(BOOL save);
  DECLARE_MESSAGE_MAP()
};
