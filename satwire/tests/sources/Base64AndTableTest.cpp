/*
 * Tests the Base64 coder and the caster source-table parser. The Base64 cases check padding, where
 * decoding stops, and that wide text is converted to the ANSI code page before encoding. That last
 * point is cross-checked with the system base64 and iconv tools. The source-table cases feed a
 * caster response line by line through ProcessString, then inspect the parsed CAS, NET and STR
 * records, the mount-point selection, the timeout count and the Save/Read round trip through a
 * temporary file. Each test builds its own CSourceTable, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Peer.h"
#include "platform/testing/Paths.h"
#include "satwire/Base64Coder.h"
#include "satwire/SourceTable.h"

using platform::testing::TempDir;
using sources_test::Slurp;

// Each case passes an explicit byte count, so embedded zero bytes are encoded too. Every 3 input
// bytes become 4 characters: "f" (1 byte) gets two '=' pads, "fo" gets one and "foo" none.
TEST(Base64Coder, LengthsAndPadding) {
  CBase64Coder b;
  struct Case {
    const char* in;
    unsigned n;
    const char16_t* out;
  } cases[] = {{"", 0, u""}, {"f", 1, u"Zg=="}, {"fo", 2, u"Zm8="}, {"foo", 3, u"Zm9v"}, {"foobar", 6, u"Zm9vYmFy"},
               {"user:pass", 9, u"dXNlcjpwYXNz"}, {"\xff\xfe\x00", 3, u"//4A"}};
  for (const auto& c : cases) EXPECT_EQ(b.Encode(c.in, c.n), CString(c.out)) << c.in;
  EXPECT_EQ(b.Decode(CString(u"dXNlcjpwYXNz")), CString(u"user:pass"));
  // Decoding ends at padding, so the group after "Zm8=" is discarded and only "fo" comes out.
  EXPECT_EQ(b.Decode(CString(u"Zm8=Zm9v")), CString(u"fo")) << "stops at the first '='";
  EXPECT_EQ(b.Decode(CString(u"Zm9v\nYmFy")), CString(u"foo")) << "stops at a line break";
  // "Zm9vY" is one full 4-character group plus one leftover character. A single character carries
  // 6 bits, less than a byte, so only "foo" results.
  EXPECT_EQ(CBase64Coder::DecodeBytes("Zm9vY", 5), "foo") << "a single leftover character gives nothing";
  // '+' is in the 64-symbol alphabet; '=' is padding only.
  EXPECT_TRUE(CBase64Coder::is_base64('+'));
  EXPECT_FALSE(CBase64Coder::is_base64('='));
}

TEST(Base64Coder, ChineseTextKeepsEveryByte) {
  CBase64Coder b;
  // "测试:密码" is 9 GBK bytes for 5 characters; all of them are encoded.
  CString encoded = b.Encode(CString(u"测试:密码"));
  // The reference bytes come from the active ANSI code page. 9 bytes means 4 characters at 2 bytes
  // each plus the 1-byte colon.
  std::string gbk = platform::ToMultiByte(u"测试:密码", CP_ACP);
  ASSERT_EQ(gbk.size(), 9u);
  // Encoding the wide string must equal encoding those 9 bytes, so the CString overload converts
  // to the code page first instead of encoding UTF-16 units or stopping at the character count.
  EXPECT_EQ(encoded, b.Encode(gbk.data(), 9));
  EXPECT_EQ(b.Decode(encoded), CString(u"测试:密码"));
  int status = 0;
  // As an outside check, the shell's base64 decoder and iconv from GBK must turn the encoded text
  // back into the same UTF-8 string.
  std::string peer = platform::testing::RunCommand("printf '%s' '" + platform::ToUtf8(encoded.str()) +
                                                       "' | base64 -d | iconv -f GBK -t UTF-8",
                                                   &status);
  EXPECT_EQ(peer, "测试:密码");
}

namespace {
// A sample response: the header, a blank line, one CAS, one NET and three STR records (the last
// with an empty mount point), then the end line. Every line ends in CRLF.
const char* kTable =
    "SOURCETABLE 200 OK\r\n"
    "Server: NTRIP Caster\r\n"
    "\r\n"
    "CAS;caster.example.com;2101;Example;Org;0;DEU;50.10;8.60;fallback.example.com;2102;misc\r\n"
    "NET;EXNET;Operator;B;N;http://net;http://str;mailto:reg;none\r\n"
    "STR;MOUNT1;Frankfurt;RTCM 2.3;1(1),3(10);2;GPS;EXNET;DEU;50.12;8.68;1;0;Trimble;none;B;N;9600;extra\r\n"
    "STR;MOUNT2;Bonn;RTCM 3.2;1004(1);1;GPS+GLO;EXNET;DEU;50.7;7.1;0;1;Leica;none;b;Y;4800;\r\n"
    "STR;;empty mount point;RTCM 3\r\n"
    "ENDSOURCETABLE\r\n";

// Splits text into lines, keeping each trailing "\r\n", because ProcessString is fed whole lines.
// A last piece without '\n' is dropped, e.g. "a\r\nb" gives only "a\r\n".
std::vector<CString> Lines(const std::string& text) {
  std::vector<CString> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    out.push_back(CString(text.substr(start, end - start + 1).c_str()));
    start = end + 1;
  }
  return out;
}
}  // namespace

TEST(SourceTable, RecordsAndCodedFields) {
  CSourceTable t;
  for (const auto& line : Lines(kTable)) t.ProcessString(line);
  // The end line moves the table to state 3, the finished state.
  EXPECT_EQ(t.GetState(), 3);
  EXPECT_EQ(t.GetState(0), CString(u"获取结束"));
  ASSERT_EQ(t.GetCasters().GetSize(), 1);
  // The raw NMEA code "0" of the CAS record is replaced by a readable sentence.
  EXPECT_EQ(t.GetCasters()[0].NMEA, CString(u"Client Must Send NMEA-GGA:No"));
  EXPECT_EQ(t.GetCasters()[0].Miscellaneous, CString(u"misc\r\n")) << "the last field keeps the line end";
  // Three STR lines are fed, but the one whose mount-point field is empty is not stored.
  ASSERT_EQ(t.m_arrStream.GetSize(), 2) << "a stream without a mount point is dropped";
  const StreamDetails& s1 = t.m_arrStream[0];
  EXPECT_EQ(s1.Mountpoint, CString(u"MOUNT1"));
  // MOUNT1 has carrier 2, NMEA 1, solution 0, authentication "B" and fee "N". Each code is mapped
  // to its text, e.g. carrier 2 becomes "RTK(L1 & L2)".
  EXPECT_EQ(s1.Carrier, CString(u"RTK(L1 & L2)"));
  EXPECT_EQ(s1.NMEA, CString(u"Client Must Send NMEA-GGA:Yes"));
  EXPECT_EQ(s1.Solution, CString(u"Single Base"));
  EXPECT_EQ(s1.Authentication, CString(u"Basic"));
  EXPECT_EQ(s1.Charges, CString(u"No user fee"));
  EXPECT_EQ(s1.Bitrate, CString(u"9600"));
  const StreamDetails& s2 = t.m_arrStream[1];
  // Lower-case "b" matches no code and is kept as given.
  EXPECT_EQ(s2.Authentication, CString(u"b")) << "letter codes are case-sensitive";
  EXPECT_EQ(s2.Charges, CString(u"Usage is charged"));
  EXPECT_EQ(s2.Solution, CString(u"Network"));
  ASSERT_EQ(t.GetNetworks().GetSize(), 1);
  EXPECT_EQ(t.GetNetworks()[0].Authentication, CString(u"Basic"));
  // Parsing leaves the first stream selected.
  EXPECT_EQ(t.m_nCurrentStream, 0);
  EXPECT_EQ(t.GetCurrentMountPoint(), CString(u"MOUNT1"));
  // Spaces are trimmed before the lookup, so " MOUNT2 " selects index 1.
  EXPECT_TRUE(t.SetMountPoint(CString(u" MOUNT2 ")));
  EXPECT_EQ(t.m_nCurrentStream, 1);
  EXPECT_FALSE(t.SetMountPoint(CString(u"   ")));
  EXPECT_EQ(t.m_nCurrentStream, 1) << "a blank name keeps the selection";
  // The lookup is case-sensitive. A name that matches nothing returns false and clears the
  // selection to -1, unlike the blank name above.
  EXPECT_FALSE(t.SetMountPoint(CString(u"mount2")));
  EXPECT_EQ(t.m_nCurrentStream, -1);

  StreamDetails bare;
  // A STR line with only a mount point is accepted. Missing fields get defaults: carrier DGPS,
  // NMEA No, solution Single Base, and an empty identifier.
  EXPECT_TRUE(t.GetStreamDetails(CString(u"STR;MP;"), bare));
  EXPECT_EQ(bare.Mountpoint, CString(u"MP"));
  EXPECT_EQ(bare.Carrier, CString(u"DGPS"));
  EXPECT_EQ(bare.NMEA, CString(u"Client Must Send NMEA-GGA:No"));
  EXPECT_EQ(bare.Solution, CString(u"Single Base"));
  EXPECT_EQ(bare.Identifier, CString());
  CasterDetails half;
  // A CAS line with too few fields returns false, but the fields it has are still filled in.
  EXPECT_FALSE(t.GetCasterDetails(CString(u"CAS;host.only;"), half));
  EXPECT_EQ(half.Host, CString(u"host.only"));
  // A bare "STR" with no mount point is refused.
  EXPECT_FALSE(t.GetStreamDetails(CString(u"STR"), bare));
}

TEST(SourceTable, NewHeaderStartsANewTableAndItsOwnTimeout) {
  CSourceTable t;
  for (const auto& line : Lines(kTable)) t.ProcessString(line);
  // A finished table does not time out, however many ticks pass.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t.ProcessTimeout(), 0);
  // A new header returns 1 and puts the table back in state 1. It empties the stream list and
  // restarts the raw text with just this line.
  EXPECT_EQ(t.ProcessString(CString(u"SOURCETABLE 200 OK\r\n")), 1);
  EXPECT_EQ(t.GetState(), 1);
  EXPECT_EQ(t.m_arrStream.GetSize(), 0);
  EXPECT_EQ(t.m_nCurrentStream, 0) << "the selection stays until the next end line";
  EXPECT_EQ(t.GetRawText(), CString(u"SOURCETABLE 200 OK\r\n"));
  // A second download through the same object gets its full 20 ticks.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(t.ProcessTimeout(), 0) << i;
  // The 21st tick after the header times out and sets state 4. The count restarted at the header
  // instead of carrying on from the 15 earlier ticks.
  EXPECT_EQ(t.ProcessTimeout(), 1);
  EXPECT_EQ(t.GetState(), 4);
  EXPECT_EQ(t.GetState(0), CString(u"获取超时"));
  EXPECT_EQ(t.ProcessString(CString(u"STR;LATE;\r\n")), 0) << "lines after a time-out are ignored";
  // Clear goes back to state 0 and drops the selection.
  t.Clear();
  EXPECT_EQ(t.GetState(), 0);
  EXPECT_EQ(t.GetCurrentMountPoint(), CString());
}

TEST(SourceTable, SaveAndReadRoundTripWithChineseText) {
  TempDir dir;
  std::string text = std::string(kTable);
  // Adds a fourth STR record with a Chinese mount point and identifier just before the end line.
  text.insert(text.find("ENDSOURCETABLE"), "STR;中文站;测试;RTCM 3;;2;GPS;NET;CHN;30;120;1;0;x;none;N;N;1;\r\n");
  CSourceTable u;
  // Unlike Lines(), each line is converted from UTF-8 to a wide string first. The text ends in
  // '\n', so the loop stops exactly at its end.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    u.ProcessString(CString(platform::FromUtf8(text.substr(start, end - start + 1))));
    start = end + 1;
  }
  ASSERT_EQ(u.GetState(), 3);
  ASSERT_EQ(u.m_arrStream.GetSize(), 3);
  u.SetFileName(CString((dir.path() / "sourcetable.dat").c_str()));
  // Save writes to the name set above. Only the presence of the end line is checked, because the
  // byte encoding of the Chinese text in the file is not pinned here.
  ASSERT_TRUE(u.Save());
  std::string saved = Slurp(dir.path() / "sourcetable.dat");
  EXPECT_NE(saved.find("ENDSOURCETABLE"), std::string::npos) << "the end line must survive Chinese text";
  CSourceTable back;
  back.SetFileName(CString((dir.path() / "sourcetable.dat").c_str()));
  // Reading into a fresh table must give the finished state, the same three streams and identical
  // raw text.
  ASSERT_TRUE(back.Read());
  EXPECT_EQ(back.GetState(), 3);
  ASSERT_EQ(back.m_arrStream.GetSize(), 3);
  EXPECT_EQ(back.m_arrStream[2].Mountpoint, CString(u"中文站"));
  EXPECT_EQ(back.GetRawText(), u.GetRawText());
  CSourceTable copy(back);
  EXPECT_EQ(copy.m_arrStream.GetSize(), 3);
  CSourceTable missing;
  missing.SetFileName(CString((dir.path() / "none.dat").c_str()));
  // A file that does not exist makes Read return 0.
  EXPECT_EQ(missing.Read(), 0);
}

TEST(SourceTable, ReadTakesTheFirstThousandLines) {
  TempDir dir;
  std::string text = "SOURCETABLE 200 OK\r\n";
  // The header plus 1199 stream lines make 1200 lines, more than Read takes.
  for (int i = 0; i < 1199; ++i) text += "STR;M" + std::to_string(i) + ";id;RTCM 3;;2;GPS;N;DEU;50;8;1;0;g;none;B;N;1;\r\n";
  std::ofstream(dir.path() / "t.dat", std::ios::binary) << text;
  CSourceTable t;
  t.SetFileName(CString((dir.path() / "t.dat").c_str()));
  ASSERT_TRUE(t.Read());
  // Read stops after 1000 lines. The end line is never reached, so the state is 2, not the
  // finished 3.
  EXPECT_EQ(t.m_arrStream.GetSize(), 999) << "the header and 999 streams are the first 1000 lines";
  EXPECT_EQ(t.GetState(), 2);
}
