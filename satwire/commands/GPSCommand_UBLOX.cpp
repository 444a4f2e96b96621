/*
 * Builds command frames as space-separated hexadecimal text and writes them to the serial port.
 * GetCheckCommand is the one place a frame is assembled: two sync bytes, a class, an id, a
 * two-byte length and a payload given as hex text, followed by a two-byte running checksum.
 * PortFrame, MessageFrame, SbasFrame, SaveFrame and EmptyFrame10 only fill in its arguments.
 * Initialize and SetDifferentialMode return 0 when the port is closed. Otherwise they send a fixed
 * series of these frames, ending with SaveFrame, and return 1.
 */
#include "satwire/GPSCommand_UBLOX.h"

#include <vector>

// Reads one payload token as a byte. Blanks are trimmed, only the last two characters count, and a
// single character gets a leading 0. Any character that is not a hex digit counts as 0. For
// example, "0x1F" keeps "1f" and gives 31, "A" becomes "0a" and gives 10, and an empty token gives
// 0.
int CGPSCommand_UBLOX::GetInt(CString token) {
  token.Trim();
  token.MakeLower();
  if (token.IsEmpty()) return 0;
  if (token.GetLength() > 2) token = token.Right(2);
  if (token.GetLength() == 1) token = _T("0") + token;
  auto digit = [](char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;  // not a hexadecimal digit
  };
  return digit(token.GetAt(0)) * 16 + digit(token.GetAt(1));
}

CString CGPSCommand_UBLOX::GetCheckCommand(int sync1, int sync2, int msgClass, int msgId, int length,
                                          CString payload) {
  // A length outside 0..992 gives an empty string. So does a payload with fewer than length
  // tokens, which is checked after the loop. Tokens beyond length are ignored.
  if (length < 0 || length > 992) return CString();
  std::vector<int> frame = {sync1 & 0xFF, sync2 & 0xFF, msgClass & 0xFF, msgId & 0xFF, length & 0xFF,
                            (length >> 8) & 0xFF};
  // Tokens are separated by single blanks; two blanks make an empty token.
  int start = 0, found = 0;
  while (found < length) {
    if (start > payload.GetLength()) break;
    int blank = payload.Find(u' ', start);
    CString token = blank < 0 ? payload.Mid(start) : payload.Mid(start, blank - start);
    // A payload that ends in a blank leaves an empty last token; it is dropped here instead of
    // being counted as a zero byte, so "01 " with length 2 yields an empty string.
    if (blank < 0 && token.IsEmpty() && start >= payload.GetLength()) break;
    frame.push_back(GetInt(token));
    ++found;
    if (blank < 0) break;
    start = blank + 1;
  }
  if (found < length) return CString();
  int a = 0, b = 0;
  // The sums start at index 2, so the sync bytes are left out: a adds up the bytes and b adds up
  // the successive values of a, both modulo 256. For EmptyFrame10, the bytes 06 10 00 00 end at a
  // = 0x16 and b = 0x48, so the result is "B5 62 06 10 00 00 16 48".
  for (size_t i = 2; i < frame.size(); ++i) {
    a = (a + frame[i]) % 256;
    b = (b + a) % 256;
  }
  frame.push_back(a);
  frame.push_back(b);
  CString text;
  for (int byte : frame) text.AppendFormat(_T("%02X "), byte);
  text.Trim();
  return text;
}

CString CGPSCommand_UBLOX::PortFrame(int baud, bool rtcmInput) const {
  CString rate;
  // The rate is written low byte first: 115200 (0x0001C200) becomes "00 C2 01 00".
  rate.Format(_T("%02X %02X %02X %02X"), baud & 0xFF, (baud >> 8) & 0xFF, (baud >> 16) & 0xFF, (baud >> 24) & 0xFF);
  CString payload;
  // Both payloads hold 20 tokens, which matches the length passed below. They differ only in the
  // byte after the rate.
  payload.Format(rtcmInput ? _T("01 00 00 00 D0 08 08 00 %s 07 00 03 00 00 00 00 00")
                           : _T("01 00 00 00 D0 08 08 00 %s 03 00 03 00 00 00 00 00"),
                 rate);
  return GetCheckCommand(0xB5, 0x62, 0x06, 0x00, 20, payload);
}

