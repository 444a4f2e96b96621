// Intersection-point design: the ".RP" file, its settings file and the
// computation into the ".TDFE" file, checked by reloading what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "RoadTestUtil.h"
#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {
// Deflection angles are wrapped with std::remainder over 2 * kPi, which brings any bearing
// difference into [-pi, pi] before its magnitude is taken.
constexpr double kPi = std::numbers::pi;
using platform::testing::MessageBoxRecorder;
using platform::testing::TempDir;

// Builds one intersection point. The zero defaults for radius, spirals and mileage give a point
// with no curve, which is how every start and end point below is written.
Road_CrossPoint JD(const char16_t* name, double x, double y, double R = 0, double l1 = 0, double l2 = 0,
                   double mileage = 0) {
  Road_CrossPoint p;
  p.Point.Name = name;
  p.Point.Coord.x = x;
  p.Point.Coord.y = y;
  p.Radius = R;
  p.LeftSpiralLength = l1;
  p.RightSpiralLength = l2;
  p.Mileage = mileage;
  return p;
}

// Joins the temporary folder and a file name, then converts the UTF-8 path into the CString form
// that the design methods take.
CString Path(const TempDir& dir, const char* name) { return CString::FromUtf8((dir / name).string()); }

// Splits the raw bytes on '\n' and drops one trailing '\r' per line, so files written with CRLF
// compare as plain text. A last line without a break is still returned, and empty input gives no
// lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Perpendicular distance from P to the infinite line through A and B: the cross product of AP and
// AB divided by |AB|. For example, P(0,5), A(0,0), B(10,0) gives |0 - 5*10| / 10 = 5. A and B must
// differ.
double DistanceToLine(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  return std::fabs((px - ax) * dy - (py - ay) * dx) / std::hypot(dx, dy);
}

// Reloads the written file and checks that every tangent lies on its
// intersection-point line and that the alignment ends on the last point.
void CheckClosure(CRoadDesign_CrossPoint& design, const CString& path, double tolerance) {
  // A fresh CRoadDesign reads back what RPtoTDFE wrote; 1 from LoadTDFEFile means the load worked.
  // An ASSERT failure here ends only this helper.
  CRoadDesign road;
  ASSERT_EQ(road.LoadTDFEFile(path), 1);
  const INT_PTR n = design.CrossPoints.GetSize();
  // Closure: the end of the last element must fall on the last intersection point.
  const auto& last = road.Elements[road.Elements.GetSize() - 1];
  EXPECT_NEAR(last.EndX, design.CrossPoints[n - 1].Point.Coord.x, tolerance);
  EXPECT_NEAR(last.EndY, design.CrossPoints[n - 1].Point.Coord.y, tolerance);
  // leg counts polyline legs; leg k joins points k and k + 1.
  int leg = 0;
  // The loop starts at element 1 because the first tangent is element 1, as the tangent-length
  // test also reads it.
  for (INT_PTR i = 1; i < road.Elements.GetSize(); ++i) {
    const CRoadElement& e = road.Elements[i];
    // Only type 2 elements are checked as tangents; curves and spirals are passed over.
    if (e.Type != 2) continue;
    // Tangent number `leg` runs on the line of points leg and leg + 1.
    while (leg + 1 < n - 1 && design.CrossPoints[leg + 1].Radius <= 1e-6 &&
           DistanceToLine(e.StartX, e.StartY, design.CrossPoints[leg].Point.Coord.x, design.CrossPoints[leg].Point.Coord.y,
                          design.CrossPoints[leg + 1].Point.Coord.x, design.CrossPoints[leg + 1].Point.Coord.y) > tolerance)
      ++leg;
    // After any skipping, a and b span the leg this tangent belongs to. Both of its ends must lie
    // on that line within tolerance.
    const auto& a = design.CrossPoints[leg].Point.Coord;
    const auto& b = design.CrossPoints[leg + 1].Point.Coord;
    EXPECT_LE(DistanceToLine(e.StartX, e.StartY, a.x, a.y, b.x, b.y), tolerance) << "tangent " << i;
    EXPECT_LE(DistanceToLine(e.EndX, e.EndY, a.x, a.y, b.x, b.y), tolerance) << "tangent " << i;
    // Each tangent uses up one leg.
    ++leg;
  }
  // Every leg must have been matched. For example, 3 points give 2 legs, so leg must end at 2.
  EXPECT_EQ(leg, n - 1);
}

