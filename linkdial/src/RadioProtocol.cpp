/*
 * Holds the link protocol table and converts between dialog values and the radio's text commands
 * and replies. Writes use the table's code digits and the baud codes; reads search a reply for a
 * table name or parse hexadecimal channel fields.
 */
#include "RadioProtocol.h"

#include "platform/Numbers.h"

// Direct and TransMDS share code 2, so an acknowledged write of either shows the same combined
// name.
const RadioProtocol kRadioProtocols[kRadioProtocolCount] = {
    {u"Trimtalk", u'1', u"TRIMTALK", u"Trimtalk"}, {u"Direct", u'2', u"DIRECT", u"Direct/TransMDS"},
    {u"TransMDS", u'2', u"TRANSMDS", u"Direct/TransMDS"}, {u"Trimark3", u'4', u"TRIMARK3", u"Trimark3"},
    {u"South", u'5', u"SOUTH", u"South"},          {u"TRANSEOT", u'8', u"TRANSEOT", u"TRANSEOT"},
};

const char16_t* const kRadioBand = u"410-470MHZ";
const char16_t* const kRadioPower = u"5w/35w";
// A neutral text of our own for the model.
const char16_t* const kRadioModel = u"UHF data radio";

CString RadioBaudCode(const CString& radioBaud) {
  // Text such as "19200", or empty text (0), falls to the default code 2.
  switch (_ttoi(radioBaud.GetString())) {
    case 9600:
      return CString(u"1");
    case 38400:
      return CString(u"3");
    case 57600:
      return CString(u"4");
    case 115200:
      return CString(u"5");
    default:
      return CString(u"2");
  }
}

CString RadioProtocolAckName(char16_t code) {
  for (const RadioProtocol& p : kRadioProtocols)
    if (p.code == code) return CString(p.ackName);
  return CString(code);
}

int RadioProtocolInReply(const CString& line) {
  for (int i = 0; i < kRadioProtocolCount; ++i)
    if (line.Find(kRadioProtocols[i].readName) >= 0) return i;
  return -1;
}

CString RadioChannelCommand(int channel, double megahertz) {
  CString s;
  // Channel 3 at 443.0 gives "cfg_ch_3 443.00000\r\n".
  s.Format(u"cfg_ch_%d %.5f\r\n", channel, megahertz);
  return s;
}

int RadioCurrentChannel(const CString& line) {
  if (line.GetLength() <= 15) return 0;
  CString rest = line.Mid(15);
  // Base 16: an "A" after the fifteenth character gives 10.
  return static_cast<int>(_tcstol(rest.GetString(), nullptr, 16));
}

BOOL RadioChannelReply(const CString& line, int* channel, double* megahertz) {
  int blank = line.Find(u' ');
  // A blank at index 0, or no blank at all, leaves no first field.
  if (blank <= 0) return FALSE;
  CString first = line.Left(blank);
  CString second = line.Mid(blank + 1);
  char16_t* end = nullptr;
  // The channel is hexadecimal, so "A 441.5" gives channel 10 at 441.5.
  long n = _tcstol(first.GetString(), &end, 16);
  // If no digit was read, end stays at the start and the line is rejected.
  if (end == first.GetString()) return FALSE;
  const char16_t* s = second.GetString();
  char16_t* fend = nullptr;
  double f = _tcstod(s, &fend);
  if (fend == s) return FALSE;
  if (channel) *channel = static_cast<int>(n);
  if (megahertz) *megahertz = f;
  return TRUE;
}
