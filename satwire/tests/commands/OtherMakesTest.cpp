/*
 * Checks the exact lines that the non-native command sets write to a FakeSerialPort, their timing,
 * and the baud rates used along the way. Bind prepares a port and a command set before any command
 * call: it sets the port's opened and current baud, then attaches the port and the port's own
 * sleeper. Lines turns the recorded writes into strings without their two-byte line ending, so
 * tests can compare sentence text. The last test checks which command type and class
 * CreateGPSCommand returns for a receiver type and board string.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeSerialPort.h"
#include "satwire/GPSCommand_JFamily.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSCommand_Trimble.h"
#include "satwire/GPSCommand_UBLOX.h"

namespace {

std::vector<std::string> Lines(const FakeSerialPort& port) {
  std::vector<std::string> out;
  // Every write ends in "\r\n" (see the raw comparisons further down), so dropping the last two
  // bytes leaves the sentence alone.
  for (const auto& w : port.writes) out.push_back(w.bytes.substr(0, w.bytes.size() - 2));
  return out;
}

template <typename Set>
void Bind(Set& set, FakeSerialPort& port, int baud) {
  // Both the opened setting and the live rate start at the same baud, so a command set that
  // changes and restores the rate has a known value to return to.
  port.opened.Baud = baud;
  port.rate = baud;
  set.SetSerialPort(&port);
  set.SetSleeper(port.Sleeper());
}

TEST(OtherMakes, HemisphereNmea) {
  FakeSerialPort port;
  CGPSCommand_Hemisphere_NMEA h;
  Bind(h, port, 38400);
  ASSERT_EQ(h.Initialize(), 1);
  auto lines = Lines(port);
  // The nine $JASC lines are the tenth-last through the second-last lines, so the final write is
  // left out of the comparison.
  std::vector<std::string> ascs(lines.end() - 10, lines.end() - 1);
  EXPECT_EQ(ascs, (std::vector<std::string>{"$JASC,GPGGA,1", "$JASC,GPGSA,1", "$JASC,GNGSA,1", "$JASC,GPGSV,0.2",
                                            "$JASC,GLGSV,0.2", "$JASC,GBGSV,0.2", "$JASC,GPGST,1", "$JASC,GNGST,1",
                                            "$JASC,GPZDA,1"}));
  // No pause between GBGSV and GPGST.
  size_t n = port.writes.size();
  // With n writes, the nine checked lines start at index n-10, so GBGSV (sixth) is at n-5 and
  // GPGST (seventh) is at n-4; equal timestamps mean no sleep ran between them.
  EXPECT_EQ(port.writes[n - 5].atMs, port.writes[n - 4].atMs);
  port.writes.clear();
  h.SetDifferentialMode(7, 9600, 0, 0);
  EXPECT_EQ(Lines(port), (std::vector<std::string>{"$JDIFF,NONE", "$JDIFF,WAAS", "$JWAASPRN,,,AUTO", "$JSAVE"}));
  port.writes.clear();
  h.SetDifferentialMode(8, 19200, 0, 0);
  // In mode 8 the baud command is sent twice, once before and once after the difference type is
  // set.
  EXPECT_EQ(Lines(port), (std::vector<std::string>{"$JBAUD,19200,OTHER", "$JDIFF,NONE", "$JDIFF,OTHER",
                                                   "$JBAUD,19200,OTHER", "$JWAASPRN,,,AUTO", "$JSAVE"}));
  port.writes.clear();
  // Fifty timer ticks after setup must write nothing, so this set has no periodic polling.
  for (int i = 0; i < 50; ++i) h.Process_OnTimer();
  EXPECT_TRUE(port.writes.empty());
}

TEST(OtherMakes, CompassCfgCrescentFastrax) {
  FakeSerialPort port;
  CGPSCommand_Compass c;
  Bind(c, port, 57600);
  EXPECT_EQ(c.GetCommandType(), 2);
  c.SetCutoffAngle(89);
  EXPECT_EQ(Lines(port), (std::vector<std::string>{"ecutoff 89", "SAVECONFIG"}));
  port.writes.clear();
  c.SetDifferentialMode(0, 9600, 0, 0);
  EXPECT_EQ(Lines(port)[0], "interfacemode com2 auto auto on");
  port.writes.clear();
  c.Initialize();
  auto lines = Lines(port);
  // Initialize must write exactly 25 lines, and the last one is the lowercase save command.
  EXPECT_EQ(lines.size(), 7u + 1u + 17u);
  EXPECT_EQ(lines.back(), "saveconfig");

  FakeSerialPort cfgPort;
  CGPSCommand_Cfg cfg;
  Bind(cfg, cfgPort, 115200);
  cfg.Initialize();
  int prt = 0;
  for (const auto& w : cfgPort.writes)
    if (w.bytes == "$CFGPRT,1,0,115200\r\n") ++prt;
  // The port setting sentence must be sent six times.
  EXPECT_EQ(prt, 6);
  EXPECT_EQ(cfgPort.rate, 115200);
  // Sleeps go through the port's own sleeper (see Bind), so clockMs counts the waits in fake time
  // instead of real time.
  EXPECT_EQ(cfgPort.clockMs, 2300);
  cfgPort.writes.clear();
  cfg.SetDifferentialMode(3, 1, 2, 3);
  EXPECT_EQ(Lines(cfgPort), (std::vector<std::string>{"$CFGSAVE"}));
  EXPECT_EQ(cfg.SetCutoffAngle(5), 1);
  cfgPort.open = 0;
  // Once the port reports closed, the same call returns 0 instead of 1.
  EXPECT_EQ(cfg.SetCutoffAngle(5), 0);

  FakeSerialPort crescentPort;
  CGPSCommand_Crescent cr;
  Bind(cr, crescentPort, 115200);
  EXPECT_EQ(cr.GetCommandType(), 1);
  cr.Initialize();
  std::vector<int> rates;
  for (const auto& w : crescentPort.writes)
    if (w.bytes == "$JBAUD,115200,PORTA\r\n") rates.push_back(w.rate);
  // Each write records the port rate at which it went out, so this shows the same baud command
  // being repeated at five rates in rising order.
  EXPECT_EQ(rates, (std::vector<int>{9600, 19200, 38400, 57600, 115200}));
  crescentPort.writes.clear();
  cr.SetDifferentialMode(0, 9600, 120, 0);
  EXPECT_EQ(Lines(crescentPort),
            (std::vector<std::string>{"$JDIFF,NONE", "$JDIFF,OTHER", "$JBAUD,9600,OTHER", "$JWAASPRN,120,", "$JSAVE"}));

  FakeSerialPort fastraxPort;
  CGPSCommand_Fastrax f;
  Bind(f, fastraxPort, 9600);
  f.Initialize();
  int baud = 0;
  for (const auto& w : fastraxPort.writes)
    if (w.bytes == "$PMTK251,9600*17\r\n") ++baud;
  // Seven copies of the baud sentence must be written during Initialize.
  EXPECT_EQ(baud, 7);
  EXPECT_EQ(CGPSCommand_Fastrax::GetCheckSum(u"$PMTK313,1*2E\r\n"), CString(u"2E"));
  // No '$' and no '*' here, so the whole text counts: 'A' (0x41) XOR 'B' (0x42) gives 0x03,
  // written as "03".
  EXPECT_EQ(CGPSCommand_Fastrax::GetCheckSum(u"AB"), CString(u"03"));
  // Empty input gives an empty checksum string, not "00".
  EXPECT_TRUE(CGPSCommand_Fastrax::GetCheckSum(u"").IsEmpty());
  fastraxPort.writes.clear();
  f.SetDifferentialMode(5, 0, 0, 0);
  EXPECT_EQ(Lines(fastraxPort), (std::vector<std::string>{"$PMTK301,0*2C", "$PMTK313,0*2F"}));
}

// Every $PMTK sentence's stored checksum is the NMEA checksum of its text.
TEST(OtherMakes, StoredChecksumsAreRight) {
  for (const char16_t* s : {u"$PMTK300,1000,0,0,0,0*1C", u"$PMTK301,2*2E", u"$PMTK301,1*2D", u"$PMTK301,0*2C",
                            u"$PMTK313,1*2E", u"$PMTK313,0*2F", u"$PMTK330,0*2E",
                            u"$PMTK314,0,0,0,1,1,5,0,1,0,0,0,0,0,0,0,0,0,1,0*2D"}) {
    CString text(s);
    // Right(2) takes the two hex digits after '*', which are compared with the freshly computed
    // checksum.
    EXPECT_EQ(CGPSCommand_Fastrax::GetCheckSum(text), text.Right(2)) << text;
  }
}

TEST(OtherMakes, FactoryByReceiverType) {
  struct {
    int type;
    const char16_t* board;
    int commandType;  // -1: no command set
  } rows[] = {{0, u"", 5},      {1, u"", 0},       {2, u"1845678", 0}, {2, u"1999", 2}, {31, u"188", 0},
              {32, u"18", 2},   {4, u"", 4},       {5, u"", 2},        {6, u"", 3},     {7, u"", 7},
              {12, u"", -1},    {33, u"", 0},      {99, u"", -1}};
  for (auto r : rows) {
    // CreateGPSCommand returns a raw owning pointer; unique_ptr deletes it when the loop iteration
    // ends.
    std::unique_ptr<CGPSCommand> set(CreateGPSCommand(r.type, r.board));
    // A negative commandType row means the factory must return null for that receiver type.
    if (r.commandType < 0) {
      EXPECT_EQ(set, nullptr) << r.type;
    } else {
      ASSERT_NE(set, nullptr) << r.type;
      EXPECT_EQ(set->GetCommandType(), r.commandType) << r.type;
    }
  }
  // Type 33 shares command type 0 with other rows, so only the dynamic_cast can show which class
  // was built.
  std::unique_ptr<CGPSCommand> hn(CreateGPSCommand(33, u""));
  EXPECT_NE(dynamic_cast<CGPSCommand_Hemisphere_NMEA*>(hn.get()), nullptr);
  // Type 3 is not in the table; with board "200" it must produce the Novatel class.
  std::unique_ptr<CGPSCommand> nov(CreateGPSCommand(3, u"200"));
  EXPECT_NE(dynamic_cast<CGPSCommand_Novatel*>(nov.get()), nullptr);
}

}  // namespace
