// Coordinate-list export: grids, key points, side offsets, the packed
// azimuth digits, refused intervals; and the check routine.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "RoadTestUtil.h"
#include "cartwell/RoadDesign.h"
#include "platform/testing/MessageBoxRecorder.h"

// Each call builds a fresh CRoadDesign, so RAD's result does not depend on any loaded road. A flag
// of 0 turns radians into packed degrees, and 1 turns packed degrees into radians.
struct CRoadDesignTestAccess {
  static double RAD(double value, int toRadians) { return CRoadDesign().RAD(value, toRadians); }
};

namespace {
using platform::testing::MessageBoxRecorder;
using platform::testing::TempDir;

// One exported line has seven comma-separated fields. The station (code) and the azimuth stay text
// so their exact decimal formatting can be compared.
struct Row {
  std::string name;
  double x, y, h;
  std::string code;
  int type;
  std::string azimuth;
};

struct Fixture {
  TempDir dir;
  CRoadDesign road;
  explicit Fixture(const std::string& body) {
    const std::string path = (dir / "R.TDFE").string();
    roadtest::WriteBytes(path, "CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\n" + body);
    EXPECT_EQ(road.LoadTDFEFile(CString::FromUtf8(path)), 1);
  }
  // The old output is deleted first, so a refused export cannot leave stale rows behind. Every
  // line must end in CR before its LF. A line that does not split into exactly seven fields is
  // reported and skipped instead of being parsed.
  std::vector<Row> Export(double interval, double offset, int mode, int expected = 1) {
    const std::string path = (dir / "out.dat").string();
    std::filesystem::remove(path);
    EXPECT_EQ(road.Export(CString::FromUtf8(path), interval, offset, mode), expected);
    std::vector<Row> rows;
    std::istringstream in(roadtest::ReadBytes(path));
    std::string line;
    while (std::getline(in, line)) {
      EXPECT_EQ(line.back(), '\r');
      line.pop_back();
      std::vector<std::string> f;
      std::istringstream ls(line);
      std::string field;
      while (std::getline(ls, field, ',')) f.push_back(field);
      EXPECT_EQ(f.size(), 7u) << line;
      if (f.size() != 7) continue;
      rows.push_back({f[0], std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), f[4], std::stoi(f[5]), f[6]});
    }
    return rows;
  }
};

std::vector<std::string> Codes(const std::vector<Row>& rows) {
  std::vector<std::string> c;
  for (const Row& r : rows) c.push_back(r.name + "@" + r.code);
  return c;
}

// QD marks the start (type 0) and ZD the end. Grid rows are numbered from 1 with type 2. A grid
// row falling on the end station, here 100, is written as well as ZD. An azimuth of 0 is written
// as 360.
TEST(Export, TangentAtTwentyMetres) {
  Fixture f("PT,0,0,\r\nR.,100,0,\r\n");
  const auto rows = f.Export(20, 0, 0);
  EXPECT_EQ(Codes(rows), (std::vector<std::string>{"QD@0.0000", "1@20.0000", "2@40.0000", "3@60.0000", "4@80.0000",
                                                    "5@100.0000", "ZD@100.0000"}));
  EXPECT_EQ(rows[0].type, 0);
  EXPECT_EQ(rows[1].type, 2);
  EXPECT_EQ(rows[3].azimuth, "360.0000000037");  // due north, packed
}

// Mode 0 puts grid rows on whole multiples of the interval: from 1234.5 the first is 1240. Mode 1
// steps the interval from the start station: 1254.5, 1274.5, 1294.5. The last of these equals the
// end station, and ZD is still added.
TEST(Export, GridModes) {
  Fixture f("START CHAINAGE,1234.5\r\nPT,0,0,\r\nR.,60,90,\r\n");
  EXPECT_EQ(Codes(f.Export(20, 0, 0)), (std::vector<std::string>{"QD@1234.5000", "1@1240.0000", "2@1260.0000",
                                                                  "3@1280.0000", "ZD@1294.5000"}));
  EXPECT_EQ(Codes(f.Export(20, 0, 1)), (std::vector<std::string>{"QD@1234.5000", "1@1254.5000", "2@1274.5000",
                                                                  "3@1294.5000", "ZD@1294.5000"}));
}

