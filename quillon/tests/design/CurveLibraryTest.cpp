// The curve library file and its settings: round trips, the reader's line
// rules, GBK names, and the settings file checked by xmllint.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "design/CurveLibrary.h"
#include "platform/testing/Paths.h"

namespace {

// ReadBytes: the whole file as raw bytes. A missing file gives an empty string.
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// WriteBytes: writes in binary, so CR and LF reach the file unchanged.
void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Sample sets every field away from its Reset value. The angles carry full double digits, so a
// lossy save would show.
CurveData Sample(const char16_t* name) {
  CurveData c;
  c.Reset();
  c.Name = name;
  c.Type = 3;
  c.StartPoint.Name = u"起点";
  c.StartPoint.Coord = {3512345.123456, 512345.654321, 12.5};
  c.StartPoint.Code = u"K1";
  c.SecondPoint.Name = u"JD1";
  c.SecondPoint.Coord = {3512400.0, 512400.0, 0.0};
  c.Mileage = 500.0;
  c.MileageAt = 1;
  c.Radius = 300.0;
  c.SpiralLength = 60.0;
  c.TurnAngle = 40.50833333333333;
  c.TurnDirection = 1;
  c.ReferenceMode = 0;
  c.ReferenceAzimuth = 30.123456789012345;
  c.InputMode = 1;
  c.CentreSide = 1;
  return c;
}

class CurveLibraryTest : public DeviceRootTest {};

TEST_F(CurveLibraryTest, RoundTripKeepsEveryFieldAndTheAnglesExactly) {
  CCurveLibrary lib;
  lib.Curves.Add(Sample(u"弯道一"));
  CurveData line;
  line.Reset();
  line.Name = u"L";
  line.Type = 1;
  lib.Curves.Add(line);
  ASSERT_EQ(1, lib.SaveFile(u"\\CurveLibrary.SC"));

  const std::string bytes = ReadBytes(Host("CurveLibrary.SC"));
  // The first field is the name in GBK: 弯道一 is "\xcd\xe4\xb5\xc0\xd2\xbb".
  EXPECT_EQ(0u, bytes.find("\xcd\xe4\xb5\xc0\xd2\xbb,3,"));
  // Angles are written with 16 decimals, 40.5083333333333329, which is enough to read back the
  // identical double. The tests below compare them with EXPECT_EQ.
  EXPECT_NE(std::string::npos, bytes.find(",40.5083333333333329,1,0,30.1234567890123444,"));
  // The record ends with InputMode and CentreSide, a trailing comma and CR LF, and the next curve
  // follows directly.
  EXPECT_NE(std::string::npos, bytes.find(",1,1,\r\nL,1,"));

  CCurveLibrary back;
  ASSERT_EQ(1, back.ReadFile(u"\\CurveLibrary.SC"));
  ASSERT_EQ(2, back.Curves.GetSize());
  const CurveData& c = back.Curves[0];
  const CurveData s = Sample(u"弯道一");
  EXPECT_EQ(CString(u"弯道一"), c.Name);
  EXPECT_EQ(3, c.Type);
  EXPECT_EQ(CString(u"起点"), c.StartPoint.Name);
  EXPECT_DOUBLE_EQ(3512345.123456, c.StartPoint.Coord.x);
  EXPECT_EQ(CString(u"K1"), c.StartPoint.Code);
  EXPECT_EQ(s.TurnAngle, c.TurnAngle);
  EXPECT_EQ(s.ReferenceAzimuth, c.ReferenceAzimuth);
  EXPECT_EQ(1, c.InputMode);
  EXPECT_EQ(1, c.CentreSide);
  EXPECT_EQ(1, c.MileageAt);
  EXPECT_EQ(1, c.TurnDirection);
}

TEST_F(CurveLibraryTest, GbkFileMadeByIconvReads) {
  platform::testing::TempDir tmp;
  const auto utf8 = tmp / "u.txt";
  // The fields run name, type, start point (name, x, y, h, code), second point, mileage,
  // MileageAt, radius and so on, 29 in all. So the 200 is the radius.
  WriteBytes(utf8, "曲线甲,2,ZY,1,2,0,,JD,3,4,0,,100,0,200,0,30,1,0,45,,0,0,0,,0,0,0,0,\r\n");
  int status = 0;
  // iconv turns the UTF-8 text into CP936, the GBK code page the reader decodes.
  platform::testing::RunCommand("iconv -f UTF-8 -t CP936 '" + utf8.string() + "' > '" +
                                    Host("gbk.SC").string() + "'",
                                &status);
  ASSERT_EQ(0, status) << "iconv is needed";
  CCurveLibrary lib;
  ASSERT_EQ(1, lib.ReadFile(u"\\gbk.SC"));
  ASSERT_EQ(1, lib.Curves.GetSize());
  EXPECT_EQ(CString(u"曲线甲"), lib.Curves[0].Name);
  EXPECT_DOUBLE_EQ(200.0, lib.Curves[0].Radius);
}

TEST_F(CurveLibraryTest, ReaderTakesEveryLineButACutLastOne) {
  std::ostringstream text;
  // 1001 records test that the reader has no small cap on records.
  for (int i = 0; i < 1001; ++i) text << "C" << i << ",1,\r\n";
  text << "\r\n";                 // an empty line: an empty curve
  text << "Tail,2,,,,,,JD,5\r\n";
  text << "Cut,3,,,,,,JD,9";      // cut mid-line, no line break: not read
  WriteBytes(Host("many.SC"), text.str());
  CCurveLibrary lib;
  ASSERT_EQ(1, lib.ReadFile(u"\\many.SC"));
  // The 1001 records, the empty line and Tail make 1003. The cut Cut line is dropped.
  ASSERT_EQ(1003, lib.Curves.GetSize());
  EXPECT_EQ(CString(u"C1000"), lib.Curves[1000].Name);
  // The empty line still becomes a curve, with Type 0.
  EXPECT_EQ(0, lib.Curves[1001].Type);
  EXPECT_EQ(CString(u"Tail"), lib.Curves[1002].Name);
  EXPECT_EQ(2, lib.Curves[1002].Type);
  EXPECT_EQ(CString(u"JD"), lib.Curves[1002].SecondPoint.Name);
  EXPECT_DOUBLE_EQ(5.0, lib.Curves[1002].SecondPoint.Coord.x);

  // Saved again, every curve survives.
  ASSERT_EQ(1, lib.SaveFile(u"\\again.SC"));
  CCurveLibrary back;
  back.ReadFile(u"\\again.SC");
  EXPECT_EQ(1003, back.Curves.GetSize());
}

TEST_F(CurveLibraryTest, LineEndsAndAppending) {
  // LF only, CR only (no LF anywhere), and extra fields after the 29th.
  WriteBytes(Host("lf.SC"), std::string("A,1,\nB,2,") + std::string(40, ',') + "x,\n");
  WriteBytes(Host("cr.SC"), "A,1,\rB,2,\r");
  CCurveLibrary lib;
  ASSERT_EQ(1, lib.ReadFile(u"\\lf.SC"));
  // ReadFile appends to Curves, so the second file adds its two curves to the first two.
  ASSERT_EQ(1, lib.ReadFile(u"\\cr.SC"));
  ASSERT_EQ(4, lib.Curves.GetSize());
  EXPECT_EQ(CString(u"B"), lib.Curves[1].Name);
  EXPECT_EQ(CString(u"B"), lib.Curves[3].Name);
  // A missing file or a blank path returns 0 and leaves the four curves in place.
  EXPECT_EQ(0, lib.ReadFile(u"\\missing.SC"));
  EXPECT_EQ(0, lib.ReadFile(u"   "));
  EXPECT_EQ(4, lib.Curves.GetSize());

  CCurveLibrary empty;
  // An empty library saves a zero-byte file, which reads back as no curves.
  ASSERT_EQ(1, empty.SaveFile(u"\\empty.SC"));
  EXPECT_EQ(0u, std::filesystem::file_size(Host("empty.SC")));
  ASSERT_EQ(1, empty.ReadFile(u"\\empty.SC"));
  EXPECT_EQ(0, empty.Curves.GetSize());
}

TEST_F(CurveLibraryTest, BinaryFileReadsWithoutHarm) {
  std::string junk;
  // 4096 bytes with every value spread by (i·7919) & 0xff, so there are stray line ends and bytes
  // outside GBK. The reader still returns 1 and makes curves from them.
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 7919) & 0xff));
  WriteBytes(Host("junk.SC"), junk);
  CCurveLibrary lib;
  EXPECT_EQ(1, lib.ReadFile(u"\\junk.SC"));
  EXPECT_GT(lib.Curves.GetSize(), 0);
}

