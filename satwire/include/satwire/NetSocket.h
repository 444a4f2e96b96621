// A socket channel: TCP or UDP client, and TCP/UDP server modes, with a
// receive thread (and an accept thread for a listening socket) that report
// to a window with source events (see GPSExtendSource.h).
//
// The threads share a channel record with the object, never the object; a
// datagram up to 64 KiB is received whole (a larger one is reported as a
// receive failure, never cut silently).
#pragma once

#include <memory>

#include "platform/afx.h"
#include "platform/Socket.h"

class CNetSocket {
 public:
  CNetSocket();
  virtual ~CNetSocket();
  CNetSocket(const CNetSocket&) = delete;
  CNetSocket& operator=(const CNetSocket&) = delete;

  virtual void OnIdle() {}
  // A derived class may take a received block (true) instead of the report.
  virtual bool OnReceive(const char* data, int length);
  virtual bool OnAccept(SOCKET accepted);

  void SetWindow(HWND window, UINT message);
  bool Create(int type, int bufferSize);
  bool Connect(CString host, int port);
  void Close();
  int Send(const char* data, int length);
  int SendText(CString text);
  int SendLine(CString text);
  int IsConnected() const;
  bool Bind(UINT port, int backlog);
  void SetBufferSize(int size);
  void Attach(SOCKET accepted);

  int GetLastError() const;
  int GetChannelState() const;
  int GetType() const { return m_nType; }
  void SetLineEnding(int ending) { m_nLineEnding = ending; }
  bool IsReceiving() const;
  // The port the socket is bound to (server modes and tests).
  int GetLocalPort() const;

  struct Channel;

 private:
  void StartReceiveThread();
  void StartAcceptThread();
  void JoinThreads();

  std::shared_ptr<Channel> m_Channel;
  int m_nType;
  int m_nLineEnding;
  int m_nBufferSize;
};
