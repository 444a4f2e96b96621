/*
 * Checks the text helpers: percent-encoding of GBK bytes and its reverse, conversion to multibyte
 * buffers, date and time parsing and arithmetic, case-insensitive sorting, and file helpers that
 * append, copy and delete under the device root. Two tests compare results with iconv and GNU
 * date, run as shell commands. The file test uses the DeviceRootTest fixture, so each run works in
 * a fresh temporary root.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DeviceRootFixture.h"
#include "common/TextHelpers.h"

namespace {

// Raw bytes, so the GBK output is compared exactly.
std::string TextHelpersReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(TextHelpers, EncodeAndDecode) {
  // 测 is B2 E2 in GBK.
  EXPECT_EQ(EncodeNonAscii(u"A测", TRUE), CString(u"A%B2%E2"));
  // FALSE writes the same hex digits without percent signs.
  EXPECT_EQ(EncodeNonAscii(u"A测", FALSE), CString(u"AB2E2"));
  EXPECT_EQ(DecodePercentHex(u"A%B2%E2"), CString(u"A测"));
  // A trailing escape with only one hex digit is dropped rather than kept as text.
  EXPECT_EQ(DecodePercentHex(u"AB%4"), CString(u"AB"));
  // A literal percent sign survives the round trip.
  EXPECT_EQ(EncodeNonAscii(u"P%4A", TRUE), CString(u"P%254A"));
  EXPECT_EQ(DecodePercentHex(EncodeNonAscii(u"50%测", TRUE)), CString(u"50%测"));
  // Long Chinese text is encoded whole (no fixed buffer).
  CString longText;
  for (int i = 0; i < 500; ++i) longText += u"点";
  CString enc = EncodeNonAscii(longText, TRUE);
  // Each character is two GBK bytes, and each byte becomes three characters "%XX": 500 × 2 × 3 =
  // 3000.
  EXPECT_EQ(enc.GetLength(), 500 * 6);
  EXPECT_EQ(DecodePercentHex(enc), longText);

  // The result comes from new[] and the caller frees it with delete[]. An empty input still gives
  // a terminated empty string.
  char* empty = CStringToMultiByte(u"", 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  delete[] empty;
  char* utf8 = CStringToMultiByte(u"测", CP_UTF8);
  EXPECT_STREQ(utf8, "\xE6\xB5\x8B");
  delete[] utf8;
  char small[3];
  // A buffer of 3 holds one two-byte character plus the terminator, so 2 is returned. Two
  // characters need 5 bytes and give -1.
  EXPECT_EQ(WideToMultiByte(u"测", small, 3), 2);
  EXPECT_EQ(WideToMultiByte(u"测测", small, 3), -1);
}

// The bytes equal iconv's GB2312 conversion of the same text.
TEST(TextHelpers, EncodeMatchesIconv) {
  ASSERT_TRUE(platform::testing::HaveProgram("iconv")) << "iconv is missing";
  const std::string text = "测量点A-1 北京";
  std::string hex = platform::testing::RunCommand("printf '%s' '" + text +
                                                  "' | iconv -f UTF-8 -t GB2312 | od -An -v -tx1 | tr -d ' \\n'");
  CString expected;
  // od prints two hex digits per byte. Bytes below 0x80 are expected as themselves, others as
  // upper-case %XX.
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = std::stoul(hex.substr(i, 2), nullptr, 16);
    if (v < 0x80)
      expected += static_cast<char16_t>(v);
    else
      expected.AppendFormat(u"%%%02X", v);
  }
  EXPECT_EQ(EncodeNonAscii(CString::FromUtf8(text), TRUE), expected);
}

TEST(TextHelpers, DatesAndTimes) {
  DateData d;
  TimeData t;
  EXPECT_TRUE(StringToDateTime(u"2014-12-31 23:59:59.5", d, t));
  EXPECT_EQ(d.Year, 2014);
  EXPECT_EQ(d.Month, 12);
  EXPECT_EQ(d.Day, 31);
  EXPECT_EQ(t.Hour, 23);
  EXPECT_EQ(t.Minute, 59);
  EXPECT_DOUBLE_EQ(t.Second, 59.5);
  // Text made only of spaces is not a date.
  EXPECT_FALSE(ParseDateTime(u"   ", d, t));
  TimeData s = SecondsToTime(3725);
  EXPECT_EQ(s.Hour, 1);
  EXPECT_EQ(s.Minute, 2);
  EXPECT_EQ(s.Second, 5.0);
  // Spans wrap past midnight: 23:59:30 to 00:00:10.4 is 40.4 seconds, reported as 40. Likewise 0.9
  // seconds gives 0.
  EXPECT_EQ(CalcTimeSpan({23, 59, 30.0}, {0, 0, 10.4}), 40);
  EXPECT_EQ(CalcTimeSpan({10, 0, 0.5}, {10, 0, 1.4}), 0);
  // The input is a month abbreviation, a space-padded day and a year. The output has no leading
  // zeros, and input that is too short yields an empty string.
  EXPECT_EQ(BuildDateToString(u"Jan  4 2015"), CString(u"2015-1-4"));
  EXPECT_EQ(BuildDateToString(u"short"), CString());
}

// Every month name against GNU date.
TEST(TextHelpers, BuildDateAgainstDate) {
  ASSERT_TRUE(platform::testing::HaveProgram("date")) << "date is missing";
  for (int m = 1; m <= 12; ++m) {
    for (int day : {4, 17, 28}) {
      char cmd[128];
      // LC_ALL=C fixes English month names, and %e pads the day with a space. The second format's
      // %-m and %-d drop leading zeros.
      std::snprintf(cmd, sizeof cmd, "LC_ALL=C date -d '2019-%02d-%02d' '+%%b %%e %%Y'", m, day);
      std::string built = platform::testing::RunCommand(cmd);
      while (!built.empty() && built.back() == '\n') built.pop_back();
      std::snprintf(cmd, sizeof cmd, "LC_ALL=C date -d '2019-%02d-%02d' '+%%Y-%%-m-%%-d'", m, day);
      std::string expected = platform::testing::RunCommand(cmd);
      while (!expected.empty() && expected.back() == '\n') expected.pop_back();
      EXPECT_EQ(BuildDateToString(CString::FromUtf8(built)).ToUtf8(), expected) << built;
    }
  }
}

TEST(TextHelpers, SortIsCaseInsensitiveAndStable) {
  CStringArray a;
  a.Add(u"b");
  a.Add(u"A");
  a.Add(u"c");
  a.Add(u"a");
  // A and a compare equal ignoring case and keep the order they were added in, so A stays ahead of
  // a.
  SortStringArray(a);
  EXPECT_EQ(a[0], CString(u"A"));
  EXPECT_EQ(a[1], CString(u"a"));
  EXPECT_EQ(a[2], CString(u"b"));
  EXPECT_EQ(a[3], CString(u"c"));
}

using FileHelpers = DeviceRootTest;

TEST_F(FileHelpers, AppendCopyAndDeleteTree) {
  // The name is relative to Application Data. FALSE appends, and the Chinese line is stored as
  // multibyte bytes, not UTF-16.
  AppendTextFile(u"Debug_StorePoint.txt", u"第一行\r\n", FALSE);
  AppendTextFile(u"Debug_StorePoint.txt", u"second\r\n", FALSE);
  EXPECT_EQ(TextHelpersReadAll(Host("Application Data/Debug_StorePoint.txt")), "\xB5\xDA\xD2\xBB\xD0\xD0\r\nsecond\r\n");
  // TRUE replaces the file's content.
  AppendTextFile(u"Debug_StorePoint.txt", u"new", TRUE);
  EXPECT_EQ(TextHelpersReadAll(Host("Application Data/Debug_StorePoint.txt")), "new");
  // Longer than any fixed buffer: written whole.
  CString big;
  for (int i = 0; i < 5000; ++i) big += u"测";
  AppendTextFile(u"big.txt", big, TRUE);
  // 5000 characters at two bytes each.
  EXPECT_EQ(TextHelpersReadAll(Host("Application Data/big.txt")).size(), 10000u);

  std::string payload(5000, 'x');
  std::ofstream(Host("src.bin"), std::ios::binary) << payload;
  // Leading backslashes make both paths device-rooted.
  EXPECT_TRUE(CopyFileData(u"\\src.bin", u"\\dst.bin"));
  EXPECT_EQ(TextHelpersReadAll(Host("dst.bin")), payload);
  EXPECT_FALSE(CopyFileData(u"\\missing.bin", u"\\dst2.bin"));
  // A destination folder that does not exist makes the copy fail; it is not created.
  EXPECT_FALSE(CopyFileData(u"\\src.bin", u"\\no\\such\\folder\\x.bin"));
  // A write that fails (a full device) is a failure, not success.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(CopyFileData(u"\\src.bin", u"/dev/full"));
  }

  std::filesystem::create_directories(Host("Tree/sub/.cache"));
  std::filesystem::create_directories(Host("Tree/gone/deeper"));
  std::ofstream(Host("Tree/a.txt")) << "a";
  std::ofstream(Host("Tree/gone/deeper/b.txt")) << "b";
  std::filesystem::create_directories(Host("Outside"));
  std::ofstream(Host("Outside/keep.txt")) << "keep";
  std::filesystem::create_directory_symlink(Host("Outside"), Host("Tree/link"));
  DeleteFolderTree(u"Tree");  // relative: left alone
  EXPECT_TRUE(std::filesystem::exists(Host("Tree/a.txt")));
  // Files and folders left empty are removed. Tree/sub/.cache is kept, so sub and Tree stay, and
  // the symlink itself is removed.
  DeleteFolderTree(u"\\Tree");
  EXPECT_FALSE(std::filesystem::exists(Host("Tree/a.txt")));
  EXPECT_FALSE(std::filesystem::exists(Host("Tree/gone")));
  EXPECT_TRUE(std::filesystem::exists(Host("Tree/sub/.cache")));  // kept, so Tree stays
  EXPECT_TRUE(std::filesystem::exists(Host("Outside/keep.txt")));  // the link was not followed
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Host("Tree/link"))));
  // Called on the root itself, keep.txt under the root survives.
  DeleteFolderTree(u"\\");
  EXPECT_TRUE(std::filesystem::exists(Host("Outside/keep.txt")));
}

}  // namespace
