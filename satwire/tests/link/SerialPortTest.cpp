// The serial port on socat pseudo-terminal pairs, with the test as the peer.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "satwire/CESerialPort.h"

using platform::testing::PtyPair;
using platform::testing::PumpUntil;

namespace {
constexpr UINT kMsg = 1912;

// Reads what the peer end has received until n bytes or the time is up.
std::string PeerRead(int fd, size_t n, int timeoutMs) {
  std::string out;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < n && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t got = read(fd, buf, sizeof(buf));
      if (got > 0) out.append(buf, static_cast<size_t>(got));
    }
  }
  return out;
}

void PeerWrite(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t w = write(fd, s.data() + done, s.size() - done);
    if (w > 0)
      done += static_cast<size_t>(w);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A window on the test thread that keeps every batch it is sent.
struct Receiver {
  std::vector<std::string> batches;
  std::vector<std::chrono::steady_clock::time_point> times;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == kMsg && w && l > 0) {
      batches.emplace_back(reinterpret_cast<const char*>(w), static_cast<size_t>(l));
      times.push_back(std::chrono::steady_clock::now());
    }
    return 0;
  }};
  std::string All() const {
    std::string s;
    for (const auto& b : batches) s += b;
    return s;
  }
};

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    peer = pair.OpenPeer();
    ASSERT_GE(peer, 0);
  }
  void TearDown() override { unsetenv("SUITE_PORT_COM9"); }

  PtyPair pair;
  int peer = -1;
};
}  // namespace

TEST(SerialPortNames, ShortAndLongForms) {
  EXPECT_EQ(CCESerialPort::DeviceName(9), CString(_T("COM9:")));
  EXPECT_EQ(CCESerialPort::DeviceName(10), CString(_T("\\\\.\\COM10:")));
}

TEST(SerialPortNames, LongFormResolvesThroughThePortTable) {
  PtyPair pair;
  ASSERT_TRUE(pair.ok()) << pair.error();
  setenv("SUITE_PORT_COM10", pair.PortDevice().c_str(), 1);
  CCESerialPort port;
  EXPECT_EQ(port.OpenPort(10, 57600, 0, 8, 0), 1);
  EXPECT_EQ(port.GetCOMPar().Port, 10);
  port.ClosePort();
  unsetenv("SUITE_PORT_COM10");
  CCESerialPort missing;
  EXPECT_EQ(missing.OpenPort(11, 57600, 0, 8, 0), 0);  // no table entry
  EXPECT_EQ(missing.IsOpen(), 0);
}

TEST_F(SerialPortTest, BatchesArriveThroughTheWindowMessage) {
  Receiver rx;
  CCESerialPort port;
  port.SetMessagePar(rx.window, kMsg);
  ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
  EXPECT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);  // already open: no reopen
  // Twenty small writes over about a second: the read thread pauses 500 ms
  // after each delivery, so they arrive in a few batches, in order.
  std::string sent;
  for (int i = 0; i < 20; ++i) {
    const std::string chunk = "$GPGGA," + std::to_string(i) + "\r\n";
    PeerWrite(peer, chunk);
    sent += chunk;
    platform::testing::PumpFor(50);
  }
  ASSERT_TRUE(PumpUntil([&] { return rx.All().size() >= sent.size(); }, 5000));
  EXPECT_EQ(rx.All(), sent);
  EXPECT_LE(rx.batches.size(), 5u);
  for (size_t i = 1; i < rx.times.size(); ++i)
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(rx.times[i] - rx.times[i - 1]).count(), 450);
  port.ClosePort();
}

