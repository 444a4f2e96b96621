// The running data link of the maker's receivers (30231): the settings the
// receiver reported, a few direct modem commands, and the receiver's replies
// and modem trace lines as readable status rows.
#pragma once

#include "common/IconButton.h"
#include "datalink/ReceiverLineBuffer.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSCommand.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkStatusDlg : public CDialog {
 public:
  explicit CDeviceDataLinkStatusDlg(CWnd* parent = nullptr);
  CDeviceDataLinkStatusDlg(const ReceiverLinkContext& context, CWnd* parent);
  ~CDeviceDataLinkStatusDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnDestroy();
  void OnConnect();
  void OnDisconnect();
  void OnReset();
  void OnStatus();
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);

  // The configuration rows of a reported data link, label and value.
  static std::vector<std::pair<CString, CString>> ConfigurationRows(const Config_DataLink& link);
  // The row a trimmed receiver line gives; false when no rule takes it.
  static bool Interpret(const CString& line, CString& label, CString& value);
  // "-GPRS- CSQ: q" as a percentage: q·100/31 + 0.5, not limited to 100.
  static int SignalPercent(int q);

  static constexpr DWORD kStatusPauseMs = 200;

  ReceiverLinkContext m_Context;
  Config_DataLink m_DataLink;
  // The pause between the two status queries; tests record it.
  CommandSleeper m_Sleep;
  CListCtrl m_listConfig;
  CListCtrl m_listStatus;
  CIconButton m_btnConnect;
  CIconButton m_btnDisconnect;
  CIconButton m_btnReset;
  CIconButton m_btnStatus;

 protected:
  void AddStatus(const CString& label, const CString& value);
  // Sends a command line when the port is open and a command set exists.
  bool Send(const char16_t* command);
  bool CanSend() const;
  BOOL IsNetwork() const { return m_DataLink.Type == 1 || m_DataLink.Type == 5; }
  BOOL IsRadio() const { return m_DataLink.Type == 2; }
  void Unregister();
  ReceiverLineBuffer m_Lines{ReceiverLineBuffer::LineEnds::LineFeed};
  bool m_bRegistered = false;
  DECLARE_MESSAGE_MAP()
};
