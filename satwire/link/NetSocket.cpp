/*
 * Wraps one Winsock TCP or UDP socket, with blocking receive and accept loops on their own threads
 * that report text and data to a window. The object and its threads share a Channel through
 * shared_ptr, so a loop outliving the object still has valid state. Calls go Create, then Connect
 * or Bind (or Attach for an accepted TCP socket), and Close at any time. State is 2 after Create,
 * 3 after Connect or Attach, 4 after Bind, 1 during Close and 0 once closed.
 */
#include "satwire/NetSocket.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "satwire/GPSExtendSource.h"

namespace {

// WSAStartup runs once per process. Create, Connect and Close check the stored result, and after a
// failed startup they fail or do nothing.
std::once_flag g_startup;
int g_startupResult = 0;

// Room for any datagram: the receive buffer of the socket is what the
// caller asked for, but the read itself never cuts a datagram silently.
constexpr int kMaxDatagram = 65536;

}  // namespace

// What the object shares with its threads.
struct CNetSocket::Channel {
  // Guards socket, remote, peer, type and bufferSize. The atomics are read without it.
  std::mutex lock;
  SOCKET socket = INVALID_SOCKET;
  int type = 1;
  std::atomic<int> state{0};
  sockaddr_in remote{};
  sockaddr_in peer{};
  // Set when a receive succeeds or a UDP Connect runs, cleared on a receive failure. A UDP Send
  // returns 0 without sending while it is false.
  std::atomic<bool> ready{false};
  std::atomic<int> lastError{0};
  std::atomic<int> connected{0};
  std::atomic<HWND> window{nullptr};
  std::atomic<UINT> message{0};
  std::atomic<int> receiveLoop{0};
  std::atomic<int> acceptLoop{0};
  // Cleared by the destructor, so loops that are still running stop calling the object's OnReceive
  // and OnAccept.
  std::atomic<CNetSocket*> owner{nullptr};
  HANDLE receiveThread = nullptr;
  HANDLE acceptThread = nullptr;
  int bufferSize = 0;

  // Kinds used here are 1 for a connect, 2 for a failed connect, 3 for data and 5 for a lost link.
  void Report(const char* data, int length, int kind) {
    SendExtendSourceEvent(window.load(), message.load(), data, kind, length);
  }
  void ReportText(const char16_t* text, int kind) {
    std::string bytes = platform::ToMultiByte(text, CP_ACP);
    Report(bytes.c_str(), static_cast<int>(bytes.size()), kind);
  }
  SOCKET Socket() {
    std::lock_guard<std::mutex> g(lock);
    return socket;
  }
};

