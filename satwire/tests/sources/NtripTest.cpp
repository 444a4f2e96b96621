/*
 * Runs the NTRIP correction source against scripted casters and, in the last test, an external
 * caster process, all on 127.0.0.1. Harness configures a source with address, port, account, mount
 * point and GGA sentence, and routes the source's window messages back into Process_RevData. While
 * doing so it records each event kind, the state number after each message and the bytes of kind-3
 * events. Tests call Start, pump the thread's messages until a state shows up, then compare what
 * the caster recorded with what the source decoded. Probe exposes the length of the source's line
 * buffer so that Process_Data can be driven directly, without a socket.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Peer.h"
#include "platform/Socket.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/Pump.h"
#include "satwire/GPSExtendSource_Ntrip.h"
#include "satwire/SourceTable.h"

using platform::testing::HaveProgram;
using platform::testing::PumpUntil;
using sources_test::ScriptedPeer;

namespace {

// Private message id the harness window filters on; any other message returns 0 without touching
// the source.
constexpr UINT kNtripSourceMessage = WM_USER + 889;

class Probe : public CGPSExtendSource_Ntrip {
 public:
  // Reads the protected line buffer, which the tests use to check that text without line ends
  // stays bounded.
  int BufferLength() const { return m_strBuffer.GetLength(); }
};

// A source wired to a window of the test thread, as the program wires it.
struct Harness {
  // The source must be configured before Start: settings are copied out, edited and written back,
  // then the window and message are attached so events can reach the test thread.
  Harness(int port, bool mountPointMode = false, const char16_t* password = u"pass") {
    setenv("SUITE_DEFAULT_ROUTE", "0", 1);  // no cellular pause on the test host
    // Each message is logged and then handed to the source; the state number is pushed after
    // Process_RevData, so states reflects the source after every event in arrival order.
    window = std::make_unique<platform::MessageWindow>([this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m != kNtripSourceMessage) return 0;
      const ExtendSourceEvent* e = ExtendSourceEventFromParam(l);
      if (e) {
        kinds.push_back(e->kind);
        // For kind-3 events the wParam points at e->length raw bytes; they are appended before the
        // source processes them, so received holds everything the caster sent after login.
        if (e->kind == 3) received.append(reinterpret_cast<const char*>(w), static_cast<size_t>(e->length));
      }
      source.Process_RevData(w, l);
      states.push_back(source.GetStateNumber());
      return 0;
    });
    // The coordinates in the GGA set below are fixed, so the caster sees the same sentence on
    // every send.
    GPS_Difference_ExtendSource s = source.GetExtendSource();
    s.Type = 1;
    s.NtripPar.TCPPar.Address = _T("127.0.0.1");
    s.NtripPar.TCPPar.Port = port;
    s.NtripPar.AccountPar.User = _T("user");
    s.NtripPar.AccountPar.Password = password;
    s.NtripPar.MountPoint = _T("MNT");
    source.SetExtendSource(s);
    source.SetMessagePar(window->GetSafeHwnd(), kNtripSourceMessage);
    source.SetMountPointMode(mountPointMode ? 1 : 0);
    source.SetGGA(_T("$GPGGA,120000.00,3000.0000,N,12000.0000,E,1,08,1.0,10.0,M,0.0,M,,*6A\r\n"));
  }
  // Stop runs in the destructor body, before any member is destroyed, so the window still exists
  // while the source shuts down.
  ~Harness() { source.Stop(); }
  // True if the state was reached at any point, even if the source has moved on since.
  bool Saw(int state) const { return std::find(states.begin(), states.end(), state) != states.end(); }

  Probe source;
  std::unique_ptr<platform::MessageWindow> window;
  std::vector<int> kinds, states;
  std::string received;
};

// Builds 12 type-3 frames for station 7 with sequence numbers 0..7,0..3 and runs the test encoder;
// the xyz values are in hundredths, so -220000000 comes back from the decoder as -2200000.0.
std::string NtripType3Stream() {
  std::ostringstream j;
  j << "{\"frames\":[";
  for (int i = 0; i < 12; ++i)
    j << (i ? "," : "") << "{\"type\":3,\"station\":7,\"seq\":" << i % 8
      << ",\"xyz\":[-220000000,420000000,410000000]}";
  j << "]}";
  platform::testing::TempDir dir;
  std::ofstream(dir / "in.json") << j.str();
  return platform::testing::RunCommand("python3 " + std::string(TEST_DATA_DIR) + "/rtcm2_encode.py < " +
                                       (dir / "in.json").string());
}

// Lower-case hex, high nibble first, two digits per byte, so a byte 0xA5 becomes "a5"; used for
// the peer's send_hex step.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Binding to port 0 (sin_port is zeroed by the value-initialiser) lets the system choose a port,
// which getsockname reads back; the socket is closed before returning, so the caller binds that
// port later.
int FreePort() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  closesocket(s);
  return ntohs(a.sin_port);
}

}  // namespace

// The request must match byte for byte, including the CRLF after each header and the empty line
// that ends it.
TEST(NtripSource, RequestBytesAreTheProtocolsOwn) {
  std::string r = CSocketClient::BuildNtripRequest(CString(u"user"), CString(u"pass"), CString(u"ABC"));
  EXPECT_EQ(r,
            "GET /ABC HTTP/1.0\r\nUser-Agent: NTRIP Satwire/1.4.11\r\nAccept: */*\r\nConnection: close\r\n"
            "Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
  // With an empty mount point the path is just "/", which is the request mount-point mode sends
  // for the source table.
  std::string empty = CSocketClient::BuildNtripRequest(CString(), CString(), CString());
  EXPECT_NE(empty.find("GET / HTTP/1.0\r\n"), std::string::npos);
  EXPECT_NE(empty.find("Authorization: Basic Og==\r\n"), std::string::npos) << "the colon alone";
}

