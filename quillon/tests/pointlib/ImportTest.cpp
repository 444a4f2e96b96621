// The library's importers: text point lists in the fixed and user-defined
// layouts, another survey data file and a localisation control file, read
// back with the sqlite3 shell and held against ogrinfo, GeoConvert and
// cs2cs; bad input refused or skipped without half an import.

#include <fstream>
#include <sstream>

#include "PointLibFixture.h"
#include "coordsys/CoordinateLibrary.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"

namespace {

using pltest::Numbers;

// Calls CCoordinateLibrary's importers directly and reads the Point table back through Sql,
// holding the numbers against GeoConvert, ogrinfo and pltest::GridOf. ImportText writes the bytes
// to points.txt, sets layout, angle format and separator on the shared library_ and imports as
// POINTTYPE_CONTROL, so calls within one test add to the same library. DataFileImportTest builds a
// second data file through CPointManage with one point per type and one marked deleted, for
// ImportDataFile. ImportControlFile makes a local and a geodetic row from each control-file line.
class ImportTest : public pltest::PointLibFrame {
 protected:
  ImportTest() : PointLibFrame("pl_import") {}

  // A text import of these bytes in a layout; the library is kept.
  BOOL ImportText(const std::string& bytes, int format, const char16_t* define = u"", int angleFormat = 0,
                  const char16_t* separator = u",") {
    // Each call rewrites points.txt, so only the latest bytes are imported.
    const CString path = Write("points.txt", bytes);
    library_.ImportParameter.FileFormat = format;
    library_.ImportParameter.DefineFormat = define;
    library_.ImportParameter.AngleFormat = angleFormat;
    library_.ImportParameter.ListSeparator = separator;
    // The library's own ImportTypes filter is passed through unchanged.
    return library_.ImportFile(path, library_.ImportTypes, POINTTYPE_CONTROL);
  }
  // Counts every row of Point, whatever its DeleteSign.
  int Rows() { return std::atoi(Sql("SELECT count(*) FROM Point").c_str()); }

  CCoordinateLibrary library_;
};

TEST_F(ImportTest, LayoutOneLineEndingInACommaGivesAPlanePointWithItsCode) {
  // Layout 1 reads name, x, y, h and code; the trailing comma does not stop the import.
  ASSERT_TRUE(ImportText("P1,100.0,200.0,10.0,TREE,\r\n", 1));
  EXPECT_EQ(Sql("SELECT NAME,CODE,North,East,Height,CoordinateType,PointType,DeleteSign FROM Point"),
            "P1|TREE|100.0|200.0|10.0|0|2|0\n");
  ASSERT_EQ(library_.ImportedPoints.GetSize(), 1);
  EXPECT_NE(library_.ImportedPoints[0].Latitude, 0.0);  // the geodetic side is computed
}

TEST_F(ImportTest, LayoutThreeReadsPackedLatitudesAsGeoConvertDoes) {
  // Packed input: 30.3000 is 30°30' = 30.5; 114.1236 is 114°12'36" = 114.21; 31.0730 is 31°07'30";
  // 113.59599 is 113°59'59.9".
  ASSERT_TRUE(ImportText("N1,30.3000,114.1236,12.5,\nN2,31.0730,113.59599,0,\n", 3));
  const std::vector<double> lat = Numbers(Sql("SELECT Latitude,Longitude FROM Point ORDER BY ID"));
  ASSERT_EQ(lat.size(), 4u);
  EXPECT_NEAR(lat[0], 30.5, 1e-12);
  ASSERT_TRUE(platform::testing::HaveProgram("GeoConvert")) << "GeographicLib's GeoConvert is missing";
  // The same four angles in GeoConvert's own notation, printed back as decimal degrees with 9
  // digits.
  const std::vector<double> peer = Numbers(platform::testing::RunCommand(
      "printf \"30d30 114d12.6\\n31d07'30\\\"  113d59'59.9\\\"\\n\" | GeoConvert -g -p 9"));
  ASSERT_EQ(peer.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(lat[i], peer[i], 1e-9) << i;
  // The plane side comes from the geodetic one.
  double n = 0, e = 0;
  // lat[0] and lat[1] are the first point's latitude and longitude; GridOf gives its expected
  // north and east.
  pltest::GridOf(lat[0], lat[1], n, e);
  const std::vector<double> grid = Numbers(Sql("SELECT North,East,CoordinateType FROM Point ORDER BY ID LIMIT 1"));
  EXPECT_NEAR(grid[0], n, 1e-3);
  EXPECT_NEAR(grid[1], e, 1e-3);
  // CoordinateType 1 marks the point as geodetic.
  EXPECT_EQ(grid[2], 1);
}

TEST_F(ImportTest, UserLayoutEndingInGeodeticFieldsGivesGeodeticPoints) {
  // Pieces 0 to 6 carry both plane and geodetic fields; the geodetic ones come last and win, so
  // north and east are the grid of 30.5, 114.5, not 1 and 2.
  ASSERT_TRUE(ImportText("U1,1,2,3,30.3000,114.3000,50\n", 0, u"0,1,2,3,4,5,6,"));
  const std::vector<double> row = Numbers(Sql("SELECT North,East,Height,CoordinateType FROM Point"));
  ASSERT_EQ(row.size(), 4u);
  double n = 0, e = 0;
  pltest::GridOf(30.5, 114.5, n, e);
  EXPECT_NEAR(row[0], n, 1e-3);
  EXPECT_NEAR(row[1], e, 1e-3);
  EXPECT_EQ(row[3], 1);
}

TEST_F(ImportTest, UserLayoutDropsPiecesOutOfRangeAndEmpty) {
  // ' 9' and -1 are out of range and the empty piece is dropped, while '1 ' is trimmed, leaving 0,
  // 1, 2.
  const CArray<int, int> f = CCoordinateLibrary::LayoutFields(0, u"0, 9,-1,,1 ,2,");
  ASSERT_EQ(f.GetSize(), 3);
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1], 1);
  EXPECT_EQ(f[2], 2);
  // At most 21 pieces are looked at.
  CString many;
  for (int i = 0; i < 21; ++i) many += u",";
  // 21 empty pieces use up the pieces looked at, so the 22nd, 1, is never read.
  EXPECT_EQ(CCoordinateLibrary::LayoutFields(0, many + u"1,").GetSize(), 0);
  // Format 7 with no pieces yields an empty list.
  EXPECT_EQ(CCoordinateLibrary::LayoutFields(7, u"").GetSize(), 0);
}

