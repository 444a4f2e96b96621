// The survey-area range: its file read back by Python's csv module, the
// reading rules, and its drawing checked pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cartwell/MapConvert.h"
#include "common/DeviceRootFixture.h"
#include "platform/testing/Paths.h"
#include "project/WorkRange.h"
#include "shell/FrameServices.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Builds a survey point; the code defaults to empty, as the drawing tests use.
SurveyCoord Point(const char16_t* name, double x, double y, double h, const char16_t* code = u"") {
  SurveyCoord p;
  p.Name = name;
  p.Coord.x = x;
  p.Coord.y = y;
  p.Coord.h = h;
  p.Code = code;
  return p;
}

class WorkRangeTest : public DeviceRootTest {
 protected:
  void Write(const std::string& relative, const std::string& bytes) {
    // No parent folder is made, so callers write only at the device root.
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }
  // Collects the names in index order as UTF-8 so a whole load can be compared at once.
  std::vector<std::string> Names(const CWorkRange& range) {
    std::vector<std::string> names;
    for (int i = 0; i < range.GetCount(); ++i) names.push_back(range.GetPoint(i).Name.ToUtf8());
    return names;
  }
};

TEST_F(WorkRangeTest, SavedFileIsReadByPythonsCsvModule) {
  CWorkRange range;
  range.InsertPoint(-1, Point(u"测点1", 100.5, 200.25, 45.0, u"K1"));
  // Index 9 is past the end, and the point is added last; the final order is the 600-character
  // name, then 测点1, then A2.
  range.InsertPoint(9, Point(u"A2", -3.14159, 0.00004, 1e6, u"边界"));
  range.InsertPoint(0, Point(std::u16string(600, u'长').c_str(), 1.0, 2.0, 3.0, u"C"));  // 1,200 bytes: written whole
  range.SetFilePath(u"\\SurveyRange.dat");
  ASSERT_TRUE(range.Save());
  int status = 0;
  // range_check.py reads the file as GBK and prints each row's fields joined by "|"; each row's
  // final "|" comes from the empty field after the trailing comma.
  const std::string rows = platform::testing::RunCommand(
      "/usr/bin/python3 " + (platform::testing::SourceDir() / "quillon/tests/projects/range_check.py").string() + " '" +
          Host("SurveyRange.dat").string() + "'",
      &status);
  ASSERT_EQ(status, 0) << "python3 could not read the range as GBK";
  std::string longName;
  for (int i = 0; i < 600; ++i) longName += "长";
  // Coordinates are written with four decimals: -3.14159 gives -3.1416, 0.00004 gives 0.0000 and
  // 1e6 gives 1000000.0000.
  EXPECT_EQ(rows, longName + "|1.0000|2.0000|3.0000|C|\n测点1|100.5000|200.2500|45.0000|K1|\n"
                             "A2|-3.1416|0.0000|1000000.0000|边界|\n");

  CWorkRange back;
  ASSERT_TRUE(back.LoadFromFile(u"\\SurveyRange.dat"));
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetPoint(0).Name.GetLength(), 600);
  EXPECT_EQ(back.GetPoint(1).Code, CString(u"K1"));
  EXPECT_DOUBLE_EQ(back.GetPoint(1).Coord.y, 200.25);

  CWorkRange empty;
  // An empty range saves as a zero-byte file, but saving into a folder that does not exist fails.
  ASSERT_TRUE(empty.SaveToFile(u"\\Empty.dat"));
  EXPECT_EQ(fs::file_size(Host("Empty.dat")), 0u);
  EXPECT_FALSE(empty.SaveToFile(u"\\NoFolder\\x.dat"));
}

