/*
 * Exercises the platform's Winsock-style socket layer over loopback: TCP and UDP round trips,
 * non-blocking reads and select, closing a socket while another thread is blocked on it, error
 * codes for bad arguments and for refused or repeated connects, and the host resolver. The Sockets
 * fixture brackets every test with WSAStartup and WSACleanup. Its Listen helper gives a bound
 * listener on a port picked by the system, and Connect gives a client connected to that listener.
 * A test then calls accept itself to get the server end of the connection.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/afx.h"
#include "platform/Socket.h"

using Clock = std::chrono::steady_clock;

namespace {

class Sockets : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    // A fatal failure in SetUp skips the test body, so no socket call runs before the layer has
    // started.
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { WSACleanup(); }

  // A listening TCP socket on 127.0.0.1 and a free port.
  SOCKET Listen(sockaddr_in& addr) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET);
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr("127.0.0.1");
    // Port 0 lets bind pick a free port, and getsockname then writes the chosen port back into
    // addr so callers can connect to it.
    addr.sin_port = 0;
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    int len = sizeof addr;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    // A backlog of 4 is ample, since each test connects at most one client to a listener.
    EXPECT_EQ(listen(s, 4), 0);
    return s;
  }
  SOCKET Connect(const sockaddr_in& addr) {
    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Against a listening loopback socket the connect is expected to complete before accept is
    // ever called. On failure the error code is printed.
    EXPECT_EQ(connect(c, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << WSAGetLastError();
    return c;
  }
};

}  // namespace

TEST_F(Sockets, TcpRoundTripOnLoopback) {
  sockaddr_in addr;
  SOCKET server = Listen(addr);
  SOCKET client = Connect(addr);
  sockaddr_in peer{};
  int peerLen = sizeof peer;
  // accept fills peer with the client's address. The returned length must be the full sockaddr_in
  // size.
  SOCKET conn = accept(server, reinterpret_cast<sockaddr*>(&peer), &peerLen);
  ASSERT_NE(conn, INVALID_SOCKET);
  EXPECT_EQ(peerLen, static_cast<int>(sizeof peer));
  EXPECT_STREQ(inet_ntoa(peer.sin_addr), "127.0.0.1");

  const char request[] = "GET / HTTP/1.0\r\n\r\n";
  // strlen leaves out the terminator, so only the visible request bytes are sent. A single recv on
  // loopback is expected to return all of them.
  ASSERT_EQ(send(client, request, static_cast<int>(strlen(request)), 0), static_cast<int>(strlen(request)));
  char buf[1024];
  int n = recv(conn, buf, sizeof buf, 0);
  ASSERT_EQ(n, static_cast<int>(strlen(request)));
  EXPECT_EQ(std::string(buf, n), request);
  // 12 is the length of the reply text without its terminator.
  ASSERT_EQ(send(conn, "ICY 200 OK\r\n", 12, 0), 12);
  n = recv(client, buf, sizeof buf, 0);
  EXPECT_EQ(std::string(buf, n), "ICY 200 OK\r\n");

  // Non-blocking: nothing queued reads as WSAEWOULDBLOCK; FIONREAD counts.
  u_long on = 1;
  // A nonzero value with FIONBIO makes the client non-blocking, so a recv with nothing queued
  // fails at once instead of waiting.
  ASSERT_EQ(ioctlsocket(client, FIONBIO, &on), 0);
  EXPECT_EQ(recv(client, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  // The result of this send is not checked. The select below waits up to 1 second for the bytes to
  // arrive, so FIONREAD then sees all 3 of them.
  send(conn, "abc", 3, 0);
  fd_set rs;
  FD_ZERO(&rs);
  FD_SET(client, &rs);
  timeval tv{1, 0};
  // The first argument of select is ignored in the Winsock form. The return value counts ready
  // sockets, which is 1 here.
  ASSERT_EQ(select(0, &rs, nullptr, nullptr, &tv), 1);
  EXPECT_TRUE(FD_ISSET(client, &rs));
  u_long queued = 0;
  ASSERT_EQ(ioctlsocket(client, FIONREAD, &queued), 0);
  EXPECT_EQ(queued, 3u);

  // Orderly close from the peer reads as 0.
  EXPECT_EQ(closesocket(conn), 0);
  // This recv drains the 3 queued bytes, so the next readable state can only mean end of stream.
  recv(client, buf, sizeof buf, 0);
  FD_ZERO(&rs);
  FD_SET(client, &rs);
  ASSERT_EQ(select(0, &rs, nullptr, nullptr, &tv), 1);
  EXPECT_EQ(recv(client, buf, sizeof buf, 0), 0);
  EXPECT_EQ(closesocket(client), 0);
  EXPECT_EQ(closesocket(server), 0);
}

TEST_F(Sockets, UdpRoundTripOnLoopback) {
  SOCKET a = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  SOCKET b = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = inet_addr("127.0.0.1");
  // Leaving the port at zero makes bind choose one, and getsockname reports it so that b can
  // address a.
  ASSERT_EQ(bind(a, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  int len = sizeof addr;
  getsockname(a, reinterpret_cast<sockaddr*>(&addr), &len);
  const char frame[] = "$$$frame";
  // 8 is the length of the frame without its terminator.
  ASSERT_EQ(sendto(b, frame, 8, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 8);
  char buf[64];
  sockaddr_in from{};
  int fromLen = sizeof from;
  DWORD ms = 2000;
  // The 2-second receive time-out keeps a lost datagram from hanging the test.
  ASSERT_EQ(setsockopt(a, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms), 0);
  int n = recvfrom(a, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
  ASSERT_EQ(n, 8);
  EXPECT_EQ(std::string(buf, n), frame);
  // Replying to 'from' checks that recvfrom reported the address b was implicitly bound to when it
  // sent.
  ASSERT_EQ(sendto(a, "ok", 2, 0, reinterpret_cast<sockaddr*>(&from), fromLen), 2);
  n = recvfrom(b, buf, sizeof buf, 0, nullptr, nullptr);
  EXPECT_EQ(std::string(buf, n), "ok");
  // A receive time-out reads as WSAETIMEDOUT.
  ms = 100;
  // Nothing is queued on a any more, so the 100 ms limit runs out.
  setsockopt(a, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
  EXPECT_EQ(recv(a, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
  closesocket(a);
  closesocket(b);
}

TEST_F(Sockets, CloseWakesARecvBlockedInAnotherThread) {
  // The same close-while-blocked check runs once on a connected TCP socket and once on a bound UDP
  // socket.
  for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
    SOCKET s;
    SOCKET server = INVALID_SOCKET, conn = INVALID_SOCKET;
    if (type == SOCK_STREAM) {
      sockaddr_in addr;
      server = Listen(addr);
      s = Connect(addr);
      // The accepted end stays open, so the client's recv blocks instead of seeing end of stream.
      conn = accept(server, nullptr, nullptr);
    } else {
      s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = inet_addr("127.0.0.1");
      // The UDP socket is bound but nothing sends to it, so its recv can end only through the
      // close.
      bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    std::atomic<bool> returned{false};
    int result = 99;
    std::thread reader([&] {
      char buf[1024];
      result = recv(s, buf, sizeof buf, 0);
      returned = true;
    });
    // The 50 ms pause lets the reader get into recv before the close. returned still being false
    // shows that it is blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    auto t0 = Clock::now();
    EXPECT_EQ(closesocket(s), 0);
    reader.join();
    // Staying under 500 ms shows that the close woke the reader rather than some time-out. The
    // result may be 0 or SOCKET_ERROR.
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
    EXPECT_LE(result, 0);
    // The handle is gone: a second close is refused, nothing else is touched.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    if (conn != INVALID_SOCKET) closesocket(conn);
    if (server != INVALID_SOCKET) closesocket(server);
  }
}

TEST_F(Sockets, CloseWakesABlockedAcceptAndSelect) {
  sockaddr_in addr;
  SOCKET server = Listen(addr);
  std::atomic<bool> returned{false};
  // With a null time-out, select blocks until the listener is readable or closed. Closing it must
  // wake both the select and the accept after it, or the join below hangs.
  std::thread acceptor([&] {
    fd_set rs;
    FD_ZERO(&rs);
    FD_SET(server, &rs);
    select(0, &rs, nullptr, nullptr, nullptr);
    accept(server, nullptr, nullptr);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  closesocket(server);
  acceptor.join();
  EXPECT_TRUE(returned);
}

TEST_F(Sockets, ConnectToAClosedPortGives10061) {
  sockaddr_in addr;
  SOCKET server = Listen(addr);
  closesocket(server);  // the port is free and nobody listens
  SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Nothing listens on the port that was just freed, so connect fails straight away with a raw
  // error number.
  EXPECT_EQ(connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), 10061);
  closesocket(c);
}

TEST_F(Sockets, SendToAPeerThatClosedGivesAnErrorNotSigpipe) {
  // A SIGPIPE would kill the test program: that is the check.
  sockaddr_in addr;
  SOCKET server = Listen(addr);
  SOCKET client = Connect(addr);
  SOCKET conn = accept(server, nullptr, nullptr);
  // Closing the accepted end makes the peer reject further data. The first sends may still succeed
  // into buffers before the reset comes back.
  closesocket(conn);
  std::string block(65536, 'x');
  int r = 0;
  // Up to 100 blocks of 64 KiB with 5 ms pauses give the reset time to arrive. The loop stops at
  // the first SOCKET_ERROR.
  for (int i = 0; i < 100 && r != SOCKET_ERROR; ++i) {
    r = send(client, block.data(), static_cast<int>(block.size()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(r, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  closesocket(client);
  closesocket(server);
}

TEST_F(Sockets, LingerOptionsAndBadArguments) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  BOOL dont = TRUE;
  // SO_DONTLINGER set to TRUE and SO_LINGER with {0, 0} both turn lingering off, so getsockopt
  // must then report l_onoff 0.
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&dont), sizeof dont), 0);
  linger l{0, 0};
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
  linger back{};
  int len = sizeof back;
  EXPECT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&back), &len), 0);
  EXPECT_EQ(back.l_onoff, 0);
  // A null option buffer is refused with WSAEFAULT instead of being read.
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, nullptr, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
  // A socket that was never connected cannot send.
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
  closesocket(s);
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  // 12345 is a value no socket call in this test returned. recv rejects it with a raw error
  // number.
  EXPECT_EQ(recv(static_cast<SOCKET>(12345), nullptr, 0, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), 10038);
  SOCKET u = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(u, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // Binding a socket that is already bound fails with WSAEINVAL.
  EXPECT_EQ(bind(u, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  closesocket(u);
}

TEST_F(Sockets, ResolverGivesTheFirstIPv4Address) {
  hostent* h = gethostbyname("localhost");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->h_addr_list[0], nullptr);
  in_addr a;
  // h_addr_list entries are raw address bytes. memcpy copies them out without assuming the entry
  // is aligned as an in_addr.
  std::memcpy(&a, h->h_addr_list[0], sizeof a);
  EXPECT_STREQ(inet_ntoa(a), "127.0.0.1");
  // The .invalid top-level name is reserved and never resolves.
  EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
  // inet_addr returns the address in network byte order, so it is compared with the htonl of a
  // host-order constant.
  EXPECT_EQ(inet_addr("192.168.1.20"), htonl(0xC0A80114));
  // A host name is not dotted-decimal text, so inet_addr gives INADDR_NONE instead of resolving
  // it.
  EXPECT_EQ(inet_addr("caster.example"), INADDR_NONE);
}

TEST_F(Sockets, ConnectingTwiceGives10056) {
  sockaddr_in addr;
  SOCKET server = Listen(addr);
  SOCKET client = Connect(addr);
  // Connecting a socket that is already connected is refused, and the error is checked as a raw
  // number.
  EXPECT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), 10056);
  closesocket(client);
  closesocket(server);
}