TEST(NtripSource, LogsInStreamsAndDecodesTheStation) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  std::string rtcm = NtripType3Stream();
  ASSERT_FALSE(rtcm.empty());
  // Script: wait for the request, answer with the ICY status line, pause 300 ms, send the encoded
  // frames, then hold the connection open for 4 s so the source keeps streaming while the test
  // checks it.
  ScriptedPeer caster("tcp", "[{\"request\":true},{\"send\":\"ICY 200 OK\\r\\n\"},{\"sleep\":300},{\"send_hex\":\"" +
                                 Hex(rtcm) + "\"},{\"sleep\":4000}]");
  ASSERT_GT(caster.port, 0);
  Harness h(caster.port);
  // Start returns 1 once the connection attempt is under way; the login result arrives later as
  // events.
  EXPECT_EQ(h.source.Start(0), 1);
  ASSERT_TRUE(PumpUntil([&] { return h.Saw(8); }, 5000)) << "no ICY 200 OK";
  // The first event the window saw has kind 1, before any data.
  EXPECT_EQ(h.kinds.front(), 1);
  EXPECT_TRUE(h.source.IsLogIn());
  // Waiting for all the encoded bytes as well as state 13 lets the decoder see every frame before
  // the station coordinate is read.
  ASSERT_TRUE(PumpUntil([&] { return h.source.GetStateNumber() == 13 && h.received.size() >= rtcm.size(); }, 5000));
  EXPECT_EQ(h.source.GetState(), CString(u"传输数据-RTCM3"));
  XYZCoord station;
  ASSERT_EQ(h.source.GetBaseCoordinate(station), 1);
  EXPECT_DOUBLE_EQ(station.X, -2200000.0);
  EXPECT_DOUBLE_EQ(station.Y, 4200000.0);
  EXPECT_DOUBLE_EQ(station.Z, 4100000.0);
  // The caster saw the request of the protocol, then the GGA sentence: once
  // on the connection and once on "ICY 200 OK".
  PumpUntil([&] { return caster.Received().find("$GPGGA", caster.Received().find("$GPGGA") + 1) != std::string::npos; },
            3000);
  std::string seen = caster.Received();
  std::string request = CSocketClient::BuildNtripRequest(CString(u"user"), CString(u"pass"), CString(u"MNT"));
  // The request must come first on the wire, before any GGA sentence.
  ASSERT_EQ(seen.substr(0, request.size()), request);
  size_t first = seen.find("$GPGGA");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(seen.find("$GPGGA", first + 1), std::string::npos);
  // Stop is synchronous: state 3 and the disconnect hold right after it returns.
  h.source.Stop();
  EXPECT_EQ(h.source.GetStateNumber(), 3);
  EXPECT_FALSE(h.source.IsConnected());
  EXPECT_EQ(h.source.GetBaseCoordinate(station), 0) << "closing resets the decoder";
}

