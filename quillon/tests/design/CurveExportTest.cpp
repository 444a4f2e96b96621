// The curve coordinate list: per-type order, numbering, round stations, the
// refused intervals, read back with Python's csv module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "design/CurveDesign.h"
#include "platform/testing/Paths.h"

namespace {

// One coordinate-list row: name, x, y, height and station, in the file's column order.
struct Row {
  std::string name;
  double x, y, h, station;
};

// Rows as Python's csv module reads them.
std::vector<Row> ReadWithCsv(const std::filesystem::path& file) {
  // Python opens the file as GBK, asserts exactly five fields per row and prints them
  // space-separated for the >> parse below. A bad row makes Python exit nonzero, and the EXPECT
  // reports it.
  const std::string cmd =
      "python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1], encoding='gbk', newline='')):\n"
      "  assert len(r) == 5, r\n  print(r[0], r[1], r[2], r[3], r[4])\" '" +
      file.string() + "'";
  int status = 0;
  const std::string out = platform::testing::RunCommand(cmd, &status);
  EXPECT_EQ(0, status) << "python3 is needed: " << out;
  std::vector<Row> rows;
  std::istringstream in(out);
  Row r;
  while (in >> r.name >> r.x >> r.y >> r.h >> r.station) rows.push_back(r);
  return rows;
}

// Numbered: the stations of rows whose name starts with a digit, which are the interval points, in
// file order.
std::vector<double> Numbered(const std::vector<Row>& rows) {
  std::vector<double> s;
  for (const Row& r : rows)
    if (!r.name.empty() && std::isdigit(static_cast<unsigned char>(r.name[0]))) s.push_back(r.station);
  return s;
}

// Line100 runs 100 m along x from P1 at the Reset start. The test below shows its 500 is the start
// station, ending at 600.
CurveData Line100() {
  CurveData c;
  c.Reset();
  c.Type = 1;
  c.StartPoint.Name = u"P1";
  c.SecondPoint.Name = u"P2";
  c.SecondPoint.Coord = {100, 0, 0};
  c.Mileage = 500;
  return c;
}

// Spiral is the transition worked in CurveDesignTest, so ZH = 360.6370, HY = 420.6370 and HZ =
// 630.0765.
CurveData Spiral() {
  CurveData c;
  c.Reset();
  c.Type = 3;
  c.SecondPoint.Coord = {1000, 2000, 0};
  c.Radius = 300;
  c.SpiralLength = 60;
  c.TurnAngle = 40;
  c.TurnDirection = 1;
  c.ReferenceAzimuth = 30;
  c.Mileage = 500;
  c.MileageAt = 1;
  return c;
}

class CurveExportTest : public DeviceRootTest {};

TEST_F(CurveExportTest, StraightLineFromTheStartAndAtRoundStations) {
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Line100()));
  // With type 0 and interval 20 the points are counted from the start: 520, 540, 560 and 580. At
  // 600 the end point P2 stands instead of a numbered point.
  ASSERT_EQ(1, d.Export(u"\\a.dat", 20, 0));
  std::vector<Row> rows = ReadWithCsv(Host("a.dat"));
  ASSERT_EQ(6u, rows.size());
  EXPECT_EQ("P1", rows[0].name);
  EXPECT_EQ("1", rows[1].name);
  EXPECT_EQ("4", rows[4].name);
  EXPECT_EQ("P2", rows[5].name);
  EXPECT_EQ((std::vector<double>{520, 540, 560, 580}), Numbered(rows));
  EXPECT_DOUBLE_EQ(600.0, rows[5].station);
  EXPECT_DOUBLE_EQ(0.0, rows[2].h);

  // With type 1 the points fall on multiples of 30 inside 500 to 600: 510, 540 and 570.
  ASSERT_EQ(1, d.Export(u"\\b.dat", 30, 1));
  EXPECT_EQ((std::vector<double>{510, 540, 570}), Numbered(ReadWithCsv(Host("b.dat"))));

  std::ifstream raw(Host("a.dat"), std::ios::binary);
  std::string first;
  std::getline(raw, first);
  // Rows are comma-separated with four decimals for x, y and station and three for height. They
  // end in CR LF, and getline leaves the CR.
  EXPECT_EQ("P1,0.0000,0.0000,0.000,500.0000\r", first);
}

