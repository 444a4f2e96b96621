/*
 * Runs a TCP client whose connect and receive work happen on background threads. Every event
 * reaches a window through SendExtendSourceEvent with a kind: 1 after a successful connect, 2
 * after a failed one, 3 for received bytes, 5 on disconnect and 6 on socket errors. CSocketClient
 * shares a Link holding the window, the flags and the current Session. ConnectThread creates the
 * socket, connects and starts a suspended ReceiveThread, which reports data until the socket
 * closes. CloseConnection aborts a pending connect, CloseLink ends a session once from any thread,
 * and LogIn sends an NTRIP request.
 */
#include "satwire/SocketClient.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/Socket.h"
#include "satwire/Base64Coder.h"
#include "satwire/GPSExtendSource.h"

namespace {

// One connection: its socket, its receive thread and the buffer its reports
// point to.
struct Session {
  SOCKET socket = INVALID_SOCKET;
  std::atomic<bool> stop{false};
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  // Zeroed before each recv of at most 1024 bytes, so the reported bytes are always followed by a
  // zero byte.
  char buffer[8193] = {};
};

// Returns a per-thread cached string, valid until the next call on the same thread; callers copy
// it at once.
const std::string& Text(const char16_t* text) {
  // The fixed report texts, 8-bit as the receivers expect them.
  static thread_local std::string cache;
  cache = platform::ToMultiByte(text, CP_ACP);
  return cache;
}

}  // namespace

// What the client shares with its threads.
struct CSocketClient::Link {
  std::atomic<HWND> window{nullptr};
  std::atomic<int> message{0};
  std::atomic<int> connected{0};
  // True from ConncetRemoteHost until ConnectThread finishes, and while true a second connect is
  // refused.
  std::atomic<bool> connectPending{false};
  std::atomic<bool> abortConnect{false};
  std::mutex lock;  // guards session and connecting
  std::shared_ptr<Session> session;
  // Socket of a connect in progress, published so CloseConnection can shut it down.
  SOCKET connecting = INVALID_SOCKET;
  // Host and port are written before ConnectThread starts, and the thread reads them without the
  // lock.
  std::string host;
  int port = 0;

  void Report(const char* data, int length, int kind) {
    if (length <= 0) return;
    SendExtendSourceEvent(window.load(), static_cast<UINT>(message.load()), data, kind, length);
  }
  void ReportText(const char16_t* text, int kind) {
    std::string bytes = Text(text);
    Report(bytes.c_str(), static_cast<int>(bytes.size()), kind);
  }

  // Ends the current connection once; false when there was none or the
  // socket would not close. Safe from any thread, its own receive thread too.
  static bool CloseLink(const std::shared_ptr<Link>& link) {
    // Taking the session out under the lock means a second caller finds none and returns false, so
    // the socket is closed and the thread joined only once.
    std::shared_ptr<Session> session;
    {
      std::lock_guard<std::mutex> g(link->lock);
      session = std::move(link->session);
    }
    if (!session) return false;
    // stop is set before closesocket, so the receive thread, woken by its failing select or recv,
    // returns without reporting an error.
    session->stop = true;
    bool closed = closesocket(session->socket) == 0;  // wakes its select/recv
    if (session->thread) {
      ResumeThread(session->thread);  // it may not have been started yet
      // The wait is skipped when CloseLink runs on the receive thread itself (through Disconnect),
      // which would otherwise wait for its own end.
      if (session->threadId != GetCurrentThreadId()) platform::WaitServingSends(session->thread, 3000);
      CloseHandle(session->thread);
    }
    return closed;
  }

  static void Disconnect(const std::shared_ptr<Link>& link) {
    // Cleared before the report, so its handler already sees the link as down.
    link->connected = 0;
    link->ReportText(u"线路连接被断开", 5);
    CloseLink(link);
  }
};

namespace {

struct ReceiveArgs {
  std::shared_ptr<CSocketClient::Link> link;
  std::shared_ptr<Session> session;
};

// Owns its argument block. A one-second select lets it see stop even without traffic. The socket
// is non-blocking, so a would-block recv just loops. A clean close by the server (recv returns 0)
// disconnects without an error report.
DWORD ReceiveThread(LPVOID param) {
  std::unique_ptr<ReceiveArgs> args(static_cast<ReceiveArgs*>(param));
  auto& link = args->link;
  auto& session = args->session;
  for (;;) {
    if (session->stop) return 0;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(session->socket, &readable);
    timeval second{1, 0};
    int r = select(0, &readable, nullptr, nullptr, &second);
    if (session->stop) return 0;
    if (r == SOCKET_ERROR) {
      link->ReportText(u"发生错误", 6);
      CSocketClient::Link::Disconnect(link);
      return 0;
    }
    if (r == 0) continue;
    std::memset(session->buffer, 0, sizeof session->buffer);
    int n = recv(session->socket, session->buffer, 1024, 0);
    if (session->stop) return 0;
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
      link->ReportText(u"发生错误", 6);
      CSocketClient::Link::Disconnect(link);
      return 0;
    }
    if (n == 0) {
      CSocketClient::Link::Disconnect(link);
      return 0;
    }
    link->Report(session->buffer, n, 3);
  }
}

