// The tile database layer on a database copied from an MBTiles file that
// GDAL made: zoom levels and range against gdalinfo and cs2cs, a view
// against gdal_translate's read of the same window, the level choice, the
// cache folder (extracted once, again after a deletion or a new database),
// and the failures.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>

#include "RasterFixtures.h"
#include "cartwell/MapLayer_Google.h"
#include "cartwell/Map_Google.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using namespace rastertest;
using platform::testing::TempDir;

constexpr double kTileDatabaseDeg = 3.14159265358979323846 / 180.0;
const char* const kGrid = "+proj=tmerc +lon_0=114 +x_0=500000 +k=1 +ellps=WGS84";

CoordinateSystem_EllipsoidParameter Wgs84() { return {u"WGS84", 6378137.0, 298.257223563}; }

CoordinateSystem_ProjectParameter Grid() {
  CoordinateSystem_ProjectParameter tm;
  tm.Type = 0;
  tm.CentralMeridian = 114 * kTileDatabaseDeg;
  tm.Ty = 500000;
  tm.TK = 1.0;
  return tm;
}

// The tile tables of zoom 4..17 filled from an MBTiles file (rows counted
// from the north edge).
void CopyIntoTileTables(const fs::path& mbtiles, const fs::path& db, int from = 4, int to = 17) {
  std::ostringstream sql;
  sql << "ATTACH " << Quote(mbtiles) << " AS m;\n";
  for (int z = from; z <= to; ++z) {
    sql << "CREATE TABLE Tiles" << z << "(X integer, Y integer, Name text, Tile blob);\n";
    sql << "INSERT INTO Tiles" << z << " SELECT tile_column, " << ((1 << z) - 1) << " - tile_row, '" << z
        << "_' || tile_column || '_' || (" << ((1 << z) - 1) << " - tile_row), tile_data FROM m.tiles WHERE zoom_level = "
        << z << ";\n";
  }
  const fs::path script = db.parent_path() / (db.filename().string() + ".sql");
  std::ofstream(script) << sql.str();
  fs::remove(db);
  Peer("sqlite3 " + Quote(db) + " < " + Quote(script));
}

struct TileDatabaseFixture {
  TempDir dir;
  fs::path mbtiles, database;
};

// GDAL's MBTiles of a picture over 114.30..114.34 E, 30.56..30.60 N with two
// overview levels, copied into a tile database once for the program.
const TileDatabaseFixture& Tiles() {
  static std::unique_ptr<TileDatabaseFixture> f;
  if (f) return *f;
  f = std::make_unique<TileDatabaseFixture>();
  const fs::path png = SourcePicture(f->dir.path(), 512, 512);
  const fs::path geo = f->dir / "geo.tif", merc = f->dir / "merc.tif";
  f->mbtiles = f->dir / "area.mbtiles";
  Peer("gdal_translate -q -a_srs EPSG:4326 -a_ullr 114.30 30.60 114.34 30.56 " + Quote(png) + " " + Quote(geo));
  Peer("gdalwarp -q -t_srs EPSG:3857 " + Quote(geo) + " " + Quote(merc));
  Peer("gdal_translate -q -of MBTILES -co TILE_FORMAT=JPEG " + Quote(merc) + " " + Quote(f->mbtiles));
  Peer("gdaladdo -q " + Quote(f->mbtiles) + " 2 4");
  f->database = f->dir / "area.db";
  CopyIntoTileTables(f->mbtiles, f->database);
  return *f;
}

struct TileDatabaseLayer {
  CMapLayer_Google layer;
  explicit TileDatabaseLayer(const fs::path& path, CMapConvert* convert = nullptr) {
    MapConfigItem item;
    item.FullPathName = Host(path);
    item.Format = 6;
    layer.SetMapItem(item);
    layer.SetEllipsoid(Wgs84());
    layer.SetProjection(Grid());
    if (convert) layer.SetConvert(convert);
  }
  CMap_Google& map() { return *layer.GetMapGoogle(); }
};

