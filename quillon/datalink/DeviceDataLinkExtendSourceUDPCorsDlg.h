// The front end of the UDP correction service (30367): account, login and
// parameter-set list, the set in use, and the refresh of the data file's
// coordinates. The socket, the protocol client and the in-use flag belong to
// the main frame and outlast the dialog; the frame decodes each datagram once
// and forwards it here (1913), where the type of that decode is read.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "datalink/CellularConnection.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CUDPSocket;
class CUDPCorsClient;
class CGPSConfig;
class CGPSPositionData;
class CConnectionManagerApi;

// What the dialog reaches of the main frame.
struct UdpCorsContext {
  CUDPSocket* socket = nullptr;
  CUDPCorsClient* client = nullptr;
  HWND* dialogSlot = nullptr;  // CMainFrame::m_hWndUdpCors
  BOOL* inUse = nullptr;       // CMainFrame::m_bUdpCoordinateService
  HWND frameWindow = nullptr;  // hears the socket's datagrams (1934)
  CGPSConfig* config = nullptr;
  const CGPSPositionData* position = nullptr;
  CString dataFolder;
  CConnectionManagerApi* connectionManager = nullptr;  // the platform's own when null
};

UdpCorsContext FrameUdpCorsContext();

class CDeviceDataLinkExtendSourceUDPCorsDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExtendSourceUDPCorsDlg(CWnd* parent = nullptr);
  CDeviceDataLinkExtendSourceUDPCorsDlg(const UdpCorsContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnGetParameters();
  void OnUseParameters();
  void OnDeleteAddress();
  void OnDeletePort();
  void OnTimer(UINT_PTR id);
  LRESULT OnReply(WPARAM wParam, LPARAM lParam);

  static constexpr UINT_PTR kTimerId = 1;
  static constexpr int kCountdownStart = 10;

  // Seconds from the previous reply's time of day to this one's, across the
  // hour and across midnight.
  static int DelaySeconds(int prevHour, int prevMinute, double prevSecond, int hour, int minute, double second);

  UdpCorsContext m_Context;
  NtripParameter m_Account;  // the mount point field names the set in use
  CString m_strAddress;
  CString m_strPort;
  CString m_strUser;
  CString m_strPassword;
  BOOL m_bWaiting = FALSE;
  int m_nCountdown = kCountdownStart;
  int m_nPrevHour = 0;
  int m_nPrevMinute = 0;
  double m_dPrevSecond = 0;
  CCellularConnection m_Connection;
  CComboBoxInput_Number m_comboAddress;
  CComboBoxInput_Number m_comboPort;
  CEditInput_Char m_editUser;
  CEditInput_Char m_editPassword;
  CComboBox m_comboParameters;
  CIconButton m_btnRefresh;
  CIconButton m_btnExit;

 protected:
  BOOL InUse() const;
  void SetStatus(CString text);
  void Send(const std::string& frame);
  // A logout, then the socket closed.
  void Disconnect();
  void FillParameters(const CString& select);
  void SaveAccount();
  DECLARE_MESSAGE_MAP()
};