namespace {

// The socket the loop was started for. When the loop ends, comparing it with Socket() tells
// whether Close or Attach has replaced it.
struct LoopArgs {
  std::shared_ptr<CNetSocket::Channel> channel;
  SOCKET socket;
};

// Size and type are read once, so SetBufferSize affects only loops started later.
DWORD ReceiveLoop(LPVOID param) {
  std::unique_ptr<LoopArgs> args(static_cast<LoopArgs*>(param));
  auto& c = args->channel;
  SOCKET s = args->socket;
  c->receiveLoop = 2;
  int size, type;
  {
    std::lock_guard<std::mutex> g(c->lock);
    size = c->bufferSize > 0 ? c->bufferSize : 1024;
    type = c->type;
  }
  // A UDP read gets at least 65536 bytes, so a datagram longer than size still arrives whole and
  // can be rejected. With size 2048, a 3000-byte datagram reads n = 3000 and becomes WSAEMSGSIZE.
  std::vector<char> buffer(static_cast<size_t>(std::max(size, type == 2 ? kMaxDatagram : size)));
  for (;;) {
    int n;
    if (type == 1) {
      n = recv(s, buffer.data(), size, 0);
    } else {
      sockaddr_in from{};
      int fromLength = sizeof from;
      n = recvfrom(s, buffer.data(), static_cast<int>(buffer.size()), 0, reinterpret_cast<sockaddr*>(&from),
                   &fromLength);
      if (n > size) {
        // Larger than the receive buffer: a failure, as on the controller.
        WSASetLastError(WSAEMSGSIZE);
        n = SOCKET_ERROR;
      } else if (n > 0) {
        std::lock_guard<std::mutex> g(c->lock);
        c->peer = from;
      }
    }
    if (n <= 0) {
      // n == 0 is a TCP peer closing, recorded as error 0.
      int error = n == 0 ? 0 : WSAGetLastError();
      c->lastError = error;
      c->ready = false;
      // On a bound UDP socket, WSAECONNRESET reports the loss but keeps receiving, as long as this
      // is still the current socket.
      if (type == 2 && c->state == 4 && error == WSAECONNRESET && c->Socket() == s) {
        c->ReportText(u"连接丢失", 5);
        continue;
      }
      break;
    }
    c->ready = true;
    CNetSocket* owner = c->owner.load();
    // A subclass whose OnReceive returns true takes the data, and the window gets no report.
    if (!(owner && owner->OnReceive(buffer.data(), n))) c->Report(buffer.data(), n, 3);
  }
  // Closed by Close (or replaced by a new socket): no report.
  bool current = c->Socket() == s;
  // A TCP socket is closed here and the state drops to 0. A UDP socket is kept and falls back to
  // state 2, so Connect or Bind may be called again.
  if (current && c->state > 1) {
    c->connected = 0;
    if (type == 1) {
      {
        std::lock_guard<std::mutex> g(c->lock);
        c->socket = INVALID_SOCKET;
      }
      closesocket(s);
      c->state = 0;
      c->ReportText(u"Disconnect", 5);
    } else {
      c->state = 2;
      c->ReportText(u"连接丢失", 5);
    }
  }
  c->receiveLoop = 0;
  return 0;
}

// Each connection goes to OnAccept. If that returns false, as the base class does, the connection
// is shut down and closed. remote keeps the last client's address.
DWORD AcceptLoop(LPVOID param) {
  std::unique_ptr<LoopArgs> args(static_cast<LoopArgs*>(param));
  auto& c = args->channel;
  SOCKET s = args->socket;
  c->acceptLoop = 2;
  for (;;) {
    sockaddr_in remote{};
    int length = sizeof remote;
    SOCKET accepted = accept(s, reinterpret_cast<sockaddr*>(&remote), &length);
    if (accepted == INVALID_SOCKET) break;
    {
      std::lock_guard<std::mutex> g(c->lock);
      c->remote = remote;
    }
    CNetSocket* owner = c->owner.load();
    if (!(owner && owner->OnAccept(accepted))) {
      shutdown(accepted, SD_BOTH);
      closesocket(accepted);
    }
  }
  bool current = c->Socket() == s;
  // Only a listener failure not caused by Close gets here: the socket is dropped, the state goes
  // to 0 and the loss is reported.
  if (current && c->state > 1) {
    {
      std::lock_guard<std::mutex> g(c->lock);
      c->socket = INVALID_SOCKET;
    }
    closesocket(s);
    c->state = 0;
    c->connected = 0;
    c->ReportText(u"服务器掉线", 5);
  }
  c->acceptLoop = 0;
  return 0;
}

}  // namespace

// Line ending 1 makes SendLine append CRLF.
CNetSocket::CNetSocket() : m_Channel(std::make_shared<Channel>()), m_nType(1), m_nLineEnding(1), m_nBufferSize(0) {
  std::call_once(g_startup, [] {
    WSADATA data;
    g_startupResult = WSAStartup(MAKEWORD(2, 2), &data);
  });
  // A failed WSAStartup shows through GetLastError from the start.
  m_Channel->lastError = g_startupResult;
  m_Channel->owner = this;
}

// The owner is cleared first and then Close closes the socket, which ends a blocked recv or
// accept, so the joins can complete.
CNetSocket::~CNetSocket() {
  m_Channel->owner = nullptr;
  Close();
  JoinThreads();
}

// Each thread gets up to six waits of 1000 ms, its priority raised each round. The handle is
// closed whether or not the thread ended.
void CNetSocket::JoinThreads() {
  for (HANDLE* h : {&m_Channel->receiveThread, &m_Channel->acceptThread}) {
    if (!*h) continue;
    for (int round = 0; round < 6; ++round) {
      SetThreadPriority(*h, THREAD_PRIORITY_HIGHEST);
      if (platform::WaitServingSends(*h, 1000) != WAIT_TIMEOUT) break;
    }
    CloseHandle(*h);
    *h = nullptr;
  }
}

bool CNetSocket::OnReceive(const char*, int) { return false; }
bool CNetSocket::OnAccept(SOCKET) { return false; }

void CNetSocket::SetWindow(HWND window, UINT message) {
  m_Channel->window = window;
  m_Channel->message = message;
}

