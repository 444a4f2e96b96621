// The shapefile layer's coordinate systems held against PROJ and GDAL's own
// tools: real ESRI texts read into the record as projinfo describes them,
// written ".prj" files as projinfo reads them, and the file/survey chain
// against a cct pipeline. TAB feature numbers start at 1.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "cartwell/MapLayer_SHP.h"
#include "ShapeTestSupport.h"
#include "map_support/MapTestSupport.h"

namespace {
using maptest::Host;
using platform::testing::RunCommand;
using platform::testing::TempDir;

constexpr double kShapeProjectionPeersDeg = 3.14159265358979323846 / 180.0;

// "+proj=tmerc +lon_0=114 ..." as key -> value ("" for bare flags).
std::map<std::string, std::string> ProjKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word.empty() || word[0] != '+') continue;
    const size_t eq = word.find('=');
    keys[word.substr(1, eq == std::string::npos ? std::string::npos : eq - 1)] =
        eq == std::string::npos ? "" : word.substr(eq + 1);
  }
  return keys;
}

double Key(const std::map<std::string, std::string>& keys, const std::string& name, double otherwise = 0) {
  const auto it = keys.find(name);
  return it == keys.end() ? otherwise : std::stod(it->second);
}

class ShapePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"ogr2ogr", "gdalsrsinfo", "projinfo", "cct"})
      if (!platform::testing::HaveProgram(tool)) FAIL() << tool << " (gdal-bin / proj-bin) is needed";
  }
  // Three points; shapefiles are copies of one made by ogr2ogr.
  std::filesystem::path Points(const std::string& name, const std::string& driver = "ESRI Shapefile",
                               const std::string& ext = ".shp") {
    const bool shp = ext == ".shp";
    const std::string base = shp ? "base" : name;
    if (!shp || !std::filesystem::exists(dir / "base.shp")) {
      maptest::WriteFile(dir / (base + ".csv"), "id;wkt\n1;POINT (500100 3000200)\n2;POINT (500300 3000900)\n3;POINT (1 2)\n");
      int status = -1;
      const std::string log = RunCommand("ogr2ogr -q -f '" + driver + "' '" + (dir / (base + ext)).string() + "' '" +
                                             (dir / (base + ".csv")).string() +
                                             "' -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO 2>&1",
                                         &status);
      EXPECT_EQ(status, 0) << log;
    }
    if (!shp) return dir / (name + ext);
    for (const char* e : {".shp", ".shx", ".dbf"})
      std::filesystem::copy_file(dir / ("base" + std::string(e)), dir / (name + e),
                                 std::filesystem::copy_options::overwrite_existing);
    return dir / (name + ext);
  }
  std::unique_ptr<CMapLayer_SHP> Layer(const std::filesystem::path& file, int format = 2) {
    auto layer = std::make_unique<CMapLayer_SHP>();
    MapConfigItem item = layer->GetMapItem();
    item.FullPathName = Host(file);
    item.Format = format;
    layer->SetMapItem(item);
    return layer;
  }
  TempDir dir;
};