TEST_F(CurveExportTest, TransitionOrderAndStationsOnMainPoints) {
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Spiral()));
  // The JD row comes first, carrying its own station 500.
  ASSERT_EQ(1, d.Export(u"\\s.dat", 20, 0));
  std::vector<Row> rows = ReadWithCsv(Host("s.dat"));
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ("JD", rows[0].name);
  EXPECT_NEAR(1000.0, rows[0].x, 1e-4);
  EXPECT_NEAR(2000.0, rows[0].y, 1e-4);
  EXPECT_DOUBLE_EQ(500.0, rows[0].station);
  EXPECT_EQ("ZH", rows[1].name);
  std::vector<std::string> names;
  for (const Row& r : rows) names.push_back(r.name);
  // The station on HY comes right after the HY line.
  auto hy = std::find(names.begin(), names.end(), "HY");
  ASSERT_NE(names.end(), hy);
  // Stepping 20 from ZH gives 380.637, 400.637, then 420.637, which is HY. So point 3 follows the
  // HY row.
  EXPECT_EQ("3", *(hy + 1));
  EXPECT_NEAR(420.6370, rows[hy - names.begin() + 1].station, 1e-4);
  EXPECT_EQ("HZ", names.back());
  const std::vector<double> s = Numbered(rows);
  // 380.637 + 20k for k = 0 to 12 makes 13 points, the last 620.637, just short of HZ.
  ASSERT_EQ(13u, s.size());
  EXPECT_NEAR(380.6370, s.front(), 1e-4);
  EXPECT_NEAR(620.6370, s.back(), 1e-4);
  // Numbered points and main points come from one computation.
  xyhCoord p;
  ASSERT_EQ(1, d.GetCoordinate(s[2], p));
  const Row& r3 = rows[hy - names.begin() + 1];
  EXPECT_NEAR(p.x, r3.x, 1e-4);

  // At a round interval of 100, the points between 360.637 and 630.077 are 400, 500 and 600.
  ASSERT_EQ(1, d.Export(u"\\r.dat", 100, 1));
  EXPECT_EQ((std::vector<double>{400, 500, 600}), Numbered(ReadWithCsv(Host("r.dat"))));
}

TEST_F(CurveExportTest, CircleOrder) {
  CurveData c;
  c.Reset();
  c.Type = 2;
  c.SecondPoint.Coord = {100, 0, 0};
  c.Radius = 100;
  c.TurnAngle = 90;
  c.TurnDirection = 1;
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(c));
  // The interval is L/2 of the R 100, 90° circle, so the single numbered point sits at QZ. The
  // next point would land on YZ, the end.
  ASSERT_EQ(1, d.Export(u"\\c.dat", 78.53981633974483, 0));
  std::vector<Row> rows = ReadWithCsv(Host("c.dat"));
  std::vector<std::string> names;
  for (const Row& r : rows) names.push_back(r.name);
  EXPECT_EQ((std::vector<std::string>{"JD", "ZY", "QZ", "1", "YZ"}), names);
  EXPECT_NEAR(100.0, rows[0].x, 1e-4);
  EXPECT_NEAR(0.0, rows[0].y, 1e-4);
  // With station 0 at the start, JD's station is the tangent length 100.
  EXPECT_NEAR(100.0, rows[0].station, 1e-4);
}

TEST_F(CurveExportTest, RoundStationsInFloatingPoint) {
  CurveData c = Line100();
  c.StartPoint.Coord = {0, 0, 0};
  c.SecondPoint.Coord = {0, 40, 0};
  c.Mileage = 1234.5;
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(c));
  // The line runs from 1234.5 to 1274.5, and multiples of 12.5 inside it are 1237.5, 1250 and
  // 1262.5. The exact matches show no drift builds up.
  ASSERT_EQ(1, d.Export(u"\\r.dat", 12.5, 1));
  EXPECT_EQ((std::vector<double>{1237.5, 1250.0, 1262.5}), Numbered(ReadWithCsv(Host("r.dat"))));
  c.Mileage = 0.0;
  c.SecondPoint.Coord = {0, 3, 0};
  ASSERT_EQ(1, d.SetCurveData(c));
  // From 0 to 3 at 0.5 the ends 0 and 3 are not numbered, leaving 0.5 to 2.5.
  ASSERT_EQ(1, d.Export(u"\\h.dat", 0.5, 1));
  EXPECT_EQ((std::vector<double>{0.5, 1.0, 1.5, 2.0, 2.5}), Numbered(ReadWithCsv(Host("h.dat"))));
}

TEST_F(CurveExportTest, RefusedIntervalsLeaveNoFile) {
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Line100()));
  // An interval of 0.00005 or a negative interval is refused.
  EXPECT_EQ(0, d.Export(u"\\z.dat", 0.00005, 0));
  EXPECT_EQ(0, d.Export(u"\\n.dat", -10, 1));
  // 100 m at 1e-4 m would be a million rows.
  EXPECT_EQ(0, d.Export(u"\\m.dat", 1e-4, 0));
  // A refused export must leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(Host("z.dat")));
  EXPECT_FALSE(std::filesystem::exists(Host("n.dat")));
  EXPECT_FALSE(std::filesystem::exists(Host("m.dat")));
  // A folder that does not exist makes the export fail with 0.
  EXPECT_EQ(0, d.Export(u"\\no\\such\\folder\\x.dat", 10, 0));
}

// Round stations so far out that a metre is lost in their rounding cannot
// be told apart: refused, as a mistyped station.
TEST_F(CurveExportTest, RoundStationsLostInRoundingAreRefused) {
  CCurveDesign d;
  CurveData far = Line100();
  // Doubles near 1e20 are 16384 apart, so 1 m steps there cannot be represented.
  far.Mileage = 1e20;
  ASSERT_EQ(1, d.SetCurveData(far));
  EXPECT_EQ(0, d.Export(u"\\far.dat", 1, 1));
  EXPECT_FALSE(std::filesystem::exists(Host("far.dat")));
}

}  // namespace
