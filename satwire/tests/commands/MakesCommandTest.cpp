/*
 * Drives the Hemisphere and Novatel command sets against FakeSerialPort and checks what the port
 * records: the exact bytes of each write, the port rate each write went out at, and the virtual
 * clock that the injected sleeper advances instead of sleeping. Each case builds a fresh Rig, so
 * the write log, rate list and clock all start empty. Direct operations such as Initialize and
 * SetDifferentialMode are judged by the write log. Cmd_Set_* calls are judged by the commandQueue
 * they leave behind. Process_OnTimer is judged by when writes appear and when tickCount returns to
 * zero.
 */
#include <gtest/gtest.h>

#include "FakeSerialPort.h"
#include "satwire/GPSCommand_Hemisphere.h"
#include "satwire/GPSCommand_Novatel.h"

namespace {

// port is declared before set, so it is built first and destroyed last, outliving the pointer the
// set keeps. Setting both opened.Baud and rate makes the set see a port already running at the
// given baud. The sleeper turns every pause into clockMs, so the sequences run instantly.
template <typename Set>
struct Rig {
  FakeSerialPort port;
  Set set;
  Rig(int baud = 38400) {
    port.opened.Baud = baud;
    port.rate = baud;
    set.SetSerialPort(&port);
    set.SetSleeper(port.Sleeper());
  }
};

// Each "$JBAUD,38400" write is tagged with the rate the port had at that moment. It goes out once
// at the starting rate, once at each rate from 9600 to 115200 after SetBaud, and once back at
// 38400, seven in all. writes[7], the eighth write, is a $JSAVE at the restored rate, and the 1900
// ms on the clock is the sum of the pauses.
TEST(HemisphereCommands, InitializeStepsEveryRate) {
  Rig<CGPSCommand_Hemisphere> r(38400);
  ASSERT_EQ(r.set.Initialize(), 1);
  std::vector<int> rates;
  for (const auto& w : r.port.writes)
    if (w.bytes == "$JBAUD,38400\r\n") rates.push_back(w.rate);
  EXPECT_EQ(rates, (std::vector<int>{38400, 9600, 19200, 38400, 57600, 115200, 38400}));
  EXPECT_EQ(r.port.writes[7].bytes, "$JSAVE\r\n");
  EXPECT_EQ(r.port.writes[7].rate, 38400);
  EXPECT_EQ(r.port.writes.back().bytes, "$JSAVE\r\n");
  EXPECT_EQ(r.port.clockMs, 600 + 200 + 600 + 200 + 300);  // about 1.9 s

  // With the port closed, every entry point reports 0 and no write is logged.
  Rig<CGPSCommand_Hemisphere> closed;
  closed.port.open = 0;
  EXPECT_EQ(closed.set.Initialize(), 0);
  EXPECT_EQ(closed.set.SetCutoffAngle(10), 0);
  EXPECT_EQ(closed.set.SetDifferentialMode(0, 9600, 0, 0), 0);
  EXPECT_EQ(closed.set.Process_OnTimer(), 0);
  EXPECT_TRUE(closed.port.writes.empty());
}

TEST(HemisphereCommands, DifferentialModes) {
  struct {
    int type, baud, prn1, prn2;
    std::vector<std::string> lines;
  } cases[] = {
      {10, 9600, 0, 0, {"$JDIFF,NONE", "$JDIFF,NONE", "$JWAASPRN,,,AUTO", "$JSAVE"}},
      {7, 9600, 129, 0,
       {"$JDIFF,NONE", "$JDIFF,WAAS", "$JDIFF, INCLUDE,SBAS", "$JDIFFX,INCLUDE,EDIF", "$JWAASPRN,129,", "$JSAVE"}},
      {3, 9600, 120, 124,
       {"$JBAUD,9600,OTHER", "$JDIFF,NONE", "$JDIFF,OTHER", "$JBAUD,9600,OTHER", "$JWAASPRN,120,124", "$JSAVE"}},
      {6, 19200, 0, 0,
       {"$JBAUD,19200,OTHER", "$JDIFF,NONE", "$JDIFF,RTK", "$JDIFFX,SOURCE,PORTB", "$JDIFFX,INCLUDE,RTCM3",
        "$JWAASPRN,,,AUTO", "$JSAVE"}},
  };
  for (auto& c : cases) {
    Rig<CGPSCommand_Hemisphere> r;
    ASSERT_EQ(r.set.SetDifferentialMode(c.type, c.baud, c.prn1, c.prn2), 1);
    std::vector<std::string> got;
    // Drops the two trailing characters, the "\r\n" that the port appends to text writes, so the
    // cases compare bare lines.
    for (const auto& w : r.port.writes) got.push_back(w.bytes.substr(0, w.bytes.size() - 2));
    // Type 10 writes "$JDIFF,NONE" once in stage 1 and nothing in stage 2.
    if (c.type == 10) c.lines.erase(c.lines.begin());
    EXPECT_EQ(got, c.lines) << "type " << c.type;
  }
}

TEST(HemisphereCommands, TimerAndQueues) {
  Rig<CGPSCommand_Hemisphere> r;
  for (int i = 1; i <= 33; ++i) r.set.Process_OnTimer();
  EXPECT_EQ(r.port.writes.size(), 3u);
  r.port.open = 0;
  for (int i = 0; i < 5; ++i) r.set.Process_OnTimer();
  EXPECT_EQ(r.set.tickCount, 0);

  // The queued $JRTK step gives B, L, H with 16 decimals for the angles and 4 for the height,
  // while its description lists them as L|B|H.
  Config_WorkingMode_Base base;
  base.StartupType = 1;
  base.BLHCor.B = 22.5;
  base.BLHCor.L = 113.25;
  base.BLHCor.H = 30.1;
  base.BaseSiteID = u"0003";
  Config_WorkingMode_Option opt;
  opt.DifferentialType = 0;
  r.set.Cmd_Set_Base(base, opt, Config_DataLink());
  ASSERT_EQ(r.set.commandQueue.GetSize(), 5);
  EXPECT_EQ(r.set.commandQueue[3].command,
            CString(u"$JRTK,1,22.5000000000000000,113.2500000000000000,30.1000"));
  EXPECT_EQ(r.set.commandQueue[3].description,
            CString(u"设置重复设站模式[113.2500000000000000|22.5000000000000000|30.1000]"));
  // A difference type without output command queues neither step 2 nor 3.
  opt.DifferentialType = 4;
  base.StartupType = 0;
  r.set.Cmd_Set_Base(base, opt, Config_DataLink());
  ASSERT_EQ(r.set.commandQueue.GetSize(), 3);
  EXPECT_EQ(r.set.commandQueue[1].command, CString(u"$JRTK,1,P"));

  // Entries 5 and 6 switch off systems that were left unselected, SBAS and BeiDou.
  Config_SatelliteSystem sys;
  sys.UseGPS = 1;
  sys.UseGlonass = 1;
  r.set.Cmd_Set_SatelliteSystem(sys, 0);
  ASSERT_EQ(r.set.commandQueue.GetSize(), 7);
  EXPECT_EQ(r.set.commandQueue[5].command, CString(u"$JDIFF,EXCLUDE,SBAS"));
  EXPECT_EQ(r.set.commandQueue[6].command, CString(u"$JMODE,BDSOFF,YES"));

  opt.DifferentialType = 1;
  r.set.Cmd_Set_Rover(opt, Config_DataLink());
  ASSERT_EQ(r.set.commandQueue.GetSize(), 6);
  EXPECT_EQ(r.set.commandQueue[1].description, CString(u"清除差分[CMR]"));
  EXPECT_EQ(r.set.commandQueue[5].command, CString(u"$JSAVE"));
  // Type 2 leaves two entries where type 1 left six, so each Cmd_Set_Rover call replaces the queue
  // rather than appending to it.
  opt.DifferentialType = 2;
  r.set.Cmd_Set_Rover(opt, Config_DataLink());
  EXPECT_EQ(r.set.commandQueue.GetSize(), 2);
}

TEST(NovatelCommands, InitializeRatesAndPauses) {
  Rig<CGPSCommand_Novatel> r(57600);
  EXPECT_EQ(r.set.GetCommandType(), 2);
  ASSERT_EQ(r.set.Initialize(), 1);
  std::vector<int> rates;
  std::vector<long long> times;
  for (const auto& w : r.port.writes)
    if (w.bytes == "com,com1,57600\r\n") {
      rates.push_back(w.rate);
      times.push_back(w.atMs);
    }
  EXPECT_EQ(rates, (std::vector<int>{57600, 115200, 57600, 38400, 19200, 9600, 57600}));
  // The times show a 200 ms pause after each probe rate and a 1000 ms pause before the final send
  // at 57600. The clock then ends 500 ms later, at 2500.
  EXPECT_EQ(times, (std::vector<long long>{0, 200, 400, 600, 800, 1000, 2000}));
  EXPECT_EQ(r.port.writes.back().bytes, "saveconfig\r\n");
  EXPECT_EQ(r.port.writes.size(), 7u + 1u + 15u);
  EXPECT_EQ(r.port.clockMs, 2500);
}

TEST(NovatelCommands, DifferentialAndTimer) {
  struct {
    int type, baud, prn1, prn2;
    std::vector<std::string> lines;
  } cases[] = {
      {3, 38400, 0, 0,
       {"interfacemode,com2,rtcm,novatel,off", "sbascontrol disable", "COM,COM2,38400", "SAVECONFIG"}},
      {7, 9600, 129, 137,
       {"interfacemode,com2,auto,novatel,off", "sbascontrol enable auto 129 ZEROTOTWO",
        "sbascontrol enable auto 137 ZEROTOTWO", "COM,COM2,9600", "SAVECONFIG"}},
      {10, 9600, 0, 0, {"interfacemode,com2,auto,novatel,off", "sbascontrol disable", "COM,COM2,9600", "SAVECONFIG"}},
  };
  for (const auto& c : cases) {
    Rig<CGPSCommand_Novatel> r;
    r.set.SetDifferentialMode(c.type, c.baud, c.prn1, c.prn2);
    std::vector<std::string> got;
    for (const auto& w : r.port.writes) got.push_back(w.bytes.substr(0, w.bytes.size() - 2));
    EXPECT_EQ(got, c.lines);
  }
  Rig<CGPSCommand_Novatel> r;
  // Ten ticks write nothing, the eleventh produces the start-up output, and fifty more ticks add
  // nothing, so that output is sent only once.
  for (int i = 0; i < 10; ++i) r.set.Process_OnTimer();
  EXPECT_TRUE(r.port.writes.empty());
  r.set.Process_OnTimer();
  size_t afterInit = r.port.writes.size();
  EXPECT_GT(afterInit, 0u);
  for (int i = 0; i < 50; ++i) r.set.Process_OnTimer();
  EXPECT_EQ(r.port.writes.size(), afterInit);
}

}  // namespace
