// Shapefile and TAB layers through GDAL: opening, the ".prj" read and
// written, shapefile/survey conversion, drawing, selection and snapping.
// Fixtures are made by ogr2ogr from small CSV files.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cartwell/MapLayerFactory.h"
#include "cartwell/MapLayer_SHP.h"
#include "ShapeTestSupport.h"
#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"

namespace {
using maptest::Host;
using platform::testing::RunCommand;
using platform::testing::TempDir;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Each test gets a fresh TempDir, so tests can reuse file names such as "grid" or "same" without
// clashing.
class Shapes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every fixture file is built by ogr2ogr, so the test stops here, before its body runs, when
    // ogr2ogr is missing.
    if (!platform::testing::HaveProgram("ogr2ogr")) FAIL() << "ogr2ogr (gdal-bin) is needed";
  }
  // A layer from WKT rows ("id;wkt;name"), in the given SRS ("" for none).
  std::filesystem::path Make(const std::string& name, const std::vector<std::string>& rows, const std::string& srs,
                             const std::string& driver = "ESRI Shapefile", const std::string& ext = ".shp",
                             const std::string& type = "") {
    // GEOM_POSSIBLE_NAMES=wkt makes ogr2ogr read the wkt column as the geometry, and
    // KEEP_GEOM_COLUMNS=NO keeps it out of the attributes, so the layer keeps only id and name. An
    // empty srs adds no -a_srs, so no ".prj" is written. A non-empty type is passed as -nlt to
    // force the geometry type.
    std::string csv = "id;wkt;name\n";
    for (const auto& r : rows) csv += r + "\n";
    maptest::WriteFile(dir / (name + ".csv"), csv);
    const auto out = dir / (name + ext);
    std::string cmd = "ogr2ogr -q -f '" + driver + "' '" + out.string() + "' '" + (dir / (name + ".csv")).string() +
                      "' -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO";
    if (!srs.empty()) cmd += " -a_srs " + srs;
    if (!type.empty()) cmd += " -nlt " + type;
    // status starts at -1, so a RunCommand that never sets it still fails the check.
    int status = -1;
    // "2>&1" folds ogr2ogr's error text into the log that is printed when the status is not 0.
    const std::string log = RunCommand(cmd + " 2>&1", &status);
    // This is EXPECT rather than ASSERT, so the path is still returned and a broken fixture shows
    // up again when the layer is opened.
    EXPECT_EQ(status, 0) << log;
    return out;
  }
  // format defaults to 2, a shapefile; TAB callers pass 4. The layer is opened before it is
  // returned, and callers check IsOpen themselves.
  std::unique_ptr<CMapLayer_SHP> Layer(const std::filesystem::path& file, int format = 2) {
    auto layer = std::make_unique<CMapLayer_SHP>();
    // Starting from the layer's own item means only the fields set below change.
    MapConfigItem item = layer->GetMapItem();
    item.FullPathName = Host(file);
    item.Format = format;
    // Size is forced to 1 here. OpenExtentCountAndKind checks that the shape's item takes its Size
    // from the file (2 for points, 1 otherwise) while the layer's item keeps this 1.
    item.Size = 1;
    item.Select = 1;
    item.Visible = 1;
    item.DisplayField = -1;
    layer->SetMapItem(item);
    layer->Open();
    return layer;
  }
  TempDir dir;
};