// Two numbers in parentheses after a label of gdalinfo's corner list.
std::pair<double, double> Corner(const std::string& info, const std::string& label) {
  std::smatch m;
  const std::regex re(label + R"(\s*\(\s*([-0-9.]+),\s*([-0-9.]+)\))");
  EXPECT_TRUE(std::regex_search(info, m, re)) << info;
  return {std::atof(m[1].str().c_str()), std::atof(m[2].str().c_str())};
}

// Scales the view until the layer's zoom factor is the one asked for.
void ZoomTo(View& v, TileDatabaseLayer& l, double north, double east, double factor) {
  double scale = 5.0;
  for (int i = 0; i < 6; ++i) {
    v.Centre(north, east, scale);
    l.layer.DrawAll(&v.dc, 0);
    scale *= factor / l.map().GetZoomFactor();
  }
  v.Centre(north, east, scale);
}

// The grid centre of the tiles' extent.
std::pair<double, double> TilesCentre(TileDatabaseLayer& l) {
  double a, b, c, d;
  EXPECT_EQ(l.map().GetRange(a, b, c, d, 1), 1);
  return {(a + b) / 2, (c + d) / 2};
}

TEST(TileDatabaseTest, ZoomLevelsAndRangeAgreeWithGdalAndCs2cs) {
  RequirePeers({"gdalinfo", "gdal_translate", "gdalwarp", "gdaladdo", "sqlite3", "cs2cs", "convert"});
  const TileDatabaseFixture& f = Tiles();
  TileDatabaseLayer l(f.database);
  ASSERT_EQ(l.layer.Open(), 1);
  EXPECT_EQ(l.layer.HasData(), 1);
  const std::vector<double> zooms =
      Numbers(Peer("sqlite3 -separator ' ' " + Quote(f.mbtiles) + " 'select min(zoom_level), max(zoom_level) from tiles'"));
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_EQ(l.map().GetLowestZoom(), zooms[0]);
  EXPECT_EQ(l.map().GetHighestZoom(), zooms[1]);

  // GDAL's extent of the tiles themselves at the highest zoom.
  const std::string info = Peer("gdalinfo -oo USE_BOUNDS=NO " + Quote(f.mbtiles));
  const auto ul = Corner(info, "Upper Left"), lr = Corner(info, "Lower Right");
  std::ostringstream merc;
  merc.precision(12);
  merc << ul.first << " " << ul.second << "\n" << lr.first << " " << lr.second << "\n";
  std::ofstream(f.dir / "merc.txt") << merc.str();
  const std::vector<double> geo = Numbers(Peer("cs2cs -f %.10f EPSG:3857 EPSG:4326 < " + Quote(f.dir / "merc.txt")));
  ASSERT_EQ(geo.size(), 6u);  // lat lon h, twice
  double south, north, west, east;
  ASSERT_EQ(l.map().GetRange(south, north, west, east, 0), 1);
  EXPECT_NEAR(north, geo[0], 1e-7);
  EXPECT_NEAR(west, geo[1], 1e-7);
  EXPECT_NEAR(south, geo[3], 1e-7);
  EXPECT_NEAR(east, geo[4], 1e-7);

  std::ostringstream corners;
  corners.precision(12);
  corners << west << " " << south << "\n" << east << " " << north << "\n";
  std::ofstream(f.dir / "corners.txt") << corners.str();
  const std::vector<double> grid = Numbers(Peer(std::string("cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to ") + kGrid +
                                                " < " + Quote(f.dir / "corners.txt")));
  ASSERT_EQ(grid.size(), 6u);  // E N h, twice
  double x1, x2, y1, y2;
  ASSERT_EQ(l.layer.GetRange(x1, x2, y1, y2, 0), 1);
  EXPECT_NEAR(x1, grid[1], 0.01);
  EXPECT_NEAR(x2, grid[4], 0.01);
  EXPECT_NEAR(y1, grid[0], 0.01);
  EXPECT_NEAR(y2, grid[3], 0.01);
}

