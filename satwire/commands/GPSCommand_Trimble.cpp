/*
 * Builds binary command frames for one receiver family as space-separated hex text, which
 * serialPort->SendHexCmdBySpace sends. Most builders supply a record, and GetBD960CmdResult wraps
 * it with a fixed lead-in, a length byte, a checksum from GetBD960CmdCheck and a closing 03. A few
 * frames are held complete as constants. Initialize, SetCutoffAngle and SetDifferentialMode send
 * these frames and return 0 when PortOpen() fails, 1 otherwise.
 */
#include "satwire/GPSCommand_Trimble.h"

#include <cstring>

namespace {

// Keeps only the low byte and adds a trailing space so results join into a frame, e.g. 300 is
// 0x12C and gives "2C ".
CString Hex(int byte) {
  CString s;
  s.Format(_T("%02X "), byte & 0xFF);
  return s;
}

// The eight bytes of an IEEE 754 double, most significant first.
CString DoubleBytes(double v) {
  // b is read from index 7 down to 0, which on a little-endian host puts the most significant byte
  // first.
  unsigned char b[8];
  std::memcpy(b, &v, 8);
  CString s;
  for (int i = 7; i >= 0; --i) s += Hex(b[i]);
  return s;
}

// The leading decimal digits of the last n characters of a name.
int TailNumber(const CString& name, int n) { return _ttoi(name.Right(n)); }

}  // namespace

// Spaces are removed, then each two-digit pair is read as hex and summed; the sum is kept modulo
// 256 and written in lower case. Example: "00 64 05" sums 0x00 + 0x64 + 0x05 = 0x69, giving "69 ".
// A trailing odd digit is ignored.
CString CGPSCommand_Trimble::GetBD960CmdCheck(CString text) {
  text.Remove(u' ');
  unsigned sum = 0;
  for (int i = 0; i + 1 < text.GetLength(); i += 2) {
    char pair[3] = {static_cast<char>(text.GetAt(i)), static_cast<char>(text.GetAt(i + 1)), 0};
    sum += static_cast<unsigned>(std::strtoul(pair, nullptr, 16));
  }
  CString s;
  s.Format(_T("%02x "), sum % 256);
  return s;
}

// Each byte takes three characters, so length / 3 counts the body bytes, the seven fixed ones
// included; a ten-byte LogMessage record gives 17, written "11 ". The checksum covers everything
// after the leading "02 ", the length byte included. An empty record still gives a seven-byte
// body.
CString CGPSCommand_Trimble::GetBD960CmdResult(CString record) {
  CString body = CString(_T("00 00 00 03 00 01 00 ")) + record;
  int n = body.GetLength() / 3;
  CString length;
  length.Format(_T("%02x "), n);
  CString text = CString(_T("02 00 64 ")) + length + body;
  return text + GetBD960CmdCheck(text.Mid(3)) + _T("03 ");
}

// Any rate not listed, 115200 among them, gets code 0x07. The record holds the port byte, the code
// and two zero bytes.
CString CGPSCommand_Trimble::SetBaud(int port, int baud) {
  int code;
  switch (baud) {
    case 300:
      code = 0x08;
      break;
    case 600:
      code = 0x09;
      break;
    case 1200:
      code = 0x0A;
      break;
    case 2400:
      code = 0x01;
      break;
    case 4800:
      code = 0x02;
      break;
    case 9600:
      code = 0x00;
      break;
    case 19200:
      code = 0x04;
      break;
    case 38400:
      code = 0x05;
      break;
    case 57600:
      code = 0x06;
      break;
    // The real rates 230400 and 460800 as well as the table's round values:
    // falling back to 115200 would lose the link.
    case 230000:
    case 230400:
      code = 0x0B;
      break;
    case 460000:
    case 460800:
      code = 0x0C;
      break;
    default:
      code = 0x07;
      break;
  }
  return GetBD960CmdResult(_T("02 04 ") + Hex(port) + Hex(code) + _T("00 00 "));
}

CString CGPSCommand_Trimble::BeiDouEnable(int enable) {
  CString record = _T("50 1E ");
  // Thirty identical bytes follow the fixed lead-in: 00 each when enable is nonzero, 01 each when
  // it is zero.
  for (int i = 0; i < 30; ++i) record += enable ? _T("00 ") : _T("01 ");
  return GetBD960CmdResult(record);
}

CString CGPSCommand_Trimble::LogMessage(int type, int rate) {
  // A rate outside 0 to 6 is replaced by 3.
  if (rate < 0 || rate > 6) rate = 3;
  return GetBD960CmdResult(_T("07 08 ") + Hex(type) + _T("00 ") + Hex(rate) + _T("00 00 00 00 00 "));
}

CString CGPSCommand_Trimble::UnlogAllCom1() {
  // These complete frames differ only in the port byte after FF, and their check bytes 87 and 88
  // follow GetBD960CmdCheck's sum rule, so any edit means recomputing them.
  return _T("02 00 64 11 00 00 00 03 00 01 00 07 08 FF 00 00 00 00 00 00 00 87 03 ");
}

