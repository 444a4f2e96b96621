/*
 * Drives the platform's serial-port emulation, meaning CreateFile on COMn names plus the Comm*
 * calls, ReadFile and WriteFile, against a pseudo-terminal pair. The fixture writes a port table
 * into a fresh device root that maps COM3 to the pty's port device; Open keeps the handle it
 * returns so that TearDown can close it. The test's side of the line is the pty's other end,
 * reached through OpenPeer (or, in one test, a master the test opens itself): bytes written there
 * arrive as port input, and port output can be read there. The tests check name resolution and
 * exclusive opens, read and write time-outs, line settings as stty reads them, release of pending
 * waits, purges, and refused modem-line functions.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/afx.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"

using platform::testing::PtyPair;
using platform::testing::TempDir;
using Clock = std::chrono::steady_clock;

namespace {

// A device root with a port table that maps COM3 to the pty under test.
class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok()) << pty_.error();
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    // The table holds a comment line, a COM1 entry pointing at a device that does not exist, and a
    // COM3 entry written in lower case with spaces round the '='. The parser must therefore skip
    // comments, trim spaces and match port names regardless of case.
    std::ofstream(root_ / "ports.cfg") << "# port table\nCOM1=/dev/nonexistent-tty\n com3 = " << pty_.PortDevice()
                                       << "\n";
    // A leftover SUITE_PORT_COM3 would take precedence over the table, as
    // EnvironmentOverridesTheTable shows for COM12.
    unsetenv("SUITE_PORT_COM3");
  }
  void TearDown() override {
    // Only a handle that is still open is closed; tests that close the port themselves reset port_
    // to INVALID_HANDLE_VALUE.
    if (port_ != INVALID_HANDLE_VALUE && port_) CloseHandle(port_);
  }
  HANDLE Open(const char16_t* name = u"COM3:") {
    port_ = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return port_;
  }
  void ReadAtOnce() {
    // An interval of MAXDWORD with zero total read times makes ReadFile return at once with
    // whatever is queued, possibly nothing. Writes may take up to 10 ms per byte plus 1000 ms.
    COMMTIMEOUTS t{MAXDWORD, 0, 0, 10, 1000};
    ASSERT_TRUE(SetCommTimeouts(port_, &t));
  }
  // Polls the peer in 50 ms slices until want bytes have arrived or timeoutMs has passed. It
  // returns what it has, which can be short.
  std::string PeerRead(size_t want, int timeoutMs) {
    int fd = pty_.OpenPeer();
    std::string got;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<char> buf(65536);
    while (got.size() < want && Clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        ssize_t n = read(fd, buf.data(), buf.size());
        if (n > 0) got.append(buf.data(), static_cast<size_t>(n));
      }
    }
    return got;
  }

  PtyPair pty_;
  TempDir root_;
  HANDLE port_ = INVALID_HANDLE_VALUE;
};

}  // namespace

TEST_F(SerialTest, PortTableMapsCom3ToThePty) {
  EXPECT_EQ(platform::SerialPortDevice(3), pty_.PortDevice());
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  // The long form names the same port, so while COM3 is open this second open must be refused.
  HANDLE again = CreateFile(u"\\\\.\\COM3:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(again, INVALID_HANDLE_VALUE) << "ports open exclusively";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(port_);
  port_ = INVALID_HANDLE_VALUE;
  // Closed: the long form opens it now.
  ASSERT_NE(Open(u"\\\\.\\COM3:"), INVALID_HANDLE_VALUE);
}

TEST_F(SerialTest, EnvironmentOverridesTheTable) {
  setenv("SUITE_PORT_COM12", pty_.PortDevice().c_str(), 1);
  EXPECT_NE(Open(u"\\\\.\\COM12:"), INVALID_HANDLE_VALUE);
  unsetenv("SUITE_PORT_COM12");
}

TEST_F(SerialTest, MissingPortsFailCleanly) {
  struct Case {
    const char16_t* name;
  } cases[] = {{u"COM1:"}, {u"COM9:"}, {u"\\\\.\\COM10:"}};
  for (const auto& c : cases) {
    HANDLE h = CreateFile(c.name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

TEST_F(SerialTest, PeerBytesArriveThroughWaitClearRead) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  ReadAtOnce();
  ASSERT_TRUE(SetCommMask(port_, EV_RXCHAR));
  int peer = pty_.OpenPeer();
  ASSERT_GE(peer, 0);
  std::string sent = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  std::thread writer([&] {
    // The delay makes it likely that WaitCommEvent is already blocking before any byte arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(write(peer, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  });
  std::string got;
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (got.size() < sent.size() && Clock::now() < deadline) {
    DWORD ev = 0;
    ASSERT_TRUE(WaitCommEvent(port_, &ev, nullptr));
    if (!(ev & EV_RXCHAR)) continue;
    DWORD errors = 0;
    COMSTAT stat{};
    // ClearCommError reports how many bytes are queued, and the read then asks for exactly that
    // many. With ReadAtOnce the read cannot block. The loop ends once every byte has arrived or
    // after 5 s.
    ASSERT_TRUE(ClearCommError(port_, &errors, &stat));
    if (stat.cbInQue == 0) continue;
    std::vector<char> buf(stat.cbInQue + 2);
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(port_, buf.data(), stat.cbInQue, &n, nullptr));
    got.append(buf.data(), n);
  }
  writer.join();
  EXPECT_EQ(got, sent);
}

TEST_F(SerialTest, WriteOf64KiBArrivesWhole) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  // No per-byte write time; the whole write may take up to 10 s.
  COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 10000};
  ASSERT_TRUE(SetCommTimeouts(port_, &t));
  ASSERT_GE(pty_.OpenPeer(), 0);
  std::string block(65536, '\0');
  // The pattern i*7 + i/256 changes from one 256-byte block to the next, so a dropped or repeated
  // block shows. For example, i = 300 gives 2100 + 1 = 2101, which is stored as 2101 mod 256 = 53.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + i / 256);
  std::string got;
  // The peer is drained while the write runs; otherwise the pty buffer fills and WriteFile stalls.
  std::thread reader([&] { got = PeerRead(block.size(), 10000); });
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(port_, block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
  reader.join();
  EXPECT_EQ(written, block.size());
  EXPECT_TRUE(got == block) << "received " << got.size() << " bytes";
}

TEST_F(SerialTest, WriteTimeoutIsADeadlineOverPartialWrites) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  // A 200 ms total write time with no per-byte term acts as a deadline for the whole call.
  COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 200};
  ASSERT_TRUE(SetCommTimeouts(port_, &t));
  // Nobody reads the peer: the pty buffer fills, the write ends at the deadline.
  ASSERT_GE(pty_.OpenPeer(), 0);
  // 4 << 20 is 4 MiB, far more than the pty buffers, so the write can only finish by its deadline.
  std::string block(4 << 20, 'x');
  DWORD written = 0;
  auto t0 = Clock::now();
  WriteFile(port_, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
  auto took = Clock::now() - t0;
  EXPECT_LT(written, block.size());
  // The 190 ms bound leaves 10 ms of slack below the 200 ms deadline for clock granularity.
  EXPECT_GE(took, std::chrono::milliseconds(190));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST_F(SerialTest, SetCommStateIsWhatSttyReadsBack) {
  ASSERT_TRUE(platform::testing::HaveProgram("stty")) << "stty (coreutils) is missing";
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  // For each rate the line is set to 8 data bits, no parity, one stop bit, no CTS or XON/XOFF flow
  // control and RTS enabled. The settings are then checked twice: once in the termios flags that
  // stty prints, and once through GetCommState.
  for (DWORD baud : {9600u, 115200u, 230400u}) {
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port_, &dcb));
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = 0;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    ASSERT_TRUE(SetCommState(port_, &dcb));
    int status = 0;
    std::string out = platform::testing::RunCommand("stty -a -F " + pty_.PortDevice(), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("speed " + std::to_string(baud) + " baud"), std::string::npos) << out;
    EXPECT_NE(out.find(" cs8"), std::string::npos) << out;
    EXPECT_NE(out.find("-parenb"), std::string::npos) << out;
    EXPECT_NE(out.find("-cstopb"), std::string::npos) << out;
    EXPECT_NE(out.find("-crtscts"), std::string::npos) << out;
    EXPECT_NE(out.find("-ixon"), std::string::npos) << out;
    DCB back{};
    ASSERT_TRUE(GetCommState(port_, &back));
    EXPECT_EQ(back.BaudRate, baud);
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, NOPARITY);
    EXPECT_EQ(back.StopBits, ONESTOPBIT);
  }
}

TEST_F(SerialTest, OtherFramesAndAnOddRate) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  DCB dcb{};
  ASSERT_TRUE(GetCommState(port_, &dcb));
  dcb.BaudRate = 250000;  // not a standard rate: termios2
  dcb.StopBits = TWOSTOPBITS;
  dcb.ByteSize = 7;
  dcb.Parity = EVENPARITY;
  ASSERT_TRUE(SetCommState(port_, &dcb));
  DCB back{};
  ASSERT_TRUE(GetCommState(port_, &back));
  EXPECT_EQ(back.BaudRate, 250000u);
  EXPECT_EQ(back.StopBits, TWOSTOPBITS);
  // A pseudo-terminal keeps 8 bits without parity whatever it is told; the
  // state read back is what the line really does.
  EXPECT_EQ(back.ByteSize, 8);
  EXPECT_EQ(back.Parity, NOPARITY);
  std::string out = platform::testing::RunCommand("stty -a -F " + pty_.PortDevice());
  EXPECT_NE(out.find(" cstopb"), std::string::npos) << out;
  struct Bad {
    BYTE byteSize, parity, stopBits;
    DWORD baud;
  } bad[] = {{9, NOPARITY, ONESTOPBIT, 9600}, {4, NOPARITY, ONESTOPBIT, 9600}, {8, 5, ONESTOPBIT, 9600},
             {8, NOPARITY, 3, 9600}, {8, NOPARITY, ONESTOPBIT, 0}};
  for (const auto& b : bad) {
    // Starting each case from the accepted state keeps every field except the one under test
    // valid.
    DCB d = back;
    d.ByteSize = b.byteSize;
    d.Parity = b.parity;
    d.StopBits = b.stopBits;
    d.BaudRate = b.baud;
    EXPECT_FALSE(SetCommState(port_, &d));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(SerialTest, SetCommMaskZeroReleasesAPendingWait) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetCommMask(port_, EV_RXCHAR | EV_CTS | EV_DSR));
  std::atomic<bool> waiting{false};
  std::atomic<bool> returned{false};
  // ev starts non-zero, so the expectation of 0 proves the released wait actually wrote its
  // result.
  DWORD ev = 0xffff;
  Clock::time_point releasedAt;
  std::thread reader([&] {
    waiting = true;
    WaitCommEvent(port_, &ev, nullptr);
    releasedAt = Clock::now();
    returned = true;
  });
  while (!waiting) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(returned) << "the wait returned without an event";
  auto t0 = Clock::now();
  // Clearing the mask must end the pending wait within 100 ms and report no event bits.
  ASSERT_TRUE(SetCommMask(port_, 0));
  reader.join();
  EXPECT_LT(releasedAt - t0, std::chrono::milliseconds(100));
  EXPECT_EQ(ev, 0u);
}

TEST_F(SerialTest, CloseReleasesAPendingWait) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetCommMask(port_, EV_RXCHAR));
  std::atomic<bool> returned{false};
  // The reader uses its own copy of the handle, because port_ is reset to INVALID_HANDLE_VALUE
  // while the reader may still be waiting.
  HANDLE h = port_;
  std::thread reader([&] {
    DWORD ev = 0;
    WaitCommEvent(h, &ev, nullptr);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto t0 = Clock::now();
  EXPECT_TRUE(CloseHandle(port_));
  port_ = INVALID_HANDLE_VALUE;
  reader.join();
  EXPECT_TRUE(returned);
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
  DWORD ev = 0;
  // After the close the stale handle must be rejected rather than block.
  EXPECT_FALSE(WaitCommEvent(h, &ev, nullptr)) << "the handle is closed";
}

TEST_F(SerialTest, ReadTimeouts) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  char buf[16];
  DWORD n = 99;
  ReadAtOnce();
  auto t0 = Clock::now();
  EXPECT_TRUE(ReadFile(port_, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 0u);
  // With ReadAtOnce an empty queue returns 0 bytes at once; 50 ms bounds "at once".
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(50));

  // Only the total read constant is set, to 150 ms. A read of 16 bytes with nothing queued waits
  // out that time and returns 0 bytes; 140 ms allows for clock slack.
  COMMTIMEOUTS total{0, 0, 150, 0, 0};
  ASSERT_TRUE(SetCommTimeouts(port_, &total));
  COMMTIMEOUTS back{};
  ASSERT_TRUE(GetCommTimeouts(port_, &back));
  EXPECT_EQ(back.ReadTotalTimeoutConstant, 150u);
  t0 = Clock::now();
  EXPECT_TRUE(ReadFile(port_, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(140));

  // Queued bytes come back with a total time-out as soon as the count is met.
  int peer = pty_.OpenPeer();
  ASSERT_EQ(write(peer, "abcd", 4), 4);
  t0 = Clock::now();
  // Four bytes are asked for and four are queued, so the read returns without waiting for the 150
  // ms.
  EXPECT_TRUE(ReadFile(port_, buf, 4, &n, nullptr));
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buf, 4), "abcd");
}

TEST_F(SerialTest, PurgeAndQueueCounts) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  ReadAtOnce();
  int peer = pty_.OpenPeer();
  ASSERT_EQ(write(peer, "0123456789", 10), 10);
  COMSTAT stat{};
  // The bytes reach the port's queue asynchronously; this polls for up to 100 × 5 ms = 500 ms
  // until all 10 are counted.
  for (int i = 0; i < 100 && stat.cbInQue < 10; ++i) {
    ASSERT_TRUE(ClearCommError(port_, nullptr, &stat));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(stat.cbInQue, 10u);
  // After the purge the input count must be 0, and SetupComm must then accept 64 KiB queue sizes.
  EXPECT_TRUE(PurgeComm(port_, PURGE_RXCLEAR | PURGE_TXCLEAR));
  ASSERT_TRUE(ClearCommError(port_, nullptr, &stat));
  EXPECT_EQ(stat.cbInQue, 0u);
  EXPECT_TRUE(SetupComm(port_, 65536, 65536));
}

// A virtual port (a pseudo-terminal) hands every write to its other end at
// once. What was written and drained before a close stays there for the other
// end to read, however late it reads, even when the port is opened again and
// both queues are purged (every open purges them). 8 KiB unread is more than
// the other end's line buffer takes, so most of it waits in the kernel's
// queue between the two ends, where a flush of the port's output reaches.
TEST_F(SerialTest, PurgeAtTheNextOpenKeepsWhatTheOtherEndHasNotReadYet) {
  // The test opens its own master end, so it can read what the port wrote; ptsname gives the slave
  // path that COM4 is mapped to.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  setenv("SUITE_PORT_COM4", ptsname(master), 1);
  std::string text;
  for (int i = 0; i < 8192; ++i) text += static_cast<char>('A' + i % 26);  // no line ends to translate
  ASSERT_NE(Open(u"COM4:"), INVALID_HANDLE_VALUE);
  ASSERT_TRUE(PurgeComm(port_, PURGE_TXCLEAR | PURGE_RXCLEAR));
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(port_, text.data(), static_cast<DWORD>(text.size()), &done, nullptr));
  ASSERT_EQ(done, text.size());
  // The flush waits until the written bytes have left the port, so the close cannot cut them off.
  ASSERT_TRUE(FlushFileBuffers(port_));
  CloseHandle(port_);
  port_ = INVALID_HANDLE_VALUE;
  // The next session of the port opens it and purges both queues.
  ASSERT_NE(Open(u"COM4:"), INVALID_HANDLE_VALUE);
  ASSERT_TRUE(PurgeComm(port_, PURGE_TXCLEAR | PURGE_RXCLEAR));
  std::string got;
  std::vector<char> buf(65536);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  // The master reads for up to 5 s. Every one of the 8192 bytes must arrive, in order, despite the
  // reopen and purge in between.
  while (got.size() < text.size() && Clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      const ssize_t n = read(master, buf.data(), buf.size());
      if (n > 0) got.append(buf.data(), static_cast<size_t>(n));
    }
  }
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text) << "the bytes the other end read differ from those written";
  CloseHandle(port_);
  port_ = INVALID_HANDLE_VALUE;
  unsetenv("SUITE_PORT_COM4");
  close(master);
}

TEST_F(SerialTest, ModemLinesFailCleanlyOnAPty) {
  ASSERT_NE(Open(), INVALID_HANDLE_VALUE);
  // Setting and clearing DTR and RTS have no effect on a pseudo-terminal, and each must fail with
  // ERROR_NOT_SUPPORTED.
  for (DWORD f : {SETDTR, CLRDTR, SETRTS, CLRRTS}) {
    EXPECT_FALSE(EscapeCommFunction(port_, f));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  }
  // An unknown function code and a handle that was never opened must also fail; the error code is
  // not checked for these.
  EXPECT_FALSE(EscapeCommFunction(port_, 77));
  EXPECT_FALSE(EscapeCommFunction(reinterpret_cast<HANDLE>(0x4321), SETDTR));
}
