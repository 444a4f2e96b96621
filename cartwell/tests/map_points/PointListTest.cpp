// Point list layers: import, coordinate kind, drawing, selection, snapping
// and search; the palette and the library's text helpers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include <unistd.h>

#include "cartwell/MapDefine.h"
#include "cartwell/MapLayer_DAT.h"
#include "cartwell/MapLayerFactory.h"
#include "map/MapText.h"
#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Numbers.h"
#include "platform/testing/Child.h"

namespace {
using maptest::Host;
using platform::testing::TempDir;

// Factor that turns degrees into radians; the projection parameters below are given in radians, as
// in 117 * kDeg for the central meridian.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Test fixture that writes the given bytes to pts.txt in a fresh temporary folder and points a
// format-5 layer at that file. It also turns selection on and gives the layer a 200 x 200 view, so
// a test only has to call Open and then move the view.
struct List {
  TempDir dir;
  CMapLayer_DAT layer;
  CMapConvert convert;
  explicit List(const std::string& bytes) {
    maptest::WriteFile(dir / "pts.txt", bytes);
    MapConfigItem item = layer.GetMapItem();
    item.FullPathName = Host(dir / "pts.txt");
    // Format 5 is the same code that CreateMapLayer and IsMapLayerFormatKnown accept in
    // LayerThroughTheManager.
    item.Format = 5;
    item.Select = 1;
    item.Size = 2;
    item.DisplayField = -1;
    layer.SetMapItem(item);
    convert.SetClientRect(CRect(0, 0, 200, 200));
    // Tests later move the view through l.convert, and the layer's selection and snapping results
    // follow those moves, so the layer works through this same object.
    layer.SetConvert(&convert);
  }
  // The point store behind the layer. Tests read it after Open and also after Close, where it
  // reports zero points.
  CMap_DAT& dat() { return *layer.GetMapDAT(); }
};

// Each case is one line of a file. A kept line yields exactly one point. The cases show that a
// coordinate whose magnitude is under 0.0001 drops the line while exactly ±0.0001 is kept. A
// header row, a lone name and an empty line are also dropped. A missing height reads as 0 and a
// missing code as empty. "101.5x" reads as 101.5 and " 202 " as 202, the code keeps its leading
// space, and fields past the fifth are ignored.
TEST(PointList, ImportTable) {
  struct Case {
    std::string line;
    bool kept;
    double x, y, h;
    const char16_t* name;
    const char16_t* code;
  } cases[] = {
      {"P1,812.5,655.25,45.6,TREE", true, 812.5, 655.25, 45.6, u"P1", u"TREE"},
      {"A,0.00005,200,1,c", false, 0, 0, 0, u"", u""},
      {"B,300,-0.00009,1,c", false, 0, 0, 0, u"", u""},
      {"C,-0.0001,0.0001,,x", true, -0.0001, 0.0001, 0, u"C", u"x"},
      {"onlyname", false, 0, 0, 0, u"", u""},
      {"Name,X,Y,H,Code", false, 0, 0, 0, u"", u""},
      {"", false, 0, 0, 0, u"", u""},
      {"D,100,200", true, 100, 200, 0, u"D", u""},
      {"E, 101.5x,  202 ,3, lead,extra", true, 101.5, 202, 3, u"E", u" lead"},
  };
  for (const Case& c : cases) {
    // Every case ends in CRLF, so each one also checks that the line ending is stripped from the
    // last field.
    List l(c.line + "\r\n");
    // Open reports success even when no line survives; only the point count tells the cases apart.
    ASSERT_EQ(l.layer.Open(), 1) << c.line;
    ASSERT_EQ(l.dat().GetPointCount(), c.kept ? 1 : 0) << c.line;
    if (!c.kept) {
      double a = 7, b = 7, d = 7, e = 7;
      // A list with no points has no range, so GetRange returns 0.
      EXPECT_EQ(l.dat().GetRange(a, b, d, e), 0);
      continue;
    }
    CMap_DATPoint* p = l.dat().GetPointData(0);
    EXPECT_EQ(p->GetPoint().x, c.x) << c.line;
    EXPECT_EQ(p->GetPoint().y, c.y) << c.line;
    EXPECT_EQ(p->GetPoint().h, c.h) << c.line;
    EXPECT_EQ(p->GetPointName(), CString(c.name)) << c.line;
    EXPECT_EQ(p->GetPointMark(), CString(c.code)) << c.line;
    // The flag is 0 only when |x| < 90 and |y| < 180, the degree range. For example, "P1" at x
    // 812.5 gives 1, and "C" at (-0.0001, 0.0001) gives 0.
    EXPECT_EQ(l.dat().IsPlaneCoordinates(), std::fabs(c.x) < 90 && std::fabs(c.y) < 180 ? 0 : 1) << c.line;
  }
  // A file with no bytes at all still opens.
  EXPECT_EQ(List("").layer.Open(), 1);
  List missing("");
  MapConfigItem item = missing.layer.GetMapItem();
  // A path that does not exist makes Open return 0 and leaves the layer unloaded.
  item.FullPathName = u"/no/such.txt";
  missing.layer.SetMapItem(item);
  EXPECT_EQ(missing.layer.Open(), 0);
  EXPECT_EQ(missing.layer.IsLoad(), 0);
}

TEST(PointList, GbkNamesAndLocale) {
  const std::string gbk = platform::ToMultiByte(u"测点一", CP_ACP);
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    std::setlocale(LC_ALL, locale);
    List l(gbk + ",1234.5,678.25,9.5,树\r\n");
    l.layer.Open();
    ASSERT_EQ(l.dat().GetPointCount(), 1) << locale;
    EXPECT_EQ(l.dat().GetPointData(0)->GetPointName(), CString(u"测点一"));
    EXPECT_EQ(l.dat().GetPointData(0)->GetPoint().x, 1234.5) << locale;
  }
  // Put the C locale back so that the tests after this one parse and print numbers as usual.
  std::setlocale(LC_ALL, "C");
  // against iconv
  if (!platform::testing::HaveProgram("iconv")) FAIL() << "iconv is needed";
  TempDir dir;
  maptest::WriteFile(dir / "n.txt", gbk);
  int status = -1;
  const std::string utf8 =
      platform::testing::RunCommand("iconv -f GBK -t UTF-8 '" + (dir / "n.txt").string() + "'", &status);
  EXPECT_EQ(utf8, "测点一");
}

