// Windows Sockets names over BSD sockets. Include it where the code uses
// sockets (as the system's code includes winsock2.h); it is not part of afx.h.
//
// - SOCKET values are the platform's own, never reused: closesocket of a
//   socket already closed fails with WSAENOTSOCK and touches nothing else.
// - closesocket shuts the socket down before it closes it, so a recv, accept
//   or select blocked in another thread returns at once.
// - send never raises SIGPIPE: a peer that has gone gives an error.
// - gethostbyname is a thread-safe resolver (getaddrinfo) that returns the
//   first IPv4 address in a per-thread record.
// - WSAGetLastError gives the Windows numbers (10013 WSAEACCES ... 10061
//   WSAECONNREFUSED) mapped from errno; it is GetLastError, as on Windows.
// - fd_set is the Windows one (a count and an array of sockets), so the
//   FD_ macros and select here work on SOCKETs. Use sin_addr.s_addr.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "platform/Types.h"

using SOCKET = UINT_PTR;
#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

#ifndef SO_DONTLINGER
#define SO_DONTLINGER (static_cast<int>(~SO_LINGER))
#endif

#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_DATA 11004

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR_IN = sockaddr_in*;
using LPSOCKADDR_IN = sockaddr_in*;
using IN_ADDR = in_addr;
using HOSTENT = hostent;
using LPHOSTENT = hostent*;
using TIMEVAL = timeval;
using LINGER = linger;

// The Windows fd_set: up to FD_SETSIZE sockets by value.
#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO
#define FD_SETSIZE 64
struct WsaFdSet {
  unsigned int fd_count;
  SOCKET fd_array[FD_SETSIZE];
};
#define fd_set WsaFdSet

int __WSAFDIsSet(SOCKET s, WsaFdSet* set);
#define FD_ZERO(set) ((set)->fd_count = 0)
#define FD_ISSET(s, set) __WSAFDIsSet(static_cast<SOCKET>(s), (set))
#define FD_SET(s, set)                                                    \
  do {                                                                    \
    if (!__WSAFDIsSet(static_cast<SOCKET>(s), (set)) && (set)->fd_count < FD_SETSIZE) \
      (set)->fd_array[(set)->fd_count++] = static_cast<SOCKET>(s);        \
  } while (0)
#define FD_CLR(s, set) WsaFdClear(static_cast<SOCKET>(s), (set))
void WsaFdClear(SOCKET s, WsaFdSet* set);

int WSAStartup(WORD version, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

// Calls whose buffer or option arguments the C library takes as void* get a
// platform name, so that a call can never fall through to the C library with
// a SOCKET value as a descriptor. The others (connect, bind, listen, accept,
// select, shutdown, ...) are overloads on SOCKET: those names are also
// members of Qt and the standard library and must stay untouched.
#define socket WsaSocket
#define gethostbyname WsaGetHostByName
#define send WsaSend
#define recv WsaRecv
#define sendto WsaSendTo
#define recvfrom WsaRecvFrom
#define setsockopt WsaSetSockOpt
#define getsockopt WsaGetSockOpt

SOCKET WsaSocket(int family, int type, int protocol);
int closesocket(SOCKET s);
int connect(SOCKET s, const sockaddr* name, int nameLength);
int bind(SOCKET s, const sockaddr* name, int nameLength);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* addressLength);
int WsaSend(SOCKET s, const char* buffer, int length, int flags);
int WsaSendTo(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
int WsaRecv(SOCKET s, char* buffer, int length, int flags);
int WsaRecvFrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
// Waits at most the time-out (null: no limit); a stop request of the calling
// thread ends the wait with WSAEINTR.
int select(int nfds, WsaFdSet* readSet, WsaFdSet* writeSet, WsaFdSet* exceptSet, const timeval* timeout);
// FIONBIO and FIONREAD.
int ioctlsocket(SOCKET s, long command, u_long* argument);
// SO_LINGER, SO_DONTLINGER, SO_RCVTIMEO/SO_SNDTIMEO (a DWORD of ms) and the
// plain int options.
int WsaSetSockOpt(SOCKET s, int level, int name, const char* value, int length);
int WsaGetSockOpt(SOCKET s, int level, int name, char* value, int* length);
int shutdown(SOCKET s, int how);
int getpeername(SOCKET s, sockaddr* name, int* nameLength);
int getsockname(SOCKET s, sockaddr* name, int* nameLength);
hostent* WsaGetHostByName(const char* name);