TEST_F(CurveLibraryTest, SettingsDefaultsSaveAndPartialFiles) {
  CCurveLibrary lib;
  // Defaults before any settings file: interval 100, type 0.
  EXPECT_DOUBLE_EQ(100.0, lib.ExportMileageInterval);
  EXPECT_EQ(0, lib.ExportMileageType);
  // No configuration folder: nothing is written at the device root.
  EXPECT_EQ(0, lib.SetExportOption({20.0, 1}));
  EXPECT_FALSE(std::filesystem::exists(Host("CurveLibrary.cfg")));

  std::filesystem::create_directories(Host("Proj/Config"));
  // The folder exists but has no settings file yet, so SetConfigPath returns 0.
  EXPECT_EQ(0, lib.SetConfigPath(u"\\Proj\\Config"));
  ASSERT_EQ(1, lib.SetExportOption({12.5, 1}));
  const std::string xml = ReadBytes(Host("Proj/Config/CurveLibrary.cfg"));
  // The interval is written with four decimals. xmllint then checks that the file is well-formed
  // XML.
  EXPECT_NE(std::string::npos, xml.find("<ExportMileageInterval>12.5000</ExportMileageInterval>"));
  int status = 0;
  platform::testing::RunCommand("xmllint --noout '" + Host("Proj/Config/CurveLibrary.cfg").string() + "'",
                                &status);
  EXPECT_EQ(0, status) << "xmllint refuses the settings file (or is missing)";

  CCurveLibrary other;
  // A second library pointed at the same folder loads both saved values.
  ASSERT_EQ(1, other.SetConfigPath(u"\\Proj\\Config"));
  EXPECT_DOUBLE_EQ(12.5, other.GetExportOption().ExportMileageInterval);
  EXPECT_EQ(1, other.GetExportOption().ExportMileageType);

  // Without Option, or with one child only, the other values stay.
  WriteBytes(Host("Proj/Config/CurveLibrary.cfg"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><CurveLibraryConfig><Ver>1.0.1.1</Ver>"
             "<Option><ExportMileageType>0</ExportMileageType></Option></CurveLibraryConfig></HEAD>");
  // A file with only ExportMileageType changes just the type. The interval keeps its earlier 12.5.
  EXPECT_EQ(1, other.LoadConfig());
  EXPECT_DOUBLE_EQ(12.5, other.ExportMileageInterval);
  EXPECT_EQ(0, other.ExportMileageType);
  WriteBytes(Host("Proj/Config/CurveLibrary.cfg"), "<HEAD><Other/></HEAD>");
  // A file without the CurveLibraryConfig element fails to load.
  EXPECT_EQ(0, other.LoadConfig());
}

}  // namespace
