// The loaded alignment: the ".TDFE" reader, chaining, key points, station
// and offset queries in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "RoadTestUtil.h"
#include "cartwell/RoadDesign.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {
constexpr double kPi = std::numbers::pi;
using platform::testing::MessageBoxRecorder;
using platform::testing::TempDir;

// Every loaded file starts with these three header lines; each test appends its own element lines
// after them, each ending in \r\n.
const std::string kHead = "CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\n";

// Writes a body into a fresh temporary folder and loads it. dir is declared before road, so the
// folder exists before the load. When reuse is given, that object loads the file and the fixture's
// own road stays untouched. This lets one CRoadDesign see several files in a row.
struct Loaded {
  TempDir dir;
  CRoadDesign road;
  int result = 0;
  explicit Loaded(const std::string& body, CRoadDesign* reuse = nullptr) {
    const std::string path = (dir / "ROUTE.RP.TDFE").string();
    roadtest::WriteBytes(path, body);
    // result keeps LoadTDFEFile's return: 1 when the alignment was built, 0 when it was refused.
    result = (reuse ? *reuse : road).LoadTDFEFile(CString::FromUtf8(path));
  }
};

// Collects the key point names in array order. The vector is empty when GetSignPointArray returns
// null, as it does after a load that failed before building anything.
std::vector<std::string> Names(CRoadDesign& road) {
  std::vector<std::string> names;
  auto* pts = road.GetSignPointArray();
  if (pts)
    for (const SurveyCoord& p : *pts) names.push_back(p.Name.ToUtf8());
  return names;
}

TEST(RoadDesign, TwoElementsGiveStartAndEnd) {
  Loaded f(kHead + "START CHAINAGE,1000.0000\r\nHORIZ\r\nRN,r\r\nPT,2000.000000,1000.000000,\r\nR.,100.000000,90.00000000,\r\n");
  ASSERT_EQ(f.result, 1);
  EXPECT_EQ(Names(f.road), (std::vector<std::string>{"QD", "ZD"}));
  // Index 1 is the end point: an alignment of a start point and one tangent gets only QD and ZD.
  const SurveyCoord& zd = f.road.SignPoints[1];
  // The PT line gives y first, then x, so the start is x 1000, y 2000. A 90 degree azimuth moves
  // along y: 2000 + 100 = 2100.
  EXPECT_NEAR(zd.Coord.x, 1000.0, 1e-9);
  EXPECT_NEAR(zd.Coord.y, 2100.0, 1e-9);
  // The end point's code is its station as text with four decimals: start chainage 1000 + length
  // 100.
  EXPECT_EQ(zd.Code, u"1100.0000");
  double a, b, c, d;
  // For this tangent, which runs only along y, c and d come back as its start and end y.
  ASSERT_EQ(f.road.GetRange(a, b, c, d, 0), 1);
  EXPECT_NEAR(c, 2000.0, 1e-9);
  EXPECT_NEAR(d, 2100.0, 1e-9);
}

TEST(RoadDesign, KeyPointNames) {
  // A tangent, spiral, arc, spiral and tangent: each spiral end and the arc middle get a key
  // point, and all carry the curve number 01.
  Loaded spiral(kHead + "PT,0,0,\r\nR.,100,0,\r\nCL,40,0,\r\nCC,60,300,\r\nCL,40,0,\r\nR.,100,0,\r\n");
  ASSERT_EQ(spiral.result, 1);
  EXPECT_EQ(Names(spiral.road),
            (std::vector<std::string>{"QD", "ZH-01", "HY-01", "QZ-01", "YH-01", "HZ-01", "ZD"}));
  // Arcs without spirals get ZY/QZ/YZ points, numbered per curve; the sign of the radius does not
  // change the names.
  Loaded simple(kHead + "PT,0,0,\r\nR.,100,0,\r\nCC,60,-300,\r\nR.,100,0,\r\nCC,50,200,\r\nR.,10,0,\r\n");
  ASSERT_EQ(simple.result, 1);
  EXPECT_EQ(Names(simple.road), (std::vector<std::string>{"QD", "ZY-01", "QZ-01", "YZ-01", "ZY-02", "QZ-02",
                                                          "YZ-02", "ZD"}));
  // QZ-01 is the middle of the first arc: no START CHAINAGE line means chaining starts at 0, so
  // 100 + 60 / 2 = 130.
  EXPECT_EQ(simple.road.SignPoints[2].Code, u"130.0000");
}

