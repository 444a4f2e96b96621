// The controller publishes its built-in board's base corrections to a caster
// (30384): it logs in as an NTRIP server for one mount point and passes every
// byte the receiver sends on unchanged, with one GGA sentence a second; a
// lost or refused caster is retried every 26 seconds while started; without
// a mount point it does not start. Closing ends the base broadcast.
#pragma once

#include "common/IconButton.h"
#include "datalink/CellularConnection.h"
#include "datalink/ReceiverLineBuffer.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"
#include "satwire/SocketClient.h"

class CDeviceDatalinkExtendsourceNtripHandDlg : public CDialog {
 public:
  explicit CDeviceDatalinkExtendsourceNtripHandDlg(CWnd* parent = nullptr);
  CDeviceDatalinkExtendsourceNtripHandDlg(const ReceiverLinkContext& context, CConnectionManagerApi* connectionManager,
                                          CWnd* parent);
  ~CDeviceDatalinkExtendsourceNtripHandDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnStart();
  void OnStop();
  void OnSettings();
  void OnCancel() override;
  void OnTimer(UINT_PTR id);
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);

  // The server's login, sent exactly so: password and mount point.
  static std::string SourceRequest(const CString& password, const CString& mountPoint);

  static constexpr UINT_PTR kTimerId = 1001;
  static constexpr int kCountdown = 20;
  static constexpr int kSilentAfterAttempt = 5;  // seconds below zero before the countdown starts again
  static constexpr int kMaxLinesPerEvent = 1000;

  ReceiverLinkContext m_Context;
  NtripParameter m_NtripPar;
  CCellularConnection m_Connection;
  CSocketClient m_Socket;
  int m_nSent = 0;
  int m_nCountdown = kCountdown;
  BOOL m_bReconnect = FALSE;
  CListBox m_listStatus;
  CProgressCtrl m_progress;
  CIconButton m_btnClose;

 protected:
  void SetStatus(CString text);
  void Connect();
  void Unregister();
  ReceiverLineBuffer m_Reply;
  bool m_bRegistered = false;
  DECLARE_MESSAGE_MAP()
};
