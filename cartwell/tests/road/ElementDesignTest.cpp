// Element-method design: the ".RE" file, the computed file it writes and the
// alignment built straight from the design.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "RoadTestUtil.h"
#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_Element.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {
using platform::testing::MessageBoxRecorder;
using platform::testing::TempDir;

// Sets only the four fields the tests vary. Every other member keeps the value of a
// default-constructed Road_Element.
Road_Element Make(int type, double length = 0, double azimuth = 0, double radius = 0) {
  Road_Element e;
  e.Type = type;
  e.Length = length;
  e.Azimuth = azimuth;
  e.Radius = radius;
  return e;
}

// Type 1 is the element that carries the start point. The computed file turns its coordinates into
// the PT line, with y written before x.
Road_Element Start(double x, double y) {
  Road_Element e = Make(1);
  e.Point.Name = u"起点";
  e.Point.Coord.x = x;
  e.Point.Coord.y = y;
  return e;
}

CString ElementDesignPath(const TempDir& dir, const char* name) { return CString::FromUtf8((dir / name).string()); }

// Splits on '\n' and strips one trailing '\r' from each line, so expected lines are written
// without CRLF. A last line with no line break is still kept, and a final line break adds no empty
// entry.
std::vector<std::string> ElementDesignLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// The worked examples of the element method, as one table: design elements
// and the line each one becomes in the computed file.
TEST(ElementDesign, ComputedFileLines) {
  TempDir dir;
  CRoadDesign_Element design;
  design.RoadName = u"元素法";
  design.StartMileage = 1234.56789;
  // As the expected lines show, type 2 becomes an R. line (length, azimuth), type 4 a CL line and
  // type 3 a CC line (length, signed radius). Type 7 writes no line and its length of 9 is left
  // out of TotalLength.
  const Road_Element elements[] = {Start(1000, 2000), Make(2, 100, 45), Make(4, 60), Make(3, 50, 0, -300),
                                   Make(4, 60),       Make(3, 80, 0, 500), Make(4, 40), Make(2, 0, 0),
                                   Make(2, -5, 10),   Make(4, 30),         Make(7, 9), Make(2, 20, 90)};
  for (const Road_Element& e : elements) design.Elements.Add(e);
  ASSERT_EQ(design.REToTDFE(ElementDesignPath(dir, "E.RE.TDFE")), 1);
  // Six header lines come first. The start station is written to four decimals, so 1234.56789
  // becomes 1234.5679, and the road name is converted with ToAnsi.
  const std::vector<std::string> expected = {
      "CURVE FILE(RE) Ver1.0", "METRES", "DEGREES", "START CHAINAGE,1234.5679", "HORIZ", "RN," + CString(u"元素法").ToAnsi(),
      "PT,2000.000000,1000.000000,",
      "R.,100.000000,45.0000000000,",
      "CL,60.000000,134.164079,",  // before a curve: the following curve's radius, sqrt(60*300)
      "CC,50.000000,-300.000000,",
      "CL,60.000000,173.205081,",  // between -300 and 500: the following curve, sqrt(60*500)
      "CC,80.000000,500.000000,",
      "CL,40.000000,141.421356,",  // after the last curve: the previous one
      "R.,0.000100,0.0000000000,",  // zero length is written as 0.0001
      "R.,0.000100,10.0000000000,",  // so is a negative one
      "CL,30.000000,0.000000,",     // no curve beside it
      "R.,20.000000,90.0000000000,"};
  EXPECT_EQ(ElementDesignLines(roadtest::ReadBytes((dir / "E.RE.TDFE").string())), expected);
  // The zero-length and negative straights each count as 0.0001 here, just as the file writes
  // them.
  EXPECT_NEAR(design.TotalLength, 100 + 60 + 50 + 60 + 80 + 40 + 0.0001 + 0.0001 + 30 + 20, 1e-9);
}

// With no type 1 element, no PT line is written: the six header lines plus one R. line give seven
// lines. An empty path makes REToTDFE return 0.
TEST(ElementDesign, WithoutStartPointStillWritten) {
  TempDir dir;
  CRoadDesign_Element design;
  design.Elements.Add(Make(2, 10, 0));
  ASSERT_EQ(design.REToTDFE(ElementDesignPath(dir, "X.TDFE")), 1);
  const auto lines = ElementDesignLines(roadtest::ReadBytes((dir / "X.TDFE").string()));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6], "R.,10.000000,0.0000000000,");
  EXPECT_EQ(design.REToTDFE(u""), 0);
}