// Each case's ".prj" is GDAL's ESRI text of the EPSG code; the record must
// hold what projinfo says of the same code.
TEST_F(ShapePeers, RealEsriTextsReadAsProjinfoSays) {
  struct Case {
    int epsg;
    int type;
  } cases[] = {{2435, 2}, {32650, 2}, {4547, 2}, {2383, 2}, {2154, 7}, {27572, 6}, {3395, 5}};
  for (const Case& c : cases) {
    const std::string code = "EPSG:" + std::to_string(c.epsg);
    const auto file = Points("e" + std::to_string(c.epsg));
    auto prj = file;
    prj.replace_extension(".prj");
    maptest::WriteFile(prj, shapetest::EsriText(code));
    auto layer = Layer(file);
    ASSERT_EQ(layer->GetMapShape()->IsOpen(), 1) << code;
    const ShapePrjParameter& r = layer->GetMapShape()->GetShapeConvert()->m_ShapePrjParameter;
    const auto keys = ProjKeys(RunCommand("projinfo -q -o PROJ " + code));
    EXPECT_EQ(r.Projection.Type, c.type) << code;
    double lon0 = Key(keys, "lon_0"), k = Key(keys, "k", Key(keys, "k_0", 1));
    if (keys.count("zone")) {
      lon0 = Key(keys, "zone") * 6 - 183;
      k = 0.9996;
    }
    const double x0 = Key(keys, "x_0", keys.count("zone") ? 500000 : 0);
    EXPECT_NEAR(r.Projection.CentralMeridian, lon0 * kShapeProjectionPeersDeg, 1e-12) << code;
    EXPECT_NEAR(r.Projection.Ty, x0, 1e-6) << code;
    EXPECT_NEAR(r.Projection.Tx, Key(keys, "y_0"), 1e-6) << code;
    EXPECT_NEAR(r.Projection.ReferenceLatitude, Key(keys, "lat_0") * kShapeProjectionPeersDeg, 1e-12) << code;
    if (c.type == 7) {
      EXPECT_NEAR(r.Projection.Parallel1, Key(keys, "lat_1") * kShapeProjectionPeersDeg, 1e-12) << code;
      EXPECT_NEAR(r.Projection.Parallel2, Key(keys, "lat_2") * kShapeProjectionPeersDeg, 1e-12) << code;
    } else {
      EXPECT_NEAR(r.Projection.TK, k, 1e-12) << code;
    }
    if (keys.count("pm")) {
      EXPECT_NEAR(r.PrimeMeridian, 2.33722917, 1e-8) << code;
    }
  }
}

// Written for each of the layer's own kinds, projinfo reads the same
// constants back.
TEST_F(ShapePeers, WrittenProjectionFilesAsProjinfoReadsThem) {
  struct Case {
    int type;
    const char* proj;
  } cases[] = {{0, "tmerc"}, {1, "tmerc"}, {2, "tmerc"}, {3, "sterea"}, {4, "stere"},
               {5, "merc"},  {6, "lcc"},   {7, "lcc"}};
  for (const Case& c : cases) {
    const auto file = Points("w" + std::to_string(c.type));
    auto layer = Layer(file);
    CMap_ShapeConvert* convert = layer->GetMapShape()->GetShapeConvert();
    CoordinateSystem_ProjectParameter p;
    p.Type = c.type;
    p.ReferenceLatitude = (c.type == 3 || c.type == 4 || c.type == 6) ? 30 * kShapeProjectionPeersDeg : 0;
    p.TK = c.type == 7 ? 0 : 0.9999;
    p.Parallel1 = 25 * kShapeProjectionPeersDeg;
    p.Parallel2 = 47 * kShapeProjectionPeersDeg;
    shapetest::SetFileSystem(*convert, p);
    ASSERT_EQ(layer->GetMapShape()->SavePROJParameter(), 1) << c.type;
    auto prj = file;
    prj.replace_extension(".prj");
    int status = -1;
    const auto keys = ProjKeys(RunCommand("projinfo -q -o PROJ \"$(cat '" + prj.string() + "')\"", &status));
    ASSERT_EQ(status, 0) << maptest::ReadFile(prj);
    EXPECT_EQ(keys.at("proj"), c.proj) << c.type;
    EXPECT_DOUBLE_EQ(Key(keys, "lon_0"), 117) << c.type;
    EXPECT_DOUBLE_EQ(Key(keys, "x_0"), 500000) << c.type;
    EXPECT_DOUBLE_EQ(Key(keys, "y_0"), 100) << c.type;
    EXPECT_DOUBLE_EQ(Key(keys, "a", 6378245.0), 6378245.0) << c.type;
    if (c.type == 7) {
      EXPECT_DOUBLE_EQ(Key(keys, "lat_1"), 25);
      EXPECT_DOUBLE_EQ(Key(keys, "lat_2"), 47);
    } else if (c.type != 5) {
      EXPECT_DOUBLE_EQ(Key(keys, "k", Key(keys, "k_0")), 0.9999) << c.type;
      EXPECT_DOUBLE_EQ(Key(keys, "lat_0"), p.ReferenceLatitude / kShapeProjectionPeersDeg) << c.type;
    }
  }
}

