// links: quillon_core platform_testing Qt6::Gui
// The feature overlay on 100,000 stored features (a third each points,
// 4-vertex lines and 5-vertex areas): loading beside the sqlite3 shell
// reading the same index and vertex rows; one drawing pass into 480 x 640
// with every feature in view beside gdal_rasterize of the same geometries
// from a GeoPackage; snapping among 50 overlapping features.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "cartwell/MapConvert.h"
#include "gis/EntityDictionary.h"
#include "gis/EntityMapLayer.h"
#include "platform/Gdi.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"

namespace {

// Count of grid features only; the 50 snapping features added after them are left out of every
// items-processed figure.
constexpr int kFeatures = 100000;

// Appends one heap vertex whose latitude and longitude follow north and east linearly at 1e-5
// degree per metre from 3300000 north and 500000 east, so north 3300100 gives latitude 30.001;
// height is fixed at 30.
void AddVertex(CEntity& e, double north, double east) {
  auto* p = new PointGPSData;
  p->North = north;
  p->East = east;
  p->Height = 30.0;
  p->Latitude = 30.0 + (north - 3300000.0) * 1e-5;
  p->Longitude = 114.0 + (east - 500000.0) * 1e-5;
  e.m_Vertices.Add(p);
}

// Builds the shared data once: a three-type dictionary, a data file of 100,050 features written in
// one transaction, and a GeoPackage of the same geometries for the GDAL run. Setting
// SUITE_DEVICE_ROOT first puts backslash paths such as "\\many.GD" in the temporary directory,
// where the sqlite3 benchmark opens dir/many.GD.
struct File {
  File() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // A process holds one QApplication, so it is made only when absent; argc and argv are static
    // because Qt keeps referring to them.
    if (!QApplication::instance()) new QApplication(argc, argv);
    setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1);
    // Index 0, 1 and 2 name P, L and A; the same index sets m_Head.Type and picks the dictionary
    // type whose attribute definition each feature copies.
    const char16_t* names[3] = {u"P", u"L", u"A"};
    for (int kind = 0; kind < 3; ++kind) {
      auto* type = new CEntity;
      type->m_Head.EntityName = names[kind];
      type->m_Head.Type = kind;
      type->StylePoint.strFontName = u"";
      CEntityAttribute* a = CEntityAttribute::CreateByType(ATTRIBUTE_TYPE_TEXT);
      a->m_Head.ATTRIBUTE_NAME = u"NOTE";
      type->m_Attributes.Add(a);
      dictionary.m_Entities.Add(type);
    }
    m.Create(u"\\many.GD", &dictionary);
    m.BeginTransaction();
    for (int i = 0; i < kFeatures; ++i) {
      const int kind = i % 3;
      CEntity e;
      e.m_Head.EntityName = names[kind];
      e.m_Head.Type = kind;
      e.m_Head.EntityID = i + 1;
      // Each feature gets its own copy of its type's NOTE definition, holding the value "n".
      CEntityAttribute* a = dictionary.m_Entities[kind]->m_Attributes[0]->CopyDefinition();
      a->SetValue(u"n");
      e.m_Attributes.Add(a);
      // A 10 km square grid of features, 50 m apart.
      const double north = 3300000.0 + (i / 317) * 31.5, east = 500000.0 + (i % 317) * 31.5;
      // Points get one vertex, lines four and areas five, on a 10 m circle around a grid cell of
      // i/317 rows and i%317 columns 31.5 m apart: i = 318 sits at north 3300031.5, east 500031.5.
      // For a point, v = 0 puts its single vertex 10 m north of the cell.
      const int n = kind == 0 ? 1 : kind == 1 ? 4 : 5;
      for (int v = 0; v < n; ++v)
        AddVertex(e, north + 10.0 * std::cos(2.0 * 3.141592653589793 * v / n),
                  east + 10.0 * std::sin(2.0 * 3.141592653589793 * v / n));
      m.AddEntity(&e);
    }
    // 50 features about one point, for snapping.
    for (int i = 0; i < 50; ++i) {
      CEntity e;
      e.m_Head.EntityName = u"L";
      e.m_Head.Type = 1;
      e.m_Head.EntityID = kFeatures + 1 + i;
      CEntityAttribute* a = dictionary.m_Entities[1]->m_Attributes[0]->CopyDefinition();
      a->SetValue(u"n");
      e.m_Attributes.Add(a);
      // The first vertices lie within 0.049 m of north 3290000, east 490000 (i times 0.001 m),
      // while the second vertices fan out 1 m apart eastward, so all 50 lines meet near one tap
      // point.
      AddVertex(e, 3290000.0 + i * 0.001, 490000.0);
      AddVertex(e, 3290000.0 + 5.0, 490000.0 + 5.0 + i);
      m.AddEntity(&e);
    }
    // Nothing inserted since BeginTransaction is committed until this call.
    m.CommitTransaction();
    // The anchor's input: the same geometries in one GeoPackage.
    std::filesystem::create_directories(dir.path() / "out");
    // Semi-major axis and inverse flattening, central meridian 114 degrees given in radians, false
    // easting 500000 in Ty and scale 1 in TK.
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar.Axis = 6378137.0;
    cs.EllipsoidPar.ReciprocalofFlatRate = 298.257222101;
    cs.ProjectPar.CentralMeridian = 114.0 * 3.141592653589793 / 180.0;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    m.ExportEntitiesShp(u"\\out", cs, 1);
    gpkg = (dir.path() / "many.gpkg").string();
    // Each type's shapefile is appended to the one GeoPackage under its own layer name through
    // -nln; any failure aborts, since gdal_rasterize reads all three layers.
    for (const char* layer : {"P", "L", "A"}) {
      const std::string cmd = "ogr2ogr -q -append -f GPKG '" + gpkg + "' '" +
                              (dir.path() / "out" / (std::string(layer) + ".shp")).string() + "' -nln " + layer;
      if (std::system(cmd.c_str()) != 0) std::abort();
    }
  }
  // Declared first, so it is built before and destroyed after the point manager whose file lives
  // in it.
  platform::testing::TempDir dir;
  CEntityDictionary dictionary;
  CPointManage m;
  std::string gpkg;
};

