// The range finder on a socat pty pair in the port table: sentences from the
// generator reach the frame's reading window through the port's read thread
// and the frame's handler, block by block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "LaserTestSupport.h"
#include "platform/Message.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "record/LaserRanger.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

using lasertest::Generate;

// One WM_LASER_RANGE_DATA message as the reading window received it: the data that wParam points
// to, copied out, and lParam kept as its kind. The tests expect kind 2 after a distance vector and
// kind 3 after a height alone.
struct Reading {
  LaserRangerData data;
  LPARAM kind;
};

class LaserPort : public ::testing::Test {
 protected:
  // The order matters. COM5 is pointed at the pty before any Open. The ranger's port messages go
  // to portWindow, and the frame's raw and reading windows are set to the test's windows so bytes
  // and readings can be counted. The peer end is what the tests write to.
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(pair.ok()) << pair.error();
    // Port number 5 in a configuration resolves to the pty's port device through this variable.
    setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
    // The read thread's messages reach the frame's own OnLaserPortData through portWindow, as they
    // would from a real port window.
    frame.m_LaserRanger.SetMessagePar(portWindow.GetSafeHwnd(), WM_LASER_PORT_DATA);
    frame.m_hWndLaserRaw = rawWindow.GetSafeHwnd();
    frame.m_hWndLaserData = readingWindow.GetSafeHwnd();
    peer = pair.OpenPeer();
    ASSERT_GE(peer, 0);
  }
  void TearDown() override {
    // The port is closed here, before the fixture's windows and pty pair are destroyed with the
    // fixture.
    frame.m_LaserRanger.Close();
    frame.m_hWndLaserRaw = nullptr;
    frame.m_hWndLaserData = nullptr;
    unsetenv("SUITE_PORT_COM5");
    // COM6 is cleared as well, because the Bluetooth test sets it.
    unsetenv("SUITE_PORT_COM6");
  }
  // Only sets the configuration: a test must still call Open. Port 5 and 9600 baud are the
  // defaults.
  void Use(int type, int port = 5, int baud = 9600) {
    LaserRangerPar par;
    par.IsUse = 1;
    par.InstrumentType = type;
    par.CommunicatePar.SerialPort = {port, baud};
    frame.m_LaserRanger.SetConfig(par);
  }
  // Writes the bytes as one block and waits until the frame has seen them.
  void Send(const std::string& bytes) {
    // The block goes out in one write call, and a short write fails the test.
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(peer, bytes.data(), bytes.size()));
    // received is cumulative over the test, so the target adds this block to what came before. For
    // example, after a first block of 50 bytes, sending 2000 junk bytes waits for 2050. Junk
    // counts too, because the raw window sees every byte whether or not it parses.
    const size_t want = received + bytes.size();
    ASSERT_TRUE(uitest::PumpUntil([&] { return received >= want; })) << received << " of " << want;
  }

  platform::testing::PtyPair pair;
  int peer = -1;
  CMainFrame frame;
  size_t received = 0;
  std::vector<Reading> readings;
  platform::MessageWindow portWindow{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_LASER_PORT_DATA ? frame.OnLaserPortData(w, l) : 0;
  }};
  platform::MessageWindow rawWindow{[this](UINT m, WPARAM, LPARAM l) -> LRESULT {
    // lParam carries the number of bytes forwarded, so this is a byte count and not a message
    // count.
    if (m == WM_LASER_PORT_DATA) received += static_cast<size_t>(l);
    return 0;
  }};
  platform::MessageWindow readingWindow{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // The data is copied while the message is handled, so later reads don't depend on the sender's
    // buffer.
    if (m == WM_LASER_RANGE_DATA) readings.push_back({*reinterpret_cast<const LaserRangerData*>(w), l});
    return 0;
  }};
};