TEST_F(ImportTest, LastLineWithoutEndIsTakenOnlyBeyondTenCharacters) {
  struct Case {
    const char* text;
    int rows;
  } cases[] = {
      {"A1,1,2,3\nB1,1,2,345", 1},   // last line of 10 characters
      {"A1,1,2,3\nB1,1,2,3456", 2},  // of 11
      {"A1,1,2,3\nB1,1,2,34\n", 2},  // ended lines count from 5 characters
      {"A1,1,2,3\rB1,1,2,34\r", 2},  // carriage returns alone end lines too
  };
  // Worked cases: an unended last line of 10 characters is dropped and one of 11 kept, while an
  // ended 'B1,1,2,34' of 9 characters counts.
  for (const Case& c : cases) {
    // Clearing the table gives each case its own count.
    Sql("DELETE FROM Point");
    ASSERT_TRUE(ImportText(c.text, 1)) << c.text;
    EXPECT_EQ(Rows(), c.rows) << c.text;
  }
}

TEST_F(ImportTest, EachLineStandsAloneAndLinesWithoutSeparatorAreSkipped) {
  // B1 has only a north, so east and height are 0 and its code empty; the line without the
  // separator gives no row.
  ASSERT_TRUE(ImportText("NAME,X,Y,H,CODE\nA1,10,20,30,C1\nB1,5.5\nno separator here\n", 1));
  // The header line has separators and becomes a point, as a user sees it.
  EXPECT_EQ(Sql("SELECT NAME,North,East,Height,CODE FROM Point ORDER BY ID"),
            "NAME|0.0|0.0|0.0|CODE\nA1|10.0|20.0|30.0|C1\nB1|5.5|0.0|0.0|\n");
}