TEST(RoadDesign, ChineseNameAndCutLastLine) {
  // The name goes into the file in ANSI bytes; RoadName must read it back as the same text.
  const std::string gbkName = CString(u"测试道路").ToAnsi();
  // The last line has no line break: it was cut off and is not read.
  Loaded f(kHead + "RN," + gbkName + "\r\nPT,0,0,\r\nR.,100,0,\r\nR.,50,90,\r\nR.,70,0,");
  ASSERT_EQ(f.result, 1);
  EXPECT_EQ(f.road.RoadName, u"测试道路");
  // Three elements: PT and the two tangents whose lines end in a break.
  EXPECT_EQ(f.road.Elements.GetSize(), 3);
  // 100 + 50 = 150; the uncut 70 m tangent would have made it 220.
  EXPECT_NEAR(f.road.Elements[2].EndMileage, 150.0, 1e-9);
  // Without it too few elements are left.
  MessageBoxRecorder boxes;
  Loaded g(kHead + "PT,0,0,\r\nR.,100,0,");
  EXPECT_EQ(g.result, 0);
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"道路元素不能少于2个!")});
}

TEST(RoadDesign, MoreThanAThousandLinesAreRead) {
  std::string body = kHead + "PT,0,0,\r\n";
  for (int i = 0; i < 1500; ++i) body += "R.,1,0,\r\n";
  Loaded f(body);
  ASSERT_EQ(f.result, 1);
  EXPECT_EQ(f.road.Elements.GetSize(), 1501);
  EXPECT_NEAR(f.road.Elements[1500].EndMileage, 1500.0, 1e-9);
}

TEST(RoadDesign, IgnoredLinesAndDroppedElements) {
  // Lower-case rn and pt lines and blank lines are skipped. The arc and the spiral with length 0
  // are dropped, leaving PT and two tangents. Two tangents meeting with no curve between them get
  // a JD point.
  Loaded f(kHead + "\r\nrn,x\r\npt,5,5,\r\nPT,0,0,\r\n\r\nR.,100,0,\r\nCC,0,300,\r\nCL,0,5,\r\nR.,50,90,\r\n");
  ASSERT_EQ(f.result, 1);
  EXPECT_EQ(f.road.RoadName, u"");
  EXPECT_EQ(f.road.Elements.GetSize(), 3);
  EXPECT_EQ(Names(f.road), (std::vector<std::string>{"QD", "JD-01", "ZD"}));
}

TEST(RoadDesign, TooFewElementsShowTheMessage) {
  MessageBoxRecorder boxes;
  // The arc with length 0 is dropped, so only the start point is left. The load shows one warning
  // box and leaves the object unloaded.
  Loaded f(kHead + "PT,0,0,\r\nCC,0,300,\r\n");
  EXPECT_EQ(f.result, 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], u"道路元素不能少于2个!");
  EXPECT_EQ(boxes.Shown()[0].caption, u"Warning");
  EXPECT_EQ(boxes.Shown()[0].type, MB_ICONEXCLAMATION);
  EXPECT_EQ(f.road.IsLoad(), 0);
}

TEST(RoadDesign, MissingFileLeavesTheObject) {
  CRoadDesign road;
  // A file that cannot be opened returns 0 before any sign point array exists.
  EXPECT_EQ(road.LoadTDFEFile(u"/nonexistent/road.TDFE"), 0);
  EXPECT_EQ(road.GetSignPointArray(), nullptr);
}

TEST(RoadDesign, FailedComputations) {
  MessageBoxRecorder boxes;
  // A spiral between two tangents, a spiral last, an arc without radius,
  // elements before the start point.
  for (const char* body : {"PT,0,0,\r\nR.,100,0,\r\nCL,50,0,\r\nR.,100,0,\r\n", "PT,0,0,\r\nR.,100,0,\r\nCC,50,300,\r\nCL,50,0,\r\n",
                           "PT,0,0,\r\nR.,100,0,\r\nCC,50,0.0000005,\r\n", "R.,100,0,\r\nPT,0,0,\r\n"}) {
    // Each body is read but fails while the geometry is chained, so the load returns 0 with
    // nothing shown and IsLoad stays 0.
    Loaded f(kHead + body);
    EXPECT_EQ(f.result, 0) << body;
    EXPECT_EQ(f.road.IsLoad(), 0);
  }
  EXPECT_TRUE(boxes.Texts().empty());  // the callers show their own message
}

