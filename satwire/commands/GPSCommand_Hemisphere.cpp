/*
 * Drives one receiver family with text commands in two ways. `Initialize`, `SetCutoffAngle`,
 * `SetDifferentialMode` and `Process_OnTimer` write at once, pausing between writes. Each
 * `Cmd_Set_*` method only adds steps to `commandQueue`, with a resend of 3, a timeout of 9, an
 * optional expected reply and a description. `DiffName` labels those descriptions. `tickCount` is
 * shared with the base class's `DelayedInitialize`, and this class's `Process_OnTimer` resets it.
 */
#include "satwire/GPSCommand_Hemisphere.h"

namespace {
// Types 0 to 6 index the table and 8 gives ROX. Anything else, such as 7 or -1, falls back to
// "RTCM3".
const char16_t* DiffName(int diffType) {
  static const char16_t* const names[] = {u"RTCM3", u"CMR", u"RTCM2", u"DGPS", u"RTCA", u"NOVATELX", u"RTCM32"};
  if (diffType >= 0 && diffType <= 6) return names[diffType];
  if (diffType == 8) return u"ROX";
  return u"RTCM3";
}
}  // namespace

// The baud command is written at the current rate and then at each of the five listed rates, so
// the receiver can get it whatever rate it is using. For example, with a target of 38400,
// "$JBAUD,38400" goes out at 9600 through 115200. The port is then returned to 38400 and the
// command is sent once more before `$JSAVE` and `$JOFF`.
void CGPSCommand_Hemisphere::SetRateAndSilence() {
  int target = serialPort->GetCOMPar().Baud;
  CString baud;
  baud.Format(_T("$JBAUD,%d"), target);
  Write(baud, 100);
  SendAtRates([&] { Write(baud); }, {9600, 19200, 38400, 57600, 115200}, 100);
  serialPort->SetBaud(target);
  Write(baud);
  Write(_T("$JSAVE"));
  Write(_T("$JOFF"), 200);
}

int CGPSCommand_Hemisphere::Initialize() {
  if (!PortOpen()) return 0;
  SetRateAndSilence();
  for (int i = 0; i < 3; ++i) Write(_T("$JI"), 200);
  Write(_T("$JAGE,30"), 200);
  Write(_T("$JBIN,1,1"), 100);
  Write(_T("$JBIN,3,1"), 100);
  Write(_T("$JBIN,209,1"), 100);
  Write(_T("$JSAVE"));
  return 1;
}

int CGPSCommand_Hemisphere::SetCutoffAngle(int angle) {
  if (!PortOpen()) return 0;
  CString c;
  c.Format(_T("$JMASK,%d"), angle);
  Write(c);
  Write(_T("$JSAVE"));
  return 1;
}

// Both zero gives AUTO and both set gives both. With only one set, that value is followed by a
// trailing comma: (0,129) gives "$JWAASPRN,129,".
void CGPSCommand_Hemisphere::WriteSbasPrn(int prn1, int prn2) {
  CString c;
  if (prn1 == 0 && prn2 == 0)
    c = _T("$JWAASPRN,,,AUTO");
  else if (prn1 != 0 && prn2 != 0)
    c.Format(_T("$JWAASPRN,%d,%d"), prn1, prn2);
  else
    c.Format(_T("$JWAASPRN,%d,"), prn1 != 0 ? prn1 : prn2);
  Write(c);
}

// Type 10 only clears the differential and type 7 selects SBAS. Every other type first writes the
// baud command built into `other`. Then 0, 1, 2, 6 and 8 run the RTK sequence. For example, type 1
// at 9600 writes "$JBAUD,9600,OTHER", then NONE, RTK, PORTB and INCLUDE,CMR with 150 ms pauses,
// then the PRN line, waits 150 ms and saves.
int CGPSCommand_Hemisphere::SetDifferentialMode(int diffType, int baud, int prn1, int prn2) {
  if (!PortOpen()) return 0;
  CString other;
  other.Format(_T("$JBAUD,%d,OTHER"), baud);
  if (diffType == 10) {
    Write(_T("$JDIFF,NONE"));
  } else if (diffType == 7) {
    Write(_T("$JDIFF,NONE"), 150);
    Write(_T("$JDIFF,WAAS"), 150);
    Write(_T("$JDIFF, INCLUDE,SBAS"), 150);
    Write(_T("$JDIFFX,INCLUDE,EDIF"));
  } else {
    Write(other);
  }
  // The pause follows each of the first three writes, but not the include line.
  auto rtk = [&](const char16_t* include, DWORD pause) {
    Write(_T("$JDIFF,NONE"), pause);
    Write(_T("$JDIFF,RTK"), pause);
    Write(_T("$JDIFFX,SOURCE,PORTB"), pause);
    Write(include);
  };
  switch (diffType) {
    case 0:
    case 6:
      rtk(u"$JDIFFX,INCLUDE,RTCM3", 250);
      break;
    case 1:
      rtk(u"$JDIFFX,INCLUDE,CMR", 150);
      break;
    case 2:
      rtk(u"$JDIFFX,INCLUDE,RTCM2", 250);
      break;
    case 8:
      rtk(u"$JDIFFX,INCLUDE,ROX", 250);
      break;
    case 7:
    case 10:
      break;
    default:
      Write(_T("$JDIFF,NONE"), 150);
      Write(_T("$JDIFF,OTHER"), 150);
      Write(other);
      break;
  }
  WriteSbasPrn(prn1, prn2);
  Pause(150);
  Write(_T("$JSAVE"));
  return 1;
}