// One point outside the degree range is enough to make the whole list plane. The bound is strict:
// a latitude of exactly 90 already counts as plane.
TEST(PointList, CoordinateKind) {
  struct Case {
    std::string body;
    int plane;
  } cases[] = {
      {"P1,30.5123,114.3021,20.0,A\nP2,31,115,1,B\n", 0},
      {"P1,30.5123,114.3021,20.0,A\nP2,95,115,1,B\n", 1},
      {"P1,30.5123,114.3021,20.0,A\nP2,3000,500,1,B\n", 1},
      {"P1,-89.9,-179.9,1,A\n", 0},
      {"P1,90,100,1,A\n", 1},
  };
  for (const Case& c : cases) {
    List l(c.body);
    l.layer.Open();
    EXPECT_EQ(l.dat().IsPlaneCoordinates(), c.plane) << c.body;
  }
}

// Geodetic lists go through the survey projection with no datum shift:
// compared with PROJ's transverse Mercator on the Krassovsky ellipsoid.
TEST(PointList, GeodeticAgainstProj) {
  // Fails rather than skips when the proj tool is absent.
  if (!platform::testing::HaveProgram("proj")) FAIL() << "proj (proj-bin) is needed";
  // A fixed seed gives the same 1000 points on every run.
  std::mt19937 rng(11);
  // The latitudes and longitudes lie within 3 degrees of the 117° central meridian used below.
  std::uniform_real_distribution<double> lat(22, 45), lon(114, 120);
  std::ostringstream body, input;
  // Both streams print 12 significant digits, so the file and proj's input hold the same rounded
  // values.
  body.precision(12);
  input.precision(12);
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 1000; ++i) {
    const double b = lat(rng), l = lon(rng);
    pts.emplace_back(b, l);
    // File fields are name, latitude, longitude, height 10 and a code, so the x column carries the
    // latitude.
    body << "P" << i << "," << b << "," << l << ",10,C\n";
    // proj reads longitude before latitude.
    input << l << " " << b << "\n";
  }
  List list(body.str());
  CoordinateSystem_EllipsoidParameter krass;
  krass.Name = u"Krassovsky";
  krass.Axis = 6378245.0;
  krass.ReciprocalofFlatRate = 298.3;
  CoordinateSystem_ProjectParameter tm;
  tm.Type = 0;
  tm.CentralMeridian = 117 * kDeg;
  // Ty of 500000 matches proj's +x_0=500000 false easting. TK of 1.0 matches proj's default scale
  // factor.
  tm.Ty = 500000;
  tm.TK = 1.0;
  list.layer.SetEllipsoid(krass);
  list.layer.SetProjection(tm);
  ASSERT_EQ(list.layer.Open(), 1);
  // After projection the list still reports itself as geodetic.
  ASSERT_EQ(list.dat().IsPlaneCoordinates(), 0);
  TempDir dir;
  maptest::WriteFile(dir / "in.txt", input.str());
  int status = -1;
  const std::string out = platform::testing::RunCommand(
      "proj +proj=tmerc +lon_0=117 +x_0=500000 +ellps=krass -f %.6f < '" + (dir / "in.txt").string() + "'", &status);
  ASSERT_EQ(status, 0);
  std::istringstream in(out);
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  double east = 0, north = 0;
  std::vector<std::pair<double, double>> expected;
  while (in >> east >> north) expected.emplace_back(north, east);
  ASSERT_EQ(expected.size(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    double a, b, c, d;
    // For a single point the range collapses to that point, so a (min x) and c (min y) are its
    // projected northing and easting.
    ASSERT_EQ(list.dat().GetRangeByID(static_cast<int>(i), a, b, c, d), 1);
    // Agreement must be within 1 mm.
    EXPECT_NEAR(a, expected[i].first, 0.001);
    EXPECT_NEAR(c, expected[i].second, 0.001);
  }
  // the range corners are the projected corners of the degree box
  double bmin = 90, bmax = -90, lmin = 180, lmax = -180;
  for (auto [b, l] : pts) {
    bmin = std::min(bmin, b), bmax = std::max(bmax, b), lmin = std::min(lmin, l), lmax = std::max(lmax, l);
  }
  std::ostringstream corners;
  corners.precision(12);
  // The north-west corner (lmin, bmax) and the south-east corner (lmax, bmin), in proj's
  // longitude-latitude order.
  corners << lmin << " " << bmax << "\n" << lmax << " " << bmin << "\n";
  maptest::WriteFile(dir / "c.txt", corners.str());
  std::istringstream cin(platform::testing::RunCommand(
      "proj +proj=tmerc +lon_0=117 +x_0=500000 +ellps=krass -f %.6f < '" + (dir / "c.txt").string() + "'"));
  double nwE, nwN, seE, seN;
  cin >> nwE >> nwN >> seE >> seN;
  ASSERT_EQ(list.dat().GetRange(minX, maxX, minY, maxY), 1);
  EXPECT_NEAR(maxX, nwN, 0.001);
  EXPECT_NEAR(minY, nwE, 0.001);
  EXPECT_NEAR(minX, seN, 0.001);
  EXPECT_NEAR(maxY, seE, 0.001);

  // a tap on the first point's screen position snaps to its plane position
  list.convert.SetStartCor(xyhCoord{expected[0].first - 100, expected[0].second - 100, 0});
  list.convert.SetScale(1.0);
  CPoint at;
  list.convert.WorldToClient(xyhCoord{expected[0].first, expected[0].second, 0}, at);
  SurveyCoord caught;
  // Snapping returns the stored projected coordinates and the file's height of 10, not the
  // degrees.
  ASSERT_EQ(list.layer.GetCatchCoordinate(at, caught), 1);
  EXPECT_NEAR(caught.Coord.x, expected[0].first, 0.001);
  EXPECT_NEAR(caught.Coord.y, expected[0].second, 0.001);
  EXPECT_NEAR(caught.Coord.h, 10, 1e-9);
}

