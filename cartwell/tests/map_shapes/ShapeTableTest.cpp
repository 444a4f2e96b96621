// The shapefile layer's feature table: its cache file beside the layer, the
// two orders, the big-file test, the loads of a view and its labels, the
// shared-memory table and bad files. Fixtures come from shape_fixture.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <random>
#include <vector>

#include <ogr_feature.h>
#include <ogr_geometry.h>

#include "cartwell/Map_Shape.h"
#include "ShapeTestSupport.h"
#include "map_support/MapTestSupport.h"
#include "platform/Message.h"

namespace {
using maptest::Host;
using platform::testing::RunCommand;
using platform::testing::TempDir;

const std::string kFixture = std::string(SUITE_SOURCE_DIR) + "/cartwell/tests/map_shapes/shape_fixture.py";

// The protected steps of loading, reachable from the tests.
class TestShape : public CMap_Shape {
 public:
  using CMap_Shape::GetCountInRect;
  using CMap_Shape::LoadGeometry;
  using CMap_Shape::LoadDataOfRect;
  using CMap_Shape::LoadFieldData;
  using CMap_Shape::SortTable;
  using CMap_Shape::TestIsBigEntityFile;
};

struct ProgressLog {
  std::vector<WPARAM> values;  // percentages after the path
  platform::MessageWindow window{[this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg == WM_MAP_PROGRESS && l == 0) values.push_back(w);
    return 0;
  }};
};

class ShapeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::filesystem::create_directories(root / "Application Data");
  }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }
  std::filesystem::path Make(const std::string& name, const std::string& kind, int n) {
    return shapetest::MakeFixture(dir / (name + ".shp"), kind, n);
  }
  std::unique_ptr<TestShape> Open(const std::filesystem::path& file, HWND progress = nullptr) {
    auto shape = std::make_unique<TestShape>();
    MapConfigItem item = shape->GetMapItem();
    item.FullPathName = Host(file);
    shape->SetMapItem(item);
    shape->SetProgressHWND(progress);
    EXPECT_EQ(shape->Open(), 1) << file;
    return shape;
  }
  std::string Trace() { return maptest::ReadFile(root / "Application Data" / "Debug_Cartwell_SHP.txt"); }
  std::string CheckCache(const std::filesystem::path& shp) {
    return RunCommand("/usr/bin/python3 '" + kFixture + "' cache '" + shp.string() + "' 2>&1");
  }
  static RangeData Everything() { return RangeData{-1e9, 1e9, -1e9, 1e9}; }
  TempDir root, dir;
};

TEST_F(ShapeTable, CacheWrittenOnClearAndReadNextTime) {
  const auto shp = Make("a", "areas", 300);
  const auto cache = dir / "a.shpinf";
  ProgressLog first;
  {
    auto shape = Open(shp, first.window.GetSafeHwnd());
    ASSERT_EQ(shape->LoadShapeData(), 1);
    EXPECT_FALSE(std::filesystem::exists(cache)) << "the rebuilt table is written by the next Clear";
    ASSERT_FALSE(first.values.empty());
    EXPECT_EQ(first.values.front(), 0u);
    EXPECT_EQ(first.values.back(), 100u);
    shape->Clear();
  }
  EXPECT_EQ(std::filesystem::file_size(cache), 28u * 300 + 4);
  EXPECT_EQ(CheckCache(shp), "OK 300\n") << "boxes against ogrinfo's, as float32";
  std::filesystem::remove(root / "Application Data" / "Debug_Cartwell_SHP.txt");
  ProgressLog second;
  auto again = Open(shp, second.window.GetSafeHwnd());
  ASSERT_EQ(again->LoadShapeData(), 1);
  EXPECT_NE(Trace().find("MemMap--2--3----nLoadPos:300, m_nEntityCount:300\r\n"), std::string::npos) << Trace();
  EXPECT_EQ(Trace().find("MemMap--3"), std::string::npos);
  EXPECT_EQ(std::count(second.values.begin(), second.values.end(), 100u), 1) << "the read's own 100, no final one";
  for (int i = 1; i < 300; ++i) ASSERT_GE(again->m_pEntityInfo[i - 1].Size, again->m_pEntityInfo[i].Size);
}

