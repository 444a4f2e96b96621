// Line library (".SL", "LineLibrary.cfg") and tower files (".TWD",
// "TowerLibrary.cfg"); the shared name check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "common/NameCheck.h"
#include "design/LineLibrary.h"
#include "design/TowerLibrary.h"
#include "platform/testing/Paths.h"

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fails the test unless xmllint accepts the file; stderr is folded into the message.
void XmlLint(const std::filesystem::path& p) {
  int status = 0;
  const std::string out = platform::testing::RunCommand("xmllint --noout '" + p.string() + "' 2>&1", &status);
  EXPECT_EQ(0, status) << "xmllint is needed and must accept " << p << ": " << out;
}

class LineTowerFilesTest : public DeviceRootTest {};

TEST_F(LineTowerFilesTest, LineFileIsRewrittenAsWritten) {
  // The record cut off after the last line end is not read.
  std::ofstream(Host("a.SL"), std::ios::binary)
      << "A,1,2,3,4,5,6,100,P1,P2,\r\n\r\nOnly\r\nlast,0,0,0,3,4,0,10,,\r\nCUT,1,2,3";
  CLineLibrary lib;
  ASSERT_TRUE(lib.ReadFile(u"\\a.SL"));
  // Four records: A, the blank line (empty name), "Only" and "last". CUT has no line end and is
  // dropped.
  ASSERT_EQ(4, lib.m_LineArray.GetSize());
  const LineLibraryItem& a = lib.m_LineArray[0];
  EXPECT_EQ(CString(u"A"), a.Name);
  // Fields after the name are start x, y, h, end x, y, h, start mileage, then the start and end
  // point names.
  EXPECT_DOUBLE_EQ(3.0, a.Start.h);
  EXPECT_DOUBLE_EQ(6.0, a.End.h);
  EXPECT_DOUBLE_EQ(100.0, a.StartMileage);
  EXPECT_EQ(CString(u"P2"), a.EndPointName);
  EXPECT_EQ(CString(u""), lib.m_LineArray[1].Name);
  EXPECT_EQ(CString(u"Only"), lib.m_LineArray[2].Name);
  // Indexes count from 0 in reading order.
  EXPECT_EQ(3, lib.m_LineArray[3].Index);
  // The last record starts at mileage 10 and runs from (0,0) to (3,4): 10 + 5 = 15.
  EXPECT_DOUBLE_EQ(15.0, lib.GetLastLineEndMileage());
  ASSERT_TRUE(lib.SaveFile(u"\\b.SL"));
  EXPECT_EQ(0u, ReadBytes(Host("b.SL")).find("A,1.0000,2.0000,3.0000,4.0000,5.0000,6.0000,100.0000,P1,P2,\r\n"));
  // Read twice: the indexes run on.
  ASSERT_TRUE(lib.ReadFile(u"\\b.SL"));
  EXPECT_EQ(7, lib.m_LineArray[7].Index);
  CLineLibrary empty;
  EXPECT_DOUBLE_EQ(0.0, empty.GetLastLineEndMileage());
  EXPECT_FALSE(empty.ReadFile(u"\\missing.SL"));
}

TEST_F(LineTowerFilesTest, LineFileOfManyLinesWithGbkNames) {
  CLineLibrary lib;
  for (int i = 0; i < 1001; ++i) {
    LineLibraryItem item;
    item.Name.Format(u"线%d", i);
    item.End = {i + 1.0, 0, 0};
    item.Index = i;
    lib.m_LineArray.Add(item);
  }
  ASSERT_TRUE(lib.SaveFile(u"\\many.SL"));
  // The names are written in GBK, not UTF-8.
  EXPECT_EQ(0u, ReadBytes(Host("many.SL")).find("\xcf\xdf" "0,"));  // 线 in GBK
  CLineLibrary back;
  ASSERT_TRUE(back.ReadFile(u"\\many.SL"));
  ASSERT_EQ(1001, back.m_LineArray.GetSize());
  EXPECT_EQ(CString(u"线1000"), back.m_LineArray[1000].Name);
}

TEST_F(LineTowerFilesTest, LineSettings) {
  std::filesystem::create_directories(Host("P/Config"));
  CLineLibrary lib;
  // The setting defaults to 1 before any config is read.
  EXPECT_EQ(1, lib.GetUseLastLineEndMileage());
  EXPECT_FALSE(lib.SetUseLastLineEndMileage(0));  // no folder, no file at the root
  EXPECT_FALSE(std::filesystem::exists(Host("LineLibrary.cfg")));
  lib.SetConfigPath(u"\\P\\Config");
  ASSERT_TRUE(lib.SetUseLastLineEndMileage(0));
  XmlLint(Host("P/Config/LineLibrary.cfg"));
  CLineLibrary other;
  ASSERT_TRUE(other.SetConfigPath(u"\\P\\Config"));
  // SetConfigPath loads the value saved by the other instance.
  EXPECT_EQ(0, other.GetUseLastLineEndMileage());
  // The Option element here carries no value; after LoadConfig the 0 already loaded stays rather
  // than returning to the default 1.
  std::ofstream(Host("P/Config/LineLibrary.cfg"))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><LineLibraryConfig><Ver>1.0.1.1</Ver><Option/>"
         "</LineLibraryConfig></HEAD>";
  EXPECT_TRUE(other.LoadConfig());
  EXPECT_EQ(0, other.GetUseLastLineEndMileage());
}