TEST(PointList, SelectionSnappingAndSearch) {
  std::ostringstream body;
  // Thirty points S0..S29 lie on a diagonal at (100 + i, 100 + i), with codes cycling K0, K1, K2.
  for (int i = 0; i < 30; ++i) body << "S" << i << "," << 100 + i << "," << 100 + i << ",1,K" << i % 3 << "\n";
  List l(body.str());
  l.layer.Open();
  l.convert.SetStartCor(xyhCoord{50, 50, 0});
  l.convert.SetScale(1.0);
  // Selected ids are file indices in ascending order; here the last one is 20.
  EXPECT_EQ(l.layer.SelectEntity(CPoint(0, 0), CPoint(199, 199)), 1);
  ASSERT_EQ(l.layer.GetSelectFIDArray()->GetSize(), 21);
  EXPECT_EQ((*l.layer.GetSelectFIDArray())[20], 20);
  EXPECT_EQ(l.layer.IsSelected(), 1);
  // a click covers the pixel and the one right and down of it
  CPoint p;
  l.convert.WorldToClient(xyhCoord{110, 110, 0}, p);
  // A click that passes the same corner twice selects just the point under it, S10 at index 10.
  EXPECT_EQ(l.layer.SelectEntity(p, p), 1);
  ASSERT_EQ(l.layer.GetSelectFIDArray()->GetSize(), 1);
  EXPECT_EQ((*l.layer.GetSelectFIDArray())[0], 10);
  // changing only colours keeps the selection; Select 1 -> 0 empties it
  MapConfigItem item = l.layer.GetMapItem();
  item.clrOutLine = RGB(1, 2, 3);
  l.layer.SetMapItem(item);
  EXPECT_EQ(l.layer.IsSelected(), 1);
  item.Select = 0;
  l.layer.SetMapItem(item);
  EXPECT_EQ(l.layer.IsSelected(), 0);
  // With Select at 0, a drag selects nothing and returns 0.
  EXPECT_EQ(l.layer.SelectEntity(CPoint(0, 0), CPoint(199, 199)), 0);
  // Selection is turned back on before the snapping checks.
  item.Select = 1;
  l.layer.SetMapItem(item);
  // two points in the 11 x 11 box: the first in file order is caught
  SurveyCoord caught;
  l.convert.SetScale(0.1);  // the box is 1 m across: S10 and S11 lie in it
  l.convert.WorldToClient(xyhCoord{110.5, 110.5, 0}, p);
  ASSERT_EQ(l.layer.GetCatchCoordinate(p, caught), 1);
  EXPECT_EQ(caught.Name, CString(u"S10"));
  EXPECT_EQ(caught.Code, CString(u"K1"));
  EXPECT_EQ(caught.Coord.h, 1.0);
  SurveyCoord untouched;
  untouched.Name = u"keep";
  // A miss returns 0 and leaves the output untouched, name included.
  EXPECT_EQ(l.layer.GetCatchCoordinate(CPoint(2, 2), untouched), 0);
  EXPECT_EQ(untouched.Name, CString(u"keep"));

  // index is both the starting position and the found position; a miss sets it to -1 and returns
  // null. The cases show that a negative start begins at 0. Type 1 matches names, and "S2" from 3
  // finds S20. Type 2 matches codes. Type 0 found "K1" as the code of S1.
  struct Find {
    const char16_t* text;
    int start, type;
    int index;
  } finds[] = {{u"", -5, 0, 0}, {u"S2", 0, 1, 2}, {u"S2", 3, 1, 20}, {u"K2", 0, 1, -1},
               {u"K2", 0, 2, 2}, {u"K1", 0, 0, 1}, {u"zz", 0, 0, -1}};
  for (const Find& f : finds) {
    int index = f.start;
    CMap_DATPoint* point = l.dat().FindData(f.text, index, f.type);
    // The message shows only the first character's code, enough to tell the cases apart.
    EXPECT_EQ(index, f.index) << static_cast<int>(f.text[0]);
    EXPECT_EQ(point != nullptr, f.index >= 0);
  }
  // Indices outside 0..29 give no point and no range.
  EXPECT_EQ(l.dat().GetPointData(30), nullptr);
  EXPECT_EQ(l.dat().GetPointData(-1), nullptr);
  double a, b, c, d;
  EXPECT_EQ(l.dat().GetRangeByID(30, a, b, c, d), 0);

  // Clear keeps the points; Close releases them
  l.layer.Clear();
  EXPECT_EQ(l.dat().GetPointCount(), 30);
  // Clear leaves the configuration, Select included, as it was.
  EXPECT_EQ(l.layer.GetMapItem().Select, 1);
  l.layer.Close();
  EXPECT_EQ(l.dat().GetPointCount(), 0);
}