// Style follows the geometry: 1 for points, 2 for lines, 3 for areas. The "nogeom" row "1;;a" has
// an empty wkt, and -nlt POINT keeps the layer a point layer.
TEST_F(Shapes, OpenExtentCountAndKind) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string type;
    int style;
    int size;
  } cases[] = {
      {"pts", {"1;POINT (500100 3000200);a", "2;POINT (500300 3000900);b"}, "", 1, 2},
      {"lines", {"1;LINESTRING (10 20,30 40,50 10);a"}, "", 2, 1},
      {"areas", {"1;MULTIPOLYGON Z (((0 0 1,0 10 1,10 10 1,10 0 1,0 0 1)));a"}, "MULTIPOLYGON25D", 3, 1},
      {"nogeom", {"1;;a", "2;POINT (1 2);b"}, "POINT", 1, 2},
  };
  for (const Case& c : cases) {
    const auto file = Make(c.name, c.rows, "", "ESRI Shapefile", ".shp", c.type);
    auto layer = Layer(file);
    CMap_Shape* shape = layer->GetMapShape();
    ASSERT_EQ(shape->IsOpen(), 1) << c.name;
    EXPECT_EQ(shape->GetMapItem().Style, c.style) << c.name;
    EXPECT_EQ(shape->GetMapItem().Size, c.size) << c.name;
    EXPECT_EQ(layer->GetMapItem().Size, 1) << "the layer's own item keeps what was given";
    // The row with no geometry still counts, so "nogeom" gives 2 entities.
    EXPECT_EQ(shape->GetEntityCount(), static_cast<int>(c.rows.size()));
    // against ogrinfo's extent, axes swapped (x north = file Y)
    const std::string info = RunCommand("ogrinfo -so -al '" + file.string() + "'");
    // ogrinfo -so -al prints a summary line "Extent: (minX, minY) - (maxX, maxY)".
    const size_t at = info.find("Extent: (");
    ASSERT_NE(at, std::string::npos) << info;
    double minE, minN, maxE, maxN;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Extent: (%lf, %lf) - (%lf, %lf)", &minE, &minN, &maxE, &maxN), 4);
    double a, b, cc, d;
    // The range comes back north first. For "pts": a=3000200, b=3000900 come from file Y, and
    // cc=500100, d=500300 come from file X.
    shape->GetRange_Shape(a, b, cc, d);
    EXPECT_DOUBLE_EQ(a, minN);
    EXPECT_DOUBLE_EQ(b, maxN);
    EXPECT_DOUBLE_EQ(cc, minE);
    EXPECT_DOUBLE_EQ(d, maxE);
  }
}

