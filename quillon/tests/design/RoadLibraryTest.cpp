// The road list ".SR" and the ".IP"/".XY" conversions into ".RP" files that
// the road geometry reloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cartwell/RoadDesign_CrossPoint.h"
#include "common/DeviceRootFixture.h"
#include "design/RoadLibrary.h"
#include "platform/testing/Paths.h"

namespace {

// RoadLibraryReadBytes returns the whole file unconverted, so byte offsets can be checked.
std::string RoadLibraryReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gbk writes UTF-8 text to a temporary file, then has iconv re-encode it as CP936 into target.
// This is the encoding the point-list readers are fed.
void Gbk(const std::filesystem::path& target, const std::string& utf8) {
  platform::testing::TempDir tmp;
  std::ofstream(tmp / "u.txt", std::ios::binary) << utf8;
  int status = 0;
  platform::testing::RunCommand("iconv -f UTF-8 -t CP936 '" + (tmp / "u.txt").string() + "' > '" + target.string() + "'",
                                &status);
  ASSERT_EQ(0, status) << "iconv is needed";
}

class RoadLibraryTest : public DeviceRootTest {};

// 2 items plus 1001 items make 1003, and the last has StartMileage 1000. In the file, each record
// starts with the name, followed by the two numbers with four decimals, so 987.654321 is saved as
// 987.6543.
TEST_F(RoadLibraryTest, ListRoundTripKeepsPathsWithCommas) {
  CRoadLibrary lib;
  lib.Items.Add({u"\\工程\\a,b\\Data\\R1.RP", u"一号路", 1234.5, 987.654321});
  lib.Items.Add(RoadLibraryItem());
  for (int i = 0; i < 1001; ++i) lib.Items.Add({u"\\D\\x.RE", u"R", 1.0 * i, 2.0});
  ASSERT_TRUE(lib.SaveFile(u"\\RoadLibrary.SR"));
  EXPECT_EQ(0u, RoadLibraryReadBytes(Host("RoadLibrary.SR")).find("\xd2\xbb\xba\xc5\xc2\xb7,1234.5000,987.6543,"));
  CRoadLibrary back;
  ASSERT_TRUE(back.ReadFile(u"\\RoadLibrary.SR"));
  ASSERT_EQ(1003, back.Items.GetSize());
  EXPECT_EQ(CString(u"\\工程\\a,b\\Data\\R1.RP"), back.Items[0].FilePath);
  EXPECT_EQ(CString(u"一号路"), back.Items[0].Name);
  EXPECT_EQ(CString(u""), back.Items[1].FilePath);
  EXPECT_DOUBLE_EQ(1000.0, back.Items[1002].StartMileage);
  // A path without its final comma; the road cut off after the last line end is not read.
  std::ofstream(Host("tail.SR"), std::ios::binary) << "A,1,2,\\D\\A.RP,\r\nB,3,4,\\D\\B.RP\r\nC,5";
  CRoadLibrary tail;
  ASSERT_TRUE(tail.ReadFile(u"\\tail.SR"));
  ASSERT_EQ(2, tail.Items.GetSize());
  EXPECT_EQ(CString(u"\\D\\B.RP"), tail.Items[1].FilePath);
}

// The test runs four times: CRLF and LF line ends, each with and without an unterminated tail. The
// first three lines are skipped as headers. The output goes beside the input as a .RP file, and
// the loaded road must have the start point's last value as its mileage and JD1's fourth value as
// its radius.
TEST_F(RoadLibraryTest, IpListBecomesARoadTheGeometryReloads) {
  for (const char* eol : {"\r\n", "\n"})
    for (bool cutTail : {false, true}) {
      std::string text = std::string("header1") + eol + "header2" + eol + "header3" + eol + "起点,0,0,0,0,0,100" + eol +
                         "JD1,500,100,80,300,80,0" + eol + "终点,700,600,0,0,0,0" + eol;
      // A point cut off after the last line end is not read.
      if (cutTail) text += "JD9,900,900,0,0,0,0";
      Gbk(Host("ROUTE.IP"), text);
      CString target;
      // FALSE selects the comma-separated .IP layout; TRUE, used below, selects the
      // space-separated .XY layout.
      ASSERT_TRUE(ConvertPointListToRP(u"\\ROUTE.IP", FALSE, target));
      EXPECT_EQ(CString(u"\\ROUTE.RP"), target);
      const std::string rp = RoadLibraryReadBytes(Host("ROUTE.RP"));
      EXPECT_EQ(0u, rp.find("ROADNAME:ROUTE.RP,\r\nCROSSPT :"));
      EXPECT_NE(std::string::npos, rp.find("CROSSPT :JD1,500.0000,100.0000,0.0000,,80.0000,300.0000,80.0000,0.0000,\r\n"));
      CRoadDesign_CrossPoint road;
      ASSERT_EQ(1, road.LibraryFile_Read(u"\\ROUTE.RP"));
      ASSERT_EQ(3, road.CrossPoints.GetSize());
      EXPECT_EQ(CString(u"终点"), road.CrossPoints[2].Point.Name);
      EXPECT_DOUBLE_EQ(100.0, road.CrossPoints[0].Mileage);
      EXPECT_DOUBLE_EQ(300.0, road.CrossPoints[1].Radius);
    }
}

TEST_F(RoadLibraryTest, XyListWithDoubleSpacesAndTooFewPoints) {
  // Extra fields after the mileage on the start row are ignored. On J1 the last two values become
  // the left and right spiral lengths.
  Gbk(Host("R2.XY"), "S 0 0 50 x y\r\nJ1 500 100 300 60 70\r\nE  700 600\r\n");
  CString target;
  ASSERT_TRUE(ConvertPointListToRP(u"\\R2.XY", TRUE, target));
  CRoadDesign_CrossPoint road;
  ASSERT_EQ(1, road.LibraryFile_Read(target));
  ASSERT_EQ(3, road.CrossPoints.GetSize());
  EXPECT_DOUBLE_EQ(50.0, road.CrossPoints[0].Mileage);
  EXPECT_DOUBLE_EQ(60.0, road.CrossPoints[1].LeftSpiralLength);
  EXPECT_DOUBLE_EQ(70.0, road.CrossPoints[1].RightSpiralLength);
  // Two spaces make an empty north: the rest shifts.
  EXPECT_DOUBLE_EQ(0.0, road.CrossPoints[2].Point.Coord.x);
  EXPECT_DOUBLE_EQ(700.0, road.CrossPoints[2].Point.Coord.y);

  // Two points are too few: the conversion returns false and no .RP is written. The same holds for
  // the .IP layout and for a missing file.
  Gbk(Host("R3.XY"), "S 0 0 50\r\nE 700 600\r\n");
  EXPECT_FALSE(ConvertPointListToRP(u"\\R3.XY", TRUE, target));
  EXPECT_FALSE(std::filesystem::exists(Host("R3.RP")));
  Gbk(Host("R4.IP"), "h\r\nh\r\nh\r\nA,0,0,0,0,0,0\r\nB,1,1,0,0,0,0\r\n");
  EXPECT_FALSE(ConvertPointListToRP(u"\\R4.IP", FALSE, target));
  EXPECT_FALSE(std::filesystem::exists(Host("R4.RP")));
  EXPECT_FALSE(ConvertPointListToRP(u"\\none.IP", FALSE, target));
}

}  // namespace
