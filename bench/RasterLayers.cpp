// links: cartwell jpeg gdal Qt6::Gui
// Raster backgrounds: Load + Draw of 1,000 distinct 256 x 256 JPEG tiles
// beside a plain libjpeg decode of the same files; a 480 x 640 tile-database
// view (cold and warm cache) beside GDAL's RasterIO of the same window from
// the MBTiles; a first image-pyramid view and a 20-step pan beside RasterIO
// from a JPEG-tiled GeoTIFF with overviews.
#include <benchmark/benchmark.h>
#include <gdal/gdal.h>
#include <jpeglib.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../cartwell/map/JpegImage.h"
#include "cartwell/MapConvert.h"
#include "cartwell/MapLayer_GCP.h"
#include "cartwell/MapLayer_Google.h"
#include "cartwell/Map_Image.h"
#include "platform/CodePage.h"
#include "platform/Gdi.h"

namespace {

namespace fs = std::filesystem;

// Multiplying degrees by this gives radians.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Makes an application only when none exists yet. It is never deleted, so it lives until the
// process exits.
void EnsureApp() {
  if (!qApp) {
    static int argc = 1;
    static char name[] = "bench_raster";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(argc, argv);
  }
}

// All generated inputs share this one folder. Later calls return the cached path.
fs::path Folder() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "bench_raster_layers";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Converts the path through UTF-8 into the CString the layers take.
CString Host(const fs::path& p) { return CString(platform::FromUtf8(p.string()).c_str()); }
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Discards the command's output. The result is true only on exit status 0.
bool Run(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()) == 0; }

// 1,000 different tiles: random discs over a gradient, quality 85.
const std::vector<fs::path>& Tiles() {
  // Seed 7, 1,000 tiles, written only when missing. A disc has its centre at 0–255, a radius of
  // 20–99 and a tint of 0–255. Inside it R = tint and G = 255 − tint; outside R = x and G = y. B =
  // (x ^ y) + i wraps mod 256: at x = y = 0, i = 300 gives 44.
  static std::vector<fs::path> files = [] {
    std::vector<fs::path> out;
    const fs::path dir = Folder() / "tiles";
    fs::create_directories(dir);
    std::mt19937 rng(7);
    std::vector<unsigned char> rgb(256 * 256 * 3);
    for (int i = 0; i < 1000; ++i) {
      const fs::path p = dir / (std::to_string(i) + ".jpg");
      out.push_back(p);
      if (fs::exists(p)) continue;
      const int cx = rng() % 256, cy = rng() % 256, r = 20 + rng() % 80, tint = rng() % 256;
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          unsigned char* px = &rgb[(y * 256 + x) * 3];
          const bool in = (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
          px[0] = static_cast<unsigned char>(in ? tint : x);
          px[1] = static_cast<unsigned char>(in ? 255 - tint : y);
          px[2] = static_cast<unsigned char>((x ^ y) + i);
        }
      jpeg_compress_struct info{};
      jpeg_error_mgr err{};
      info.err = jpeg_std_error(&err);
      jpeg_create_compress(&info);
      FILE* f = std::fopen(p.c_str(), "wb");
      jpeg_stdio_dest(&info, f);
      info.image_width = info.image_height = 256;
      info.input_components = 3;
      info.in_color_space = JCS_RGB;
      jpeg_set_defaults(&info);
      jpeg_set_quality(&info, 85, TRUE);
      jpeg_start_compress(&info, TRUE);
      // Feeds one scanline at a time; next_scanline advances after each write.
      while (info.next_scanline < 256) {
        JSAMPROW row = &rgb[info.next_scanline * 256 * 3];
        jpeg_write_scanlines(&info, &row, 1);
      }
      jpeg_finish_compress(&info);
      jpeg_destroy_compress(&info);
      std::fclose(f);
    }
    return out;
  }();
  return files;
}

