// Picking on shapefile layers: taps and rectangles against GDAL's own
// answer, the big-file rules, snapping with a foreign ".prj" against cct,
// and red-line analysis against SpatiaLite's areas.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "cartwell/MapLayer_SHP.h"
#include "ShapeTestSupport.h"
#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"

namespace {
using maptest::Host;
using platform::testing::RunCommand;
using platform::testing::TempDir;


class ShapePicking : public ::testing::Test {
 protected:
  void SetUp() override {
    maptest::EnsureApp();
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 200, 200);
    dc.SelectObject(&bitmap);
  }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }
  std::filesystem::path Make(const std::string& name, const std::string& kind, int n) {
    return shapetest::MakeFixture(dir / (name + ".shp"), kind, n);
  }
  // The layer opened as the manager opens it, drawn once into a 200 x 200
  // view at `scale` metres a pixel whose lower-left corner is (north, east).
  std::unique_ptr<CMapLayer_SHP> Shown(const std::filesystem::path& file, double north, double east,
                                       double scale = 1.0) {
    auto layer = std::make_unique<CMapLayer_SHP>();
    MapConfigItem item = layer->GetMapItem();
    item.FullPathName = Host(file);
    item.Format = 2;
    layer->SetMapItem(item);
    EXPECT_EQ(layer->Open(), 1);
    view.SetClientRect(CRect(0, 0, 200, 200));
    view.SetStartCor(xyhCoord{north, east, 0});
    view.SetScale(scale);
    layer->SetConvert(&view);
    layer->DrawAll(&dc, 0);
    return layer;
  }
  std::vector<long> Selected(CMapLayer_SHP& layer) {
    std::vector<long> out;
    for (INT_PTR i = 0; i < layer.GetSelectFIDArray()->GetSize(); ++i) out.push_back((*layer.GetSelectFIDArray())[i]);
    std::sort(out.begin(), out.end());
    return out;
  }
  TempDir root, dir;
  CMapConvert view;
  CDC dc;
  CBitmap bitmap;
};

