// The line-element road file ".LE" and the element road file written beside
// it, reloaded and computed by the road geometry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cartwell/RoadDesign_Element.h"
#include "common/DeviceRootFixture.h"
#include "cartwell/RoadDesign.h"
#include "design/LineElementFile.h"
#include "design/RoadLibrary.h"

namespace {

std::string LineElementFileReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Road_LineElement Start(double x, double y, double mileage, double azimuth, double length) {
  Road_LineElement e;
  e.Type = 1;
  e.Point.Coord.x = x;
  e.Point.Coord.y = y;
  e.Mileage = mileage;
  e.Azimuth = azimuth;
  e.Length = length;
  e.StartRadius = e.EndRadius = -1;
  e.Direction = -1;
  return e;
}

Road_LineElement Element(int type, int direction, double r0, double r1, double length) {
  Road_LineElement e;
  e.Type = type;
  e.Direction = direction;
  e.StartRadius = r0;
  e.EndRadius = r1;
  e.Length = length;
  return e;
}

struct Piece {
  int type;
  double length, radius;
};

std::vector<Piece> Pieces(const CString& rePath) {
  CRoadDesign_Element design;
  EXPECT_EQ(1, design.LibraryFile_Read(rePath));
  std::vector<Piece> out;
  for (const Road_Element& e : design.Elements) out.push_back({e.Type, e.Length, e.Radius});
  return out;
}

class LineElementFileTest : public DeviceRootTest {};

// Writes a one-element straight road, checks the exact bytes, reads the file back, then computes
// the element road written beside it.
TEST_F(LineElementFileTest, StraightRoadFilesAndComputesAsDescribed) {
  CLineElementFile road;
  road.RoadName = u"R1";
  road.StartMileage = 1000;
  road.Elements.Add(Start(0, 0, 1000, 90.0, 100));
  Road_LineElement line = Element(2, -1, -1, -1, 100);
  line.Azimuth = 90.0;  // the entry dialog's first element carries the start values
  road.Elements.Add(line);
  ASSERT_TRUE(road.Write(u"\\R1.LE"));
  // Each field ends with a comma and each record with CR LF. The mileage has three decimals,
  // coordinates and lengths four, and the azimuth eight. The line record holds no azimuth or
  // mileage field.
  EXPECT_EQ(
      "ROADNAME:R1,\r\nMILEAGE :1000.000,\r\n"
      "POINTELEMENT :1,0.0000,0.0000,0.0000,1000.0000,100.0000,90.00000000,\r\n"
      "LINEELEMENT :2,-1,-1.0000,-1.0000,100.0000,\r\n",
      LineElementFileReadBytes(Host("R1.LE")));

  CLineElementFile back;
  ASSERT_TRUE(back.Read(u"\\R1.LE"));
  EXPECT_EQ(CString(u"R1"), back.RoadName);
  EXPECT_DOUBLE_EQ(1000.0, back.StartMileage);
  ASSERT_EQ(2, back.Elements.GetSize());
  // The 90 set on this element before writing is not in the file, so it comes back as 0. Its
  // mileage comes back as the start mileage, 1000.
  EXPECT_DOUBLE_EQ(0.0, back.Elements[1].Azimuth);
  EXPECT_DOUBLE_EQ(1000.0, back.Elements[1].Mileage);

  CRoadDesign_Element design;
  ASSERT_EQ(1, design.LibraryFile_Read(u"\\R1.RE"));
  // Four elements: the start point, a zero-length line that carries the 90° start azimuth, the 100
  // m line, and a zero-length closing line.
  ASSERT_EQ(4, design.Elements.GetSize());
  const int types[] = {1, 2, 2, 2};
  const double lengths[] = {0, 0, 100, 0}, azimuths[] = {0, 90, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(types[i], design.Elements[i].Type) << i;
    EXPECT_DOUBLE_EQ(lengths[i], design.Elements[i].Length) << i;
    EXPECT_DOUBLE_EQ(azimuths[i], design.Elements[i].Azimuth) << i;
  }
  EXPECT_DOUBLE_EQ(1000.0, design.StartMileage);
  ASSERT_EQ(1, design.REToTDFE(u"\\R1.LE.TDFE"));
  // The 100 m of elements computes to 100.0002. The missing-station test shows the same 0.0002
  // excess for a road whose elements all have zero length.
  EXPECT_NEAR(100.0002, design.TotalLength, 1e-9);
}

TEST_F(LineElementFileTest, SpiralsTakeTheirRadiiFromShortNeighbours) {
  CLineElementFile road;
  road.RoadName = u"S";
  road.Elements.Add(Start(10, 20, 0, 45.3, 50));
  road.Elements.Add(Element(2, -1, -1, -1, 50));
  road.Elements.Add(Element(4, 1, -1, 500, 60));
  road.Elements.Add(Element(4, 1, 500, 900, 40));
  road.Elements.Add(Element(3, 0, -300, -300, 20));
  ASSERT_TRUE(road.Write(u"\\S.LE"));
  // A left curve (direction 0) keeps its negative radii in the file text.
  EXPECT_NE(std::string::npos, LineElementFileReadBytes(Host("S.LE")).find("LINEELEMENT :3,0,-300.0000,-300.0000,20.0000,\r\n"));
  ASSERT_TRUE(road.Read(u"\\S.LE"));
  // After the start point and the zero-length start line, the 50 m straight is followed by another
  // zero-length line. Each spiral keeps its start radius and is flanked by 1e-5 m arcs at its end
  // radii: the -1→500 spiral is followed by an arc at 500, and the 500→900 spiral has an arc at
  // 500 before it and one at 900 after it. Then comes the -300 curve, and a zero-length line
  // closes the road.
  const std::vector<Piece> expected = {{1, 0, 0},   {2, 0, 0},       {2, 50, 0},      {2, 0, 0},   {4, 60, -1},
                                       {3, 1e-5, 500}, {3, 1e-5, 500}, {4, 40, 500},   {3, 1e-5, 900}, {3, 20, -300},
                                       {2, 0, 0}};
  const std::vector<Piece> got = Pieces(u"\\S.RE");
  ASSERT_EQ(expected.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(expected[i].type, got[i].type) << i;
    EXPECT_NEAR(expected[i].length, got[i].length, 1e-9) << i;
    EXPECT_NEAR(expected[i].radius, got[i].radius, 1e-9) << i;
  }
  // The start azimuth 45°30' reaches the element road in decimal degrees.
  CRoadDesign_Element design;
  ASSERT_EQ(1, design.LibraryFile_Read(u"\\S.RE"));
  EXPECT_NEAR(45.5, design.Elements[1].Azimuth, 1e-9);
}

TEST_F(LineElementFileTest, ReaderTakesAnyLineEndAndEveryLine) {
  std::string body;
  body += "ROADNAME:T,\n";
  // A line too short to be a record; it is skipped without failing the read.
  body += "short\n";
  // Both this misspelt key and the point record carry 12.5, so the StartMileage check holds
  // whichever one the reader takes.
  body += "MELIAGE :12.5,\n";
  body += "POINTELEMENT :1,1,2,3,12.5,10,90,\n";
  // These 1200 identical records, plus the start and the curve, make the 1202 elements expected.
  for (int i = 0; i < 1200; ++i) body += "LINEELEMENT :2,-1,-1,-1,1,\n";
  body += "LINEELEMENT :3,1,250,250,5,\n";
  body += "LINEELEMENT :2,-1,-1,-1,7";  // cut off before its line break: not read
  // The same body is read once with LF line ends and once with CR LF.
  for (const char* eol : {"\n", "\r\n"}) {
    std::string text = body;
    if (std::string(eol) == "\r\n") {
      text.clear();
      for (char c : body) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::ofstream(Host("T.LE"), std::ios::binary) << text;
    CLineElementFile road;
    ASSERT_TRUE(road.Read(u"\\T.LE"));
    EXPECT_DOUBLE_EQ(12.5, road.StartMileage);
    ASSERT_EQ(1202, road.Elements.GetSize());
    EXPECT_EQ(3, road.Elements[1201].Type);
    EXPECT_DOUBLE_EQ(250.0, road.Elements[1201].EndRadius);
    // The curve record has no coordinates, so its Point y of 2 is the start record's y (fields
    // 1,2,3 are x, y, h).
    EXPECT_DOUBLE_EQ(2.0, road.Elements[1201].Point.Coord.y);
  }
}

TEST_F(LineElementFileTest, MissingStationLineTakesTheStartRecords) {
  // No mileage line at all: StartMileage is taken from the point record's 321.5.
  std::ofstream(Host("M.LE"), std::ios::binary) << "ROADNAME:M,\r\nPOINTELEMENT :1,0,0,0,321.5,10,90,\r\n";
  CLineElementFile road;
  ASSERT_TRUE(road.Read(u"\\M.LE"));
  EXPECT_DOUBLE_EQ(321.5, road.StartMileage);
  CRoadDesign_Element design;
  ASSERT_EQ(1, design.LibraryFile_Read(u"\\M.RE"));
  EXPECT_DOUBLE_EQ(321.5, design.StartMileage);
  // Only the start record left: point, start line and closing line.
  ASSERT_EQ(3, design.Elements.GetSize());
  ASSERT_EQ(1, design.REToTDFE(u"\\M.LE.TDFE"));
  EXPECT_NEAR(0.0002, design.TotalLength, 1e-9);
}

TEST_F(LineElementFileTest, FailuresAreReported) {
  CLineElementFile road;
  road.Elements.Add(Start(0, 0, 0, 90, 10));
  // Comma, either slash, ".." and a line break each make Write refuse the name.
  for (const char16_t* bad : {u"a,b", u"a\\b", u"a/b", u"..", u"a\r\nb"}) {
    road.RoadName = bad;
    EXPECT_FALSE(road.Write(u"\\Bad.LE")) << CString(bad).str().size();
  }
  // A refused name leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(Host("Bad.LE")));
  road.RoadName = u"Ok";
  // A folder that does not exist makes Write fail, as does a blank path.
  EXPECT_FALSE(road.Write(u"\\no such folder\\Ok.LE"));
  EXPECT_FALSE(road.Write(u"  "));
  CLineElementFile missing;
  missing.RoadName = u"kept";
  EXPECT_FALSE(missing.Read(u"\\nothing.LE"));
  // A failed Read leaves the object's fields as they were.
  EXPECT_EQ(CString(u"kept"), missing.RoadName);
  // The element road path swaps the .LE extension for .RE and keeps the folder.
  EXPECT_EQ(CString(u"\\D\\ROUTE.RE"), CLineElementFile::ElementPath(u"\\D\\ROUTE.LE"));
}

// An empty CString from ComputeLineElementRoad means success. On success it fills the library item
// with path, trimmed name and computed length, and writes the .LE.TDFE file.
TEST_F(LineElementFileTest, ComputeReportsFailedWritesAndBuilds) {
  std::filesystem::create_directories(Host("Data"));
  CLineElementFile road;
  // The padded name is trimmed: the item gets "R1" and the path \Data\R1.LE.
  road.RoadName = u" R1 ";
  road.StartMileage = 1000;
  road.Elements.Add(Start(0, 0, 1000, 90.0, 100));
  road.Elements.Add(Element(2, -1, -1, -1, 100));
  RoadLibraryItem item;
  item.Name = u"old";
  CRoadDesign_Element design;
  CRoadDesign alignment;
  EXPECT_EQ(CString(), ComputeLineElementRoad(road, u"\\Data", item, design, alignment));
  EXPECT_EQ(CString(u"\\Data\\R1.LE"), item.FilePath);
  EXPECT_EQ(CString(u"R1"), item.Name);
  EXPECT_NEAR(100.0002, item.Length, 1e-9);
  EXPECT_TRUE(std::filesystem::exists(Host("Data/R1.LE.TDFE")));

  // The ".LE" cannot be written: reported, and the edits stay.
  std::filesystem::create_directories(Host("Data/R2.LE"));
  road.RoadName = u"R2";
  road.Elements.Add(Element(3, 1, 200, 200, 30));
  road.Elements.Add(Element(2, -1, -1, -1, 10));
  const RoadLibraryItem before = item;
  EXPECT_EQ(CString(u"线路文件保存失败！"), ComputeLineElementRoad(road, u"\\Data", item, design, alignment));
  // A failed save leaves the road's elements, including the added curve, in place.
  EXPECT_EQ(4, road.Elements.GetSize());
  EXPECT_EQ(3, road.Elements[2].Type);
  EXPECT_EQ(before.FilePath, item.FilePath);

  // A curve of radius 0 cannot be built: reported, the entry keeps its values.
  road.RoadName = u"R1";
  // The radius-0 curve passes writing but fails the build.
  road.Elements[2] = Element(3, 1, 0, 0, 30);
  EXPECT_EQ(CString(u"线路计算错误，请检查！"), ComputeLineElementRoad(road, u"\\Data", item, design, alignment));
  // A failed build leaves the item's length from the last success.
  EXPECT_NEAR(100.0002, item.Length, 1e-9);

  road.RoadName = u"a,b";
  EXPECT_EQ(CString(u"名称含有非法字符，请重新输入！"), ComputeLineElementRoad(road, u"\\Data", item, design, alignment));
  road.RoadName = u"  ";
  // A blank name gets the empty-name message rather than the invalid-character one.
  EXPECT_EQ(CString(u"线名不能为空，请重新输入！"), ComputeLineElementRoad(road, u"\\Data", item, design, alignment));
}

}  // namespace
