// The image pyramid layer on pyramids cut from a GeoTIFF with overviews by
// tools/pyramid: views against GDAL's read of the same window, the
// descriptor's rules, the origin in degrees against cs2cs, tile choice,
// clipping, the decoded-tile cache while panning, damaged packs, and the
// tile folders.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "RasterFixtures.h"
#include "cartwell/MapLayer_GCP.h"
#include "cartwell/Map_Image.h"
#include "map/MapImageTile.h"

namespace {

using namespace rastertest;
using platform::testing::TempDir;

// Degrees-to-radians factor, used to give the projection its 114° central meridian in radians.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// In the layer's world coordinates X is the northing and Y the easting, as the range checks below
// show, so kNorth pairs with X and kWest with Y.
constexpr double kNorth = 3380000, kWest = 500000;  // the image's top-left corner

fs::path Generator() { return platform::testing::SourceDir() / "tools" / "pyramid" / "make_pyramid.py"; }

// Prefers the absolute interpreter path and otherwise relies on python3 being found on PATH.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// A 1024 x 768 picture of 1 m pixels in UTM 50N with 2x and 4x overviews.
fs::path GeoTiff(const fs::path& dir, const std::string& name, const std::string& convertOptions = "") {
  const fs::path png = SourcePicture(dir);
  // The picture is rewritten in place; PNG24 keeps the output as 24-bit RGB whatever the options
  // do to it.
  if (!convertOptions.empty()) Peer("convert " + Quote(png) + " " + convertOptions + " PNG24:" + Quote(png));
  const fs::path tif = dir / name;
  // The corners span 1024 m east and 768 m south, so each pixel of the 1024 x 768 picture covers
  // exactly 1 m in UTM 50N (EPSG:32650).
  Peer("gdal_translate -q -a_srs EPSG:32650 -a_ullr 500000 3380000 501024 3379232 " + Quote(png) + " " + Quote(tif));
  // Adds averaged overviews at factors 2 and 4, which are 512 x 384 and 256 x 192; GDAL numbers
  // them 0 and 1 in its -ovr option.
  Peer("gdaladdo -q -r average " + Quote(tif) + " 2 4");
  return tif;
}

// Options are appended unquoted, so several flags can be passed in one string.
void MakePyramid(const fs::path& tif, const fs::path& descriptor, const std::string& options = "") {
  Peer(Python() + " " + Quote(Generator()) + " " + Quote(tif) + " " + Quote(descriptor) + " " + options);
}

// The TempDir member owns the folder that holds the GeoTIFF, the descriptor, the pack and the
// extracted tiles.
struct Fixture {
  TempDir dir;
  fs::path tif, descriptor;
};

// Built lazily on first use and kept in a function-local static, so every test in the process
// shares one generated pyramid. A test that deletes files in it must leave them as it found them.
const Fixture& Pyramid() {
  static std::unique_ptr<Fixture> f;
  if (f) return *f;
  f = std::make_unique<Fixture>();
  f->tif = GeoTiff(f->dir.path(), "image.tif");
  f->descriptor = f->dir / "image.gcp";
  MakePyramid(f->tif, f->descriptor);
  return *f;
}

struct Layer {
  CMapLayer_GCP layer;
  // Format 1 is set on the item before SetMapItem. The converter is optional because the tests
  // that only open and read never draw.
  explicit Layer(const fs::path& path, CMapConvert* convert = nullptr) {
    MapConfigItem item;
    item.FullPathName = Host(path);
    item.Format = 1;
    layer.SetMapItem(item);
    if (convert) layer.SetConvert(convert);
  }
  CMap_Image& image() { return *layer.GetMapImage(); }
  CImagePyramid& pyramid() { return *layer.GetMapImage()->GetPyramid(); }
};

// Opened in binary mode so that "\r" and "\n" reach the file exactly as written; the
// carriage-return descriptor cases depend on this.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(ImagePyramidTest, ViewsMatchGdalsReadOfTheSameWindow) {
  RequirePeers({"gdal_translate", "gdaladdo", "convert", "compare"});
  const Fixture& f = Pyramid();
  // Each row pairs a view size and scale with the pyramid level the layer should pick and the GDAL
  // overview of the same resolution. Level 0 is the full image (GDAL "NONE"), and level 1 is
  // GDAL's first overview ("0").
  const struct {
    int w, h;
    double scale;
    int level;
    const char* overview;
  } table[] = {{480, 640, 1.0, 1, "0"}, {240, 320, 1.0, 0, "NONE"}, {240, 320, 2.0, 1, "0"}};
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.w) + " at " + std::to_string(row.scale));
    View v(row.w, row.h);
    Layer l(f.descriptor, &v.convert);
    ASSERT_EQ(l.layer.Open(), 1);
    // The image centre, 768 / 2 m below the top and 1024 / 2 m right of the west edge.
    const double north = kNorth - 384, east = kWest + 512;
    v.Centre(north, east, row.scale);
    l.layer.DrawAll(&v.dc, 0);
    EXPECT_EQ(l.pyramid().GetChosenLevel(), row.level);
    if (row.scale == 1.0) v.Save("pyramid_" + std::to_string(row.w) + "x" + std::to_string(row.h) + ".png");
    double topX, topY, bottomX, bottomY;
    // ClientToWorld yields northing in X and easting in Y, so -projwin, which wants ulx uly lrx
    // lry, takes them in the order Y X Y X.
    v.convert.ClientToWorld(0, 0, topX, topY);
    v.convert.ClientToWorld(row.w, row.h, bottomX, bottomY);
    const fs::path gdal = f.dir / "gdal.png", ours = f.dir / "ours.png";
    std::ostringstream cmd;
    // Twelve digits keep coordinates such as 3379616 exact; the default six significant digits
    // would print them as 3.37962e+06.
    cmd.precision(12);
    // GDAL reads the overview the layer draws from.
    cmd << "gdal_translate -q -of PNG -r nearest -ovr " << row.overview << " -projwin " << topY << " " << topX << " " << bottomY << " " << bottomX
        << " -outsize " << row.w << " " << row.h << " " << Quote(f.tif) << " " << Quote(gdal);
    Peer(cmd.str());
    v.image.save(QString::fromStdString(ours.string()));
    EXPECT_LT(Rmse(gdal, ours), 0.03);
  }
}

