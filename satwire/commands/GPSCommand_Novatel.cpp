/*
 * Configures receivers of a comma-separated log dialect over the serial port and supplies StepBaud
 * and WriteSbasControl, the rate and SBAS helpers used here. Initialize moves COM1 to the
 * configured rate and selects the logs, and SetDifferentialMode picks a COM2 input format from
 * diffType. The timer hook returns DelayedInitialize(), and each operation returns 0 when
 * PortOpen() fails, 1 otherwise.
 */
#include "satwire/GPSCommand_Novatel.h"

// The rate command goes out at the current rate, then at each candidate from 115200 down to 19200
// with 200 pauses, then at 9600 with a longer 1000 pause. The port is then put back to the
// configured rate for a final copy and saveconfig.
void CGPSCommand_Novatel::StepBaud(const CString& command) {
  Write(command, 200);
  SendAtRates([&] { Write(command); }, {115200, 57600, 38400, 19200}, 200);
  SendAtRates([&] { Write(command); }, {9600}, 1000);
  serialPort->SetBaud(serialPort->GetCOMPar().Baud);
  Write(command);
  Write(_T("saveconfig"), 500);
}

// Only type 7 enables SBAS. With both PRNs 0 it enables auto with PRN 0; otherwise it writes one
// line per nonzero PRN, e.g. (0, 133) gives just the 133 line and (120, 133) gives two.
void CGPSCommand_Novatel::WriteSbasControl(int diffType, int prn1, int prn2) {
  if (diffType != 7) {
    Write(_T("sbascontrol disable"));
    return;
  }
  if (prn1 == 0 && prn2 == 0) {
    Write(_T("sbascontrol enable auto 0 ZEROTOTWO"));
    return;
  }
  CString c;
  for (int prn : {prn1, prn2}) {
    if (prn == 0) continue;
    c.Format(_T("sbascontrol enable auto %d ZEROTOTWO"), prn);
    Write(c);
  }
}

int CGPSCommand_Novatel::Initialize() {
  if (!PortOpen()) return 0;
  CString com;
  com.Format(_T("com,com1,%d"), serialPort->GetCOMPar().Baud);
  StepBaud(com);
  static const char16_t* const logs[] = {u"unlogall",
                                         u"INTERFACEMODE,NOVATEL,NOVATEL",
                                         u"dgpstimeout,10",
                                         u"RTKTIMEOUT,10",
                                         u"nmeatalker auto",
                                         u"LOG,REFSTATIONB,ONCHANGED",
                                         u"LOG,REFSTATIONB,ONTIME,5",
                                         u"LOG,TIMEB,ONTIME,1",
                                         u"LOG,BESTVELB,ONTIME,1",
                                         u"LOG,BESTPOSB,ONTIME,1",
                                         u"LOG,SATVISB,ONTIME,6",
                                         u"LOG,SATVIS2B,ONTIME,6",
                                         u"LOG,PSRDOPB,ONTIME,3",
                                         u"LOG,RANGEB,ONTIME,3",
                                         u"saveconfig"};
  for (const char16_t* log : logs) Write(log);
  return 1;
}

int CGPSCommand_Novatel::SetCutoffAngle(int angle) {
  if (!PortOpen()) return 0;
  CString c;
  c.Format(_T("ecutoff,%d"), angle);
  Write(c);
  Write(_T("SAVECONFIG"));
  return 1;
}

int CGPSCommand_Novatel::SetDifferentialMode(int diffType, int baud, int prn1, int prn2) {
  if (!PortOpen()) return 0;
  const char16_t* mode;
  // Types 2 and 3 share a format, and 7 to 10 or any unlisted value use auto.
  switch (diffType) {
    case 0:
    case 6:
      mode = u"interfacemode,com2,rtcmv3,novatel,off";
      break;
    case 1:
      mode = u"interfacemode,com2,cmr,novatel,off";
      break;
    case 2:
    case 3:
      mode = u"interfacemode,com2,rtcm,novatel,off";
      break;
    case 4:
      mode = u"interfacemode,com2,rtca,novatel,off";
      break;
    case 5:
      mode = u"interfacemode,com2,novatelx,novatel,off";
      break;
    default:
      mode = u"interfacemode,com2,auto,novatel,off";
      break;
  }
  Write(mode);
  WriteSbasControl(diffType, prn1, prn2);
  CString com;
  com.Format(_T("COM,COM2,%d"), baud);
  Write(com);
  Write(_T("SAVECONFIG"));
  return 1;
}

int CGPSCommand_Novatel::Process_OnTimer() { return DelayedInitialize(); }