TEST_F(SerialPortTest, LargeWriteArrivesWhole) {
  CCESerialPort port;
  ASSERT_EQ(port.OpenPort(9, 115200, 0, 8, 0), 1);
  std::string block(65536, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  std::string got;
  std::thread reader([&] { got = PeerRead(peer, block.size(), 20000); });
  EXPECT_EQ(port.WritePort(block.data(), static_cast<DWORD>(block.size())), 1);
  reader.join();
  EXPECT_EQ(got.size(), block.size());
  EXPECT_TRUE(got == block);
  EXPECT_EQ(port.IsOpen(), 1);
}

TEST_F(SerialPortTest, TextAndHexWrites) {
  CCESerialPort port;
  EXPECT_EQ(port.WritePort(CString(_T("GETALL"))), 0);  // closed
  ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);

  EXPECT_EQ(port.WritePort(CString(_T(" GETALL "))), 1);
  EXPECT_EQ(PeerRead(peer, 8, 2000), "GETALL\r\n");
  EXPECT_EQ(port.WritePort(CString(_T(" \t\r\n "))), 0);

  // Multibyte text goes out whole, CR LF included.
  const CString name(_T("SET,点名A1"));
  const std::string gbk = name.ToAnsi() + "\r\n";
  EXPECT_EQ(port.WritePort(name), 1);
  EXPECT_EQ(PeerRead(peer, gbk.size(), 2000), gbk);

  struct HexCase {
    const char16_t* text;
    int result;
    std::string bytes;
  };
  std::string pairs130, bytes128;
  for (int i = 0; i < 130; ++i) pairs130 += "5A ";
  bytes128.assign(128, '\x5A');
  const HexCase cases[] = {
      {u"A0 A1 G2 33", 1, "\xA0\xA1"},
      {u"B562", 1, "\xB5\x62"},
      {u"B5 62 06 01", 1, std::string("\xB5\x62\x06\x01", 4)},
      {u"A", 0, ""},
      {u"   ", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(port.SendHexCmdBySpace(CString(c.text)), c.result);
    EXPECT_EQ(PeerRead(peer, c.bytes.size(), c.bytes.empty() ? 100 : 2000), c.bytes);
  }
  EXPECT_EQ(port.SendHexCmdBySpace(CString::FromUtf8(pairs130)), 1);
  EXPECT_EQ(PeerRead(peer, 130, 1000), bytes128);
  EXPECT_EQ(CCESerialPort::ConvertChartoHex('f'), 15);
  EXPECT_EQ(CCESerialPort::ConvertChartoHex('g'), -1);
}

TEST_F(SerialPortTest, SetBaudChangesTheLineButNotTheSettings) {
  ASSERT_TRUE(platform::testing::HaveProgram("stty")) << "stty is missing";
  CCESerialPort port;
  EXPECT_EQ(port.SetBaud(115200), 0);  // closed
  ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
  const std::string cmd = "stty -a -F " + pair.PortDevice();
  EXPECT_NE(platform::testing::RunCommand(cmd).find("speed 57600"), std::string::npos);
  EXPECT_EQ(port.SetBaud(115200), 1);
  EXPECT_NE(platform::testing::RunCommand(cmd).find("speed 115200"), std::string::npos);
  EXPECT_EQ(port.GetCOMPar().Baud, 57600);
  EXPECT_EQ(port.GetCOMPar().Port, 9);
}

TEST_F(SerialPortTest, WatchdogClosesASilentPortAndReopensIt) {
  Receiver rx;
  CCESerialPort port;
  port.SetMessagePar(rx.window, kMsg);
  ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
  EXPECT_EQ(port.Process_OnTimer(), 0);  // auto mode off: nothing
  port.SetAutoMode(1);
  for (int i = 0; i < 29; ++i) port.Process_OnTimer();
  EXPECT_EQ(port.IsOpen(), 1);
  EXPECT_FALSE(port.IsClosePending());
  port.Process_OnTimer();  // the 30th silent tick: the close runs on a thread
  EXPECT_TRUE(port.IsClosePending() || !port.IsOpen());
  // An open asked for while that close runs is refused. A close still
  // pending after the request was pending during it; under load the close
  // may end first, and the request is then taken like any other.
  port.OpenPort_ByThread();
  const bool closing = port.IsClosePending();
  if (closing) {
    EXPECT_FALSE(port.IsOpenPending()) << "an open was taken while the close was pending";
  }
  ASSERT_TRUE(PumpUntil([&] { return !port.IsClosePending() && !port.IsOpenPending(); }, 5000));
  if (!closing && port.IsOpen()) {
    // Taken: silent again, the port is closed by the watchdog once more.
    for (int i = 0; i < 30; ++i) port.Process_OnTimer();
    ASSERT_TRUE(PumpUntil([&] { return !port.IsOpen() && !port.IsClosePending(); }, 5000));
  }
  ASSERT_EQ(port.IsOpen(), 0);
  for (int i = 0; i < 10; ++i) port.Process_OnTimer();
  EXPECT_FALSE(port.IsOpenPending());
  EXPECT_EQ(port.IsOpen(), 0);
  port.Process_OnTimer();  // the 11th tick after the close
  ASSERT_TRUE(PumpUntil([&] { return port.IsOpen() == 1; }, 5000));
  // The reopened port delivers with its fresh threads.
  PeerWrite(peer, "hello");
  EXPECT_TRUE(PumpUntil([&] { return rx.All() == "hello"; }, 3000));
  port.SetAutoMode(0);
}

TEST_F(SerialPortTest, OpenCloseOpenDeliversAgain) {
  Receiver rx;
  CCESerialPort port;
  port.SetMessagePar(rx.window, kMsg);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1) << round;
    const std::string text = "round" + std::to_string(round);
    PeerWrite(peer, text);
    EXPECT_TRUE(PumpUntil([&] { return rx.All().find(text) != std::string::npos; }, 3000)) << round;
    port.ClosePort();
    EXPECT_EQ(port.IsOpen(), 0);
    port.ClosePort();  // closing twice is harmless
  }
  EXPECT_EQ(port.WritePort("x", 1), 0);
  EXPECT_EQ(port.SetDTR(SETDTR), 0);
}