// A cache that does not fit the layer is deleted and the table rebuilt.
TEST_F(ShapeTable, UnsoundCachesAreRebuilt) {
  const auto shp = Make("b", "areas", 40);
  const auto cache = dir / "b.shpinf";
  Open(shp)->LoadShapeData();  // the destructor's Clear writes the cache
  const std::string good = maptest::ReadFile(cache);
  ASSERT_EQ(good.size(), 28u * 40 + 4);
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"bad last byte", [&] { maptest::WriteFile(cache, good.substr(0, good.size() - 1) + "\x01"); }},
      {"wrong length", [&] { maptest::WriteFile(cache, good.substr(28)); }},
      {"FID out of range", [&] {
         std::string bytes = good;
         const int32_t fid = 4000;
         std::memcpy(bytes.data(), &fid, 4);
         maptest::WriteFile(cache, bytes);
       }},
      {"newer shapefile", [&] {
         maptest::WriteFile(cache, good);
         std::filesystem::last_write_time(shp, std::filesystem::last_write_time(cache) + std::chrono::seconds(10));
       }},
  };
  for (const Case& c : cases) {
    c.spoil();
    std::filesystem::remove(root / "Application Data" / "Debug_Cartwell_SHP.txt");
    {
      auto shape = Open(shp);
      ASSERT_EQ(shape->LoadShapeData(), 1) << c.what;
      EXPECT_NE(Trace().find("MemMap--2--4\r\nMemMap--3\r\n"), std::string::npos) << c.what << "\n" << Trace();
      EXPECT_EQ(shape->m_nEntityCount, 40);
    }
    EXPECT_EQ(maptest::ReadFile(cache), good) << c.what << ": rewritten whole";
  }
  EXPECT_EQ(CheckCache(shp), "OK 40\n");
}

// Size order in 1, 2, 3, 4, 5 and 8 parts: descending down to the last
// record, nothing lost.
TEST_F(ShapeTable, SizeSortInParts) {
  std::mt19937 rng(3);
  for (int n : {30000, 50000, 90000, 130000, 170000, 250000}) {
    TestShape shape;
    std::vector<ShapeEntityInfo> table(static_cast<size_t>(n));
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      table[i] = ShapeEntityInfo{i, 0, 0, 0, 0, static_cast<float>(rng() % 5000), 0};
      sum += table[i].Size;
    }
    shape.m_pEntityInfo = table.data();
    shape.m_nEntityCount = n;
    shape.SortTable();
    double after = 0;
    for (int i = 0; i < n; ++i) {
      after += table[i].Size;
      if (i) {
        ASSERT_GE(table[i - 1].Size, table[i].Size) << n << " at " << i;
      }
    }
    EXPECT_EQ(after, sum) << n;
    shape.m_pEntityInfo = nullptr;  // not the shape's to free
  }
}

// Point layers are spread: record k steps O features through the file.
TEST_F(ShapeTable, SpreadOrderOfPointLayers) {
  struct Case {
    int count, O;
  } cases[] = {{10000, 200}, {40000, 800}};
  for (const Case& c : cases) {
    auto shape = Open(Make("p" + std::to_string(c.count), "points", c.count));
    ASSERT_EQ(shape->LoadShapeData(), 1);
    EXPECT_EQ(shape->m_pEntityInfo[0].FID, 0);
    EXPECT_EQ(shape->m_pEntityInfo[1].FID, c.O) << c.count;
    EXPECT_EQ(shape->m_pEntityInfo[1].Size, 0.0f);
    EXPECT_EQ(shape->TestIsBigEntityFile(), 0) << "point layers are never big";
  }
}

// Three 12,000-vertex polygons make a file big, but not with 9 features;
// a big file loads at most 60 areas of at most 200 vertices while more
// than 10 are in view, all vertices when few are.
TEST_F(ShapeTable, BigFilesAndViewLimits) {
  auto nine = Open(Make("nine", "big", 9));
  ASSERT_EQ(nine->LoadShapeData(), 1);
  EXPECT_EQ(nine->m_bBigEntityFile, 0);

  auto big = Open(Make("big", "big", 150));
  ASSERT_EQ(big->LoadShapeData(), 1);
  ASSERT_EQ(big->m_bBigEntityFile, 1);
  ASSERT_EQ(big->LoadDataOfRect(Everything()), 1);
  EXPECT_EQ(big->m_nLoadCount, 60);
  ASSERT_EQ(big->m_arPlane.GetSize(), 60);
  for (INT_PTR i = 0; i < big->m_arPlane.GetSize(); ++i) EXPECT_LE(big->m_arPlane[i]->GetPointNum(), 200);
  // a view on the first polygon alone: all its vertices
  const RangeData one{2999900, 3000100, 499900, 500100};
  ASSERT_EQ(big->GetCountInRect(one), 1);
  ASSERT_EQ(big->LoadDataOfRect(one), 1);
  ASSERT_EQ(big->m_arPlane.GetSize(), 1);
  EXPECT_EQ(big->m_arPlane[0]->GetPointNum(), 12001);

  auto areas = Open(Make("many", "areas", 150));
  ASSERT_EQ(areas->LoadShapeData(), 1);
  ASSERT_EQ(areas->m_bBigEntityFile, 0);
  ASSERT_EQ(areas->LoadDataOfRect(Everything()), 1);
  EXPECT_EQ(areas->m_nLoadCount, 100);
  float smallestLoaded = 1e30f, largestLeft = 0;
  for (int i = 0; i < 150; ++i) {
    const ShapeEntityInfo& r = areas->m_pEntityInfo[i];
    if (r.Loaded) {
      smallestLoaded = std::min(smallestLoaded, r.Size);
    } else {
      largestLeft = std::max(largestLeft, r.Size);
    }
  }
  EXPECT_GE(smallestLoaded, largestLeft) << "the largest features of the view";
}

