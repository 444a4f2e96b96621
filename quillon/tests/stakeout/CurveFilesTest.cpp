// The curve stakeout's point files and curve line: GBK names, LF-only
// lines, no final break, lines too short or long, no line cap, the 29
// fields, and pegs on an arc against the circle's own geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "design/CurveDesign.h"
#include "platform/CodePage.h"
#include "platform/testing/Paths.h"
#include "stakeout/CurvePointFile.h"

namespace {

using platform::testing::TempDir;

CString PathOf(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string Gbk(const char16_t* text) { return platform::ToMultiByte(text, 936); }

TEST(CurvePointFile, ReadsGbkLinesWithAnyBreaksAndSkipsWhatHoldsNoPoint) {
  TempDir dir;
  const std::string longName(300, 'N');
  WriteBytes(dir.path() / "a.dat",
             Gbk(u"桩一, 1.5,2.25,3,编码\r\n") +       // CR LF, name trimmed
                 "a,b\n"                              // 3 fields: skipped
                 "abcd\n"                             // 4 characters: skipped
                 "p2,4,5,6\n" +                       // no code, LF only
                 longName + ",7,8,9," + longName + "\r" +  // CR only, beyond 200 bytes
                 "last,1,2,3");                        // no final break
  std::vector<SurveyCoord> points{SurveyCoord{u"old", {}, u""}};
  ASSERT_TRUE(ReadCurvePointFile(PathOf(dir.path() / "a.dat"), points));
  ASSERT_EQ(4u, points.size());
  EXPECT_EQ(CString(u"桩一"), points[0].Name);
  EXPECT_DOUBLE_EQ(1.5, points[0].Coord.x);
  EXPECT_DOUBLE_EQ(2.25, points[0].Coord.y);
  EXPECT_EQ(CString(u"编码"), points[0].Code);
  EXPECT_EQ(CString(u"p2"), points[1].Name);
  EXPECT_TRUE(points[1].Code.IsEmpty());
  EXPECT_EQ(300, points[2].Name.GetLength());
  EXPECT_EQ(300, points[2].Code.GetLength());
  EXPECT_EQ(CString(u"last"), points[3].Name);
  // A tail of 5 characters or fewer after the last break is no line.
  WriteBytes(dir.path() / "b.dat", "p,1,2,3\nq,1,2");
  ASSERT_TRUE(ReadCurvePointFile(PathOf(dir.path() / "b.dat"), points));
  EXPECT_EQ(1u, points.size());
}

TEST(CurvePointFile, MissingEmptyAndPointlessFiles) {
  TempDir dir;
  std::vector<SurveyCoord> points{SurveyCoord{u"keep", {}, u""}};
  EXPECT_FALSE(ReadCurvePointFile(u"  ", points));
  EXPECT_FALSE(ReadCurvePointFile(PathOf(dir.path() / "none.dat"), points));
  EXPECT_EQ(1u, points.size());  // unreadable: the list stays
  WriteBytes(dir.path() / "empty.dat", "x\n\n,,\n");
  EXPECT_FALSE(ReadCurvePointFile(PathOf(dir.path() / "empty.dat"), points));
  EXPECT_TRUE(points.empty());  // readable without points: the list is emptied
  EXPECT_FALSE(WriteCurvePointFile(u"", points));
}

TEST(CurvePointFile, WritesTheFormatAndRoundTripsWithoutALineCap) {
  TempDir dir;
  std::vector<SurveyCoord> points;
  for (int i = 0; i < 150000; ++i) points.push_back(SurveyCoord{u"点", xyhCoord{3.4e6 + i, 5e5 - i, 0.5}, u"1234.5000"});
  points[7].Name = CString(std::u16string(150, u'名'));
  const std::filesystem::path file = dir.path() / "many.dat";
  ASSERT_TRUE(WriteCurvePointFile(PathOf(file), points));
  std::ifstream in(file, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(Gbk(u"点,3400000.000000,500000.000000,0.500000,1234.5000\r"), first);
  std::vector<SurveyCoord> back;
  ASSERT_TRUE(ReadCurvePointFile(PathOf(file), back));
  ASSERT_EQ(points.size(), back.size());
  EXPECT_EQ(points[7].Name, back[7].Name);
  EXPECT_DOUBLE_EQ(3.4e6 + 149999, back.back().Coord.x);
  EXPECT_EQ(CString(u"1234.5000"), back.back().Code);
}

CurveData Circle() {
  CurveData c;
  c.Reset();
  c.Name = u"圆";
  c.Type = 2;
  c.InputMode = 1;
  c.CentreSide = 1;
  c.StartPoint = SurveyCoord{u"A", xyhCoord{0, 0, 0}, u"a"};
  c.SecondPoint = SurveyCoord{u"B", xyhCoord{0, 40, 0}, u"b"};
  c.Radius = 20;
  c.TurnAngle = 270;
  c.TurnDirection = 1;
  c.ReferenceMode = 0;
  c.ReferenceAzimuth = 0;
  c.ReferencePoint = SurveyCoord{u"R", xyhCoord{1, 2, 3}, u"r"};
  c.Mileage = 1000;
  return c;
}

TEST(CurveParameter, TwentyNineFieldsRoundTrip) {
  CCurveDesign design;
  ASSERT_TRUE(design.SetCurveData(Circle()));
  const CurveData c = design.GetCurveData();
  const CString line = FormatCurveParameter(c);
  int commas = 0;
  for (int i = 0; i < line.GetLength(); ++i) commas += line[i] == u',';
  EXPECT_EQ(29, commas);
  EXPECT_EQ(CString(u"1,1,\r\n"), line.Right(6));
  const CurveData back = ParseCurveParameter(line);
  EXPECT_EQ(line, FormatCurveParameter(back));
  EXPECT_EQ(CString(u"r"), back.ReferencePoint.Code);
  EXPECT_DOUBLE_EQ(3, back.ReferencePoint.Coord.h);
  // Only the text before the first break counts.
  EXPECT_EQ(line, FormatCurveParameter(ParseCurveParameter(line + u"junk,9,9")));
}

// Pegs on a right-hand arc of radius 20 starting north from (0, 0) at
// mileage 1000: centre (0, 20), a peg at mileage m lies at the swept angle
// t = (m - 1000) / 20 as (20 sin t, 20 - 20 cos t).
TEST(CurveParameter, PegsOnTheArcLieOnItsCircle) {
  CCurveDesign design;
  ASSERT_TRUE(design.SetCurveData(Circle()));
  for (double m : {1000.0, 1010.0, 1000 + 10 * 3.141592653589793, 1050.0, 1000 + 30 * 3.141592653589793}) {
    xyhCoord p{};
    ASSERT_TRUE(design.GetCoordinate(m, p)) << m;
    const double t = (m - 1000) / 20;
    EXPECT_NEAR(20 * std::sin(t), p.x, 1e-6) << m;
    EXPECT_NEAR(20 - 20 * std::cos(t), p.y, 1e-6) << m;
  }
  xyhCoord p{};
  EXPECT_FALSE(design.GetCoordinate(1000 + 30 * 3.141592653589793 + 0.001, p));
}

}  // namespace