CString CGPSCommand_UBLOX::MessageFrame(int id, bool on) {
  CString payload;
  payload.Format(_T("F0 %02X 00 %02X 00 00"), id, on ? 1 : 0);
  return GetCheckCommand(0xB5, 0x62, 0x06, 0x01, 6, payload);
}

CString CGPSCommand_UBLOX::SbasFrame(bool on) {
  return GetCheckCommand(0xB5, 0x62, 0x06, 0x16, 8, on ? _T("01 02 02 00 00 02 02 00") : _T("00 02 03 00 00 00 00 00"));
}

CString CGPSCommand_UBLOX::SaveFrame() {
  return GetCheckCommand(0xB5, 0x62, 0x06, 0x09, 13, _T("00 00 00 00 FF FF 00 00 00 00 00 00 07"));
}

CString CGPSCommand_UBLOX::EmptyFrame10() { return GetCheckCommand(0xB5, 0x62, 0x06, 0x10, 0, CString()); }

int CGPSCommand_UBLOX::Initialize() {
  if (!PortOpen()) return 0;
  int target = serialPort->GetCOMPar().Baud;
  CString f = PortFrame(target, false);
  // The frame that carries the target rate is handed to SendAtRates with five fixed rates and 100.
  // The port is then set to the target rate and the frame is sent once more, so the frames that
  // follow go out at that rate.
  SendAtRates([&] { serialPort->SendHexCmdBySpace(f); }, {9600, 19200, 38400, 57600, 115200}, 100);
  serialPort->SetBaud(target);
  serialPort->SendHexCmdBySpace(f);
  // Each entry becomes one MessageFrame, sent in this order with Pause(100) after each. Three ids
  // are switched off and five are switched on.
  const struct {
    int id;
    bool on;
  } messages[] = {{0x04, false}, {0x05, false}, {0x01, false}, {0x07, true},
                  {0x00, true},  {0x08, true},  {0x02, true},  {0x03, true}};
  for (const auto& m : messages) {
    serialPort->SendHexCmdBySpace(MessageFrame(m.id, m.on));
    Pause(100);
  }
  serialPort->SendHexCmdBySpace(SaveFrame());
  return 1;
}

// Only diffType is read. Type 3 sets the input flag in the port frame, sent first with 9600 and
// then with the port's own rate, and switches SBAS off. Type 7 clears the flag, sends EmptyFrame10
// and switches SBAS on. Any other type clears the flag, switches SBAS off and then sends
// EmptyFrame10.
int CGPSCommand_UBLOX::SetDifferentialMode(int diffType, int, int, int) {
  if (!PortOpen()) return 0;
  int opening = serialPort->GetCOMPar().Baud;
  if (diffType == 3) {
    serialPort->SendHexCmdBySpace(PortFrame(9600, true));
    serialPort->SendHexCmdBySpace(PortFrame(opening, true));
    serialPort->SendHexCmdBySpace(SbasFrame(false));
  } else if (diffType == 7) {
    serialPort->SendHexCmdBySpace(PortFrame(opening, false));
    serialPort->SendHexCmdBySpace(EmptyFrame10());
    serialPort->SendHexCmdBySpace(SbasFrame(true));
  } else {
    serialPort->SendHexCmdBySpace(PortFrame(opening, false));
    serialPort->SendHexCmdBySpace(SbasFrame(false));
    serialPort->SendHexCmdBySpace(EmptyFrame10());
  }
  serialPort->SendHexCmdBySpace(SaveFrame());
  return 1;
}

// The timer tick is passed on to DelayedInitialize, and its result is returned.
int CGPSCommand_UBLOX::Process_OnTimer() { return DelayedInitialize(); }
