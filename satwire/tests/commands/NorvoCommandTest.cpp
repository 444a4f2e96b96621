/*
 * Tests CGPSCommand_Norvo in three ways: direct writes through Send and the immediate setters,
 * timer-driven polling, and the command queues that the Cmd_Set_* methods build. ExpectSteps
 * compares a whole queue against a table of command, expected reply, resend interval, timeout
 * ticks and description. Several tests build queues with no port attached. Others check that user
 * texts containing separators are refused with one message box and an empty queue, and that
 * passwords never appear in descriptions.
 */
#include <gtest/gtest.h>

#include "FakeSerialPort.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "satwire/GPSCommand_Norvo.h"

namespace {

// One expected queue item; resend and timeout are compared with the item's resendInterval and
// timeoutTicks.
struct StepRow {
  const char16_t* command;
  const char16_t* expected;  // null: the "@GNSS,<command>,OK" acknowledgement
  int resend;
  int timeout;
  const char16_t* description;
};

// The size is asserted first, so the loop never indexes past the end of the queue. Because i is
// incremented before the messages stream, failures number the steps from 1. A null expected reply
// stands for the acknowledgement built from the command: for example "SET,GPS.ELE_MASK,10" expects
// "@GNSS,SET,GPS.ELE_MASK,10,OK".
void ExpectSteps(const CGPSCommand& set, std::initializer_list<StepRow> rows) {
  ASSERT_EQ(set.commandQueue.GetSize(), static_cast<INT_PTR>(rows.size()));
  INT_PTR i = 0;
  for (const auto& r : rows) {
    const GPSCommandItem& item = set.commandQueue[i++];
    EXPECT_EQ(item.command, CString(r.command)) << "step " << i;
    CString expected = r.expected ? CString(r.expected) : CString(u"@GNSS,") + r.command + u",OK";
    EXPECT_EQ(item.expectedReply, expected) << "step " << i;
    EXPECT_EQ(item.resendInterval, r.resend) << "step " << i;
    EXPECT_EQ(item.timeoutTicks, r.timeout) << "step " << i;
    EXPECT_EQ(item.description, CString(r.description)) << "step " << i;
  }
}

// Without a port, Send reports 0. With a port, "GETALL\r\n" is logged with a single line end, and
// whitespace-only input reports 0 and writes nothing. A closed port makes Initialize and the timer
// report 0 and leaves tickCount at 0.
TEST(NorvoCommands, SendTrimsAndNeedsAnOpenPort) {
  CGPSCommand_Norvo n;
  EXPECT_EQ(n.Send(CString(u"GETALL")), 0);
  FakeSerialPort port;
  n.SetSerialPort(&port);
  EXPECT_EQ(n.Send(CString(u"GETALL\r\n")), 1);
  EXPECT_EQ(n.Send(CString(u"  \r\n ")), 0);
  ASSERT_EQ(port.writes.size(), 1u);
  EXPECT_EQ(port.writes[0].bytes, "GETALL\r\n");
  port.open = 0;
  EXPECT_EQ(n.Initialize(), 0);
  EXPECT_EQ(n.Process_OnTimer(), 0);
  EXPECT_EQ(n.tickCount, 0);
}

TEST(NorvoCommands, DirectOperationsAndPolls) {
  FakeSerialPort port;
  CGPSCommand_Norvo n;
  n.SetSerialPort(&port);
  EXPECT_EQ(n.GetCommandType(), 5);
  n.Initialize();
  n.SetCutoffAngle(15);
  n.SetDifferentialMode(7, 9600, 0, 0);
  n.SetDifferentialMode(9, 9600, 0, 0);
  // Initialize writes four lines and SetCutoffAngle writes one. Differential types 7 and 9 are
  // sent as RTCM3 and sCMRx.
  std::vector<std::string> expected = {"LOGALL\r\n", "LOG,QVSNR,ONTIME,5S\r\n", "LOG,QVREF,ONTIME,5S\r\n",
                                       "set,gps.command,\"LOG BESTPOSA ONTIME 1\"\r\n", "SET,GPS.ELE_MASK,15\r\n",
                                       "SET,GPS.BASE.DIFF_TYPE,RTCM3\r\n", "SET,GPS.BASE.DIFF_TYPE,sCMRx\r\n"};
  EXPECT_EQ(port.Lines(), expected);

  port.writes.clear();
  n.Cmd_Set_GetDeviceRtkStatus(1);
  for (int t = 1; t <= 60; ++t) n.Process_OnTimer();
  std::vector<std::string> polls;
  for (const auto& w : port.writes) polls.push_back(w.bytes);
  // The delayed start-up output on tick 11, RTK polls every 10 ticks, the
  // power poll first on tick 60.
  ASSERT_EQ(polls.size(), 4u + 6u + 1u);
  // The first RTK poll on tick 10 comes before the start-up output. On tick 60 the power poll
  // (polls[9]) goes out ahead of that tick's RTK poll (polls[10]).
  EXPECT_EQ(polls[0], "GET,DEVICE.RTK.STATUS\r\n");  // tick 10
  EXPECT_EQ(polls[1], "LOGALL\r\n");                 // tick 11
  EXPECT_EQ(polls[5], "GET,DEVICE.RTK.STATUS\r\n");
  EXPECT_EQ(polls[9], "GET,DEVICE.POWER_LEVEL\r\n");
  EXPECT_EQ(polls[10], "GET,DEVICE.RTK.STATUS\r\n");
  // By tick 1001 the counter has wrapped back to zero.
  for (int t = 61; t <= 1001; ++t) n.Process_OnTimer();
  EXPECT_EQ(n.tickCount, 0);
}

TEST(NorvoCommands, StaticSequence) {
  // No port is attached, because building a queue writes nothing.
  CGPSCommand_Norvo n;
  Config_WorkingMode_Static s;
  s.CutAngle = 10;
  s.PDOPThreshold = 6;
  s.PointName = u"测点1";
  s.Antenna.AntennaHeight = 1.8;
  s.Antenna.MeasureMode = 2;
  s.Antenna.MeasureHeight = 1.005;  // goes out as 1005 mm, not 1004
  s.SampleRate = 200;
  s.AutoRecord = 0;
  n.Cmd_Set_Static(s);
  // Heights go out in whole millimetres (1.8 m as 1800) and a 200 ms sample rate goes out as 5Hz.
  // With AutoRecord 0 an explicit start-record step precedes the GETALL read-back, giving ten
  // steps.
  ExpectSteps(n, {
                     {u"SET,DEVICE.SYS_MODE,STATIC", nullptr, 3, 9, u"设置静态模式"},
                     {u"SET,DEVICE.RECORD.CUTANGLE,10", nullptr, 3, 9, u"设置高度截止角[10]"},
                     {u"SET,DEVICE.RECORD.PDOP_THRESHOLD,6.00", nullptr, 3, 9, u"设置限制PDOP[6.00]"},
                     {u"SET,DEVICE.RECORD.POINTNAME,测点1", nullptr, 3, 9, u"设置点名[测点1]"},
                     {u"SET,DEVICE.ANT_HEIGHT,1800", nullptr, 3, 9, u"设置天线高[1.800m]"},
                     {u"SET,DEVICE.ANT_MEASURE,2|1005", nullptr, 3, 9, u"设置天线测量高度[1.005m]"},
                     {u"SET,DEVICE.RECORD.INTERVAL,5Hz", nullptr, 3, 9, u"设置记录间隔[5Hz]"},
                     {u"SET,DEVICE.RECORD.AUTO_REC,NO", nullptr, 3, 9, u"设置自动记录模式[NO]"},
                     {u"SET,DEVICE.RECORD.STARTRECORD", nullptr, 3, 9, u"开始记录数据"},
                     {u"GETALL\r\n", u"@GNSS,GET,BLUETOOTH.MODEL", 3, 9, u"读取仪器信息"},
                 });
  // With AutoRecord 1 the start-record step drops out, leaving nine steps. The table pins the
  // interval word at index 6: 1000 and 300 ms give 1Hz and 3Hz, 5000 and 1500 ms give 5S and 1S,
  // and 0 and 10 ms give 1Hz.
  struct {
    int ms;
    const char16_t* word;
  } intervals[] = {{1000, u"1Hz"}, {5000, u"5S"}, {0, u"1Hz"}, {300, u"3Hz"}, {1500, u"1S"}, {10, u"1Hz"}};
  s.AutoRecord = 1;
  for (auto iv : intervals) {
    s.SampleRate = iv.ms;
    n.Cmd_Set_Static(s);
    ASSERT_EQ(n.commandQueue.GetSize(), 9);
    EXPECT_EQ(n.commandQueue[6].command, CString(u"SET,DEVICE.RECORD.INTERVAL,") + iv.word);
  }
  // Every millimetre from 1 mm to 5 m goes out exactly.
  for (int mm = 1; mm <= 5000; ++mm) {
    // mm / 1000.0 is inexact for many values and can land just under the whole number once scaled
    // back. Every one of the 5000 heights must still come out as its exact millimetre count.
    s.Antenna.AntennaHeight = mm / 1000.0;
    n.Cmd_Set_Static(s);
    CString expected;
    expected.Format(u"SET,DEVICE.ANT_HEIGHT,%d", mm);
    ASSERT_EQ(n.commandQueue[4].command, expected);
  }
}

TEST(NorvoCommands, UserTextsCannotSplitCommands) {
  platform::testing::MessageBoxRecorder boxes;
  CGPSCommand_Norvo n;
  Config_WorkingMode_Static s;
  // Comma, pipe, asterisk, CR and LF are the separators of the reply framing: fields, value lists,
  // checksum and line end. A point name holding any of them empties the queue and raises exactly
  // one message box. The last case carries a complete second command after its line feed.
  for (const char16_t* bad : {u"A,B", u"A|B", u"A*B", u"A\rB", u"A\nSET,DEVICE.RESET"}) {
    boxes.Clear();
    s.PointName = bad;
    n.Cmd_Set_Static(s);
    EXPECT_EQ(n.commandQueue.GetSize(), 0);
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
  Config_WorkingMode_Base base;
  base.BaseSiteID = u"B1";
  Config_DataLink link;
  link.Type = 1;
  link.Network.ConnectionMode = 3;
  link.Network.Ntrip.AccountPar.User = u"user";
  link.Network.Ntrip.AccountPar.Password = u"pa|ss";
  // An NTRIP password containing | refuses the whole base sequence in the same way.
  n.Cmd_Set_Base(base, Config_WorkingMode_Option(), link);
  EXPECT_EQ(n.commandQueue.GetSize(), 0);
  // A sensor parameter uses | as its own list separator, so three values are accepted and give
  // three steps, while a comma is refused. The refusal empties the queue left by the previous call
  // instead of keeping it.
  n.Cmd_Set_SensorParameter(u"1.5|2.5|3", 1);
  EXPECT_EQ(n.commandQueue.GetSize(), 3);
  n.Cmd_Set_SensorParameter(u"1.5,2", 1);
  EXPECT_EQ(n.commandQueue.GetSize(), 0);
}

TEST(NorvoCommands, BaseAndRoverSequences) {
  CGPSCommand_Norvo n;
  Config_WorkingMode_Base base;
  base.StartupType = 1;
  base.BLHCor.B = 30.25;
  base.BLHCor.L = 114.5;
  base.BLHCor.H = 25.25;
  base.PDOPThreshold = 3;
  base.DelayStartup = 5;
  base.BaseSiteID = u"0001";
  base.AutoStartup = 1;
  Config_WorkingMode_Option opt;
  opt.DifferentialType = 6;
  opt.RecordRaw = 0;
  opt.ElevationMask = 10;
  Config_DataLink link;
  link.Type = 4;
  n.Cmd_Set_Base(base, opt, link);
  // Difference type 6 goes out as RTCM32. The repeat position is given as L|B|H, with 16 decimals
  // for the angles and 4 for the height. Data link type 4 is sent as BLUE, and the GETALL
  // read-back closes the queue.
  ExpectSteps(n, {
                     {u"SET,GPS.BASE.DIFF_TYPE,RTCM32", nullptr, 3, 9, u"设置差分类型[RTCM32]"},
                     {u"SET,DEVICE.RTK.RECORD_RAW,NO", nullptr, 3, 9, u"设置记录原始数据模式[NO]"},
                     {u"SET,GPS.ELE_MASK,10", nullptr, 3, 9, u"设置高度截止角[10]"},
                     {u"SET,DEVICE.SYS_MODE,BASE", nullptr, 3, 9, u"设置基站模式"},
                     {u"SET,GPS.BASE.POSITION,REPEAT,114.5000000000000000|30.2500000000000000|25.2500", nullptr, 3,
                      9, u"设置重复设站模式[114.5000000000000000|30.2500000000000000|25.2500]"},
                     {u"SET,GPS.BASE.PDOP_THRESHOLD,3.00", nullptr, 3, 9, u"设置限制PDOP[3.00]"},
                     {u"SET,GPS.BASE.DELAY_START,5", nullptr, 3, 9, u"设置基站延迟时间[5]"},
                     {u"SET,GPS.BASE.SITE_ID,0001", nullptr, 3, 9, u"设置基站ID[0001]"},
                     {u"SET,GPS.BASE.AUTO_BASE,YES", nullptr, 3, 9, u"设置自动启动模式[YES]"},
                     {u"SET,DEVICE.CUR_DATALINK,BLUE", nullptr, 3, 9, u"设置当前数据链模式[BLUE]"},
                     {u"SET,DEVICE.STARTBASE", nullptr, 3, 9, u"启动基站"},
                     {u"GETALL\r\n", u"@GNSS,GET,BLUETOOTH.MODEL", 3, 9, u"读取仪器信息"},
                 });
  // The rover queue opens with the mode step and reuses the RTCM32 difference name.
  n.Cmd_Set_Rover(opt, link);
  ASSERT_EQ(n.commandQueue.GetSize(), 6);
  EXPECT_EQ(n.commandQueue[0].command, CString(u"SET,DEVICE.SYS_MODE,ROVER"));
  EXPECT_EQ(n.commandQueue[1].command, CString(u"SET,GPS.BASE.DIFF_TYPE,RTCM32"));
}

TEST(NorvoCommands, DataLinkSequences) {
  CGPSCommand_Norvo n;
  Config_DataLink link;
  link.Type = 0;
  link.UHF.ChannelNumber = 3;
  link.UHF.Protocol = 9;
  link.UHF.Spacing = 12.5;
  link.UHF.PowerMode = 1;
  n.Cmd_Set_DataLink(link, 0);
  // Link type 0 is sent as NO_DATALINK. Protocol 9 gets a named description, spacing gets two
  // decimals, and power mode 1 is sent as HIGH.
  ExpectSteps(n, {
                     {u"SET,DEVICE.CUR_DATALINK,NO_DATALINK", nullptr, 3, 9, u"设置当前数据链模式[NO_DATALINK]"},
                     {u"SET,RADIO.MODE,9", nullptr, 3, 9, u"设置电台协议<TrimMask III>"},
                     {u"SET,RADIO.CHANNEL_SPACING,12.50", nullptr, 3, 9, u"设置电台发送间隔[12.50]"},
                     {u"SET,RADIO.POWER,HIGH", nullptr, 3, 9, u"设置电台功率模式[HIGH]"},
                     {u"SET,RADIO.CHANNEL,3", nullptr, 3, 9, u"设置电台通道号[3]"},
                 });
  link.UHF.ChannelNumber = 8;
  for (int i = 0; i < 8; ++i) link.UHF.FrequencyofChannel[i] = 450.125 + i;
  n.Cmd_Set_DataLink_UHF(link.UHF, 0);
  EXPECT_EQ(n.commandQueue.GetSize(), 5 + 5);
  // The eight channel frequencies are joined with |, three decimals each.
  EXPECT_EQ(n.commandQueue[5].command,
            CString(u"SET,RADIO.FREQUENCY,450.125|451.125|452.125|453.125|454.125|455.125|456.125|457.125"));
  n.Cmd_Set_DataLink_UHF_Default(link.UHF, 1);
  // With flag 1, the Default variant first sets the UHF link and describes the same protocol 9 as
  // Unknow.
  ExpectSteps(n, {
                     {u"SET,DEVICE.CUR_DATALINK,UHF", nullptr, 3, 9, u"设置当前数据链为UHF"},
                     {u"SET,RADIO.FREQUENCY,450.125|451.125|452.125|453.125|454.125|455.125|456.125|457.125",
                      nullptr, 3, 9, u"设置电台频率[450.125|451.125|452.125|453.125|454.125|455.125|456.125|457.125]"},
                     {u"SET,RADIO.MODE,9", nullptr, 3, 9, u"设置电台协议<Unknow>"},
                 });

  link.Type = 5;
  link.UHF.ChannelNumber = 1;
  link.Network.ConnectionMode = 2;
  link.External.Baud = 19200;
  n.Cmd_Set_DataLink(link, 1);
  // link, radio (4), network (disconnect, mode, 3 APN, addr, port, GGA, auto, reconnect), external, read-back
  ASSERT_EQ(n.commandQueue.GetSize(), 1 + 4 + 10 + 1 + 1);
  // The reconnect step departs from the usual 3/9 pattern: it has 6 timeout ticks and no
  // description.
  const GPSCommandItem& reconnect = n.commandQueue[14];
  EXPECT_EQ(reconnect.command, CString(u"SET,NETWORK.RECONNECT"));
  EXPECT_EQ(reconnect.timeoutTicks, 6);
  EXPECT_TRUE(reconnect.description.IsEmpty());
  EXPECT_EQ(n.commandQueue[15].command, CString(u"SET,EXTERNAL.BAUD,19200"));
  EXPECT_EQ(n.commandQueue[16].command, CString(u"GETALL\r\n"));

  Network_APN apn;
  apn.Name = u"cmnet";
  apn.Password = u"secret";
  n.Cmd_Set_DataLink_Network_APN(apn, 1);
  // An empty APN user goes out as an empty value but reads [NULL] in its description. The password
  // step's description shows no value. The final step expects the 0431 network-status reply,
  // resent every 5 ticks with a 60-tick timeout and no description.
  ExpectSteps(n, {
                     {u"SET,DEVICE.CUR_DATALINK,NETWORK", nullptr, 3, 9, u"设置当前数据链为网络模式"},
                     {u"SET,NETWORK.APN,cmnet", nullptr, 3, 9, u"设置APN名称[cmnet]"},
                     {u"SET,NETWORK.APNUSER,", nullptr, 3, 9, u"设置APN用户[NULL]"},
                     {u"SET,NETWORK.APNPASS,secret", nullptr, 3, 9, u"设置APN密码"},
                     {u"SET,NETWORK.RESET", nullptr, 3, 9, u"重新初始化"},
                     {u"GET,NETWORK.STATUS", u"@GNSS,GET,NETWORK.STATUS,OK,0431", 5, 60, u""},
                 });
  // No description shows a password.
  for (const auto& item : n.commandQueue) EXPECT_EQ(item.description.Find(u"secret"), -1);

  n.Cmd_Set_DataLink_Bluetooth(0);
  EXPECT_EQ(n.commandQueue.GetSize(), 6);

  NtripParameter caster;
  caster.TCPPar.Address = u"caster.example";
  caster.TCPPar.Port = 2101;
  caster.AccountPar.User = u"u";
  caster.AccountPar.Password = u"p";
  n.Cmd_Get_DataLink_Network_Mountpoint(caster);
  ASSERT_EQ(n.commandQueue.GetSize(), 6);
  // User and password travel joined by |, but the description names only the user. The last step
  // has a 90-tick timeout.
  EXPECT_EQ(n.commandQueue[4].command, CString(u"SET,NETWORK.MOUNTPOINTUSERPASS,u|p"));
  EXPECT_EQ(n.commandQueue[4].description, CString(u"设置CORS用户密码[u]"));
  EXPECT_EQ(n.commandQueue[5].timeoutTicks, 90);

  Config_SatelliteSystem sys;
  sys.UseGPS = 1;
  sys.UseBeiDou = 1;
  n.Cmd_Set_SatelliteSystem(sys, 0);
  // Unselected GLONASS is disabled explicitly, and selected BeiDou is enabled.
  EXPECT_EQ(n.commandQueue[7].command, CString(u"SET,GPS.GLONASS,DISABLE"));
  EXPECT_EQ(n.commandQueue[9].description, CString(u"设置BeiDou使用模式[ENABLE]"));

  n.Cmd_Read(0);
  EXPECT_EQ(n.commandQueue.GetSize(), 12);
}

}  // namespace