// A second Open while the port is open returns false and leaves it open. Two sentences in one
// block yield a single reading. Junk, a bad checksum and a sentence without a star yield nothing.
// A height sentence split across writes is read only once its tail arrives.
TEST_F(LaserPort, PltitBlocksReachTheReadingWindowByKind) {
  Use(0);
  ASSERT_TRUE(frame.m_LaserRanger.Open());
  EXPECT_TRUE(frame.m_LaserRanger.IsOpen());
  EXPECT_FALSE(frame.m_LaserRanger.Open()) << "already open";
  EXPECT_TRUE(frame.m_LaserRanger.IsOpen());

  Send(Generate({"pltit-id:TP360B:2.1"}).wire);
  EXPECT_TRUE(readings.empty()) << "an identification alone sends nothing";

  const auto both = Generate({"pltit-hv:25.125:M:123.5:-4.75:25.2:F", "cr/pltit-ht:1.75:Y"});
  Send(both.wire);
  // The vector and the height from one block arrive as one reading of kind 2, not as two messages.
  ASSERT_EQ(1u, readings.size());
  EXPECT_EQ(2, readings[0].kind);
  EXPECT_NEAR(both.hv[0], readings[0].data.HorizontalDistance, 1e-9);
  EXPECT_NEAR(both.hv[1], readings[0].data.Azimuth, 1e-9);
  EXPECT_NEAR(both.hv[2], readings[0].data.Inclination, 1e-9);
  EXPECT_NEAR(both.hv[3], readings[0].data.SlopeDistance, 1e-9);
  EXPECT_NEAR(both.ht[0], readings[0].data.Height, 1e-9);
  EXPECT_EQ(CString(u"TP360B"), readings[0].data.IdType);

  // A height sentence split over two writes, after junk and bad sentences.
  const auto height = Generate({"badsum/pltit-hv:1:M:1:1:1:M", "nostar/pltit-ht:9:M", "pltit-ht:3.5:f"});
  Send(std::string(2000, 'z'));
  // The last 9 bytes are held back, so the first write ends partway through the height sentence
  // and can't produce a reading.
  const size_t cut = height.wire.size() - 9;
  Send(height.wire.substr(0, cut));
  EXPECT_EQ(1u, readings.size());
  Send(height.wire.substr(cut));
  ASSERT_EQ(2u, readings.size());
  EXPECT_EQ(3, readings[1].kind);
  EXPECT_NEAR(3.5, readings[1].data.Height, 1e-9) << "a lower-case f is metres";
  // A height-only reading still carries the distance vector from the earlier block.
  EXPECT_NEAR(both.hv[0], readings[1].data.HorizontalDistance, 1e-9) << "the vector stays";
}

// NUL bytes from the line belong to no sentence: they are dropped and what
// follows them in the same write is read, whichever place they take.
TEST_F(LaserPort, NulBytesAreDroppedAndTheSentencesAfterThemRead) {
  Use(0);
  ASSERT_TRUE(frame.m_LaserRanger.Open());
  const std::string nul(1, '\0');
  // This first vector is what the height-only case below must still report.
  const auto first = Generate({"pltit-hv:11.11:M:10.5:1.25:11.2:M"});
  Send(first.wire);
  ASSERT_EQ(1u, readings.size());
  struct Case {
    const char* what;
    std::vector<std::string> sentences;
    std::string before, between, after;
    LPARAM kind;
  };
  const Case cases[] = {
      {"a NUL first", {"pltit-hv:22.22:M:123.5:-4.75:22.3:M"}, nul, "", "", 2},
      {"NULs among junk and after the line", {"pltit-ht:1.5:M"}, "zz" + nul + nul + "z", "", nul + nul, 3},
      {"a NUL between two sentences", {"pltit-ht:2.5:M", "pltit-hv:33.33:F:45:2:33.4:F"}, "", nul, "", 2},
  };
  std::vector<double> hv = first.hv;  // the vector stays until the next one
  for (const Case& c : cases) {
    std::string wire = c.before;
    // Each sentence is generated separately so that the between bytes can sit between two complete
    // sentences. before and after wrap the whole line.
    for (size_t i = 0; i < c.sentences.size(); ++i) wire += (i ? c.between : "") + Generate({c.sentences[i]}).wire;
    wire += c.after;
    // The sentences are generated together only to obtain the expected last good vector and
    // height.
    const auto g = Generate(c.sentences);
    // A case with only a height keeps the previous vector. The second case therefore expects the
    // 22.22 vector from the first case.
    if (!g.hv.empty()) hv = g.hv;
    const size_t had = readings.size();
    Send(wire);
    // Each write yields exactly one reading, even the third case's two sentences.
    ASSERT_EQ(had + 1, readings.size()) << c.what;
    const Reading& r = readings.back();
    EXPECT_EQ(c.kind, r.kind) << c.what;
    EXPECT_NEAR(hv[0], r.data.HorizontalDistance, 1e-9) << c.what;
    EXPECT_NEAR(hv[3], r.data.SlopeDistance, 1e-9) << c.what;
    if (!g.ht.empty()) EXPECT_NEAR(g.ht[0], r.data.Height, 1e-9) << c.what;
  }
}

