// Features as Shapefiles, read back with GDAL's ogrinfo and gdalsrsinfo.
#include <numbers>

#include "support/EntityFixture.h"

using namespace entitytest;

namespace {

// Builds a CGCS2000 ellipsoid with semi-axis 6378137 and inverse flattening 298.257222101; angles
// are given in degrees and multiplied by rad, e.g. 114 × π/180 for the central meridian, and type
// picks the projection kind.
CoordinateSystem_Parameter TestSystem(int type) {
  const double rad = std::numbers::pi / 180.0;
  CoordinateSystem_Parameter cs;
  cs.Name = u"测试系";
  cs.EllipsoidPar.Name = u"CGCS2000";
  cs.EllipsoidPar.Axis = 6378137.0;
  cs.EllipsoidPar.ReciprocalofFlatRate = 298.257222101;
  cs.ProjectPar.Type = type;
  cs.ProjectPar.CentralMeridian = 114.0 * rad;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  cs.ProjectPar.ReferenceLatitude = 30.0 * rad;
  cs.ProjectPar.Parallel1 = 25.0 * rad;
  cs.ProjectPar.Parallel2 = 47.0 * rad;
  return cs;
}

class ShpTest : public EntityTest {
 protected:
  // Writes two photos with known text into the data folder's Picture directory, so a copy can be
  // told from an older file by its contents.
  void SetUp() override {
    EntityTest::SetUp();
    std::filesystem::create_directories(Host("Proj/Out"));
    std::filesystem::create_directories(Host("Proj/Data/Picture"));
    std::ofstream(Host("Proj/Data/Picture/a.jpg")) << "photo a";
    std::ofstream(Host("Proj/Data/Picture/b.jpg")) << "photo b";
  }
  // Plot 1 is the 10 by 10 square with two photos split by a semicolon; plot 2 has two vertices, a
  // second photo holding a relative path, and an empty date and classification.
  void AddPlots() {
    auto one =
        MakeFeature(*plot_, 1, {u"集体", u"a.jpg; b.jpg", u"2024-03-09", u"[林地][乔木]"},
                    {{3300000, 500000, 10}, {3300000, 500010, 11}, {3300010, 500010, 12}, {3300010, 500000, 13}});
    auto two =
        MakeFeature(*plot_, 2, {u"国有", u"a.jpg;..\\x.jpg", u"", u""}, {{3300000, 500000, 1}, {3300003, 500004, 2}});
    ASSERT_TRUE(m_.AddEntity(one.get()));
    ASSERT_TRUE(m_.AddEntity(two.get()));
  }
  // Runs ogrinfo read-only, by default listing every layer with its features; a nonzero status
  // fails the test, yet the output is still returned for the checks.
  std::string Ogr(const std::string& file, const std::string& options = "-al") {
    int status = -1;
    std::string out = Peer("ogrinfo", "gdal-bin", "-ro " + options + " " + Quoted(file), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  static bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

}  // namespace

// Names are cut to ten bytes without splitting a character, these CJK characters counting two
// each, so 面积(平方 (9 bytes) stops before 米 would make 11; a clash, found regardless of case,
// appends _1, _2 and so on, shortening the stem to fit, as in the ten-byte ABCDEFGH_1.
TEST(ShpFieldName, CutAtCharactersAndKeptApart) {
  struct {
    const char16_t* name;
    std::vector<CString> taken;
    const char16_t* expected;
  } cases[] = {
      {u"ABCDEFGHIJKL", {}, u"ABCDEFGHIJ"},
      {u"面积(平方米)", {}, u"面积(平方"},
      {u"面积(公顷)", {}, u"面积(公顷)"},
      {u"面积(平方米)", {u"面积(平方"}, u"面积(平_1"},
      {u"abc", {u"ABC"}, u"abc_1"},
      {u"abc", {u"ABC", u"abc_1"}, u"abc_2"},
      {u"ABCDEFGHIJ", {u"ABCDEFGHIJ"}, u"ABCDEFGH_1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CPointManage::ShpFieldName(c.name, c.taken), CString(c.expected)) << CString(c.name).ToUtf8();
}

// One export with projection type 0 writes all three types, returning 1 and showing no message;
// the road type has no feature yet still gets its five files and its fields.
TEST_F(ShpTest, EachTypeGetsItsFileWithFieldsGeometryAndProjection) {
  AddPlots();
  auto pole = MakeFeature(*pole_, 3, {u"水泥", u"12.5"}, {{3300001, 500002, 30.5}, {3300009, 500009, 1}});
  ASSERT_TRUE(m_.AddEntity(pole.get()));
  ASSERT_EQ(m_.ExportEntitiesShp(u"\\Proj\\Out", TestSystem(0), 1), 1);
  EXPECT_TRUE(boxes_.Shown().empty());
  for (const char* name : {"电杆", "道路", "地块"})
    for (const char* ext : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
      EXPECT_TRUE(std::filesystem::exists(Host(std::string("Proj/Out/") + name + ext))) << name << ext;

  const std::string road = Ogr("Proj/Out/道路.shp", "-al -so");
  EXPECT_TRUE(Has(road, "Feature Count: 0")) << road;
  EXPECT_TRUE(Has(road, "Geometry: 3D Measured Line String")) << road;
  EXPECT_TRUE(Has(road, "名称: String")) << road;
  EXPECT_TRUE(Has(road, "宽度: Real")) << road;
  EXPECT_TRUE(Has(road, "周长(米): Real")) << road;

  // The separator has no field: the height sits in its own.
  const std::string pole_info = Ogr("Proj/Out/电杆.shp");
  EXPECT_TRUE(Has(pole_info, "Feature Count: 1")) << pole_info;
  EXPECT_TRUE(Has(pole_info, "材质 (String) = 水泥")) << pole_info;
  EXPECT_TRUE(Has(pole_info, "高度 (Real) = 12.500000000000000")) << pole_info;
  EXPECT_FALSE(Has(pole_info, "分隔")) << pole_info;
  // Shapefile x and y are East and North, so North 3300001, East 500002 is written as 500002
  // 3300001; only the first of the pole's two vertices appears.
  EXPECT_TRUE(Has(pole_info, "POINT Z (500002 3300001 30.5)")) << pole_info;

  const std::string plot = Ogr("Proj/Out/地块.shp");
  EXPECT_TRUE(Has(plot, "Feature Count: 2")) << plot;
  EXPECT_TRUE(Has(plot, "Geometry: 3D Polygon")) << plot;
  // For plot 1: 40 m perimeter, 100 m² area, 100 / 10000 = 0.01 ha and 100 / 666.67 = 0.15 mu;
  // plot 2 goes 5 m out and back for 10 m with no area, and its empty date is written as null.
  for (const char* field : {"权属 (String) = 集体", "照片 (String) = a.jpg; b.jpg", "日期 (String) = 2024-03-09",
                            "分类 (String) = [林地][乔木]", "周长(米) (Real) = 40.000000000000000",
                            "面积(平方 (Real) = 100.000000000000000", "面积(公顷) (Real) = 0.010000000000000",
                            "面积(亩) (Real) = 0.150000000000000", "日期 (String) = (null)",
                            "周长(米) (Real) = 10.000000000000000", "面积(平方 (Real) = 0.000000000000000"})
    EXPECT_TRUE(Has(plot, field)) << field << "\n" << plot;
  EXPECT_FALSE(Has(plot, "说明")) << plot;
  // Shapefiles keep outer rings clockwise: GDAL turns ours round.
  EXPECT_TRUE(Has(plot,
                  "POLYGON Z ((500000 3300000 10,500000 3300010 13,500010 3300010 12,500010 3300000 11,"
                  "500000 3300000 10))"))
      << plot;
  // The DBF holds the device's code page, which the ".cpg" names.
  EXPECT_NE(Read("Proj/Out/地块.dbf").find(CString(u"权属").ToAnsi()), std::string::npos);
}

TEST_F(ShpTest, GridProjectionFilesAndTheGeodeticOneAreReadByGdal) {
  AddPlots();
  // A layer walks the index list its export loaded.
  ASSERT_TRUE(m_.LoadEntityIndex());
  // Each projection type 0 to 7 must give a .prj that gdalsrsinfo reads as a PROJCS, and the file
  // must not end in a newline.
  for (int type = 0; type <= 7; ++type) {
    const std::string base = "Proj/Out/t" + std::to_string(type);
    CString device;
    device.Format(u"\\Proj\\Out\\t%d", type);
    ASSERT_EQ(m_.ExportLayerShp(device, plot_, TestSystem(type), 1), 1);
    int status = -1;
    std::string out = Peer("gdalsrsinfo", "gdal-bin", "-o wkt1 " + Quoted(base + ".prj"), &status);
    EXPECT_EQ(status, 0) << type << "\n" << out;
    EXPECT_TRUE(Has(out, "PROJCS")) << type << "\n" << out;
    const std::string prj = Read(base + ".prj");
    EXPECT_FALSE(prj.empty());
    EXPECT_NE(prj.back(), '\n');
  }
  // A last argument of 0 writes geographic coordinates, which gdalsrsinfo -e identifies as
  // EPSG:4326.
  ASSERT_EQ(m_.ExportLayerShp(u"\\Proj\\Out\\geo", plot_, TestSystem(0), 0), 1);
  int status = -1;
  std::string out = Peer("gdalsrsinfo", "gdal-bin", "-e -o epsg " + Quoted("Proj/Out/geo.prj"), &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(Has(out, "EPSG:4326")) << out << Read("Proj/Out/geo.prj");
  // Longitude and latitude in degrees, the altitude as z.
  const std::string geo = Ogr("Proj/Out/geo.shp");
  EXPECT_TRUE(Has(geo, "POLYGON Z ((114 30 0,114.0 30.0001 3,114.0001 30.0001 2,114.0001 30.0 1,114 30 0))")) << geo;
  EXPECT_TRUE(Has(geo, "周长(米) (Real) = 40.000000000000000")) << geo;  // measured on the grid
  // A null type makes the layer export return 0.
  EXPECT_EQ(m_.ExportLayerShp(u"\\Proj\\Out\\none", nullptr, TestSystem(0), 1), 0);
}

// An older b.jpg already in the type's _File folder is kept while a.jpg is copied in, so the
// folder ends with exactly two files.
TEST_F(ShpTest, PhotosAreCopiedOnceAndAnExistingCopyStays) {
  AddPlots();
  std::filesystem::create_directories(Host("Proj/Out/地块_File"));
  std::ofstream(Host("Proj/Out/地块_File/b.jpg")) << "older b";
  ASSERT_EQ(m_.ExportEntitiesShp(u"\\Proj\\Out", TestSystem(0), 1), 1);
  EXPECT_EQ(Read("Proj/Out/地块_File/a.jpg"), "photo a");
  EXPECT_EQ(Read("Proj/Out/地块_File/b.jpg"), "older b");
  // A name holding a path is no photo of the data folder.
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Out/x.jpg")));
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(Host("Proj/Out/地块_File"))) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);
}

// The first export fills the folder, and appending to 电杆.dbf marks it so that keeping it can be
// seen; queued answers are taken in the order the types are asked about, 电杆, 道路, 地块, with one
// prompt each.
TEST_F(ShpTest, OverwriteIsAskedPerTypeAndFailuresAreReported) {
  AddPlots();
  ASSERT_EQ(m_.ExportEntitiesShp(u"\\Proj\\Out", TestSystem(0), 1), 1);
  const std::string plotDbf = Read("Proj/Out/地块.dbf");
  std::ofstream(Host("Proj/Out/电杆.dbf"), std::ios::app) << "x";
  const std::string poleDbf = Read("Proj/Out/电杆.dbf");
  boxes_.Answer(IDNO);   // 电杆 kept
  boxes_.Answer(IDYES);  // 道路 replaced
  boxes_.Answer(IDYES);  // 地块 replaced
  ASSERT_EQ(m_.ExportEntitiesShp(u"\\Proj\\Out", TestSystem(0), 1), 1);
  ASSERT_EQ(boxes_.Texts().size(), 3u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"文件\\Proj\\Out\\电杆已经存在，是否覆盖？"));
  EXPECT_EQ(Read("Proj/Out/电杆.dbf"), poleDbf);
  // The replaced plot file matches the first in size, since the same features are written again.
  EXPECT_EQ(Read("Proj/Out/地块.dbf").size(), plotDbf.size());
  EXPECT_TRUE(Has(Ogr("Proj/Out/地块.shp", "-al -so"), "Feature Count: 2"));
  // A folder that does not exist: every layer fails, and the export says so.
  boxes_.Clear();
  // Three failure messages show that each type is tried even after the first fails, and the export
  // returns 0.
  EXPECT_EQ(m_.ExportEntitiesShp(u"\\Proj\\Missing", TestSystem(0), 1), 0);
  ASSERT_EQ(boxes_.Texts().size(), 3u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"创建SHP层失败!"));  // the driver makes its files with the layer
  // No feature stored: nothing to write.
  CPointManage empty;
  ASSERT_TRUE(empty.Create(u"\\Proj\\Data\\E.GD", &dict_));
  // A store with no feature exports nothing and returns 0.
  EXPECT_EQ(empty.ExportEntitiesShp(u"\\Proj\\Out", TestSystem(0), 1), 0);
}