TEST_F(ShapePicking, TapsAndRectanglesOnAreas) {
  // squares of 10 m at east 500000 + 20 i, north 3000000..3000010
  auto layer = Shown(Make("sq", "squares", 4), 2999950, 499990, 0.5);
  CPoint inside;
  view.WorldToClient(xyhCoord{3000005, 500025, 0}, inside);  // square 1
  EXPECT_EQ(layer->SelectEntity(inside, inside), 1);
  EXPECT_EQ(Selected(*layer), (std::vector<long>{1}));
  CPoint gap;
  view.WorldToClient(xyhCoord{3000005, 500015, 0}, gap);  // between squares 0 and 1
  EXPECT_EQ(layer->SelectEntity(gap, gap), 0);
  // a rectangle over squares 0 to 2 against GDAL's spatial filter
  CPoint a, b;
  view.WorldToClient(xyhCoord{3000012, 500005, 0}, a);
  view.WorldToClient(xyhCoord{2999998, 500045, 0}, b);
  EXPECT_EQ(layer->SelectEntity(a, b), 1);
  const std::string ogr = RunCommand("ogrinfo -q -spat 500005 2999998 500045 3000012 '" + (dir / "sq.shp").string() +
                                     "' sq | grep -c OGRFeature");
  EXPECT_EQ(Selected(*layer), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(ogr, "3\n");
  // a rectangle wholly inside one square: its top-left corner is inside
  view.WorldToClient(xyhCoord{3000008, 500022, 0}, a);
  view.WorldToClient(xyhCoord{3000002, 500028, 0}, b);
  EXPECT_EQ(layer->SelectEntity(a, b), 1);
  EXPECT_EQ(Selected(*layer), (std::vector<long>{1}));
}

// A rectangle over the cap of a circle crosses its edge with none of its
// five test points inside: a normal file selects it by the exact
// intersection, a big file does not.
// A vertex that is no number (a shapefile may hold one) is never handed to
// GEOS, which crashed computing that line's intersection with the
// rectangle: the line is passed over, the sound one beside it selected.
TEST_F(ShapePicking, LineWithAVertexOfNoNumberIsPassedOver) {
  GDALAllRegister();
  const auto file = dir / "nan.shp";
  {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    ASSERT_TRUE(driver);
    GDALDataset* ds = driver->Create(file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_TRUE(ds);
    OGRLayer* lines = ds->CreateLayer("nan", nullptr, wkbLineString, nullptr);
    // GDAL writes no such vertex: a marked one is turned into it below.
    const double rows[2][4] = {{500010, 3000020, 500030, 3000040}, {500000, 3000000, 500005.5, 3000100}};
    for (const auto& row : rows) {
      OGRFeature* f = OGRFeature::CreateFeature(lines->GetLayerDefn());
      OGRLineString line;
      line.addPoint(row[0], row[1]);
      line.addPoint(row[2], row[3]);
      f->SetGeometry(&line);
      EXPECT_EQ(lines->CreateFeature(f), OGRERR_NONE);
      OGRFeature::DestroyFeature(f);
    }
    GDALClose(ds);
  }
  std::string bytes = maptest::ReadFile(file);
  const double mark = 500005.5, nan = std::nan("");
  const size_t at = bytes.rfind(std::string(reinterpret_cast<const char*>(&mark), 8));
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 8, reinterpret_cast<const char*>(&nan), 8);
  maptest::WriteFile(file, bytes);
  auto layer = Shown(file, 2999950, 499950, 1.0);
  EXPECT_EQ(layer->SelectEntity(CPoint(0, 0), CPoint(199, 199)), 1);
  EXPECT_EQ(Selected(*layer), std::vector<long>{0});
}

TEST_F(ShapePicking, EdgeOnlyRectangleOnBigAndNormalFiles) {
  for (const auto& [count, expected] : {std::pair{9, std::vector<long>{0}}, std::pair{12, std::vector<long>{}}}) {
    auto layer = Shown(Make("c" + std::to_string(count), "big", count), 2999900, 499900);
    ASSERT_EQ(layer->GetMapShape()->m_bBigEntityFile, count >= 10 ? 1 : 0);
    CPoint a, b;
    view.WorldToClient(xyhCoord{3000100, 499970, 0}, a);
    view.WorldToClient(xyhCoord{3000088, 500030, 0}, b);
    layer->SelectEntity(a, b);
    EXPECT_EQ(Selected(*layer), expected) << count << " features";
  }
}

// FID 17's fourth vertex, through a Krassovsky ".prj" onto a Xian 1980
// survey grid: the snapped point is in the survey grid, as cct puts it.
TEST_F(ShapePicking, SnappingConvertsToTheSurveyGrid) {
  if (!platform::testing::HaveProgram("cct")) FAIL() << "cct (proj-bin) is needed";
  const auto file = Make("ln", "lines", 18);
  auto prj = file;
  prj.replace_extension(".prj");
  maptest::WriteFile(prj, shapetest::EsriText("EPSG:2436"));
  auto layer = std::make_unique<CMapLayer_SHP>();
  shapetest::SetSurveyGrid(*layer, 6378140.0, 298.257);  // Xian 1980
  MapConfigItem item = layer->GetMapItem();
  item.FullPathName = Host(file);
  layer->SetMapItem(item);
  ASSERT_EQ(layer->Open(), 1);
  // the vertex (east 500030, north 3001700) where the survey grid shows it
  std::istringstream cct(RunCommand(
      "echo '500030 3001700 0 0' | cct -d 6 +proj=pipeline +step +inv +proj=tmerc +lon_0=117 +x_0=500000 +k=1 "
      "+ellps=krass +step +proj=cart +ellps=krass +step +inv +proj=cart +ellps=WGS84 +step +proj=tmerc +lon_0=117 "
      "+x_0=500000 +k=1 +a=6378140 +rf=298.257"));
  double e = 0, n = 0;
  ASSERT_TRUE(cct >> e >> n);
  view.SetClientRect(CRect(0, 0, 200, 200));
  view.SetStartCor(xyhCoord{n - 100, e - 100, 0});
  view.SetScale(1.0);
  layer->SetConvert(&view);
  layer->DrawAll(&dc, 0);
  layer->GetMapShape()->AddSelectFID(3);
  CPoint at;
  view.WorldToClient(xyhCoord{n, e, 0}, at);
  SurveyCoord caught;
  ASSERT_EQ(layer->GetCatchCoordinate(at, caught), 1);
  EXPECT_EQ(caught.Name, CString(u"17"));
  EXPECT_EQ(caught.Code, CString(u"Line_3"));
  EXPECT_NEAR(caught.Coord.x, n, 0.001);
  EXPECT_NEAR(caught.Coord.y, e, 0.001);
  EXPECT_EQ(layer->IsSelected(), 0) << "snapping deselects";
}

class RedLine : public ShapePicking {
 protected:
  std::unique_ptr<OGRPolygon> Boundary(const std::string& wkt) {
    OGRGeometry* g = nullptr;
    OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &g);
    return std::unique_ptr<OGRPolygon>(g ? g->toPolygon() : nullptr);
  }
};