TEST(TileDatabaseTest, ViewMatchesGdalsReadOfTheSameWindow) {
  RequirePeers({"gdal_translate", "compare"});
  const TileDatabaseFixture& f = Tiles();
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(w);
    View v(w, h);
    TileDatabaseLayer l(f.database, &v.convert);
    ASSERT_EQ(l.layer.Open(), 1);
    const auto [north, east] = TilesCentre(l);
    // Just under 1: tiles are drawn 1:1 at the highest level.
    ZoomTo(v, l, north, east, 1.0 - 1e-9);
    v.Clear();
    l.layer.DrawAll(&v.dc, 0);
    ASSERT_EQ(l.map().GetDrawnZoom(), l.map().GetHighestZoom());
    ASSERT_NEAR(l.map().GetDrawnScale(), 1.0, 1e-6);
    v.Save("tiles_" + std::to_string(w) + "x" + std::to_string(h) + ".png");

    // The same window of Mercator pixels, read by GDAL.
    const double n = std::ldexp(1.0, l.map().GetDrawnZoom());
    const double phi = l.map().GetCenterLatitude() * kTileDatabaseDeg;
    const double cx = std::floor(128 * n + l.map().GetCenterLongitude() * 256 * n / 360);
    const double cy = std::floor(128 * n - 0.5 * std::log((1 + std::sin(phi)) / (1 - std::sin(phi))) * 256 * n / (2 * M_PI));
    const double world = 2 * M_PI * 6378137.0;
    auto X = [&](double px) { return (px / (256 * n) - 0.5) * world; };
    auto Y = [&](double py) { return (0.5 - py / (256 * n)) * world; };
    std::ostringstream cmd;
    cmd.precision(12);
    const fs::path gdal = f.dir / "gdal.png", ours = f.dir / "ours.png";
    cmd << "gdal_translate -q -oo USE_BOUNDS=NO -of PNG -r nearest -projwin " << X(cx - w / 2) << " " << Y(cy - h / 2)
        << " " << X(cx - w / 2 + w) << " " << Y(cy - h / 2 + h) << " -outsize " << w << " " << h << " "
        << Quote(f.mbtiles) << " " << Quote(gdal);
    Peer(cmd.str());
    v.image.save(QString::fromStdString(ours.string()));
    EXPECT_LT(Rmse(gdal, ours), 0.02);
  }
}

TEST(TileDatabaseTest, ZoomFactorChoosesTheLevelAndItsScale) {
  const TileDatabaseFixture& f = Tiles();
  View v(240, 320);
  TileDatabaseLayer l(f.database, &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  const int high = l.map().GetHighestZoom(), low = l.map().GetLowestZoom();
  ASSERT_EQ(high - low, 2);
  const auto [north, east] = TilesCentre(l);
  const struct {
    double factor;
    int zoom;
    double scale;
  } table[] = {{1.0 - 1e-9, high, 1.0}, {0.5, high, 2.0}, {3.0, low, 4.0 / 3.0}, {100.0, low, 0.04}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.factor);
    ZoomTo(v, l, north, east, row.factor);
    l.layer.DrawAll(&v.dc, 0);
    EXPECT_EQ(l.map().GetDrawnZoom(), row.zoom);
    EXPECT_NEAR(l.map().GetDrawnScale(), row.scale, 1e-6);
  }
}

