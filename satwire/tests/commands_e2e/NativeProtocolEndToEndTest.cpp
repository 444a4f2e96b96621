// The maker's own receiver end to end: the native command set fills the
// manager's queue, the manager sends it over a pseudo-terminal to the
// scripted receiver, and the replies come back through the reply parser.
#include <cstdlib>
#include <fstream>

#include "manager/ManagerSupport.h"
#include "satwire/GPSCommand_Norvo.h"

using namespace manager_test;
using platform::testing::PumpUntil;

namespace {

class NativeEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort.Port = 9;
    par.CommunicatePar.SerialPort.Baud = 57600;
    ASSERT_EQ(manager.SetGPSPar(par), 1);
    main.manager = &manager;
    manager.SetGPSMessagePar(main.window, WM_GPS_RECEIVE_DATA);
    manager.Cmd_SetMessagepar(progress.window, WM_GPS_COMMAND_PROGRESS);
    ASSERT_EQ(manager.Open(), 1);
    norvo = dynamic_cast<CGPSCommand_Norvo*>(manager.GetGPSCommand());
    ASSERT_NE(norvo, nullptr) << "receiver type 0 must get the native command set";
  }
  void TearDown() override {
    manager.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
  }
  bool Reported(const char16_t* text, int ms = 8000) {
    return PumpUntil(
        [&] {
          for (const auto& t : progress.Texts())
            if (t == CString(text)) return true;
          return false;
        },
        ms);
  }
  // Ticks once a pump slice until the sequence reports its end.
  bool RunToEnd(int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
      if (Reported(u"指令发送完毕！", 300)) return true;
      manager.Process_OnTimer();
    }
    return Reported(u"指令发送完毕！", 2000);
  }

  platform::testing::PtyPair pair;
  platform::testing::TempDir root;
  ProgressLog progress;
  MainWindow main;
  CGPSManage manager;
  CGPSCommand_Norvo* norvo = nullptr;
};

TEST_F(NativeEndToEnd, ApnSequenceWaitsForTheReadyNetwork) {
  // Checksummed acknowledgements; the network answers ready only after 2 s;
  // the APN password step is never acknowledged.
  FakeReceiver rx(pair.PeerDevice(),
                  {"--checksum", "--reply", "GET,NETWORK.STATUS=@GNSS,GET,NETWORK.STATUS,OK,0431", "--delay",
                   "GET,NETWORK.STATUS:2", "--ignore", "SET,NETWORK.APNPASS,pw"});
  ASSERT_TRUE(rx.Ready());
  Network_APN apn;
  apn.Name = u"cmnet";
  apn.User = u"user";
  apn.Password = u"pw";
  norvo->Cmd_Set_DataLink_Network_APN(apn, 1);
  ASSERT_EQ(manager.Cmd_Start(_T("设置APN")), 1);
  ASSERT_TRUE(RunToEnd(60));
  // The queue's commands in order. The start-up output (on the 11th and the
  // 31st tick, the latter with the mask and difference type) and the power
  // polling fall in between when the sequence runs long: left out. A step
  // the receiver answers is sent again when its answer is slower than the
  // resend period (a loaded machine, or the status held back 2 s): such a
  // repeat counts once. The password step is never answered, so its resends
  // are set by the ticks alone.
  std::vector<std::string> queued;
  for (const auto& l : rx.Lines()) {
    bool own = false;
    for (const char* start : {"LOG", "set,gps.command", "SET,GPS.ELE_MASK,", "SET,GPS.BASE.DIFF_TYPE,", "GET,DEVICE.POWER_LEVEL"})
      own = own || l.rfind(start, 0) == 0;
    if (own) continue;
    if (!queued.empty() && queued.back() == l && l != "SET,NETWORK.APNPASS,pw") continue;
    queued.push_back(l);
  }
  EXPECT_EQ(queued, (std::vector<std::string>{"SET,DEVICE.CUR_DATALINK,NETWORK", "SET,NETWORK.APN,cmnet",
                                              "SET,NETWORK.APNUSER,user", "SET,NETWORK.APNPASS,pw",
                                              "SET,NETWORK.APNPASS,pw", "SET,NETWORK.APNPASS,pw",
                                              "SET,NETWORK.APNPASS,pw", "SET,NETWORK.RESET", "GET,NETWORK.STATUS"}));
  const auto texts = progress.Texts();
  auto has = [&](const char16_t* t) { return std::find(texts.begin(), texts.end(), CString(t)) != texts.end(); };
  EXPECT_TRUE(has(u"设置APN名称[cmnet]成功!"));
  EXPECT_TRUE(has(u"设置APN密码超时!"));
  EXPECT_TRUE(has(u"重新初始化成功!"));
  // The failure is reported with the step that timed out.
  for (const auto& e : progress.entries)
    if (e.text == CString(u"设置APN密码超时!")) { EXPECT_EQ(e.failed, 1); }
  // The ready status also reached the reply parser.
  EXPECT_EQ(manager.m_ReplyParser.workingMode.DataLink.Network.Status, CString(u"网络已准备好"));
}