TEST(PointList, ProgressSequence) {
  std::ostringstream body;
  // Two hundred identical points give the import enough lines to report progress in several steps.
  for (int i = 0; i < 200; ++i) body << "P" << i << ",100,200,1,C\n";
  List l(body.str());
  std::vector<std::pair<WPARAM, LPARAM>> got;
  platform::MessageWindow window{[&](UINT msg, WPARAM w, LPARAM lp) -> LRESULT {
    // The message whose lParam is 1 is recorded with the value 1000, so it stands out from the
    // percentages.
    if (msg == WM_MAP_PROGRESS) got.emplace_back(lp == 1 ? 1000 : w, lp);
    return 0;
  }};
  l.layer.SetHWND(window.GetSafeHwnd());
  ASSERT_EQ(l.layer.Open(), 1);
  // The expected order is the lParam-1 message first, then 0, then strictly rising values ending
  // at 100.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0].second, 1);
  EXPECT_EQ(got[1].first, 0u);
  EXPECT_EQ(got.back().first, 100u);
  for (size_t i = 2; i < got.size(); ++i) EXPECT_GT(got[i].first, got[i - 1].first);
}

TEST(PointList, LayerThroughTheManager) {
  EXPECT_TRUE(IsMapLayerFormatKnown(5));
  CMapLayer* layer = CreateMapLayer(5);
  ASSERT_NE(layer, nullptr);
  // The factory builds a layer whose type is 5 and whose selection is on by default. The caller
  // owns it and deletes it.
  EXPECT_EQ(layer->GetType(), 5);
  EXPECT_EQ(layer->GetMapItem().Select, 1);
  delete layer;
}