struct ConnectArgs {
  std::shared_ptr<CSocketClient::Link> link;
};

DWORD ConnectThread(LPVOID param) {
  std::unique_ptr<ConnectArgs> args(static_cast<ConnectArgs*>(param));
  auto link = args->link;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  bool ok = s != INVALID_SOCKET;
  {
    std::lock_guard<std::mutex> g(link->lock);
    // Publishing the socket lets CloseConnection shut it down and break the blocking connect. The
    // abortConnect check after this catches an abort made before the socket was visible.
    link->connecting = s;
  }
  if (ok && link->abortConnect) ok = false;
  if (ok) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(link->port));
    addr.sin_addr.s_addr = inet_addr(link->host.c_str());
    // Blocking; closing the socket from CloseConnection aborts it.
    ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    u_long on = 1;
    if (ok) ok = ioctlsocket(s, FIONBIO, &on) == 0;
  }
  bool aborted = link->abortConnect.load();
  HANDLE receiveThread = nullptr;
  {
    std::lock_guard<std::mutex> g(link->lock);
    link->connecting = INVALID_SOCKET;
    // The session is published under the same lock that clears connecting, so a concurrent close
    // sees either the connecting socket or the new session.
    if (ok && !aborted) {
      // The receive loop starts only now: an unconnected socket reads as
      // readable (not connected) at once on Linux.
      auto session = std::make_shared<Session>();
      session->socket = s;
      auto* rargs = new ReceiveArgs{link, session};
      session->thread = CreateThread(nullptr, 0, ReceiveThread, rargs, CREATE_SUSPENDED, &session->threadId);
      if (!session->thread) {
        delete rargs;
        ok = false;
      } else {
        link->session = session;
        receiveThread = session->thread;
      }
    }
  }
  // An aborted connect ends silently; only a real failure reports kind 2.
  if (!ok || aborted) {
    if (s != INVALID_SOCKET) closesocket(s);
    link->connected = 0;
    link->connectPending = false;
    if (!aborted) link->ReportText(u"建立连接失败", 2);
    return 0;
  }
  link->connected = 1;
  // No longer pending once connected: the handler of the report may already
  // ask for another server.
  link->connectPending = false;
  link->ReportText(u"建立连接成功", 1);
  // Only now may the receive thread report: a server that closes at once
  // gives "connected" first, then "connection lost".
  ResumeThread(receiveThread);
  return 0;
}

}  // namespace

CSocketClient::CSocketClient() : m_nPort(0), m_Link(std::make_shared<Link>()), m_hConnectThread(nullptr) {
  WSADATA data;
  // Requests Winsock 1.1; the destructor pairs this with WSACleanup.
  WSAStartup(MAKEWORD(1, 1), &data);
}

CSocketClient::~CSocketClient() {
  // The threads hold only the link; ending them here keeps reports from
  // reaching a window after its client is gone.
  CloseConnection();
  if (m_hConnectThread) CloseHandle(m_hConnectThread);
  WSACleanup();
}

void CSocketClient::SetHwnd(HWND window, int message) {
  m_Link->window = window;
  m_Link->message = message;
}

int CSocketClient::IsConnected() const { return m_Link->connected.load(); }

bool CSocketClient::IsConnectPending() const { return m_Link->connectPending.load(); }

// Returns 0 for an empty host, a host already connected, a pending connect, a name over 255 bytes
// or a failed lookup. A name that is not a dotted address is resolved to its first address and
// stored in dotted form. With connectNow 0 it only stores host and port and returns 1.
int CSocketClient::OpenConnection(CString host, int port, int connectNow) {
  if (host.IsEmpty()) return 0;
  if (IsConnected() && host == m_strHost) return 0;
  if (IsConnectPending()) return 0;
  std::string narrow = platform::ToMultiByte(host.str(), CP_ACP);
  if (narrow.size() > 255) return 0;
  in_addr_t address = inet_addr(narrow.c_str());
  if (address == INADDR_NONE) {
    hostent* entry = gethostbyname(narrow.c_str());
    if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) return 0;
    in_addr a;
    std::memcpy(&a, entry->h_addr_list[0], sizeof a);
    narrow = inet_ntoa(a);
    host = CString(narrow.c_str());
  }
  m_nPort = port;
  m_strHost = host;
  if (connectNow) return ConncetRemoteHost();
  return 1;
}