// Fails with WSAEACCES while a socket exists. TCP disables lingering so closesocket returns at
// once. The buffer size defaults to 1024 for TCP and 2048 for UDP.
bool CNetSocket::Create(int type, int bufferSize) {
  auto& c = *m_Channel;
  if (g_startupResult) return false;
  if (c.Socket() != INVALID_SOCKET) {
    c.lastError = WSAEACCES;
    return false;
  }
  if (type != 1 && type != 2) {
    c.lastError = WSAEINVAL;
    return false;
  }
  SOCKET s;
  if (type == 1) {
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      c.lastError = WSAGetLastError();
      return false;
    }
    BOOL dont = TRUE;
    linger off{0, 0};
    if (setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&dont), sizeof dont) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off) != 0) {
      c.lastError = WSAGetLastError();
      closesocket(s);
      return false;
    }
    if (bufferSize <= 0) bufferSize = 1024;
  } else {
    s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
      c.lastError = WSAGetLastError();
      return false;
    }
    c.ready = false;
    if (bufferSize <= 0) bufferSize = 2048;
  }
  {
    std::lock_guard<std::mutex> g(c.lock);
    c.socket = s;
    c.type = type;
    c.bufferSize = bufferSize;
  }
  m_nType = type;
  m_nBufferSize = bufferSize;
  c.state = 2;
  return true;
}

// TCP refuses once connected (state above 2), but UDP allows a new Connect at state 3, which
// replaces remote. A dotted address is tried first, then a name lookup whose first address is
// used. A UDP Connect only records the remote, and its receive loop starts on the first Send.
bool CNetSocket::Connect(CString host, int port) {
  auto& c = *m_Channel;
  if (g_startupResult) return false;
  SOCKET s = c.Socket();
  if (s == INVALID_SOCKET) {
    c.lastError = WSAENOTSOCK;
    return false;
  }
  if ((m_nType == 1 && c.state > 2) || (m_nType == 2 && c.state > 3)) {
    c.lastError = WSAEISCONN;
    return false;
  }
  if (port < 0 || port >= 65536) {
    c.lastError = WSAEINVAL;
    return false;
  }
  std::string narrow = platform::ToMultiByte(host.Left(256).str(), CP_ACP);
  in_addr address{};
  address.s_addr = inet_addr(narrow.c_str());
  if (address.s_addr == INADDR_NONE) {
    hostent* entry = gethostbyname(narrow.c_str());
    if (!entry || !entry->h_addr_list[0]) {
      c.lastError = WSAGetLastError();
      return false;
    }
    std::memcpy(&address, entry->h_addr_list[0], sizeof address);
  }
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<u_short>(port));
  remote.sin_addr = address;
  {
    std::lock_guard<std::mutex> g(c.lock);
    c.remote = remote;
  }
  if (m_nType == 1) {
    if (connect(s, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
      c.lastError = WSAGetLastError();
      c.ReportText(u"线路连接失败", 2);
      return false;
    }
    c.state = 3;
    StartReceiveThread();
  } else {
    c.ready = true;
    c.state = 3;
  }
  c.connected = 1;
  c.ReportText(u"线路连接成功", 1);
  return true;
}

// The socket is invalidated under the lock before closesocket, so the loops find Socket() changed
// and exit without a report.
void CNetSocket::Close() {
  auto& c = *m_Channel;
  if (g_startupResult) return;
  SOCKET s;
  {
    std::lock_guard<std::mutex> g(c.lock);
    s = c.socket;
    if (s == INVALID_SOCKET) return;
    c.state = 1;
    c.socket = INVALID_SOCKET;
  }
  shutdown(s, SD_BOTH);
  closesocket(s);
  c.state = 0;
  c.lastError = 0;
  c.ready = false;
  c.connected = 0;
}