TEST_F(RedLine, AreasColumnsAndOutlines) {
  const auto file = Make("rl", "squares", 4);
  auto layer = Shown(file, 2999950, 499990);
  CMap_Shape* shape = layer->GetMapShape();
  CAnalyseResult result;
  // across squares 0..2 and the first part of the multipolygon 3
  const std::string across = "POLYGON ((500005 3000002,500005 3000008,500065 3000008,500065 3000002,500005 3000002))";
  ASSERT_EQ(shape->RedLineAnalyse(Boundary(across).get(), &result, 1, nullptr), 1);
  ASSERT_EQ(result.GetFieldCount(), 5);
  EXPECT_EQ(result.GetDataFieldName(4), CString(u"JoinArea"));
  const int types[] = {0, 2, 1, 0, 1};  // id, name, val, big (64-bit as integer), JoinArea
  for (int i = 0; i < 5; ++i) EXPECT_EQ(result.GetFieldType(i), types[i]) << i;
  ASSERT_EQ(result.GetResultCount(), 4);
  const std::string sql = "SELECT id, ST_Area(ST_Intersection(geometry, ST_GeomFromText('" + across +
                          "'))) AS a FROM rl ORDER BY id";
  std::istringstream areas(RunCommand("ogrinfo -q -dialect SQLite -sql \"" + sql + "\" '" + file.string() +
                                      "' | grep ' a (Real)' | sed 's/.*= //'"));
  // rows come in table order (largest first): find them by id
  std::map<int, const CResultData*> byId;
  for (int i = 0; i < 4; ++i)
    byId[std::atoi(result.GetResultData(i)->GetDataFieldValue(0).ToUtf8().c_str())] = result.GetResultData(i);
  ASSERT_EQ(byId.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    double expected = -1;
    ASSERT_TRUE(areas >> expected);
    EXPECT_NEAR(std::atof(byId[i]->GetDataFieldValue(4).ToUtf8().c_str()), expected, 1e-6) << i;
  }
  EXPECT_EQ(byId[3]->GetPolygonCount(), 2) << "one ring per part";
  EXPECT_EQ(byId[3]->GetPolygonFirstPtIndex(1), 5);
  EXPECT_EQ(byId[0]->GetPolygonCount(), 1);
  EXPECT_EQ(byId[0]->GetPointCount(), 5);
  EXPECT_EQ(result.GetResultData(0)->GetPoint(99).x, 0);

  // inside one square: its own area; a shared edge gives no row
  ASSERT_EQ(shape->RedLineAnalyse(
                Boundary("POLYGON ((500021 3000001,500021 3000004,500024 3000004,500024 3000001,500021 3000001))").get(),
                &result, 0, nullptr),
            1);
  ASSERT_EQ(result.GetResultCount(), 1);
  EXPECT_EQ(result.GetResultData(0)->GetDataFieldValue(4), CString(u"9.000000"));
  EXPECT_EQ(result.GetResultData(0)->GetPolygonFirstPtIndex(0), -1);
  ASSERT_EQ(shape->RedLineAnalyse(
                Boundary("POLYGON ((500010 3000000,500010 3000010,500020 3000010,500020 3000000,500010 3000000))").get(),
                &result, 0, nullptr),
            1);
  EXPECT_EQ(result.GetResultCount(), 0);
  EXPECT_EQ(result.GetFieldCount(), 5) << "columns even without rows";

  // a mask (1, 0) on four fields takes fields 0, 2 and 3
  CArray<unsigned int, unsigned int> mask;
  mask.Add(1);
  mask.Add(0);
  ASSERT_EQ(shape->RedLineAnalyse(Boundary(across).get(), &result, 0, &mask), 1);
  ASSERT_EQ(result.GetFieldCount(), 4);
  EXPECT_EQ(result.GetDataFieldName(1), CString(u"val"));
  EXPECT_EQ(result.GetDataFieldName(2), CString(u"big"));

  // refusals
  auto lines = Shown(Make("rll", "lines", 2), 2999950, 499990);
  EXPECT_EQ(lines->GetMapShape()->RedLineAnalyse(Boundary(across).get(), &result, 0, nullptr), 0);
  EXPECT_EQ(result.GetFieldCount(), 0);
  EXPECT_EQ(shape->RedLineAnalyse(nullptr, &result, 0, nullptr), 0);
}

}  // namespace