// Refuses while connected or pending. The old session is closed, and the old connect thread,
// finished since none is pending, is joined. connectPending is set before the new thread exists,
// so a second call cannot start another.
int CSocketClient::ConncetRemoteHost() {
  if (IsConnected() || IsConnectPending()) return 0;
  Close();
  if (m_hConnectThread) {
    platform::WaitServingSends(m_hConnectThread, 3000);
    CloseHandle(m_hConnectThread);
    m_hConnectThread = nullptr;
  }
  m_Link->host = platform::ToMultiByte(m_strHost.str(), CP_ACP);
  m_Link->port = m_nPort;
  m_Link->abortConnect = false;
  m_Link->connectPending = true;
  auto* args = new ConnectArgs{m_Link};
  m_hConnectThread = CreateThread(nullptr, 0, ConnectThread, args, CREATE_SUSPENDED, nullptr);
  if (!m_hConnectThread) {
    delete args;
    m_Link->connectPending = false;
    return 0;
  }
  SetThreadPriority(m_hConnectThread, THREAD_PRIORITY_NORMAL);
  ResumeThread(m_hConnectThread);
  return 1;
}

void CSocketClient::JoinConnectThread(DWORD timeoutMs) {
  if (!m_hConnectThread) return;
  platform::WaitServingSends(m_hConnectThread, timeoutMs);
  CloseHandle(m_hConnectThread);
  m_hConnectThread = nullptr;
}

// Emptying m_strHost lets a later OpenConnection to the same host through. A pending connect gets
// abortConnect plus a shutdown of its socket, which ends its blocking connect so the join can
// finish. Always returns 1.
int CSocketClient::CloseConnection() {
  m_Link->connected = 0;
  m_strHost.Empty();
  if (m_hConnectThread) {
    if (IsConnectPending()) {
      // Abort a connect in progress by closing its socket, then join.
      m_Link->abortConnect = true;
      SOCKET connecting;
      {
        std::lock_guard<std::mutex> g(m_Link->lock);
        connecting = m_Link->connecting;
        m_Link->connecting = INVALID_SOCKET;
      }
      if (connecting != INVALID_SOCKET) shutdown(connecting, SD_BOTH);
    }
    JoinConnectThread(3000);
  }
  Close();
  m_Link->connected = 0;
  m_Link->connectPending = false;
  return 1;
}

bool CSocketClient::Close() { return Link::CloseLink(m_Link); }

// Posts the caller's bytes to the window as if received; nothing goes to the socket.
int CSocketClient::SendMsg(const char* data, int length, int kind) {
  if (length <= 0) return 0;
  m_Link->Report(data, length, kind);
  return 1;
}

// The socket is read under the lock and then used without it. Would-block and zero results count
// as stalls, with a one-second sleep between tries. The eleventh stall in a row, or any other
// error, reports kind 6 and disconnects. Returns true only when all bytes went out.
bool CSocketClient::SendData(const char* data, int length) {
  SOCKET s = INVALID_SOCKET;
  {
    std::lock_guard<std::mutex> g(m_Link->lock);
    if (m_Link->session) s = m_Link->session->socket;
  }
  if (!data || length <= 0) return false;
  int sent = 0;
  int stalls = 0;
  while (sent < length) {
    int n = s == INVALID_SOCKET ? SOCKET_ERROR : send(s, data + sent, length - sent, 0);
    if (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
      m_Link->ReportText(u"发生错误", 6);
      Link::Disconnect(m_Link);
      return false;
    }
    if (n > 0) {
      sent += n;
      stalls = 0;
    } else if (++stalls > 10) {
      // Ten seconds without progress: the link is dead.
      m_Link->ReportText(u"发生错误", 6);
      Link::Disconnect(m_Link);
      return false;
    }
    if (sent < length) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
  return true;
}

// Returns 0 when not connected, for empty text, or when sending fails. A failed send also runs
// CloseConnection, which clears the stored host and the flags.
int CSocketClient::SendString(CString text) {
  if (!IsConnected() || text.IsEmpty()) return 0;
  // Every converted byte: Chinese text is two bytes a character.
  std::string bytes = platform::ToMultiByte(text.str(), CP_ACP);
  bool ok = SendData(bytes.data(), static_cast<int>(bytes.size()));
  if (!ok) CloseConnection();
  return ok ? 1 : 0;
}

// The credentials are "user:password", Base64-encoded for the Authorization header. An empty mount
// point gives the request line "GET /", which asks an NTRIP caster for its source table.
std::string CSocketClient::BuildNtripRequest(const CString& user, const CString& password,
                                             const CString& mountPoint) {
  CString credentials;
  credentials.Format(_T("%s:%s"), user.GetString(), password.GetString());
  CString encoded = CBase64Coder().Encode(credentials);
  CString request;
  request.Format(_T("GET /%s HTTP/1.0\r\nUser-Agent: NTRIP Satwire/1.4.11\r\nAccept: */*\r\nConnection: close\r\n")
                     _T("Authorization: Basic %s\r\n\r\n"),
                 mountPoint.GetString(), encoded.GetString());
  return platform::ToMultiByte(request.str(), CP_ACP);
}

// Returns 1 whenever connected, whatever the send does.
int CSocketClient::LogIn(CString user, CString password, CString mountPoint, int sourceTableMode) {
  if (!IsConnected()) return 0;
  if (sourceTableMode) mountPoint.Empty();
  std::string request = BuildNtripRequest(user, password, mountPoint);
  SendString(CString(platform::FromMultiByte(request, CP_ACP)));
  return 1;
}