TEST_F(ShapeTable, CollectionsAndLabels) {
  // one feature holding a collection: a plane and a line with its FID
  auto mixed = Open(Make("mixed", "areas", 1));
  ASSERT_EQ(mixed->LoadShapeData(), 1);
  OGRGeometry* g = nullptr;
  ASSERT_EQ(OGRGeometryFactory::createFromWkt(
                "GEOMETRYCOLLECTION (POLYGON ((0 0,0 10,10 10,10 0,0 0)),LINESTRING (20 20,30 30))", nullptr, &g),
            OGRERR_NONE);
  OGRFeatureDefn* definition = new OGRFeatureDefn("m");
  definition->Reference();
  {
    OGRFeature feature(definition);
    feature.SetFID(7);
    ASSERT_EQ(mixed->LoadGeometry(&feature, g, 0), 1);
  }
  definition->Release();
  OGRGeometryFactory::destroyGeometry(g);
  ASSERT_EQ(mixed->m_arPlane.GetSize(), 1);
  ASSERT_EQ(mixed->m_arLine.GetSize(), 1);
  EXPECT_EQ(mixed->m_arPlane[0]->GetFID(), 7);
  EXPECT_EQ(mixed->m_arLine[0]->GetFID(), 7);
  EXPECT_EQ(mixed->m_arPlane[0]->GetPointNum(), 5);

  // labels from an integer, a text with a blank, a real and a 64-bit field
  auto areas = Open(Make("lab", "areas", 3));
  ASSERT_EQ(areas->LoadShapeData(), 1);
  ASSERT_EQ(areas->LoadDataOfRect(Everything()), 1);
  struct Case {
    int field;
    std::vector<std::string> texts;  // by FID
  } cases[] = {{0, {"0", "1", "2"}},
               {1, {"A0", "A1", "A2"}},
               {2, {"2", "2.25", "2.5"}},
               {3, {"12345678900", "12345678901", "12345678902"}}};
  for (const Case& c : cases) {
    MapConfigItem item = areas->GetMapItem();
    item.DisplayField = c.field;
    areas->SetMapItem(item);
    areas->LoadFieldData(Everything());
    ASSERT_EQ(areas->m_arText.GetSize(), 3) << c.field;
    std::vector<std::string> got;
    for (INT_PTR i = 0; i < 3; ++i) got.push_back(areas->m_arText[i]->GetFieldText().ToUtf8());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.texts) << c.field;
  }
}

// With no room on the heap, each layer's table lives in a shared block of
// its own: two layers load side by side without waiting on each other.
TEST_F(ShapeTable, SharedMemoryTablesOfTwoLayers) {
  const auto a = Make("sa", "areas", 50), b = Make("sb", "areas", 70);
  TestShape first, second;
  for (auto [shape, file] : {std::pair{&first, a}, std::pair{&second, b}}) {
    shape->m_bRefuseHeapTable = true;
    MapConfigItem item = shape->GetMapItem();
    item.FullPathName = Host(file);
    shape->SetMapItem(item);
    ASSERT_EQ(shape->Open(), 1);
    ASSERT_EQ(shape->LoadShapeData(), 1);
    ASSERT_TRUE(shape->m_MemMapFile.IsMapped());
  }
  EXPECT_NE(first.m_MemMapFile.GetMappingName(), second.m_MemMapFile.GetMappingName());
  EXPECT_EQ(first.LoadDataOfRect(Everything()), 1);
  EXPECT_EQ(second.LoadDataOfRect(Everything()), 1);
  EXPECT_EQ(first.m_nLoadCount, 50);
  EXPECT_EQ(second.m_nLoadCount, 70);
  EXPECT_EQ(second.LoadShapeData(), 1) << "a second load in the same block";
}