CString CGPSCommand_Trimble::UnlogAllCom2() {
  return _T("02 00 64 11 00 00 00 03 00 01 00 07 08 FF 01 00 00 00 00 00 00 88 03 ");
}

CString CGPSCommand_Trimble::SBASEnable() {
  // The first body byte is 01 here and 00 in SBASDisable; the length 21 and the check bytes BE and
  // BA follow the same rules as built frames and must be recomputed after any edit.
  return _T("02 00 64 21 01 00 00 03 00 01 00 16 18 03 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 ")
         _T("00 00 BE 03 ");
}

CString CGPSCommand_Trimble::SBASDisable() {
  return _T("02 00 64 21 00 00 00 03 00 01 00 16 18 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 ")
         _T("00 00 BA 03 ");
}

CString CGPSCommand_Trimble::PK01_SetMaskPDOP(int angle, double pdop) {
  // The PDOP is truncated, not rounded, so 99.0 gives 99 and 2.9 gives 2; angle and PDOP each keep
  // only their low byte.
  int p = static_cast<int>(pdop);
  return GetBD960CmdResult(_T("01 08 ") + Hex(angle % 256) + _T("01 ") + Hex(p % 256) + _T("00 00 01 00 00 "));
}

CString CGPSCommand_Trimble::PK03_SetBaseBLH(BLHCoord blh, int mode, CString name) {
  // Latitude, longitude and height follow the fixed lead-in as eight bytes each, in DoubleBytes
  // order. Mode 1 or 3 appends the number from the name's last three characters as two bytes, high
  // first, then 00. Mode 2 appends 00 00 and the number from the last four characters modulo 32,
  // e.g. "ST0045" gives 45 % 32 = 13, "0D ". Any other mode appends nothing.
  CString record = _T("03 25 00 00 43 52 45 46 30 30 30 31 ");
  record += DoubleBytes(blh.B) + DoubleBytes(blh.L) + DoubleBytes(blh.H);
  if (mode == 1 || mode == 3) {
    int station = TailNumber(name, 3) & 0xFFFF;
    record += Hex(station >> 8) + Hex(station & 0xFF) + _T("00 ");
  } else if (mode == 2) {
    record += _T("00 00 ") + Hex(TailNumber(name, 4) % 32);
  }
  return GetBD960CmdResult(record);
}

CString CGPSCommand_Trimble::PK07_SetDiffMessage(int choice) {
  // Choices 1 to 3 pick fixed records; any other value sends a frame with an empty record.
  switch (choice) {
    case 1:
      return GetBD960CmdResult(_T("07 06 03 01 03 00 03 00 "));
    case 2:
      return GetBD960CmdResult(_T("07 06 02 01 03 00 00 00 "));
    case 3:
      return GetBD960CmdResult(_T("07 06 03 01 03 00 21 00 "));
    default:
      return GetBD960CmdResult(CString());
  }
}

int CGPSCommand_Trimble::Initialize() {
  if (!PortOpen()) return 0;
  // The port-0 rate frame is sent at each candidate rate and again after the port moves to the
  // configured rate. Then BeiDou is enabled and five log frames are sent at rate 3, each followed
  // by a 100 pause, with the reference-station frame at rate 6 last.
  int target = serialPort->GetCOMPar().Baud;
  CString p = SetBaud(0, target);
  SendAtRates([&] { serialPort->SendHexCmdBySpace(p); }, {9600, 19200, 38400, 57600, 115200}, 100);
  serialPort->SetBaud(target);
  serialPort->SendHexCmdBySpace(p);
  serialPort->SendHexCmdBySpace(BeiDouEnable(1));
  Pause(100);
  for (const CString& log : {LogGPGGA(3), LogGPGSA(3), LogGPGSV(3), LogGPGST(3), LogGPZDA(3)}) {
    serialPort->SendHexCmdBySpace(log);
    Pause(100);
  }
  serialPort->SendHexCmdBySpace(LogRefStation(6));
  return 1;
}

int CGPSCommand_Trimble::SetCutoffAngle(int angle) {
  if (!PortOpen()) return 0;
  // The PDOP limit is fixed at 99, so only the angle changes.
  serialPort->SendHexCmdBySpace(PK01_SetMaskPDOP(angle, 99.0));
  return 1;
}

int CGPSCommand_Trimble::SetDifferentialMode(int diffType, int baud, int, int) {
  // Type 7 enables SBAS and every other type disables it; the same baud goes to ports 1 and 2, and
  // the PRN arguments are ignored.
  if (!PortOpen()) return 0;
  serialPort->SendHexCmdBySpace(diffType == 7 ? SBASEnable() : SBASDisable());
  serialPort->SendHexCmdBySpace(SetBaud(1, baud));
  serialPort->SendHexCmdBySpace(SetBaud(2, baud));
  return 1;
}

int CGPSCommand_Trimble::Process_OnTimer() { return DelayedInitialize(); }
