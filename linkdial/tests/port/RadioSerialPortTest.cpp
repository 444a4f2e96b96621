// The radio port on real pseudo-terminals (socat): line settings as stty
// reports them, delivery by synchronous message, writes, the writer thread,
// and opening and closing under load and after failures.
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "RadioSerialPort.h"
#include "platform/Message.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"

namespace {

using platform::testing::PtyPair;
using platform::testing::PumpUntil;

constexpr UINT kDataMessage = WM_USER + 999;

// Reads what the peer end has received, waiting up to timeoutMs for `want` bytes.
std::string ReadPeer(int fd, size_t want, int timeoutMs = 3000) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
  }
  return got;
}

class RadioPort : public ::testing::Test {
 protected:
  // The peer sends the bytes; true once they have been delivered.
  bool PeerSendsUntilReceived(const std::string& bytes) {
    if (write(peer_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
    return PumpUntil([&] { return received_.find(bytes) != std::string::npos; }, 5000);
  }

  void SetUp() override {
    ASSERT_TRUE(pair_.ok()) << pair_.error();
    setenv("SUITE_PORT_COM5", pair_.PortDevice().c_str(), 1);
    peer_ = pair_.OpenPeer();
    ASSERT_GE(peer_, 0);
    port_.SetMessagePar(window_, kDataMessage);
  }
  void TearDown() override {
    port_.ClosePort();
    unsetenv("SUITE_PORT_COM5");
  }

  PtyPair pair_;
  int peer_ = -1;
  std::string received_;
  platform::MessageWindow window_{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == kDataMessage) received_.append(reinterpret_cast<const char*>(w), static_cast<size_t>(l));
    return 0;
  }};
  CRadioSerialPort port_;
};

TEST(RadioPortName, ShortAndLongForms) {
  EXPECT_EQ(CRadioSerialPort::DeviceName(9), CString(u"COM9:"));
  EXPECT_EQ(CRadioSerialPort::DeviceName(10), CString(u"\\\\.\\COM10:"));
}

TEST_F(RadioPort, OpensRaw8N1AtTheChosenRate) {
  ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
  ASSERT_TRUE(platform::testing::HaveProgram("stty")) << "stty (coreutils) is needed";
  int status = 0;
  const std::string out = platform::testing::RunCommand("stty -a -F " + pair_.PortDevice(), &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("speed 38400 baud"), std::string::npos) << out;
  std::string words = " " + out + " ";
  for (char& c : words)
    if (c == '\n' || c == ';') c = ' ';
  for (const char* flag : {"cs8", "-parenb", "-cstopb", "-icanon", "-echo", "-opost", "-ixon", "-crtscts"})
    EXPECT_NE(words.find(std::string(" ") + flag + " "), std::string::npos) << flag << "\n" << out;
  // A second open of an open object touches nothing and succeeds.
  EXPECT_TRUE(port_.OpenPort(5, 9600, 0, 8, 0));
  EXPECT_EQ(port_.m_nBaud, 38400u);
}

TEST_F(RadioPort, DeliversChunksAndWritesExactBytes) {
  ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
  EXPECT_TRUE(PeerSendsUntilReceived("\r\ninto config\r\n"));

  EXPECT_TRUE(port_.WritePort(CString(u"cfg_ch_1 441.00000\r\n")));
  EXPECT_EQ(ReadPeer(peer_, 20), "cfg_ch_1 441.00000\r\n");
  const BYTE raw[] = {0x00, 0xFF, 'x'};
  EXPECT_TRUE(port_.WritePort(raw, 3));
  EXPECT_EQ(ReadPeer(peer_, 3), std::string("\x00\xFFx", 3));

  // The writer thread writes what its thread message names.
  static const char queued[] = "exit config\r\n";
  ASSERT_TRUE(PostThreadMessage(port_.m_dwWriterId, WM_RADIO_WRITE, reinterpret_cast<WPARAM>(queued), 13));
  EXPECT_EQ(ReadPeer(peer_, 13), "exit config\r\n");
}