TEST(ElementDesign, RoadFileRoundTrip) {
  TempDir dir;
  CRoadDesign_Element design;
  design.RoadName = u"测试路";
  design.StartMileage = 1234.56789;
  Road_Element s = Start(1000.1234567, 2000.7654321);
  s.Point.Code = u"桩";
  s.Point.Coord.h = 3.5;
  design.Elements.Add(s);
  design.Elements.Add(Make(2, 123.4567891, 33.123456789012345));
  design.Elements.Add(Make(3, 50, 0, -299.9999999));
  design.Elements.Add(Make(7, 1, 2, 3));
  const CString path = ElementDesignPath(dir, "ROAD.RE");
  ASSERT_EQ(design.LibraryFile_Save(path), 1);
  const auto lines = ElementDesignLines(roadtest::ReadBytes((dir / "ROAD.RE").string()));
  // One name line, one mileage line and one line for each of the four elements. The type 7 element
  // is saved even though the computed file skips it.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "MILEAGE :1234.568,");
  EXPECT_EQ(lines[3], "ELEMENT :2,,0.000000,0.000000,0.000000,,33.123456789012,123.456789,0.000000,0.000000,");

  CRoadDesign_Element back;
  ASSERT_EQ(back.LibraryFile_Read(path), 1);
  EXPECT_EQ(back.RoadName, u"测试路");
  EXPECT_DOUBLE_EQ(back.StartMileage, 1234.568);
  ASSERT_EQ(back.Elements.GetSize(), 4);
  EXPECT_EQ(back.Elements[0].Point.Name, u"起点");
  EXPECT_EQ(back.Elements[0].Point.Code, u"桩");
  EXPECT_DOUBLE_EQ(back.Elements[0].Point.Coord.x, 1000.123457);
  EXPECT_DOUBLE_EQ(back.Elements[1].Azimuth, 33.123456789012);
  EXPECT_DOUBLE_EQ(back.Elements[2].Radius, -300.0);
  EXPECT_EQ(back.Elements[3].Type, 7);
}

// The reader takes its start station from the key spelled MELIAGE. The line "short" and the
// CROSSPT line add no element. All 1100 full ELEMENT lines are read, and so is one with missing
// fields, whose mileage stays 0. The last record has no line break and is dropped, so 1101
// elements remain.
TEST(ElementDesign, ReaderRules) {
  TempDir dir;
  std::string body = "ROADNAME:n,\r\nMELIAGE :250.5,\r\nshort\r\nCROSSPT :A,1,2,\r\n";
  for (int i = 0; i < 1100; ++i) body += "ELEMENT :2,,0,0,0,,90,1,0,0,\r\n";
  body += "ELEMENT :3,,0,0,0,,0,10,-50\r\n";  // fields missing
  body += "ELEMENT :2,,0,0,0,,45,5";  // cut off before its line break: not read
  roadtest::WriteBytes((dir / "M.RE").string(), body);
  CRoadDesign_Element design;
  ASSERT_EQ(design.LibraryFile_Read(ElementDesignPath(dir, "M.RE")), 1);
  EXPECT_EQ(design.StartMileage, 250.5);
  ASSERT_EQ(design.Elements.GetSize(), 1101);
  EXPECT_EQ(design.Elements[1100].Radius, -50);
  EXPECT_EQ(design.Elements[1100].Mileage, 0);
  // Saving writes the key as MILEAGE with three decimals, whatever spelling was read.
  ASSERT_EQ(design.LibraryFile_Save(ElementDesignPath(dir, "M2.RE")), 1);
  EXPECT_EQ(ElementDesignLines(roadtest::ReadBytes((dir / "M2.RE").string()))[1], "MILEAGE :250.500,");
}

// A comma or line break inside a name would split a record, so both writers return 0 for such a
// road name. A point code with a line break is refused by LibraryFile_Save.
TEST(ElementDesign, NamesThatWouldSplitTheRecordAreRefused) {
  TempDir dir;
  CRoadDesign_Element design;
  design.RoadName = u"a,b";
  EXPECT_EQ(design.LibraryFile_Save(ElementDesignPath(dir, "N.RE")), 0);
  EXPECT_EQ(design.REToTDFE(ElementDesignPath(dir, "N.TDFE")), 0);
  design.RoadName = u"ok";
  Road_Element e = Start(0, 0);
  e.Point.Code = u"x\ny";
  design.Elements.Add(e);
  EXPECT_EQ(design.LibraryFile_Save(ElementDesignPath(dir, "N.RE")), 0);
}