// Intervals below one metre, fractional intervals and negative start
// stations keep the grid of whole multiples.
TEST(Export, FractionalIntervalsAndNegativeStarts) {
  // From 10.3 the first multiple of 0.25 is 10.5 (42 × 0.25). From -15 the first multiple of 20 is
  // 0. The end station 25 falls between grid rows, so ZD follows 2@20.
  Fixture small("START CHAINAGE,10.3\r\nPT,0,0,\r\nR.,1,0,\r\n");
  EXPECT_EQ(Codes(small.Export(0.25, 0, 0)), (std::vector<std::string>{"QD@10.3000", "1@10.5000", "2@10.7500",
                                                                        "3@11.0000", "4@11.2500", "ZD@11.3000"}));
  Fixture frac("START CHAINAGE,3\r\nPT,0,0,\r\nR.,10,0,\r\n");
  EXPECT_EQ(Codes(frac.Export(2.5, 0, 0)),
            (std::vector<std::string>{"QD@3.0000", "1@5.0000", "2@7.5000", "3@10.0000", "4@12.5000", "ZD@13.0000"}));
  Fixture negative("START CHAINAGE,-15\r\nPT,0,0,\r\nR.,40,0,\r\n");
  EXPECT_EQ(Codes(negative.Export(20, 0, 0)),
            (std::vector<std::string>{"QD@-15.0000", "1@0.0000", "2@20.0000", "ZD@25.0000"}));
}

TEST(Export, RefusedIntervals) {
  Fixture f("PT,0,0,\r\nR.,10000,0,\r\n");
  for (double interval : {1e-6, 0.0, -5.0}) {
    MessageBoxRecorder boxes;
    const std::string path = (f.dir / "never.dat").string();
    EXPECT_EQ(f.road.Export(CString::FromUtf8(path), interval, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], u"间隔输入错误，请重新输入！");
  }
  EXPECT_EQ(f.road.Export(u"", 20, 0, 0), 0);
}

// Stations run: tangent to 100, arc to 150, tangent to 250, arc to 258, tangent to 400, arc to
// 440, tangent to 450. Arc key points are named ZY, QZ and YZ with a two-digit arc number, and
// grid numbering runs on across them. At an equal station the grid row comes before the key row.
// The export writes QZ-01 but neither QZ-02 nor QZ-03.
TEST(Export, ArcMidPointsAndNumbering) {
  // Arcs: 100..150 (mid 125) holds grid stations 120 and 140; 250..258 lies
  // wholly between two; 400..440 has its mid station on the grid.
  Fixture f("PT,0,0,\r\nR.,100,0,\r\nCC,50,500,\r\nR.,100,0,\r\nCC,8,-500,\r\nR.,142,0,\r\nCC,40,800,\r\nR.,10,0,\r\n");
  const std::vector<std::string> expected = {
      "QD@0.0000",      "1@20.0000",      "2@40.0000",   "3@60.0000",   "4@80.0000",      "5@100.0000",
      "ZY-01@100.0000", "6@120.0000",     "QZ-01@125.0000", "7@140.0000", "YZ-01@150.0000", "8@160.0000",
      "9@180.0000",     "10@200.0000",    "11@220.0000", "12@240.0000", "ZY-02@250.0000", "YZ-02@258.0000",
      "13@260.0000",    "14@280.0000",    "15@300.0000", "16@320.0000", "17@340.0000",    "18@360.0000",
      "19@380.0000",    "20@400.0000",    "ZY-03@400.0000", "21@420.0000", "22@440.0000",  "YZ-03@440.0000",
      "ZD@450.0000"};
  EXPECT_EQ(Codes(f.Export(20, 0, 0)), expected);
  // The key points of the alignment itself still hold every mid point.
  int mids = 0;
  // SignPoints still holds a mid point for all three arcs, even though the export left two out.
  for (const SurveyCoord& p : f.road.SignPoints) mids += p.Name.Left(2) == u"QZ";
  EXPECT_EQ(mids, 3);
}