// A descriptor is read as kind, origin, size with pixel sizes, tile size, level count, and one
// line per level. Open succeeds only when at least one level line follows the five header lines.
TEST(ImagePyramidTest, DescriptorLinesAndFields) {
  EnsureApp();
  TempDir dir;
  const struct {
    const char* name;
    std::string text;
    int result;
    size_t levels;
  } table[] = {
      {"five lines", "0\n100,200\n768,1024,1,1\n256,256\n1\n", 0, 0},
      {"six lines, three levels declared", "0\n100,200\n768,1024,1,1\n256,256\n3\n3,4,1,1\n", 1, 1},
      {"blank lines and blanks dropped", "\n 0 \n\n100,200\r\n768,1024,1,1\n256,256\n1\n3,4,1,1\n", 1, 1},
      {"carriage returns once no line feed is left", "0\r100,200\r768,1024,1,1\r256,256\r1\r3,4,1,1\r", 1, 1},
      {"text after the last break ignored", "0\n100,200\n768,1024,1,1\n256,256\n2\n3,4,1,1\n2,2,2,2", 1, 1},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    WriteText(dir / "d.gcp", row.text);
    Layer l(dir / "d.gcp");
    EXPECT_EQ(l.layer.Open(), row.result);
    EXPECT_EQ(l.pyramid().m_Levels.size(), row.levels);
    if (row.result) {
      EXPECT_EQ(l.pyramid().m_dOriginX, 100);
      EXPECT_EQ(l.pyramid().m_dOriginY, 200);
    }
  }
  // A missing field reads as 0.
  WriteText(dir / "d.gcp", "0\n100\n768,1024,1\n256\n1\n3,4,1,1\n");
  Layer l(dir / "d.gcp");
  ASSERT_EQ(l.layer.Open(), 1);
  EXPECT_EQ(l.pyramid().m_dOriginY, 0.0);
  EXPECT_EQ(l.pyramid().m_dPixelSizeY, 0.0);
  EXPECT_EQ(l.pyramid().m_nTileHeight, 0);
  double scale = 0;
  // The maximum scale still comes out as 1 although pixel size Y and tile height read as 0.
  EXPECT_EQ(l.image().GetMaxScale(scale), 1);
  EXPECT_EQ(scale, 1.0);
}

