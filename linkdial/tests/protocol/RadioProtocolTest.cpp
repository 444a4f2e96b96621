// The protocol table, the baud codes and the readings of the replies, as
// tables of cases.
#include <gtest/gtest.h>

#include "RadioProtocol.h"

namespace {

// Each baud text is expected to map to a one-character code. Only the four listed rates have their
// own codes; every other text in the table, including 19200, 4800 and non-digits, expects "2".
TEST(RadioProtocol, BaudCodes) {
  const struct {
    const char16_t* baud;
    const char16_t* code;
  } cases[] = {{u"9600", u"1"},  {u"38400", u"3"}, {u"57600", u"4"}, {u"115200", u"5"},
               {u"19200", u"2"}, {u"4800", u"2"},  {u"", u"2"},      {u"abc", u"2"}};
  // The streamed length is printed only when a case fails, as a way to tell the failing row apart.
  for (const auto& c : cases) EXPECT_EQ(RadioBaudCode(CString(c.baud)), CString(c.code)) << CString(c.baud).GetLength();
}

TEST(RadioProtocol, ProtocolTableCodesAndNames) {
  // TransMDS is written with Direct's code and acknowledged under both names.
  EXPECT_EQ(kRadioProtocols[2].code, u'2');
  // Code '2' acknowledges under a joined name, and an unlisted code such as '7' acknowledges as
  // its own character.
  EXPECT_EQ(RadioProtocolAckName(u'2'), CString(u"Direct/TransMDS"));
  EXPECT_EQ(RadioProtocolAckName(u'8'), CString(u"TRANSEOT"));
  EXPECT_EQ(RadioProtocolAckName(u'7'), CString(u"7"));
  // Reply matching is case-sensitive: "SOUTH" finds table index 4, while "south" gives -1 for no
  // match.
  EXPECT_EQ(RadioProtocolInReply(CString(u"protocol: TRANSMDS")), 2);
  EXPECT_EQ(RadioProtocolInReply(CString(u"protocol: SOUTH")), 4);
  EXPECT_EQ(RadioProtocolInReply(CString(u"protocol: south")), -1);
}

TEST(RadioProtocol, CommandsAndReplies) {
  // The frequency is printed with five decimals and ends in CRLF: 441.0 becomes "441.00000", and
  // 469.9875 becomes "469.98750".
  EXPECT_EQ(RadioChannelCommand(1, 441.0), CString(u"cfg_ch_1 441.00000\r\n"));
  EXPECT_EQ(RadioChannelCommand(8, 469.9875), CString(u"cfg_ch_8 469.98750\r\n"));
  EXPECT_EQ(RadioCurrentChannel(CString(u"current channel 3")), 3);
  EXPECT_EQ(RadioCurrentChannel(CString(u"current channel  a")), 10);
  int n = 0;
  double f = 0;
  EXPECT_TRUE(RadioChannelReply(CString(u"3 443.125"), &n, &f));
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(f, 443.125);
  EXPECT_TRUE(RadioChannelReply(CString(u"9 441.0"), &n, &f));
  EXPECT_EQ(n, 9);
  // A reply without a channel number and frequency returns false. n and f are not checked after
  // it.
  EXPECT_FALSE(RadioChannelReply(CString(u"OK"), &n, &f));
}

}  // namespace