// Each timed pass loads and draws all 1,000 tiles into the same 256 x 256 image.
void BM_JpegLoadDraw(benchmark::State& state) {
  EnsureApp();
  const auto& files = Tiles();
  QImage image(256, 256, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  for (auto _ : state) {
    for (const fs::path& p : files) {
      CJpegImage picture;
      picture.Load(Host(p));
      picture.Draw(&dc, CRect(0, 0, 256, 256), CRect(0, 0, 256, 256));
    }
  }
  state.counters["tiles"] = 1000;
}

// Decodes the same files row by row into a buffer with no drawing, as the baseline for
// BM_JpegLoadDraw.
void BM_PlainLibjpegDecode(benchmark::State& state) {
  const auto& files = Tiles();
  std::vector<unsigned char> rgb(257 * 256 * 3);
  for (auto _ : state) {
    for (const fs::path& p : files) {
      FILE* f = std::fopen(p.c_str(), "rb");
      jpeg_decompress_struct info{};
      jpeg_error_mgr err{};
      info.err = jpeg_std_error(&err);
      jpeg_create_decompress(&info);
      jpeg_stdio_src(&info, f);
      jpeg_read_header(&info, TRUE);
      jpeg_start_decompress(&info);
      while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgb[info.output_scanline * info.output_width * 3];
        jpeg_read_scanlines(&info, &row, 1);
      }
      jpeg_finish_decompress(&info);
      jpeg_destroy_decompress(&info);
      std::fclose(f);
      benchmark::DoNotOptimize(rgb.data());
    }
  }
}

// A 4096 x 4096 picture over 0.16 degrees around 114.32 E, 30.58 N.
fs::path Picture() {
  // ImageMagick's convert draws the picture once; later calls reuse the PNG.
  const fs::path png = Folder() / "picture.png";
  if (!fs::exists(png))
    Run("convert -size 4096x4096 gradient:'#c04020-#2060d0' -fill '#f0e040' -draw 'circle 2048,2048 2048,900' "
        "-fill '#208020' -draw 'rectangle 200,200 1500,1000' -fill black -draw 'line 0,0 4095,4095' -alpha off "
        "-depth 8 PNG24:" + Quote(png));
  return png;
}

// Only the final .mbtiles file is checked. The picture is georeferenced to 114.24–114.40 E and
// 30.50–30.66 N, warped to Web Mercator, and written as JPEG tiles with overviews 2, 4 and 8.
fs::path MbTiles() {
  const fs::path mb = Folder() / "area.mbtiles";
  if (fs::exists(mb)) return mb;
  const fs::path geo = Folder() / "geo.tif", merc = Folder() / "merc.tif";
  Run("gdal_translate -q -a_srs EPSG:4326 -a_ullr 114.24 30.66 114.40 30.50 " + Quote(Picture()) + " " + Quote(geo));
  Run("gdalwarp -q -overwrite -t_srs EPSG:3857 " + Quote(geo) + " " + Quote(merc));
  Run("gdal_translate -q -of MBTILES -co TILE_FORMAT=JPEG " + Quote(merc) + " " + Quote(mb));
  Run("gdaladdo -q " + Quote(mb) + " 2 4 8");
  return mb;
}

// Copies each zoom level from 4 to 17 into its own table and flips the MBTiles row, which counts
// from the south. Example: z = 4, column 5, tile_row 3 gives Y = 15 − 3 = 12 and the name
// "4_5_12".
fs::path TileDatabase() {
  const fs::path db = Folder() / "area.db";
  if (fs::exists(db)) return db;
  std::ostringstream sql;
  sql << "ATTACH " << Quote(MbTiles()) << " AS m;\n";
  for (int z = 4; z <= 17; ++z)
    sql << "CREATE TABLE Tiles" << z << "(X integer, Y integer, Name text, Tile blob);\nINSERT INTO Tiles" << z
        << " SELECT tile_column, " << ((1 << z) - 1) << " - tile_row, '" << z << "_' || tile_column || '_' || ("
        << ((1 << z) - 1) << " - tile_row), tile_data FROM m.tiles WHERE zoom_level = " << z << ";\n";
  std::ofstream(Folder() / "copy.sql") << sql.str();
  Run("sqlite3 " + Quote(db) + " < " + Quote(Folder() / "copy.sql"));
  return db;
}

// The projection for the tile view: central meridian 114 degrees in radians, Ty 500000, TK 1.0.
CoordinateSystem_ProjectParameter Grid() {
  CoordinateSystem_ProjectParameter tm;
  tm.Type = 0;
  tm.CentralMeridian = 114 * kDeg;
  tm.Ty = 500000;
  tm.TK = 1.0;
  return tm;
}