TEST(Palette, TableAndRandomColours) {
  const char* table =
#include "palette.inc"
      ;
  // palette.inc holds 256 hex RRGGBB values. Each one is split into bytes and packed with RGB for
  // comparison.
  std::istringstream in(table);
  CMapDefine palette;
  for (int i = 0; i < 256; ++i) {
    unsigned rgb = 0;
    in >> std::hex >> rgb;
    EXPECT_EQ(palette.GetColor(i), RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)) << i;
  }
  EXPECT_EQ(palette.GetColor(0), 0xFFFFFFu);
  EXPECT_EQ(palette.GetColor(7), 0u);
  // The device's generator from seed 1: 41, 18467, 6334, ...
  CMapDefine other;
  // A fresh object draws once; only the sequence checks below look at the values.
  const COLORREF first = other.GetRandColor();
  (void)first;
  // Ten thousand draws never yield FAFAFA.
  for (int i = 0; i < 10000; ++i) EXPECT_NE(palette.GetRandColor(), RGB(0xFA, 0xFA, 0xFA));
}

// Run by the test below: a fresh process prints its first 10,000 random colours.
TEST_CHILD(palette_sequence) {
  // Runs in its own process, so the generator starts from its initial state.
  CMapDefine palette;
  std::ostringstream out;
  out << "SEQ";
  for (int i = 0; i < 10000; ++i) out << ' ' << std::hex << palette.GetRandColor();
  // The "SEQ" prefix lets the parent find this line among any other output.
  std::printf("%s\n", out.str().c_str());
  return 0;
}