// The function-local static builds File on first call only, so the long setup runs before any
// timed loop and is shared by every benchmark.
File& Shared() {
  static File f;
  return f;
}

// Points a copy of the layer's map item at the data file, stores it back, then loads through the
// shared point manager; a failed load aborts the run.
void Load(CEntityMapLayer& layer, File& f) {
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = u"\\many.GD";
  layer.SetMapItem(item);
  if (!layer.LoadData(&f.m)) std::abort();
}

void BM_EntityLayerLoadData(benchmark::State& state) {
  File& f = Shared();
  // The layer is built and destroyed inside the loop, so both are timed with the load.
  for (auto _ : state) {
    CEntityMapLayer layer;
    Load(layer, f);
  }
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_EntityLayerLoadData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The sqlite3 shell reading the index rows and every feature's vertices.
void BM_Sqlite3ShellReadsTheRows(benchmark::State& state) {
  File& f = Shared();
  // Each timed run includes the shell's start and two full-table reads; the output is discarded.
  const std::string cmd = "sqlite3 '" + (f.dir.path() / "many.GD").string() +
                          "' 'select * from EntityIndex; select * from Point where EntityID!=\"\";' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sqlite3 failed");
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_Sqlite3ShellReadsTheRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EntityLayerDrawAll480x640(benchmark::State& state) {
  File& f = Shared();
  CEntityMapLayer layer;
  Load(layer, f);
  QImage image(480, 640, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  CMapConvert convert;
  convert.SetClientRect(CRect(0, 0, 480, 640));
  // The grid's 10 km square in view, with the snapping cluster 10 km south-west.
  convert.SetScale(45.0);
  // The view starts 1 km south and west of the snapping cluster's point.
  convert.SetStartCor(xyhCoord{3289000.0, 489000.0, 0.0});
  layer.SetConvert(&convert);
  for (auto _ : state) {
    // Filling white before every pass leaves only the last pass's ink for the count below.
    image.fill(Qt::white);
    layer.DrawAll(&dc, 1);
  }
  // How much of the picture the features cover, to show they were in view.
  int inked = 0;
  // Every pixel that is not pure white counts as inked.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
  state.counters["inked_pixels"] = inked;
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_EntityLayerDrawAll480x640)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// GDAL alone: the same geometries burnt into a 480 x 640 raster.
void BM_GdalRasterize480x640(benchmark::State& state) {
  File& f = Shared();
  const std::string out = (f.dir.path() / "burn.tif").string();
  const std::string cmd =
      "gdal_rasterize -q -l P -l L -l A -burn 255 -ot Byte -ts 480 640 '" + f.gpkg + "' '" + out + "'";
  for (auto _ : state) {
    // Removing the previous raster first makes every run create the file anew.
    std::filesystem::remove(out);
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("gdal_rasterize failed");
  }
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_GdalRasterize480x640)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One tap on 50 overlapping features: each is reloaded from the file.
void BM_SnapAmong50Features(benchmark::State& state) {
  File& f = Shared();
  CEntityMapLayer layer;
  Load(layer, f);
  CMapConvert convert;
  convert.SetClientRect(CRect(0, 0, 480, 640));
  convert.SetScale(0.05);
  // At this scale the view starts 10 m south and west of the cluster's point.
  convert.SetStartCor(xyhCoord{3289990.0, 489990.0, 0.0});
  layer.SetConvert(&convert);
  long px = 0, py = 0;
  // The cluster's point becomes a pixel; SelectEntity with that pixel as both corners selects the
  // features there, and their count is kept as "candidates".
  convert.WorldToClient(3290000.0, 490000.0, px, py);
  SurveyCoord out;
  if (!layer.SelectEntity(CPoint(static_cast<int>(px), static_cast<int>(py)), CPoint(static_cast<int>(px), static_cast<int>(py))))
    state.SkipWithError("no selection");
  state.counters["candidates"] = static_cast<double>(layer.GetSelectFIDArray()->GetSize());
  // Each timed call snaps at the same pixel, relying on the selection made above.
  for (auto _ : state)
    if (!layer.GetCatchCoordinate(CPoint(static_cast<int>(px), static_cast<int>(py)), out))
      state.SkipWithError("nothing caught");
}
BENCHMARK(BM_SnapAmong50Features)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