TEST_F(RadioPort, ClosedObjectRefusesWritesAndClosesHarmlessly) {
  port_.ClosePort();
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_FALSE(port_.WritePort(CString(u"control\r\n")));
}

// The reader may be blocked in its delivery to this very thread: the close
// serves it and still returns promptly; the port then opens again.
TEST_F(RadioPort, CloseDuringFloodReturnsWithinASecondAndReopens) {
  ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    const std::string junk(512, 'z');
    while (flooding) {
      pollfd p{peer_, POLLOUT, 0};
      if (poll(&p, 1, 5) > 0 && write(peer_, junk.data(), junk.size()) < 0) break;
    }
  });
  ASSERT_TRUE(PumpUntil([&] { return received_.size() > 4096; }, 5000));
  const auto start = std::chrono::steady_clock::now();
  port_.ClosePort();
  const auto took = std::chrono::steady_clock::now() - start;
  flooding = false;
  flood.join();
  EXPECT_LT(took, std::chrono::milliseconds(1100));
  EXPECT_FALSE(port_.IsOpen());

  received_.clear();
  tcflush(peer_, TCIOFLUSH);
  ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
  EXPECT_TRUE(PeerSendsUntilReceived("\r\nstart\r\n"));
}

// A delivery the close serves may answer with a write (the dialog sends the
// next queued command on a reply): nothing more goes out on the closing line.
TEST_F(RadioPort, DeliveryServedByTheCloseWritesNothing) {
  ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
  ASSERT_TRUE(PeerSendsUntilReceived("\r\ninto config\r\n"));
  int answers = 0;
  BOOL wrote = FALSE;
  window_.SetHandler([&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == kDataMessage) {
      ++answers;
      wrote |= port_.WritePort(CString(u"cfg_ch_n\r\n"));
    }
    return 0;
  });
  ASSERT_EQ(write(peer_, "\r\nOK\r\n", 6), 6);
  // The reader waits in its delivery to this thread until the close serves it.
  ASSERT_TRUE(platform::WaitForQueue(5000)) << "no delivery";
  port_.ClosePort();
  window_.SetHandler({});
  EXPECT_GE(answers, 1);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(ReadPeer(peer_, 1, 150), "");
}

// Bytes that arrive right after the open, before the reader thread runs, are
// delivered (the answer to a command written at once): the open purged the
// line already, and the reader throws nothing away.
TEST_F(RadioPort, BytesArrivingRightAfterTheOpenAreDelivered) {
  for (int open = 0; open < 100; ++open) {
    received_.clear();
    ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
    ASSERT_EQ(write(peer_, "\r\nOK\r\n", 6), 6);
    ASSERT_TRUE(PumpUntil([&] { return received_ == "\r\nOK\r\n"; }, 5000)) << "open " << open << ": " << received_;
    port_.ClosePort();
  }
}

// termios refuses /dev/null: the set-up fails, the handle is released, and
// the same object opens once the port is mapped to a real line.
TEST_F(RadioPort, FailedSetUpReleasesTheDevice) {
  setenv("SUITE_PORT_COM5", "/dev/null", 1);
  EXPECT_FALSE(port_.OpenPort(5, 38400, 0, 8, 0));
  EXPECT_FALSE(port_.IsOpen());
  setenv("SUITE_PORT_COM5", pair_.PortDevice().c_str(), 1);
  ASSERT_TRUE(port_.OpenPort(5, 38400, 0, 8, 0));
  EXPECT_TRUE(port_.WritePort(CString(u"control\r\n")));
  EXPECT_EQ(ReadPeer(peer_, 9), "control\r\n");
  // A port with no device at all fails at once.
  port_.ClosePort();
  EXPECT_FALSE(port_.OpenPort(17, 38400, 0, 8, 0));
}

}  // namespace
