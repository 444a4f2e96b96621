// Remark presets: the file's reading rules, saving, and the text in the
// ANSI code page as iconv reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ShellTestSupport.h"
#include "common/DeviceRootFixture.h"
#include "common/ExtendRemarkList.h"

namespace {

// Reads the file as raw bytes. A missing file gives an empty string.
std::string RemarkListReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void RemarkListWriteAll(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class RemarkListTest : public DeviceRootTest {
 protected:
  CString Path(const char* name) { return CString(u"\\") + CString(name); }
  // Stores the text in the ANSI code page and loads it through a path padded with spaces, which
  // Load is expected to trim.
  CExtendRemarkList LoadText(const CString& text) {
    RemarkListWriteAll(Host("remarks.txt"), text.ToAnsi());
    CExtendRemarkList list;
    EXPECT_TRUE(list.Load(u"  \\remarks.txt "));
    return list;
  }
};

// Taken together, the cases show: the key keeps its spaces, the remark is trimmed, and a key with
// no remark repeats itself as the remark. A line with an empty key is skipped, as are blank lines.
// A lone CR also ends a line, and a last line without CR LF is still read.
TEST_F(RemarkListTest, LinesAreReadByTheirRules) {
  struct Case {
    const char16_t* text;
    std::vector<std::pair<const char16_t*, const char16_t*>> items;
  } cases[] = {
      {u"P1,电杆,备注,\r\n", {{u"P1", u"电杆"}}},
      {u"P2\r\n", {{u"P2", u"P2"}}},
      {u"P3,  \r\n", {{u"P3", u"P3"}}},
      {u",skipped,\r\nP5,r,\r\n", {{u"P5", u"r"}}},
      {u" P4, 树 ,\r\n", {{u" P4", u"树"}}},
      {u"k1,r1,\r\nk2,r2", {{u"k1", u"r1"}, {u"k2", u"r2"}}},
      {u"a,1,\rb,2,\rc,3,", {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}},
      {u"\r\n\r\nx,y,\r\n", {{u"x", u"y"}}},
  };
  for (const Case& c : cases) {
    CExtendRemarkList list = LoadText(c.text);
    SCOPED_TRACE(CString(c.text).ToAnsi());
    ASSERT_EQ(list.GetCount(), static_cast<int>(c.items.size()));
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(list.GetRemark(static_cast<int>(i)).key, CString(c.items[i].first));
      EXPECT_EQ(list.GetRemark(static_cast<int>(i)).remark, CString(c.items[i].second));
    }
  }
}

// A second Load appends, so one line becomes two. Failed loads of a missing file or a blank path
// leave the count at 2.
TEST_F(RemarkListTest, LoadingTwiceDoublesAndMissingFileFails) {
  CExtendRemarkList list = LoadText(u"k,r,\r\n");
  EXPECT_TRUE(list.Load(u"\\remarks.txt"));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_FALSE(list.Load(u"\\missing.txt"));
  EXPECT_FALSE(list.Load(u"   "));
  EXPECT_EQ(list.GetCount(), 2);
}

// The list is saved in CP936. iconv turns it back into UTF-8 for comparison.
TEST_F(RemarkListTest, SavedLinesAreKeyCommaRemarkCommaCrLfInTheAnsiCodePage) {
  CExtendRemarkList list;
  ASSERT_TRUE(list.AddRemark({u"k1", u"电杆"}));
  ASSERT_TRUE(list.AddRemark({u"k2", u"r2"}));
  ASSERT_TRUE(list.SaveFile(u"\\out.txt"));
  const std::string bytes = RemarkListReadAll(Host("out.txt"));
  int status = -1;
  const std::string utf8 =
      shelltest::RunCommand("iconv -f CP936 -t UTF-8 '" + Host("out.txt").string() + "'", &status);
  ASSERT_EQ(status, 0) << "iconv is needed";
  EXPECT_EQ(utf8, "k1,电杆,\r\nk2,r2,\r\n");
  // The file's bytes differ from the UTF-8 text because 电杆 is stored in GBK.
  EXPECT_NE(bytes, utf8);  // GBK, not UTF-8
}

// Saving an empty list leaves an empty file. Loading that file succeeds with 0 items.
TEST_F(RemarkListTest, EmptyListTruncatesTheFileSoDeletedPresetsStayGone) {
  CExtendRemarkList list = LoadText(u"k1,r1,\r\nk2,r2,\r\n");
  list.RemoveAll();
  EXPECT_TRUE(list.SaveFile(u"\\remarks.txt"));
  EXPECT_EQ(RemarkListReadAll(Host("remarks.txt")), "");
  CExtendRemarkList again;
  EXPECT_TRUE(again.Load(u"\\remarks.txt"));
  EXPECT_EQ(again.GetCount(), 0);
}

// A key or remark that is empty (key only), holds a comma, or holds CR or LF is refused. Modifying
// index 1 of a one-item list fails.
TEST_F(RemarkListTest, SeparatorsAndEmptyKeysAreRefused) {
  CExtendRemarkList list;
  EXPECT_FALSE(list.AddRemark({u"", u"r"}));
  EXPECT_FALSE(list.AddRemark({u"a,b", u"r"}));
  EXPECT_FALSE(list.AddRemark({u"a", u"r,s"}));
  EXPECT_FALSE(list.AddRemark({u"a\r\n", u"r"}));
  EXPECT_FALSE(list.AddRemark({u"a", u"line\nbreak"}));
  ASSERT_TRUE(list.AddRemark({u"a", u"r"}));
  EXPECT_FALSE(list.ModifyRemark(0, {u"a", u"x,y"}));
  EXPECT_FALSE(list.ModifyRemark(1, {u"b", u"y"}));
  EXPECT_TRUE(list.ModifyRemark(0, {u"b", u"y"}));
  EXPECT_EQ(list.GetRemark(0).key, CString(u"b"));
  // Out-of-range reads give an empty key, and removing index 7 changes nothing.
  EXPECT_TRUE(list.GetRemark(5).key.IsEmpty());
  list.RemoveRemark(7);
  EXPECT_EQ(list.GetCount(), 1);
  list.RemoveRemark(0);
  EXPECT_EQ(list.GetCount(), 0);
}

// The lines are written directly as bytes. Index 9999 becoming 10000 is checked where the key
// gains a digit.
TEST_F(RemarkListTest, TwentyThousandLinesAreAllRead) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "K" + std::to_string(i) + ",R" + std::to_string(i) + ",\r\n";
  RemarkListWriteAll(Host("big.txt"), text);
  CExtendRemarkList list;
  ASSERT_TRUE(list.Load(u"\\big.txt"));
  ASSERT_EQ(list.GetCount(), 20000);
  EXPECT_EQ(list.GetRemark(9999).key, CString(u"K9999"));
  EXPECT_EQ(list.GetRemark(10000).key, CString(u"K10000"));
  EXPECT_EQ(list.GetRemark(19999).remark, CString(u"R19999"));
}

}  // namespace