// The constructor opens the tile-database layer, settles its scale by drawing, and leaves the view
// centred on the layer's range.
struct TileView {
  CMapConvert convert;
  QImage image{480, 640, QImage::Format_RGB32};
  CDC dc;
  CMapLayer_Google layer;
  TileView() {
    EnsureApp();
    dc.AttachImage(&image);
    convert.SetClientRect(CRect(0, 0, 480, 640));
    MapConfigItem item;
    item.FullPathName = Host(TileDatabase());
    layer.SetMapItem(item);
    layer.SetEllipsoid({u"WGS84", 6378137.0, 298.257223563});
    layer.SetProjection(Grid());
    layer.SetConvert(&convert);
    layer.Open();
    double a, b, c, d;
    layer.GetRange(a, b, c, d, 1);
    // Tiles at their own size at the highest level, around the middle.
    double scale = 5.0;
    // After each of six draws the scale is divided by the layer's zoom factor and shrunk by one
    // part in 10^9. With a factor of 2, for example, 5.0 becomes just under 2.5.
    for (int i = 0; i < 6; ++i) {
      Centre((a + b) / 2, (c + d) / 2, scale);
      layer.DrawAll(&dc, 0);
      scale *= (1.0 - 1e-9) / layer.GetMapGoogle()->GetZoomFactor();
    }
    // The final Centre leaves the convert at the settled scale that both tile-view benchmarks
    // start from.
    Centre((a + b) / 2, (c + d) / 2, scale);
  }
  // Puts the given point at the middle of the 480 x 640 view. With scale 2 and north 3,380,000,
  // the start north is 3,380,000 − 640 = 3,379,360.
  void Centre(double north, double east, double scale) {
    convert.SetScale(scale);
    convert.SetStartCor(xyhCoord{north - 320 * scale, east - 240 * scale, 0});
  }
};

// The folder named "area" is emptied and recreated while timing is paused, so each timed draw
// starts without its contents.
void BM_TileDatabaseViewCold(benchmark::State& state) {
  TileView v;
  const fs::path cache = Folder() / "area";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(cache);
    fs::create_directories(cache);
    state.ResumeTiming();
    v.layer.DrawAll(&v.dc, 0);
  }
}

void BM_TileDatabaseViewWarm(benchmark::State& state) {
  TileView v;
  // One untimed draw first, so every timed draw finds what the first one left.
  v.layer.DrawAll(&v.dc, 0);
  for (auto _ : state) v.layer.DrawAll(&v.dc, 0);
}

// The same window and size read by GDAL from the open MBTiles.
void BM_GdalRasterIOMbtiles(benchmark::State& state) {
  // Reads a centred 480 x 640 window of three bands, pixel-interleaved: a pixel step of 3, a line
  // step of 480 × 3 and a band step of 1.
  GDALAllRegister();
  GDALDatasetH ds = GDALOpen(MbTiles().c_str(), GA_ReadOnly);
  if (!ds) {
    state.SkipWithError("GDAL cannot open the MBTiles");
    return;
  }
  const int w = GDALGetRasterXSize(ds), h = GDALGetRasterYSize(ds);
  std::vector<unsigned char> buffer(480 * 640 * 3);
  int bands[3] = {1, 2, 3};
  for (auto _ : state) {
    if (GDALDatasetRasterIO(ds, GF_Read, (w - 480) / 2, (h - 640) / 2, 480, 640, buffer.data(), 480, 640, GDT_Byte,
                            3, bands, 3, 480 * 3, 1) != CE_None)
      state.SkipWithError("GDAL could not read the window");
    benchmark::DoNotOptimize(buffer.data());
  }
  GDALClose(ds);
}

// A UTM 50N GeoTIFF of 4096 x 4096 one-metre pixels, JPEG-tiled, with
// overviews; and the pyramid cut from it.
fs::path JpegGeoTiff() {
  // Only the .tif file's existence is checked. The 4096 one-metre pixels span east 500000–504096
  // and north 3380000–3375904, with average-resampled overviews 2, 4 and 8.
  const fs::path tif = Folder() / "image.tif";
  if (fs::exists(tif)) return tif;
  Run("gdal_translate -q -a_srs EPSG:32650 -a_ullr 500000 3380000 504096 3375904 -co TILED=YES -co COMPRESS=JPEG " +
      Quote(Picture()) + " " + Quote(tif));
  Run("gdaladdo -q -r average " + Quote(tif) + " 2 4 8");
  return tif;
}

