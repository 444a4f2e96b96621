// A TCP client with a connect thread and a receive thread that reports what
// happens to a window with source events (see GPSExtendSource.h), and builds
// the NTRIP request.
//
// The threads share only a link record with the client, never the client
// itself. A connect in progress is aborted by closing its socket, and every
// thread is joined, with the joining thread serving messages sent to it, so
// closing from the window's thread never deadlocks against a report. Closing
// is idempotent: a socket is closed exactly once.
#pragma once

#include <memory>

#include "platform/afx.h"

class CSocketClient {
 public:
  CSocketClient();
  virtual ~CSocketClient();
  CSocketClient(const CSocketClient&) = delete;
  CSocketClient& operator=(const CSocketClient&) = delete;

  void SetHwnd(HWND window, int message);
  // 0 for an empty host, a host longer than 255 bytes, a name that does not
  // resolve, the host already connected, or a connect already pending.
  int OpenConnection(CString host, int port, int connectNow);
  int CloseConnection();
  int IsConnected() const;
  bool SendData(const char* data, int length);
  int SendString(CString text);
  int LogIn(CString user, CString password, CString mountPoint, int sourceTableMode);
  bool Close();

  // The stored server (dotted address) and port.
  CString GetHost() const { return m_strHost; }
  int GetPort() const { return m_nPort; }
  bool IsConnectPending() const;

  // The request bytes LogIn sends (exposed for tests and the main program).
  static std::string BuildNtripRequest(const CString& user, const CString& password, const CString& mountPoint);

  struct Link;

 protected:
  int ConncetRemoteHost();
  int SendMsg(const char* data, int length, int kind);

 private:
  void JoinConnectThread(DWORD timeoutMs);

  CString m_strHost;
  int m_nPort;
  std::shared_ptr<Link> m_Link;
  HANDLE m_hConnectThread;
};