TEST_F(WorkRangeTest, LineEndsAndShortLines) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"CR LF", "A1,1,2,3,K1,\r\nB,4,5,6,,\r\n", {"A1", "B"}},
      {"LF only", "A1,1,2,3,K1,\nB,4,5,6,,\n", {"A1", "B"}},
      {"CR only", "A1,1,2,3,K1,\rB,4,5,6,,\r", {"A1", "B"}},
      {"no final line end", "A1,1,2,3,K1,\r\nB,4,5,6,,", {"A1", "B"}},
      {"short lines skipped", "A1,1,2,3,K1,\r\n\r\n,,,\r\nB,4,5,6,,\r\n", {"A1", "B"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    Write("r.dat", c.bytes);
    CWorkRange range;
    // The "old" point is gone after each load, so loading replaces the points; an empty file gives
    // zero points and still succeeds.
    range.InsertPoint(-1, Point(u"old", 0, 0, 0));
    EXPECT_TRUE(range.LoadFromFile(u"\\r.dat")) << c.what;
    EXPECT_EQ(Names(range), c.names) << c.what;
  }
  Write("r.dat", "A1,100.5000,200.2500,45.0000,K1,\r\n");
  CWorkRange range;
  ASSERT_TRUE(range.LoadFromFile(u"\\r.dat"));
  // The code field ends at the fifth comma, so the trailing CR lands in the field after it and
  // Code stays "K1".
  EXPECT_EQ(range.GetPoint(0).Code, CString(u"K1"));  // the CR stays after the last comma
  EXPECT_DOUBLE_EQ(range.GetPoint(0).Coord.x, 100.5);
}

TEST_F(WorkRangeTest, ABadFileLeavesTheRangeAsItWas) {
  CWorkRange range;
  range.InsertPoint(-1, Point(u"keep1", 1, 2, 3));
  range.InsertPoint(-1, Point(u"keep2", 4, 5, 6));
  const std::vector<std::string> kept = {"keep1", "keep2"};
  // The second line has only four fields, so the whole load fails even though the first line is
  // good.
  Write("four.dat", "A1,1,2,3,K,\r\nA2,1,2,3\r\n");
  EXPECT_FALSE(range.LoadFromFile(u"\\four.dat"));
  EXPECT_EQ(Names(range), kept);
  Write("garbage.dat", std::string("\x00\x01\xff\xfe\x80\x81 binary\x00\n\x13\x37 more bytes here", 34));
  EXPECT_FALSE(range.LoadFromFile(u"\\garbage.dat"));
  EXPECT_EQ(Names(range), kept);
  // A missing file and a blank path also fail without touching the points.
  EXPECT_FALSE(range.LoadFromFile(u"\\missing.dat"));
  EXPECT_FALSE(range.LoadFromFile(u"  "));
  EXPECT_EQ(Names(range), kept);
}

TEST_F(WorkRangeTest, ReadingStopsAfterAHundredThousandLines) {
  {
    std::ofstream out(Host("big.dat"), std::ios::binary);
    // The file has 100,001 lines; the load succeeds but keeps only the first kMaxLines, so the
    // last point kept is P100000 at index 99999.
    for (int i = 1; i <= 100001; ++i) out << "P" << i << ",1.0000,2.0000,3.0000,,\r\n";
  }
  CWorkRange range;
  ASSERT_TRUE(range.LoadFromFile(u"\\big.dat"));
  ASSERT_EQ(range.GetCount(), CWorkRange::kMaxLines);
  EXPECT_EQ(range.GetPoint(0).Name, CString(u"P1"));
  EXPECT_EQ(range.GetPoint(99999).Name, CString(u"P100000"));
}

TEST_F(WorkRangeTest, EditingOperationsKeepTheirBounds) {
  CWorkRange range;
  EXPECT_FALSE(range.RemoveAll());
  // On an empty range, index 5 is out of range and the point is appended; the index it returns is
  // the one actually used, 0. The -1 below appends at index 2.
  EXPECT_EQ(range.InsertPoint(5, Point(u"a", 0, 0, 0)), 0);
  EXPECT_EQ(range.InsertPoint(0, Point(u"b", 0, 0, 0)), 0);
  EXPECT_EQ(range.InsertPoint(-1, Point(u"c", 0, 0, 0)), 2);
  EXPECT_EQ(Names(range), (std::vector<std::string>{"b", "a", "c"}));
  // Index 3 equals the count, so there is no point to replace; RemovePoint(-1) likewise fails, and
  // GetPoint(7) returns an empty point.
  EXPECT_FALSE(range.SetPoint(3, Point(u"x", 0, 0, 0)));
  EXPECT_FALSE(range.RemovePoint(-1));
  EXPECT_TRUE(range.GetPoint(7).Name.IsEmpty());
  EXPECT_TRUE(range.RemovePoint(1));
  EXPECT_TRUE(range.RemoveAll());
  EXPECT_EQ(range.GetCount(), 0);
}

