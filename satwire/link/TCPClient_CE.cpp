/*
 * Runs a TCP client that reports through caller-set function pointers, each given m_pWnd. Open
 * creates the socket and a suspended reader thread; Connect then connects, makes the socket
 * non-blocking and resumes the thread; Close stops and joins it. The reader thread polls with a
 * one-second select and calls OnReceive, OnError and OnClose. The closing flag in the shared
 * block, which the thread also holds, keeps it silent once Close has begun.
 */
#include "satwire/TCPClient_CE.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

struct CTCPClient_CE::Shared {
  std::atomic<bool> closing{false};
};

CTCPClient_CE::CTCPClient_CE()
    : m_nPort(0),
      m_pfnOnClose(nullptr),
      m_pfnOnReceive(nullptr),
      m_pfnOnError(nullptr),
      m_hSocket(INVALID_SOCKET),
      m_hStopEvent(CreateEvent(nullptr, FALSE, FALSE, nullptr)),
      m_hThread(nullptr),
      m_pWnd(nullptr),
      m_Shared(std::make_shared<Shared>()) {
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
}

CTCPClient_CE::~CTCPClient_CE() {
  Close();
  WSACleanup();
  if (m_hStopEvent) CloseHandle(m_hStopEvent);
}

// Copies only host, port, call-backs and window. The copy gets its own event and shared block from
// the default constructor, and no socket or thread.
CTCPClient_CE::CTCPClient_CE(const CTCPClient_CE& other) : CTCPClient_CE() { *this = other; }

CTCPClient_CE& CTCPClient_CE::operator=(const CTCPClient_CE& other) {
  if (this == &other) return *this;
  m_strHost = other.m_strHost;
  m_nPort = other.m_nPort;
  m_pfnOnClose = other.m_pfnOnClose;
  m_pfnOnReceive = other.m_pfnOnReceive;
  m_pfnOnError = other.m_pfnOnError;
  m_pWnd = other.m_pWnd;
  return *this;
}

// Close ends any previous connection first. The stop event is auto-reset and Close may leave it
// signalled, so it is reset here; otherwise the new thread would stop at once.
bool CTCPClient_CE::Open(CWnd* window) {
  Close();
  ResetEvent(m_hStopEvent);
  m_Shared->closing = false;
  m_pWnd = window;
  m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (m_hSocket == INVALID_SOCKET) return false;
  // Held until Connect succeeds: on Linux a socket that never connected reads
  // as readable (not connected) at once, which would end the thread.
  m_hThread = CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { return SocketThreadFunc(p); }, this, CREATE_SUSPENDED, nullptr);
  if (!m_hThread) {
    closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
    return false;
  }
  return true;
}

// Returns false with no socket (Open not called or failed), a host of 255 characters or more, a
// host that is not a dotted address, or a failed connect. The thread then stays suspended until
// Close.
bool CTCPClient_CE::Connect() {
  if (m_hSocket == INVALID_SOCKET || m_strHost.GetLength() >= 255) return false;
  // A dotted address only: no name lookup here.
  std::string narrow = platform::ToMultiByte(m_strHost.str(), CP_ACP);
  if (narrow.size() >= 255) return false;
  in_addr_t address = inet_addr(narrow.c_str());
  if (address == INADDR_NONE) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<u_short>(m_nPort));
  addr.sin_addr.s_addr = address;
  if (connect(m_hSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  u_long on = 1;
  ioctlsocket(m_hSocket, FIONBIO, &on);
  if (m_hThread) ResumeThread(m_hThread);
  return true;
}

// Would-block and zero sends count as stalls, with a one-second sleep between tries. The eleventh
// stall in a row reports WSAETIMEDOUT and any other error reports its own code; both then call
// OnClose and Close.
bool CTCPClient_CE::SendData(const char* bytes, int count) {
  if (!bytes || count <= 0) return false;
  int sent = 0;
  int stalls = 0;
  while (sent < count) {
    int n = send(m_hSocket, bytes + sent, count - sent, 0);
    if (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
      int code = WSAGetLastError();
      if (m_pfnOnError) m_pfnOnError(m_pWnd, code);
      if (m_pfnOnClose) m_pfnOnClose(m_pWnd);
      Close();
      return false;
    }
    if (n > 0) {
      sent += n;
      stalls = 0;
    } else if (++stalls > 10) {
      if (m_pfnOnError) m_pfnOnError(m_pWnd, WSAETIMEDOUT);
      if (m_pfnOnClose) m_pfnOnClose(m_pWnd);
      Close();
      return false;
    }
    if (sent < count) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
  return true;
}

// The flag and event are set before the socket is closed, so the thread woken by its failing
// select returns without call-backs. Returns true only when a socket was open and closed. When run
// on the reader thread, e.g. from a call-back that sends, it skips waiting on itself.
bool CTCPClient_CE::Close() {
  m_Shared->closing = true;
  if (m_hStopEvent) SetEvent(m_hStopEvent);
  SOCKET s = m_hSocket;
  m_hSocket = INVALID_SOCKET;
  bool closed = s != INVALID_SOCKET && closesocket(s) == 0;  // wakes the thread's select
  if (m_hThread) {
    ResumeThread(m_hThread);  // never started when Connect failed
    // The thread ends before Close returns: no call-back follows Close.
    if (GetThreadId(m_hThread) != GetCurrentThreadId()) platform::WaitServingSends(m_hThread, 3000);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  return closed;
}

// Reads the socket and window when first run. If only Close resumed it, it finds the flag set and
// returns before using the socket. A select failure reports code 1, and the thread closes its copy
// of the socket when it ends on an error or a server close.
unsigned long CTCPClient_CE::SocketThreadFunc(void* object) {
  auto* self = static_cast<CTCPClient_CE*>(object);
  auto shared = self->m_Shared;
  SOCKET s = self->m_hSocket;
  CWnd* window = self->m_pWnd;
  char buffer[1024];
  for (;;) {
    if (shared->closing || WaitForSingleObject(self->m_hStopEvent, 0) == WAIT_OBJECT_0) return 0;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval second{1, 0};
    int r = select(0, &readable, nullptr, nullptr, &second);
    if (shared->closing) return 0;
    if (r == SOCKET_ERROR) {
      self->m_pfnOnError(window, 1);
      self->m_pfnOnClose(window);
      break;
    }
    if (r == 0) continue;
    std::memset(buffer, 0, sizeof buffer);
    int n = recv(s, buffer, sizeof buffer, 0);
    if (shared->closing) return 0;
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
      self->m_pfnOnError(window, WSAGetLastError());
      self->m_pfnOnClose(window);
      break;
    }
    if (n == 0) {
      self->m_pfnOnClose(window);
      break;
    }
    self->m_pfnOnReceive(window, buffer, n);
  }
  closesocket(s);
  return 0;
}