// Runs the generator script only when image.gcp is missing.
fs::path PyramidDescriptor() {
  const fs::path gcp = Folder() / "image.gcp";
  if (!fs::exists(gcp)) {
    // The source tree: SUITE_SOURCE_DIR when set, else where this file was
    // compiled from (relative to the build folder under ccache).
    const char* root = std::getenv("SUITE_SOURCE_DIR");
    // __FILE__ lives in the bench folder, so two parent_path calls give the tree above it.
    const fs::path source = root ? fs::path(root) : fs::path(__FILE__).parent_path().parent_path();
    const fs::path generator = source / "tools" / "pyramid" / "make_pyramid.py";
    if (!fs::exists(generator)) {
      // Without the generator every view would try again and measure nothing.
      std::fprintf(stderr, "%s not found: run from the build folder or set SUITE_SOURCE_DIR\n", generator.c_str());
      // Exits the whole process with status 2 when the generator is missing.
      std::exit(2);
    }
    Run("/usr/bin/python3 " + Quote(generator) + " " + Quote(JpegGeoTiff()) + " " + Quote(gcp));
  }
  return gcp;
}

struct PyramidView {
  CMapConvert convert;
  QImage image{480, 640, QImage::Format_RGB32};
  CDC dc;
  CMapLayer_GCP layer;
  PyramidView() {
    EnsureApp();
    dc.AttachImage(&image);
    convert.SetClientRect(CRect(0, 0, 480, 640));
    MapConfigItem item;
    item.FullPathName = Host(PyramidDescriptor());
    layer.SetMapItem(item);
    layer.SetConvert(&convert);
    layer.Open();
  }
  // Scale 1 with start 3378000 − 320 and 501000 − 240 centres step 0 on 3378000 N, 501000 E. Each
  // step moves 40 north and 60 east: step 20 starts at 3378480, 501960.
  void At(int step) {
    convert.SetScale(1.0);
    convert.SetStartCor(xyhCoord{3378000 - 320 + 40.0 * step, 501000 - 240 + 60.0 * step, 0});
  }
};

// The folder named "image" is removed and the view is built while timing is paused, so only the
// first DrawAll is timed.
void BM_PyramidFirstView(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(Folder() / "image");
    PyramidView v;
    v.At(0);
    state.ResumeTiming();
    v.layer.DrawAll(&v.dc, 0);
  }
}

// The untimed first draw fills the layer before the 20 timed steps. The counter keeps the last
// iteration's decoded tiles per step.
void BM_PyramidPan20(benchmark::State& state) {
  double decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PyramidView v;
    v.At(0);
    v.layer.DrawAll(&v.dc, 0);
    const int before = v.layer.GetMapImage()->GetDecodedTileCount();
    state.ResumeTiming();
    for (int step = 1; step <= 20; ++step) {
      v.At(step);
      v.layer.DrawAll(&v.dc, 0);
    }
    decoded = (v.layer.GetMapImage()->GetDecodedTileCount() - before) / 20.0;
  }
  state.counters["tiles_decoded_per_step"] = decoded;
}

// GDAL: open, then the first window and the 20 panned windows.
void BM_GdalRasterIOPan20(benchmark::State& state) {
  GDALAllRegister();
  const fs::path tif = JpegGeoTiff();
  std::vector<unsigned char> buffer(480 * 640 * 3);
  int bands[3] = {1, 2, 3};
  for (auto _ : state) {
    // Opening sits inside the timed loop. The window starts at pixel 760 + 60·step, 1680 −
    // 40·step, so step 20 reads from 1960, 880.
    GDALDatasetH ds = GDALOpen(tif.c_str(), GA_ReadOnly);
    for (int step = 0; step <= 20; ++step)
      if (GDALDatasetRasterIO(ds, GF_Read, 1000 - 240 + 60 * step, 2000 - 320 - 40 * step, 480, 640, buffer.data(),
                              480, 640, GDT_Byte, 3, bands, 3, 480 * 3, 1) != CE_None)
        state.SkipWithError("GDAL could not read the window");
    GDALClose(ds);
    benchmark::DoNotOptimize(buffer.data());
  }
}

// Benchmarks run in registration order, so the one-time input generation falls into the first
// benchmark that needs each input.
BENCHMARK(BM_JpegLoadDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibjpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileDatabaseViewCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileDatabaseViewWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdalRasterIOMbtiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PyramidFirstView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PyramidPan20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdalRasterIOPan20)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