TEST(TileDatabaseTest, TilesAreExtractedOnceAndAgainWhenGoneOrReplaced) {
  RequirePeers({"sqlite3", "convert"});
  const TileDatabaseFixture& f = Tiles();
  TempDir dir;
  const fs::path db = dir / "city.v1.db";
  fs::copy_file(f.database, db);
  View v(240, 320);
  auto l = std::make_unique<TileDatabaseLayer>(db, &v.convert);
  ASSERT_EQ(l->layer.Open(), 1);
  EXPECT_EQ(l->map().GetCacheFolder(), Host(dir / "city.v1"));
  const auto [north, east] = TilesCentre(*l);
  ZoomTo(v, *l, north, east, 1.0 - 1e-9);
  const int first = l->map().GetTileRowsRead(), decoded = l->map().GetTilesDecoded();
  ASSERT_GT(decoded, 0);
  l->layer.DrawAll(&v.dc, 0);
  EXPECT_EQ(l->map().GetTileRowsRead(), first) << "a second redraw reads no row";
  EXPECT_EQ(l->map().GetTilesDecoded(), decoded) << "nor decodes an unchanged tile";

  const fs::path level = dir / "city.v1" / std::to_string(l->map().GetHighestZoom());
  ASSERT_TRUE(fs::is_directory(level));
  fs::remove_all(level);
  l->layer.DrawAll(&v.dc, 0);
  EXPECT_GT(l->map().GetTileRowsRead(), first);
  EXPECT_GT(l->map().GetTilesDecoded(), decoded) << "an extracted tile is decoded again";
  EXPECT_TRUE(fs::is_directory(level));

  // A cached file changed under the layer (its time moves on) is decoded
  // again; the database is not read for it.
  Peer("convert -size 256x256 xc:'#ff0000' " + Quote(dir / "red.jpg"));
  fs::path changed;
  for (const auto& e : fs::recursive_directory_iterator(level))
    if (e.path().extension() == ".jpg") changed = e.path();
  ASSERT_FALSE(changed.empty());
  fs::copy_file(dir / "red.jpg", changed, fs::copy_options::overwrite_existing);
  fs::last_write_time(changed, fs::last_write_time(changed) + std::chrono::seconds(5));
  const int rows = l->map().GetTileRowsRead(), shown = l->map().GetTilesDecoded();
  l->layer.DrawAll(&v.dc, 0);
  EXPECT_EQ(l->map().GetTileRowsRead(), rows);
  EXPECT_EQ(l->map().GetTilesDecoded(), shown + 1);

  // A new database under the same name: every tile a red picture.
  const fs::path next = dir / "next.db";
  fs::copy_file(f.database, next);
  std::ostringstream sql;
  for (int z = 4; z <= 17; ++z) sql << "UPDATE Tiles" << z << " SET Tile = readfile(" << Quote(dir / "red.jpg") << ");";
  Peer("sqlite3 " + Quote(next) + " \"" + sql.str() + "\"");
  fs::rename(next, db);
  const int before = l->map().GetTileRowsRead();
  ASSERT_EQ(l->layer.Open(), 1);
  v.Clear();
  l->layer.DrawAll(&v.dc, 0);
  EXPECT_GT(l->map().GetTileRowsRead(), before);
  const COLORREF c = v.At(120, 160);
  EXPECT_GT(GetRValue(c), 240);
  EXPECT_LT(GetGValue(c), 20);
}

