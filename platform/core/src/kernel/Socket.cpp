// Windows Sockets over BSD sockets: a table of our own SOCKET values, error
// numbers in the Windows range, and a close that wakes blocked callers.
#include "platform/Socket.h"

// This file calls the C library's functions by their own names.
#undef socket
#undef gethostbyname
#undef send
#undef recv
#undef sendto
#undef recvfrom
#undef setsockopt
#undef getsockopt

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Thread.h"

namespace platform {
namespace {

// One BSD socket behind a SOCKET value. The descriptor is closed only when the last shared_ptr is
// released, so a call still holding the object keeps a valid fd after closesocket.
struct SocketObject {
  explicit SocketObject(int f) : fd(f) {}
  ~SocketObject() { ::close(fd); }
  const int fd;
  std::atomic<bool> abortiveClose{false};  // SO_LINGER on with time 0
  // Set by a non-zero SO_RCVTIMEO. FailReceive checks it to report WSAETIMEDOUT.
  std::atomic<bool> receiveTimeout{false};
  // The last SO_LINGER time, reused when SO_DONTLINGER turns lingering back on.
  std::atomic<int> lingerSeconds{0};
  // Set once and never cleared. WsaSend checks it to tell a never-connected socket from a broken
  // one.
  std::atomic<bool> connected{false};  // connect or accept succeeded once
};

// Maps SOCKET values to objects. Lookups, inserts and removals hold the lock; socket calls
// themselves run outside it.
struct SocketTable {
  std::mutex lock;
  std::unordered_map<SOCKET, std::shared_ptr<SocketObject>> sockets;
  // Values start at 0x100 and grow by 4 per socket, independent of the descriptor numbers.
  SOCKET next = 0x100;
};
SocketTable& Table() {
  static auto* t = new SocketTable;
  return *t;
}

// WSAStartup calls minus successful WSACleanup calls. WSACleanup fails with WSANOTINITIALISED when
// this is zero.
std::atomic<int> g_startups{0};

// Maps errno to WSA codes; unlisted values become WSAEINVAL.
int WsaFromErrno(int e) {
  switch (e) {
    case EINTR: return WSAEINTR;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN:
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

// Stores the WSA code as the thread's last error and returns SOCKET_ERROR, so callers can return
// the result directly.
int Fail(int wsaError) {
  SetLastError(static_cast<DWORD>(wsaError));
  return SOCKET_ERROR;
}
int FailErrno() { return Fail(WsaFromErrno(errno)); }

// Copies the shared_ptr under the table lock, so a concurrent closesocket cannot destroy the
// object while the call uses it.
std::shared_ptr<SocketObject> Find(SOCKET s) {
  SocketTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.sockets.find(s);
  if (it == t.sockets.end()) {
    SetLastError(WSAENOTSOCK);
    return nullptr;
  }
  return it->second;
}

SOCKET Insert(int fd) {
  SocketTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  SOCKET s = t.next;
  t.next += 4;
  t.sockets.emplace(s, std::make_shared<SocketObject>(fd));
  return s;
}

// A receive time-out of a blocking socket reads as WSAETIMEDOUT, as on Windows.
int FailReceive(const SocketObject& o) {
  // Applies only to a blocking socket with a receive timeout set. A non-blocking socket's EAGAIN
  // stays WSAEWOULDBLOCK.
  if ((errno == EAGAIN || errno == EWOULDBLOCK) && o.receiveTimeout && !(fcntl(o.fd, F_GETFL) & O_NONBLOCK))
    return Fail(WSAETIMEDOUT);
  return FailErrno();
}

}  // namespace
}  // namespace platform

using platform::Fail;
using platform::FailErrno;
using platform::Find;

// Accepts any requested version and reports 2.2 as the highest. Errors are returned directly
// rather than through the last error.
int WSAStartup(WORD version, LPWSADATA data) {
  if (!data) return WSAEFAULT;
  std::memset(data, 0, sizeof *data);
  data->wVersion = version;
  data->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(data->szDescription, "BSD sockets");
  std::strcpy(data->szSystemStatus, "Running");
  data->iMaxSockets = 0;
  data->iMaxUdpDg = 0;
  ++platform::g_startups;
  return 0;
}

int WSACleanup() {
  if (platform::g_startups.load() <= 0) return Fail(WSANOTINITIALISED);
  --platform::g_startups;
  return 0;
}

int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

int __WSAFDIsSet(SOCKET s, WsaFdSet* set) {
  if (!set) return 0;
  // Scans at most FD_SETSIZE entries, even if fd_count claims more.
  for (unsigned i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

// Removes every copy of s, compacting the array in place.
void WsaFdClear(SOCKET s, WsaFdSet* set) {
  if (!set) return;
  unsigned n = 0;
  for (unsigned i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (set->fd_array[i] != s) set->fd_array[n++] = set->fd_array[i];
  set->fd_count = n;
}

SOCKET WsaSocket(int family, int type, int protocol) {
  // SOCK_CLOEXEC keeps the descriptor from being inherited across exec.
  int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    FailErrno();
    return INVALID_SOCKET;
  }
  return platform::Insert(fd);
}

int closesocket(SOCKET s) {
  std::shared_ptr<platform::SocketObject> o;
  {
    auto& t = platform::Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.sockets.find(s);
    // Removing the entry first makes any later call with this value fail with WSAENOTSOCK.
    if (it == t.sockets.end()) return Fail(WSAENOTSOCK);
    o = std::move(it->second);
    t.sockets.erase(it);
  }
  // Wake whoever is blocked on it in another thread; the descriptor itself is
  // closed when the last such call has returned, so it is never reused under
  // them. An abortive close (linger 0) must not send a FIN first.
  ::shutdown(o->fd, o->abortiveClose ? SHUT_RD : SHUT_RDWR);
  return 0;
}

// Retries on EINTR. A non-blocking connect still in progress is marked connected, although the
// call returns WSAEWOULDBLOCK.
int connect(SOCKET s, const sockaddr* name, int nameLength) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!name || nameLength <= 0) return Fail(WSAEFAULT);
  int r;
  do {
    r = ::connect(o->fd, name, static_cast<socklen_t>(nameLength));
  } while (r < 0 && errno == EINTR);
  if (r == 0 || errno == EINPROGRESS) o->connected = true;
  return r == 0 ? 0 : FailErrno();
}

int bind(SOCKET s, const sockaddr* name, int nameLength) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!name || nameLength <= 0) return Fail(WSAEFAULT);
  return ::bind(o->fd, name, static_cast<socklen_t>(nameLength)) == 0 ? 0 : FailErrno();
}