TEST_F(LineTowerFilesTest, TowerFileAndSettings) {
  CTowerLibrary lib;
  // The default tower length is 50 before any config is read.
  EXPECT_DOUBLE_EQ(50.0, lib.GetDefaultSize().Length);
  TowerLibraryItem t;
  t.Centre.Name = u"塔1";
  t.Centre.Coord = {10, 20, 30};
  t.Centre.Code = u"12.5000";
  t.Mileage = 12.5;
  t.Azimuth = 1.2345;
  t.Length = 10;
  t.Width = 6;
  t.Computed = 1;
  const char16_t* names[] = {u"A", u"B", u"C", u"D"};
  for (int c = 0; c < 4; ++c) {
    t.Corner[c].Name = names[c];
    t.Corner[c].Coord = {c + 0.5, c + 1.5, 0};
    t.Corner[c].Code = u"12.5000";
  }
  lib.m_TowerArray.Add(t);
  ASSERT_TRUE(lib.SaveFile(u"\\E.SL.TWD"));
  const std::string bytes = ReadBytes(Host("E.SL.TWD"));
  // After the centre: the code text, length, width, azimuth (four decimals), the Computed flag,
  // then each corner's name and coordinates.
  EXPECT_NE(std::string::npos, bytes.find(",12.5000,10.0000,6.0000,1.2345,1,A,0.5000,"));
  CTowerLibrary back;
  ASSERT_TRUE(back.ReadFile(u"\\E.SL.TWD"));
  ASSERT_EQ(1, back.m_TowerArray.GetSize());
  const TowerLibraryItem& r = back.m_TowerArray[0];
  EXPECT_EQ(CString(u"塔1"), r.Centre.Name);
  EXPECT_DOUBLE_EQ(1.2345, r.Azimuth);
  EXPECT_EQ(1, r.Computed);
  EXPECT_EQ(CString(u"D"), r.Corner[3].Name);
  // Corner 3's y was set to 3 + 1.5.
  EXPECT_DOUBLE_EQ(4.5, r.Corner[3].Coord.y);
  EXPECT_EQ(CString(u"12.5000"), r.Corner[3].Code);

  std::filesystem::create_directories(Host("P/Config"));
  lib.SetConfigPath(u"\\P\\Config");
  ASSERT_TRUE(lib.SetDefaultSize(12.5, 3.2));
  XmlLint(Host("P/Config/TowerLibrary.cfg"));
  CTowerLibrary other;
  ASSERT_TRUE(other.SetConfigPath(u"\\P\\Config"));
  EXPECT_DOUBLE_EQ(12.5, other.GetDefaultSize().Length);
  EXPECT_DOUBLE_EQ(3.2, other.GetDefaultSize().Width);
}

TEST(NameCheck, RefusesSeparatorsAndClimbing) {
  for (const char16_t* bad : {u"a,b", u"a\rb", u"a\nb", u"a\\b", u"a/b", u"..", u"x..y"})
    EXPECT_FALSE(IsValidName(bad)) << CString(bad).str().size();
  // A single dot, the empty string and surrounding spaces all pass. Blank names are refused
  // separately, as the empty-name message in the compute test shows.
  for (const char16_t* good : {u"曲线1", u"K1+200", u"a.b", u"", u" JD "}) EXPECT_TRUE(IsValidName(good));
}

}  // namespace

#include "design/LineImport.h"

namespace {

class PointFileImportTest : public DeviceRootTest {};

TEST_F(PointFileImportTest, LinesBetweenConsecutivePointsAgainstPython) {
  // GBK names, CR LF, a short line, a line without height, a last line
  // without a line break.
  platform::testing::TempDir tmp;
  // Records are name, x, y, h and an optional code. "xx" and the height-less P9 are skipped. The
  // last record is read even without a line break, unlike in the .SL and .LE readers.
  std::ofstream(tmp / "u.txt", std::ios::binary)
      << "点1,100,200,5,TREE\r\nxx\r\nP9,1,2\r\nP2,130,240,6\r\nP3,130,300,7";
  int status = 0;
  platform::testing::RunCommand(
      "iconv -f UTF-8 -t CP936 '" + (tmp / "u.txt").string() + "' > '" + Host("pts.dat").string() + "'", &status);
  ASSERT_EQ(0, status) << "iconv is needed";
  CArray<LineLibraryItem, LineLibraryItem> lines;
  lines.Add(LineLibraryItem());
  // The return value counts the lines added. Three usable points give two lines, appended after
  // the existing entry.
  ASSERT_EQ(2, AppendPointFileLines(u"\\pts.dat", 5.0, lines));
  ASSERT_EQ(3, lines.GetSize());
  EXPECT_EQ(CString(u"点1-P2"), lines[1].Name);
  EXPECT_EQ(CString(u"P2-P3"), lines[2].Name);
  // A new line's Index is its position in the array.
  EXPECT_EQ(2, lines[2].Index);
  EXPECT_EQ(CString(u"P2"), lines[2].StartPointName);
  EXPECT_DOUBLE_EQ(7.0, lines[2].End.h);
  const std::string out = platform::testing::RunCommand(
      "python3 -c \"import math; print('%.10f' % (5 + math.hypot(30, 40)))\"", &status);
  ASSERT_EQ(0, status);
  // Each line starts where the previous one ended: 5 + hypot(30, 40) = 55.
  EXPECT_NEAR(std::stod(out), lines[2].StartMileage, 1e-9);
  EXPECT_DOUBLE_EQ(5.0, lines[1].StartMileage);
  std::ofstream(Host("one.dat"), std::ios::binary) << "P1,1,2,3\r\n";
  // A single point makes no line and returns 0; a missing file returns -1.
  EXPECT_EQ(0, AppendPointFileLines(u"\\one.dat", 0, lines));
  EXPECT_EQ(-1, AppendPointFileLines(u"\\none.dat", 0, lines));
}

}  // namespace