// TCP loops over partial sends and refuses a listening socket (state 4). UDP sends to the last
// peer when bound and to remote otherwise.
int CNetSocket::Send(const char* data, int length) {
  auto& c = *m_Channel;
  SOCKET s = c.Socket();
  int state = c.state;
  if (s == INVALID_SOCKET || state < 3 || (m_nType == 1 && state == 4)) {
    c.lastError = WSAENOTCONN;
    return -1;
  }
  if (!data || length <= 0) {
    c.lastError = WSAEFAULT;
    return -1;
  }
  int sent = 0;
  if (m_nType == 1) {
    while (sent < length) {
      int n = send(s, data + sent, length - sent, 0);
      if (n == SOCKET_ERROR) {
        c.lastError = WSAGetLastError();
        return -1;
      }
      sent += n;
    }
    return sent;
  }
  if (!c.ready) return 0;
  sockaddr_in to;
  {
    std::lock_guard<std::mutex> g(c.lock);
    to = state == 4 ? c.peer : c.remote;
  }
  while (sent < length) {
    int n = sendto(s, data + sent, length - sent, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (n == SOCKET_ERROR) {
      c.lastError = WSAGetLastError();
      return -1;
    }
    sent += n;
  }
  // Datagrams come back only once something was sent.
  if (c.receiveLoop == 0) StartReceiveThread();
  return sent;
}

int CNetSocket::SendText(CString text) {
  std::string bytes = platform::ToMultiByte(text.str(), CP_ACP);
  return Send(bytes.data(), static_cast<int>(bytes.size()));
}

// Mode 0 appends a NUL byte, mode 1 CRLF and mode 2 LF. Any other mode sends nothing and returns
// 0.
int CNetSocket::SendLine(CString text) {
  std::string bytes = platform::ToMultiByte(text.str(), CP_ACP);
  switch (m_nLineEnding) {
    case 0: bytes.push_back('\0'); break;
    case 1: bytes += "\r\n"; break;
    case 2: bytes += "\n"; break;
    default: return 0;
  }
  return Send(bytes.data(), static_cast<int>(bytes.size()));
}

int CNetSocket::IsConnected() const { return m_Channel->connected.load(); }
int CNetSocket::GetLastError() const { return m_Channel->lastError.load(); }
int CNetSocket::GetChannelState() const { return m_Channel->state.load(); }
bool CNetSocket::IsReceiving() const { return m_Channel->receiveLoop.load() != 0; }

// Values of zero or less are ignored.
void CNetSocket::SetBufferSize(int size) {
  if (size <= 0) return;
  m_nBufferSize = size;
  std::lock_guard<std::mutex> g(m_Channel->lock);
  m_Channel->bufferSize = size;
}

// Returns 0 when there is no socket or getsockname fails.
int CNetSocket::GetLocalPort() const {
  SOCKET s = m_Channel->Socket();
  sockaddr_in local{};
  int length = sizeof local;
  if (s == INVALID_SOCKET || getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

// Binds to any local address and refuses once the state is 3 or higher. UDP starts receiving at
// once, while TCP listens with backlog and starts accepting.
bool CNetSocket::Bind(UINT port, int backlog) {
  auto& c = *m_Channel;
  SOCKET s = c.Socket();
  if (s == INVALID_SOCKET || c.state >= 3 || port >= 65536) {
    c.lastError = s == INVALID_SOCKET ? WSAENOTSOCK : WSAEINVAL;
    return false;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<u_short>(port));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    c.lastError = WSAGetLastError();
    return false;
  }
  if (m_nType == 2) {
    c.state = 4;
    StartReceiveThread();
    return true;
  }
  if (listen(s, backlog) != 0) {
    c.lastError = WSAGetLastError();
    return false;
  }
  c.state = 4;
  StartAcceptThread();
  return true;
}

// If getpeername fails, the accepted socket is closed and nothing changes. Otherwise the current
// socket is closed and the accepted one is adopted as a connected TCP socket.
void CNetSocket::Attach(SOCKET accepted) {
  sockaddr_in peer{};
  int length = sizeof peer;
  if (getpeername(accepted, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    closesocket(accepted);
    return;
  }
  Close();
  auto& c = *m_Channel;
  {
    std::lock_guard<std::mutex> g(c.lock);
    c.socket = accepted;
    c.type = 1;
    c.remote = peer;
    if (c.bufferSize <= 0) c.bufferSize = 1024;
  }
  m_nType = 1;
  c.state = 3;
  StartReceiveThread();
}

// Waits up to 1000 ms for an earlier loop, then drops its handle. receiveLoop is set before
// creation so that Send sees a loop pending at once. If creation fails, the arguments are freed
// here.
void CNetSocket::StartReceiveThread() {
  auto& c = *m_Channel;
  if (c.receiveThread) {
    // An earlier loop has ended (or is ending with its old socket): let it go.
    platform::WaitServingSends(c.receiveThread, 1000);
    CloseHandle(c.receiveThread);
    c.receiveThread = nullptr;
  }
  c.receiveLoop = 2;
  auto* args = new LoopArgs{m_Channel, c.Socket()};
  c.receiveThread = CreateThread(nullptr, 0, ReceiveLoop, args, 0, nullptr);
  if (!c.receiveThread) {
    c.receiveLoop = 0;
    delete args;
  }
}

// Mirrors StartReceiveThread for the accept loop, with no loop flag set beforehand.
void CNetSocket::StartAcceptThread() {
  auto& c = *m_Channel;
  if (c.acceptThread) {
    platform::WaitServingSends(c.acceptThread, 1000);
    CloseHandle(c.acceptThread);
    c.acceptThread = nullptr;
  }
  auto* args = new LoopArgs{m_Channel, c.Socket()};
  c.acceptThread = CreateThread(nullptr, 0, AcceptLoop, args, 0, nullptr);
  if (!c.acceptThread) delete args;
}