// A negative offset of 2.5 moves every row, including those on the arc and ZD, exactly 2.5 m from
// its centre-line position. The station text stays the same.
TEST(Export, SideOffsetAppliesToEveryRow) {
  Fixture f("PT,0,0,\r\nR.,40,0,\r\nCC,31.4159265358979,100,\r\nR.,10,0,\r\n");
  const auto centre = f.Export(20, 0, 0);
  const auto side = f.Export(20, -2.5, 0);
  ASSERT_EQ(centre.size(), side.size());
  for (size_t i = 0; i < centre.size(); ++i) {
    EXPECT_NEAR(std::hypot(centre[i].x - side[i].x, centre[i].y - side[i].y), 2.5, 1e-4) << centre[i].name;
    EXPECT_EQ(centre[i].code, side[i].code);
  }
  EXPECT_EQ(side.back().name, "ZD");
}

// The packed azimuths carry the guard digits of the conversion.
TEST(Export, PackedAzimuthDigits) {
  // Packed values are degrees, minutes and seconds run together, followed by the same guard
  // digits: 30.2583333° is 30°15'30", giving 30.1530; 0.5° is 0°30', giving 0.30. An azimuth of 0
  // is written as 360.
  struct Case {
    const char* degrees;
    const char* packed;
  } cases[] = {
      {"1", "1.0000000037"}, {"30.2583333333333", "30.1530000037"}, {"0.5", "0.3000000037"},
      {"90", "90.0000000037"}, {"359.5", "359.3000000037"}, {"0", "360.0000000037"},
  };
  for (const Case& c : cases) {
    Fixture f(std::string("PT,0,0,\r\nR.,10,") + c.degrees + ",\r\n");
    const auto rows = f.Export(100, 0, 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].azimuth, c.packed) << c.degrees;
  }
}

// Unlike the export, RAD keeps the sign (-1° gives -1.0000000037) and maps 0 to 0. Unpacking
// 30.1530 gives 30.2583333336°, so the tolerance is 5e-11. A packed value of 5e-10 unpacks to
// exactly 0.
TEST(Export, PackedAngleConversionBothWays) {
  const double deg = std::numbers::pi / 180.0;
  struct Case {
    double radians;
    double packed;
  } toPacked[] = {{1 * deg, 1.0000000037}, {30.258333333333333 * deg, 30.1530000037}, {0.5 * deg, 0.3000000037},
                  {-1 * deg, -1.0000000037}, {0.0, 0.0}};
  for (const Case& c : toPacked) EXPECT_DOUBLE_EQ(CRoadDesignTestAccess::RAD(c.radians, 0), c.packed) << c.packed;
  EXPECT_NEAR(CRoadDesignTestAccess::RAD(30.1530, 1) / deg, 30.2583333336, 5e-11);
  EXPECT_NEAR(CRoadDesignTestAccess::RAD(-30.1530, 1) / deg, -30.2583333336, 5e-11);
  EXPECT_EQ(CRoadDesignTestAccess::RAD(5e-10, 1), 0.0);
}

// The road runs east from (0,0), so P1 at x 1.5, y 40 lies at station 40 with offset -1.5. The
// lines "x" and "short,1,2" produce no report line. P2, far off the road, is echoed with
// CalFailed. The report is the input path with _Validate.txt appended. The run ends with one
// message, and an unreadable input returns 0.
TEST(Export, ValidateCalculateReport) {
  Fixture f("PT,0,0,\r\nR.,100,90,\r\n");
  const std::string check = (f.dir / "check.txt").string();
  roadtest::WriteBytes(check, "P1,1.5,40,0,40.0,\r\nx\r\nP2,500,500,0,0,\r\nshort,1,2\r\n");
  MessageBoxRecorder boxes;
  ASSERT_EQ(f.road.ValidateCalculate(CString::FromUtf8(check)), 1);
  const std::string report = roadtest::ReadBytes(check + "_Validate.txt");
  std::istringstream in(report);
  std::string l1, l2, l3;
  std::getline(in, l1);
  std::getline(in, l2);
  EXPECT_FALSE(std::getline(in, l3));
  EXPECT_NE(l1.find("--CalOK--Mileage:<40.0000   -40.0000   >=    0.0000--OffsetDistance:   -1.5000,"), std::string::npos)
      << l1;
  // getline strips only the LF, so the report's CR stays at the end of l2.
  EXPECT_EQ(l2, "P2,500,500,0,0,--CalFailed,\r");
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], u"Validate Calculate Finished!");
  EXPECT_EQ(f.road.ValidateCalculate(u"/nonexistent/check.txt"), 0);
}
}  // namespace
