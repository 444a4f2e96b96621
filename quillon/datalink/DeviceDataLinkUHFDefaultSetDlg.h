// The internal radio's default protocol and eight-channel frequency table
// (30370), offered by the radio module's model; the record takes the chosen
// table's values, not the texts shown.
#pragma once

#include "common/IconButton.h"
#include "datalink/RadioModels.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkUHFDefaultSetDlg : public CDialog {
 public:
  explicit CDeviceDataLinkUHFDefaultSetDlg(CWnd* parent = nullptr);
  CDeviceDataLinkUHFDefaultSetDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnProtocolChanged();

  // The read-only frequency texts of channels 1 to 8.
  static constexpr int kFrequencyIds[8] = {1019, 1074, 1020, 1075, 1021, 1076, 1022, 1077};

  ReceiverLinkContext m_Context;
  Config_DataLink_UHF m_UHF;
  CComboBox m_comboProtocol;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void ShowTable(int entry);
  RadioDefaultFamily m_Family = RadioDefaultFamily::Unknown;
  std::vector<RadioDefaultEntry> m_Entries;
  DECLARE_MESSAGE_MAP()
};