TEST(CrossPoint, DesignsCloseOnTheirIntersectionPoints) {
  TempDir dir;
  // The designs cover equal and unequal spirals, both turn directions, a radius shorter than its
  // spirals, a plain circular curve, and a chain where D has no curve and E has a spiral on one
  // side only.
  struct Design {
    const char* name;
    std::vector<Road_CrossPoint> points;
  } designs[] = {
      {"equal spirals right", {JD(u"A", 0, 0), JD(u"B", 500, 100, 300, 80, 80), JD(u"C", 700, 600)}},
      {"unequal spirals left", {JD(u"A", 0, 0), JD(u"B", 500, 100, 250, 40, 100), JD(u"C", 900, -200)}},
      {"short radius long spirals", {JD(u"A", 0, 0), JD(u"B", 400, 0, 60, 80, 50), JD(u"C", 500, 300)}},
      {"no spirals", {JD(u"A", 1000, 1000), JD(u"B", 1200, 1300, 400), JD(u"C", 1000, 1700)}},
      {"several",
       {JD(u"A", 0, 0), JD(u"B", 600, 0, 500, 100, 60), JD(u"C", 900, 500, 200, 30, 70), JD(u"D", 900, 900),
        JD(u"E", 1400, 1300, 1000, 0, 120), JD(u"F", 1500, 2200, 150, 60, 60), JD(u"G", 2200, 2200)}},
  };
  for (auto& d : designs) {
    CRoadDesign_CrossPoint design;
    design.RoadName = u"closure";
    for (auto& p : d.points) design.CrossPoints.Add(p);
    // All designs share one output path. Each RPtoTDFE overwrites it before CheckClosure reads it.
    const CString path = Path(dir, "closure.RP.TDFE");
    ASSERT_EQ(design.RPtoTDFE(path), 1) << d.name;
    // SCOPED_TRACE adds the design name to any failure raised inside CheckClosure.
    SCOPED_TRACE(d.name);
    CheckClosure(design, path, 1e-4);
  }
}

// Tangent lengths against the closed form of a curve with unequal spirals:
// T1 = (R+p1) tan(D/2) + q1 - (p1-p2)/sin D, T2 = (R+p2) tan(D/2) + q2 + (p1-p2)/sin D,
// with p and q from exact Fresnel integrals.
TEST(CrossPoint, TangentLengthsMatchTheClosedForm) {
  // An empty result means no SciPy interpreter was found. For each "R L" input line, the script
  // prints the spiral shift p = Y - R(1 - cos t) and q = X - R sin t. Here X and Y are the
  // clothoid end from Fresnel integrals scaled by a = sqrt(pi R L), and t = L / (2R). A zero
  // length prints zeros.
  const std::string python = roadtest::ScipyPython();
  ASSERT_FALSE(python.empty()) << "SciPy (python3-scipy) is needed for the spiral shifts";
  const char* script = R"(
import sys, numpy as np
from scipy.special import fresnel
for line in sys.stdin:
    R, L = map(float, line.split())
    if L == 0:
        print(0.0, 0.0); continue
    a = np.sqrt(np.pi * R * L)
    S, C = fresnel(L / a)
    X, Y, t = a * C, a * S, L / (2 * R)
    print('%.15e %.15e' % (Y - R * (1 - np.cos(t)), X - R * np.sin(t)))
)";
  // A is always at the origin and B at (500,100), so only the end point C and B's curve vary. The
  // last case has no left spiral.
  struct Case {
    double R, l1, l2, ex, ey;
  } cases[] = {{300, 80, 80, 700, 600}, {250, 40, 100, 900, -200}, {60, 80, 50, 500, 300}, {800, 0, 150, 1500, 700}};
  std::ostringstream in;
  // Two input lines per case, first R with l1 and then R with l2. The output therefore arrives as
  // p1 q1 p2 q2 per case, the order the loop below reads it in.
  for (const Case& c : cases) in << c.R << ' ' << c.l1 << '\n' << c.R << ' ' << c.l2 << '\n';
  const std::vector<double> pq = roadtest::RunPython(python, script, in.str());
  ASSERT_EQ(pq.size(), std::size(cases) * 4);
  TempDir dir;
  size_t k = 0;
  for (const Case& c : cases) {
    const double p1 = pq[k], q1 = pq[k + 1], p2 = pq[k + 2], q2 = pq[k + 3];
    k += 4;
    CRoadDesign_CrossPoint design;
    design.CrossPoints.Add(JD(u"A", 0, 0));
    Road_CrossPoint b = JD(u"B", 500, 100, c.R, c.l1, c.l2);
    design.CrossPoints.Add(b);
    design.CrossPoints.Add(JD(u"C", c.ex, c.ey));
    const CString path = Path(dir, "t.TDFE");
    ASSERT_EQ(design.RPtoTDFE(path), 1);
    CRoadDesign road;
    ASSERT_EQ(road.LoadTDFEFile(path), 1);
    // d1 and d2 are the leg lengths and a1 and a2 the leg bearings. In the first case a1 is about
    // 0.1974 and a2 about 1.1903, so D is about 0.993 rad.
    const double d1 = std::hypot(500, 100), d2 = std::hypot(c.ex - 500, c.ey - 100);
    const double a1 = std::atan2(100, 500), a2 = std::atan2(c.ey - 100, c.ex - 500);
    const double D = std::fabs(std::remainder(a2 - a1, 2 * kPi));
    const double T1 = (c.R + p1) * std::tan(D / 2) + q1 - (p1 - p2) / std::sin(D);
    const double T2 = (c.R + p2) * std::tan(D / 2) + q2 + (p1 - p2) / std::sin(D);
    const INT_PTR last = road.Elements.GetSize() - 1;
    // A written straight equals the leg length minus the tangent length. Element 1 is the straight
    // leaving A, and the last element is the straight reaching C.
    EXPECT_NEAR(d1 - road.Elements[1].Length, T1, 1e-4) << c.R;
    EXPECT_NEAR(d2 - road.Elements[last].Length, T2, 1e-4) << c.R;
    // With equal spirals p1 equals p2 and q1 equals q2, so the (p1 - p2)/sin D term vanishes and
    // T1 equals T2.
    if (c.l1 == c.l2) {
      EXPECT_NEAR(T1, T2, 1e-9);
    }
  }
}

