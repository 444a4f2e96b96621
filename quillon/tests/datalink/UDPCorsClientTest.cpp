// The service's frames: the request builders against the bytes the service
// expects, the reply decoder against hand-made replies, including broken and
// hostile ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "datalink/UDPCorsClient.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/UdpCorsFrames.h"

namespace {

using udpframes::Bytes;
using udpframes::Conversion;
using udpframes::ConversionItem;
using udpframes::Int32;
using udpframes::List;
using udpframes::Login;
using udpframes::Named;
using udpframes::NamedItem;
using udpframes::Reply;

// Passes the whole vector as one datagram, narrowing its size to the int the decoder takes.
int Parse(CUDPCorsClient& client, const Bytes& b) { return client.ParseReply(b.data(), static_cast<int>(b.size())); }

// A frame cut before its payload length is read no further than it goes
// (each held in a buffer of its own size, so a sanitizer build sees any overrun).
TEST(UDPCorsClient, FramesEndingBeforeThePayloadLengthAreReadWithinThemselves) {
  // Each frame has the three-byte start and a zero fourth byte, then the type (0, 1 or 5) and
  // none, one or three of the four payload-length bytes, so the frames are 5, 6 and 8 bytes long.
  for (const Bytes& frame : {Bytes{0x24, 0x24, 0x24, 0x00, 0x00}, Bytes{0x24, 0x24, 0x24, 0x00, 0x01, 0x01},
                             Bytes{0x24, 0x24, 0x24, 0x00, 0x05, 0x00, 0x00, 0x05}}) {
    CUDPCorsClient client;
    // Copies into a heap block of exactly the frame's size, so a read one byte past it lands
    // outside the allocation.
    const std::unique_ptr<BYTE[]> exact(new BYTE[frame.size()]);
    std::copy(frame.begin(), frame.end(), exact.get());
    // The decoder still returns byte 4, the type, for each cut frame, while the reply flag below
    // shows nothing was delivered.
    EXPECT_EQ(client.ParseReply(exact.get(), static_cast<int>(frame.size())), frame[4]);
    EXPECT_EQ(client.GetReplyFlag(), 0);
  }
}

TEST(UDPCorsClient, LoginForAbcWithoutPasswordIsTheTwentyOneBytes) {
  CUDPCorsClient client;
  client.SetAccount(_T("abc"), _T(""));
  const std::string frame = client.BuildLoginRequest();
  // Read as: start "$$$", a zero byte, type 1, payload length 11 (little-endian), user length 3,
  // "abc", password length 0, then 0x69, the XOR of bytes 4 to 19 (0x01 ^ 0x0B ^ 0x03 ^ 0x61 ^
  // 0x62 ^ 0x63); 18 fixed bytes plus the 3 of the name give 21.
  const Bytes expected{0x24, 0x24, 0x24, 0x00, 0x01, 0x0B, 0x00, 0x00, 0x00, 0x03, 0x00,
                       0x00, 0x00, 0x61, 0x62, 0x63, 0x00, 0x00, 0x00, 0x00, 0x69};
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), expected);
  EXPECT_EQ(CUDPCorsClient::CheckFrame(reinterpret_cast<const BYTE*>(frame.data()), static_cast<int>(frame.size())), 1);
}

TEST(UDPCorsClient, FrameSizesFollowTheAccountWithoutALimit) {
  CUDPCorsClient client;
  const std::string user(60, 'u'), password(40, 'p');
  client.SetAccount(CString(user.c_str()), CString(password.c_str()));
  // The 60 + 40 account bytes are added to a fixed 18 for login, list and logout, and to a fixed
  // 63 for both conversion requests, with no cap however long the account is.
  EXPECT_EQ(client.BuildLoginRequest().size(), 18u + 100);
  EXPECT_EQ(client.BuildListRequest().size(), 18u + 100);
  EXPECT_EQ(client.BuildLogoutRequest().size(), 18u + 100);
  EXPECT_EQ(client.BuildCoordinateRequest(30.1, 120.2, 5).size(), 63u + 100);
  EXPECT_EQ(client.BuildReverseCoordinateRequest(3000000.5, 500000.25, 5).size(), 63u + 100);
  // Byte 4 is the request type; 255 is the logout, which the loopback service logs as "req 255".
  EXPECT_EQ(static_cast<BYTE>(client.BuildLogoutRequest()[4]), 255);
}