int listen(SOCKET s, int backlog) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  return ::listen(o->fd, backlog) == 0 ? 0 : FailErrno();
}

SOCKET accept(SOCKET s, sockaddr* address, int* addressLength) {
  auto o = Find(s);
  if (!o) return INVALID_SOCKET;
  // The address length goes in and out only when both pointers are given; a non-positive length is
  // passed as 0.
  socklen_t length = addressLength && *addressLength > 0 ? static_cast<socklen_t>(*addressLength) : 0;
  int fd;
  do {
    fd = ::accept4(o->fd, address && addressLength ? address : nullptr, address && addressLength ? &length : nullptr,
                   SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A listening socket shut down under a blocked accept reports EINVAL.
    FailErrno();
    return INVALID_SOCKET;
  }
  if (addressLength && address) *addressLength = static_cast<int>(length);
  SOCKET result = platform::Insert(fd);
  // Marked connected so that a send on it is never reported as WSAENOTCONN.
  if (auto c = Find(result)) c->connected = true;
  return result;
}

int WsaSend(SOCKET s, const char* buffer, int length, int flags) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (length < 0 || (!buffer && length > 0)) return Fail(WSAEFAULT);
  ssize_t n;
  do {
    // MSG_NOSIGNAL makes a broken connection fail with EPIPE instead of raising SIGPIPE.
    n = ::send(o->fd, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  // Linux says EPIPE for a stream socket that never connected; Windows WSAENOTCONN.
  if (n < 0 && errno == EPIPE && !o->connected) return Fail(WSAENOTCONN);
  return n < 0 ? FailErrno() : static_cast<int>(n);
}

int WsaSendTo(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (length < 0 || (!buffer && length > 0)) return Fail(WSAEFAULT);
  ssize_t n;
  do {
    n = ::sendto(o->fd, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL, to,
                 to ? static_cast<socklen_t>(toLength) : 0);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? FailErrno() : static_cast<int>(n);
}

int WsaRecv(SOCKET s, char* buffer, int length, int flags) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (length < 0 || (!buffer && length > 0)) return Fail(WSAEFAULT);
  ssize_t n;
  do {
    n = ::recv(o->fd, buffer, static_cast<size_t>(length), flags);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? platform::FailReceive(*o) : static_cast<int>(n);
}

int WsaRecvFrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (length < 0 || (!buffer && length > 0)) return Fail(WSAEFAULT);
  socklen_t fl = fromLength && *fromLength > 0 ? static_cast<socklen_t>(*fromLength) : 0;
  ssize_t n;
  do {
    n = ::recvfrom(o->fd, buffer, static_cast<size_t>(length), flags, from && fromLength ? from : nullptr,
                   from && fromLength ? &fl : nullptr);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return platform::FailReceive(*o);
  if (from && fromLength) *fromLength = static_cast<int>(fl);
  return static_cast<int>(n);
}

// Turns the three sets into one poll over the listed sockets plus the thread's stop descriptor,
// then rewrites the sets in place with the ready sockets. Any unknown SOCKET fails the whole call,
// and an empty request fails with WSAEINVAL. The first argument is ignored.
int select(int, WsaFdSet* readSet, WsaFdSet* writeSet, WsaFdSet* exceptSet, const timeval* timeout) {
  struct Entry {
    SOCKET s;
    std::shared_ptr<platform::SocketObject> o;
    short events;
  };
  std::vector<Entry> entries;
  auto add = [&](WsaFdSet* set, short events) -> bool {
    if (!set) return true;
    for (unsigned i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
      auto o = Find(set->fd_array[i]);
      if (!o) return false;
      entries.push_back({set->fd_array[i], o, events});
    }
    return true;
  };
  if (!add(readSet, POLLIN) || !add(writeSet, POLLOUT) || !add(exceptSet, POLLPRI)) return Fail(WSAENOTSOCK);
  if (entries.empty()) return Fail(WSAEINVAL);
  std::vector<pollfd> fds;
  for (const auto& e : entries) fds.push_back({e.o->fd, e.events, 0});
  int stop = platform::StopFd();
  // If StopFd is negative, poll ignores that entry and its revents stays 0.
  fds.push_back({stop, POLLIN, 0});
  int ms = -1;
  if (timeout) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return Fail(WSAEINVAL);
    // Microseconds round up to whole milliseconds; for example, tv_sec 1 and tv_usec 1500 give
    // 1002 ms. The total is capped at INT_MAX.
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    ms = total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
  }
  int r;
  do {
    r = ::poll(fds.data(), fds.size(), ms);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return FailErrno();
  // A stop request ends the call with WSAEINTR and leaves the sets unchanged.
  if (fds.back().revents & POLLIN) return Fail(WSAEINTR);
  if (readSet) readSet->fd_count = 0;
  if (writeSet) writeSet->fd_count = 0;
  if (exceptSet) exceptSet->fd_count = 0;
  int ready = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    short re = fds[i].revents;
    bool hit = false;
    WsaFdSet* set = nullptr;
    // A socket listed in several sets has one entry per set, told apart by the events it asked
    // for.
    if (entries[i].events == POLLIN) {
      // A hang-up or error counts as readable, so the next recv reports end of stream or the
      // error.
      hit = re & (POLLIN | POLLHUP | POLLERR);
      set = readSet;
    } else if (entries[i].events == POLLOUT) {
      // A socket with an error is kept out of the write set; if it was asked for, it shows in the
      // exception set instead.
      hit = (re & POLLOUT) && !(re & POLLERR);
      set = writeSet;
    } else {
      // A failed non-blocking connect shows in the exception set on Windows.
      hit = re & (POLLPRI | POLLERR);
      set = exceptSet;
    }
    if (hit) {
      // Entries come only from non-null sets, and each count was reset above, so no set gets more
      // entries back than it held.
      set->fd_array[set->fd_count++] = entries[i].s;
      ++ready;
    }
  }
  return ready;
}

// Supports FIONBIO, which sets or clears O_NONBLOCK, and FIONREAD. Every other command fails with
// WSAEINVAL.
int ioctlsocket(SOCKET s, long command, u_long* argument) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!argument) return Fail(WSAEFAULT);
  if (command == static_cast<long>(FIONBIO)) {
    int flags = fcntl(o->fd, F_GETFL);
    if (flags < 0) return FailErrno();
    flags = *argument ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(o->fd, F_SETFL, flags) == 0 ? 0 : FailErrno();
  }
  if (command == static_cast<long>(FIONREAD)) {
    int n = 0;
    if (ioctl(o->fd, FIONREAD, &n) != 0) return FailErrno();
    *argument = static_cast<u_long>(n < 0 ? 0 : n);
    return 0;
  }
  return Fail(WSAEINVAL);
}

