// Data routing, the corrections frame, the one-second tick, the GGA sentence
// and opening and closing on ptys.
#include <fcntl.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "ManagerSupport.h"
#include "platform/Registry.h"

using namespace manager_test;
using platform::testing::PumpUntil;
using platform::testing::RunCommand;

namespace {
// Collects bytes from the pty peer until at least n have arrived or timeoutMs has passed. It polls
// in 20 ms slices so the deadline is checked often. One read can take up to 4096 bytes, so the
// result may be longer than n. Reads that return zero or fail are skipped. An empty result means
// nothing came before the deadline.
std::string ReadPeer(int fd, size_t n, int timeoutMs) {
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

// Builds one GGA sentence at 08:00:second. The latitude is 31 degrees plus latMinutes, which
// %08.5f pads to eight characters, so 10.0 becomes "3110.00000" and the fix reads 31 + 10/60
// degrees. The checksum XORs every character between "$" and "*". It is written as two uppercase
// hex digits before CRLF.
std::string Gga(int second, int quality, double latMinutes) {
  char body[160];
  std::snprintf(body, sizeof(body), "GPGGA,0800%02d.00,31%08.5f,N,12030.00000,E,%d,10,0.8,12.50,M,5.00,M,,", second,
                latMinutes, quality);
  unsigned sum = 0;
  for (const char* p = body; *p; ++p) sum ^= static_cast<unsigned char>(*p);
  char out[200];
  std::snprintf(out, sizeof(out), "$%s*%02X\r\n", body, sum);
  return out;
}

// Puts the receiver on serial port 9 and the correction port on 3 by default, both at 57600. SetUp
// maps only COM9 and COM8 to ptys, so port 3 has no pty behind it.
Config_GPSParameter Par(int type, int port = 9, int secondPort = 3) {
  Config_GPSParameter p;
  p.InstrumentType = type;
  p.CommunicatePar.SerialPort.Port = port;
  p.CommunicatePar.SerialPort.Baud = 57600;
  p.DifferentialSerialPort.Port = secondPort;
  p.DifferentialSerialPort.Baud = 57600;
  return p;
}

// Reads AutoPowerOffGPS under the key the power test checks. 999 comes back when the key cannot be
// opened. It also stays when the query fails, because the query's result is not looked at.
DWORD ReadPower() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\GPSControl"), 0, KEY_READ, &key) != ERROR_SUCCESS) return 999;
  DWORD v = 999, type = 0, size = sizeof(v);
  RegQueryValueEx(key, _T("AutoPowerOffGPS"), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
  RegCloseKey(key);
  return v;
}

// Gives each test two pty pairs, COM9 for the receiver port and COM8 for the second port, plus a
// temporary device root. The manager under test gets command sets and sources from the
// journal-recording doubles.
class ManagerPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both pairs must be up before the environment points the ports at them. A fatal failure here
    // makes gtest skip the test body.
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    ASSERT_TRUE(second.ok()) << "socat pty pair: " << second.error();
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    setenv("SUITE_PORT_COM8", second.PortDevice().c_str(), 1);
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    peer = pair.OpenPeer();
    peer2 = second.OpenPeer();
    ASSERT_GE(peer, 0);
    ASSERT_GE(peer2, 0);
    // The factory must be installed before SetGPSPar, because that call is where the tests see
    // command sets being created.
    manager.SetObjectFactory(std::make_unique<TestFactory>(journal));
    main.manager = &manager;
    // Received blocks are posted to main.window. Its handler feeds each block back to this manager
    // and collects the fixes.
    manager.SetGPSMessagePar(main.window, WM_GPS_RECEIVE_DATA);
  }
  void TearDown() override {
    // Close(1, 0) is the form that leaves the power value alone, as OpenCloseOpenWithThePowerValue
    // checks.
    manager.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
    unsetenv("SUITE_PORT_COM8");
  }
  // Hands text to the manager as one received block, with the pointer in WPARAM and the length in
  // LPARAM. It bypasses both the pty and the window.
  void Feed(const std::string& text) {
    manager.Process_RevData_GPS(reinterpret_cast<WPARAM>(text.data()), static_cast<LPARAM>(text.size()));
  }

