// The scripted receiver itself, driven byte by byte from the controller's end
// of a pty: it logs every byte, answers only command lines (never text that
// lies inside a correction frame or a binary line), reads back the values a
// SET gave it, and its two logs agree whenever they are read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "satwire/GPSParse_Norvo.h"
#include "support/FakeReceiver.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

uint32_t ToolCrc24q(const std::string& bytes) {
  uint32_t crc = 0;
  for (const unsigned char b : bytes) {
    crc ^= static_cast<uint32_t>(b) << 16;
    for (int i = 0; i < 8; ++i) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

// An RTCM 3 frame around the payload: preamble, length, payload, CRC-24Q.
std::string ToolRtcm3Frame(const std::string& payload) {
  std::string frame = {static_cast<char>(0xD3), static_cast<char>(payload.size() >> 8),
                       static_cast<char>(payload.size() & 0xFF)};
  frame += payload;
  const uint32_t crc = ToolCrc24q(frame);
  frame += {static_cast<char>(crc >> 16), static_cast<char>((crc >> 8) & 0xFF), static_cast<char>(crc & 0xFF)};
  return frame;
}

class FakeReceiverTool : public ::testing::Test {
 protected:
  void Write(const std::string& bytes) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(peer, bytes.data(), bytes.size()));
  }
  // The answers that have arrived at the controller's end.
  std::string Heard() {
    char buf[4096];
    for (ssize_t n; (n = ::read(peer, buf, sizeof buf)) > 0;) heard.append(buf, static_cast<size_t>(n));
    return heard;
  }
  bool HeardUntil(const std::string& tail) {
    return pt::PumpUntil([&] { return Heard().find(tail) != std::string::npos; }, 10000);
  }

  void SetUp() override {
    ASSERT_TRUE(pair.ok()) << pair.error();
    peer = ::open(pair.PortDevice().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer, 0);
    termios raw{};
    ASSERT_EQ(0, tcgetattr(peer, &raw));
    cfmakeraw(&raw);
    ASSERT_EQ(0, tcsetattr(peer, TCSANOW, &raw));
  }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
  }

  pt::PtyPair pair;
  // The controller's end; the tool opens the peer's.
  int peer = -1;
  std::string heard;
};

TEST_F(FakeReceiverTool, CorrectionsAreLoggedButOnlyCommandsAnswered) {
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  // A caster's text passed through inside a frame, with line ends and bytes
  // that are no UTF-8, a frame cut across two blocks, and a binary line.
  const std::string caster = "ICY 200 OK\r\nSET,INSIDE,1\r\n\xE9\xFF\r\n";
  const std::string frame = ToolRtcm3Frame(std::string("\x3E\xD0\x00", 3) + caster);
  const std::string head = "GET,A\r\n" + frame + ToolRtcm3Frame("\r\nGET,B\n") + frame.substr(0, 7);
  const std::string tail = frame.substr(7) + "\x01\x80\xFE,junk\r\nSET,DEVICE.CUR_DATALINK,NETWORK\r\n" +
                           ToolRtcm3Frame("") + "GET,DEVICE.CUR_DATALINK\r\n";
  Write(head);
  ASSERT_TRUE(pt::PumpUntil([&] { return rx.Raw().size() == head.size(); }, 10000));
  Write(tail);
  const std::string last = "@GNSS,GET,DEVICE.CUR_DATALINK,OK,NETWORK\r\n";
  ASSERT_TRUE(HeardUntil(last)) << heard;
  EXPECT_EQ("@GNSS,GET,A,OK\r\n@GNSS,SET,DEVICE.CUR_DATALINK,NETWORK,OK\r\n" + last, heard);
  EXPECT_EQ(head + tail, rx.Raw());
  EXPECT_EQ((std::vector<std::string>{"GET,A", "SET,DEVICE.CUR_DATALINK,NETWORK", "GET,DEVICE.CUR_DATALINK"}),
            rx.Lines());
  // Still running: a frame with no UTF-8 in it did not end it.
  Write("GET,A\r\n");
  EXPECT_TRUE(HeardUntil(last + "@GNSS,GET,A,OK\r\n")) << heard;
}

TEST_F(FakeReceiverTool, ReadBackReportsTheDataLinkASetChose) {
  const fs::path getall = pt::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  FakeReceiver rx(pair.PeerDevice(), {"--checksum", "--getall", getall.string()});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  Write("SET,DEVICE.CUR_DATALINK,NETWORK\r\nSET,DEVICE.SYS_MODE,BASE\r\nGETALL\r\n");
  ASSERT_TRUE(HeardUntil("@GNSS,GET,BLUETOOTH.MODEL,OK,BT4")) << heard;
  // The controller's reply parser reads what the receiver was set to.
  CGPSParse_Norvo parser;
  ASSERT_EQ(1, parser.Process(reinterpret_cast<const BYTE*>(heard.data()), static_cast<int>(heard.size())));
  EXPECT_EQ(1, parser.workingMode.DataLink.Type) << heard;
  EXPECT_EQ(1, parser.workingMode.Mode) << heard;
  EXPECT_EQ(CString(u"R4"), parser.deviceInfo.model);
  EXPECT_EQ(CString(u"NETWORK"), parser.deviceInfo.curDataLink);
}

// Every command whose bytes the byte log shows is among the logged lines,
// read at once after: the order of the two logs never lets them disagree.
TEST_F(FakeReceiverTool, TheLineLogNeverLagsTheByteLog) {
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  constexpr int kCommands = 300;
  int disagreements = 0;
  for (int i = 0; i < kCommands; ++i) {
    Write("SET,DEVICE.POWEROFF\r\n");
    for (int look = 0; look < 3; ++look) {
      const std::string raw = rx.Raw();
      const size_t lines = rx.Lines().size();
      size_t inRaw = 0;
      for (size_t at = 0; (at = raw.find("\r\n", at)) != std::string::npos; at += 2) ++inRaw;
      disagreements += lines < inRaw;
    }
  }
  ASSERT_TRUE(pt::PumpUntil([&] { return rx.Lines().size() == kCommands; }, 10000));
  EXPECT_EQ(0, disagreements);
}

}  // namespace