TEST_F(NativeEndToEnd, ReadBackFillsTheRecords) {
  platform::testing::TempDir dir;
  std::string answer = (dir / "getall.txt").string();
  std::ofstream(answer) << "@GNSS,GET,DEVICE.INFO.SERIAL,OK,SN9001\n"
                           "@GNSS,GET,DEVICE.INFO.MODEL,OK,N9\n"
                           "@GNSS,GET,DEVICE.SYS_MODE,OK,BASE\n"
                           "@GNSS,GET,DEVICE.CUR_DATALINK,OK,UHF\n"
                           "@GNSS,GET,DEVICE.RECORD.INTERVAL,OK,5Hz\n"
                           "@GNSS,GET,GPS.BASE.POSITION,OK,REPEAT,113.25|22.5|30.1\n"
                           "@GNSS,GET,GPS.BASE.DIFF_TYPE,OK,RTCM32\n"
                           "@GNSS,GET,RADIO.FREQUENCY,OK,450.1|451.2\n"
                           "@GNSS,GET,RADIO.CHANNEL,OK,2\n"
                           "@GNSS,GET,NETWORK.MOUNTPOINTUSERPASS,OK,u|p\n"
                           "@GNSS,GET,DEVICE.LOGLIST,OK,GGA:1000|GSV:5000\n"
                           "@GNSS,GET,BLUETOOTH.MODEL,OK,BT2\n";
  FakeReceiver rx(pair.PeerDevice(), {"--checksum", "--getall", answer, "--split", "20"});
  ASSERT_TRUE(rx.Ready());
  norvo->Cmd_Read(1);
  ASSERT_EQ(manager.Cmd_Start(_T("读取")), 1);
  ASSERT_TRUE(Reported(u"读取仪器信息成功!"));
  ASSERT_TRUE(RunToEnd(30));
  const CGPSParse_Norvo& p = manager.m_ReplyParser;
  EXPECT_EQ(p.deviceInfo.serial, CString(u"SN9001"));
  EXPECT_EQ(p.deviceInfo.bluetoothModel, CString(u"BT2"));
  EXPECT_EQ(p.workingMode.Mode, 1);
  EXPECT_EQ(p.workingMode.DataLink.Type, 2);
  EXPECT_EQ(p.workingMode.Static.SampleRate, 200);
  EXPECT_EQ(p.workingMode.Base.BLHCor.L, 113.25);
  EXPECT_EQ(p.workingMode.Option.DifferentialType, 6);
  EXPECT_EQ(p.workingMode.DataLink.UHF.FrequencyofChannel[1], 451.2);
  EXPECT_EQ(p.workingMode.DataLink.UHF.ChannelNumber, 2);
  EXPECT_EQ(p.workingMode.DataLink.Network.Ntrip.AccountPar.Password, CString(u"p"));
  EXPECT_EQ(p.workingMode.NMEA.GSV, 5000);
  EXPECT_EQ(rx.Lines().front(), "GETALL");
}

}  // namespace
