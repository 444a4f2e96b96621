// The datagram socket of the UDP correction service. It sends each block to
// one stored host and port and hands every datagram that arrives, whatever
// its sender, to one stored window as one message sent (not posted) on that
// window's thread: wParam the bytes, lParam their count (0 for an empty
// datagram). The bytes are valid only during the call; a datagram longer
// than kMaxDatagram bytes is dropped.
//
// Threads: a receive thread per created socket waits on the socket and sends
// the message; Create and OnClose run on the window's thread, which serves
// that message while it waits for the thread to end, so closing never
// deadlocks against a delivery. SendData is safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/afx.h"

class CUDPSocket {
 public:
  static constexpr int kMaxDatagram = 1024;

  CUDPSocket();
  virtual ~CUDPSocket();
  CUDPSocket(const CUDPSocket&) = delete;
  CUDPSocket& operator=(const CUDPSocket&) = delete;

  void SetRemote(const CString& host, int port);
  void SetNotify(HWND window, UINT message);
  // FALSE when the socket already exists (nothing changes) or the system
  // refuses one; binds any local address on a port the system chooses.
  BOOL Create();
  BOOL IsCreated() const;
  // One datagram to the stored host and port (a name is resolved here); the
  // outcome is not reported, as the service's users expect. Returns 1.
  BOOL SendData(const BYTE* data, int length);
  // Closes the socket (the users pass 1); Create then makes a new one.
  void OnClose(int errorCode);

  // The local port of the created socket, 0 when there is none.
  int GetLocalPort() const;

  struct Session;

 private:
  std::shared_ptr<Session> TakeSession();

  mutable std::mutex m_Lock;  // guards the session and the destination for SendData
  std::shared_ptr<Session> m_Session;
  BOOL m_bCreated = FALSE;
  std::string m_Host;
  int m_Port = 0;
  HWND m_hNotifyWnd = nullptr;
  UINT m_NotifyMsg = 0;
};
