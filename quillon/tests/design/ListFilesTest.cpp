// The profile list ".VCR" and the geophysical settings and parallel lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "design/GeologyLibrary.h"
#include "design/VerCurveLibrary.h"
#include "platform/testing/Paths.h"

namespace {

// Host(name) gives the host filesystem path behind a device path such as "\\name", so the tests
// can write raw files with std::ofstream and then read them back through the library calls.
class ListFilesTest : public DeviceRootTest {};

// A comma inside a path must survive a save and read, and an item left at its defaults must come
// back as an empty second record rather than being dropped.
TEST_F(ListFilesTest, ProfileListKeepsPathsWithCommas) {
  CVerCurveLibrary lib;
  VerCurveLibraryItem a;
  a.Name = u"纵断面";
  a.FilePath = u"\\Proj\\a,b\\Data\\纵断面.VR";
  a.CurveType = 3;
  lib.Items.Add(a);
  lib.Items.Add(VerCurveLibraryItem());
  ASSERT_TRUE(lib.SaveFile(u"\\VerCurveLibrary.VCR"));
  CVerCurveLibrary back;
  ASSERT_TRUE(back.ReadFile(u"\\VerCurveLibrary.VCR"));
  ASSERT_EQ(2, back.Items.GetSize());
  EXPECT_EQ(a.Name, back.Items[0].Name);
  EXPECT_EQ(a.FilePath, back.Items[0].FilePath);
  EXPECT_EQ(3, back.Items[0].CurveType);
  EXPECT_EQ(CString(u""), back.Items[1].Name);

  std::ostringstream many;
  // 1001 records take the reader past a thousand entries. The same `back` object, which holds 2
  // items, is read again, so the count of 1003 also shows that ReadFile replaces earlier items
  // instead of appending to them.
  for (int i = 0; i < 1001; ++i) many << "P" << i << ",\\D\\P" << i << ".VR,0,\r\n";
  // The count works out as 1001 records, plus one item for the blank line, plus "last" at index
  // 1002. "cut" has no line end, so it adds nothing.
  many << "\r\nlast,\\D\\last.VR,1\r\ncut,\\D\\cut.VR";  // the cut last record is not read
  std::ofstream(Host("m.VCR"), std::ios::binary) << many.str();
  ASSERT_TRUE(back.ReadFile(u"\\m.VCR"));
  ASSERT_EQ(1003, back.Items.GetSize());
  EXPECT_EQ(CString(u"\\D\\last.VR"), back.Items[1002].FilePath);
  EXPECT_EQ(1, back.Items[1002].CurveType);
  // A missing file makes ReadFile return false.
  EXPECT_FALSE(back.ReadFile(u"\\none.VCR"));
}

// Defaults are 1 and 10.0. SetOption fails until a config directory is set. The saved .cfg must be
// well-formed XML, and a fresh object loads it through SetConfigPath alone.
TEST_F(ListFilesTest, GeologySettings) {
  std::filesystem::create_directories(Host("P/Config"));
  CGeologyLibrary g;
  EXPECT_EQ(1, g.GetOption().UseLastLineEndMileage);
  EXPECT_DOUBLE_EQ(10.0, g.GetOption().CalInterval);
  // The braces hold UseLastLineEndMileage, CalInterval and nLineNum, in that order, as the reads
  // below check.
  EXPECT_FALSE(g.SetOption({0, 12.5, 4}));
  g.SetConfigPath(u"\\P\\Config");
  ASSERT_TRUE(g.SetOption({0, 12.5, 4}));
  int status = 0;
  platform::testing::RunCommand("xmllint --noout '" + Host("P/Config/GeologyLibrary.cfg").string() + "'", &status);
  EXPECT_EQ(0, status) << "xmllint is needed and must accept the file";
  CGeologyLibrary back;
  ASSERT_TRUE(back.SetConfigPath(u"\\P\\Config"));
  EXPECT_EQ(0, back.GetOption().UseLastLineEndMileage);
  EXPECT_DOUBLE_EQ(12.5, back.GetOption().CalInterval);
  EXPECT_EQ(4, back.GetOption().nLineNum);
}

// The alignment runs from (0,0) to (100,0), so x increases along it. AppendParallelLines(lines, g,
// 10, 2, 1) adds one line on the right and two on the left, spaced 10 apart.
TEST(ParallelLines, RightAndLeftAsTheDialogSaysThem) {
  CArray<LineLibraryItem, LineLibraryItem> lines;
  LineLibraryItem g;
  g.Name = u"G";
  g.Start = {0, 0, 1};
  g.End = {100, 0, 2};
  g.StartMileage = 50;
  g.StartPointName = u"P";
  lines.Add(g);
  // 1 original line + 1 right + 2 left = 4. The right line comes first, then the left lines moving
  // outward.
  AppendParallelLines(lines, g, 10, 2, 1);
  ASSERT_EQ(4, lines.GetSize());
  // Heading north: right is east (+y), left is west.
  const struct {
    const char16_t* name;
    double y;
  } expected[] = {{u"G_R1", 10}, {u"G_L1", -10}, {u"G_L2", -20}};
  for (int i = 0; i < 3; ++i) {
    const LineLibraryItem& l = lines[i + 1];
    EXPECT_EQ(CString(expected[i].name), l.Name);
    EXPECT_NEAR(0.0, l.Start.x, 1e-12);
    EXPECT_NEAR(expected[i].y, l.Start.y, 1e-12);
    EXPECT_NEAR(100.0, l.End.x, 1e-12);
    EXPECT_NEAR(expected[i].y, l.End.y, 1e-12);
    // Each parallel line keeps the end height, the start mileage and the index order, but its
    // start point name is cleared.
    EXPECT_DOUBLE_EQ(2.0, l.End.h);
    EXPECT_DOUBLE_EQ(50.0, l.StartMileage);
    EXPECT_EQ(CString(u""), l.StartPointName);
    EXPECT_EQ(i + 1, l.Index);
  }
  // Zero lines on both sides append nothing.
  AppendParallelLines(lines, g, 10, 0, 0);
  EXPECT_EQ(4, lines.GetSize());
}

}  // namespace
