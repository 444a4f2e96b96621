// links: cartwell Qt6::Gui gdal
// Shapefile layers on a 100,000-polygon file (5-40 vertices): opening beside
// ogrinfo, the feature table rebuilt beside an in-process OGR envelope loop
// and beside ogrinfo's SQL, the cached open, a pan redraw of a 480 x 640 view
// beside gdal_rasterize, a 30-move pan burst, a 300,001-feature line file,
// tap selection and snapping, and colour lookups beside indexed SQLite.
#include <benchmark/benchmark.h>
#include <gdal/ogrsf_frmts.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <filesystem>

#include "MapBenchSupport.h"
#include "cartwell/MapLayer_SHP.h"
#include "platform/CppSQLite3.h"
#include "platform/Gdi.h"

namespace {

namespace fs = std::filesystem;
using mapbench::EnsureApp;
using mapbench::Seconds;

const std::string kFixture = std::string(SUITE_SOURCE_DIR) + "/cartwell/tests/map_shapes/shape_fixture.py";

// Builds the shapefile in the temp folder by running the fixture script as "make <path> <kind>
// <n>", but only when the file is absent, so later runs reuse it whatever n is; Fixture("100k",
// "areas", 100000) gives bench_shape_100k.shp. A failing script aborts the whole benchmark
// process.
fs::path Fixture(const std::string& name, const std::string& kind, int n) {
  const fs::path p = fs::temp_directory_path() / ("bench_shape_" + name + ".shp");
  if (!fs::exists(p)) {
    const std::string cmd = "/usr/bin/python3 '" + kFixture + "' make '" + p.string() + "' " + kind + " " + std::to_string(n);
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
  return p;
}

// The static makes the existence check and any generation happen once per process, and every
// benchmark below shares this file.
const fs::path& Polygons() {
  static const fs::path p = Fixture("100k", "areas", 100000);
  return p;
}

// One set of layer settings for every benchmark, so the opens, rebuilds and draws work on the same
// configuration.
MapConfigItem ItemFor(const fs::path& file) {
  MapConfigItem item;
  item.FullPathName = CString::FromUtf8(file.string());
  item.Format = 2;
  item.Size = 1;
  item.Visible = 1;
  item.Select = 1;
  item.SemiTransparence = 1;
  item.DisplayField = -1;
  return item;
}

// A fresh CMap_Shape each iteration so nothing stays open between opens; the ogrinfo run is timed
// with the benchmark's timing paused and reported as its average per iteration in ogrinfo_s.
void BM_OpenBesideOgrinfo(benchmark::State& state) {
  const fs::path file = Polygons();
  double ogr = 0;
  for (auto _ : state) {
    CMap_Shape shape;
    shape.SetMapItem(ItemFor(file));
    benchmark::DoNotOptimize(shape.Open());
    state.PauseTiming();
    ogr += Seconds("ogrinfo -so -al '" + file.string() + "' > /dev/null 2>&1");
    state.ResumeTiming();
  }
  state.counters["ogrinfo_s"] = ogr / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenBesideOgrinfo)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TableRebuild(benchmark::State& state) {
  const fs::path file = Polygons();
  // The cache path is the file name with "inf" appended (bench_shape_100k.shpinf); deleting it
  // with timing paused makes each timed LoadShapeData start without it.
  fs::path cache = file;
  cache += "inf";
  double loop = 0, sql = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(cache);
    CMap_Shape shape;
    shape.SetMapItem(ItemFor(file));
    shape.Open();
    state.ResumeTiming();
    benchmark::DoNotOptimize(shape.LoadShapeData());
    state.PauseTiming();
    {  // the same envelopes read by a bare OGR loop
      const auto t0 = std::chrono::steady_clock::now();
      GDALDataset* ds = static_cast<GDALDataset*>(GDALOpenEx(file.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
      OGRLayer* layer = ds->GetLayer(0);
      OGREnvelope e;
      while (OGRFeature* f = layer->GetNextFeature()) {
        if (f->GetGeometryRef()) f->GetGeometryRef()->getEnvelope(&e);
        OGRFeature::DestroyFeature(f);
      }
      GDALClose(ds);
      loop += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The SQL's table name is the file stem made by Fixture("100k", ...); renaming the fixture
    // means changing this query too.
    sql += Seconds("ogrinfo -q -dialect SQLite -sql \"SELECT ST_MinX(geometry), ST_MinY(geometry), ST_MaxX(geometry), "
                   "ST_MaxY(geometry) FROM bench_shape_100k\" '" + file.string() + "' > /dev/null 2>&1");
    state.ResumeTiming();
  }
  // Both peers' times are summed over iterations and divided here, giving seconds per rebuild.
  state.counters["ogr_loop_s"] = loop / static_cast<double>(state.iterations());
  state.counters["ogrinfo_sql_s"] = sql / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TableRebuild)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_CachedOpen(benchmark::State& state) {
  const fs::path file = Polygons();
  {
    // Kept in its own scope so the writer is gone before timing starts and every timed iteration
    // opens with the cache file present.
    CMap_Shape writer;  // leaves the cache file behind
    writer.SetMapItem(ItemFor(file));
    writer.Open();
    writer.LoadShapeData();
  }
  for (auto _ : state) {
    CMap_Shape shape;
    shape.SetMapItem(ItemFor(file));
    shape.Open();
    benchmark::DoNotOptimize(shape.LoadShapeData());
  }
}
BENCHMARK(BM_CachedOpen)->Iterations(5)->Unit(benchmark::kMillisecond);

// A 480 x 640 view over about 100 polygons, moved a little each time.
struct PanView {
  PanView() {
    EnsureApp();
    layer.SetMapItem(ItemFor(Polygons()));
    layer.Open();
    view.SetClientRect(CRect(0, 0, 480, 640));
    view.SetScale(0.5);
    layer.SetConvert(&view);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 480, 640);
    dc.SelectObject(&bitmap);
  }
  void Draw(int step) {
    view.SetStartCor(xyhCoord{3005000 + step * 10.0, 505000 + step * 10.0, 0});
    CRect all(0, 0, 480, 640);
    dc.FillSolidRect(&all, 0xFFFFFF);
    layer.DrawAll(&dc, 0);
  }
  CMapLayer_SHP layer;
  CMapConvert view;
  CDC dc;
  CBitmap bitmap;
};

void BM_PanRedraw(benchmark::State& state) {
  PanView pan;
  pan.Draw(0);
  int step = 0;
  // ++step % 20 cycles through steps 1 to 19 and back to 0, so the view keeps revisiting the same
  // 20 positions 10 units apart.
  for (auto _ : state) pan.Draw(++step % 20);
  const std::string out = (fs::temp_directory_path() / "bench_shape_raster.tif").string();
  // Read after the last draw, so it counts the features of the final view only.
  state.counters["features_in_view"] = static_cast<double>(pan.layer.GetMapShape()->m_arPlane.GetSize());
  // The extent is 240 by 320 units, which is 480 px × 0.5 by 640 px × 0.5 at the view's scale,
  // starting from the step 0 corner's two values.
  state.counters["gdal_rasterize_s"] =
      Seconds("gdal_rasterize -q -burn 255 -ot Byte -te 505000 3005000 505240 3005320 -ts 480 640 '" +
              Polygons().string() + "' '" + out + "' > /dev/null 2>&1");
}
BENCHMARK(BM_PanRedraw)->Unit(benchmark::kMillisecond);

void BM_PanBurst30(benchmark::State& state) {
  PanView pan;
  for (auto _ : state)
    for (int i = 0; i < 30; ++i) pan.Draw(i);  // every pass is drawn; the last one is the picture
}
BENCHMARK(BM_PanBurst30)->Iterations(3)->Unit(benchmark::kMillisecond);

// Taps the centre of the 480 x 640 view after a draw at step 0, passing the same point as both
// corners of the selection.
void BM_TapSelectAndSnap(benchmark::State& state) {
  PanView pan;
  pan.Draw(0);
  SurveyCoord caught;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pan.layer.SelectEntity(CPoint(240, 320), CPoint(240, 320)));
    benchmark::DoNotOptimize(pan.layer.GetCatchCoordinate(CPoint(240, 320), caught));
  }
}
BENCHMARK(BM_TapSelectAndSnap)->Unit(benchmark::kMicrosecond);

// Everything but Open and one DrawAll is built with timing paused, and the cache is deleted first
// so Open never finds one.
void BM_SpreadOrderLines300001(benchmark::State& state) {
  EnsureApp();
  const fs::path file = Fixture("lines300001", "lines", 300001);
  fs::path cache = file;
  cache += "inf";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(cache);
    CMapLayer_SHP layer;
    CMapConvert view;
    view.SetClientRect(CRect(0, 0, 480, 640));
    view.SetStartCor(xyhCoord{3000000, 499990, 0});
    view.SetScale(1.0);
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 480, 640);
    dc.SelectObject(&bitmap);
    layer.SetMapItem(ItemFor(file));
    layer.SetConvert(&view);
    state.ResumeTiming();
    layer.Open();         // spread order: more than 300,000 features
    layer.DrawAll(&dc, 0);  // one view
  }
}
BENCHMARK(BM_SpreadOrderLines300001)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100,000 lookups in a 10,000-row colour table: integers (binary search)
// and texts (linear), beside the same lookups through an indexed table.
void BM_FillColour(benchmark::State& state) {
  // Arg 0 looks up integers in table [0], Arg 1 texts in table [1].
  const bool text = state.range(0) != 0;
  const fs::path file = Polygons();
  fs::path shc = file;
  shc.replace_extension(".shc");
  // Writes the colour database next to the shapefile only when absent; table [0] holds the texts
  // "0", "10", … sorted as text, table [1] "A0", "A10", … in insertion order, 10,000 rows each.
  if (!fs::exists(shc)) {
    const std::string py =
        "import sqlite3,sys\n"
        "db=sqlite3.connect(sys.argv[1]);c=db.cursor()\n"
        "c.execute('create table ColorConfig (ColorFiledIndex integer)');c.execute('insert into ColorConfig values (0)')\n"
        "c.execute('create table FiledConfig (FiledIndex integer, FiledType integer, FiledName text)')\n"
        "c.executemany('insert into FiledConfig values (?,?,?)',[(0,0,'id'),(1,4,'name'),(2,2,'val'),(3,0,'big')])\n"
        "c.execute('create table [0] (Filed text, Color integer)')\n"
        "c.executemany('insert into [0] values (?,?)',sorted(((str(i*10),i) for i in range(10000)),key=lambda r:r[0]))\n"
        "c.execute('create table [1] (Filed text, Color integer)')\n"
        "c.executemany('insert into [1] values (?,?)',(('A%d'%(i*10),i) for i in range(10000)))\n"
        "db.commit()\n";
    const std::string cmd = "/usr/bin/python3 -c \"" + py + "\" '" + shc.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
  CMap_Shape shape;
  shape.SetMapItem(ItemFor(file));
  shape.Open();
  CShapeConfigFillColor* colours = shape.GetShapeConfigFillColor();
  // The index given matches the colour table named by the same number created above.
  colours->SetConfigFiledIndex(text ? 1 : 0);
  GDALDataset* ds = static_cast<GDALDataset*>(GDALOpenEx(file.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
  // All features are read into memory before the timed loop, so only GetFillColor is measured;
  // they are destroyed at the end.
  std::vector<OGRFeature*> features;
  while (OGRFeature* f = ds->GetLayer(0)->GetNextFeature()) features.push_back(f);
  for (auto _ : state)
    for (OGRFeature* f : features) benchmark::DoNotOptimize(colours->GetFillColor(f));
  // the same values looked up through an index
  const fs::path indexed = fs::temp_directory_path() / "bench_shape_indexed.db";
  // The index goes into a copy, so the .shc the layer reads keeps no index.
  fs::copy_file(shc, indexed, fs::copy_options::overwrite_existing);
  CppSQLite3DB db;
  db.open(indexed.c_str());
  db.execDML(text ? "create index if not exists i1 on [1](Filed);" : "create index if not exists i0 on [0](Filed);");
  CppSQLite3Statement st = db.compileStatement(text ? "select Color from [1] where Filed = ?;" : "select Color from [0] where Filed = ?;");
  const auto t0 = std::chrono::steady_clock::now();
  // Timed once by the steady clock over one pass; integer fields are turned into text and text
  // fields lose their spaces before being bound, and the statement is reset so it is reused for
  // every feature.
  for (OGRFeature* f : features) {
    std::string v = text ? std::string(f->GetFieldAsString(1)) : std::to_string(f->GetFieldAsInteger(0));
    if (text) v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    st.bind(1, v.c_str());
    CppSQLite3Query q = st.execQuery();
    benchmark::DoNotOptimize(q.eof());
    q.finalize();
    st.reset();
  }
  // Total seconds for one pass, directly comparable because the benchmark runs a single iteration.
  state.counters["sqlite_indexed_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (OGRFeature* f : features) OGRFeature::DestroyFeature(f);
  GDALClose(ds);
}
BENCHMARK(BM_FillColour)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