// Every 11th call asks for `$JBIN,5,1` and sets the counter back to 0.
int CGPSCommand_Hemisphere::Process_OnTimer() {
  if (!PortOpen()) return 0;
  if (++tickCount > 10) {
    Write(_T("$JBIN,5,1"));
    tickCount = 0;
  }
  return 1;
}

// Clears the queue so only this sequence is pending. The order is mode, output, an optional
// message set, position, then site id.
void CGPSCommand_Hemisphere::Cmd_Set_Base(Config_WorkingMode_Base base, Config_WorkingMode_Option option,
                                          Config_DataLink) {
  commandQueue.RemoveAll();
  Queue(_T("$JMODE,BASE,YES"), _T("$>"), 3, 9, _T("设置基站模式"));
  int t = option.DifferentialType;
  CString output;
  switch (t) {
    case 0:
    case 6:
      output = _T("$JASC,RTCM3,1");
      break;
    case 1:
      output = _T("$JASC,CMR,1");
      break;
    case 2:
    case 3:
      output = _T("$JASC,RTCM,1");
      break;
    case 8:
      output = _T("$JASC,ROX,1");
      break;
    default:
      break;
  }
  // A difference type without an output command queues no step: resending
  // the previous command would only repeat it.
  if (!output.IsEmpty()) {
    CString d;
    d.Format(_T("设置差分类型[%s]"), DiffName(t));
    Queue(output, CString(), 3, 9, d);
  }
  // Types 0 and 6 add a message-set step after their output step.
  if (t == 0) Queue(_T("$JRTCM3,INCLUDE,MSM3"), CString(), 3, 9, CString());
  if (t == 6) Queue(_T("$JRTCM3,INCLUDE,MSM4"), CString(), 3, 9, CString());
  // A nonzero `StartupType` sends the given B, L and H with 16 decimals. Zero sends "P" instead.
  if (base.StartupType) {
    CString c, d;
    c.Format(_T("$JRTK,1,%.16f,%.16f,%.4f"), base.BLHCor.B, base.BLHCor.L, base.BLHCor.H);
    d.Format(_T("设置重复设站模式[%.16f|%.16f|%.4f]"), base.BLHCor.L, base.BLHCor.B, base.BLHCor.H);
    Queue(c, _T("JRTK,1,OK"), 3, 9, d);
  } else {
    Queue(_T("$JRTK,1,P"), _T("JRTK,1,OK"), 3, 9, _T("设置单点设站模式"));
  }
  CString c, d;
  c.Format(_T("$JRTK,28,%s"), base.BaseSiteID);
  d.Format(_T("设置基站ID[%s]"), base.BaseSiteID);
  Queue(c, _T("JRTK,28,OK"), 3, 9, d);
}

// Only types 0, 6, 1 and 8 add the four differential steps. Other types queue just the mode and
// the save.
void CGPSCommand_Hemisphere::Cmd_Set_Rover(Config_WorkingMode_Option option, Config_DataLink) {
  commandQueue.RemoveAll();
  Queue(_T("$JMODE,BASE,NO"), _T("$>"), 3, 9, _T("设置移动站模式"));
  int t = option.DifferentialType;
  const char16_t* include = nullptr;
  if (t == 0 || t == 6) include = u"$JDIFFX,INCLUDE,RTCM3";
  if (t == 1) include = u"$JDIFFX,INCLUDE,CMR";
  if (t == 8) include = u"$JDIFFX,INCLUDE,ROX";
  if (include) {
    CString d;
    d.Format(_T("清除差分[%s]"), DiffName(t));
    Queue(_T("$JDIFF,NONE"), CString(), 3, 9, d);
    Queue(_T("$JDIFF,RTK"), _T("$>"), 3, 9, _T("设置RTK差分"));
    Queue(_T("$JDIFFX,SOURCE,PORTB"), _T("$>"), 3, 9, _T("设置差分口"));
    d.Format(_T("设置差分类型[%s]"), DiffName(t));
    Queue(include, _T("$>"), 3, 9, d);
  }
  Queue(_T("$JSAVE"), _T("$>"), 3, 9, _T("保存配置"));
}

// With `clearQueue` zero, the four steps are added after those already pending, for instance after
// a rover sequence. The commands turn systems off, so a used system gets NO: `UseGPS` true gives
// "$JMODE,GPSOFF,NO".
void CGPSCommand_Hemisphere::Cmd_Set_SatelliteSystem(Config_SatelliteSystem s, int clearQueue) {
  if (clearQueue) commandQueue.RemoveAll();
  struct {
    const char16_t* format;
    const char16_t* label;
    const char16_t* word;
  } rows[] = {
      {u"$JMODE,GPSOFF,%s", u"GPS", s.UseGPS ? u"NO" : u"YES"},
      {u"$JMODE,GLOOFF,%s", u"Glonass", s.UseGlonass ? u"NO" : u"YES"},
      {u"$JDIFF,%s,SBAS", u"SBAS", s.UseSBAS ? u"INCLUDE" : u"EXCLUDE"},
      {u"$JMODE,BDSOFF,%s", u"BeiDou", s.UseBeiDou ? u"NO" : u"YES"},
  };
  for (const auto& r : rows) {
    CString c, d;
    c.Format(r.format, r.word);
    d.Format(_T("设置%s使用模式[%s]"), r.label, r.word);
    Queue(c, _T("$>"), 3, 9, d);
  }
}