// The alignment built in memory and the one read back from the computed file
// agree (no zero-length lines here, which the file holds as 0.0001 m).
TEST(ElementDesign, LoadRoadDataMatchesTheComputedFile) {
  // LoadRoadData builds the alignment straight from the elements. The version read back from the
  // computed file must give the same key point names, and coordinates within 1e-6, since the file
  // keeps six decimals. The lengths add up as 120 + 50 + 80 + 50 + 100 + 60 + 40 = 500.
  TempDir dir;
  CRoadDesign_Element design;
  design.RoadName = u"同";
  design.StartMileage = 500;
  for (const Road_Element& e : {Start(3000, 4000), Make(2, 120, 70), Make(4, 50), Make(3, 80, 0, 250), Make(4, 50),
                                Make(2, 100, 0), Make(3, 60, 0, -400), Make(2, 40, 0)})
    design.Elements.Add(e);
  CRoadDesign memory, file;
  ASSERT_EQ(memory.LoadRoadData(&design), 1);
  ASSERT_EQ(design.REToTDFE(ElementDesignPath(dir, "L.TDFE")), 1);
  ASSERT_EQ(file.LoadTDFEFile(ElementDesignPath(dir, "L.TDFE")), 1);
  EXPECT_EQ(memory.RoadName, u"同");
  ASSERT_EQ(memory.SignPoints.GetSize(), file.SignPoints.GetSize());
  for (INT_PTR i = 0; i < memory.SignPoints.GetSize(); ++i) {
    EXPECT_EQ(memory.SignPoints[i].Name, file.SignPoints[i].Name);
    EXPECT_NEAR(memory.SignPoints[i].Coord.x, file.SignPoints[i].Coord.x, 1e-6);
    EXPECT_NEAR(memory.SignPoints[i].Coord.y, file.SignPoints[i].Coord.y, 1e-6);
  }
  EXPECT_NEAR(design.TotalLength, 500.0, 1e-9);
  // The recorder is created before both refused calls but catches one message only. The null
  // design is refused without a box, while the two-element design produces the box. After the
  // refusal, IsLoad reports 0 even though an earlier load succeeded.
  MessageBoxRecorder boxes;
  EXPECT_EQ(memory.LoadRoadData(nullptr), 0);
  CRoadDesign_Element tiny;
  tiny.Elements.Add(Start(0, 0));
  tiny.Elements.Add(Make(9));
  EXPECT_EQ(memory.LoadRoadData(&tiny), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], u"道路元素不能少于2个!");
  EXPECT_EQ(memory.IsLoad(), 0);
}

// Until SetConfigPath names a folder, SetOption writes nothing and Config_Save returns 0. Once it
// does, the options land in RoadDesign_Element.cfg in that folder. A second object pointed at the
// same folder reads them back.
TEST(ElementDesign, SettingsFile) {
  TempDir dir;
  const CString folder = CString::FromUtf8(dir.path().string());
  CRoadDesign_Element design;
  Road_Calculate_Option o;
  o.CalculateMode = 1;
  o.Interval = 0.5;
  design.SetOption(o);  // no folder yet: nothing is written
  EXPECT_EQ(design.Config_Save(), 0);
  design.SetConfigPath(folder);
  design.SetOption(o);
  // xmllint parses the settings file on its own, checking that it is well-formed XML with the
  // HEAD/RoadDesign_Element/Option/Interval path. The interval is written with at least four
  // decimals.
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint (libxml2-utils) is needed";
  int status = -1;
  const std::string out = platform::testing::RunCommand(
      "xmllint --xpath 'string(/HEAD/RoadDesign_Element/Option/Interval)' '" + (dir / "RoadDesign_Element.cfg").string() + "'",
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.substr(0, 6), "0.5000");
  CRoadDesign_Element other;
  ASSERT_EQ(other.SetConfigPath(folder), 1);
  EXPECT_EQ(other.GetOption().Interval, 0.5);
  EXPECT_EQ(other.GetOption().CalculateMode, 1);
}
}  // namespace
