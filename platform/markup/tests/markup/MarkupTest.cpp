/*
 * Tests CMarkup, which parses and builds XML text and walks it through a main position and a child
 * position that each search forward. Reading and building run on in-memory text. The fixture
 * points SUITE_DEVICE_ROOT at a temporary directory, so that Save and Load on device paths land
 * there and the raw bytes can be checked. Those checks cover the encoding named in the
 * declaration, the absent byte-order mark and well-formedness reported by xmllint. Parse failures
 * must leave the object empty, with an error text set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/Markup.h"
#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

// The root HEAD holds Ver, PDAType and two Record elements. Only the first Record has a Code after
// its Name, which the child-position tests depend on.
const char16_t kSettings[] =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    u"<HEAD><Ver>1.0.1.1</Ver><PDAType>3</PDAType>"
    u"<Record><Name>P1</Name><Code>T</Code></Record>"
    u"<Record><Name>P2</Name></Record></HEAD>";

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MarkupFiles : public ::testing::Test {
 protected:
  // Device paths given to Save and Load resolve inside dir_ while this is set. TearDown clears it
  // so tests outside the fixture do not inherit the directory.
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }
  TempDir dir_;
};

}  // namespace

// The main and child positions search forward from where they stand, and a failed search leaves
// them unchanged.
TEST(Markup, ElementOutOfOrderIsNotFoundAndThePositionStays) {
  CMarkup xml;
  ASSERT_TRUE(xml.SetDoc(kSettings));
  ASSERT_TRUE(xml.FindElem(u"HEAD"));
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.FindElem(u"PDAType"));
  // Ver comes before PDAType: a forward search does not see it.
  EXPECT_FALSE(xml.FindElem(u"Ver"));
  EXPECT_EQ(xml.GetTagName(), CString(u"PDAType"));
  EXPECT_EQ(xml.GetData(), CString(u"3"));
  // The next element in order is still found from the unchanged position.
  ASSERT_TRUE(xml.FindElem(u"Record"));
  // The child search starts before the first child of Record, so it passes over Name and stops on
  // Code.
  EXPECT_TRUE(xml.FindChildElem(u"Code"));
  // Name lies before Code, so searching on from Code finds nothing.
  EXPECT_FALSE(xml.FindChildElem(u"Name"));
  EXPECT_EQ(xml.GetChildTagName(), CString(u"Code"));
  xml.ResetChildPos();
  EXPECT_TRUE(xml.FindChildElem(u"Name"));
  EXPECT_EQ(xml.GetChildData(), CString(u"P1"));
  // ResetMainPos starts the search again at the first sibling.
  xml.ResetMainPos();
  EXPECT_TRUE(xml.FindElem(u"Ver"));
  EXPECT_EQ(xml.GetData(), CString(u"1.0.1.1"));
}

TEST(Markup, IntoAndOutOfNestedElements) {
  CMarkup xml(kSettings);
  // Nothing has been found yet, so there is no element to enter or leave.
  EXPECT_FALSE(xml.IntoElem());  // no main position yet
  EXPECT_FALSE(xml.OutOfElem());
  ASSERT_TRUE(xml.FindElem());
  ASSERT_TRUE(xml.IntoElem());
  int records = 0;
  // OutOfElem inside the loop puts the main position back on the Record just read, so each search
  // continues after it: P1, then P2, then failure.
  while (xml.FindElem(u"Record")) {
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem(u"Name"));
    EXPECT_EQ(xml.GetData(), records == 0 ? CString(u"P1") : CString(u"P2"));
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(xml.GetTagName(), CString(u"Record"));
    ++records;
  }
  EXPECT_EQ(records, 2);
  ASSERT_TRUE(xml.OutOfElem());
  EXPECT_EQ(xml.GetTagName(), CString(u"HEAD"));
  // HEAD is at the top level, so there is no parent to step out to.
  EXPECT_FALSE(xml.OutOfElem());
  // FindChildElem with no main position finds the root first.
  xml.ResetPos();
  EXPECT_TRUE(xml.FindChildElem(u"Ver"));
  EXPECT_EQ(xml.GetTagName(), CString(u"HEAD"));
}

TEST(Markup, BuildsTheSettingsLayoutAndEscapes) {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  // After this, HEAD is the main position, and each AddChildElem below appends after the child
  // added before it.
  ASSERT_TRUE(xml.AddElem(u"HEAD"));
  EXPECT_FALSE(xml.AddElem(u"SECOND"));  // one root only
  ASSERT_TRUE(xml.AddChildElem(u"Ver", u"1.0.1.1"));
  // The integer overload is expected to write its value in decimal, here 42.
  ASSERT_TRUE(xml.AddChildElem(u"Count", 42));
  ASSERT_TRUE(xml.AddChildElem(u"Text", u"a<b & \"c\" 点"));
  ASSERT_TRUE(xml.AddChildElem(u"Empty"));
  // The attribute goes on the child added last, Empty, which is why Empty is written as a
  // self-closing tag with k.
  xml.SetChildAttrib(u"k", u"v&\"");
  // Entering HEAD makes Empty the main position, so After becomes its next sibling inside HEAD.
  ASSERT_TRUE(xml.IntoElem());
  ASSERT_TRUE(xml.AddElem(u"After", -7));
  xml.OutOfElem();
  CString doc = xml.GetDoc();
  // Elements holding other elements get CRLF after each tag. In text, < and & are escaped but
  // quotes are not, while attribute values also escape the double quote. Non-ASCII text is kept as
  // it is.
  EXPECT_EQ(doc, CString(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         u"<HEAD>\r\n<Ver>1.0.1.1</Ver>\r\n<Count>42</Count>\r\n"
                         u"<Text>a&lt;b &amp; \"c\" 点</Text>\r\n<Empty k=\"v&amp;&quot;\"/>\r\n"
                         u"<After>-7</After>\r\n</HEAD>\r\n"));
  CMarkup back;
  // Parsing the generated text must undo the escaping exactly, and an attribute that is absent
  // reads as an empty string.
  ASSERT_TRUE(back.SetDoc(doc));
  ASSERT_TRUE(back.FindChildElem(u"Text"));
  EXPECT_EQ(back.GetChildData(), CString(u"a<b & \"c\" 点"));
  ASSERT_TRUE(back.FindChildElem(u"Empty"));
  EXPECT_EQ(back.GetChildAttrib(u"k"), CString(u"v&\""));
  EXPECT_EQ(back.GetChildAttrib(u"none"), CString());
}

TEST(Markup, SetDataRemoveAndCData) {
  CMarkup xml(u"<A><B>1</B><C>2</C><D>3</D></A>");
  xml.FindElem();
  xml.IntoElem();
  xml.FindElem(u"C");
  // The data contains the CDATA end marker, yet GetData must still return the same five
  // characters.
  EXPECT_TRUE(xml.SetData(u"x]]>y", CMarkup::MNF_WITHCDATA));
  EXPECT_EQ(xml.GetData(), CString(u"x]]>y"));
  // Removing C moves the main position back to the sibling before it, B, so the next FindElem
  // reaches D.
  EXPECT_TRUE(xml.RemoveElem());
  EXPECT_EQ(xml.GetTagName(), CString(u"B"));
  EXPECT_TRUE(xml.FindElem());
  EXPECT_EQ(xml.GetTagName(), CString(u"D"));
  xml.OutOfElem();
  // A now holds child elements, so setting text on it is refused.
  EXPECT_FALSE(xml.SetData(u"text over elements"));
  CMarkup copy(xml);
  EXPECT_EQ(copy.GetTagName(), CString(u"A"));
  EXPECT_EQ(copy.GetDoc(), xml.GetDoc());
}

TEST(Markup, MalformedTextIsRefused) {
  // The cases are a mismatched end tag, a root never closed, two roots, text with no element and
  // an unquoted attribute value.
  for (const char16_t* bad : {u"<A><B></A>", u"<A>", u"<A></A><B/>", u"not xml", u"<A x=1/>"}) {
    CMarkup xml;
    EXPECT_FALSE(xml.SetDoc(bad)) << CString(bad).ToUtf8();
    EXPECT_FALSE(xml.FindElem());
    EXPECT_FALSE(xml.GetError().IsEmpty());
  }
}

TEST_F(MarkupFiles, SaveWritesUtf8WithoutBomAndPassesXmllint) {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  xml.AddChildElem(u"名称", u"测量 & <点>");
  // The .. step cancels Application Data, so the file lands directly under the root directory.
  ASSERT_TRUE(xml.Save(u"\\Application Data\\..\\Bellaro.cfg"));
  fs::path file = dir_.path() / "Bellaro.cfg";
  std::string bytes = Bytes(file);
  // The text must begin with the declaration itself, which rules out a byte-order mark before it.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD>\r\n", 0), 0u);
  EXPECT_NE(bytes.find("\xE6\xB5\x8B\xE9\x87\x8F"), std::string::npos);  // 测量 in UTF-8
  // No file with the .saving suffix may be left behind after a successful save.
  EXPECT_FALSE(fs::exists(dir_.path() / "Bellaro.cfg.saving"));

  // The test fails here, instead of being skipped, when xmllint is missing.
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint (package libxml2-utils) is missing";
  int status = -1;
  std::string out = platform::testing::RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;

  CMarkup back;
  // The upper-case name must find the file saved as Bellaro.cfg.
  ASSERT_TRUE(back.Load(u"\\BELLARO.CFG"));
  ASSERT_TRUE(back.FindChildElem(u"名称"));
  EXPECT_EQ(back.GetChildData(), CString(u"测量 & <点>"));
}

TEST_F(MarkupFiles, Gb2312DocumentRoundTrip) {
  CMarkup xml;
  // Here the declaration asks for GB2312, so Save is expected to write GB2312 bytes and Load to
  // read them back.
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n");
  xml.AddElem(u"LEXICOR");
  xml.AddChildElem(u"HEAD");
  xml.IntoElem();
  xml.AddChildElem(u"VERSION", u"1.0");
  xml.AddChildElem(u"TIP", u"电力线 & 杆塔");
  xml.OutOfElem();
  ASSERT_TRUE(xml.Save(u"\\dict.xdic"));
  std::string bytes = Bytes(dir_.path() / "dict.xdic");
  // 电 in GB2312 is B5 E7.
  EXPECT_NE(bytes.find("\xB5\xE7"), std::string::npos);
  EXPECT_EQ(bytes.find("\xE7\x94\xB5"), std::string::npos);  // not UTF-8
  int status = -1;
  std::string out =
      platform::testing::RunCommand("xmllint --noout '" + (dir_.path() / "dict.xdic").string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;

  CMarkup back;
  ASSERT_TRUE(back.Load(u"\\dict.xdic"));
  ASSERT_TRUE(back.FindElem(u"LEXICOR"));
  ASSERT_TRUE(back.IntoElem());
  ASSERT_TRUE(back.FindElem(u"HEAD"));
  ASSERT_TRUE(back.FindChildElem(u"TIP"));
  EXPECT_EQ(back.GetChildData(), CString(u"电力线 & 杆塔"));
  // An identical document, declaration and line breaks included, shows that the round trip lost
  // nothing.
  EXPECT_EQ(back.GetDoc(), xml.GetDoc());
}

TEST_F(MarkupFiles, TruncatedOrMissingFilesLoadAsFalse) {
  std::string good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD>\r\n<Ver>1.0.1.1</Ver>\r\n</HEAD>\r\n";
  // Cuts of 3 bytes short, half, 10 bytes and an empty file must all be refused, with no element
  // left to find.
  for (size_t cut : {good.size() - 3, good.size() / 2, size_t{10}, size_t{0}}) {
    std::ofstream(dir_.path() / "t.cfg", std::ios::binary | std::ios::trunc) << good.substr(0, cut);
    CMarkup xml;
    EXPECT_FALSE(xml.Load(u"\\t.cfg")) << cut;
    EXPECT_FALSE(xml.FindElem(u"HEAD"));
  }
  // A file with a NUL and a 0xFF byte before the first < must be refused as well.
  std::ofstream(dir_.path() / "bin.cfg", std::ios::binary) << std::string("\0\xFF\x01<", 4);
  CMarkup xml;
  EXPECT_FALSE(xml.Load(u"\\bin.cfg"));
  EXPECT_FALSE(xml.Load(u"\\missing.cfg"));
  // A byte-order mark is accepted on reading.
  std::ofstream(dir_.path() / "bom.cfg", std::ios::binary) << "\xEF\xBB\xBF" << good;
  EXPECT_TRUE(xml.Load(u"\\bom.cfg"));
  EXPECT_TRUE(xml.FindChildElem(u"Ver"));
}