TEST(CrossPoint, WrittenLines) {
  TempDir dir;
  CRoadDesign_CrossPoint design;
  // The non-ASCII road name is written through ToAnsi on the RN line.
  design.RoadName = u"北线";
  // The expected start chainage of 1300 is B's 1500 minus the 200 from A to B. A's own -1 is not
  // used.
  design.CrossPoints.Add(JD(u"A", 1000, 2000, 0, 0, 0, -1));
  design.CrossPoints.Add(JD(u"B", 1200, 2000, 300, 40, 60, 1500));  // due north from A
  design.CrossPoints.Add(JD(u"C", 1400, 1800));                     // turns left
  const CString path = Path(dir, "w.TDFE");
  ASSERT_EQ(design.RPtoTDFE(path), 1);
  const std::vector<std::string> lines = Lines(roadtest::ReadBytes((dir / "w.TDFE").string()));
  // Twelve lines are expected in total. The PT line writes A's y before its x.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "CURVE FILE(RP) Ver1.0");
  EXPECT_EQ(lines[3], "START CHAINAGE,1300.0000");
  EXPECT_EQ(lines[5], "RN," + CString(u"北线").ToAnsi());
  EXPECT_EQ(lines[6], "PT,2000.000000,1000.000000,");
  EXPECT_EQ(lines[7].substr(0, 3), "R.,");
  // A bearing due north is written as 360, not 0.
  EXPECT_NE(lines[7].find(",360.00000000,"), std::string::npos) << lines[7];  // due north stays north
  // The second CL value is sqrt(R * L): sqrt(300 * 40) = 109.54451150. The line for the other
  // spiral gives sqrt(300 * 60) = 134.16407865.
  EXPECT_EQ(lines[8], "CL,40.000000,109.54451150,");
  EXPECT_EQ(lines[9].substr(0, 3), "CC,");
  // The negative radius goes with the left turn toward C.
  EXPECT_NE(lines[9].find(",-300.000000,"), std::string::npos);
  EXPECT_EQ(lines[10], "CL,60.000000,134.16407865,");
  EXPECT_EQ(design.StartMileage, 1300.0);
  CRoadDesign road;
  ASSERT_EQ(road.LoadTDFEFile(path), 1);
  // TotalLength must equal the last element's end mileage minus the 1300 start.
  EXPECT_NEAR(design.TotalLength, road.Elements[road.Elements.GetSize() - 1].EndMileage - 1300.0, 1e-5);
}