TEST_F(ImportTest, EmptySeparatorRefusesTheImport) {
  // With an empty ListSeparator, ImportFile returns FALSE and writes no row.
  EXPECT_FALSE(ImportText("A1,1,2,3\n", 1, u"", 0, u""));
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ImportTest, FixedLayoutsAgreeWithOgrinfo) {
  ASSERT_TRUE(platform::testing::HaveProgram("ogrinfo")) << "GDAL's ogrinfo is missing";
  const std::string text =
      "Q1,3380001.125,512001.25,11.5,30.51,114.12,5.5,CA,1\n"
      "Q2,3380002.5,512002.75,12.25,30.52,114.13,6.5,CB,2\n";
  // Layout 2 stores its first number as East and the second as North; layout 5 ends with geodetic
  // fields, read in angle format 3 as decimal degrees.
  for (int format : {1, 2, 5}) {
    Sql("DELETE FROM Point");
    ASSERT_TRUE(ImportText(text, format, u"", format == 5 ? 3 : 0));
    const std::filesystem::path csv = Host("points.csv");
    // ogrinfo picks its CSV driver from the .csv name, so the imported text is copied under it.
    std::filesystem::copy_file(Host("points.txt"), csv, std::filesystem::copy_options::overwrite_existing);
    // Read without a header row, each of the 9 fields per line is a String; grep keeps those value
    // lines.
    const std::string ogr =
        platform::testing::RunCommand("ogrinfo -q -oo HEADERS=NO -ro '" + csv.string() + "' points | grep ' (String) = '");
    std::vector<std::string> fields;
    std::istringstream in(ogr);
    // Keeps what follows '= ' on each line, the field's text.
    for (std::string line; std::getline(in, line);) fields.push_back(line.substr(line.find("= ") + 2));
    ASSERT_EQ(fields.size(), 18u);
    // Layout 5 ends with the geodetic fields, so those are the ones kept.
    const std::string rows = format == 5 ? Sql("SELECT NAME,Latitude,Longitude,Altitude FROM Point ORDER BY ID")
                                         : Sql("SELECT NAME,North,East,Height FROM Point ORDER BY ID");
    const std::vector<double> v = Numbers(rows);
    ASSERT_EQ(v.size(), 6u) << format;
    for (int r = 0; r < 2; ++r) {
      // Row r's fields start at r*9; first is 1 for the plane layouts and 4, the latitude, for
      // layout 5.
      const int f = r * 9;
      const int first = format == 5 ? 4 : 1;
      const double a = std::stod(fields[f + first + (format == 2 ? 1 : 0)]);
      const double b = std::stod(fields[f + first + (format == 2 ? 0 : 1)]);
      EXPECT_NEAR(v[r * 3 + 0], a, 1e-9) << format;
      EXPECT_NEAR(v[r * 3 + 1], b, 1e-9) << format;
      EXPECT_NEAR(v[r * 3 + 2], std::stod(fields[f + first + 2]), 1e-6) << format;
      EXPECT_NE(rows.find(fields[f] + "|"), std::string::npos) << format;
    }
    // Layout 5 takes the code from field 7; the plane layouts from field 4, so there 30.51 and
    // 30.52 are stored as codes.
    if (format == 5) EXPECT_EQ(Sql("SELECT CODE FROM Point ORDER BY ID"), fields[7] + "\n" + fields[16] + "\n");
    else EXPECT_EQ(Sql("SELECT CODE FROM Point ORDER BY ID"), fields[4] + "\n" + fields[13] + "\n");
  }
}

TEST_F(ImportTest, GarbageAndHugeInputsAreSkippedWithoutHalfAnImport) {
  // Explicit lengths keep the NUL bytes in the string.
  std::string garbage("A1,1,2,3\n", 9);
  // This line still holds separators, so it becomes the second row despite its bytes.
  garbage += std::string("\0\0\xff\xff,\xff\x81\x20,1,2\n", 13);  // NUL, 0xFF, invalid GBK
  // Four bytes without a line end fall short of the eleven characters an unended line needs, so
  // they add no row.
  garbage += "\x81\x81\x81\x81";                                  // cut mid-character, no line end
  EXPECT_TRUE(ImportText(garbage, 1));
  EXPECT_EQ(Rows(), 2);

  Sql("DELETE FROM Point");
  // A 50 MiB line of digits with no separator is skipped, while the lines around it are imported.
  std::string huge(50u << 20, '7');
  huge = "H1,1,2,3\n" + huge + "\nH2,4,5,6\n";
  EXPECT_TRUE(ImportText(huge, 1));
  EXPECT_EQ(Sql("SELECT NAME FROM Point ORDER BY ID"), "H1\nH2\n");
}