// The status line "SOURCETABLE 200 OK" arrives split over two writes 300 ms apart, so the source
// must join pieces before it recognises the reply.
TEST(NtripSource, SplitSourceTableAnswerInMountPointMode) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  ScriptedPeer caster("tcp",
                      "[{\"request\":true},{\"send\":\"SOURCETA\"},{\"sleep\":300},"
                      "{\"send\":\"BLE 200 OK\\r\\nSTR;MNT;x;RTCM 2.3;;0;GPS;N;DEU;50;8;0;0;g;none;N;N;1;\\r\\n\"},"
                      "{\"sleep\":300},{\"send\":\"ENDSOURCETABLE\\r\\n\"},{\"sleep\":300},{\"close\":true}]");
  ASSERT_GT(caster.port, 0);
  Harness h(caster.port, true);
  ASSERT_EQ(h.source.Start(0), 1);
  // Both states 10 and 11 must appear in the sequence for a source-table answer.
  ASSERT_TRUE(PumpUntil([&] { return h.Saw(11); }, 5000));
  EXPECT_TRUE(h.Saw(10));
  // State 7 follows the caster's close after the table ends.
  ASSERT_TRUE(PumpUntil([&] { return h.source.GetStateNumber() == 7; }, 5000)) << "the caster's close";
  std::string seen = caster.Received();
  // rfind with position 0 only matches at the start, so this checks that the request begins with
  // the root path.
  EXPECT_EQ(seen.rfind("GET / HTTP/1.0\r\n", 0), 0u) << seen;
  EXPECT_EQ(seen.find("$GPGGA"), std::string::npos) << "no GGA in mount-point mode";
  // The table as the dialogs read it: line by line from the received text.
  CSourceTable table;
  std::string text = h.received;
  // Splits the received text at each LF, keeping the LF; a trailing piece without one is not fed.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    table.ProcessString(CString(text.substr(start, end - start + 1).c_str()));
    start = end + 1;
  }
  // ENDSOURCETABLE has been read, and exactly one STR line was parsed.
  EXPECT_EQ(table.GetState(), 3);
  ASSERT_EQ(table.m_arrStream.GetSize(), 1);
  EXPECT_EQ(table.m_arrStream[0].Mountpoint, CString(u"MNT"));
}

// A 401 reply gives state 9 with its own state text; the close then gives state 7; eleven timer
// ticks after that lead to state 12, whose text shows the count 20.
TEST(NtripSource, WrongPasswordThenCloseThenBackOff) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  ScriptedPeer caster("tcp", "[{\"request\":true},{\"send\":\"HTTP/1.1 401 Unauthorized\\r\\n\"},{\"sleep\":200},"
                             "{\"close\":true}]");
  Harness h(caster.port);
  ASSERT_EQ(h.source.Start(0), 1);
  ASSERT_TRUE(PumpUntil([&] { return h.Saw(9); }, 5000));
  EXPECT_EQ(h.source.GetState(), CString(u"密码错误"));
  ASSERT_TRUE(PumpUntil([&] { return h.source.GetStateNumber() == 7; }, 5000));
  for (int i = 0; i < 11; ++i) h.source.Process_OnTimer();
  EXPECT_EQ(h.source.GetStateNumber(), 12);
  EXPECT_EQ(h.source.GetState(), CString(u"重新连接(20)"));
}

// 7000 bytes without a line end come before the status line, so the buffer must be trimmed while
// the data events still carry every byte.
TEST(NtripSource, GarbageFromTheCasterStaysBounded) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  ScriptedPeer caster("tcp", "[{\"request\":true},{\"send\":\"" + std::string(5000, 'g') +
                                 "\"},{\"sleep\":300},{\"send\":\"" + std::string(2000, 'h') +
                                 "\"},{\"sleep\":300},{\"send\":\"ICY 200 OK\\r\\n\"},{\"sleep\":2000}]");
  Harness h(caster.port);
  ASSERT_EQ(h.source.Start(0), 1);
  ASSERT_TRUE(PumpUntil([&] { return h.Saw(8); }, 5000));
  EXPECT_LE(h.source.BufferLength(), 5000);
  // Every byte is still forwarded: 5000 + 2000 bytes of garbage plus the 12 of "ICY 200 OK\r\n".
  EXPECT_EQ(h.received.size(), 7000u + 12u);
}

