/*
 * Configures several families of receiver boards by writing text commands over a serial port, one
 * class per command dialect. Initialize sets the port rate and chooses the output messages.
 * SetDifferentialMode picks the correction source from a numeric diffType, and some classes add
 * SetCutoffAngle or a timer hook that returns DelayedInitialize(). Each operation returns 0 at
 * once when PortOpen() fails and 1 after its writes, and no reply is read. Where the board's
 * present rate is unknown, the rate command goes out through SendAtRates at several candidate
 * rates, then serialPort moves to the configured rate and the command is repeated.
 */
#include "satwire/GPSCommand_JFamily.h"

// ---- Hemisphere boards with NMEA output ----

int CGPSCommand_Hemisphere_NMEA::Initialize() {
  // Sentence setup follows SetRateAndSilence. Each entry is written with its own pause, 100 for
  // all but the GBGSV line, which has 0, and $JSAVE is written once after the whole table.
  if (!PortOpen()) return 0;
  SetRateAndSilence();
  const struct {
    const char16_t* command;
    DWORD pause;
  } sentences[] = {{u"$JASC,GPGGA,1", 100},   {u"$JASC,GPGSA,1", 100},   {u"$JASC,GNGSA,1", 100},
                   {u"$JASC,GPGSV,0.2", 100}, {u"$JASC,GLGSV,0.2", 100}, {u"$JASC,GBGSV,0.2", 0},
                   {u"$JASC,GPGST,1", 100},   {u"$JASC,GNGST,1", 100},   {u"$JASC,GPZDA,1", 100}};
  for (const auto& s : sentences) Write(s.command, s.pause);
  Write(_T("$JSAVE"));
  return 1;
}

int CGPSCommand_Hemisphere_NMEA::SetDifferentialMode(int diffType, int baud, int prn1, int prn2) {
  // Type 10 only clears the source and 7 clears it and selects WAAS; any other type writes the
  // OTHER baud command first. The switch then adds the RTK setup for 0, 6, 1 and 2, each with its
  // own include line; 7 and 10 add nothing; any other type, e.g. 3, gets NONE, OTHER and the baud
  // command again. SBAS PRNs and $JSAVE follow in every case.
  if (!PortOpen()) return 0;
  CString other;
  other.Format(_T("$JBAUD,%d,OTHER"), baud);
  if (diffType == 10) {
    Write(_T("$JDIFF,NONE"));
  } else if (diffType == 7) {
    Write(_T("$JDIFF,NONE"));
    Write(_T("$JDIFF,WAAS"));
  } else {
    Write(other);
  }
  // Shared RTK block: the source is cleared, set to RTK and to PORTB, and the caller's include
  // line comes last.
  auto rtk = [&](const char16_t* include) {
    Write(_T("$JDIFF,NONE"));
    Write(_T("$JDIFF,RTK"));
    Write(_T("$JDIFFX,SOURCE,PORTB"));
    Write(include);
  };
  switch (diffType) {
    case 0:
    case 6:
      rtk(u"$JDIFFX,INCLUDE,RTCM3");
      break;
    case 1:
      rtk(u"$JDIFFX,INCLUDE,CMR");
      break;
    case 2:
      rtk(u"$JDIFFX,INCLUDE,RTCM2");
      break;
    case 7:
    case 10:
      break;
    default:
      Write(_T("$JDIFF,NONE"));
      Write(_T("$JDIFF,OTHER"));
      Write(other);
      break;
  }
  WriteSbasPrn(prn1, prn2);
  Write(_T("$JSAVE"));
  return 1;
}

// ---- Crescent boards ----

int CGPSCommand_Crescent::Initialize() {
  // The PORTA rate command is tried at 9600 to 57600 and, after a 100 pause, the port itself moves
  // to the configured rate so the command can be repeated and saved; a second $JSAVE then saves
  // the output setup.
  if (!PortOpen()) return 0;
  int target = serialPort->GetCOMPar().Baud;
  CString baud;
  baud.Format(_T("$JBAUD,%d,PORTA"), target);
  SendAtRates([&] { Write(baud); }, {9600, 19200, 38400, 57600}, 100);
  Pause(100);
  serialPort->SetBaud(target);
  Write(baud);
  Write(_T("$JSAVE"));
  Write(_T("$JOFF"), 200);
  Write(_T("$JAGE,30"), 200);
  Write(_T("$JBIN,1,2"));
  Write(_T("$JBIN,2,1"));
  Write(_T("$JBIN,99,.2"));
  Write(_T("$JBIN,95,1"));
  Write(_T("$JBIN,96,1"), 200);
  Write(_T("$JSAVE"));
  return 1;
}