TEST_F(ImportTest, AtMostOneHundredThousandLinesAreTaken) {
  std::string text;
  // About 24 bytes per line, so building 200000 lines does not reallocate.
  text.reserve(200000 * 24);
  char line[64];
  for (int i = 0; i < 200000; ++i) {
    std::snprintf(line, sizeof line, "P%d,%d.5,%d.25,1\n", i, 3380000 + i, 500000 + i);
    text += line;
  }
  ASSERT_TRUE(ImportText(text, 1));
  // Only the first 100000 lines are taken, so the last name is P99999.
  EXPECT_EQ(Rows(), 100000);
  EXPECT_EQ(Sql("SELECT NAME FROM Point ORDER BY ID DESC LIMIT 1"), "P99999\n");
  EXPECT_EQ(library_.ImportedPoints.GetSize(), 100000);
}

TEST_F(ImportTest, SecondImportListsOnlyItsOwnPoints) {
  ASSERT_TRUE(ImportText("A1,1,2,3\nA2,1,2,3\n", 1));
  ASSERT_TRUE(ImportText("B1,1,2,3\n", 1));
  // ImportedPoints holds just the latest import, while Points keeps all three.
  ASSERT_EQ(library_.ImportedPoints.GetSize(), 1);
  EXPECT_EQ(library_.ImportedPoints[0].NAME, u"B1");
  EXPECT_EQ(library_.Points.GetSize(), 3);
}

// A second data file with points of each type, one of them deleted.
class DataFileImportTest : public ImportTest {
 protected:
  // Writes a second data file with T0 to T6 of types 0 to 6, each geodetic with latitude 30+type
  // and north 100+type, plus one point marked deleted.
  void MakeOther(const std::string& name) {
    CPointManage other;
    ASSERT_TRUE(other.Create(Device(name), nullptr));
    for (int type = 0; type <= 6; ++type) {
      PointData p;
      p.NAME.Format(u"T%d", type);
      p.CODE = u"c";
      p.PointType = type;
      p.CoordinateType = 1;
      p.Latitude = 30 + type;
      p.Longitude = 114;
      p.North = 100 + type;
      p.GPSID.Format(u"GPS%d", type);
      ASSERT_TRUE(other.AddPoint(p));
    }
    PointData gone;
    gone.NAME = u"gone";
    gone.DeleteSign = 1;
    ASSERT_TRUE(other.AddPoint(gone));
    other.Close();
  }
};

TEST_F(DataFileImportTest, TakesTheChosenTypesAsTheGivenTypeWithNewIds) {
  MakeOther("other.pd");
  PointData first;
  first.NAME = u"existing";
  ASSERT_TRUE(library_.AddPoint(first));
  // The filter picks types 1 and 2 only; their points come in as POINTTYPE_ASSISTANT.
  CoordinateLibrary_TypeFilter types{0, 1, 1, 0, 0, 0, 0};
  ASSERT_TRUE(library_.ImportDataFile(Device("other.pd"), types, POINTTYPE_ASSISTANT));
  // New IDs follow the existing row; GPSID, coordinates and coordinate type come from the other
  // file.
  EXPECT_EQ(Sql("SELECT ID,NAME,PointType,CoordinateType,GPSID,Latitude,North FROM Point ORDER BY ID"),
            "1|existing|3|0||0.0|0.0\n2|T1|0|1|GPS1|31.0|101.0\n3|T2|0|1|GPS2|32.0|102.0\n");
  EXPECT_EQ(library_.ImportedPoints.GetSize(), 2);
}