  platform::testing::PtyPair pair;
  platform::testing::PtyPair second;
  platform::testing::TempDir root;
  int peer = -1;
  int peer2 = -1;
  // Shared with the factory and every double it creates, so the counts survive the doubles'
  // deletion.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  MainWindow main;
  // Declared last, so it is destroyed first. The window it posts to and the ptys it holds are
  // still alive at that point.
  CGPSManage manager;
};
}  // namespace

// Checks the frame CRC routine on its own, against a fixed expected value for the three bytes
// "abc".
TEST(CorrectionFrame, CrcOfAbc) {
  const BYTE abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(CGPSManage::CorrectionFrameCRC32(abc, 3), 0xCA6598D0u);
}

// Uses receiver type 0 with correction source type 1. A five-byte data event must go out on the
// receiver port wrapped in a 17-byte frame. The same event must still reach the source.
TEST_F(ManagerPortTest, CorrectionsFrameForTheMakersReceivers) {
  ASSERT_EQ(manager.SetGPSPar(Par(0)), 1);
  Config_WorkingMode mode = manager.GetWorkingMode();
  mode.DataLink.ExtendSource.Type = 1;
  manager.SetWorkingMode(mode);
  ASSERT_EQ(manager.Open(), 1);
  const BYTE payload[] = {1, 2, 3, 4, 5};
  // Event kind 3 with length 5 carries data. The LPARAM packs a pointer to this struct, not the
  // byte count.
  ExtendSourceEvent ev{3, 5};
  EXPECT_EQ(manager.Process_RevData_ExtendSource(reinterpret_cast<WPARAM>(payload), MakeExtendSourceEventParam(&ev)), 0);
  // Asking for 18 bytes makes ReadPeer wait the full 1500 ms, so any stray byte after the frame
  // would push the size past 17.
  const std::string frame = ReadPeer(peer, 18, 1500);  // n + 12 bytes, nothing more
  ASSERT_EQ(frame.size(), 17u);
  // Compares the first 13 bytes, which end with the five payload bytes; the remaining four are the
  // CRC.
  const std::string head("\xCC\x33\x00\x00\x01\x00\x05\x00\x01\x02\x03\x04\x05", 13);
  EXPECT_EQ(frame.substr(0, 13), head);
  DWORD crc = 0;
  // The CRC is assembled least significant byte first.
  for (int i = 0; i < 4; ++i) crc |= static_cast<DWORD>(static_cast<unsigned char>(frame[13 + i])) << (8 * i);
  // zlib's CRC-32 starts from all ones and inverts at the end: starting it
  // from ~0 and inverting its result gives the frame's CRC.
  int status = 0;
  const std::string z = RunCommand(
      "/usr/bin/python3 -c \"import zlib;print((~zlib.crc32(bytes([1,2,3,4,5]),0xFFFFFFFF))&0xFFFFFFFF)\"", &status);
  ASSERT_EQ(status, 0) << "python3 with zlib is needed";
  EXPECT_EQ(crc, static_cast<DWORD>(std::stoul(z)));
  // The source receives the same packed parameter the manager got, and it decodes back to this
  // event.
  ASSERT_EQ(journal->sourceEvents.size(), 1u);  // the source sees the event too
  EXPECT_EQ(ExtendSourceEventFromParam(journal->sourceEvents[0]), &ev);

  ExtendSourceEvent connected{1, 0};
  // A kind-1 event carries no data, so nothing may reach the receiver port within 300 ms.
  manager.Process_RevData_ExtendSource(reinterpret_cast<WPARAM>("x"), MakeExtendSourceEventParam(&connected));
  EXPECT_EQ(ReadPeer(peer, 1, 300), "");  // only data is forwarded
  EXPECT_EQ(manager.m_SecondPort.IsOpen(), 0);  // never opened for type 0
}

