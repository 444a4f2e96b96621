// The internal radio of the working data link (138): channel, protocol by
// the radio module's model, transmit power (a base station's only), and the
// frequency of channel 8, the one the user chooses.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "datalink/RadioModels.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkUHFDlg : public CDialog {
 public:
  explicit CDeviceDataLinkUHFDlg(CWnd* parent = nullptr);
  CDeviceDataLinkUHFDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnChannelChanged();

  static constexpr double kLowestMHz = 410.0;
  static constexpr double kHighestMHz = 470.0;
  static constexpr double kAbove = 0.000001;  // the check's allowance above 470
  // Whether channel 8 may take the frequency: 410 to 470 MHz inclusive.
  static bool FrequencyAccepted(double mhz);

  ReceiverLinkContext m_Context;
  Config_DataLink_UHF m_UHF;
  int m_nWorkingMode = 2;
  int m_nChannel = 0;
  int m_nProtocol = 0;
  int m_nPower = 0;
  CString m_strFrequency;
  CComboBox m_comboChannel;
  CComboBox m_comboProtocol;
  CEditInput_Number m_editFrequency;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void ShowChannel();
  RadioPageFamily m_Family = RadioPageFamily::Unknown;
  DECLARE_MESSAGE_MAP()
};