TEST_F(DataFileImportTest, NamesAndContentsItRefuses) {
  MakeOther("other.pd");
  // Refused in turn: a data file under another extension, a name without one, text under a .PD
  // name, a file cut to 1500 bytes and a file that does not exist.
  std::filesystem::copy_file(Host("other.pd"), Host("other.db"));
  Write("text.PD", "T1,1,2,3\n");
  std::ifstream in(Host("other.pd"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Write("cut.GD", bytes.substr(0, 1500));
  for (const char* name : {"other.db", "pd", "text.PD", "cut.GD", "missing.PD"})
    EXPECT_FALSE(library_.ImportDataFile(Device(name), library_.ImportTypes, 2)) << name;
  // None of the five adds a row.
  EXPECT_EQ(Rows(), 0);
}

// Rows whose latitude or longitude is no angle (beyond 90 or 360 degrees,
// or infinite) or whose other numbers are not finite are skipped; the rest
// come in. The data file keeps no NaN (sqlite stores it as NULL).
TEST_F(DataFileImportTest, RowsThatCannotBePointsAreSkipped) {
  MakeOther("odd.pd");
  // 9e999 overflows to infinity in sqlite; -90 and -360 are limits that are still accepted.
  Sql(Host("odd.pd"),
      "UPDATE Point SET Latitude=9e999 WHERE NAME='T0';"
      "UPDATE Point SET Longitude=-9e999 WHERE NAME='T1';"
      "UPDATE Point SET Latitude=90.5 WHERE NAME='T2';"
      "UPDATE Point SET Longitude=400 WHERE NAME='T3';"
      "UPDATE Point SET North=9e999 WHERE NAME='T4';"
      "UPDATE Point SET Altitude=-9e999 WHERE NAME='T5';"
      "UPDATE Point SET Latitude=-90, Longitude=-360 WHERE NAME='T6';");
  ASSERT_TRUE(library_.ImportDataFile(Device("odd.pd"), CoordinateLibrary_TypeFilter{1, 1, 1, 1, 1, 1, 1}, 2));
  // Only T6 is left: T0 to T5 are skipped, and the point marked deleted is not imported either,
  // though every type is chosen.
  EXPECT_EQ(Sql("SELECT NAME,Latitude,Longitude FROM Point"), "T6|-90.0|-360.0\n");
  ASSERT_EQ(library_.ImportedPoints.GetSize(), 1);
}

TEST_F(DataFileImportTest, NewerDataFileIsRefusedWithItsMessage) {
  MakeOther("newer.GD");
  // The Version row is replaced by one newer than the library accepts.
  Sql(Host("newer.GD"), "DELETE FROM Version; INSERT INTO Version(Database_Ver) VALUES('29991231');");
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_FALSE(library_.ImportDataFile(Device("newer.GD"), library_.ImportTypes, 2));
  // One message is shown and no row is written.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ImportTest, ControlFilePairsGiveALocalAndAGeodeticPointEach) {
  // K3 has too few fields and is skipped, so two lines give four rows.
  const CString path = Write("pairs.COT",
                             "K1,3380000.000,500000.000,10.000,30.3000,114.0000,20.000,0.0123,0.0046,Y,N,\r\n"
                             "K2,3381000.000,501000.000,11.000,30.3030,114.0030,21.000,0,0,N,Y,\r\n"
                             "K3,1,2\r\n");
  ASSERT_TRUE(library_.ImportControlFile(path, library_.ImportTypes, POINTTYPE_CONTROL));
  // K1's flags Y,N and offsets 0.0123, 0.0046 become COT_1_0_0.012_0.005, the offsets rounded to 3
  // decimals.
  EXPECT_EQ(Sql("SELECT NAME,CoordinateType,PointType,CODE FROM Point ORDER BY ID"),
            "K1|0|2|COT_1_0_0.012_0.005\nK1|1|2|COT_1_0_0.012_0.005\n"
            "K2|0|2|COT_0_1_0.000_0.000\nK2|1|2|COT_0_1_0.000_0.000\n");
  // ID 2 is K1's geodetic row: packed 30.3000 is 30.5, altitude 20 is kept, and north and east are
  // derived from 30.5, 114.0 rather than taken from the file.
  const std::vector<double> g = Numbers(Sql("SELECT Latitude,Altitude,North,East FROM Point WHERE ID=2"));
  ASSERT_EQ(g.size(), 4u);
  EXPECT_NEAR(g[0], 30.5, 1e-12);
  EXPECT_NEAR(g[1], 20.0, 1e-9);
  double n = 0, e = 0;
  pltest::GridOf(30.5, 114.0, n, e);
  EXPECT_NEAR(g[2], n, 1e-3);
  EXPECT_NEAR(g[3], e, 1e-3);
  EXPECT_EQ(library_.ImportedPoints.GetSize(), 4);
}

TEST_F(ImportTest, ControlFileThatCannotBeReadIsRefused) {
  // A control file that does not exist is refused.
  EXPECT_FALSE(library_.ImportControlFile(Device("none.CP"), library_.ImportTypes, 2));
  library_.ImportParameter.FileFormat = COORDINATELIBRARY_FORMAT_CONTROLFILE;
  // Through ImportFile with the control-file format, a path of spaces is refused too.
  EXPECT_FALSE(library_.ImportFile(u"   ", library_.ImportTypes, 2));
  EXPECT_EQ(Rows(), 0);
}

}  // namespace
