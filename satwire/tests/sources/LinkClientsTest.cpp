/*
 * Integration tests for the link classes: the socket client, the UDP and serial correction
 * sources, the CE TCP client, the dial-up manager and CNetSocket in server modes. Reports owns a
 * message window. Each link posts reports to it under kSourceMessage, and the window records event
 * kinds, lengths and payload bytes, optionally passing each message on to a source. Peers come
 * from scripted python3 helpers, a pseudo-terminal pair and loopback sockets. PumpUntil runs the
 * message loop until a condition holds or a time limit passes. SUITE_ environment variables set
 * the default route and map serial port names to devices.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Peer.h"
#include "platform/Socket.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "satwire/GPRSDialup.h"
#include "satwire/GPSExtendSource_SerialPort.h"
#include "satwire/GPSExtendSource_UDP.h"
#include "satwire/SocketClient.h"
#include "satwire/TCPClient_CE.h"

using platform::testing::HaveProgram;
using platform::testing::PumpUntil;
using sources_test::ScriptedPeer;
using Clock = std::chrono::steady_clock;

namespace {

// Every link in this file reports through this one message number.
constexpr UINT kSourceMessage = WM_USER + 889;

// Collects the reports of a socket object and hands them to a source.
struct Reports {
  // Each construction sets SUITE_DEFAULT_ROUTE to "0" for the whole process. The GPRSDialup test
  // shows that "1" lets connections succeed.
  explicit Reports(CGPSExtendSource* source = nullptr) : source(source) {
    setenv("SUITE_DEFAULT_ROUTE", "0", 1);
    window = std::make_unique<platform::MessageWindow>([this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m != kSourceMessage) return 0;
      // An event record carries a kind and a length, and for kind 3 WPARAM points at the received
      // bytes. Any other message is raw, with the byte count in LPARAM.
      if (const ExtendSourceEvent* e = ExtendSourceEventFromParam(l)) {
        kinds.push_back(e->kind);
        lengths.push_back(e->length);
        if (e->kind == 3) data.append(reinterpret_cast<const char*>(w), static_cast<size_t>(e->length));
      } else {
        raw.append(reinterpret_cast<const char*>(w), static_cast<size_t>(l));
      }
      // Forwarding after recording lets a source update its state from the same message the test
      // inspects.
      if (this->source) this->source->Process_RevData(w, l);
      return 0;
    });
  }
  HWND hwnd() const { return window->GetSafeHwnd(); }
  // Counts the reports of one kind received so far.
  int Count(int kind) const { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }

  CGPSExtendSource* source;
  std::unique_ptr<platform::MessageWindow> window;
  std::vector<int> kinds, lengths;
  std::string data, raw;
};

// Builds 12 type-3 frames for station 7, with sequence numbers cycling 0 to 7. The encoder script
// in the test data directory turns them into the binary stream. The temporary directory lives
// until the function returns, after the command has read the file.
std::string Type3Stream() {
  std::ostringstream j;
  j << "{\"frames\":[";
  for (int i = 0; i < 12; ++i)
    j << (i ? "," : "") << "{\"type\":3,\"station\":7,\"seq\":" << i % 8 << ",\"xyz\":[123456789,-123456789,987654321]}";
  j << "]}";
  platform::testing::TempDir dir;
  std::ofstream(dir / "in.json") << j.str();
  return platform::testing::RunCommand("python3 " + std::string(TEST_DATA_DIR) + "/rtcm2_encode.py < " +
                                       (dir / "in.json").string());
}

}  // namespace

TEST(SocketClient, HostRulesAndAServerThatClosesAtOnce) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  ScriptedPeer server("tcp", "[{\"close\":true}]");
  Reports r;
  CSocketClient c;
  c.SetHwnd(r.hwnd(), kSourceMessage);
  // An empty host, a host over 255 bytes and an unresolvable name are each refused with 0.
  EXPECT_EQ(c.OpenConnection(CString(), server.port, 1), 0);
  EXPECT_EQ(c.OpenConnection(CString(std::string(300, 'a').c_str()), server.port, 1), 0) << "host over 255 bytes";
  EXPECT_EQ(c.OpenConnection(CString(u"no-such-host.invalid"), server.port, 1), 0);
  ASSERT_EQ(c.OpenConnection(CString(u"localhost"), server.port, 1), 1);
  EXPECT_EQ(c.GetHost(), CString(u"127.0.0.1")) << "a name is stored as its address";
  // The server closes at once, so the first report is kind 1 and the last is kind 5.
  ASSERT_TRUE(PumpUntil([&] { return r.Count(5) == 1; }, 5000));
  ASSERT_GE(r.kinds.size(), 2u);
  EXPECT_EQ(r.kinds[0], 1);
  EXPECT_EQ(r.kinds.back(), 5);
  EXPECT_FALSE(c.IsConnected());
  // After the close, both sending and logging in fail with 0.
  EXPECT_EQ(c.SendString(CString(u"x")), 0);
  EXPECT_EQ(c.LogIn(CString(u"u"), CString(u"p"), CString(u"m"), 0), 0);
  EXPECT_EQ(c.CloseConnection(), 1);
  EXPECT_EQ(c.CloseConnection(), 1) << "closing twice is harmless";
}

TEST(SocketClient, SameHostWhileConnectedAndEmptyText) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  ScriptedPeer server("tcp", "[{\"sleep\":3000}]");
  Reports r;
  CSocketClient c;
  c.SetHwnd(r.hwnd(), kSourceMessage);
  ASSERT_EQ(c.OpenConnection(CString(u"127.0.0.1"), server.port, 1), 1);
  ASSERT_TRUE(PumpUntil([&] { return r.Count(1) == 1; }, 5000));
  // Opening again while connected returns 0 for both the same and a different host. The different
  // host and port are still stored.
  EXPECT_EQ(c.OpenConnection(CString(u"127.0.0.1"), server.port, 1), 0);
  EXPECT_EQ(c.OpenConnection(CString(u"127.0.0.2"), 4000, 1), 0) << "another host while connected";
  EXPECT_EQ(c.GetHost(), CString(u"127.0.0.2"));
  EXPECT_EQ(c.GetPort(), 4000);
  // Empty text is not sent; non-ASCII text with CRLF is.
  EXPECT_EQ(c.SendString(CString()), 0);
  EXPECT_EQ(c.SendString(CString(u"测试\r\n")), 1);
  auto t0 = Clock::now();
  // The server still sleeps for 3 s, yet closing must return quickly and post no kind-5 report.
  c.CloseConnection();
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
  EXPECT_EQ(r.Count(5), 0) << "CloseConnection reports nothing";
}

TEST(SocketClient, CloseConnectionAbortsAPendingConnect) {
  // A listener that never accepts and whose queue is full: connects hang.
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  int len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  // A backlog of 0 plus four non-blocking connects fill the accept queue, so the client's connect
  // stays pending.
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<SOCKET> fillers;
  for (int i = 0; i < 4; ++i) {
    SOCKET f = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long on = 1;
    ioctlsocket(f, FIONBIO, &on);
    connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Reports r;
  CSocketClient c;
  c.SetHwnd(r.hwnd(), kSourceMessage);
  ASSERT_EQ(c.OpenConnection(CString(u"127.0.0.1"), ntohs(a.sin_port), 1), 1);
  // Pumps messages for 300 ms so that a connect that does complete would be reported.
  PumpUntil([] { return false; }, 300);
  // Some network stacks take more connections than the backlog. Then there is no pending connect
  // to abort, and the test skips.
  if (!c.IsConnectPending()) GTEST_SKIP() << "this host completed the connect; nothing to abort";
  auto t0 = Clock::now();
  EXPECT_EQ(c.CloseConnection(), 1);
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(3500));
  EXPECT_FALSE(c.IsConnectPending());
  EXPECT_FALSE(c.IsConnected());
  PumpUntil([] { return false; }, 100);
  // After the abort, neither a kind-1 nor a kind-2 report reaches the window.
  EXPECT_EQ(r.Count(1), 0);
  EXPECT_EQ(r.Count(2), 0) << "an aborted connect is not reported";
  for (SOCKET f : fillers) closesocket(f);
  closesocket(listener);
}

TEST(UdpSource, FirstSendStartsReceivingAndDatagramsArriveWhole) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  std::string hundred(100, 'z');
  // The peer waits for a datagram, replies with 100 bytes, waits again, then replies with 3000
  // bytes.
  ScriptedPeer peer("udp", "[{\"recv\":true},{\"send\":\"" + hundred + "\"},{\"recv\":true},{\"send\":\"" +
                               std::string(3000, 'q') + "\"}]");
  ASSERT_GT(peer.port, 0);
  CGPSExtendSource_UDP src;
  Reports r(&src);
  GPS_Difference_ExtendSource s = src.GetExtendSource();
  // Type 2 selects UDP.
  s.Type = 2;
  s.UDPPar.IP = _T("127.0.0.1");
  s.UDPPar.RemotePort = peer.port;
  src.SetExtendSource(s);
  src.SetMessagePar(r.hwnd(), kSourceMessage);
  EXPECT_EQ(src.SendString(CString(u"x")), 0) << "not connected";
  ASSERT_EQ(src.Start(0), 1);
  // UDP has no handshake, so Start returns already in state 2.
  EXPECT_EQ(src.GetStateNumber(), 2) << "connected at once, synchronously";
  // Receiving starts only with the first datagram sent, and the peer replies only after getting
  // one.
  EXPECT_FALSE(src.GetSocket().IsReceiving());
  EXPECT_EQ(src.SendString(CString()), 0);
  EXPECT_EQ(src.SendString(CString(u"$$$REQ")), 1);
  EXPECT_TRUE(src.GetSocket().IsReceiving());
  // The 100 bytes arrive as one kind-3 report of length 100, and the state becomes 5.
  ASSERT_TRUE(PumpUntil([&] { return r.Count(3) == 1; }, 5000));
  EXPECT_EQ(r.lengths.back(), 100);
  EXPECT_EQ(r.data, hundred);
  EXPECT_EQ(src.GetStateNumber(), 5);
  // A datagram larger than the 2048-byte buffer is a receive failure.
  src.GetSocket().SetLineEnding(0);
  // With line ending 0, SendLine appends one zero byte, so "AB" goes out as 3 bytes, as the peer's
  // record below shows.
  EXPECT_EQ(src.GetSocket().SendLine(CString(u"AB")), 3);
  ASSERT_TRUE(PumpUntil([&] { return r.Count(5) == 1; }, 5000));
  // The 3000-byte reply ends in a kind-5 report and state 7, and the source counts as
  // disconnected.
  EXPECT_EQ(src.GetStateNumber(), 7);
  EXPECT_FALSE(src.IsConnected());
  EXPECT_EQ(r.Count(3), 1) << "the big datagram is not cut and reported";
  std::string seen = peer.Received();
  EXPECT_EQ(seen, std::string("$$$REQ") + std::string("AB\0", 3));
  // The tick reconnects from a fresh socket.
  for (int i = 0; i < 11 + 20; ++i) src.Process_OnTimer();
  EXPECT_EQ(src.GetReconnectAttempts(), 1);
  EXPECT_EQ(src.GetStateNumber(), 2);
  // Creating over an existing socket is refused with 10013.
  EXPECT_FALSE(src.GetSocket().Create(2, 0));
  EXPECT_EQ(src.GetSocket().GetLastError(), 10013);
  src.Stop();
  // Stop sets state 3.
  EXPECT_EQ(src.GetStateNumber(), 3);
}

TEST(SerialSource, CorrectionsFromAPtyDevice) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  platform::testing::PtyPair pty;
  ASSERT_TRUE(pty.ok()) << pty.error();
  // The source opens COM7 by default. Both names point to the pty, so the Bluetooth port 9 below
  // opens the same device.
  setenv("SUITE_PORT_COM7", pty.PortDevice().c_str(), 1);
  setenv("SUITE_PORT_COM9", pty.PortDevice().c_str(), 1);
  CGPSExtendSource_SerialPort src;
  EXPECT_EQ(src.GetState(), CString(u"串口关闭"));
  Reports r(&src);
  src.SetMessagePar(r.hwnd(), kSourceMessage);
  // Opening the port moves the state to 21.
  ASSERT_EQ(src.Start(0), 1);
  EXPECT_EQ(src.GetState(), CString(u"串口打开"));
  int peer = pty.OpenPeer();
  ASSERT_GE(peer, 0);
  std::string rtcm = Type3Stream();
  ASSERT_EQ(write(peer, rtcm.data(), rtcm.size()), static_cast<ssize_t>(rtcm.size()));
  ASSERT_TRUE(PumpUntil([&] { return r.raw.size() >= rtcm.size(); }, 5000));
  // Serial bytes are posted as raw (bytes, count) messages, not event records, and arrive
  // unchanged.
  EXPECT_EQ(r.raw, rtcm) << "the bytes arrive as (bytes, count)";
  // The forwarded bytes set state 13, and the source decodes the base position from the type-3
  // frames. The value 123456789 in the frames becomes X = 1234567.89.
  EXPECT_EQ(src.GetStateNumber(), 13);
  XYZCoord station;
  ASSERT_EQ(src.GetBaseCoordinate(station), 1);
  EXPECT_DOUBLE_EQ(station.X, 1234567.89);
  // A zero WPARAM with a count of 5 is ignored and returns 0.
  EXPECT_EQ(src.Process_RevData(0, 5), 0) << "a null buffer does nothing";
  src.Stop();
  // Stop closes the port and sets state 22.
  EXPECT_EQ(src.GetStateNumber(), 22);
  // The Bluetooth port opens at 57600 whatever the cable's rate.
  GPS_Difference_ExtendSource s = src.GetExtendSource();
  s.CommunicatePar.Type = 1;
  s.CommunicatePar.Bluetooth.Port = 9;
  s.CommunicatePar.SerialPort.Baud = 9600;
  src.SetExtendSource(s);
  ASSERT_EQ(src.Start(0), 1);
  // stty reads back the line speed the source set on the device.
  std::string stty = platform::testing::RunCommand("stty -F " + pty.PortDevice());
  EXPECT_NE(stty.find("speed 57600"), std::string::npos) << stty;
  src.Stop();
  // Removes the mappings so later tests do not see them.
  unsetenv("SUITE_PORT_COM7");
  unsetenv("SUITE_PORT_COM9");
}

TEST(SerialSource, AMissingPortIsRetriedByTheTick) {
  setenv("SUITE_PORT_COM7", "/dev/nonexistent-tty", 1);
  CGPSExtendSource_SerialPort src;
  // The device cannot be opened, so Start returns 0 and the state stays at 22.
  EXPECT_EQ(src.Start(0), 0);
  EXPECT_EQ(src.GetStateNumber(), 22);
  // 31 ticks (11 idle plus 20) give one retry, which also fails.
  for (int i = 0; i < 31; ++i) src.Process_OnTimer();
  EXPECT_EQ(src.GetReconnectAttempts(), 1);
  EXPECT_EQ(src.GetStateNumber(), 22);
  src.Stop();
  unsetenv("SUITE_PORT_COM7");
}

namespace {
// The callbacks are capture-free function pointers, so they reach this record through g_calls. The
// counters are atomic and data is guarded by lock, because the test polls them while sleeping
// instead of pumping messages.
struct Calls {
  std::atomic<int> closes{0}, errors{0}, receives{0}, maxBlock{0};
  std::string data;
  std::mutex lock;
};
// Points at the current test's record and is reset to null at the end of the test.
Calls* g_calls = nullptr;
}  // namespace

TEST(TcpClientCE, CallbacksOfAConnection) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  // The server sleeps 200 ms, sends 3000 bytes, sleeps 300 ms, then closes.
  ScriptedPeer server("tcp", "[{\"sleep\":200},{\"send\":\"" + std::string(3000, 'k') + "\"},{\"sleep\":300},{\"close\":true}]");
  Calls calls;
  g_calls = &calls;
  CTCPClient_CE c;
  c.m_strHost = _T("127.0.0.1");
  c.m_nPort = server.port;
  c.m_pfnOnClose = [](CWnd*) { ++g_calls->closes; };
  c.m_pfnOnError = [](CWnd*, int) { ++g_calls->errors; };
  c.m_pfnOnReceive = [](CWnd*, const char* b, int n) {
    std::lock_guard<std::mutex> g(g_calls->lock);
    g_calls->data.append(b, static_cast<size_t>(n));
    ++g_calls->receives;
    if (n > g_calls->maxBlock) g_calls->maxBlock = n;
  };
  // Opens without a window, then connects; callbacks go through the function pointers set above.
  ASSERT_TRUE(c.Open(nullptr));
  ASSERT_TRUE(c.Connect());
  EXPECT_TRUE(c.SendData("hello", 5));
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (calls.closes == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(calls.closes.load(), 1);
  EXPECT_EQ(calls.errors.load(), 0);
  EXPECT_EQ(calls.data, std::string(3000, 'k'));
  // 3000 bytes in calls of at most 1024 bytes each need at least 3 calls.
  EXPECT_GE(calls.receives.load(), 3);
  EXPECT_LE(calls.maxBlock.load(), 1024);
  c.Close();
  EXPECT_EQ(calls.closes.load(), 1) << "no call-back after Close";

  CTCPClient_CE named;
  named.m_strHost = _T("localhost");
  named.m_nPort = server.port;
  ASSERT_TRUE(named.Open(nullptr));
  // Only dotted addresses connect; the host name is not resolved.
  EXPECT_FALSE(named.Connect()) << "no name lookup";
  named.Close();
  g_calls = nullptr;
}

TEST(GPRSDialup, ConnectionManagerCalls) {
  // "1" lets the connection calls succeed; setting "0" further down makes GPRSConnection fail.
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  CGPRSDialup d;
  EXPECT_EQ(d.GetModemAvailable(), 1);
  GUID g{};
  g.Data1 = 77;
  EXPECT_EQ(d.GetBestConnect(u"", g), 0);
  EXPECT_EQ(g.Data1, 77u) << "an empty address leaves the destination alone";
  CString description;
  // A return of 0 here goes with a filled-in description, so 0 is GetBestConnect's success value.
  EXPECT_EQ(d.GetBestConnect(u"http://www.example.com/", g, &description), 0);
  EXPECT_FALSE(description.IsEmpty());
  EXPECT_EQ(d.GPRSConnection(g, 1000), 1);
  EXPECT_TRUE(d.IsHoldingConnection());
  EXPECT_EQ(d.GPRSConnection(0ul), 1) << "the first connection is released first";
  CArray<std::string, const std::string&> list;
  // One network configuration is listed.
  d.GetAllNetConfiguration(list);
  EXPECT_EQ(list.GetSize(), 1);
  setenv("SUITE_DEFAULT_ROUTE", "0", 1);
  // With the route off, a new connection fails and no connection is held afterwards.
  EXPECT_EQ(d.GPRSConnection(g, 1000), 0);
  EXPECT_FALSE(d.IsHoldingConnection());
  CGPRSDialup never;  // destroying one that never connected releases nothing
}

namespace {
// A listening channel that hands each accepted connection to a second channel.
class Listener : public CNetSocket {
 public:
  // Each accepted socket is attached to the target channel and counted; the test waits on the
  // count.
  explicit Listener(CNetSocket* target) : target_(target) {}
  bool OnAccept(SOCKET accepted) override {
    target_->Attach(accepted);
    ++accepted_;
    return true;
  }
  std::atomic<int> accepted_{0};

 private:
  // Not owned. The served channel is declared before the listener in the test, so it outlives it.
  CNetSocket* target_;
};
}  // namespace

TEST(NetSocket, TcpServerModeAcceptsAndReceives) {
  Reports r;
  CNetSocket served;
  served.SetWindow(r.hwnd(), kSourceMessage);
  Listener listener(&served);
  listener.SetWindow(r.hwnd(), kSourceMessage);
  // Create(1, ...) makes a TCP channel. Port 0 lets the system choose, and GetLocalPort reads the
  // choice back.
  ASSERT_TRUE(listener.Create(1, 0));
  ASSERT_TRUE(listener.Bind(0, 2));
  EXPECT_EQ(listener.GetChannelState(), 4);
  EXPECT_EQ(listener.Send("x", 1), -1) << "a listening socket sends nothing";
  EXPECT_EQ(listener.GetLastError(), 10057);
  CNetSocket client;
  client.SetWindow(r.hwnd(), kSourceMessage);
  ASSERT_TRUE(client.Create(1, 0));
  // A second Connect on a connected channel fails and sets error 10056.
  ASSERT_TRUE(client.Connect(CString(u"127.0.0.1"), listener.GetLocalPort()));
  EXPECT_EQ(client.Connect(CString(u"127.0.0.1"), listener.GetLocalPort()), false);
  EXPECT_EQ(client.GetLastError(), 10056) << "already connected";
  // Waits until the listener has attached the socket and the served channel has reached state 3.
  ASSERT_TRUE(PumpUntil([&] { return listener.accepted_ == 1 && served.GetChannelState() == 3; }, 5000));
  // SendLine appends CRLF, so 5 + 2 = 7 bytes, which the served side reports as kind-3 data.
  EXPECT_EQ(client.SendLine(CString(u"hello")), 7);
  ASSERT_TRUE(PumpUntil([&] { return r.data == "hello\r\n"; }, 5000)) << r.data;
  client.Close();
  // Closing the client makes the served channel post kind 5 and fall to state 0.
  ASSERT_TRUE(PumpUntil([&] { return r.Count(5) >= 1; }, 5000)) << "the served side reports the end";
  EXPECT_EQ(served.GetChannelState(), 0);
  CNetSocket bad;
  // Only types 1 and 2 are used in this file; type 3 is refused with 10022.
  EXPECT_FALSE(bad.Create(3, 0));
  EXPECT_EQ(bad.GetLastError(), 10022);
  // Connect on a channel whose Create failed returns false with 10038.
  EXPECT_FALSE(bad.Connect(CString(u"127.0.0.1"), 80));
  EXPECT_EQ(bad.GetLastError(), 10038);
  ASSERT_TRUE(bad.Create(2, 0));
  // 65536 is outside the 16-bit port range and is refused with 10022.
  EXPECT_FALSE(bad.Connect(CString(u"127.0.0.1"), 65536));
  EXPECT_EQ(bad.GetLastError(), 10022);
  // A null buffer returns -1.
  EXPECT_EQ(bad.Send(nullptr, 3), -1);
}

TEST(NetSocket, UdpServerModeAnswersItsPeer) {
  Reports r;
  CNetSocket server;
  server.SetWindow(r.hwnd(), kSourceMessage);
  ASSERT_TRUE(server.Create(2, 0));
  // A UDP channel bound to a port the system chooses.
  ASSERT_TRUE(server.Bind(0, 0));
  CNetSocket client;
  Reports cr;
  client.SetWindow(cr.hwnd(), kSourceMessage);
  ASSERT_TRUE(client.Create(2, 0));
  ASSERT_TRUE(client.Connect(CString(u"127.0.0.1"), server.GetLocalPort()));
  // SendText adds no line ending, so "ping" is 4 bytes.
  EXPECT_EQ(client.SendText(CString(u"ping")), 4);
  ASSERT_TRUE(PumpUntil([&] { return r.data == "ping"; }, 5000));
  // The server has no fixed peer and replies to the address of the last datagram it received.
  EXPECT_EQ(server.SendText(CString(u"pong")), 4) << "to the sender of the last datagram";
  ASSERT_TRUE(PumpUntil([&] { return cr.data == "pong"; }, 5000));
}