TEST(RoadDesign, StartChainageKeptFromTheLastLoadUntilUnload) {
  CRoadDesign road;
  // Both later loads go into the same object.
  Loaded first(kHead + "START CHAINAGE,250\r\nPT,0,0,\r\nR.,10,0,\r\n", &road);
  ASSERT_EQ(first.result, 1);
  Loaded second(kHead + "PT,0,0,\r\nR.,10,0,\r\n", &road);
  ASSERT_EQ(second.result, 1);
  // Elements[0] is the start point, so Elements[1] is the first tangent. Its 250 comes from the
  // first file, because the second file has no START CHAINAGE line.
  EXPECT_EQ(road.Elements[1].StartMileage, 250.0);
  road.UnLoad();
  Loaded third(kHead + "PT,0,0,\r\nR.,10,0,\r\n", &road);
  // After UnLoad, a file without a START CHAINAGE line chains from 0 again.
  EXPECT_EQ(road.Elements[1].StartMileage, 0.0);
}

TEST(RoadDesign, TangentAzimuthZeroRules) {
  // The first tangent with azimuth 0 runs north; a later one continues.
  Loaded f(kHead + "PT,0,0,\r\nR.,100,0,\r\nCC,50,100,\r\nR.,100,0,\r\n");
  ASSERT_EQ(f.result, 1);
  double x, y, a;
  ASSERT_EQ(f.road.GetAngleAndXY(50, x, y, a, 0), 1);
  EXPECT_DOUBLE_EQ(a, 2 * kPi);  // due north is reported as 2pi
  // The arc turns 50 / 100 = 0.5 rad, and the following tangent with azimuth 0 keeps that
  // direction rather than facing north.
  EXPECT_NEAR(f.road.Elements[3].StartAngle, 0.5, 1e-12);
}

TEST(RoadDesign, BoundaryStationsAndRange) {
  // Stations run from 100 to 300 over two 100 m tangents.
  Loaded f(kHead + "START CHAINAGE,100\r\nPT,0,0,\r\nR.,100,30,\r\nR.,100,90,\r\n");
  ASSERT_EQ(f.result, 1);
  double x, y, a;
  ASSERT_EQ(f.road.GetAngleAndXY(200, x, y, a, 0), 1);
  EXPECT_NEAR(a, 30 * kPi / 180, 1e-12);  // the boundary goes to the earlier element
  // A station up to 5e-7 past the end is still accepted; 1e-5 past it is refused.
  EXPECT_EQ(f.road.GetAngleAndXY(300.0000005, x, y, a, 0), 1);
  EXPECT_EQ(f.road.GetAngleAndXY(300.00001, x, y, a, 0), 0);
  EXPECT_EQ(f.road.GetAngleAndXY(99.99, x, y, a, 0), 0);
  double st, off;
  EXPECT_EQ(f.road.GetPegAndOffset(-50, 0, st, off, 0, 0.0), 0);  // before the start
}

TEST(RoadDesign, PegLimitAndNearSearch) {
  // A hairpin: two parallel tangents 20 m apart joined by a half circle.
  Loaded f(kHead + "PT,0,0,\r\nR.,100,0,\r\nCC,31.4159265358979,10,\r\nR.,100,180,\r\n");
  // Azimuth 0 runs along x, so the point x 50, y 8 lies 8 m from the first tangent and 12 m from
  // the return tangent at y 20.
  ASSERT_EQ(f.result, 1);
  double st, off;
  ASSERT_EQ(f.road.GetPegAndOffset(50, 8, st, off, 0, 0.0), 1);  // nearer the first tangent
  EXPECT_NEAR(st, 50, 1e-9);
  EXPECT_NEAR(off, 8, 1e-9);
  // Searching only stations 131.5 to 400 leaves out the first tangent. The return tangent starts
  // at 100 + 31.4159 = 131.4159, and the point lies 50 m along it.
  f.road.SetPegLimitPar(1, 131.5, 400);
  ASSERT_EQ(f.road.GetPegAndOffset(50, 8, st, off, 0, 0.0), 1);
  EXPECT_NEAR(st, 131.4159265358979 + 50, 1e-6);
  EXPECT_NEAR(off, 12, 1e-6);
  // All three values set to 0 lift the limit again.
  f.road.SetPegLimitPar(0, 0, 0);
  // With the limit off, this call with its last two arguments set to 1 and 180.0 still gives the
  // first tangent's station 50.
  ASSERT_EQ(f.road.GetPegAndOffset(50, 8, st, off, 1, 180.0), 1);
  EXPECT_NEAR(st, 50, 1e-9);
}