// Damaged files neither crash nor leave a stale table.
TEST_F(ShapeTable, BadFiles) {
  const auto shp = Make("bad", "areas", 30);
  {
    auto shape = Open(shp);
    ASSERT_EQ(shape->LoadShapeData(), 1);
  }
  maptest::WriteFile(dir / "bad.shpinf", std::string(28 * 30, '\x7f') + "\xff\xff\xff\xff");
  {
    auto shape = Open(shp);
    EXPECT_EQ(shape->LoadShapeData(), 1);
    EXPECT_EQ(shape->LoadDataOfRect(Everything()), 1);
  }
  const std::string dbf = maptest::ReadFile(dir / "bad.dbf");
  maptest::WriteFile(dir / "bad.dbf", dbf.substr(0, 40) + std::string(dbf.size() - 40, '#'));
  {
    auto shape = std::make_unique<TestShape>();
    MapConfigItem item = shape->GetMapItem();
    item.FullPathName = Host(shp);
    item.DisplayField = 1;
    shape->SetMapItem(item);
    if (shape->Open()) {
      shape->LoadShapeData();
      shape->LoadDataOfRect(Everything());
      shape->LoadFieldData(Everything());
    }
  }
  const std::string body = maptest::ReadFile(shp);
  maptest::WriteFile(shp, body.substr(0, body.size() / 2));
  {
    auto shape = std::make_unique<TestShape>();
    MapConfigItem item = shape->GetMapItem();
    item.FullPathName = Host(shp);
    shape->SetMapItem(item);
    if (shape->Open() && shape->LoadShapeData()) shape->LoadDataOfRect(Everything());
  }
  auto empty = std::make_unique<TestShape>();
  MapConfigItem item = empty->GetMapItem();
  item.FullPathName = Host(Make("none", "areas", 0));
  empty->SetMapItem(item);
  empty->Open();
  EXPECT_EQ(empty->LoadShapeData(), 0);
  EXPECT_EQ(empty->m_pEntityInfo, nullptr);
  EXPECT_EQ(empty->LoadDataOfRect(Everything()), 0);
  // and a layer switched to another file drops the first one's table
  auto shape = Open(Make("one", "areas", 5));
  ASSERT_EQ(shape->LoadShapeData(), 1);
  item = shape->GetMapItem();
  item.FullPathName = Host(Make("two", "areas", 8));
  shape->SetMapItem(item);
  ASSERT_EQ(shape->Open(), 1);
  EXPECT_EQ(shape->m_pEntityInfo, nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir / "one.shpinf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "two.shpinf"));
}

// The size sort on a table the test holds.
class SortedShape : public CMap_Shape {
 public:
  void Sort(std::vector<ShapeEntityInfo>& table) {
    m_pEntityInfo = table.data();
    m_nEntityCount = static_cast<int>(table.size());
    QSortInfoForSize(0, m_nEntityCount - 1);
    m_pEntityInfo = nullptr;
    m_nEntityCount = 0;
  }
};

// A million features of one size (a grid of equal parcels) with a few
// larger ones and a size that is no number (which stopped the partition for
// good) sort in descending order, the equal run not moved one record at a
// time; distinct sizes come out in the one descending order there is.
TEST(ShapeSizeSort, EqualSizesAndASizeOfNoNumberSortInBoundedPasses) {
  std::vector<ShapeEntityInfo> table(1000000, ShapeEntityInfo{0, 0, 0, 10, 10, 20, 0});
  for (size_t i = 0; i < table.size(); ++i) table[i].FID = static_cast<int32_t>(i);
  for (int k = 0; k < 100; ++k) table[static_cast<size_t>(k) * 9973].Size = 1000.0f - k;
  table[123457].Size = std::nanf("");
  SortedShape shape;
  shape.Sort(table);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(table[static_cast<size_t>(k)].Size, 1000.0f - k);
  for (size_t i = 100; i + 1 < table.size(); ++i) ASSERT_EQ(table[i].Size, 20.0f) << i;
  EXPECT_TRUE(std::isnan(table.back().Size));
  std::vector<bool> seen(table.size());
  for (const ShapeEntityInfo& r : table) seen[static_cast<size_t>(r.FID)] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(table.size()));

  std::mt19937 rng(55);
  std::vector<ShapeEntityInfo> distinct(20000, ShapeEntityInfo{0, 0, 0, 0, 0, 0, 0});
  for (size_t i = 0; i < distinct.size(); ++i) distinct[i].Size = static_cast<float>(i) * 0.5f;
  std::shuffle(distinct.begin(), distinct.end(), rng);
  shape.Sort(distinct);
  for (size_t i = 0; i < distinct.size(); ++i) ASSERT_EQ(distinct[i].Size, (distinct.size() - 1 - i) * 0.5f);
}

}  // namespace