// Uses type 1 with a separate correction port, 8, which is a pty. The manager opens that second
// port and writes the payload there unframed. Nothing appears on the receiver port.
TEST_F(ManagerPortTest, OtherMakesGetRawCorrectionsOnTheSecondPort) {
  ASSERT_EQ(manager.SetGPSPar(Par(1, 9, 8)), 1);
  Config_WorkingMode mode = manager.GetWorkingMode();
  mode.DataLink.ExtendSource.Type = 1;
  manager.SetWorkingMode(mode);
  ASSERT_EQ(manager.Open(), 1);
  ASSERT_EQ(manager.m_SecondPort.IsOpen(), 1);
  const BYTE payload[] = {1, 2, 3, 4, 5};
  ExtendSourceEvent ev{3, 5};
  manager.Process_RevData_ExtendSource(reinterpret_cast<WPARAM>(payload), MakeExtendSourceEventParam(&ev));
  EXPECT_EQ(ReadPeer(peer2, 5, 3000), std::string("\x01\x02\x03\x04\x05", 5));
  EXPECT_EQ(ReadPeer(peer, 1, 200), "");
  // A serial source hands over (bytes, count).
  mode.DataLink.ExtendSource.Type = 3;
  manager.SetWorkingMode(mode);
  // With source type 3, the LPARAM is the byte count itself, here 3, instead of an event pointer.
  manager.Process_RevData_ExtendSource(reinterpret_cast<WPARAM>(payload), 3);
  EXPECT_EQ(ReadPeer(peer2, 3, 3000), std::string("\x01\x02\x03", 3));
}

// When the correction port number equals the receiver port, no second port is opened. Raw
// corrections then go out on the receiver port.
TEST_F(ManagerPortTest, SamePortNumberTakesCorrectionsOnTheReceiverPort) {
  ASSERT_EQ(manager.SetGPSPar(Par(1, 9, 9)), 1);
  Config_WorkingMode mode = manager.GetWorkingMode();
  mode.DataLink.ExtendSource.Type = 2;
  manager.SetWorkingMode(mode);
  ASSERT_EQ(manager.Open(), 1);
  EXPECT_EQ(manager.m_SecondPort.IsOpen(), 0);
  const BYTE payload[] = {9, 8, 7, 6, 5};
  ExtendSourceEvent ev{3, 5};
  manager.Process_RevData_ExtendSource(reinterpret_cast<WPARAM>(payload), MakeExtendSourceEventParam(&ev));
  EXPECT_EQ(ReadPeer(peer, 5, 3000), std::string("\x09\x08\x07\x06\x05", 5));
}