// Translates options whose Windows form differs (SO_DONTLINGER, SO_LINGER, and 4-byte receive and
// send timeouts); everything else goes to setsockopt unchanged.
int WsaSetSockOpt(SOCKET s, int level, int name, const char* value, int length) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!value || length <= 0) return Fail(WSAEFAULT);
  if (level == SOL_SOCKET && name == SO_DONTLINGER) {
    if (length < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
    int dont = 0;
    std::memcpy(&dont, value, sizeof dont);
    // A non-zero value turns lingering off. Zero turns it on with the saved linger time, which is
    // 0 until SO_LINGER sets one, and that makes the close abortive.
    linger l{dont ? 0 : 1, dont ? 0 : o->lingerSeconds.load()};
    if (::setsockopt(o->fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) return FailErrno();
    o->abortiveClose = l.l_onoff && l.l_linger == 0;
    return 0;
  }
  if (level == SOL_SOCKET && name == SO_LINGER) {
    linger l{};
    // A 4-byte value is read in the Windows layout. A value of at least sizeof(linger) is read in
    // the native layout. Any other length fails with WSAEFAULT.
    if (length == 4) {
      // The Windows record: two unsigned shorts.
      unsigned short w[2];
      std::memcpy(w, value, sizeof w);
      l.l_onoff = w[0];
      l.l_linger = w[1];
    } else if (length >= static_cast<int>(sizeof(linger))) {
      std::memcpy(&l, value, sizeof l);
    } else {
      return Fail(WSAEFAULT);
    }
    if (::setsockopt(o->fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) return FailErrno();
    o->lingerSeconds = l.l_linger;
    o->abortiveClose = l.l_onoff && l.l_linger == 0;
    return 0;
  }
  // A 4-byte timeout in milliseconds becomes a timeval; for example, 2500 gives 2 s and 500000 µs.
  // Any other length falls through to plain setsockopt.
  if (level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO) && length == 4) {
    DWORD ms = 0;
    std::memcpy(&ms, value, sizeof ms);
    timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    if (::setsockopt(o->fd, SOL_SOCKET, name, &tv, sizeof tv) != 0) return FailErrno();
    if (name == SO_RCVTIMEO) o->receiveTimeout = ms != 0;
    return 0;
  }
  return ::setsockopt(o->fd, level, name, value, static_cast<socklen_t>(length)) == 0 ? 0 : FailErrno();
}

int WsaGetSockOpt(SOCKET s, int level, int name, char* value, int* length) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!value || !length || *length <= 0) return Fail(WSAEFAULT);
  // Converts the timeval back to milliseconds in a DWORD.
  if (level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO) && *length == 4) {
    timeval tv{};
    socklen_t l = sizeof tv;
    if (::getsockopt(o->fd, SOL_SOCKET, name, &tv, &l) != 0) return FailErrno();
    DWORD ms = static_cast<DWORD>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
    std::memcpy(value, &ms, sizeof ms);
    return 0;
  }
  socklen_t l = static_cast<socklen_t>(*length);
  if (::getsockopt(o->fd, level, name, value, &l) != 0) return FailErrno();
  *length = static_cast<int>(l);
  // SO_ERROR holds an errno. It is mapped to a WSA code so a caller checking a non-blocking
  // connect sees Windows values.
  if (level == SOL_SOCKET && name == SO_ERROR && l >= sizeof(int)) {
    int e = 0;
    std::memcpy(&e, value, sizeof e);
    if (e) e = platform::WsaFromErrno(e);
    std::memcpy(value, &e, sizeof e);
  }
  return 0;
}