int CGPSCommand_Crescent::SetDifferentialMode(int diffType, int baud, int prn1, int prn2) {
  if (!PortOpen()) return 0;
  // There is no RTK branch here: 10 clears the source, 7 selects WAAS, and every other type, 0
  // included, selects OTHER at the given baud.
  if (diffType == 10) {
    Write(_T("$JDIFF,NONE"));
  } else if (diffType == 7) {
    Write(_T("$JDIFF,NONE"));
    Write(_T("$JDIFF,WAAS"));
  } else {
    CString other;
    other.Format(_T("$JBAUD,%d,OTHER"), baud);
    Write(_T("$JDIFF,NONE"));
    Write(_T("$JDIFF,OTHER"));
    Write(other);
  }
  WriteSbasPrn(prn1, prn2);
  Write(_T("$JSAVE"));
  return 1;
}

int CGPSCommand_Crescent::Process_OnTimer() { return DelayedInitialize(); }

// ---- Compass boards ----

int CGPSCommand_Compass::Initialize() {
  // Space-separated dialect: StepBaud carries the COM1 rate change, then each log line is written
  // in order and saveconfig closes the list.
  if (!PortOpen()) return 0;
  CString com;
  com.Format(_T("com com1 %d"), serialPort->GetCOMPar().Baud);
  StepBaud(com);
  static const char16_t* const logs[] = {u"unlogall",
                                         u"set diffmatchmode asynch",
                                         u"INTERFACEMODE COM2 AUTO AUTO ON",
                                         u"dgpstimeout 10",
                                         u"RTKTIMEOUT 10",
                                         u"nmeatalker auto",
                                         u"LOG REFSTATIONB ONCHANGED",
                                         u"LOG REFSTATIONB ONTIME 5",
                                         u"LOG TIMEB ONTIME 1",
                                         u"LOG BESTPOSB ONTIME 1",
                                         u"LOG SATVISB ONTIME 6",
                                         u"LOG SATVIS2B ONTIME 6",
                                         u"LOG PSRDOPB ONTIME 3",
                                         u"LOG RANGEB ONTIME 3",
                                         u"LOG RANGECMPB ONTIME 3",
                                         u"LOG SATMSGB ONTIME 3",
                                         u"saveconfig"};
  for (const char16_t* log : logs) Write(log);
  return 1;
}

int CGPSCommand_Compass::SetCutoffAngle(int angle) {
  if (!PortOpen()) return 0;
  CString c;
  c.Format(_T("ecutoff %d"), angle);
  Write(c);
  Write(_T("SAVECONFIG"));
  return 1;
}

// Interface mode comes first, then SBAS control, then the COM2 baud, all before the save.
int CGPSCommand_Compass::SetDifferentialMode(int diffType, int baud, int prn1, int prn2) {
  if (!PortOpen()) return 0;
  Write(_T("interfacemode com2 auto auto on"));
  WriteSbasControl(diffType, prn1, prn2);
  CString com;
  com.Format(_T("COM COM2 %d"), baud);
  Write(com);
  Write(_T("SAVECONFIG"));
  return 1;
}

// ---- "$CFG" boards ----

int CGPSCommand_Cfg::Initialize() {
  // Same rate handshake as above, with 115200 among the candidates and commands carrying their own
  // CR LF; each $CFGMSG line gets a 200 pause, and two $CFGSAVE writes bracket the list.
  if (!PortOpen()) return 0;
  int target = serialPort->GetCOMPar().Baud;
  CString s;
  s.Format(_T("$CFGPRT,1,0,%d\r\n"), target);
  SendAtRates([&] { Write(s); }, {9600, 19200, 38400, 57600, 115200}, 100);
  serialPort->SetBaud(target);
  Write(s);
  Write(_T("$CFGSAVE\r\n"), 200);
  static const char16_t* const messages[] = {u"$CFGMSG,0,0,1\r\n", u"$CFGMSG,0,1,0\r\n", u"$CFGMSG,0,2,1\r\n",
                                             u"$CFGMSG,0,3,1\r\n", u"$CFGMSG,0,4,0\r\n", u"$CFGMSG,0,5,0\r\n",
                                             u"$CFGMSG,0,6,1\r\n", u"$CFGMSG,0,7,1\r\n"};
  for (const char16_t* m : messages) Write(m, 200);
  Write(_T("$CFGSAVE\r\n"));
  return 1;
}

