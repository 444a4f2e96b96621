/*
 * Drives one receiver family that speaks comma-separated SET/GET/LOG text commands, in two ways.
 * The direct operations write to serialPort at once and return 0 when PortOpen() fails. The Cmd_
 * methods only rebuild commandQueue: each Queue entry holds a command, the reply that counts as
 * success, two numeric settings and a description, and Step fills in the usual
 * "@GNSS,<command>,OK" reply. User texts pass CheckUserText before anything is queued, and full
 * working-mode sequences end with ReadBackStep. The *Steps helpers take a clear flag so they can
 * run alone, with their own leading or closing steps, or nested inside a larger sequence.
 */
#include "satwire/GPSCommand_Norvo.h"

#include <cmath>

namespace {

// Every caller passes a format with exactly one %s, filled from a single CString.
CString Fmt1(const char16_t* format, const CString& value) {
  CString s;
  s.Format(format, value);
  return s;
}

// Metres to whole millimetres, rounded to the nearest (1.005 m is 1005).
int Millimetres(double metres) { return static_cast<int>(std::lround(metres * 1000.0)); }

// The label goes only into the description; the command carries the number. The default set
// accepts 0 to 7 and the full set 0 to 10, so mode 9 gets its label normally but "<Unknow>" with
// defaults, as does any negative mode.
CString RadioLabel(int mode, bool defaults) {
  static const char16_t* const labels[] = {u"<SATEL>",           u"<PCC-4FSK>",       u"<PCC-GMSK>",
                                           u"<TrimTalk 450S(T)>", u"<SOUTH>",          u"<TrimTalk 450S(P)>",
                                           u"<HiTarget 9600>",    u"<HiTarget 19200>", u"<TrimMask II>",
                                           u"<TrimMask III>",     u"<South 19200>"};
  int last = defaults ? 7 : 10;
  if (mode < 0 || mode > last) return _T("<Unknow>");
  return labels[mode];
}

}  // namespace

// Types 7, 8, 10 and any unlisted value map to RTCM3, the same word as 0, so each caller always
// has a word to send.
CString CGPSCommand_Norvo::DiffTypeWord(int diffType) {
  switch (diffType) {
    case 0:
      return _T("RTCM3");
    case 1:
      return _T("CMR");
    case 2:
      return _T("RTCM2");
    case 3:
      return _T("DGPS");
    case 4:
      return _T("RTCA");
    case 5:
      return _T("NOVATELX");
    case 6:
      return _T("RTCM32");
    case 9:
      return _T("sCMRx");
    default:
      return _T("RTCM3");
  }
}