TEST(CrossPoint, StartChainageAndPointsWithoutCurve) {
  TempDir dir;
  CRoadDesign_CrossPoint design;
  // A's mileage of 0 sets the start, even though B and C carry 777 and 999.
  design.CrossPoints.Add(JD(u"A", 0, 0, 0, 0, 0, 0));
  design.CrossPoints.Add(JD(u"B", 0, 100, 0, 0, 0, 777));
  design.CrossPoints.Add(JD(u"C", 100, 100, 0, 0, 0, 999));
  const CString path = Path(dir, "s.TDFE");
  ASSERT_EQ(design.RPtoTDFE(path), 1);
  EXPECT_EQ(design.StartMileage, 0.0);
  const std::vector<std::string> lines = Lines(roadtest::ReadBytes((dir / "s.TDFE").string()));
  // With no curves, only two straight records follow: A to B is 100 long at bearing 90, and B to C
  // is 100 long at bearing 360.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[7], "R.,100.000000,90.00000000,");
  EXPECT_EQ(lines[8], "R.,100.000000,360.00000000,");
  CRoadDesign road;
  ASSERT_EQ(road.LoadTDFEFile(path), 1);
  // Element 2 is the second straight. It must turn north at B and end on C.
  const auto& last = road.Elements[2];
  EXPECT_NEAR(last.EndX, 100, 1e-9);  // the second leg runs north, not on to the east
  EXPECT_NEAR(last.EndY, 100, 1e-9);
}

TEST(CrossPoint, TooFewPointsLeaveTheFileAlone) {
  TempDir dir;
  // The recorder captures message boxes, so the refusal text can be checked.
  MessageBoxRecorder boxes;
  roadtest::WriteBytes((dir / "old.TDFE").string(), "old");
  CRoadDesign_CrossPoint design;
  design.CrossPoints.Add(JD(u"A", 0, 0));
  design.CrossPoints.Add(JD(u"B", 0, 100));
  // Two points are fewer than the three required. The call returns 0, shows one message and leaves
  // the old bytes in place.
  EXPECT_EQ(design.RPtoTDFE(Path(dir, "old.TDFE")), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], u"交点必须大于3个！");
  EXPECT_EQ(roadtest::ReadBytes((dir / "old.TDFE").string()), "old");
}