TEST(ImagePyramidTest, OriginInDegreesGoesThroughTheCoordinateSystem) {
  RequirePeers({"cs2cs"});
  TempDir dir;
  CoordinateSystem_ProjectParameter tm;
  // Type 0 with TK 1 and Ty 500000 matches the cs2cs tmerc definition below: scale factor 1 and
  // 500000 m false easting on meridian 114°.
  tm.Type = 0;
  tm.CentralMeridian = 114 * kDeg;
  tm.Ty = 500000;
  tm.TK = 1.0;
  // Kind 1 takes the origin as longitude and latitude and projects it; kind 0 keeps the numbers as
  // given.
  for (int kind : {1, 0}) {
    WriteText(dir / "d.gcp", std::to_string(kind) + "\n114.5,30.6\n768,1024,1,1\n256,256\n1\n3,4,1,1\n");
    Layer l(dir / "d.gcp");
    // The ellipsoid resets the converter, so it comes first.
    l.layer.SetEllipsoid({u"WGS84", 6378137.0, 298.257223563});
    l.layer.SetProjection(tm);
    ASSERT_EQ(l.layer.Open(), 1);
    if (kind == 0) {
      EXPECT_EQ(l.pyramid().m_dOriginX, 114.5);
      EXPECT_EQ(l.pyramid().m_dOriginY, 30.6);
      continue;
    }
    WriteText(dir / "p.txt", "114.5 30.6\n");
    // cs2cs reads "lon lat" and prints easting, northing and height, hence the three numbers.
    const std::vector<double> en = Numbers(
        Peer("cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=114 +x_0=500000 +k=1 +ellps=WGS84 < " +
             Quote(dir / "p.txt")));
    ASSERT_EQ(en.size(), 3u);
    // The layer's X is the northing (en[1]) and Y the easting (en[0]).
    EXPECT_NEAR(l.pyramid().m_dOriginX, en[1], 0.001);
    EXPECT_NEAR(l.pyramid().m_dOriginY, en[0], 0.001);
  }
}

