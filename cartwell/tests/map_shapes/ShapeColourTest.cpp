// The ".shc" colour configuration of polygon layers.
#include <gtest/gtest.h>

#include "cartwell/MapLayer_SHP.h"
#include "platform/Gdi.h"
#include "map_support/MapTestSupport.h"
#include "platform/CodePage.h"
#include "platform/CppSQLite3.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {
using maptest::Host;
using platform::testing::RunCommand;
using platform::testing::TempDir;

// Fixture that builds shapefiles from CSV with ogr2ogr in a temporary folder, plus a ".shc" colour
// database from a Python script. It fails rather than skips when ogr2ogr or the sqlite3 shell is
// missing.
class ShapeColours : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::testing::HaveProgram("ogr2ogr")) FAIL() << "ogr2ogr (gdal-bin) is needed";
    if (!platform::testing::HaveProgram("sqlite3")) FAIL() << "the sqlite3 shell is needed";
  }
  // A 10 x 10 square with x from 1000 + 20i to 1000 + 20i + 10 and y from 2000 to 2010, written as
  // WKT "x y" pairs.
  static std::string Square(int i) {
    // Far from the axes, so that the file is taken for grid coordinates.
    const std::string a = std::to_string(1000 + 20 * i), b = std::to_string(1000 + 20 * i + 10);
    return a + " 2000," + a + " 2010," + b + " 2010," + b + " 2000," + a + " 2000";
  }
  // A polygon layer with fields id (integer), name (text, CP936), val (real).
  std::filesystem::path Make(const std::string& name, int colourField) {
    // A semicolon-separated CSV. The wkt column becomes the geometry and is dropped from the
    // attributes. Type detection makes id an integer and val a real, and CP936 encodes the names.
    // The names hold a space, an apostrophe and Chinese text.
    std::string csv = "id;wkt;name;val\n";
    const char* names[] = {"A B", "O'Neil", "林地"};
    const char* vals[] = {"12.5", "3", "12.5"};
    const int ids[] = {7, 1, 8};
    for (int i = 0; i < 3; ++i)
      csv += std::to_string(ids[i]) + ";POLYGON ((" + Square(i) + "));" +
             names[i] + ";" + vals[i] + "\n";
    maptest::WriteFile(dir / (name + ".csv"), csv);
    const auto out = dir / (name + ".shp");
    int status = -1;
    const std::string log =
        RunCommand("ogr2ogr -q -f 'ESRI Shapefile' '" + out.string() + "' '" + (dir / (name + ".csv")).string() +
                       "' -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO -oo AUTODETECT_TYPE=YES -lco ENCODING=CP936 2>&1",
                   &status);
    EXPECT_EQ(status, 0) << log;
    // An index of -1 or more writes a ".shc" for that field; -2 or less writes none.
    if (colourField >= -1) {
      RunCommand("python3 '" + std::string(SUITE_SOURCE_DIR) + "/cartwell/tests/map_shapes/shc_fixture.py' '" +
                     (dir / (name + ".shc")).string() + "' " + std::to_string(colourField),
                 &status);
      EXPECT_EQ(status, 0);
    }
    return out;
  }
  // Returns the shape even when Open fails; the EXPECT records the failure.
  std::unique_ptr<CMap_Shape> Open(const std::filesystem::path& file) {
    auto shape = std::make_unique<CMap_Shape>();
    MapConfigItem item = shape->GetMapItem();
    item.FullPathName = Host(file);
    shape->SetMapItem(item);
    EXPECT_EQ(shape->Open(), 1);
    return shape;
  }
  // The fill colour each feature is drawn with, in file order; -1 where
  // the layer's own fill colour is used.
  std::vector<long> Colours(CMap_Shape& shape) {
    CMapConvert view;
    view.SetClientRect(CRect(0, 0, 200, 100));
    view.SetStartCor(xyhCoord{1995, 995, 0});
    view.SetScale(0.5);
    shape.GetShapeConvert()->SetConvert(&view);
    MapConfigItem item = shape.GetMapItem();
    // RGB(1, 2, 3) marks the layer's own fill, so a pixel in that colour maps to -1.
    item.clrFill = RGB(1, 2, 3);
    item.Size = 0;
    shape.SetMapItem(item);
    // Loads the shape data if it is not loaded yet, so that Draw has features to paint.
    if (!shape.m_pEntityInfo) shape.LoadShapeData();
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 200, 100);
    dc.SelectObject(&bitmap);
    CRect all(0, 0, 200, 100);
    dc.FillSolidRect(&all, 0xFFFFFF);  // a see-through fill over white keeps its colour
    shape.Draw(&dc);
    std::vector<long> out;
    for (int i = 0; i < 3; ++i) {
      // The pixels at x = 20, 60 and 100 are sampled, one for each feature in file order.
      const COLORREF c = dc.GetPixel(20 + 40 * i, 80);
      out.push_back(c == RGB(1, 2, 3) ? -1 : static_cast<long>(c));
    }
    return out;
  }
  TempDir dir;
};

