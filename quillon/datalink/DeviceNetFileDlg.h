// What the file service's download (30387) and upload (30388) dialogs
// share: the data connection started on opening, the account, the main
// frame's file socket client that stays connected between dialogs, the
// socket events (1913) handed to the protocol session, the status list and
// the server settings.
#pragma once

#include "common/IconButton.h"
#include "datalink/CellularConnection.h"
#include "datalink/NetFileSession.h"
#include "datalink/ShareContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceNetFileDlg : public CDialog, protected CNetFileSession::Sink {
 public:
  CDeviceNetFileDlg(UINT templateId, CNetFileSession::Role role, const ShareContext& context, CWnd* parent);
  ~CDeviceNetFileDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnServerSetting();
  void OnDestroy();
  LRESULT OnSourceEvent(WPARAM wParam, LPARAM lParam);

  // The status list: trimmed, not empty, not the last line again.
  static void AddLog(CListBox& list, CString text);

  int State() const { return m_Session.m_nState; }
  const CNetFileSession& Session() const { return m_Session; }

  ShareContext m_Context;
  int m_nFileType = -1;
  NtripParameter m_Account;
  CCellularConnection m_Connection;
  CComboBox m_comboFile;
  CProgressCtrl m_progress;
  CListBox m_listLog;
  CIconButton m_btnClose;

 protected:
  // Connect and request: the list command at once on a connection left
  // open, else connect first (the login and list follow the connection).
  BOOL ConnectAndRequest(LPCTSTR listCommand);
  BOOL IsConnected() const;
  // After each socket event.
  virtual void AfterEvent(int kind) = 0;
  void FillFileCombo(const CStringArray& names);

  // CNetFileSession::Sink
  void SendText(const CString& text) override;
  void SendBytes(const char* data, int count) override;
  void Log(const CString& text) override;
  void Progress(int percent) override;

  CNetFileSession m_Session;
  DECLARE_MESSAGE_MAP()
};
