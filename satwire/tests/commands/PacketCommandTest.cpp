/*
 * Checks the packets built by the Trimble and u-blox command sets, both as hex text and as the raw
 * bytes the sessions write. Builders such as SetBaud and PortFrame return text with two hex digits
 * per byte and spaces between bytes, so a character offset divided by three gives the byte index.
 * The session tests bind a FakeSerialPort and its sleeper before calling the slots. They then
 * check how many writes were made, selected raw bytes, the fake clock and the sequence of rate
 * changes. The last u-blox test writes every frame to a file and requires the external ubxtool
 * program to decode it without checksum errors.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "FakeSerialPort.h"
#include "platform/testing/Paths.h"
#include "satwire/GPSCommand_Trimble.h"
#include "satwire/GPSCommand_UBLOX.h"

namespace {

std::string Upper(CString s) {
  // Uppercasing and trimming lets expectations ignore the builder's hex case and its trailing
  // space.
  s.MakeUpper();
  s.Trim();
  return s.ToUtf8();
}

TEST(TrimbleCommands, WorkedPackets) {
  CGPSCommand_Trimble t;
  // Compared without Upper, so this call's exact output, including the trailing space, is fixed.
  EXPECT_EQ(t.LogGPGGA(3).ToUtf8(), "02 00 64 11 00 00 00 03 00 01 00 07 08 06 00 03 00 00 00 00 00 91 03 ");
  EXPECT_EQ(Upper(t.SetBaud(0, 115200)), "02 00 64 0D 00 00 00 03 00 01 00 02 04 00 07 00 00 82 03");
  EXPECT_EQ(Upper(t.PK01_SetMaskPDOP(10, 99.0)), "02 00 64 11 00 00 00 03 00 01 00 01 08 0A 01 63 00 00 01 00 00 F1 03");
  CString bd = t.BeiDouEnable(1);
  // Each byte takes three characters ("XX "), so the length divided by 3 is the packet's byte
  // count, here 45.
  EXPECT_EQ(bd.GetLength() / 3, 45);
  // Mid(9, 3) is the fourth byte (9 / 3 = 3, counting from zero).
  EXPECT_EQ(Upper(bd.Mid(9, 3)), "27");
  EXPECT_EQ(Upper(bd.Right(6)), "FD 03");
  EXPECT_NE(t.BeiDouEnable(0).Find(u"01 01 01"), -1);
  // Argument 5 gives a packet without the "01 01 01" run that argument 0 produces.
  EXPECT_EQ(t.BeiDouEnable(5).Find(u"01 01 01"), -1);
  EXPECT_EQ(Upper(t.PK07_SetDiffMessage(4)), "02 00 64 07 00 00 00 03 00 01 00 6F 03");
  BLHCoord blh;
  blh.B = 0.5;
  blh.L = 2.0;
  blh.H = 100.0;
  EXPECT_EQ(Upper(t.PK03_SetBaseBLH(blh, 1, u"BASE0012")),
            "02 00 64 2E 00 00 00 03 00 01 00 03 25 00 00 43 52 45 46 30 30 30 31 3F E0 00 00 00 00 00 00 40 00 00 00 00 "
            "00 00 00 40 59 00 00 00 00 00 00 00 0C 00 A3 03");
  std::string mode2 = Upper(t.PK03_SetBaseBLH(blh, 2, u"BASE0012"));
  // Mode 2 changes only the bytes before this 14-character tail, which the test still expects to
  // match mode 1.
  EXPECT_EQ(mode2.substr(mode2.size() - 14), "00 00 0C A3 03");
  // Rates: the real high rates get their own codes.
  struct {
    int baud;
    const char* code;
  } codes[] = {{9600, "00"}, {230400, "0B"}, {460800, "0C"}, {230000, "0B"}, {12345, "07"}, {38400, "05"}};
  // Offset 42 is byte 14 of the packet (42 / 3).
  for (auto c : codes) EXPECT_EQ(Upper(t.SetBaud(1, c.baud)).substr(42, 2), c.code) << c.baud;
  // Offset 45 is byte 15; rates 7 and -1 both give the same code there, "03".
  for (int rate : {7, -1}) EXPECT_EQ(Upper(t.LogGPZDA(rate)).substr(45, 2), "03");
  EXPECT_EQ(Upper(t.LogGPZDA(5)).substr(45, 2), "05");
}

TEST(TrimbleCommands, SlotsWriteThePackets) {
  FakeSerialPort port;
  port.opened.Baud = 38400;
  port.rate = 38400;
  CGPSCommand_Trimble t;
  t.SetSerialPort(&port);
  t.SetSleeper(port.Sleeper());
  EXPECT_EQ(t.GetCommandType(), 3);
  ASSERT_EQ(t.SetDifferentialMode(7, 38400, 0, 0), 1);
  ASSERT_EQ(port.writes.size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(port.writes[0].bytes[4]), 0x01);  // SBAS on
  EXPECT_EQ(static_cast<unsigned char>(port.writes[1].bytes[13]), 0x01);  // port 1
  EXPECT_EQ(static_cast<unsigned char>(port.writes[2].bytes[14]), 0x05);  // 38400
  port.writes.clear();
  ASSERT_EQ(t.Initialize(), 1);
  // Initialize must make 13 writes in total.
  EXPECT_EQ(port.writes.size(), 6u + 1u + 5u + 1u);
  EXPECT_EQ(port.clockMs, 1100);
  // The rate is stepped through five bauds and then set back to the 38400 the port opened with.
  EXPECT_EQ(port.rateChanges, (std::vector<int>{9600, 19200, 38400, 57600, 115200, 38400}));
  FakeSerialPort closed;
  closed.open = 0;
  CGPSCommand_Trimble c;
  c.SetSerialPort(&closed);
  // With the port closed, Initialize returns 0 before it changes any rate.
  EXPECT_EQ(c.Initialize(), 0);
  EXPECT_TRUE(closed.rateChanges.empty());
}

TEST(UbloxCommands, FramesAndChecksums) {
  // Arguments are the two sync bytes, class, id, payload length and payload text; with length 0
  // the frame is the header, two zero length bytes and two checksum bytes.
  EXPECT_EQ(CGPSCommand_UBLOX::GetCheckCommand(0xB5, 0x62, 0x06, 0x10, 0, u"").ToUtf8(), "B5 62 06 10 00 00 16 48");
  EXPECT_EQ(CGPSCommand_UBLOX::SaveFrame().ToUtf8(), "B5 62 06 09 0D 00 00 00 00 00 FF FF 00 00 00 00 00 00 07 21 AF");
  EXPECT_EQ(CGPSCommand_UBLOX::SbasFrame(false).ToUtf8(), "B5 62 06 16 08 00 00 02 03 00 00 00 00 00 29 AA");
  EXPECT_EQ(CGPSCommand_UBLOX::SbasFrame(true).ToUtf8(), "B5 62 06 16 08 00 01 02 02 00 00 02 02 00 2D B6");
  CGPSCommand_UBLOX u;
  EXPECT_EQ(u.PortFrame(115200, false).ToUtf8(),
            "B5 62 06 00 14 00 01 00 00 00 D0 08 08 00 00 C2 01 00 03 00 03 00 00 00 00 00 C4 CE");
  // 57600 is 0xE100, so its little-endian bytes "00 E1 00 00" must appear.
  EXPECT_NE(u.PortFrame(57600, false).Find(u"00 E1 00 00"), -1);
  // The payload text holds five bytes but six are declared, so no frame is built.
  EXPECT_TRUE(CGPSCommand_UBLOX::GetCheckCommand(0xB5, 0x62, 6, 1, 6, u"F0 04 00 00 00").IsEmpty());
  // Seven bytes against a declared six: the extra byte is dropped and the result equals the
  // message frame for 4.
  EXPECT_EQ(CGPSCommand_UBLOX::GetCheckCommand(0xB5, 0x62, 6, 1, 6, u"F0 04 00 00 00 00 99"),
            CGPSCommand_UBLOX::MessageFrame(4, false));
  // GetInt reads "0x" text as hex and plain text as decimal, and returns 0 for empty text.
  EXPECT_EQ(CGPSCommand_UBLOX::GetInt(u"0x1f"), 0x1F);
  EXPECT_EQ(CGPSCommand_UBLOX::GetInt(u"7"), 7);
  EXPECT_EQ(CGPSCommand_UBLOX::GetInt(u""), 0);
}

TEST(UbloxCommands, SlotsAndPeerDecode) {
  FakeSerialPort port;
  port.opened.Baud = 115200;
  port.rate = 115200;
  CGPSCommand_UBLOX u;
  u.SetSerialPort(&port);
  u.SetSleeper(port.Sleeper());
  EXPECT_EQ(u.SetCutoffAngle(10), 1);
  // The u-blox set accepts a cutoff angle and reports success without writing anything.
  EXPECT_TRUE(port.writes.empty());
  ASSERT_EQ(u.SetDifferentialMode(7, 0, 0, 0), 1);
  ASSERT_EQ(port.writes.size(), 4u);
  // Byte 3 of the second frame is the id field, 0x10, as in the frame built above with class 06
  // and id 10.
  EXPECT_EQ(static_cast<unsigned char>(port.writes[1].bytes[3]), 0x10);
  port.writes.clear();
  ASSERT_EQ(u.Initialize(), 1);
  EXPECT_EQ(port.clockMs, 1300);
  ASSERT_EQ(port.writes.size(), 6u + 8u + 1u);

  // Every frame decodes with gpsd's UBX tool (checksums included).
  ASSERT_TRUE(platform::testing::HaveProgram("ubxtool")) << "gpsd's ubxtool is missing";
  platform::testing::TempDir dir;
  std::string capture = (dir / "capture.ubx").string();
  FILE* f = std::fopen(capture.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // Frames are written back to back in binary, as they would arrive from a receiver.
  for (const auto& w : port.writes) std::fwrite(w.bytes.data(), 1, w.bytes.size(), f);
  std::fclose(f);
  int status = 0;
  // stderr is merged into the captured output so that checksum complaints reach the check below.
  std::string out = platform::testing::RunCommand("ubxtool -v 2 -f '" + capture + "' 2>&1", &status);
  // Any mention of "checksum" in the decoder output fails the test.
  EXPECT_EQ(out.find("checksum"), std::string::npos) << out;
  EXPECT_NE(out.find("CFG-MSG"), std::string::npos) << out;
  EXPECT_NE(out.find("CFG-PRT"), std::string::npos) << out;
  EXPECT_NE(out.find("CFG-CFG"), std::string::npos) << out;
}

}  // namespace