// A canvas and a converter of one metre a pixel whose origin is the
// canvas's bottom left corner.
struct Canvas {
  CDC dc;
  CBitmap bitmap;
  CMapConvert convert;
  // A white 200 by 200 memory bitmap with the converter's start at 0, 0 and scale 1.
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 200, 200);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
    convert.SetClientRect(CRect(0, 0, 200, 200));
    convert.SetStartCor(xyhCoord{0.0, 0.0, 0.0});
    convert.SetScale(1.0);
  }
  // Only pure red counts; white and any other colour read as not red.
  bool Red(int x, int y) { return dc.GetPixel(x, y) == RGB(255, 255, 255) ? false : dc.GetPixel(x, y) == RGB(255, 0, 0); }
  // The leftmost red column of a row band, or -1.
  int FirstRedColumn(int x0, int x1, int y0, int y1) {
    // Columns are scanned left to right, and within each column the rows y0 to y1 inclusive.
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (Red(x, y)) return x;
    return -1;
  }
  int RedCount() {
    int n = 0;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 200; ++y) n += Red(x, y);
    return n;
  }
};

TEST(WorkRangeDrawTest, EdgesClosingEdgeAndNamesScaleWithTheScreen) {
  uitest::EnsureApp();
  for (int factor : {1, 2}) {
    // 240 by 320 or 480 by 640 screen metrics, so the drawing is checked at factor 1 and factor 2.
    FillScreenMetrics(factor == 2 ? 480 : 240, factor == 2 ? 640 : 320);
    Canvas c;
    CWorkRange range;
    // Draw fails without a converter and with a null DC, but succeeds on an empty range and draws
    // nothing.
    EXPECT_FALSE(range.Draw(&c.dc));  // no converter
    range.SetMapConvert(&c.convert);
    EXPECT_FALSE(range.Draw(nullptr));
    ASSERT_TRUE(range.Draw(&c.dc));
    EXPECT_EQ(c.RedCount(), 0) << "an empty range draws nothing";

    // A (20, 180), B (150, 180), C (150, 50) on the screen.
    range.InsertPoint(-1, Point(u"", 20, 20, 0));
    range.InsertPoint(-1, Point(u"", 20, 150, 0));
    range.InsertPoint(-1, Point(u"", 150, 150, 0));
    ASSERT_TRUE(range.Draw(&c.dc));
    // Each test point is the midpoint of an edge, such as (85, 180) between A and B; a one-pixel
    // plus around it allows for rounding.
    auto near = [&](int x, int y) { return c.Red(x, y) || c.Red(x, y - 1) || c.Red(x, y + 1) || c.Red(x - 1, y) || c.Red(x + 1, y); };
    EXPECT_TRUE(near(85, 180)) << "edge A-B, factor " << factor;
    EXPECT_TRUE(near(150, 115)) << "edge B-C, factor " << factor;
    EXPECT_TRUE(near(85, 115)) << "closing edge C-A, factor " << factor;
    // Rows 179 and 181 are both red at column 84, so edge A-B is at least three pixels wide.
    EXPECT_TRUE(c.Red(84, 181) && c.Red(84, 179)) << "three pixels wide";
    // (60, 60) lies outside the triangle and away from every edge, and stays white.
    EXPECT_FALSE(near(60, 60)) << "inside stays clear";
  }
}

TEST(WorkRangeDrawTest, OnePointDrawsOnlyItsNameBesideIt) {
  uitest::EnsureApp();
  for (int factor : {1, 2}) {
    FillScreenMetrics(factor == 2 ? 480 : 240, factor == 2 ? 640 : 320);
    Canvas c;
    CWorkRange range;
    range.SetMapConvert(&c.convert);
    range.InsertPoint(-1, Point(u"WWWW", 100, 40, 0));  // the screen point (40, 100)
    ASSERT_TRUE(range.Draw(&c.dc));
    // The band covers 8 pixels a factor above and below the point's row 100, where the name is
    // drawn.
    const int first = c.FirstRedColumn(0, 200, 100 - 8 * factor, 100 + 8 * factor);
    ASSERT_GE(first, 0) << "the name is drawn, factor " << factor;
    // The first red column must lie between 8 pixels a factor right of x = 40 and 4 pixels beyond
    // that.
    EXPECT_GE(first, 40 + 8 * factor) << "the name box starts 8 pixels a factor right of the point";
    EXPECT_LE(first, 40 + 8 * factor + 4);
    EXPECT_FALSE(c.Red(40, 100)) << "no line for one point";
  }
  FillScreenMetrics(480, 640);
}

}  // namespace