// Curves that cannot be laid out are refused, and the previous computed
// file survives.
TEST(CrossPoint, ImpossibleCurvesAreRefused) {
  TempDir dir;
  MessageBoxRecorder boxes;
  struct Case {
    const char* name;
    std::vector<Road_CrossPoint> points;
  } cases[] = {
      {"spirals use up the deflection", {JD(u"A", 0, 0), JD(u"B", 500, 0, 100, 200, 200), JD(u"C", 600, 100)}},
      {"radius without deflection", {JD(u"A", 0, 0), JD(u"B", 500, 0, 300), JD(u"C", 900, 0)}},
      {"reversal", {JD(u"A", 0, 0), JD(u"B", 500, 0, 300), JD(u"C", 100, 0)}},
      {"overlapping tangents",
       {JD(u"A", 0, 0), JD(u"B", 500, 0, 1000, 0, 0), JD(u"C", 600, 300, 1000), JD(u"D", 1200, 300)}},
      {"tangent longer than the leg", {JD(u"A", 0, 0), JD(u"B", 50, 0, 2000), JD(u"C", 100, 100)}},
      {"coincident points", {JD(u"A", 0, 0), JD(u"B", 0, 0, 300), JD(u"C", 100, 100)}},
  };
  // Each case rewrites the file first. A refusal must leave both the file and StartMileage
  // untouched, so it happens before either is changed.
  for (auto& c : cases) {
    roadtest::WriteBytes((dir / "keep.TDFE").string(), "previous");
    CRoadDesign_CrossPoint design;
    for (auto& p : c.points) design.CrossPoints.Add(p);
    design.StartMileage = 5;
    EXPECT_EQ(design.RPtoTDFE(Path(dir, "keep.TDFE")), 0) << c.name;
    EXPECT_EQ(roadtest::ReadBytes((dir / "keep.TDFE").string()), "previous") << c.name;
    EXPECT_EQ(design.StartMileage, 5);
  }
  // These refusals raise no message box, unlike the too-few-points case.
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST(CrossPoint, RoadFileRoundTrip) {
  TempDir dir;
  CRoadDesign_CrossPoint design;
  design.RoadName = u"环线一号";
  // The RP file keeps four decimals, so values with five decimals come back rounded, for example
  // 1234.56789 to 1234.5679.
  Road_CrossPoint a = JD(u"交点1", 1234.56789, 2345.67891, 0, 0, 0, 1000.12345);
  a.Point.Coord.h = 12.34567;
  a.Point.Code = u"编码";
  design.CrossPoints.Add(a);
  design.CrossPoints.Add(JD(u"JD2", 1500, 2500, 300.5, 40.25, 60.75));
  const CString path = Path(dir, "ROUTE.RP");
  ASSERT_EQ(design.LibraryFile_Save(path), 1);
  const std::string bytes = roadtest::ReadBytes((dir / "ROUTE.RP").string());
  // Four GBK characters of two bytes each follow the 9-byte "ROADNAME:" prefix.
  EXPECT_EQ(bytes.substr(0, 9 + 8), "ROADNAME:" + CString(u"环线一号").ToAnsi());  // GBK: 2 bytes a character
  // Record fields in the order written: name, x, y, h, code, left spiral, radius, right spiral,
  // mileage.
  EXPECT_NE(bytes.find("CROSSPT :JD2,1500.0000,2500.0000,0.0000,,40.2500,300.5000,60.7500,0.0000,\r\n"),
            std::string::npos);

  CRoadDesign_CrossPoint back;
  ASSERT_EQ(back.LibraryFile_Read(path), 1);
  EXPECT_EQ(back.RoadName, u"环线一号");
  ASSERT_EQ(back.CrossPoints.GetSize(), 2);
  const Road_CrossPoint& r = back.CrossPoints[0];
  EXPECT_EQ(r.Point.Name, u"交点1");
  EXPECT_EQ(r.Point.Code, u"编码");
  EXPECT_DOUBLE_EQ(r.Point.Coord.x, 1234.5679);
  EXPECT_DOUBLE_EQ(r.Point.Coord.h, 12.3457);
  EXPECT_DOUBLE_EQ(r.Mileage, 1000.1235);
  EXPECT_DOUBLE_EQ(back.CrossPoints[1].Radius, 300.5);
  EXPECT_DOUBLE_EQ(back.CrossPoints[1].RightSpiralLength, 60.75);
  EXPECT_DOUBLE_EQ(back.CrossPoints[1].LeftSpiralLength, 40.25);

  // An empty design writes only the name line. Reading that file clears the two points loaded
  // before.
  CRoadDesign_CrossPoint empty;
  ASSERT_EQ(empty.LibraryFile_Save(Path(dir, "E.RP")), 1);
  EXPECT_EQ(roadtest::ReadBytes((dir / "E.RP").string()), "ROADNAME:,\r\n");
  ASSERT_EQ(back.LibraryFile_Read(Path(dir, "E.RP")), 1);
  EXPECT_EQ(back.CrossPoints.GetSize(), 0);
}

TEST(CrossPoint, RoadFileReaderRules) {
  TempDir dir;
  // Lines that are not CROSSPT or ROADNAME are skipped. The short P record leaves its missing
  // fields at zero, and a later empty ROADNAME replaces "first".
  std::string body = "ROADNAME:first,x\r\nshort\r\nELEMENT :1,a,\r\nCROSSPT :P,1,2,\r\n";
  // 1200 Q records plus P and LAST give the 1202 expected. In each Q record, the 2 is the radius
  // field.
  for (int i = 0; i < 1200; ++i) body += "CROSSPT :Q,5,6,7,,1,2,3,4,\r\n";
  body += "ROADNAME:\r\nCROSSPT :LAST,9,9,9,,0,0,0,0,\r\n";
  body += "CROSSPT :CUT,8,8";  // cut off before its line break: not read
  roadtest::WriteBytes((dir / "R.RP").string(), body);
  CRoadDesign_CrossPoint design;
  design.TotalLength = 42;
  ASSERT_EQ(design.LibraryFile_Read(Path(dir, "R.RP")), 1);
  EXPECT_EQ(design.RoadName, u"");
  ASSERT_EQ(design.CrossPoints.GetSize(), 1202);
  EXPECT_EQ(design.CrossPoints[0].Point.Name, u"P");
  EXPECT_EQ(design.CrossPoints[0].Point.Coord.y, 2);
  EXPECT_EQ(design.CrossPoints[0].Radius, 0);
  EXPECT_EQ(design.CrossPoints[1].Radius, 2);
  EXPECT_EQ(design.CrossPoints[1201].Point.Name, u"LAST");
  // Reading does not touch TotalLength.
  EXPECT_EQ(design.TotalLength, 42);
  // A blank path or a missing file returns 0 and keeps the points already loaded.
  EXPECT_EQ(design.LibraryFile_Read(u"  "), 0);
  EXPECT_EQ(design.LibraryFile_Read(Path(dir, "missing.RP")), 0);
  EXPECT_EQ(design.CrossPoints.GetSize(), 1202);
}

TEST(CrossPoint, NamesThatWouldSplitTheRecordAreRefused) {
  TempDir dir;
  // Commas, line breaks and both slashes in a road name are refused.
  for (const char16_t* bad : {u"a,b", u"a\r\nb", u"a/b", u"a\\b"}) {
    CRoadDesign_CrossPoint design;
    design.RoadName = bad;
    EXPECT_EQ(design.LibraryFile_Save(Path(dir, "N.RP")), 0);
  }
  CRoadDesign_CrossPoint design;
  design.CrossPoints.Add(JD(u"x,y", 0, 0));
  EXPECT_EQ(design.LibraryFile_Save(Path(dir, "N.RP")), 0);
  // Since every save was refused, no file was ever created.
  EXPECT_FALSE(std::filesystem::exists(dir / "N.RP"));
}

TEST(CrossPoint, SettingsFile) {
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint (libxml2-utils) is needed";
  TempDir dir;
  const CString folder = CString::FromUtf8(dir.path().string());
  CRoadDesign_CrossPoint design;
  // 0 here means no settings file exists yet. SetOption then writes RoadDesign_CrossPoint.cfg into
  // this folder.
  EXPECT_EQ(design.SetConfigPath(folder), 0);  // no file yet
  Road_Calculate_Option o;
  o.CalculateMode = 1;
  o.Interval = 12.5;
  design.SetOption(o);
  const std::string file = (dir / "RoadDesign_CrossPoint.cfg").string();
  int status = -1;
  // Runs an XPath string() query with xmllint, requires exit status 0, and strips trailing line
  // breaks.
  auto xpath = [&](const std::string& path) {
    std::string out = platform::testing::RunCommand("xmllint --xpath 'string(" + path + ")' '" + file + "'", &status);
    EXPECT_EQ(status, 0) << path;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  };
  EXPECT_EQ(xpath("/HEAD/RoadDesign_CrossPoint/Option/CalculateMode"), "1");
  EXPECT_EQ(xpath("/HEAD/RoadDesign_CrossPoint/Option/Interval"), "12.5000");
  EXPECT_EQ(xpath("/HEAD/RoadDesign_CrossPoint/Ver"), "1.0.1.1");
  // The 40 bytes are the 38-character XML declaration plus CRLF.
  EXPECT_EQ(roadtest::ReadBytes(file).substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  CRoadDesign_CrossPoint other;
  // A second object reads the saved values back.
  ASSERT_EQ(other.SetConfigPath(folder), 1);
  EXPECT_EQ(other.GetOption().CalculateMode, 1);
  EXPECT_EQ(other.GetOption().Interval, 12.5);

  // Without Option the values stay; without the group the read fails.
  roadtest::WriteBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><RoadDesign_CrossPoint><Ver>1.0.1.1</Ver></RoadDesign_CrossPoint></HEAD>\r\n");
  CRoadDesign_CrossPoint third;
  // The group is present but Option is missing, so the read succeeds and Interval keeps its
  // default of 100.
  EXPECT_EQ(third.SetConfigPath(folder), 1);
  EXPECT_EQ(third.GetOption().Interval, 100.0);
  roadtest::WriteBytes(file, "<?xml version=\"1.0\"?>\r\n<HEAD><Other/></HEAD>\r\n");
  // A file without the RoadDesign_CrossPoint group makes the read fail.
  EXPECT_EQ(third.SetConfigPath(folder), 0);
}

// Saving the options before a configuration folder is known would write
// "\RoadDesign_CrossPoint.cfg" in the device's root: refused.
TEST(CrossPoint, OptionsWithoutFolderAreNotSaved) {
  CRoadDesign_CrossPoint design;
  // Config_Save returns 0 when no folder has been set.
  EXPECT_EQ(design.Config_Save(), 0);
  Road_Calculate_Option o;
  o.Interval = 5;
  design.SetOption(o);
  // SetOption still updates the options held in memory.
  EXPECT_EQ(design.GetOption().Interval, 5);
}
}  // namespace