int shutdown(SOCKET s, int how) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  // SD_RECEIVE, SD_SEND and SD_BOTH map to SHUT_RD, SHUT_WR and SHUT_RDWR. Any other value fails
  // with WSAEINVAL.
  int h = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : how == SD_BOTH ? SHUT_RDWR : -1;
  if (h < 0) return Fail(WSAEINVAL);
  return ::shutdown(o->fd, h) == 0 ? 0 : FailErrno();
}

int getpeername(SOCKET s, sockaddr* name, int* nameLength) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!name || !nameLength || *nameLength <= 0) return Fail(WSAEFAULT);
  socklen_t l = static_cast<socklen_t>(*nameLength);
  if (::getpeername(o->fd, name, &l) != 0) return FailErrno();
  *nameLength = static_cast<int>(l);
  return 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLength) {
  auto o = Find(s);
  if (!o) return SOCKET_ERROR;
  if (!name || !nameLength || *nameLength <= 0) return Fail(WSAEFAULT);
  socklen_t l = static_cast<socklen_t>(*nameLength);
  if (::getsockname(o->fd, name, &l) != 0) return FailErrno();
  *nameLength = static_cast<int>(l);
  return 0;
}

// Resolves IPv4 addresses only, through getaddrinfo. Returns a hostent holding just the first
// address and no aliases, with h_name set to the name asked for.
hostent* WsaGetHostByName(const char* name) {
  // One record per thread, valid until the thread's next call, as Winsock's.
  struct Record {
    hostent entry{};
    std::string name;
    in_addr address{};
    char* addressList[2] = {nullptr, nullptr};
    char* aliases[1] = {nullptr};
  };
  thread_local Record record;
  if (!name || !*name) {
    SetLastError(WSAHOST_NOT_FOUND);
    return nullptr;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  int r = getaddrinfo(name, nullptr, &hints, &result);
  if (r != 0 || !result) {
    // EAI_AGAIN, a temporary failure, maps to WSATRY_AGAIN. Every other failure maps to
    // WSAHOST_NOT_FOUND.
    SetLastError(r == EAI_AGAIN ? WSATRY_AGAIN : WSAHOST_NOT_FOUND);
    if (result) freeaddrinfo(result);
    return nullptr;
  }
  record.name = name;
  // The address is copied into the record before freeaddrinfo, because the returned entry must
  // outlive the result list.
  record.address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
  freeaddrinfo(result);
  record.addressList[0] = reinterpret_cast<char*>(&record.address);
  record.addressList[1] = nullptr;
  record.entry.h_name = record.name.data();
  record.entry.h_aliases = record.aliases;
  record.entry.h_addrtype = AF_INET;
  record.entry.h_length = sizeof(in_addr);
  record.entry.h_addr_list = record.addressList;
  return &record.entry;
}