// Two new processes draw the same 10,000 colours: the entries the device's
// generator picks from seed 1, never FAFAFA.
TEST(Palette, SameSequenceInEveryProcess) {
  auto child = [] {
    int status = -1;
    // stderr is merged into the output, which is why the parent searches for "SEQ " rather than
    // taking the whole output.
    const std::string out = platform::testing::RunCommand(platform::testing::ChildCommand("palette_sequence") + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    const size_t at = out.find("SEQ ");
    // Keeps the text from "SEQ " to the end of that line, or returns empty when the marker is
    // missing.
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  const std::string first = child(), second = child();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  CMapDefine palette;
  std::ostringstream expected;
  expected << "SEQ";
  unsigned x = 1;
  for (int i = 0; i < 10000; ++i) {
    // A 32-bit step that wraps modulo 2^32. From x = 1 it gives 2745024; bits 16..30 of that are
    // 41, and 41 % 255 picks palette entry 41. Taking % 255 keeps the index in 0..254, so entry
    // 255 is never drawn.
    x = x * 214013u + 2531011u;
    const COLORREF c = palette.GetColor(static_cast<int>(((x >> 16) & 0x7FFF) % 255));
    EXPECT_NE(c, RGB(0xFA, 0xFA, 0xFA));
    expected << ' ' << std::hex << c;
  }
  EXPECT_EQ(first, expected.str());
}

TEST(MapText, Conversions) {
  char small[4];
  // The result is the byte count, or -1 when the text plus its terminator does not fit the given
  // size. "abc" needs 4 bytes and fits; "abcd" needs 5. Even an empty input writes the terminator.
  EXPECT_EQ(cartwell::WideToMultiByte(u"", small, 4), 0);
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(cartwell::WideToMultiByte(u"abc", small, 4), 3);
  EXPECT_EQ(cartwell::WideToMultiByte(u"abcd", small, 4), -1);  // one byte short
  EXPECT_EQ(cartwell::WideToMultiByte(u"中文", small, 4), -1);
  // The result is allocated with new[] and the caller releases it with delete[]. In UTF-8 each of
  // the two characters takes 3 bytes, 6 in all.
  char* utf8 = cartwell::ToMultiByte(CString(u"中文"), CP_UTF8);
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(std::strlen(utf8), 6u);
  delete[] utf8;
  // Code page 0 yields the same bytes as GBK.
  char* gbk = cartwell::ToMultiByte(CString(u"中文"), 0);
  ASSERT_NE(gbk, nullptr);
  EXPECT_EQ(std::string(gbk), platform::ToMultiByte(u"中文", CP_GBK));
  delete[] gbk;
}

TEST(MapText, AppendTextFileKeepsLongChineseText) {
  TempDir root;
  // The device root is pointed at the temporary folder, so files land under its "Application
  // Data".
  setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
  std::filesystem::create_directories(root / "Application Data");
  CString text;
  // Three hundred characters become 600 GBK bytes, which checks that long text is not cut short.
  for (int i = 0; i < 300; ++i) text += u"测";
  // The third argument TRUE starts the file afresh and FALSE appends; the final "new" shows the
  // restart.
  cartwell::AppendTextFile(u"trace.txt", text, TRUE);
  cartwell::AppendTextFile(u"trace.txt", u"A", FALSE);
  const std::filesystem::path file = root / "Application Data" / "trace.txt";
  if (!platform::testing::HaveProgram("iconv")) FAIL() << "iconv is needed";
  int status = -1;
  const std::string back =
      platform::testing::RunCommand("iconv -f GBK -t UTF-8 '" + file.string() + "'", &status);
  EXPECT_EQ(status, 0);
  std::string expect;
  for (int i = 0; i < 300; ++i) expect += "测";
  EXPECT_EQ(back, expect + "A");
  cartwell::AppendTextFile(u"trace.txt", u"new", TRUE);
  EXPECT_EQ(maptest::ReadFile(file), "new");
  // Unset the device root so that later tests use their own paths.
  unsetenv("SUITE_DEVICE_ROOT");
}

}  // namespace

// The list's number reader gives the platform reader's value bit for bit,
// on chosen edge cases and on many generated numbers of every shape.
TEST(MapText, ReadDecimalMatchesTheRuntimeReader) {
  auto same = [](const std::string& text) {
    const double a = cartwell::ReadDecimal(text.c_str()), b = platform::AtoF(text.c_str());
    // Comparing bit patterns tells -0 from 0, which a == comparison would not.
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  // Includes empty and sign-only strings, incomplete exponents, values that overflow and
  // underflow, rounding ties near 2^53, and text with commas, where reading stops at the comma.
  const char* table[] = {"",         "  ",        "abc",       "-",          "+",          ".",        "-.5",
                         "5.",       "+7",        "-0",        "-0.0,1",     " \t\v\f\r\n3.25", "1e",  "1e+",
                         "2.5E-3x",  "1e22",      "1e23",      "9007199254740993", "9007199254740992",
                         "0.1",      "3000000.0677", "123456789012345678901234567890", "1e-400", "1e400",
                         "0e999999", "4.9e-324",  "0.000000000000000000000000001", "3012345.1234,456789.5",
                         "12,34",    "1.7976931348623157e308", "2.2250738585072011e-308", "00000000000000000000001.5"};
  for (const char* text : table) EXPECT_TRUE(same(text)) << '"' << text << '"';
  std::mt19937_64 rng(11);
  const std::string pieces = "0123456789";
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string t;
    // Each random string may have a leading space, a sign, 0 to 20 whole digits, a point, 0 to 20
    // fraction digits, an "e" or "E-" exponent and a ",9" tail.
    if (rng() % 8 == 0) t += ' ';
    if (rng() % 3 == 0) t += (rng() % 2) ? '-' : '+';
    const int whole = static_cast<int>(rng() % 21), fraction = static_cast<int>(rng() % 21);
    for (int k = 0; k < whole; ++k) t += pieces[rng() % 10];
    if (rng() % 4 != 0) t += '.';
    for (int k = 0; k < fraction; ++k) t += pieces[rng() % 10];
    if (rng() % 6 == 0) t += (rng() % 2 ? "e" : "E-") + std::to_string(rng() % 40);
    if (rng() % 5 == 0) t += ",9";
    // checked gives one overall count, besides a failure naming each string that differs.
    checked += same(t) ? 1 : 0;
    if (!same(t)) ADD_FAILURE() << '"' << t << '"';
  }
  EXPECT_EQ(checked, 200000);
}