// Every point of an alignment with loops, spirals and spirals between
// close radii comes back to its station and offset within a millimetre.
TEST(RoadDesign, StationOffsetRoundTripOverWholeAlignments) {
  const char* bodies[] = {
      "START CHAINAGE,1234.5\r\nPT,5000,3000,\r\nR.,200,30,\r\nCL,80,0,\r\nCC,150,300,\r\nCL,80,0,\r\nR.,300,0,\r\n"
      "CL,60,0,\r\nCC,100,-200,\r\nCL,50,0,\r\nCC,80,-210,\r\nCL,40,0,\r\nCC,60,-310,\r\nCL,70,0,\r\nCC,90,-300,\r\n"
      "CL,70,0,\r\nR.,100,0,\r\nCL,100,0,\r\nCC,40,100,\r\nCL,100,0,\r\nR.,150,0,\r\n",
      "PT,0,0,\r\nR.,50,0,\r\nCC,471.238898038469,100,\r\nR.,200,0,\r\n",
      "PT,0,0,\r\nR.,50,45,\r\nCL,80,0,\r\nCC,60,-300,\r\nCL,80,0,\r\nR.,300,0,\r\n",
  };
  for (const char* body : bodies) {
    Loaded f(kHead + body);
    ASSERT_EQ(f.result, 1) << body;
    const double s0 = f.road.Elements[0].StartMileage, s1 = f.road.Elements[f.road.Elements.GetSize() - 1].EndMileage;
    int checked = 0;
    // Starting at 0.25 and stepping by 3.7 avoids landing on element boundaries exactly. checked
    // must pass 100, so a short alignment cannot pass with few samples.
    for (double s = s0 + 0.25; s < s1; s += 3.7) {
      for (double off : {0.0, 4.0, -6.5}) {
        double x, y, a;
        ASSERT_EQ(f.road.GetAngleAndXY(s, x, y, a, off), 1);
        double st, o;
        ASSERT_EQ(f.road.GetPegAndOffset(x, y, st, o, 0, 0.0), 1) << s << " " << off;
        EXPECT_NEAR(st, s, 1e-3) << body << " s=" << s << " off=" << off;
        EXPECT_NEAR(o, off, 1e-3) << body << " s=" << s << " off=" << off;
        ++checked;
      }
    }
    EXPECT_GT(checked, 100);
  }
}

TEST(RoadDesign, PointsThatAreNotNumbersHaveNoStation) {
  Loaded f(kHead + "PT,0,0,\r\nR.,100,0,\r\nCL,40,0,\r\nCC,60,300,\r\nCL,40,0,\r\nR.,100,0,\r\n");
  ASSERT_EQ(f.result, 1);
  double st = 5, off = 6;
  // Inputs that are not finite numbers return 0 and leave st and off as they were.
  EXPECT_EQ(f.road.GetPegAndOffset(std::nan(""), 0.0, st, off, 0, 0.0), 0);
  EXPECT_EQ(f.road.GetPegAndOffset(10.0, INFINITY, st, off, 0, 0.0), 0);
  EXPECT_EQ(st, 5);
  double x = 1, y = 2, a = 3;
  EXPECT_EQ(f.road.GetAngleAndXY(std::nan(""), x, y, a, 0.0), 0);
  EXPECT_EQ(x, 1);
}

TEST(RoadDesign, DoGetRoadCoordinateReadsTheStation) {
  CRoadDesign road;
  RoadData d;
  d.Type = 2;
  d.Point.Name = u"P";
  d.Point.Code = u"1234.5000";
  d.Point.Coord.x = 1;
  d.Azimuth = 0.25;
  // Mileage is parsed from Point.Code; Name and Type are carried over.
  const RoadCoordinate r = road.DoGetRoadCoordinate(d);
  EXPECT_EQ(r.Mileage, 1234.5);
  EXPECT_EQ(r.Name, u"P");
  EXPECT_EQ(r.Type, 2);
  d.Point.Code = u"K1";
  // A code that is not a number gives mileage 0.
  EXPECT_EQ(road.DoGetRoadCoordinate(d).Mileage, 0.0);
}
}  // namespace
