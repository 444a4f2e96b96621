// The GGA call-back settings (30369): the server, the interval and the
// switches of CallbackPar, stored only when the connection is opened or
// closed with button 1; the socket is the main frame's and outlives the
// dialog.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "datalink/CellularConnection.h"
#include "platform/afx.h"

class CGPSConfig;
class CSocketClient;
class CConnectionManagerApi;

struct GGACallbackContext {
  CGPSConfig* config = nullptr;
  CSocketClient* socket = nullptr;  // CMainFrame::m_SocketClientGGA
  CConnectionManagerApi* connectionManager = nullptr;  // the platform's own when null
};

GGACallbackContext FrameGGACallbackContext();

class CDeviceDataLinkGGACallbackSetingDlg : public CDialog {
 public:
  explicit CDeviceDataLinkGGACallbackSetingDlg(CWnd* parent = nullptr);
  CDeviceDataLinkGGACallbackSetingDlg(const GGACallbackContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDeleteAddress();
  void OnDeletePort();
  void OnDeleteInterval();
  void OnTimer(UINT_PTR id);
  LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);

  static constexpr UINT_PTR kTimerId = 1;
  static const char16_t* const kIntervals[5];

  GGACallbackContext m_Context;
  CString m_strAddress;
  CString m_strPort;
  CString m_strInterval;
  BOOL m_bAutoConnect = FALSE;
  BOOL m_bGGACallback = FALSE;
  BOOL m_bDataCallback = FALSE;
  CCellularConnection m_Connection;
  CComboBoxInput_Number m_comboAddress;
  CComboBoxInput_Number m_comboPort;
  CComboBoxInput_Number m_comboInterval;
  CIconButton m_btnConnect;
  CIconButton m_btnExit;

 protected:
  BOOL IsConnected() const;
  DECLARE_MESSAGE_MAP()
};