TEST_F(ShapeColours, LookupsByFieldType) {
  struct Case {
    int field;
    std::vector<long> colours;
  } cases[] = {
      {0, {65280, 255, -1}},      // integer: 7 and 1 found, 8 not
      {1, {111, 222, 333}},       // text: "A B" matches "AB"; CP936 values
      {2, {555, 666, 555}},       // real: 12.5 matches "12.5", not "12.50"; 3
      {9, {-1, -1, -1}},          // an index naming no field: colouring off
  };
  for (const Case& c : cases) {
    const auto file = Make("a" + std::to_string(c.field), c.field);
    auto shape = Open(file);
    CShapeConfigFillColor* cfg = shape->GetShapeConfigFillColor();
    // The configuration stays valid even when its field index names no field.
    ASSERT_EQ(cfg->IsValid(), 1);
    EXPECT_EQ(Colours(*shape), c.colours) << c.field;
    if (c.field == 9) {
      EXPECT_EQ(cfg->GetConfigFiledIndex(), -1);
      EXPECT_EQ(cfg->GetFiledColorCount(), 0);
    }
  }
}

TEST_F(ShapeColours, DialogOperations) {
  const auto file = Make("b", 1);
  auto shape = Open(file);
  CShapeConfigFillColor* cfg = shape->GetShapeConfigFillColor();
  CStringArray names;
  ASSERT_EQ(cfg->GetFiledArray(names), 1);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[1], CString(u"名称"));
  EXPECT_EQ(cfg->GetFiledColorCount(), 3);
  // Index 3 is past the three rows and gives an empty field with colour -1.
  const FiledColor none = cfg->GetFiledColor(3);
  EXPECT_TRUE(none.Filed.IsEmpty());
  EXPECT_EQ(none.Color, -1);
  EXPECT_EQ(cfg->SetFiledColor(1, 222), 1);  // unchanged: no update
  EXPECT_EQ(cfg->SetFiledColor(1, 999), 1);  // "O'Neil": bound, not spliced
  EXPECT_EQ(cfg->GetFiledColor(1).Color, 999);
  const std::string rows =
      RunCommand("sqlite3 '" + (dir / "b.shc").string() + "' 'select Color from [1] order by rowid;'");
  EXPECT_EQ(rows, "111\n999\n333\n");
  // Setting the index that is already current still succeeds.
  EXPECT_EQ(cfg->SetConfigFiledIndex(1), 1);  // the current one
  EXPECT_EQ(cfg->SetConfigFiledIndex(0), 1);
  EXPECT_EQ(cfg->GetConfigFiledIndex(), 0);
  EXPECT_EQ(cfg->GetFiledColor(0).Filed, CString(u"1"));
  // The new index is written to the ColorConfig table.
  EXPECT_EQ(RunCommand("sqlite3 '" + (dir / "b.shc").string() + "' 'select ColorFiledIndex from ColorConfig;'"),
            "0\n");
}

// When the layer moves to a file with no ".shc", the configuration turns invalid. Moving back
// reloads A's colours into the same object.
TEST_F(ShapeColours, ReopeningAndOtherFiles) {
  const auto a = Make("fa", 0);
  const auto b = Make("fb", -2);  // no ".shc"
  auto shape = Open(a);
  CShapeConfigFillColor* cfg = shape->GetShapeConfigFillColor();
  EXPECT_EQ(cfg->IsValid(), 1);
  MapConfigItem item = shape->GetMapItem();
  item.FullPathName = Host(b);
  shape->SetMapItem(item);
  shape->Open();
  EXPECT_EQ(cfg->IsValid(), 0);
  item.FullPathName = Host(a);
  shape->SetMapItem(item);
  shape->Open();
  EXPECT_EQ(cfg->IsValid(), 1) << "A's colours come back after B";
  EXPECT_EQ(Colours(*shape), (std::vector<long>{65280, 255, -1}));
  // the same file with its extension in capitals is the same configuration
  item.FullPathName = Host(dir / "fa.SHP");
  shape->SetMapItem(item);
  shape->Open();
  EXPECT_EQ(cfg->IsValid(), 1);
}

TEST_F(ShapeColours, CorruptDatabaseWarns) {
  const auto file = Make("c", -2);
  // Bytes that are not a SQLite database. The layer must warn or stay invalid, and it must draw
  // every feature in its own fill.
  maptest::WriteFile(dir / "c.shc", "this is not a database, just bytes that are long enough to be looked at");
  platform::testing::MessageBoxRecorder boxes;
  auto shape = Open(file);
  CShapeConfigFillColor* cfg = shape->GetShapeConfigFillColor();
  CStringArray names;
  EXPECT_EQ(cfg->GetFiledArray(names), 0);
  bool warned = false;
  for (const auto& box : boxes.Shown()) warned = warned || (box.caption == CString(u"Warning"));
  EXPECT_TRUE(warned || !cfg->IsValid());
  EXPECT_EQ(Colours(*shape), (std::vector<long>{-1, -1, -1}));
}

// Another program holding the database locked: the change is refused with
// its box, and nothing waits long.
TEST_F(ShapeColours, LockedDatabaseWarns) {
  const auto file = Make("l", 0);
  auto shape = Open(file);
  CShapeConfigFillColor* cfg = shape->GetShapeConfigFillColor();
  ASSERT_EQ(cfg->IsValid(), 1);
  ASSERT_GT(cfg->GetFiledColorCount(), 0);
  // A second connection holds an exclusive transaction, so the configuration's writes fail.
  CppSQLite3DB holder;
  holder.open((dir / "l.shc").string().c_str());
  holder.execDML("begin exclusive;");
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_EQ(cfg->SetFiledColor(0, 123), 0);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"修改颜色出错!", u"!"}));
  boxes.Clear();
  EXPECT_EQ(cfg->SetConfigFiledIndex(1), 0);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"保存配置文件出错!"}));
  for (const auto& box : boxes.Shown()) EXPECT_EQ(box.caption, CString(u"Warning"));
  // Release the lock before the holder goes away.
  holder.execDML("rollback;");
}

}  // namespace