int CGPSCommand_Cfg::SetDifferentialMode(int, int, int, int) {
  // Every argument is ignored; only $CFGSAVE is written, straight to serialPort rather than
  // through Write.
  if (!PortOpen()) return 0;
  serialPort->WritePort(CString(_T("$CFGSAVE\r\n")));
  return 1;
}

int CGPSCommand_Cfg::Process_OnTimer() { return DelayedInitialize(); }

// ---- "$PMTK" modules ----

CString CGPSCommand_Fastrax::GetCheckSum(CString sentence) {
  // XORs the low byte of each character strictly between the first '$' and the first '*' and
  // prints it as two upper-case hex digits. With no '$' it starts at index 0, and with no '*' it
  // runs to the end. Example: "$AB*" gives 0x41 ^ 0x42 = 0x03, so "03". Empty input returns an
  // empty string.
  if (sentence.IsEmpty()) return CString();
  int from = sentence.Find(u'$');
  from = from < 0 ? 0 : from + 1;
  int to = sentence.Find(u'*');
  if (to < 0) to = sentence.GetLength();
  unsigned x = 0;
  for (int i = from; i < to; ++i) x ^= static_cast<unsigned>(sentence.GetAt(i)) & 0xFF;
  CString out;
  out.Format(_T("%02X"), x);
  return out;
}

int CGPSCommand_Fastrax::Initialize() {
  // The $PMTK251 rate command gets its checksum appended and is sent at the current rate, at five
  // candidate rates and at the configured rate. The setup lines already carry checksums and CR LF
  // and go out back to back through WritePort, with no pauses.
  if (!PortOpen()) return 0;
  int target = serialPort->GetCOMPar().Baud;
  CString s;
  s.Format(_T("$PMTK251,%d"), target);
  s = s + _T("*") + GetCheckSum(s) + _T("\r\n");
  Write(s);
  SendAtRates([&] { Write(s); }, {9600, 19200, 38400, 57600, 115200}, 100);
  serialPort->SetBaud(target);
  serialPort->WritePort(s);
  static const char16_t* const setup[] = {u"$JSAVE\r\n",
                                          u"$PMTK300,1000,0,0,0,0*1C\r\n",
                                          u"$PMTK301,2*2E\r\n",
                                          u"$PMTK313,1*2E\r\n",
                                          u"$PMTK330,0*2E\r\n",
                                          u"$PMTK314,0,0,0,1,1,5,0,1,0,0,0,0,0,0,0,0,0,1,0*2D\r\n"};
  for (const char16_t* line : setup) serialPort->WritePort(CString(line));
  return 1;
}

int CGPSCommand_Fastrax::SetDifferentialMode(int diffType, int, int, int) {
  if (!PortOpen()) return 0;
  // Types 3 and 7 each send a fixed pair and every other type sends a third pair; the type-7 pair
  // is the one Initialize sends.
  if (diffType == 3) {
    serialPort->WritePort(CString(_T("$PMTK301,1*2D\r\n")));
    serialPort->WritePort(CString(_T("$PMTK313,0*2F\r\n")));
  } else if (diffType == 7) {
    serialPort->WritePort(CString(_T("$PMTK301,2*2E\r\n")));
    serialPort->WritePort(CString(_T("$PMTK313,1*2E\r\n")));
  } else {
    serialPort->WritePort(CString(_T("$PMTK301,0*2C\r\n")));
    serialPort->WritePort(CString(_T("$PMTK313,0*2F\r\n")));
  }
  return 1;
}

int CGPSCommand_Fastrax::Process_OnTimer() { return DelayedInitialize(); }