TEST(ImagePyramidTest, TileChoiceAcrossViews) {
  const Fixture& f = Pyramid();
  View v(240, 320);
  Layer l(f.descriptor, &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  double minX, maxX, minY, maxY;
  // The range is in world units: X from 3379232 to 3380000 northing and Y from 500000 to 501024
  // easting.
  ASSERT_EQ(l.layer.GetRange(minX, maxX, minY, maxY, 1), 1);
  EXPECT_EQ(minX, kNorth - 768);
  EXPECT_EQ(maxX, kNorth);
  EXPECT_EQ(minY, kWest);
  EXPECT_EQ(maxY, kWest + 1024);
  double scale = 0;
  EXPECT_EQ(l.image().GetMaxScale(scale), 1);
  EXPECT_EQ(scale, 1.0);

  // Close in: level 0, several tiles decoded.
  v.Centre(kNorth - 384, kWest + 512, 1.0);
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_EQ(l.pyramid().GetChosenLevel(), 0);
  EXPECT_GT(l.image().GetCachedTileCount(), 1);

  // Far out, the view larger than the image: the coarsest level is kept,
  // its tiles from row 0 and column 0 up to its counts, and the pictures of
  // level 0 are evicted.
  v.Centre(kNorth - 384, kWest + 512, 50.0);
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_EQ(l.pyramid().GetChosenLevel(), 2);
  ASSERT_EQ(l.pyramid().GetNeededTiles().size(), 1u);
  // Level 2 is 1024 / 4 by 768 / 4 = 256 x 192 pixels, which fits one 256-pixel tile. Its path is
  // built under a folder named after the descriptor stem as level\Sub<row>\<row>x<column>.jpg,
  // with backslashes.
  EXPECT_EQ(l.pyramid().GetNeededTiles()[0].Path, Host(f.dir / "image") + u"\\2\\Sub0\\0x0.jpg");
  EXPECT_EQ(l.image().GetCachedTileCount(), 1);

  // A tile partly in view: only its visible part is blitted.
  v.convert.SetScale(1.0);
  // The start corner sits 320 m (the view's height at 1 m a pixel) below kNorth - 100, so the
  // view's top-left lies 100 m in from the image's top-left.
  v.convert.SetStartCor(xyhCoord{kNorth - 100 - 320, kWest + 100, 0});
  v.Clear();
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_EQ(l.pyramid().GetChosenLevel(), 0);
  const CMapImageTile* first = nullptr;
  for (int i = 0; i < l.image().GetCachedTileCount(); ++i)
    if (l.image().GetCachedTile(i)->GetTile().Path.Find(u"Sub0\\0x0.jpg") >= 0) first = l.image().GetCachedTile(i);
  ASSERT_TRUE(first);
  // Tile 0x0 spans pixels 0..256 on each axis; the view begins 100 pixels in, so pixels 100..256
  // show and land at 0..156 on screen.
  EXPECT_EQ(first->m_SourceRect, CRect(100, 100, 256, 256));
  EXPECT_EQ(first->m_DestinationRect, CRect(0, 0, 156, 156));
}

TEST(ImagePyramidTest, PanningDecodesOnlyTilesNewlyInView) {
  const Fixture& f = Pyramid();
  View v(240, 320);
  Layer l(f.descriptor, &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  std::set<std::u16string> previous;
  // Each step moves the centre 30 m south and 64 m east, which is less than a 256 m tile, so
  // consecutive views share most tiles.
  for (int step = 0; step < 10; ++step) {
    SCOPED_TRACE(step);
    v.Centre(kNorth - 200 - 30 * step, kWest + 150 + 64 * step, 1.0);
    const int decoded = l.image().GetDecodedTileCount();
    l.layer.DrawAll(&v.dc, 0);
    std::set<std::u16string> now;
    for (const ImagePyramidTile& t : l.pyramid().GetNeededTiles()) now.insert(t.Path.GetString());
    int fresh = 0;
    // Counts the tiles needed now that the previous step did not need; only those may be decoded.
    for (const auto& p : now) fresh += previous.count(p) ? 0 : 1;
    EXPECT_EQ(l.image().GetDecodedTileCount() - decoded, fresh);
    // The cache holds exactly the tiles of the current view, with nothing left over from earlier
    // steps.
    EXPECT_EQ(l.image().GetCachedTileCount(), static_cast<int>(now.size()));
    previous = now;
  }
  // A deleted tile file is extracted from the pack again.
  const fs::path tile = f.dir / "image" / "0" / "Sub0" / "0x0.jpg";
  v.Centre(kNorth - 160, kWest + 120, 1.0);
  l.layer.DrawAll(&v.dc, 0);
  // The first draw at this view must have extracted the tile before it is deleted.
  ASSERT_TRUE(fs::exists(tile));
  fs::remove(tile);
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_TRUE(fs::exists(tile));
}

// Writes a copy of the pack with some bytes replaced (or cut).
fs::path Damaged(const fs::path& pack, const fs::path& out, long long at, const std::string& bytes, long long cut = -1) {
  std::ifstream in(pack, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (at >= 0) data.replace(static_cast<size_t>(at), bytes.size(), bytes);
  if (cut >= 0) data.resize(static_cast<size_t>(cut));
  std::ofstream(out, std::ios::binary) << data;
  return out;
}

// The four bytes of v as held in memory, used to patch 32-bit fields of the pack.
std::string Le32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST(ImagePyramidTest, DamagedPacksFailTheirOwnTilesOnly) {
  const Fixture& f = Pyramid();
  TempDir dir;
  fs::copy_file(f.descriptor, dir / "d.gcp");
  const fs::path pack = f.dir / "image.gcpS";
  std::ifstream in(pack, std::ios::binary);
  // The eight bytes at offset 24 hold level 0's table position, relative to offset 24 itself.
  in.seekg(24);
  int64_t rel = 0;
  in.read(reinterpret_cast<char*>(&rel), 8);
  // 1024 / 256 = 4 columns and 768 / 256 = 3 rows. Entries are 8 bytes and row-major after an
  // 8-byte head, so entry (0,0) is at table + 8 and (0,1) at table + 16.
  const long long table = 24 + rel;  // level 0: 4 columns, 3 rows
  const long long entry00 = table + 8, entry01 = table + 16;
  // The cases patch an entry's size (entry + 4), an entry's offset (entry + 0), the level count at
  // byte 20, and level 0's table offset at byte 24, or cut the file in the middle of entry (0,1).
  const struct {
    const char* name;
    long long at;
    std::string bytes;
    long long cut;
    bool tile00, tile01, level2;
  } cases[] = {
      {"negative size", entry00 + 4, Le32(-5), -1, false, true, true},
      {"offset past the end", entry00, Le32(0x7fffff00), -1, false, true, true},
      {"2^31 - 1 levels", 20, Le32(0x7fffffff), -1, true, true, true},
      {"truncated table", -1, "", entry01 + 4, false, false, false},
      {"huge table offset", 24, std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8), -1, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Damaged(pack, dir / "d.gcpS", c.at, c.bytes, c.cut);
    Layer l(dir / "d.gcp");
    ASSERT_EQ(l.layer.Open(), 1);
    const CImagePyramid& p = l.pyramid();
    EXPECT_EQ(p.ExtractTile(0, 0, 0, Host(dir / "t00.jpg")), c.tile00);
    EXPECT_EQ(p.ExtractTile(0, 0, 1, Host(dir / "t01.jpg")), c.tile01);
    EXPECT_EQ(p.ExtractTile(2, 0, 0, Host(dir / "t2.jpg")), c.level2);
    // Level 3, level -1 and row 3 lie outside the three levels and three rows, so they must fail
    // however the pack is damaged.
    EXPECT_FALSE(p.ExtractTile(3, 0, 0, Host(dir / "t3.jpg")));
    EXPECT_FALSE(p.ExtractTile(-1, 0, 0, Host(dir / "tm.jpg")));
    EXPECT_FALSE(p.ExtractTile(0, 3, 0, Host(dir / "tr.jpg")));
  }
}

TEST(ImagePyramidTest, EachDescriptorKeepsItsOwnTilesAndOldFoldersStillDraw) {
  RequirePeers({"gdal_translate", "gdaladdo", "convert"});
  TempDir dir;
  const fs::path plain = GeoTiff(dir.path(), "plain.tif");
  MakePyramid(plain, dir / "a.gcp");
  // The same picture negated, so the two pyramids differ in colour at the probed pixel.
  const fs::path negative = GeoTiff(dir.path(), "negative.tif", "-negate");
  MakePyramid(negative, dir / "b.gcp");
  View v(240, 320);
  COLORREF seen[2] = {0, 0};
  int i = 0;
  for (const char* name : {"a.gcp", "b.gcp"}) {
    Layer l(dir / name, &v.convert);
    ASSERT_EQ(l.layer.Open(), 1);
    EXPECT_EQ(l.layer.HasData(), 1) << "its pack";
    v.Centre(kNorth - 384, kWest + 512, 1.0);
    v.Clear();
    l.layer.DrawAll(&v.dc, 0);
    seen[i++] = v.At(90, 180);  // inside the disc, off the diagonal
  }
  // Each descriptor gets its own tile folder named after its stem, so the two pyramids do not
  // overwrite each other's tiles.
  EXPECT_TRUE(fs::is_directory(dir / "a" / "0"));
  EXPECT_TRUE(fs::is_directory(dir / "b" / "0"));
  // The middle of the picture is yellow; its negative is blue.
  EXPECT_GT(GetRValue(seen[0]), 200);
  EXPECT_LT(GetBValue(seen[0]), 90);
  EXPECT_LT(GetRValue(seen[1]), 60);
  EXPECT_GT(GetBValue(seen[1]), 160);

  // A delivery of extracted tiles without a pack, in the shared layout.
  TempDir old;
  // Writes tile folders only and no pack; the layer must find the tiles in the folders.
  MakePyramid(plain, old / "c.gcp", "--no-pack --folder-layout");
  ASSERT_FALSE(fs::exists(old / "c.gcpS"));
  Layer l(old / "c.gcp", &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  EXPECT_EQ(l.layer.HasData(), 1) << "its tile folders";
  v.Clear();
  l.layer.DrawAll(&v.dc, 0);
  // Drawn from folders, the pixel matches the plain image drawn from its pack.
  EXPECT_EQ(v.At(90, 180), seen[0]);

  // The descriptor alone reads, yet holds no picture.
  TempDir alone;
  fs::copy_file(old / "c.gcp", alone / "c.gcp");
  Layer bare(alone / "c.gcp", &v.convert);
  ASSERT_EQ(bare.layer.Open(), 1);
  // Open succeeds on the descriptor's text alone, but with neither pack nor folders HasData
  // reports 0.
  EXPECT_EQ(bare.layer.HasData(), 0);
}

TEST(ImagePyramidTest, TilesOfNoSizeDrawNothing) {
  const Fixture& f = Pyramid();
  TempDir dir;
  std::ifstream in(f.descriptor);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first "256,256" in the generated descriptor is the tile-size line; all 7 of its characters
  // are replaced below.
  const size_t at = text.find("256,256");
  ASSERT_NE(at, std::string::npos);
  for (const char* size : {"0,256", "256,0"}) {
    std::string changed = text;
    changed.replace(at, 7, size);
    WriteText(dir / "z.gcp", changed);
    // Overwrite is needed because the loop copies the pack twice into the same folder.
    fs::copy_file(f.dir / "image.gcpS", dir / "z.gcpS", fs::copy_options::overwrite_existing);
    View v(240, 320);
    Layer l(dir / "z.gcp", &v.convert);
    ASSERT_EQ(l.layer.Open(), 1);
    v.Centre(kNorth - 384, kWest + 512, 1.0);
    l.layer.DrawAll(&v.dc, 0);
    EXPECT_EQ(l.image().GetCachedTileCount(), 0) << size;
    // With a zero tile dimension nothing is cached or blitted, so the pixel keeps the fresh view's
    // white.
    EXPECT_EQ(v.At(120, 160), RGB(255, 255, 255)) << size;
  }
}

// A pyramid of one fine level seen whole would need 30000 x 40000 tiles of
// a fiftieth of a pixel: no tile is looked for and nothing is drawn. Closed
// in on its corner, the tiles found there are chosen as usual.
TEST(ImagePyramidTest, AViewOfMillionsOfTilesIsNotDrawn) {
  TempDir dir;
  // 480000 x 640000 pixels of 0.001 m cut into 16-pixel tiles gives 30000 x 40000 tiles, each
  // 0.016 m across.
  WriteText(dir / "fine.gcp", "0\n3380000,500000\n480000,640000,0.001,0.001\n16,16\n1\n30000,40000,0.001,0.001\n");
  // Only the four tiles of rows 0-1 and columns 0-1 exist on disk; their content is not JPEG data.
  for (int row = 0; row < 2; ++row) {
    fs::create_directories(dir / "0" / ("Sub" + std::to_string(row)));
    for (int column = 0; column < 2; ++column)
      WriteText(dir / "0" / ("Sub" + std::to_string(row)) / (std::to_string(row) + "x" + std::to_string(column) + ".jpg"),
                "not decoded here");
  }
  View v(240, 320);
  Layer l(dir / "fine.gcp", &v.convert);
  ASSERT_EQ(l.layer.Open(), 1);
  v.Centre(kNorth - 240, kWest + 320, 2.0);
  l.pyramid().SetView(kNorth - 640, kNorth, kWest, kWest + 480, CRect(0, 0, 240, 320));
  // SelectTiles returns false for this view and leaves the needed list empty, so the DrawAll that
  // follows has nothing to draw.
  EXPECT_FALSE(l.pyramid().SelectTiles());
  l.layer.DrawAll(&v.dc, 0);
  EXPECT_TRUE(l.pyramid().GetNeededTiles().empty());
  EXPECT_EQ(l.image().GetCachedTileCount(), 0);
  EXPECT_EQ(v.At(120, 160), RGB(255, 255, 255));

  // 0.2 m a pixel: about 15 x 20 tiles in view, the four on disk chosen.
  l.pyramid().SetView(kNorth - 0.032 * 10, kNorth, kWest, kWest + 0.016 * 20, CRect(0, 0, 240, 320));
  EXPECT_TRUE(l.pyramid().SelectTiles());
  EXPECT_EQ(l.pyramid().GetChosenLevel(), 0);
  // Of the tiles this view covers, just the four files written above come back as needed.
  EXPECT_EQ(l.pyramid().GetNeededTiles().size(), 4u);
}

TEST(ImagePyramidTest, LayerContract) {
  CMapLayer_GCP layer;
  EXPECT_EQ(layer.GetType(), 1);
  double a, b, c, d;
  // An unopened layer reports no range.
  EXPECT_EQ(layer.GetRange(a, b, c, d, 1), 0);
  MapConfigItem item;
  item.FullPathName = u"/nonexistent/x.gcp";
  layer.SetMapItem(item);
  EXPECT_EQ(layer.Open(), 0);
  EXPECT_EQ(layer.IsLoad(), 0);
  layer.Clear();
  // Format reads 1 after Clear even though the item passed in never set it.
  EXPECT_EQ(layer.GetMapItem().Format, 1);
}

}  // namespace