// Uses a type 4 receiver fed ten sentences in one write. Each must reach MainWindow as its own
// fix, in order. For example, index 3 has second 3 and latitude 31 + 13/60.
TEST_F(ManagerPortTest, EveryPositionOfAFastReceiverIsDelivered) {
  ASSERT_EQ(manager.SetGPSPar(Par(4)), 1);
  ASSERT_EQ(manager.Open(), 1);
  // Ten epochs in one batch, as a 10 Hz receiver fills the 500 ms pause.
  std::string burst;
  for (int i = 0; i < 10; ++i) burst += Gga(i, 4, 10.0 + i);
  ASSERT_EQ(write(peer, burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
  // Fixes only arrive through MainWindow's handler, so the wait lasts until that window has
  // collected ten.
  ASSERT_TRUE(PumpUntil([&] { return main.fixes.size() >= 10; }, 5000)) << main.fixes.size();
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(main.fixes[i].UTCTime.Second, i, 1e-9) << i;
    EXPECT_NEAR(main.fixes[i].Position.B, 31.0 + (10.0 + i) / 60.0, 1e-9) << i;
  }
}

// One buffer mixes two command replies with a GGA sentence between them. The replies must be
// recognised and reported to the progress window. The fix in the middle must still be available
// afterwards.
TEST_F(ManagerPortTest, RepliesAndPositionsInOneBlock) {
  ProgressLog progress;
  ASSERT_EQ(manager.SetGPSPar(Par(0)), 1);
  // Progress reports go to progress.window as WM_GPS_COMMAND_PROGRESS.
  manager.Cmd_SetMessagepar(progress.window, WM_GPS_COMMAND_PROGRESS);
  const std::string block =
      "@GNSS,GET,DEVICE.INFO.SERIAL,OK,N12345678*00\r\n" + Gga(1, 1, 20.0) + "@GNSS,GET,DEVICE.INFO.MODEL,OK,X9*00\r\n";
  Feed(block);
  EXPECT_TRUE(manager.m_ReplyParser.IsHaving(10));
  ASSERT_FALSE(progress.entries.empty());
  EXPECT_EQ(progress.entries[0].text, CString(_T("读取仪器信息...")));
  // The position in the same block is not lost.
  EXPECT_TRUE(manager.IsHavingPosData());
  CGPSPositionData fix;
  ASSERT_TRUE(manager.GetGPSData(fix, 0));
  EXPECT_NEAR(fix.Position.B, 31.0 + 20.0 / 60.0, 1e-9);
}

// Traces the one-second tick counters. Initialisation, cutoff and differential setup happen on
// tick 31. The differential setup is sent again 150 ticks later, on tick 181, while the fix
// quality stays below 2. The command set and the source are ticked every second.
TEST_F(ManagerPortTest, TickCounters) {
  ASSERT_EQ(manager.SetGPSPar(Par(4)), 1);
  Config_WorkingMode mode = manager.GetWorkingMode();
  mode.DataLink.Type = 4;
  mode.DataLink.ExtendSource.Type = 1;
  mode.Option.ElevationMask = 12;
  mode.Option.DifferentialType = 2;
  mode.SBAS.Sat1Prn = _T("129");
  // A PRN that is not a number shows up as 0 in the fourth differential argument.
  mode.SBAS.Sat2Prn = _T("x");
  manager.SetWorkingMode(mode);
  ASSERT_EQ(manager.Open(), 1);
  Feed(Gga(3, 1, 30.0));  // a single-point fix

  for (int t = 1; t <= 30; ++t) ASSERT_EQ(manager.Process_OnTimer(), 1);
  EXPECT_EQ(journal->initialize, 0);
  manager.Process_OnTimer();  // the 31st second
  EXPECT_EQ(journal->initialize, 1);
  ASSERT_EQ(journal->cutoff.size(), 1u);
  EXPECT_EQ(journal->cutoff[0], 12);
  ASSERT_EQ(journal->differential.size(), 1u);
  // The four arguments are DifferentialType 2, a rate of 57600, PRN 129 from Sat1Prn, and 0 from
  // the non-numeric Sat2Prn.
  EXPECT_EQ(journal->differential[0], (std::vector<int>{2, 57600, 129, 0}));
  for (int t = 32; t <= 180; ++t) manager.Process_OnTimer();
  EXPECT_EQ(journal->differential.size(), 1u);
  manager.Process_OnTimer();  // the 181st: PosType 1 is below 2, re-send
  EXPECT_EQ(journal->differential.size(), 2u);
  EXPECT_EQ(journal->initialize, 1);  // not repeated
  // The command set's own timer ran on every one of the 181 ticks.
  EXPECT_EQ(journal->commandTicks, 181);

  // The source is ticked every second and gets a GGA every 11 seconds.
  ASSERT_EQ(journal->gga.size(), 181u);
  // Ticks one to ten hand the source an empty string. The first GGA arrives on tick 11, at index
  // 10, and is built from the fed fix at second 03.
  EXPECT_TRUE(journal->gga[9].IsEmpty());
  EXPECT_FALSE(journal->gga[10].IsEmpty());
  EXPECT_EQ(journal->gga[10].Left(17), CString(_T("$GPGGA,080003,313")));
  EXPECT_EQ(journal->gga[10].Right(2), CString(_T("\r\n")));

  // A fixed solution stops the differential re-sends.
  Feed(Gga(4, 4, 30.0));
  // Another 181 ticks, long enough for a re-send had the fix still been single-point.
  for (int t = 0; t < 181; ++t) manager.Process_OnTimer();
  EXPECT_EQ(journal->differential.size(), 2u);

  // With the receiver port closed only the watchdog runs.
  manager.m_Port.ClosePort();
  // 362 is 181 plus 181. The tick with the port closed returns 0 and does not reach the command
  // set.
  EXPECT_EQ(manager.Process_OnTimer(), 0);
  EXPECT_EQ(journal->commandTicks, 362);
}

// The power value stays 7 after a keep-power close and is written as 0 after a normal close.
// Closing an already closed manager changes nothing. After a third open, a GGA written on the pty
// still reaches the window.
TEST_F(ManagerPortTest, OpenCloseOpenWithThePowerValue) {
  ASSERT_EQ(manager.SetGPSPar(Par(0, 9, 8)), 1);
  EXPECT_EQ(manager.SetRegistryofGPSPower(7), 1);
  ASSERT_EQ(manager.Open(), 1);
  // Open turns the port's auto mode on, and Close turns it off.
  EXPECT_EQ(manager.m_Port.GetAutoMode(), 1);
  // Type 0 leaves the second port closed, even though port 8 is a working pty.
  EXPECT_EQ(manager.m_SecondPort.IsOpen(), 0);
  EXPECT_EQ(manager.Close(1, 0), 1);  // keep-power: the value stays
  EXPECT_EQ(ReadPower(), 7u);
  EXPECT_EQ(manager.IsOpen(), 0);
  EXPECT_EQ(manager.m_Port.GetAutoMode(), 0);

  ASSERT_EQ(manager.Open(), 1);
  EXPECT_EQ(manager.Close(0, 0), 1);
  EXPECT_EQ(ReadPower(), 0u);
  manager.SetRegistryofGPSPower(7);
  manager.Close(0, 0);  // closed port: neither registry nor port touched
  EXPECT_EQ(ReadPower(), 7u);

  ASSERT_EQ(manager.Open(), 1);  // and again: fresh threads deliver
  const std::string text = Gga(5, 1, 40.0);
  ASSERT_EQ(write(peer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  EXPECT_TRUE(PumpUntil([&] { return !main.fixes.empty(); }, 5000));
  manager.Close(1, 1);  // by thread
  // The close finishes asynchronously, so the test waits for IsOpen to drop.
  EXPECT_TRUE(PumpUntil([&] { return manager.IsOpen() == 0; }, 5000));
}

// With CommunicatePar.Type 1, Bluetooth port 9 is used at 57600, not serial port 3 at 115200. A
// second Open on the same port and rate keeps the tick count, so 20 plus 11 ticks reach tick 31.
TEST_F(ManagerPortTest, BluetoothOpensAt57600AndAnOpenPortKeepsItsCounters) {
  Config_GPSParameter p = Par(4);
  p.CommunicatePar.Type = 1;
  p.CommunicatePar.Bluetooth.Port = 9;
  p.CommunicatePar.SerialPort.Port = 3;
  p.CommunicatePar.SerialPort.Baud = 115200;
  ASSERT_EQ(manager.SetGPSPar(p), 1);
  ASSERT_EQ(manager.Open(), 1);
  EXPECT_EQ(manager.m_Port.GetCOMPar().Port, 9);
  EXPECT_EQ(manager.m_Port.GetCOMPar().Baud, 57600);
  for (int t = 0; t < 20; ++t) manager.Process_OnTimer();
  ASSERT_EQ(manager.Open(), 1);  // same port and rate: not reopened
  for (int t = 0; t < 11; ++t) manager.Process_OnTimer();
  EXPECT_EQ(journal->initialize, 1);  // on the 31st tick since the first open
}

// Thirty silent ticks let the watchdog close the port. After a user Close, no reopen may be
// scheduled, even after 15 more ticks. That is more than the 11 that start a reopen in the next
// test.
TEST_F(ManagerPortTest, CloseAfterAWatchdogCloseStaysClosed) {
  ASSERT_EQ(manager.SetGPSPar(Par(0)), 1);
  ASSERT_EQ(manager.Open(), 1);
  for (int t = 0; t < 30; ++t) manager.Process_OnTimer();  // silent receiver
  // Waits until the close has finished, not merely started.
  ASSERT_TRUE(PumpUntil([&] { return manager.IsOpen() == 0 && !manager.m_Port.IsClosePending(); }, 5000));
  manager.Close(0, 0);  // the user disconnects now
  for (int t = 0; t < 15; ++t) manager.Process_OnTimer();
  EXPECT_FALSE(manager.m_Port.IsOpenPending());
  EXPECT_EQ(manager.IsOpen(), 0);
}

// Repeats the watchdog close on a heap manager, then runs 11 ticks so a reopen worker starts.
// Destroying the manager during that reopen must return without hanging or crashing, which is all
// this test checks.
TEST_F(ManagerPortTest, DestroyedWhileTheWatchdogReopens) {
  auto m = std::make_unique<CGPSManage>();
  m->SetObjectFactory(std::make_unique<TestFactory>(journal));
  ASSERT_EQ(m->SetGPSPar(Par(0)), 1);
  ASSERT_EQ(m->Open(), 1);
  for (int t = 0; t < 30; ++t) m->Process_OnTimer();
  ASSERT_TRUE(PumpUntil([&] { return m->IsOpen() == 0 && !m->m_Port.IsClosePending(); }, 5000));
  for (int t = 0; t < 11; ++t) m->Process_OnTimer();  // a reopen worker starts
  m.reset();                                           // and must be waited for
  SUCCEED();
}
