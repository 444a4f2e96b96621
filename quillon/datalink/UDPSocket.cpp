/*
 * Runs one UDP socket per Create, with a receive thread that hands each datagram to the notify
 * window through SendMessage. The socket object, its senders and the thread share a Session
 * through shared_ptr, so the last one to let go frees it. Create publishes the session before the
 * thread runs. OnClose takes the session back, stops and closes the socket, and waits for the
 * thread, after which Create can make a new one. SendData copies the session and destination under
 * m_Lock and sends under the session's own lock.
 */
#include "datalink/UDPSocket.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/Message.h"
#include "platform/Socket.h"
#include "platform/Thread.h"

// What the socket shares with its receive thread.
struct CUDPSocket::Session {
  SOCKET socket = INVALID_SOCKET;
  std::atomic<bool> stop{false};
  std::atomic<HWND> window{nullptr};
  std::atomic<UINT> message{0};
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  std::mutex sendLock;  // keeps a send from meeting the close half-way
};

namespace {

DWORD ReceiveThread(LPVOID param) {
  // Takes over the heap copy that Create made and frees it, leaving the thread its own reference.
  std::shared_ptr<CUDPSocket::Session> session(*static_cast<std::shared_ptr<CUDPSocket::Session>*>(param));
  delete static_cast<std::shared_ptr<CUDPSocket::Session>*>(param);
  // One byte more than a datagram may hold, to tell a longer one apart.
  char buffer[CUDPSocket::kMaxDatagram + 1];
  for (;;) {
    if (session->stop) return 0;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(session->socket, &readable);
    // The one-second wait bounds how late the thread notices stop when no datagram arrives.
    timeval second{1, 0};
    int r = select(0, &readable, nullptr, nullptr, &second);
    if (session->stop) return 0;
    // After closesocket the wait fails and the thread ends.
    if (r == SOCKET_ERROR) return 0;
    if (r == 0) continue;
    std::memset(buffer, 0, sizeof buffer);
    sockaddr_in from{};
    int fromLength = sizeof from;
    int n = recvfrom(session->socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (session->stop) return 0;
    // A datagram longer than kMaxDatagram fills the spare byte and is dropped.
    if (n == SOCKET_ERROR || n > CUDPSocket::kMaxDatagram) continue;
    HWND window = session->window.load();
    // SendMessage returns only after the window has handled the bytes, so buffer is not reused
    // while the window still reads it.
    if (window) ::SendMessage(window, session->message.load(), reinterpret_cast<WPARAM>(buffer), n);
  }
}

}  // namespace

CUDPSocket::CUDPSocket() = default;

CUDPSocket::~CUDPSocket() { OnClose(0); }

void CUDPSocket::SetRemote(const CString& host, int port) {
  std::lock_guard<std::mutex> g(m_Lock);
  m_Host = host.ToAnsi();
  m_Port = port;
}

void CUDPSocket::SetNotify(HWND window, UINT message) {
  m_hNotifyWnd = window;
  m_NotifyMsg = message;
  if (m_Session) {
    m_Session->message = message;
    m_Session->window = window;
  }
}

BOOL CUDPSocket::IsCreated() const { return m_bCreated; }

BOOL CUDPSocket::Create() {
  if (m_bCreated) return FALSE;
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s == INVALID_SOCKET) return FALSE;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
    closesocket(s);
    return FALSE;
  }
  auto session = std::make_shared<Session>();
  session->socket = s;
  session->window = m_hNotifyWnd;
  session->message = m_NotifyMsg;
  auto* arg = new std::shared_ptr<Session>(session);
  // The thread starts suspended, so the session is stored and m_bCreated is set before the thread
  // can deliver anything.
  session->thread = CreateThread(nullptr, 0, ReceiveThread, arg, CREATE_SUSPENDED, &session->threadId);
  if (!session->thread) {
    delete arg;
    closesocket(s);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(m_Lock);
    m_Session = session;
  }
  m_bCreated = TRUE;
  ResumeThread(session->thread);
  return TRUE;
}

std::shared_ptr<CUDPSocket::Session> CUDPSocket::TakeSession() {
  m_bCreated = FALSE;
  std::lock_guard<std::mutex> g(m_Lock);
  return std::move(m_Session);
}

void CUDPSocket::OnClose(int) {
  std::shared_ptr<Session> session = TakeSession();
  if (!session) return;
  // stop is set first so that the thread, woken by the close, exits at its next check instead of
  // reading on.
  session->stop = true;
  {
    std::lock_guard<std::mutex> g(session->sendLock);
    closesocket(session->socket);  // wakes its select
    session->socket = INVALID_SOCKET;
  }
  // A thread cannot wait for itself. On the window's thread the wait serves incoming messages for
  // up to 3000 ms.
  if (session->threadId != GetCurrentThreadId()) platform::WaitServingSends(session->thread, 3000);
  CloseHandle(session->thread);
}

BOOL CUDPSocket::SendData(const BYTE* data, int length) {
  // The session is read once: a close on the window's thread meanwhile keeps
  // it alive until this send is done.
  std::shared_ptr<Session> session;
  std::string hostName;
  int port = 0;
  {
    std::lock_guard<std::mutex> g(m_Lock);
    session = m_Session;
    hostName = m_Host;
    port = m_Port;
  }
  // Every outcome returns TRUE, including no socket and an unresolvable host.
  if (!session || !data || length < 0) return TRUE;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(port));
  if (inet_pton(AF_INET, hostName.c_str(), &to.sin_addr) != 1) {
    hostent* host = gethostbyname(hostName.c_str());
    if (!host || !host->h_addr_list[0]) return TRUE;
    std::memcpy(&to.sin_addr, host->h_addr_list[0], sizeof to.sin_addr);
  }
  std::lock_guard<std::mutex> g(session->sendLock);
  // If a close took the lock first, the socket is INVALID_SOCKET and the datagram is dropped.
  if (session->socket == INVALID_SOCKET) return TRUE;
  sendto(session->socket, reinterpret_cast<const char*>(data), length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  return TRUE;
}

int CUDPSocket::GetLocalPort() const {
  std::lock_guard<std::mutex> g(m_Lock);
  if (!m_Session) return 0;
  sockaddr_in local{};
  int length = sizeof local;
  // The socket was bound to port 0, so getsockname reports the port the system chose.
  if (getsockname(m_Session->socket, reinterpret_cast<sockaddr*>(&local), &length) == SOCKET_ERROR) return 0;
  return ntohs(local.sin_port);
}
