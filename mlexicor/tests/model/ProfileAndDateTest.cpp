// The feature defaults file and the about box's build date.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BuildDate.h"
#include "Entity.h"
#include "TextProfile.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so the GBK encoding and the CR LF endings stay as written.
std::string ProfileAndDateReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(EntityDefaultsFile, RoundTripInGbk) {
  platform::testing::TempDir dir;
  CString path = CString::FromUtf8((dir / "Entity.cfg").string());
  CEntity e;
  e.strName = u"电杆";
  e.nType = 2;
  e.StylePlane.clrFill = 16776960;
  e.StyleLine.nWidth = 3;
  // The file is written as "[key]value" lines in GBK, each ended by CR LF, starting with strName,
  // strNote, nType and the point font; 15 lines in all.
  ASSERT_TRUE(SaveEntityDefaults(e, path));
  std::string bytes = ProfileAndDateReadBytes(dir / "Entity.cfg");
  EXPECT_EQ(bytes.rfind("[strName]\xB5\xE7\xB8\xCB\r\n[strNote]\r\n[nType]2\r\n[StylePoint.strFontName]Plexaro Default Symbol\r\n", 0),
            0u);
  EXPECT_NE(bytes.find("[StylePlane.clrFill]16776960\r\n"), std::string::npos);
  int status = -1;
  // Converting the file back from GBK with iconv confirms that the name was stored in that
  // encoding.
  std::string text = platform::testing::RunCommand("iconv -f GBK -t UTF-8 '" + (dir / "Entity.cfg").string() + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.rfind("[strName]电杆\r\n", 0), 0u);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 15);

  CEntity back;
  back.strNote = u"keep";
  // strNote is empty in the file, so the value "keep" set beforehand survives; a missing file
  // makes the load return false.
  ASSERT_TRUE(LoadEntityDefaults(back, path));
  EXPECT_EQ(back.strName, CString(u"电杆"));
  EXPECT_EQ(back.strNote, CString(u"keep"));  // an empty value changes nothing
  EXPECT_EQ(back.nType, 2);
  EXPECT_EQ(back.StylePlane.clrFill, 16776960u);
  EXPECT_EQ(back.StyleLine.nWidth, 3);
  CEntity none;
  EXPECT_FALSE(LoadEntityDefaults(none, CString::FromUtf8((dir / "missing.cfg").string())));
}

// Each case writes a new file and loads it into a fresh entity: a value counts only when its key
// starts a line and the value ends at CR LF, so LF-only lines and a last line without CR set
// nothing.
TEST(EntityDefaultsFile, ValuesNeedTheirCarriageReturn) {
  platform::testing::TempDir dir;
  const struct {
    const char* what;
    std::string text;
    int type;
    const char16_t* name;
  } cases[] = {
      {"LF-only lines give nothing", "[strName]A\n[nType]1\n", 0, u""},
      {"the last line without CR", "[strName]A\r\n[nType]1", 0, u"A"},
      {"a key inside a note is not a key", "[strNote]x[nType]2\r\n[strName]B\r\n", 0, u"B"},
      {"a key at a line start", "[strNote]x\r\n[nType]2\r\n", 2, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // trunc replaces the previous case's file completely.
    std::ofstream(dir / "e.cfg", std::ios::binary | std::ios::trunc) << c.text;
    CEntity e;
    ASSERT_TRUE(LoadEntityDefaults(e, CString::FromUtf8((dir / "e.cfg").string())));
    EXPECT_EQ(e.nType, c.type);
    EXPECT_EQ(e.strName, CString(c.name));
  }
}

// The input has the C __DATE__ layout "Mmm dd yyyy" with a space-padded day, and the output is
// year-month-day without leading zeros, for example "Jun  5 2013" giving 2013-6-5; a single space
// before the day, or an empty string, gives an empty result.
TEST(BuildDate, MonthRulesAndShortText) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"Jun  5 2013", u"2013-6-5"}, {u"Mar 15 2012", u"2012-3-15"}, {u"Jan 28 2013", u"2013-1-28"},
      {u"Apr  1 2020", u"2020-4-1"}, {u"Dec 31 1999", u"1999-12-31"}, {u"Jul  4 2001", u"2001-7-4"},
      {u"May  9 2005", u"2005-5-9"}, {u"Sep 10 2010", u"2010-9-10"}, {u"Jun 5 2013", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatBuildDate(c.in), CString(c.out)) << CString(c.in).ToUtf8();
}