// Process_Data is called with no connection or window; the buffer limit is checked on its own.
TEST(NtripSource, TextWithoutLineEndsIsDroppedPast5000Characters) {
  Probe p;
  std::string garbage(3000, 'x');
  p.Process_Data(garbage.data(), 3000);
  // 3000 characters stay buffered; adding another 3000 makes 6000, past the 5000 limit, and the
  // whole buffer is dropped.
  EXPECT_EQ(p.BufferLength(), 3000);
  p.Process_Data(garbage.data(), 3000);
  EXPECT_EQ(p.BufferLength(), 0);
  std::string line = "ICY 200 OK\r\n";
  p.Process_Data(line.data(), static_cast<int>(line.size()));
  EXPECT_EQ(p.GetStateNumber(), 8);
  EXPECT_EQ(p.BufferLength(), 0) << "the CR after the LF-less search is consumed as its own line";
  // A null pointer is refused with 0 even when a length is given.
  EXPECT_EQ(p.Process_Data(nullptr, 5), 0);
}

// str2str relays an RTCM 3 recording as an NTRIP caster; the same caster is then used in three
// runs: source table, streaming, and a wrong password.
TEST(NtripSource, AgainstRtklibsCaster) {
  if (!HaveProgram("str2str")) FAIL() << "str2str (rtklib) is missing";
  std::filesystem::path data = platform::testing::SharedData();
  REQUIRE_DATA(data / "gpsd" / "rtcm3.log");
  int feedPort = FreePort(), casterPort = FreePort();
  // timeout caps the caster at 20 s; the ntripc output carries the account, mount point MNT and
  // the STR fields it lists in its table.
  sources_test::PeerProcess caster({"timeout", "20", "str2str", "-in",
                                    "tcpsvr://:" + std::to_string(feedPort) + "#rtcm3", "-out",
                                    "ntripc://user:pass@:" + std::to_string(casterPort) +
                                        "/MNT:Test;RTCM 3;;2;GPS;NET;DEU;50;8;0;0;x;none;B;N;9600;"});
  // Feed the caster RTCM 3 from a recording while the tests run.
  std::atomic<bool> stop{false};
  // Retries the connection up to 100 times, 50 ms apart, while the caster starts, then sends the
  // first 200 bytes of the recording (or fewer if it is shorter) every 100 ms until stop is set.
  std::thread feeder([&] {
    std::string bytes = sources_test::Slurp(data / "gpsd" / "rtcm3.log");
    SOCKET s = INVALID_SOCKET;
    for (int i = 0; i < 100 && !stop; ++i) {
      s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<u_short>(feedPort));
      a.sin_addr.s_addr = inet_addr("127.0.0.1");
      if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) break;
      closesocket(s);
      s = INVALID_SOCKET;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (!stop && s != INVALID_SOCKET) {
      send(s, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 200)), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (s != INVALID_SOCKET) closesocket(s);
  });
  // Gives the caster time to listen before the first source connects.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  {
    // Each run is in its own scope, so its Harness stops its source before the next one connects.
    Harness table(casterPort, true);
    ASSERT_EQ(table.source.Start(0), 1);
    EXPECT_TRUE(PumpUntil([&] { return table.Saw(11); }, 8000)) << "no source table from str2str";
    CSourceTable t;
    for (size_t start = 0; start < table.received.size();) {
      size_t end = table.received.find('\n', start);
      if (end == std::string::npos) break;
      t.ProcessString(CString(table.received.substr(start, end - start + 1).c_str()));
      start = end + 1;
    }
    EXPECT_EQ(t.GetState(), 3);
    ASSERT_GE(t.m_arrStream.GetSize(), 1);
    EXPECT_EQ(t.m_arrStream[0].Mountpoint, CString(u"MNT"));
    // Saving the parsed table and reading it back must keep MNT as the current mount point.
    platform::testing::TempDir dir;
    t.SetFileName(CString((dir / "sourcetable.dat").c_str()));
    EXPECT_TRUE(t.Save());
    CSourceTable back;
    back.SetFileName(CString((dir / "sourcetable.dat").c_str()));
    EXPECT_TRUE(back.Read());
    EXPECT_EQ(back.GetCurrentMountPoint(), CString(u"MNT"));
  }
  {
    Harness stream(casterPort);
    ASSERT_EQ(stream.source.Start(0), 1);
    // More than 400 bytes means several of the feeder's repeated sends were relayed.
    EXPECT_TRUE(PumpUntil([&] { return stream.Saw(8) && stream.received.size() > 400; }, 8000))
        << "no data from str2str";
  }
  {
    Harness wrong(casterPort, false, u"nope");
    ASSERT_EQ(wrong.source.Start(0), 1);
    EXPECT_TRUE(PumpUntil([&] { return wrong.Saw(9); }, 8000)) << "no 401 from str2str";
  }
  // The feeder checks stop between sends, so join returns within about one 100 ms pause.
  stop = true;
  feeder.join();
}
