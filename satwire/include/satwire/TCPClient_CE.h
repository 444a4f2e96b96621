// A plain TCP client that hands received blocks, errors and the end of the
// connection to three call-backs of its owner (no window messages).
//
// The receive thread starts with the connection (Open prepares it, Connect
// lets it run). Close stops and joins it before the socket goes, so the
// socket is closed once and no call-back follows Close.
#pragma once

#include <memory>

#include "platform/afx.h"
#include "platform/Socket.h"

class CWnd;

class CTCPClient_CE {
 public:
  CTCPClient_CE();
  virtual ~CTCPClient_CE();
  // One object owns the connection: a copy takes the settings, not the socket.
  CTCPClient_CE(const CTCPClient_CE& other);
  CTCPClient_CE& operator=(const CTCPClient_CE& other);

  bool Open(CWnd* window);
  bool Connect();
  bool SendData(const char* bytes, int count);
  bool Close();

  CString m_strHost;
  int m_nPort;
  void (*m_pfnOnClose)(CWnd* window);
  void (*m_pfnOnReceive)(CWnd* window, const char* bytes, int count);
  void (*m_pfnOnError)(CWnd* window, int code);
  SOCKET m_hSocket;
  HANDLE m_hStopEvent;
  HANDLE m_hThread;
  CWnd* m_pWnd;

 private:
  static unsigned long SocketThreadFunc(void* object);
  struct Shared;
  std::shared_ptr<Shared> m_Shared;
};