// Commas separate command fields and '|' separates sub-values, as in the user|password pair. A
// text holding either, an asterisk or a line break is refused with a modal warning and FALSE.
// allowBar lets '|' through for values that are meant to be multi-part.
BOOL CGPSCommand_Norvo::CheckUserText(const CString& text, BOOL allowBar) {
  if (text.FindOneOf(allowBar ? _T(",*\r\n") : _T(",|*\r\n")) < 0) return TRUE;
  MessageBox(nullptr,
             allowBar ? _T("输入的文本不能包含逗号、星号或换行符！") : _T("输入的文本不能包含逗号、竖线、星号或换行符！"),
             _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// The whole output list is one command, with entries joined by '|' and each given a rate; GLL, RMC
// and QVDOP get 0.
CString CGPSCommand_Norvo::LogListCommand() {
  return _T("SET,DEVICE.LOGLIST,GGA:1000|ZDA:1000|GSA:1000|GSV:5000|GST:1000|GLL:0|RMC:0|VTG:1000|QVDOP:0|")
         _T("QVREF:5000|QVSNR:5000|QVVCV:1000");
}

// Success is the reply echoing the command, e.g. Step("LOGALL") waits for "@GNSS,LOGALL,OK". The
// numbers 3 and 9 are shared with ReadBackStep, while network, mount-point and sensor steps call
// Queue with larger pairs.
void CGPSCommand_Norvo::Step(const CString& command, const CString& description) {
  Queue(command, Fmt1(_T("@GNSS,%s,OK"), command), 3, 9, description);
}

// GETALL carries its own CR LF, and the BLUETOOTH.MODEL line of the answer counts as success.
void CGPSCommand_Norvo::ReadBackStep() {
  Queue(_T("GETALL\r\n"), _T("@GNSS,GET,BLUETOOTH.MODEL"), 3, 9, _T("读取仪器信息"));
}

// ---- direct operations ----

int CGPSCommand_Norvo::Initialize() {
  // Writes four logging commands immediately, each with CR LF, and leaves commandQueue alone.
  if (!PortOpen()) return 0;
  serialPort->WritePort(CString(_T("LOGALL\r\n")));
  serialPort->WritePort(CString(_T("LOG,QVSNR,ONTIME,5S\r\n")));
  serialPort->WritePort(CString(_T("LOG,QVREF,ONTIME,5S\r\n")));
  serialPort->WritePort(CString(_T("set,gps.command,\"LOG BESTPOSA ONTIME 1\"\r\n")));
  return 1;
}

int CGPSCommand_Norvo::SetCutoffAngle(int angle) {
  if (!PortOpen()) return 0;
  CString s;
  s.Format(_T("SET,GPS.ELE_MASK,%d"), angle);
  serialPort->WritePort(s);
  return 1;
}

// Baud and PRNs are ignored; only the differential format word is sent.
int CGPSCommand_Norvo::SetDifferentialMode(int diffType, int, int, int) {
  if (!PortOpen()) return 0;
  serialPort->WritePort(Fmt1(_T("SET,GPS.BASE.DIFF_TYPE,%s"), DiffTypeWord(diffType)));
  return 1;
}

int CGPSCommand_Norvo::Process_OnTimer() {
  // Polling waits until DelayedInitialize returns nonzero. A tick count of 0 passes both modulo
  // tests, so power and, when rtkStatusPolling is set, RTK status are requested together. After
  // that, power is requested every 60 ticks and status every 10, and the count goes back to 0 once
  // it passes 1000.
  if (!DelayedInitialize()) return 0;
  if (tickCount % 60 == 0) Send(CString(_T("GET,DEVICE.POWER_LEVEL")));
  if (rtkStatusPolling && tickCount % 10 == 0) Send(CString(_T("GET,DEVICE.RTK.STATUS")));
  if (tickCount > 1000) tickCount = 0;
  return 1;
}

// ---- working-mode sequences ----

void CGPSCommand_Norvo::Cmd_Initialize() {
  // Always clears the queue first, then queues the log list, LOGALL and the two 5-second logs as
  // acknowledged steps.
  commandQueue.RemoveAll();
  Step(LogListCommand(), _T("设置数据输出列表"));
  Step(_T("LOGALL"), _T("设置数据输出"));
  CString s;
  s.Format(_T("LOG,QVSNR,ONTIME,%dS"), 5);
  Step(s, _T("设置信噪比输出"));
  s.Format(_T("LOG,QVREF,ONTIME,%dS"), 5);
  Step(s, _T("设置基站信息输出"));
}

// The read-back is queued before the log-list step; earlier entries stay unless clear is nonzero.
void CGPSCommand_Norvo::Cmd_Read(int clear) {
  if (clear) commandQueue.RemoveAll();
  ReadBackStep();
  Step(LogListCommand(), _T("设置数据输出列表"));
}

void CGPSCommand_Norvo::Cmd_Set_Static(Config_WorkingMode_Static par) {
  // The queue is cleared before the point-name check, so a rejected name leaves it empty rather
  // than holding an older sequence.
  commandQueue.RemoveAll();
  if (!CheckUserText(par.PointName)) return;
  CString c, d;
  Step(_T("SET,DEVICE.SYS_MODE,STATIC"), _T("设置静态模式"));
  c.Format(_T("SET,DEVICE.RECORD.CUTANGLE,%d"), par.CutAngle);
  d.Format(_T("设置高度截止角[%d]"), par.CutAngle);
  Step(c, d);
  c.Format(_T("SET,DEVICE.RECORD.PDOP_THRESHOLD,%.2f"), par.PDOPThreshold);
  d.Format(_T("设置限制PDOP[%.2f]"), par.PDOPThreshold);
  Step(c, d);
  Step(Fmt1(_T("SET,DEVICE.RECORD.POINTNAME,%s"), par.PointName), Fmt1(_T("设置点名[%s]"), par.PointName));
  // Heights go to the receiver in whole millimetres while the description keeps metres, e.g. 1.5 m
  // becomes ANT_HEIGHT,1500 and reads "1.500m".
  c.Format(_T("SET,DEVICE.ANT_HEIGHT,%d"), Millimetres(par.Antenna.AntennaHeight));
  d.Format(_T("设置天线高[%.3fm]"), par.Antenna.AntennaHeight);
  Step(c, d);
  c.Format(_T("SET,DEVICE.ANT_MEASURE,%d|%d"), par.Antenna.MeasureMode, Millimetres(par.Antenna.MeasureHeight));
  d.Format(_T("设置天线测量高度[%.3fm]"), par.Antenna.MeasureHeight);
  Step(c, d);
  CString word;
  // SampleRate is read as milliseconds. 11 to 999 becomes whole Hz by integer division (200 gives
  // 5Hz, 300 gives 3Hz), and above 1000 becomes whole seconds (2500 gives 2S). Exactly 1000, or
  // any value up to 10 including 0 and negatives, becomes 1Hz.
  int ms = par.SampleRate;
  if (ms >= 11 && ms <= 999)
    word.Format(_T("%dHz"), 1000 / ms);
  else if (ms > 1000)
    word.Format(_T("%dS"), ms / 1000);
  else
    word = _T("1Hz");
  Step(Fmt1(_T("SET,DEVICE.RECORD.INTERVAL,%s"), word), Fmt1(_T("设置记录间隔[%s]"), word));
  // Without auto recording, recording is started explicitly right after the mode is set.
  if (par.AutoRecord) {
    Step(_T("SET,DEVICE.RECORD.AUTO_REC,YES"), _T("设置自动记录模式"));
  } else {
    Step(_T("SET,DEVICE.RECORD.AUTO_REC,NO"), _T("设置自动记录模式[NO]"));
    Step(_T("SET,DEVICE.RECORD.STARTRECORD"), _T("开始记录数据"));
  }
  ReadBackStep();
}

void CGPSCommand_Norvo::OptionSteps(const Config_WorkingMode_Option& option) {
  // Three steps in a fixed order: differential format, raw recording, elevation mask. The queue is
  // not cleared here; callers decide.
  CString word = DiffTypeWord(option.DifferentialType);
  Step(Fmt1(_T("SET,GPS.BASE.DIFF_TYPE,%s"), word), Fmt1(_T("设置差分类型[%s]"), word));
  CString raw = option.RecordRaw ? _T("YES") : _T("NO");
  Step(Fmt1(_T("SET,DEVICE.RTK.RECORD_RAW,%s"), raw), Fmt1(_T("设置记录原始数据模式[%s]"), raw));
  CString c, d;
  c.Format(_T("SET,GPS.ELE_MASK,%d"), option.ElevationMask);
  d.Format(_T("设置高度截止角[%d]"), option.ElevationMask);
  Step(c, d);
}

void CGPSCommand_Norvo::Cmd_Set_Option(Config_WorkingMode_Option option, int clear) {
  if (clear) commandQueue.RemoveAll();
  // Unlike the base and rover sequences, no read-back step is added.
  OptionSteps(option);
}

namespace {
// The user texts of a data link, for the check before anything is queued.
bool DataLinkTextsOK(const Config_DataLink& link) {
  // All seven network texts are checked whatever link.Type is, and the check stops at the first
  // bad text, so only one warning appears.
  const Config_DataLink_Network& n = link.Network;
  for (const CString* t : {&n.APN.Name, &n.APN.User, &n.APN.Password, &n.Ntrip.TCPPar.Address, &n.Ntrip.MountPoint,
                           &n.Ntrip.AccountPar.User, &n.Ntrip.AccountPar.Password})
    if (!CGPSCommand_Norvo::CheckUserText(*t)) return false;
  return true;
}
}  // namespace

void CGPSCommand_Norvo::Cmd_Set_Base(Config_WorkingMode_Base base, Config_WorkingMode_Option option,
                                     Config_DataLink dataLink) {
  // Here the options go before SYS_MODE,BASE, whereas the rover sets its mode first. The data link
  // is nested with clear 0, so it adds no read-back of its own. STARTBASE follows the link, and
  // one read-back closes the sequence.
  commandQueue.RemoveAll();
  if (!CheckUserText(base.BaseSiteID) || !DataLinkTextsOK(dataLink)) return;
  OptionSteps(option);
  Step(_T("SET,DEVICE.SYS_MODE,BASE"), _T("设置基站模式"));
  CString c, d;
  if (base.StartupType) {
    // The repeat position is sent as L, B, H in that order, with 16 decimals for the two angles
    // and 4 for the height.
    c.Format(_T("SET,GPS.BASE.POSITION,REPEAT,%.16f|%.16f|%.4f"), base.BLHCor.L, base.BLHCor.B, base.BLHCor.H);
    d.Format(_T("设置重复设站模式[%.16f|%.16f|%.4f]"), base.BLHCor.L, base.BLHCor.B, base.BLHCor.H);
    Step(c, d);
  } else {
    Step(_T("SET,GPS.BASE.POSITION,SINGLE"), _T("设置单点设站模式"));
  }
  c.Format(_T("SET,GPS.BASE.PDOP_THRESHOLD,%.2f"), base.PDOPThreshold);
  d.Format(_T("设置限制PDOP[%.2f]"), base.PDOPThreshold);
  Step(c, d);
  c.Format(_T("SET,GPS.BASE.DELAY_START,%d"), base.DelayStartup);
  d.Format(_T("设置基站延迟时间[%d]"), base.DelayStartup);
  Step(c, d);
  Step(Fmt1(_T("SET,GPS.BASE.SITE_ID,%s"), base.BaseSiteID), Fmt1(_T("设置基站ID[%s]"), base.BaseSiteID));
  CString autoBase = base.AutoStartup ? _T("YES") : _T("NO");
  Step(Fmt1(_T("SET,GPS.BASE.AUTO_BASE,%s"), autoBase), Fmt1(_T("设置自动启动模式[%s]"), autoBase));
  DataLinkSteps(dataLink, 0);
  Step(_T("SET,DEVICE.STARTBASE"), _T("启动基站"));
  ReadBackStep();
}

void CGPSCommand_Norvo::Cmd_Set_Rover(Config_WorkingMode_Option option, Config_DataLink dataLink) {
  // Validation follows the clear, so a bad network text leaves the queue empty.
  commandQueue.RemoveAll();
  if (!DataLinkTextsOK(dataLink)) return;
  Step(_T("SET,DEVICE.SYS_MODE,ROVER"), _T("设置移动站模式"));
  OptionSteps(option);
  DataLinkSteps(dataLink, 0);
  ReadBackStep();
}

// ---- data-link sequences ----

void CGPSCommand_Norvo::DataLinkSteps(const Config_DataLink& link, int clear) {
  // link.Type 0 to 5 picks the word; any other value sends UHF as the word but matches no case, so
  // no radio steps follow. Types 0 and 2 both queue radio settings, 4 queues only the word, and 5
  // queues radio, network and external steps in that order. Nested helpers get clear 0, so none
  // clears the queue or adds a leading step.
  static const char16_t* const words[] = {u"NO_DATALINK", u"NETWORK", u"UHF", u"EXT", u"BLUE", u"DUAL"};
  CString word = (link.Type >= 0 && link.Type <= 5) ? words[link.Type] : u"UHF";
  Step(Fmt1(_T("SET,DEVICE.CUR_DATALINK,%s"), word), Fmt1(_T("设置当前数据链模式[%s]"), word));
  switch (link.Type) {
    case 0:
    case 2:
      UhfSteps(link.UHF, 0, false);
      break;
    case 1:
      NetworkSteps(link.Network, 0);
      break;
    case 3:
      Cmd_Set_DataLink_Ext(link.External, 0);
      break;
    case 5:
      UhfSteps(link.UHF, 0, false);
      NetworkSteps(link.Network, 0);
      Cmd_Set_DataLink_Ext(link.External, 0);
      break;
    default:
      break;
  }
  // The read-back is added only with clear set; the working-mode sequences pass 0 and add their
  // own.
  if (clear) ReadBackStep();
}

void CGPSCommand_Norvo::Cmd_Set_DataLink(Config_DataLink dataLink, int clear) {
  // When clear is 0 the earlier entries are kept, and a failed check leaves them in place.
  if (clear) commandQueue.RemoveAll();
  if (!DataLinkTextsOK(dataLink)) return;
  DataLinkSteps(dataLink, clear);
}

void CGPSCommand_Norvo::UhfSteps(const Config_DataLink_UHF& uhf, int clear, bool defaults) {
  // The frequency table goes out only for the default set or when channel 8 is chosen, and it
  // reads eight entries of FrequencyofChannel. The default set stops after the protocol step.
  // Otherwise spacing, power (1 is HIGH, any other value LOW) and channel follow.
  if (clear) Step(_T("SET,DEVICE.CUR_DATALINK,UHF"), _T("设置当前数据链为UHF"));
  const double* f = uhf.FrequencyofChannel;
  if (defaults || uhf.ChannelNumber == 8) {
    CString c, d;
    c.Format(_T("SET,RADIO.FREQUENCY,%.3f|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f"), f[0], f[1], f[2], f[3], f[4], f[5],
             f[6], f[7]);
    d.Format(_T("设置电台频率[%.3f|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f|%.3f]"), f[0], f[1], f[2], f[3], f[4], f[5], f[6],
             f[7]);
    Step(c, d);
  }
  CString c;
  c.Format(_T("SET,RADIO.MODE,%d"), uhf.Protocol);
  Step(c, _T("设置电台协议") + RadioLabel(uhf.Protocol, defaults));
  if (defaults) return;
  CString d;
  c.Format(_T("SET,RADIO.CHANNEL_SPACING,%.2f"), uhf.Spacing);
  d.Format(_T("设置电台发送间隔[%.2f]"), uhf.Spacing);
  Step(c, d);
  CString power = uhf.PowerMode == 1 ? _T("HIGH") : _T("LOW");
  Step(Fmt1(_T("SET,RADIO.POWER,%s"), power), Fmt1(_T("设置电台功率模式[%s]"), power));
  c.Format(_T("SET,RADIO.CHANNEL,%d"), uhf.ChannelNumber);
  d.Format(_T("设置电台通道号[%d]"), uhf.ChannelNumber);
  Step(c, d);
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_UHF(Config_DataLink_UHF uhf, int clear) {
  if (clear) commandQueue.RemoveAll();
  UhfSteps(uhf, clear, false);
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_UHF_Default(Config_DataLink_UHF uhf, int clear) {
  if (clear) commandQueue.RemoveAll();
  UhfSteps(uhf, clear, true);
}

void CGPSCommand_Norvo::ApnSteps(const Network_APN& apn, int clear) {
  // Run alone, it first selects the network link, and after the three APN values it resets the
  // network. It then queues a status query that waits for the reply ending in 0431, with the
  // larger 5 and 60 settings. The password never appears in a description, and an empty user shows
  // as NULL only in the description.
  if (clear) Step(_T("SET,DEVICE.CUR_DATALINK,NETWORK"), _T("设置当前数据链为网络模式"));
  Step(Fmt1(_T("SET,NETWORK.APN,%s"), apn.Name), Fmt1(_T("设置APN名称[%s]"), apn.Name));
  Step(Fmt1(_T("SET,NETWORK.APNUSER,%s"), apn.User),
       Fmt1(_T("设置APN用户[%s]"), apn.User.IsEmpty() ? CString(_T("NULL")) : apn.User));
  Step(Fmt1(_T("SET,NETWORK.APNPASS,%s"), apn.Password), _T("设置APN密码"));
  if (clear) {
    Step(_T("SET,NETWORK.RESET"), _T("重新初始化"));
    Queue(_T("GET,NETWORK.STATUS"), _T("@GNSS,GET,NETWORK.STATUS,OK,0431"), 5, 60, CString());
  }
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_Network_APN(Network_APN apn, int clear) {
  if (clear) commandQueue.RemoveAll();
  for (const CString* t : {&apn.Name, &apn.User, &apn.Password})
    if (!CheckUserText(*t)) return;
  ApnSteps(apn, clear);
}

void CGPSCommand_Norvo::NetworkSteps(const Config_DataLink_Network& n, int clear) {
  // The link is disconnected before any setting changes. ConnectionMode 1 to 6 indexes the table
  // from 1, e.g. 3 gives NTRIP, and any other value also falls back to NTRIP.
  if (clear) Step(_T("SET,DEVICE.CUR_DATALINK,NETWORK"), _T("设置当前数据链为网络模式"));
  Step(_T("SET,NETWORK.DISCONNECT"), _T("断开网络"));
  static const char16_t* const modes[] = {u"CSD", u"PPP", u"NTRIP", u"CUSTOM", u"CUSTOM2", u"CUSTOM3"};
  CString mode = (n.ConnectionMode >= 1 && n.ConnectionMode <= 6) ? modes[n.ConnectionMode - 1] : u"NTRIP";
  Step(Fmt1(_T("SET,NETWORK.MODE,%s"), mode), Fmt1(_T("设置网络模式[%s]"), mode));
  ApnSteps(n.APN, 0);
  const NtripParameter& caster = n.Ntrip;
  Step(Fmt1(_T("SET,NETWORK.ADDR,%s"), caster.TCPPar.Address), Fmt1(_T("设置CORS地址[%s]"), caster.TCPPar.Address));
  CString c, d;
  c.Format(_T("SET,NETWORK.PORT,%d"), caster.TCPPar.Port);
  d.Format(_T("设置CORS端口[%d]"), caster.TCPPar.Port);
  Step(c, d);
  // Modes 3 and 4 send the mount point and user|password. Mode 5 sends the mount point and the
  // user alone, under other descriptions, and mode 6 sends only the mount point. Modes 1, 2 and
  // any other value send none of these. Descriptions show the user, never the password.
  switch (n.ConnectionMode) {
    case 3:
    case 4: {
      Step(Fmt1(_T("SET,NETWORK.MOUNTPOINT,%s"), caster.MountPoint), Fmt1(_T("设置CORS接入点[%s]"), caster.MountPoint));
      CString userPass;
      userPass.Format(_T("%s|%s"), caster.AccountPar.User, caster.AccountPar.Password);
      Step(Fmt1(_T("SET,NETWORK.MOUNTPOINTUSERPASS,%s"), userPass),
           Fmt1(_T("设置CORS用户密码[%s]"), caster.AccountPar.User));
      break;
    }
    case 5:
      Step(Fmt1(_T("SET,NETWORK.MOUNTPOINT,%s"), caster.MountPoint), Fmt1(_T("设置分组号[%s]"), caster.MountPoint));
      Step(Fmt1(_T("SET,NETWORK.MOUNTPOINTUSERPASS,%s"), caster.AccountPar.User),
           Fmt1(_T("设置小组号[%s]"), caster.AccountPar.User));
      break;
    case 6:
      Step(Fmt1(_T("SET,NETWORK.MOUNTPOINT,%s"), caster.MountPoint), Fmt1(_T("设置CORS接入点[%s]"), caster.MountPoint));
      break;
    default:
      break;
  }
  c.Format(_T("SET,NETWORK.UPLOADGGA,%d"), n.UploadGGAInterval);
  d.Format(_T("设置上发GGA间隔[%d]"), n.UploadGGAInterval);
  Step(c, d);
  CString autoConnect = n.AutoConnect ? _T("YES") : _T("NO");
  Step(Fmt1(_T("SET,NETWORK.AUTO_CONNECT,%s"), autoConnect), Fmt1(_T("设置自动连接模式[%s]"), autoConnect));
  CString reconnect = _T("SET,NETWORK.RECONNECT");
  // Run alone, the reconnect waits with 30 and 60 and shows a description; nested, it uses 3 and 6
  // with an empty description.
  if (clear)
    Queue(reconnect, Fmt1(_T("@GNSS,%s,OK"), reconnect), 30, 60, _T("开始连接网络"));
  else
    Queue(reconnect, Fmt1(_T("@GNSS,%s,OK"), reconnect), 3, 6, CString());
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_Network(Config_DataLink_Network network, int clear) {
  if (clear) commandQueue.RemoveAll();
  // DataLinkTextsOK reads only the Network member, so wrapping the network in an otherwise default
  // link runs the same seven checks.
  Config_DataLink link;
  link.Network = network;
  if (!DataLinkTextsOK(link)) return;
  NetworkSteps(network, clear);
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_Ext(Config_SerialPort port, int clear) {
  // With clear set this is a standalone sequence that clears the queue and selects the external
  // link; with 0 it only appends the baud step, as DataLinkSteps needs.
  if (clear) {
    commandQueue.RemoveAll();
    Step(_T("SET,DEVICE.CUR_DATALINK,EXT"), _T("设置当前数据链为外接模式"));
  }
  CString c, d;
  c.Format(_T("SET,EXTERNAL.BAUD,%d"), port.Baud);
  d.Format(_T("设置外接串口波特率[%d]"), port.Baud);
  Step(c, d);
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_Bluetooth(int on) {
  // An off request does nothing and keeps the queue as it was; on replaces the queue with the
  // single link-selection step.
  if (!on) return;
  commandQueue.RemoveAll();
  Step(_T("SET,DEVICE.CUR_DATALINK,BLUE"), _T("设置当前数据链为蓝牙模式"));
}

void CGPSCommand_Norvo::Cmd_Set_DataLink_Dual(int on) {
  if (!on) return;
  commandQueue.RemoveAll();
  Step(_T("SET,DEVICE.CUR_DATALINK,DUAL"), _T("设置当前数据链为双发模式"));
}

void CGPSCommand_Norvo::Cmd_Get_DataLink_Network_Mountpoint(NtripParameter ntrip) {
  // Only the three texts this sequence sends are checked; the mount point is not sent. It forces
  // NTRIP mode and sets address, port and credentials, then asks for the mount-point list with the
  // long 30 and 90 settings.
  commandQueue.RemoveAll();
  for (const CString* t : {&ntrip.TCPPar.Address, &ntrip.AccountPar.User, &ntrip.AccountPar.Password})
    if (!CheckUserText(*t)) return;
  Step(_T("SET,DEVICE.CUR_DATALINK,NETWORK"), _T("设置当前数据链为网络模式"));
  Step(_T("SET,NETWORK.MODE,NTRIP"), _T("设置网络模式[NTRIP]"));
  Step(Fmt1(_T("SET,NETWORK.ADDR,%s"), ntrip.TCPPar.Address), Fmt1(_T("设置CORS地址[%s]"), ntrip.TCPPar.Address));
  CString c, d;
  c.Format(_T("SET,NETWORK.PORT,%d"), ntrip.TCPPar.Port);
  d.Format(_T("设置CORS端口[%d]"), ntrip.TCPPar.Port);
  Step(c, d);
  CString userPass;
  userPass.Format(_T("%s|%s"), ntrip.AccountPar.User, ntrip.AccountPar.Password);
  Step(Fmt1(_T("SET,NETWORK.MOUNTPOINTUSERPASS,%s"), userPass), Fmt1(_T("设置CORS用户密码[%s]"), ntrip.AccountPar.User));
  CString list = _T("GET,NETWORK.MOUNTPOINTLIST");
  Queue(list, Fmt1(_T("@GNSS,%s,OK"), list), 30, 90, _T("开始获取接入点"));
}

void CGPSCommand_Norvo::Cmd_Set_SatelliteSystem(Config_SatelliteSystem s, int clear) {
  if (clear) commandQueue.RemoveAll();
  // Four steps in a fixed order; the key goes into the command and the mixed-case label only into
  // the description.
  struct {
    const char16_t* key;
    const char16_t* label;
    int on;
  } rows[] = {{u"GPS", u"GPS", s.UseGPS},
              {u"GLONASS", u"Glonass", s.UseGlonass},
              {u"SBAS", u"SBAS", s.UseSBAS},
              {u"BEIDOU", u"BeiDou", s.UseBeiDou}};
  for (const auto& r : rows) {
    CString word = r.on ? _T("ENABLE") : _T("DISABLE");
    CString c, d;
    c.Format(_T("SET,GPS.%s,%s"), r.key, word);
    d.Format(_T("设置%s使用模式[%s]"), r.label, word);
    Step(c, d);
  }
}

void CGPSCommand_Norvo::Cmd_Set_SensorParameter(CString parameter, int clear) {
  if (clear) commandQueue.RemoveAll();
  // The parameter is a multi-part value: "|" joins its parts.
  if (!CheckUserText(parameter, TRUE)) return;
  // The sensor is disabled, set and enabled, each step queued directly with its own settings
  // (10/30, 10/30, 5/20) rather than Step's 3/9.
  CString c = _T("SET,SENSOR.DISABLE");
  Queue(c, Fmt1(_T("@GNSS,%s,OK"), c), 10, 30, _T("禁用传感器"));
  c = Fmt1(_T("SET,SENSOR.PARAMETER,%s"), parameter);
  Queue(c, Fmt1(_T("@GNSS,%s,OK"), c), 10, 30, _T("设置传感器参数"));
  c = _T("SET,SENSOR.ENABLE");
  Queue(c, Fmt1(_T("@GNSS,%s,OK"), c), 5, 20, _T("启用传感器"));
}
