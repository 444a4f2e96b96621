// links: quillon_core
// The map query's display of a shapefile polygon of 100,000 vertices (its
// ring thinned to every 101st point) beside GDAL's ogrinfo printing the
// same feature with "-ro -al -fid 0"; ogrinfo's run includes its process
// start. Both are timed on the wall clock.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cartwell/MapLayer_SHP.h"
#include "cartwell/MapManage.h"
#include "gis/Entity_SelectDlg.h"
#include "platform/ui.h"
#include "res/FeatureDialogs.h"
#include "QuillonBenchApp.h"

namespace {

namespace fs = std::filesystem;
constexpr int kVertices = 100000;

// The polygon as a shapefile, made by ogr2ogr from a WKT line of CSV.
const fs::path& PolygonFile() {
  static const fs::path shp = [] {
    const fs::path dir = fs::temp_directory_path() / "bench_query_polygon";
    fs::create_directories(dir);
    const fs::path csv = dir / "ring.csv";
    {
      std::ofstream out(csv);
      out << "n,WKT\n1,\"POLYGON ((";
      char pt[64];
      for (int i = 0; i < kVertices; ++i) {
        const double t = 2.0 * 3.141592653589793 * i / (kVertices - 1);
        std::snprintf(pt, sizeof pt, "%s%.3f %.3f", i ? "," : "", 500000.0 + 500.0 * std::cos(t),
                      3300000.0 + 500.0 * std::sin(t));
        out << pt;
      }
      out << "))\"\n";
    }
    const fs::path file = dir / "ring.shp";
    const std::string cmd = "ogr2ogr -overwrite -f 'ESRI Shapefile' '" + file.string() + "' '" + csv.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    return file;
  }();
  return shp;
}

void BM_QueryShowPolygon100k(benchmark::State& state) {
  QuillonBenchApp();
  CMapManage map;
  auto* layer = new CMapLayer_SHP;
  MapConfigItem item = layer->GetMapItem();
  item.FullPathName = CString::FromUtf8(PolygonFile().string());
  item.LayerName = u"ring";
  item.Format = 2;
  layer->SetMapItem(item);
  if (layer->Open() != 1) {
    delete layer;
    state.SkipWithError("the shapefile does not open");
    return;
  }
  layer->GetSelectFIDArray()->Add(0);
  map.m_MapLayerArray.Add(layer);
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map;
  if (!dlg.Create(IDD_ENTITY_SELECT, nullptr)) {
    state.SkipWithError("the query dialog does not open");
    return;
  }
  for (auto _ : state) dlg.ShowItem();
  dlg.DestroyWindow();
}
BENCHMARK(BM_QueryShowPolygon100k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OgrinfoPolygon100k(benchmark::State& state) {
  const std::string cmd = "ogrinfo -ro -al -fid 0 '" + PolygonFile().string() + "' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ogrinfo failed");
}
BENCHMARK(BM_OgrinfoPolygon100k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
