// The user's export format list and its settings file.
#include <gtest/gtest.h>

#include <functional>

#include "GisSupport.h"
#include "gis/DefineFileFormat.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using namespace gistest;

namespace {

// Doc wraps a body in the prologue that Load expects: the XML declaration, CR LF, a HEAD root, the
// DefineFileFormat list and its Ver element.
std::string Doc(const std::string& inside) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><DefineFileFormat><Ver>1.0.1.1</Ver>" + inside +
         "</DefineFileFormat></HEAD>";
}

}  // namespace

TEST(DefineFileFormat, LoadEdgeCases) {
  platform::testing::TempDir dir;
  const struct {
    const char* what;
    std::string bytes;
    BOOL result;
    std::function<void(const CDefineFileFormat&)> check;
  } cases[] = {
      {"no formats", Doc(""), TRUE, [](const CDefineFileFormat& f) { EXPECT_EQ(f.m_Formats.GetSize(), 0); }},
      {"defaults for missing fields", Doc("<EXPORT_FILE_FORMAT><TableName>T</TableName></EXPORT_FILE_FORMAT>"), TRUE,
       [](const CDefineFileFormat& f) {
         ASSERT_EQ(f.m_Formats.GetSize(), 1);
         // A format with only TableName takes the defaults for the rest: separator comma,
         // extension dat and angle format 0.
         EXPECT_EQ(f.m_Formats[0].ListSeparator, CString(u","));
         EXPECT_EQ(f.m_Formats[0].ExtendName, CString(u"dat"));
         EXPECT_EQ(f.m_Formats[0].AngleFormat, 0);
       }},
      {"every format starts from the defaults",
       Doc("<EXPORT_FILE_FORMAT><ListSeparator>;</ListSeparator><ExtendName>csv</ExtendName></EXPORT_FILE_FORMAT>"
           "<EXPORT_FILE_FORMAT><AngleFormat>010</AngleFormat><WriteHead>1</WriteHead></EXPORT_FILE_FORMAT>"),
       TRUE,
       [](const CDefineFileFormat& f) {
         ASSERT_EQ(f.m_Formats.GetSize(), 2);
         EXPECT_EQ(f.m_Formats[0].ListSeparator, CString(u";"));
         // The second format starts again from the defaults, not from the first one's semicolon
         // and csv.
         EXPECT_EQ(f.m_Formats[1].ListSeparator, CString(u","));
         EXPECT_EQ(f.m_Formats[1].ExtendName, CString(u"dat"));
         EXPECT_EQ(f.m_Formats[1].AngleFormat, 10);  // base 10, not octal
         EXPECT_EQ(f.m_Formats[1].WriteHead, 1);
       }},
      {"fields out of order are not seen",
       Doc("<EXPORT_FILE_FORMAT><ExtendName>txt</ExtendName><TableName>T</TableName></EXPORT_FILE_FORMAT>"), TRUE,
       [](const CDefineFileFormat& f) {
         // Fields are looked for in a fixed sequence, ExtendName after TableName. The ExtendName
         // placed before TableName is never reached and stays "dat".
         EXPECT_EQ(f.m_Formats[0].TableName, CString(u"T"));
         EXPECT_EQ(f.m_Formats[0].ExtendName, CString(u"dat"));
       }},
      {"another root", "<ROOT><DefineFileFormat/></ROOT>", FALSE,
       [](const CDefineFileFormat& f) { EXPECT_EQ(f.m_Formats.GetSize(), 1); }},
      {"no list", "<HEAD><Other/></HEAD>", FALSE,
       [](const CDefineFileFormat& f) { EXPECT_EQ(f.m_Formats.GetSize(), 1); }},
      {"not XML", "garbage", FALSE, [](const CDefineFileFormat& f) { EXPECT_EQ(f.m_Formats.GetSize(), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir / "f.eef", c.bytes);
    CDefineFileFormat f;
    // One format goes in before every Load. The failing cases can then show the list left alone at
    // size 1, while the successful ones show it replaced.
    f.m_Formats.Add(ExportFileFormat{u"old", u"a,b", u",", 0, u"dat", 0});
    EXPECT_EQ(f.Load(HostPath(dir / "f.eef")), c.result);
    // m_strFilePath takes the given path in every case, including those where Load fails.
    EXPECT_EQ(f.m_strFilePath, HostPath(dir / "f.eef"));
    c.check(f);
  }
  CDefineFileFormat missing;
  EXPECT_FALSE(missing.Load(HostPath(dir / "none.eef")));
}

TEST(DefineFileFormat, SaveAndReloadKeepEveryField) {
  platform::testing::TempDir dir;
  CDefineFileFormat f;
  f.m_strFilePath = HostPath(dir / "DataExport.ded");
  // ExportFileFormat fields are, in order: table name, field list, separator, angle format,
  // extension and write-head flag.
  f.m_Formats.Add(ExportFileFormat{u"电杆", u"名称 北坐标 东坐标", u" ", 3, u"txt", 1});
  f.m_Formats.Add(ExportFileFormat{u"<a&b>", u"x,y", u",", 0, u"dat", 0});
  ASSERT_TRUE(f.Save());
  std::string lint;
  EXPECT_TRUE(XmllintAccepts(dir / "DataExport.ded", &lint)) << lint;
  const std::string bytes = ReadBytes(dir / "DataExport.ded");
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD>", 0), 0u);
  EXPECT_NE(bytes.find("<Ver>1.0.1.1</Ver>"), std::string::npos);
  EXPECT_NE(bytes.find("电杆"), std::string::npos);  // UTF-8

  CDefineFileFormat g;
  ASSERT_TRUE(g.Load(HostPath(dir / "DataExport.ded")));
  ASSERT_EQ(g.m_Formats.GetSize(), 2);
  EXPECT_EQ(g.m_Formats[0].ListSeparator, CString(u" "));  // a blank separator survives
  EXPECT_EQ(g.m_Formats[0].DefineFormat, CString(u"名称 北坐标 东坐标"));
  EXPECT_EQ(g.m_Formats[0].AngleFormat, 3);
  EXPECT_EQ(g.m_Formats[0].WriteHead, 1);
  // "<a&b>" is escaped on save and restored on load, which is why xmllint accepts the file.
  EXPECT_EQ(g.m_Formats[1].TableName, CString(u"<a&b>"));
  g.m_strFilePath = HostPath(dir / "again.ded");
  ASSERT_TRUE(g.Save());
  // Saving what was loaded to another path reproduces the first file byte for byte.
  EXPECT_EQ(ReadBytes(dir / "again.ded"), bytes);

  CDefineFileFormat bad;
  WriteBytes(dir / "plain", "x");
  // The parent of this path is a regular file, so Save cannot create it and returns FALSE.
  bad.m_strFilePath = HostPath(dir / "plain" / "f.ded");
  EXPECT_FALSE(bad.Save());
}