// With type 1, a la1ka sentence gives a kind-2 reading. After use is set off, the same bytes still
// reach the raw window, which lets Send return, but no reading follows, and Open then fails.
TEST_F(LaserPort, La1kaReadingsAndUseOffForwardsRawOnly) {
  Use(1);
  ASSERT_TRUE(frame.m_LaserRanger.Open());
  const auto g = Generate({"la1ka:321.5:F:45.5:87.25"});
  Send(g.wire);
  ASSERT_EQ(1u, readings.size());
  EXPECT_EQ(2, readings[0].kind);
  EXPECT_NEAR(g.hv[0], readings[0].data.HorizontalDistance, 1e-9);
  EXPECT_NEAR(g.hv[3], readings[0].data.SlopeDistance, 1e-9);

  LaserRangerPar off = frame.m_LaserRanger.GetConfig();
  off.IsUse = 0;
  frame.m_LaserRanger.SetConfig(off);
  Send(g.wire);
  EXPECT_EQ(1u, readings.size()) << "without a parser the bytes are only forwarded";
  EXPECT_FALSE(frame.m_LaserRanger.Open()) << "use off closes";
  EXPECT_FALSE(frame.m_LaserRanger.IsOpen());
}

// A Bluetooth link on port 6 opens at 57600 baud, 8 data bits, no parity, one stop bit, whatever
// the cable's 9600. A cable configuration afterwards uses its own baud.
TEST_F(LaserPort, BluetoothOpensItsPortAt57600EightNOne) {
  ASSERT_TRUE(platform::testing::HaveProgram("stty")) << "stty checks the line settings";
  // COM6 names the same pty device, so stty reads the line settings the Bluetooth path chose.
  setenv("SUITE_PORT_COM6", pair.PortDevice().c_str(), 1);
  LaserRangerPar par;
  par.IsUse = 1;
  par.CommunicatePar.Type = 1;
  par.CommunicatePar.SerialPort = {5, 9600};
  par.CommunicatePar.Bluetooth = {u"LR-1", 6};
  frame.m_LaserRanger.SetConfig(par);
  ASSERT_TRUE(frame.m_LaserRanger.Open());
  const std::string stty = platform::testing::RunCommand("stty -a -F " + pair.PortDevice());
  EXPECT_NE(std::string::npos, stty.find("speed 57600 baud")) << stty;
  EXPECT_NE(std::string::npos, stty.find(" cs8")) << stty;
  EXPECT_NE(std::string::npos, stty.find("-parenb")) << stty;
  EXPECT_NE(std::string::npos, stty.find("-cstopb")) << stty;
  // The cable's baud is not the one used.
  frame.m_LaserRanger.Close();
  EXPECT_FALSE(frame.m_LaserRanger.IsOpen());
  // Back on the cable at 19200, to show that the cable path applies its own baud.
  Use(0, 5, 19200);
  ASSERT_TRUE(frame.m_LaserRanger.Open());
  EXPECT_NE(std::string::npos, platform::testing::RunCommand("stty -a -F " + pair.PortDevice()).find("speed 19200 baud"));
}

}  // namespace