TEST_F(SerialPortTest, CloseFromTheWindowThreadWhileTheReadThreadSends) {
  Receiver rx;
  CCESerialPort port;
  port.SetMessagePar(rx.window, kMsg);
  ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
  PeerWrite(peer, "blocked");
  // Without pumping, the read thread is now waiting in its send to us.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto t0 = std::chrono::steady_clock::now();
  port.ClosePort();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(ms, 2500);
  EXPECT_EQ(port.IsOpen(), 0);
  platform::testing::PumpFor(50);
}

TEST_F(SerialPortTest, DestroyedWithWorkersPending) {
  for (int i = 0; i < 5; ++i) {
    CCESerialPort port;
    port.OpenPort_ByThread();
  }
  {
    CCESerialPort port;
    ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
    port.ClosePort_ByThread();
  }
  CCESerialPort port;
  port.OpenPort_ByThread();
  port.ClosePort();  // cancels or joins the pending open: the port stays closed
  EXPECT_EQ(port.IsOpen(), 0);
}

TEST(SerialPortFailure, AWriteThatCannotCompleteClosesThePort) {
  auto pair = std::make_unique<PtyPair>();
  ASSERT_TRUE(pair->ok()) << pair->error();
  setenv("SUITE_PORT_COM9", pair->PortDevice().c_str(), 1);
  CCESerialPort port;
  ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
  pair.reset();  // the line goes away under the open port
  std::string block(4096, 'x');
  EXPECT_EQ(port.WritePort(block.data(), static_cast<DWORD>(block.size())), 0);
  EXPECT_EQ(port.IsOpen(), 0);
  EXPECT_EQ(port.WritePort("x", 1), 0);
  unsetenv("SUITE_PORT_COM9");
}

namespace satwire_testing {
extern std::atomic<void (*)()> g_WriteLockWait;
}

// A write that looked at the port while it was open and then waited for it
// while the watchdog closed and reopened it was meant for the old line: it is
// refused, and the reopened port carries only what was written after the
// reopen.
TEST_F(SerialPortTest, AWriteThatWaitedThroughACloseAndReopenIsNotWritten) {
  struct Case {
    const char* name;
    bool byWorker;  // closed by the watchdog's worker instead of the owner
  };
  for (const Case& c : {Case{"owner", false}, Case{"worker", true}}) {
    SCOPED_TRACE(c.name);
    CCESerialPort port;
    ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
    static std::promise<void>* looked;
    static std::shared_future<void>* reopened;
    std::promise<void> lookedP, reopenedP;
    std::shared_future<void> reopenedF = reopenedP.get_future().share();
    looked = &lookedP;
    reopened = &reopenedF;
    satwire_testing::g_WriteLockWait = [] {
      satwire_testing::g_WriteLockWait = nullptr;  // only the first write waits
      looked->set_value();
      reopened->wait();
    };
    int oldResult = -1;
    std::thread writer([&] { oldResult = port.WritePort("OLD\r\n", 5); });
    lookedP.get_future().wait();
    if (c.byWorker) {
      port.ClosePort_ByThread();
      ASSERT_TRUE(PumpUntil([&] { return !port.IsOpen() && !port.IsClosePending(); }, 10000));
    } else {
      port.ClosePort();
    }
    ASSERT_EQ(port.OpenPort(9, 57600, 0, 8, 0), 1);
    reopenedP.set_value();
    writer.join();
    EXPECT_EQ(oldResult, 0);
    const std::string fresh = std::string("NEW-") + c.name + "\r\n";
    ASSERT_EQ(port.WritePort(fresh.data(), static_cast<DWORD>(fresh.size())), 1);
    EXPECT_EQ(PeerRead(peer, fresh.size(), 10000), fresh);
    port.ClosePort();
  }
}

// What was written before a close reaches the peer whole, whether the port
// is closed here or on its worker: the receiver's last command (a power-off)
// must not be cut off by the close. Several rounds, each closed at once.
TEST_F(SerialPortTest, WhatWasWrittenBeforeACloseReachesThePeer) {
  CCESerialPort port;
  std::string sent;
  for (int round = 0; round < 6; ++round) {
    ASSERT_EQ(port.OpenPort(9, 115200, 0, 8, 0), 1) << round;
    const std::string text = "SET,DEVICE.POWEROFF," + std::to_string(round) + "\r\n";
    EXPECT_EQ(port.WritePort(text.data(), static_cast<DWORD>(text.size())), 1);
    EXPECT_EQ(port.WritePort(text.data(), static_cast<DWORD>(text.size())), 1);
    sent += text + text;
    if (round % 2)
      port.ClosePort_ByThread();
    else
      port.ClosePort();
    ASSERT_TRUE(PumpUntil([&] { return port.IsOpen() == 0 && !port.IsClosePending(); }, 5000)) << round;
  }
  EXPECT_EQ(PeerRead(peer, sent.size(), 10000), sent);
}