TEST_F(Shapes, MissingFileAndQuietGdal) {
  CMap_Shape shape;
  // An empty path fails before GDAL is asked for anything.
  EXPECT_EQ(shape.Open(), 0);  // empty path
  MapConfigItem item = shape.GetMapItem();
  item.FullPathName = Host(dir / "none.shp");
  shape.SetMapItem(item);
  // stderr is captured so the test can prove no GDAL "ERROR" line is printed for a missing file.
  testing::internal::CaptureStderr();
  EXPECT_EQ(shape.Open(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
  EXPECT_EQ(shape.GetDataSource(), nullptr);
  EXPECT_EQ(shape.IsOpen(), 0);
  // defaults: three palette colours, Search/Select/SemiTransparence 1
  CMap_Shape fresh;
  EXPECT_EQ(fresh.GetMapItem().Format, 2);
  EXPECT_EQ(fresh.GetMapItem().SemiTransparence, 1);
  EXPECT_EQ(fresh.GetMapItem().DisplayField, -1);
}

TEST_F(Shapes, ProjectionFileRead) {
  // With no ".prj", the record falls back to WGS84 with Projection.Type -1.
  auto none = Layer(Make("plain", {"1;POINT (1 2);a"}, ""));
  const ShapePrjParameter& p0 = none->GetMapShape()->GetShapeConvert()->m_ShapePrjParameter;
  EXPECT_EQ(p0.Ellipsoid.Name, CString(u"WGS84"));
  EXPECT_EQ(p0.Ellipsoid.Axis, 6378137.0);
  EXPECT_EQ(p0.Projection.Type, -1);

  // EPSG:32650 is read as type 2 with central meridian 117°, k 0.9996, and the false easting
  // 500000 held in Ty (axes swapped).
  auto utm = Layer(Make("utm", {"1;POINT (500000 3000000);a"}, "EPSG:32650"));
  const ShapePrjParameter& p = utm->GetMapShape()->GetShapeConvert()->m_ShapePrjParameter;
  EXPECT_EQ(p.Projection.Type, 2);
  EXPECT_NEAR(p.Projection.CentralMeridian, 117 * kDeg, 1e-12);
  EXPECT_DOUBLE_EQ(p.Projection.TK, 0.9996);
  EXPECT_DOUBLE_EQ(p.Projection.Ty, 500000);
  EXPECT_DOUBLE_EQ(p.Ellipsoid.Axis, 6378137.0);
  EXPECT_FALSE(p.Name.IsEmpty());
}

// Written for the layer's own projection kinds, accepted by gdalsrsinfo and
// read back into the same kind and constants.
TEST_F(Shapes, ProjectionFileRoundTrip) {
  // The central meridian 117°, Ty 500000, Tx 100 and axis 6378245 checked below are not set by any
  // case, so they come through shapetest::SetFileSystem.
  if (!platform::testing::HaveProgram("gdalsrsinfo")) FAIL() << "gdalsrsinfo (gdal-bin) is needed";
  struct Case {
    int type;
    double tk, p1, p2, lat0;
  } cases[] = {{2, 1.0, 0, 0, 0}, {5, 1.0, 0, 0, 0}, {6, 0.9999, 0, 0, 30 * kDeg}, {7, 0, 25 * kDeg, 47 * kDeg, 0}};
  for (const Case& c : cases) {
    const auto file = Make("rt" + std::to_string(c.type), {"1;POINT (1 2);a"}, "");
    auto layer = Layer(file);
    CMap_Shape* shape = layer->GetMapShape();
    CMap_ShapeConvert* convert = shape->GetShapeConvert();
    CoordinateSystem_ProjectParameter proj;
    proj.Type = c.type;
    proj.TK = c.tk;
    proj.Parallel1 = c.p1;
    proj.Parallel2 = c.p2;
    proj.ReferenceLatitude = c.lat0;
    shapetest::SetFileSystem(*convert, proj);
    ASSERT_EQ(shape->SavePROJParameter(), 1) << c.type;
    auto prj = file;
    prj.replace_extension(".prj");
    int status = -1;
    // An exit status of 0 from gdalsrsinfo shows GDAL can parse the written ".prj"; its output is
    // discarded.
    RunCommand("gdalsrsinfo '" + prj.string() + "' > /dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << maptest::ReadFile(prj);
    // A new layer on the same file reads the record back from the ".prj" just written.
    auto back = Layer(file);
    const ShapePrjParameter& r = back->GetMapShape()->GetShapeConvert()->m_ShapePrjParameter;
    EXPECT_EQ(r.Projection.Type, c.type) << maptest::ReadFile(prj);
    EXPECT_NEAR(r.Projection.CentralMeridian, 117 * kDeg, 1e-12) << c.type;
    EXPECT_NEAR(r.Projection.Ty, 500000, 1e-9) << c.type;
    EXPECT_NEAR(r.Projection.Tx, 100, 1e-9) << c.type;
    // TK is left unchecked for type 7, whose case sets it to 0 and gives two parallels instead.
    if (c.type != 7) {
      EXPECT_NEAR(r.Projection.TK, c.tk, 1e-9) << c.type;
    }
    if (c.type == 7) {
      EXPECT_NEAR(r.Projection.Parallel1, c.p1, 1e-12);
      EXPECT_NEAR(r.Projection.Parallel2, c.p2, 1e-12);
    }
    EXPECT_NEAR(r.Ellipsoid.Axis, 6378245.0, 1e-6) << c.type;
  }
}

TEST_F(Shapes, ProjectionFileSaveIsSafe) {
  // A directory named like a shapefile sidecar is made first, so the test can show that a failed
  // save leaves it in place.
  std::filesystem::create_directories(dir / "a.shp.d");
  const auto file = Make("safe", {"1;POINT (1 2);a"}, "EPSG:32650");
  auto prj = file;
  prj.replace_extension(".prj");
  const std::string before = maptest::ReadFile(prj);
  ASSERT_FALSE(before.empty());
  auto layer = Layer(file);
  CMap_ShapeConvert* convert = layer->GetMapShape()->GetShapeConvert();
  convert->SetShapeDestinationEllipsoid(0.0, 0.0);  // cannot be exported
  CoordinateSystem_ProjectParameter bad;
  bad.Type = 2;
  convert->SetShapeProjection(bad);
  // The return value is ignored; only the ".prj" on disk and the layer's path are checked
  // afterwards.
  layer->GetMapShape()->SavePROJParameter();
  EXPECT_FALSE(maptest::ReadFile(prj).empty()) << "the old coordinate system stays";
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a.shp.d"));
  EXPECT_EQ(layer->GetMapShape()->GetFullPathNameW(), Host(file));
  // A TAB layer gets no ".prj".
  const auto tab = Make("tab", {"1;POINT (1 2);a"}, "EPSG:32650", "MapInfo File", ".tab");
  // A TAB layer is opened with format 4; its save returns 0 and writes no "tab.prj".
  auto tabLayer = Layer(tab, 4);
  ASSERT_EQ(tabLayer->GetMapShape()->IsOpen(), 1);
  EXPECT_EQ(tabLayer->GetMapShape()->SavePROJParameter(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "tab.prj"));
}

TEST_F(Shapes, ShapeSurveyConversion) {
  // No ".prj": a grid file far from the axes passes through; a grid file
  // near an axis passes through as well (not taken for degrees).
  for (const char* wkt : {"1;POINT (500100 3000200);a", "1;POINT (50 3000200);a"}) {
    auto layer = Layer(Make("grid", {wkt}, ""));
    CMap_ShapeConvert* c = layer->GetMapShape()->GetShapeConvert();
    double x, y;
    // Arguments are (north, east) and results are (survey north, survey east). With no ".prj",
    // both points come back unchanged.
    c->ShapeToSurvey(3000200, 500100, x, y);
    EXPECT_EQ(x, 3000200);
    EXPECT_EQ(y, 500100);
    // This pass's files are removed, so the next Make("grid") starts from an empty name; remove
    // just returns false for a missing ".prj".
    std::filesystem::remove_all(dir / "grid.shp");
    for (const char* ext : {".shx", ".dbf", ".csv", ".prj"}) std::filesystem::remove(dir / (std::string("grid") + ext));
  }
  // Degrees against proj on the survey's Krassovsky Gauss-Krueger zone.
  if (!platform::testing::HaveProgram("proj")) FAIL() << "proj (proj-bin) is needed";
  auto layer = Layer(Make("deg", {"1;POINT (116.5 39.5);a"}, ""));
  CMap_ShapeConvert* c = layer->GetMapShape()->GetShapeConvert();
  shapetest::SetSurveyGrid(*layer, 6378245.0, 298.3, 0);  // Krassovsky
  double x, y;
  c->ShapeToSurvey(39.5, 116.5, x, y);
  // proj prints easting then northing, which is why x is compared with n and y with e below, to 1
  // mm.
  std::istringstream out(RunCommand("echo '116.5 39.5' | proj +proj=tmerc +lon_0=117 +x_0=500000 +ellps=krass -f %.6f"));
  double e, n;
  out >> e >> n;
  EXPECT_NEAR(x, n, 0.001);
  EXPECT_NEAR(y, e, 0.001);
  double b, l;
  // The inverse returns to the starting degrees within 1e-8.
  c->SurveyToShape(x, y, b, l);
  EXPECT_NEAR(b, 39.5, 1e-8);
  EXPECT_NEAR(l, 116.5, 1e-8);

  // A ".prj" equal to the survey system passes points unchanged.
  auto same = Layer(Make("same", {"1;POINT (500000 3000000);a"}, "EPSG:32650"));
  CMap_ShapeConvert* s = same->GetMapShape()->GetShapeConvert();
  // Setting the layer's survey ellipsoid and projection to those read from the ".prj" makes the
  // two systems equal, so the check is exact equality.
  same->SetEllipsoid(s->m_ShapePrjParameter.Ellipsoid);
  same->SetProjection(s->m_ShapePrjParameter.Projection);
  s->ShapeToSurvey(3000000, 500000, x, y);
  EXPECT_EQ(x, 3000000);
  EXPECT_EQ(y, 500000);

  // ResetConvert: the view's lower-left corner lands on (left, bottom).
  CMapConvert view;
  // This is a 240 x 320 client rect whose lower-left corner is (north 2999900, east 499900) at 1 m
  // a pixel. After ResetConvert that corner maps to pixel (0, 320), the bottom-left, since pixel y
  // grows downward.
  view.SetClientRect(CRect(0, 0, 240, 320));
  view.SetStartCor(xyhCoord{2999900, 499900, 0});
  view.SetScale(1.0);
  same->SetConvert(&view);
  ASSERT_EQ(s->ResetConvert(), 1);
  long px, py;
  s->ShapeToClient(2999900, 499900, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 320);
  CMap_ShapeConvert bare;
  // A converter with no view attached refuses to reset and keeps an empty client rect.
  EXPECT_EQ(bare.ResetConvert(), 0);
  EXPECT_EQ(bare.GetClientRect(), CRect(0, 0, 0, 0));
}

TEST_F(Shapes, SelectionSnappingAndDrawingOnTheMap) {
  maptest::EnsureApp();
  std::vector<std::string> rows;
  // Point i lies at east 1000+i, north 2000+i.
  for (int i = 0; i < 30; ++i)
    rows.push_back(std::to_string(i) + ";POINT (" + std::to_string(1000 + i) + " " + std::to_string(2000 + i) + ");p");
  auto pts = Layer(Make("many", rows, ""));
  CMapConvert view;
  view.SetClientRect(CRect(0, 0, 200, 200));
  view.SetStartCor(xyhCoord{1950, 950, 0});
  view.SetScale(1.0);
  pts->SetConvert(&view);
  // A memory DC with a 200 x 200 bitmap gives DrawAll a surface to draw into.
  CDC first;
  CBitmap firstBitmap;
  first.CreateCompatibleDC(nullptr);
  firstBitmap.CreateCompatibleBitmap(&first, 200, 200);
  first.SelectObject(&firstBitmap);
  pts->DrawAll(&first, 0);  // selection works on what the view has loaded
  EXPECT_EQ(pts->SelectEntity(CPoint(0, 0), CPoint(199, 199)), 1);
  EXPECT_EQ(pts->GetSelectFIDArray()->GetSize(), 21);

  auto line = Layer(Make("line", {"17;LINESTRING (1000 2000,1010 2000,1020 2000,1030 2010,1040 2010);l"}, ""));
  line->SetConvert(&view);
  CPoint at;
  // (north 2010, east 1030) is the fourth vertex, index 3, hence Code "Line_3". Name "0" is the
  // record's FID, not its id value 17.
  view.WorldToClient(xyhCoord{2010, 1030, 0}, at);
  SurveyCoord caught;
  ASSERT_EQ(line->GetCatchCoordinate(at, caught), 1);
  EXPECT_EQ(caught.Code, CString(u"Line_3"));
  EXPECT_EQ(caught.Name, CString(u"0"));
  EXPECT_EQ(caught.Coord.x, 2010);
  EXPECT_EQ(caught.Coord.y, 1030);
  EXPECT_EQ(line->IsSelected(), 0);
  double a = 1, b = 1, cc = 1, d = 1;
  ASSERT_EQ(line->GetMapShape()->GetRangeShapeByID(0, a, b, cc, d), 1);  // shapefile FIDs count records from 0
  EXPECT_EQ(a, 2000);
  EXPECT_EQ(b, 2010);
  EXPECT_EQ(cc, 1000);
  EXPECT_EQ(d, 1040);
  double e = 5;
  // An unknown FID returns 0 and leaves the out values at 5.
  EXPECT_EQ(line->GetMapShape()->GetRangeShapeByID(99, e, e, e, e), 0);
  EXPECT_EQ(e, 5);

  // Drawn into a memory surface: the line in its outline colour.
  MapConfigItem item = line->GetMapItem();
  item.clrOutLine = RGB(0, 0, 255);
  item.Size = 1;
  line->SetMapItem(item);
  line->SetConvert(&view);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 200, 200);
  dc.SelectObject(&bitmap);
  CRect all(0, 0, 200, 200);
  // The surface is filled white so the blue outline can be told apart.
  dc.FillSolidRect(&all, 0xFFFFFF);
  line->DrawAll(&dc, 0);
  CPoint mid;
  // (north 2000, east 1005) lies on the first segment, from east 1000 to 1010 at north 2000.
  view.WorldToClient(xyhCoord{2000, 1005, 0}, mid);
  EXPECT_EQ(dc.GetPixel(mid.x, mid.y), RGB(0, 0, 255));
}

TEST_F(Shapes, FactoryRegistersShapeAndTab) {
  for (int format : {2, 4}) {
    // Both formats give a layer of type 2; the caller owns it and must delete it.
    CMapLayer* layer = CreateMapLayer(format);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetType(), 2);
    delete layer;
  }
}

}  // namespace