TEST(TileDatabaseTest, MissingTableWarnsOnTheInterfaceThreadAndFails) {
  EnsureApp();
  TempDir dir;
  const fs::path db = dir / "broken.db";
  std::ostringstream sql;
  for (int z = 4; z <= 16; ++z) sql << "CREATE TABLE Tiles" << z << "(X integer, Y integer, Name text, Tile blob);";
  Peer("sqlite3 " + Quote(db) + " '" + sql.str() + "'");
  platform::testing::MessageBoxRecorder boxes;
  TileDatabaseLayer l(db);
  EXPECT_EQ(l.layer.Open(), 0);
  EXPECT_EQ(l.layer.IsLoad(), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"读取地图边界出错!"));
  // Missing files fail quietly.
  TileDatabaseLayer missing(dir / "none.db");
  EXPECT_EQ(missing.layer.Open(), 0);
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(TileDatabaseTest, EmptyDatabaseAndRowsWithoutPicturesDrawNothing) {
  TempDir dir;
  std::ostringstream sql;
  for (int z = 4; z <= 17; ++z) sql << "CREATE TABLE Tiles" << z << "(X integer, Y integer, Name text, Tile blob);";
  Peer("sqlite3 " + Quote(dir / "empty.db") + " '" + sql.str() + "'");
  View v(240, 320);
  {
    TileDatabaseLayer l(dir / "empty.db", &v.convert);
    ASSERT_EQ(l.layer.Open(), 1);
    double a, b, c, d;
    EXPECT_EQ(l.map().GetRange(a, b, c, d, 0), 0);
    v.Centre(3380000, 500000, 1.0);
    l.layer.DrawAll(&v.dc, 0);
    EXPECT_EQ(l.map().GetTileRowsRead(), 0);
  }
  // Rows whose picture is NULL or empty leave no file to be trusted later.
  fs::copy_file(dir / "empty.db", dir / "holes.db");
  Peer("sqlite3 " + Quote(dir / "holes.db") +
       " \"INSERT INTO Tiles15 VALUES(26716, 13300, '15_26716_13300', NULL);"
       " INSERT INTO Tiles15 VALUES(26717, 13301, '15_26717_13301', x'');\"");
  TileDatabaseLayer l(dir / "holes.db", &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  const auto [north, east] = TilesCentre(l);
  ZoomTo(v, l, north, east, 1.0 - 1e-9);
  v.Clear();
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_GT(l.map().GetTileRowsRead(), 0);
  EXPECT_FALSE(fs::exists(dir / "holes" / "15" / "26716" / "13300.jpg"));
  EXPECT_FALSE(fs::exists(dir / "holes" / "15" / "26717" / "13301.jpg"));
  EXPECT_EQ(v.At(120, 160), RGB(255, 255, 255));
}

// Whether a database gives the layer anything to draw is whether a tile
// table holds a row; the tables, read back with sqlite3, hold the rows
// written. Only a database with a tile gets its cache folder at opening.
TEST(TileDatabaseTest, OnlyADatabaseWithATileHasDataAndItsCacheFolder) {
  RequirePeers({"sqlite3", "convert"});
  TempDir dir;
  Peer("convert -size 256x256 xc:'#2060d0' " + Quote(dir / "t.jpg"));
  std::string tables, count = "select 0";
  for (int z = 4; z <= 17; ++z) {
    tables += "CREATE TABLE Tiles" + std::to_string(z) + "(X integer, Y integer, Name text, Tile blob);";
    count += " + (select count(*) from Tiles" + std::to_string(z) + ")";
  }
  const struct {
    const char* name;
    const char* rows;  // inserted after the tables
    int tiles;
    int hasData;
  } table[] = {
      {"none", "", 0, 0},
      // At column 0 and row 0 the level's range reads as no tiles, and
      // nothing is drawn; the file holds a tile all the same.
      {"corner", "INSERT INTO Tiles4 VALUES(0, 0, '4_0_0', readfile('TILE'));", 1, 1},
      {"one", "INSERT INTO Tiles17 VALUES(107158, 53832, '17_107158_53832', readfile('TILE'));", 1, 1},
      {"levels",
       "INSERT INTO Tiles12 VALUES(3348, 1682, '12_3348_1682', readfile('TILE'));"
       "INSERT INTO Tiles15 VALUES(26790, 13459, '15_26790_13459', readfile('TILE'));",
       2, 1},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    std::string rows = row.rows;
    for (size_t at; (at = rows.find("TILE")) != std::string::npos;) rows.replace(at, 4, (dir / "t.jpg").string());
    const fs::path db = dir / (std::string(row.name) + ".gm");
    Peer("sqlite3 " + Quote(db) + " \"" + tables + rows + "\"");
    ASSERT_EQ(Numbers(Peer("sqlite3 " + Quote(db) + " '" + count + ";'")), std::vector<double>{double(row.tiles)});
    TileDatabaseLayer l(db);
    ASSERT_EQ(l.layer.Open(), 1);
    EXPECT_EQ(l.layer.IsLoad(), 1);
    EXPECT_EQ(l.layer.HasData(), row.hasData);
    EXPECT_EQ(l.map().GetCacheFolder(), Host(dir / row.name));
    EXPECT_EQ(fs::is_directory(dir / row.name), row.hasData == 1);
    EXPECT_EQ(fs::exists(dir / row.name), row.hasData == 1);
  }
  // A file that does not open has nothing either.
  TileDatabaseLayer missing(dir / "missing.gm");
  EXPECT_EQ(missing.layer.Open(), 0);
  EXPECT_EQ(missing.layer.HasData(), 0);
}

// One real tile of zoom 17 and a stray row at the largest column number:
// the range stays in order, a view far out (where the stray row stretches
// the level over millions of tile places, each far below a pixel) draws
// nothing and reads no row, and the real tile still draws close in.
TEST(TileDatabaseTest, AStrayRowFarOffNeitherOverflowsTheRangeNorHoldsTheDraw) {
  RequirePeers({"sqlite3", "convert"});
  TempDir dir;
  Peer("convert -size 256x256 xc:'#2060d0' " + Quote(dir / "t.jpg"));
  const int column = 107158, row = 53832;  // 114.32 E, 30.58 N
  std::ostringstream sql;
  for (int z = 4; z <= 17; ++z) sql << "CREATE TABLE Tiles" << z << "(X integer, Y integer, Name text, Tile blob);";
  sql << "INSERT INTO Tiles17 VALUES(" << column << ", " << row << ", '17_" << column << "_" << row << "', readfile("
      << Quote(dir / "t.jpg") << "));";
  Peer("sqlite3 " + Quote(dir / "clean.db") + " \"" + sql.str() + "\"");
  fs::copy_file(dir / "clean.db", dir / "stray.db");
  Peer("sqlite3 " + Quote(dir / "stray.db") + " \"INSERT INTO Tiles17 VALUES(2147483647, " + std::to_string(row) +
       ", '17_2147483647_" + std::to_string(row) + "', NULL);\"");

  View v(240, 320);
  TileDatabaseLayer clean(dir / "clean.db", &v.convert);
  ASSERT_EQ(clean.layer.Open(), 1);
  const auto [north, east] = TilesCentre(clean);
  TileDatabaseLayer l(dir / "stray.db", &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  double south, top, west, eastEdge;
  ASSERT_EQ(l.map().GetRange(south, top, west, eastEdge, 0), 1);
  EXPECT_LT(west, eastEdge);
  EXPECT_LT(south, top);

  v.Centre(north, east, 1e4);
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_EQ(l.map().GetTileRowsRead(), 0);
  EXPECT_EQ(v.At(120, 160), RGB(255, 255, 255));

  ZoomTo(v, clean, north, east, 1.0 - 1e-9);
  v.Clear();
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_GT(l.map().GetTilesDecoded(), 0);
  const COLORREF centre = v.At(120, 160);
  EXPECT_NEAR(GetRValue(centre), 0x20, 8);
  EXPECT_NEAR(GetBValue(centre), 0xd0, 8);
}

TEST(TileDatabaseTest, CacheFolderStripsOnlyTheFileNamesExtension) {
  const struct {
    const char16_t* path;
    const char16_t* folder;
  } table[] = {{u"\\maps\\area.old.db", u"\\maps\\area.old"},
               {u"\\Storage Card\\maps\\city.db", u"\\Storage Card\\maps\\city"},
               {u"\\maps.v2\\area", u"\\maps.v2\\area_tiles"},
               {u"area", u"area_tiles"},
               {u"/tmp/x.d/tiles.gm", u"/tmp/x.d/tiles"}};
  for (const auto& row : table) EXPECT_EQ(CMap_Google::CacheFolderOf(row.path), CString(row.folder)) << platform::ToUtf8(row.path);
}

// A view reaching west of the antimeridian: the first column is clamped to
// 0, column 0 starts exactly where cs2cs puts -180 degrees on the screen, and
// nothing is drawn west of it.
TEST(TileDatabaseTest, FirstColumnClampedAtTheAntimeridian) {
  RequirePeers({"sqlite3", "convert", "cs2cs"});
  TempDir dir;
  Peer("convert -size 256x256 xc:'#ff0000' " + Quote(dir / "red.jpg"));
  Peer("convert -size 256x256 xc:'#0000ff' " + Quote(dir / "blue.jpg"));
  // Zoom 10 only: columns 0 (red) and 1 (blue, off the view), the rows either
  // side of the equator.
  std::ostringstream sql;
  for (int z = 4; z <= 17; ++z) sql << "CREATE TABLE Tiles" << z << "(X integer, Y integer, Name text, Tile blob);";
  for (int row : {511, 512}) {
    sql << "INSERT INTO Tiles10 VALUES(0, " << row << ", '10_0_" << row << "', readfile(" << Quote(dir / "red.jpg") << "));";
    sql << "INSERT INTO Tiles10 VALUES(1, " << row << ", '10_1_" << row << "', readfile(" << Quote(dir / "blue.jpg") << "));";
  }
  Peer("sqlite3 " + Quote(dir / "edge.db") + " \"" + sql.str() + "\"");

  View v(240, 320);
  TileDatabaseLayer l(dir / "edge.db", &v.convert);
  CoordinateSystem_ProjectParameter tm = Grid();
  tm.CentralMeridian = -177 * kTileDatabaseDeg;
  l.layer.SetProjection(tm);
  ASSERT_EQ(l.layer.Open(), 1);
  ASSERT_EQ(l.map().GetLowestZoom(), 10);
  ASSERT_EQ(l.map().GetHighestZoom(), 10);

  // The view's centre 0.1 degree east of the antimeridian on the equator:
  // about 73 pixels, less than half the view's width.
  const std::vector<double> centre =
      Numbers(Peer("echo '-179.9 0' | cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=-177 +x_0=500000 "
                   "+k=1 +ellps=WGS84"));
  const std::vector<double> meridian =
      Numbers(Peer("echo '-180 0' | cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=-177 +x_0=500000 "
                   "+k=1 +ellps=WGS84"));
  ASSERT_GE(centre.size(), 2u);
  ASSERT_GE(meridian.size(), 2u);
  ZoomTo(v, l, centre[1], centre[0], 1.0 - 1e-9);
  v.Clear();
  l.layer.DrawAll(&v.dc, 0);
  ASSERT_EQ(l.map().GetDrawnZoom(), 10);
  ASSERT_NEAR(l.map().GetDrawnScale(), 1.0, 1e-6);
  v.Save("tiles_antimeridian_240x320.png");

  const double metresPerPixel = v.convert.GetScale();
  const double left = centre[0] - 120 * metresPerPixel;
  const int edge = static_cast<int>(std::lround((meridian[0] - left) / metresPerPixel));
  ASSERT_GT(edge, 10);
  ASSERT_LT(edge, 110);
  for (int y : {40, 160, 280}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(v.At(edge - 3, y), RGB(255, 255, 255)) << "west of -180 degrees stays empty";
    const COLORREF red = v.At(edge + 3, y);
    EXPECT_GT(GetRValue(red), 240);
    EXPECT_LT(GetBValue(red), 20);
  }
}

TEST(TileDatabaseTest, LayerContract) {
  CMapLayer_Google layer;
  EXPECT_EQ(layer.GetType(), 6);
  MapConfigItem item;
  item.LayerName = u"tiles";
  item.Visible = 0;
  EXPECT_EQ(layer.SetMapItem(item), 1);
  double a, b, c, d;
  EXPECT_EQ(layer.GetRange(a, b, c, d, 1), 0);
  layer.Clear();
  EXPECT_EQ(layer.GetMapItem().Format, 6);
  EXPECT_EQ(layer.GetMapItem().Visible, 1);
  EXPECT_TRUE(layer.GetMapItem().LayerName.IsEmpty());
}

}  // namespace