TEST(UDPCorsClient, PackedAnglesConvertWithTheirCarries) {
  // packed holds degrees, minutes and seconds as DDD.MMSS digits, and degrees is the expected
  // value in decimal degrees, compared after conversion to radians.
  struct Case {
    double packed, degrees;
  } cases[] = {
      {30.5960, 31.0},        // 59.99.. seconds carried into minutes and degrees
      {120.30, 120.5},
      {-45.0, -45.0},
      {0.0, 0.0},
      {1e-9, 0.0},
      {10.3030, 10.0 + 30 / 60.0 + 30 / 3600.0},
      {-10.1530, -(10.0 + 15 / 60.0 + 30 / 3600.0)},
      // Each digit read as written: no minute lost to the binary value, and
      // no fraction of a second from 0.9999 on taken for the next second.
      {359.58, 359.0 + 58 / 60.0},
      {117.595999995, 117.0 + 59 / 60.0 + 59.99995 / 3600.0},
      {12.000099991, 12.0 + 0.99991 / 3600.0},
      {-43.5959999, -(43.0 + 59 / 60.0 + 59.999 / 3600.0)},
  };
  // Within 1e-12 rad, each packed value must equal its decimal degrees times pi/180; the packed
  // value is printed on failure.
  for (const Case& c : cases)
    EXPECT_NEAR(CUDPCorsClient::ConvertAngle(c.packed), c.degrees * std::numbers::pi / 180, 1e-12) << c.packed;
  // Within a few ulps: -45 gives -pi/4, and 30.5960 (30°59′60″) gives the same double as 31 times
  // the double nearest pi/180.
  EXPECT_DOUBLE_EQ(CUDPCorsClient::ConvertAngle(-45.0), -std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(CUDPCorsClient::ConvertAngle(30.5960), 31.0 * 0.017453292519943295);
}

TEST(UDPCorsClient, FrameCheckNamesEachFault) {
  // A well-formed login reply from the frame helpers, the base that each case below alters in one
  // byte or in its length.
  Bytes good = Login(1, 0, 1, 2, 2020, 1, 1);
  EXPECT_EQ(CUDPCorsClient::CheckFrame(good.data(), static_cast<int>(good.size())), 1);
  // Byte 3 must be zero; any other value is reported as -2.
  Bytes byte3 = good;
  byte3[3] = 1;
  EXPECT_EQ(CUDPCorsClient::CheckFrame(byte3.data(), static_cast<int>(byte3.size())), -2);
  // Flipping bits of the last byte breaks the XOR check, reported as -3.
  Bytes xorBad = good;
  xorBad.back() ^= 0x5A;
  EXPECT_EQ(CUDPCorsClient::CheckFrame(xorBad.data(), static_cast<int>(xorBad.size())), -3);
  // Four bytes are too few for a frame, and a frame without the "$$$" start is reported the same
  // way, as -1.
  EXPECT_EQ(CUDPCorsClient::CheckFrame(good.data(), 4), -1);
  Bytes noStart = good;
  noStart[1] = '#';
  EXPECT_EQ(CUDPCorsClient::CheckFrame(noStart.data(), static_cast<int>(noStart.size())), -1);

  CUDPCorsClient client;
  // Set to -1 so that any store by the decoder would show.
  client.m_Account.Result = -1;
  platform::testing::MessageBoxRecorder boxes;
  // ParseReply returns 0 for a frame that fails the check, and leaves the account, the reply flag
  // and the message boxes untouched.
  EXPECT_EQ(Parse(client, byte3), 0);
  EXPECT_EQ(Parse(client, xorBad), 0);
  EXPECT_EQ(client.m_Account.Result, -1);
  EXPECT_EQ(client.GetReplyFlag(), 0);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(UDPCorsClient, LoginRepliesStoreTheAccountOrShowOneBoxEach) {
  CUDPCorsClient client;
  platform::testing::MessageBoxRecorder boxes;
  // Each refusal code with the one message-box text it must bring; code 1 is the acceptance tested
  // after the loop.
  const std::pair<int, const char16_t*> refused[] = {{2, u"用户名密码验证失败!"}, {3, u"次数超限!"}, {4, u"帐号过期!"}};
  for (const auto& [code, text] : refused) {
    boxes.Clear();
    // Reset before each reply, so the check below proves that a refusal stores no Result.
    client.m_Account.Result = -1;
    EXPECT_EQ(Parse(client, Login(code, 0, 1, 2, 2020, 1, 1)), 1);
    ASSERT_EQ(boxes.Texts().size(), 1u) << code;
    EXPECT_EQ(boxes.Texts()[0], CString(text));
    EXPECT_EQ(client.m_Account.Result, -1);
    // Kind stays at the fresh client's -1, so no field of a refused reply is stored.
    EXPECT_EQ(client.m_Account.Kind, -1);
    EXPECT_TRUE(client.LoginRefused()) << code;
    EXPECT_EQ(client.GetLastReplyType(), 1);
  }
  boxes.Clear();
  // An acceptance: 12.7 uses are stored as 12, the total 100 is kept, and the date fields 2027, 3,
  // 9 become "2027-3-9" without zero padding.
  EXPECT_EQ(Parse(client, Login(1, 0, 12.7, 100.0, 2027, 3, 9)), 1);
  EXPECT_FALSE(client.LoginRefused());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(client.m_Account.Result, 1);
  EXPECT_EQ(client.m_Account.Kind, 0);
  EXPECT_EQ(client.m_Account.UsedCount, 12);
  EXPECT_EQ(client.m_Account.TotalCount, 100);
  EXPECT_EQ(client.m_Account.ValidUntil, CString(_T("2027-3-9")));
  EXPECT_EQ(client.GetReplyFlag(), 1);
  // A later refusal keeps the earlier account state, and says it refused.
  EXPECT_EQ(Parse(client, Login(2, 1, 0, 0, 1999, 1, 1)), 1);
  EXPECT_EQ(client.m_Account.Result, 1);
  EXPECT_EQ(client.m_Account.ValidUntil, CString(_T("2027-3-9")));
  EXPECT_TRUE(client.LoginRefused());
}

// After any reply, a datagram that delivers none (no frame, a failed check,
// contents that do not decode) leaves no type for the service dialog to act
// on again, and changes nothing the client holds.
TEST(UDPCorsClient, ADatagramThatDeliversNoReplyLeavesNoTypeToActOn) {
  // Three replies of types 1, 2 and 5 whose stored state the checks below look for: 30 of 100
  // uses, the list with Local=18, and grid 10.5, 20.5, 30.5.
  const Bytes login = Login(1, 0, 30.0, 100.0, 2027, 3, 9);
  const Bytes list = List(2, {{"Zone 3", 17}, {"Local", 18}});
  const Bytes conversion = Conversion(1, {ConversionItem(1, 4, 0, 10.5, 20.5, 30.5)});
  const std::pair<int, const Bytes*> before[] = {{1, &login}, {2, &list}, {5, &conversion}};
  platform::testing::MessageBoxRecorder boxes;
  // Each type is made the last reply by feeding all three and then that one again, before each
  // undelivering datagram.
  for (const auto& [type, last] : before) {
    for (const auto& [what, datagram] : udpframes::Undelivering()) {
      SCOPED_TRACE("after a reply of type " + std::to_string(type) + ": " + what);
      CUDPCorsClient client;
      for (const Bytes* reply : {&login, &list, &conversion, last})
        client.Receive(reply->data(), static_cast<int>(reply->size()));
      ASSERT_EQ(client.GetLastReplyType(), type);
      // Lowered so that a raise by the stray datagram would be seen.
      client.SetReplyFlag(0);
      // Receive returns false for a datagram without a reply, and the last reply type falls back
      // to 0 instead of keeping the earlier type.
      EXPECT_FALSE(client.Receive(datagram.data(), static_cast<int>(datagram.size())));
      EXPECT_EQ(client.GetLastReplyType(), 0);
      EXPECT_EQ(client.GetReplyFlag(), 0);
      EXPECT_FALSE(client.LoginRefused());
      EXPECT_EQ(client.m_Account.Result, 1);
      EXPECT_EQ(client.m_Account.Kind, 0);
      EXPECT_EQ(client.m_Account.UsedCount, 30);
      EXPECT_EQ(client.m_Account.TotalCount, 100);
      ASSERT_EQ(client.m_Parameters.GetSize(), 2);
      EXPECT_EQ(client.m_Parameters.GetAt(1).text, CString(u"Local"));
      EXPECT_EQ(client.m_Parameters.GetAt(1).value, 18);
      const UDPCorsCoordinateResult result = client.GetResult();
      EXPECT_EQ(result.Grid.x, 10.5);
      EXPECT_EQ(result.Grid.y, 20.5);
      EXPECT_EQ(result.Grid.h, 30.5);
    }
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(UDPCorsClient, ConversionRepliesKeepTheLastItemAndCountZeroKeepsIt) {
  CUDPCorsClient client;
  // Two items: the returned type is 5, both are kept in m_Results, and m_LastResult takes the
  // second (Id 2, Kind 5, Value 8, X 11).
  EXPECT_EQ(Parse(client, Conversion(2, {ConversionItem(1, 4, 7, 10, 20, 30), ConversionItem(2, 5, 8, 11, 21, 31)})), 5);
  ASSERT_EQ(client.m_Results.size(), 2u);
  EXPECT_EQ(client.m_LastResult.Id, 2);
  EXPECT_EQ(client.m_LastResult.Kind, 5);
  EXPECT_EQ(client.m_LastResult.Value, 8);
  EXPECT_EQ(client.m_LastResult.X, 11);
  UDPCorsCoordinateResult fresh;
  // Right after the reply the result counts as fresh, and its grid is the last item's x 11, y 21,
  // h 31.
  ASSERT_TRUE(client.GetResultIfFresh(2000, fresh));
  EXPECT_EQ(fresh.Grid.x, 11);
  EXPECT_EQ(fresh.Grid.y, 21);
  EXPECT_EQ(fresh.Grid.h, 31);
  client.SetReplyFlag(0);
  // A count of zero empties m_Results but leaves the earlier m_LastResult and still raises the
  // reply flag.
  EXPECT_EQ(Parse(client, Conversion(0, {})), 5);
  EXPECT_TRUE(client.m_Results.empty());
  EXPECT_EQ(client.m_LastResult.Id, 2);
  EXPECT_EQ(client.GetReplyFlag(), 1);
}

TEST(UDPCorsClient, OnlyAConversionWithItemsRenewsTheResultStamp) {
  CUDPCorsClient client;
  UDPCorsCoordinateResult out;
  // A fresh client has no stamped result to call fresh.
  EXPECT_FALSE(client.GetResultIfFresh(100000, out));
  const Bytes empty = Conversion(0, {});
  // A conversion with no items makes Receive return false and stamps nothing.
  EXPECT_FALSE(client.Receive(empty.data(), static_cast<int>(empty.size())));
  EXPECT_FALSE(client.GetResultIfFresh(100000, out));
  const Bytes one = Conversion(1, {ConversionItem(1, 4, 0, 1, 2, 3)});
  EXPECT_TRUE(client.Receive(one.data(), static_cast<int>(one.size())));
  EXPECT_EQ(client.GetLastReplyType(), 5);
  EXPECT_TRUE(client.GetResultIfFresh(100000, out));
  const Bytes login = Login(1, 0, 1, 2, 2020, 1, 1);
  // A login after it makes Receive return false and sets the last reply type to 1; here Receive
  // returns true only for the conversion with an item.
  EXPECT_FALSE(client.Receive(login.data(), static_cast<int>(login.size())));
  EXPECT_EQ(client.GetLastReplyType(), 1);
}

TEST(UDPCorsClient, NamedResultsFollowEachText) {
  CUDPCorsClient client;
  // A marker Id that a named reply must leave in m_LastResult.
  client.m_LastResult.Id = 99;
  // Type 6 items carry a text of their own length (3 and 5 bytes), so where the second item starts
  // depends on the first text.
  EXPECT_EQ(Parse(client, Named(2, {NamedItem(1, 2, 1.5, 2.5, 3.5, 40, "abc"), NamedItem(7, 8, 4, 5, 6, 41, "defgh")})), 6);
  ASSERT_EQ(client.m_Results.size(), 2u);
  EXPECT_EQ(client.m_Results[0].Text, CString(_T("abc")));
  EXPECT_EQ(client.m_Results[0].Value, 40);
  EXPECT_EQ(client.m_Results[1].Id, 7);  // read from 13 + 41 + 3
  EXPECT_EQ(client.m_Results[1].Kind, 8);
  EXPECT_EQ(client.m_Results[1].X, 4);
  EXPECT_EQ(client.m_Results[1].Value, 41);
  EXPECT_EQ(client.m_Results[1].Text, CString(_T("defgh")));
  EXPECT_EQ(client.m_LastResult.Id, 99);
}

TEST(UDPCorsClient, ParameterListsReplaceTheListAndTheirNamesAreAnsi) {
  CUDPCorsClient client;
  // The second name is given as raw ANSI bytes and compared with the ANSI conversion of the same
  // bytes.
  EXPECT_EQ(Parse(client, List(2, {{"Zone 3", 17}, {"\xB1\xB1\xBE\xA9", 18}})), 2);
  ASSERT_EQ(client.m_Parameters.GetSize(), 2);
  EXPECT_EQ(client.m_Parameters.GetAt(0).value, 17);
  EXPECT_EQ(client.m_Parameters.GetAt(0).text, CString(_T("Zone 3")));
  EXPECT_EQ(client.m_Parameters.GetAt(1).value, 18);
  EXPECT_EQ(client.m_Parameters.GetAt(1).text, CString::FromAnsi("\xB1\xB1\xBE\xA9"));
}

TEST(UDPCorsClient, UnknownTypesRaiseTheFlagAndEmptyPayloadsDoNot) {
  CUDPCorsClient client;
  // An unknown type 9 with a payload is returned and raises the flag though nothing is decoded.
  EXPECT_EQ(Parse(client, Reply(9, Bytes{1, 2, 3})), 9);
  EXPECT_EQ(client.GetReplyFlag(), 1);
  client.SetReplyFlag(0);
  // Types 1 and 5 with an empty payload, the second also with a length field of -4, are returned
  // as their types but raise no flag.
  EXPECT_EQ(Parse(client, Reply(1, Bytes{})), 1);
  EXPECT_EQ(Parse(client, Reply(5, Bytes{}, -4)), 5);
  EXPECT_EQ(client.GetReplyFlag(), 0);
}

// Replies whose counts or lengths reach past the datagram change nothing.
TEST(UDPCorsClient, TruncatedAndHostileRepliesChangeNothing) {
  CUDPCorsClient client;
  platform::testing::MessageBoxRecorder boxes;
  // Known state to compare against: a conversion result with Id 5, one named result "keep", a list
  // with one entry of value 3, then Result -1 and the flag lowered.
  ASSERT_EQ(Parse(client, Conversion(1, {ConversionItem(5, 1, 2, 3, 4, 5)})), 5);
  ASSERT_EQ(Parse(client, Named(1, {NamedItem(6, 1, 1, 1, 1, 1, "keep")})), 6);
  ASSERT_EQ(Parse(client, List(1, {{"keep", 3}})), 2);
  client.m_Account.Result = -1;
  client.SetReplyFlag(0);

  // Cut to 20 bytes, shorter than a whole conversion item.
  Bytes truncatedItem = ConversionItem(9, 9, 9, 9, 9, 9);
  truncatedItem.resize(20);
  // A list payload of count 1, a name length of 1000 and only 2 name bytes.
  Bytes longName;
  Int32(longName, 1);
  Int32(longName, 1000);
  longName.insert(longName.end(), {'a', 'b'});
  Bytes named;
  Int32(named, 1);
  Bytes namedItem = NamedItem(1, 1, 1, 1, 1, 1, "x");
  // Byte 37 of a named item is the low byte of its text-length field.
  namedItem[37] = 0xFF;  // text length 0x..FF: far past the end
  named.insert(named.end(), namedItem.begin(), namedItem.end());
  // Negative counts, counts larger than the items sent, counts near the int limits and lengths
  // past the data; none may change the state set above.
  const Bytes hostile[] = {
      Conversion(-1, {}),
      Conversion(1, {truncatedItem}),
      Conversion(2, {ConversionItem(9, 9, 9, 9, 9, 9)}),
      Conversion(0x7FFFFFFF, {ConversionItem(9, 9, 9, 9, 9, 9)}),
      Named(-3, {}),
      Named(2, {NamedItem(9, 9, 9, 9, 9, 9, "y")}),
      Named(0x40000000, {}),
      Reply(6, named),
      List(-1, {}),
      List(3, {{"a", 1}}),
      List(0x7FFFFFFF, {}),
      Reply(2, longName),
      Reply(5, Bytes(30, 0), 5000),      // length field beyond the datagram
      Reply(1, Bytes{1, 0, 0}),          // a login cut short
  };
  for (const Bytes& reply : hostile) {
    Parse(client, reply);
    // ASSERT stops at the first reply that disturbs the results or the list, since the [0] and
    // GetAt(0) reads below need an entry.
    ASSERT_EQ(client.m_Results.size(), 1u);
    EXPECT_EQ(client.m_Results[0].Text, CString(_T("keep")));
    EXPECT_EQ(client.m_LastResult.Id, 5);
    ASSERT_EQ(client.m_Parameters.GetSize(), 1);
    EXPECT_EQ(client.m_Parameters.GetAt(0).value, 3);
    EXPECT_EQ(client.m_Account.Result, -1);
    EXPECT_EQ(client.GetReplyFlag(), 0);
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(UDPCorsClient, FrameStartIsSoughtButParsingStartsAtByteZero) {
  CUDPCorsClient client;
  Bytes shifted{'x'};
  // One leading 'x' moves the otherwise valid conversion frame to offset 1.
  const Bytes one = Conversion(1, {ConversionItem(1, 4, 0, 1, 2, 3)});
  shifted.insert(shifted.end(), one.begin(), one.end());
  // The start is found at 1 and recorded in m_FramePos, yet decoding reads from byte 0, so nothing
  // is delivered.
  EXPECT_FALSE(client.Receive(shifted.data(), static_cast<int>(shifted.size())));
  EXPECT_EQ(client.m_FramePos, 1);
  EXPECT_EQ(client.GetLastReplyType(), 0);
  EXPECT_TRUE(client.m_Results.empty());
  const Bytes bare{'a', '$', '$', '$'};
  // A start at offset 1 with no byte after it gives m_FramePos -1, as if none were found.
  EXPECT_FALSE(client.Receive(bare.data(), 4));
  EXPECT_EQ(client.m_FramePos, -1);
}

// Random datagrams, many with a valid frame around random payloads: the
// decoder reads only what it received (run under the sanitizers too).
TEST(UDPCorsClient, RandomDatagramsAreDecodedWithinTheirBytes) {
  CUDPCorsClient client;
  platform::testing::MessageBoxRecorder boxes;
  // A fixed seed makes every run feed the same 100000 datagrams.
  std::mt19937 random(65);
  for (int i = 0; i < 100000; ++i) {
    Bytes payload(random() % 120);
    // About a quarter of the bytes are 0xFF and the rest 0 to 7, so both small counts and lengths
    // and all-ones fields turn up.
    for (BYTE& b : payload) b = static_cast<BYTE>(random() % 4 == 0 ? 0xFF : random() % 8);
    // One of the four decoded types 1, 2, 5 and 6, or, one pick in five, a random type from 0 to
    // 255.
    const int type = std::array<int, 5>{1, 2, 5, 6, static_cast<int>(random() % 256)}[random() % 5];
    // One frame in eight gets a length field of 0 to 299 regardless of its payload; the rest pass
    // -1.
    Bytes frame = Reply(type, payload, random() % 8 == 0 ? static_cast<long long>(random() % 300) : -1);
    // One frame in sixteen is cut to a random length from 0 to its full size.
    if (random() % 16 == 0) frame.resize(random() % (frame.size() + 1));
    client.Receive(frame.data(), static_cast<int>(frame.size()));
    // Cleared each round so the recorder does not grow over the run.
    boxes.Clear();
  }
  // The test fails only through a crash or a sanitizer report; there is nothing to compare.
  SUCCEED();
}

}  // namespace
