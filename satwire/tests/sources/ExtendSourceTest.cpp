/*
 * Tests the timer-driven state machine of the correction-source base class through FakeSource,
 * which replaces the link calls with counters and flags. Each test calls Process_OnTimer by hand
 * and reads back the state number and its text. The cases cover the reconnect back-off, periodic
 * GGA sending, event records passed through Process_RevData, and the default settings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "satwire/GPSExtendSource.h"

namespace {

// A source whose connection the test controls.
class FakeSource : public CGPSExtendSource {
 public:
  // IsConnected reports the test's flag. SendString records each text and claims success.
  // OpenConnect counts attempts and always fails, so the base class keeps retrying.
  int IsConnected() override { return connected; }
  int SendString(CString text) override {
    sent.push_back(text);
    return 1;
  }
  int OpenConnect() override {
    ++attempts;
    return 0;
  }
  int Process_RevData(UINT_PTR w, LPARAM l) override { return HandleNetworkEvent(w, l); }
  // These two setters write protected members directly, so a case can start from any state or
  // attempt count.
  void SetState(int s) { m_nState = s; }
  void SetAttempts(int n) { m_nReconnectCount = n; }
  int connected = 0;
  int attempts = 0;
  std::vector<CString> sent;
};

}  // namespace

TEST(ExtendSource, StateTexts) {
  FakeSource s;
  // A new source starts in state 4, the connect-failure state.
  EXPECT_EQ(s.GetStateNumber(), 4);
  EXPECT_EQ(s.GetState(), CString(u"连接失败"));
  // States with no text (0, 17, 23, -1) read as an empty string.
  struct Case {
    int state;
    const char16_t* text;
  } cases[] = {{1, u"正在连接"}, {2, u"连接成功"}, {3, u"断开连接"},     {5, u"接收数据"},   {6, u"发送数据"},
               {7, u"连接被断开"}, {8, u"登录成功"}, {9, u"密码错误"}, {10, u"获取源列表开始"}, {11, u"获取源列表结束"},
               {14, u"发生错误"}, {21, u"串口打开"}, {22, u"串口关闭"}, {13, u"传输数据-RTCM0"}, {0, u""},
               {17, u""},        {23, u""},        {-1, u""}};
  for (const auto& c : cases) {
    s.SetState(c.state);
    EXPECT_EQ(s.GetState(), CString(c.text)) << c.state;
  }
}

TEST(ExtendSource, BackOffIsClampedAndNeverOverflows) {
  FakeSource s;
  // The interval in ticks for attempt counts 0 to 8 is 20 for counts up to 2, then 20·2^(n−2),
  // capped at 600. For example, n=6 gives 320, and n=7 would give 640 but is clamped.
  int expected[] = {20, 20, 20, 40, 80, 160, 320, 600, 600};
  for (int n = 0; n < 9; ++n) {
    s.SetAttempts(n);
    EXPECT_EQ(s.GetReConnectInterval(), expected[n]) << n;
  }
  // Counts this large would overflow a plain doubling, yet the result still stays at the cap.
  for (int n : {28, 29, 30, 31, 40, 1000, 100000}) {
    s.SetAttempts(n);
    EXPECT_EQ(s.GetReConnectInterval(), 600) << n;
  }
}

TEST(ExtendSource, TickWaitsElevenIdleTicksThenTheInterval) {
  FakeSource s;
  // Start(1) defers the connect: the state stays 1 and nothing is attempted yet.
  s.Start(1);
  EXPECT_EQ(s.GetStateNumber(), 1);
  for (int i = 0; i < 10; ++i) s.Process_OnTimer();
  EXPECT_EQ(s.GetStateNumber(), 1);
  s.Process_OnTimer();  // the 11th idle tick
  // The 11th idle tick enters state 12 and shows a countdown starting at the interval, 20.
  EXPECT_EQ(s.GetStateNumber(), 12);
  EXPECT_EQ(s.GetState(), CString(u"重新连接(20)"));
  for (int i = 0; i < 5; ++i) s.Process_OnTimer();
  EXPECT_EQ(s.GetState(), CString(u"重新连接(15)"));
  for (int i = 0; i < 15; ++i) s.Process_OnTimer();
  // 11 idle ticks plus a 20-tick countdown make 31.
  EXPECT_EQ(s.attempts, 1) << "the first attempt 31 ticks after a deferred start";
  EXPECT_EQ(s.GetStateNumber(), 1);
  // Attempts keep failing: intervals 20, 20, 40, 80 ...
  int ticks = 0;
  while (s.attempts < 4 && ticks < 1000) {
    s.Process_OnTimer();
    ++ticks;
  }
  // Each failed attempt is followed by 11 idle ticks and then the interval for the new count: 20
  // after attempts 1 and 2, and 40 after attempt 3.
  EXPECT_EQ(ticks, 11 + 20 + 11 + 20 + 11 + 40);
  s.Stop();
  // Once stopped, the tick makes no further attempt.
  s.Process_OnTimer();
  EXPECT_EQ(s.attempts, 4);
}

TEST(ExtendSource, GGAEveryFifteenTicksWhileConnectedNotInMountPointMode) {
  FakeSource s;
  s.SetGGA(CString(u"$GPGGA,1*00\r\n"));
  s.Start(1);
  s.connected = 1;
  // While connected, one GGA goes out every 15 ticks, so 45 ticks give 3.
  for (int i = 0; i < 45; ++i) s.Process_OnTimer();
  EXPECT_EQ(s.sent.size(), 3u);
  // Mount-point mode blocks both the timed sends and a direct SendGGA. SendGGA also returns 0 when
  // not connected.
  s.SetMountPointMode(1);
  for (int i = 0; i < 30; ++i) s.Process_OnTimer();
  EXPECT_EQ(s.sent.size(), 3u);
  EXPECT_EQ(s.SendGGA(), 0);
  s.SetMountPointMode(0);
  s.connected = 0;
  EXPECT_EQ(s.SendGGA(), 0);
}

TEST(ExtendSource, EventsSetTheStateAndTheTwoFormsNeverMix) {
  FakeSource s;
  ExtendSourceEvent e{9, 0};
  // The record's address is packed into LPARAM. Kind 9 sets state 9, kind 5 sets state 7 and kind
  // 6 sets state 14.
  EXPECT_EQ(s.Process_RevData(0, MakeExtendSourceEventParam(&e)), 1);
  EXPECT_EQ(s.GetStateNumber(), 9);
  e = {5, 0};
  s.Process_RevData(0, MakeExtendSourceEventParam(&e));
  EXPECT_EQ(s.GetStateNumber(), 7);
  e = {6, 0};
  s.Process_RevData(0, MakeExtendSourceEventParam(&e));
  EXPECT_EQ(s.GetStateNumber(), 14);
  // A raw (bytes, count) message is not read as an event record.
  char bytes[4] = {1, 2, 3, 4};
  // A positive count in LPARAM marks raw bytes, so the message is not read as an event and the
  // state is kept.
  EXPECT_EQ(s.Process_RevData(reinterpret_cast<UINT_PTR>(bytes), 4), 0);
  EXPECT_EQ(s.GetStateNumber(), 14);
  EXPECT_EQ(ExtendSourceEventFromParam(4), nullptr);
  EXPECT_EQ(ExtendSourceEventFromParam(MakeExtendSourceEventParam(&e)), &e);
  // The event form is a negative LPARAM, which is how ExtendSourceEventFromParam tells the two
  // forms apart.
  EXPECT_LT(MakeExtendSourceEventParam(&e), 0);
  XYZCoord xyz{1, 2, 3};
  // The base class has no base coordinate: it returns 0 and leaves the argument untouched.
  EXPECT_EQ(s.GetBaseCoordinate(xyz), 0);
  EXPECT_EQ(xyz.X, 1.0);
}

TEST(ExtendSource, DefaultsOfTheSettings) {
  FakeSource s;
  GPS_Difference_ExtendSource d = s.GetExtendSource();
  EXPECT_EQ(d.Type, 0);
  EXPECT_EQ(d.NtripPar.TCPPar.Port, 2012);
  EXPECT_TRUE(d.NtripPar.MountPoint.IsEmpty());
  EXPECT_EQ(d.UDPPar.RemotePort, 8000);
  EXPECT_EQ(d.UDPPar.LocalPort, 10000);
  EXPECT_EQ(d.CommunicatePar.Type, 0);
  EXPECT_EQ(d.CommunicatePar.SerialPort.Port, 7);
  EXPECT_EQ(d.CommunicatePar.SerialPort.Baud, 57600);
  EXPECT_EQ(d.CommunicatePar.Bluetooth.Port, 0);
}
