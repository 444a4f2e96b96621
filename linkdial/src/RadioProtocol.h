// The radio modem's text protocol: the link protocol table, the value
// encodings of the write commands and the readings of the read replies.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

struct RadioProtocol {
  const char16_t* comboText;  // as the protocol combo lists it
  char16_t code;              // code digit of "cfg_prtl %c\r\n"
  const char16_t* readName;   // capital name a read reply contains
  const char16_t* ackName;    // name shown when a write is acknowledged
};

constexpr int kRadioProtocolCount = 6;
extern const RadioProtocol kRadioProtocols[kRadioProtocolCount];

// Band, power and model that the firmware reply fixes.
extern const char16_t* const kRadioBand;
extern const char16_t* const kRadioPower;
extern const char16_t* const kRadioModel;

// The baud code of "cfg_sbau %s": 9600 → 1, 38400 → 3, 57600 → 4,
// 115200 → 5, anything else → 2.
CString RadioBaudCode(const CString& radioBaud);
// The name an acknowledged "cfg_prtl" write shows for its code digit; a
// digit the table lacks is shown itself.
CString RadioProtocolAckName(char16_t code);
// Index of the first protocol whose capital name the line contains, -1 when none.
int RadioProtocolInReply(const CString& line);
// "cfg_ch_%d %.5f\r\n" for channel 1..8.
CString RadioChannelCommand(int channel, double megahertz);
// The current channel reply: the characters after the first 15 read as
// base 16 (leading blanks skipped, up to the first non-hex character).
int RadioCurrentChannel(const CString& line);
// The channel reply "%x %f": FALSE when the line has no such two fields.
BOOL RadioChannelReply(const CString& line, int* channel, double* megahertz);