// A Krassovsky Gauss-Krueger file shown on a Xian 1980 survey grid. Each
// way goes from the grid to geocentric on its own ellipsoid, back to
// geodetic on WGS84 (the converters' common source), and into the other
// grid, starting from height 0; cct runs the same chain.
TEST_F(ShapePeers, FileToSurveyAgainstCct) {
  const auto file = Points("gk");
  auto prj = file;
  prj.replace_extension(".prj");
  maptest::WriteFile(prj, shapetest::EsriText("EPSG:2436"));  // Beijing 1954, CM 117E
  auto layer = Layer(file);
  ASSERT_EQ(layer->GetMapShape()->GetShapeConvert()->m_ShapePrjParameter.Projection.Type, 2);
  shapetest::SetSurveyGrid(*layer, 6378140.0, 298.257);  // Xian 1980
  CMap_ShapeConvert* c = layer->GetMapShape()->GetShapeConvert();
  // Each direction starts from height 0 on its own side, as the layer does.
  const std::string fileGrid = "+proj=tmerc +lon_0=117 +x_0=500000 +k=1 +ellps=krass";
  const std::string surveyGrid = "+proj=tmerc +lon_0=117 +x_0=500000 +k=1 +a=6378140 +rf=298.257";
  auto chain = [](const std::string& from, const std::string& fromEllipsoid, const std::string& to) {
    return "+proj=pipeline +step +inv " + from + " +step +proj=cart " + fromEllipsoid +
           " +step +inv +proj=cart +ellps=WGS84 +step " + to;
  };
  const std::string toSurvey = chain(fileGrid, "+ellps=krass", surveyGrid);
  const std::string toFile = chain(surveyGrid, "+a=6378140 +rf=298.257", fileGrid);
  const double points[][2] = {{3000200, 500100}, {4400000, 380000}, {2500000, 640000}};  // north, east
  std::string input;
  for (const auto& p : points) input += std::to_string(p[1]) + " " + std::to_string(p[0]) + " 0 0\n";
  maptest::WriteFile(dir / "in.txt", input);
  for (const bool forward : {true, false}) {
    std::istringstream out(RunCommand("cct -d 6 " + (forward ? toSurvey : toFile) + " '" + (dir / "in.txt").string() + "'"));
    for (const auto& p : points) {
      double e, n, z, t;
      ASSERT_TRUE(out >> e >> n >> z >> t);
      double x, y;
      if (forward)
        c->ShapeToSurvey(p[0], p[1], x, y);
      else
        c->SurveyToShape(p[0], p[1], x, y);
      EXPECT_NEAR(x, n, 0.001);
      EXPECT_NEAR(y, e, 0.001);
    }
  }
}

// MapInfo numbers features from 1: the last one is selectable and accepted.
TEST_F(ShapePeers, TabFeaturesCountFromOne) {
  auto layer = Layer(Points("t", "MapInfo File", ".tab"), 4);
  CMap_Shape* shape = layer->GetMapShape();
  ASSERT_EQ(shape->IsOpen(), 1);
  ASSERT_EQ(shape->GetEntityCount(), 3);
  double a = 0, b = 0, cc = 0, d = 0;
  EXPECT_EQ(shape->GetRangeShapeByID(0, a, b, cc, d), 0);
  ASSERT_EQ(shape->GetRangeShapeByID(3, a, b, cc, d), 1);
  EXPECT_NEAR(a, 2, 0.02);  // MapInfo keeps coordinates on its own grid
  EXPECT_NEAR(cc, 1, 0.02);
  shape->AddSelectFID(3);
  shape->AddSelectFID(4);
  ASSERT_EQ(shape->GetSelectFIDArray()->GetSize(), 1);
  EXPECT_EQ((*shape->GetSelectFIDArray())[0], 3);
}

}  // namespace
