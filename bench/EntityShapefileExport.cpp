// links: quillon_core platform_testing
// 10,000 area features of 20 vertices written to a Shapefile per feature
// type, and as KML; the anchors are GDAL's ogr2ogr converting the same
// features from a GeoPackage to a Shapefile and to KML.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "gis/EntityDictionary.h"
#include "gis/EntityExporter.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"

namespace {

// Plots in a 100 by 100 grid.
constexpr int kFeatures = 10000;
// Vertices per ring, spread evenly around the circle.
constexpr int kVertices = 20;

// Builds once a data file of 10,000 areas of the single type 地块 with a text and a numeric
// attribute, exports it to a shapefile and converts that to a GeoPackage for the ogr2ogr runs;
// SUITE_DEVICE_ROOT puts the backslash paths in the temporary directory.
struct File {
  File() {
    setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1);
    auto* type = new CEntity;
    type->m_Head.EntityName = u"地块";
    type->m_Head.Type = 2;
    // LABEL1 names the text attribute 权属 and is copied onto each feature.
    type->LABEL1 = u"权属";
    for (auto [name, kind] : {std::pair{u"权属", ATTRIBUTE_TYPE_TEXT}, std::pair{u"面积", ATTRIBUTE_TYPE_NUMERIC}}) {
      CEntityAttribute* a = CEntityAttribute::CreateByType(kind);
      a->m_Head.ATTRIBUTE_NAME = name;
      type->m_Attributes.Add(a);
    }
    dictionary.m_Entities.Add(type);
    m.Create(u"\\plots.GD", &dictionary);
    m.BeginTransaction();
    for (int i = 0; i < kFeatures; ++i) {
      CEntity e;
      e.m_Head.EntityName = type->m_Head.EntityName;
      e.m_Head.Type = 2;
      e.m_Head.EntityID = i + 1;
      e.LABEL1 = type->LABEL1;
      // Attribute 0, the text, gets 集体 and attribute 1, the numeric one, gets 12.5, each on a
      // fresh copy of the type's definition.
      for (INT_PTR k = 0; k < type->m_Attributes.GetSize(); ++k) {
        CEntityAttribute* a = type->m_Attributes[k]->CopyDefinition();
        a->SetValue(k == 0 ? CString(u"集体") : CString(u"12.5"));
        e.m_Attributes.Add(a);
      }
      // Grid cells are 50 m apart: i = 250 is row 2, column 50, at north 3300100, east 502500.
      // Rings of radius 20 m span 40 m, so neighbouring plots never touch.
      const double north = 3300000.0 + (i / 100) * 50.0, east = 500000.0 + (i % 100) * 50.0;
      for (int v = 0; v < kVertices; ++v) {
        auto* p = new PointGPSData;
        const double t = 2.0 * 3.141592653589793 * v / kVertices;
        p->North = north + 20.0 * std::cos(t);
        p->East = east + 20.0 * std::sin(t);
        p->Height = 30.0;
        // Latitude and longitude follow north and east linearly at 1e-5 degree per metre from
        // 3300000 and 500000.
        p->Latitude = 30.0 + (p->North - 3300000.0) * 1e-5;
        p->Longitude = 114.0 + (p->East - 500000.0) * 1e-5;
        e.m_Vertices.Add(p);
      }
      m.AddEntity(&e);
    }
    m.CommitTransaction();
    std::filesystem::create_directories(dir.path() / "out");
    // The anchor's input: the same features in a GeoPackage.
    m.ExportEntitiesShp(u"\\out", Parameter(), 1);
    gpkg = (dir.path() / "plots.gpkg").string();
    // Reads 地块.shp, the file the export above wrote for the type; failure aborts, since both
    // ogr2ogr benchmarks read this GeoPackage.
    const std::string cmd = "ogr2ogr -f GPKG '" + gpkg + "' '" + (dir.path() / "out" / "地块.shp").string() + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
  // Static so every timed export can build the same parameters: CGCS2000 axis and inverse
  // flattening, central meridian 114 degrees in radians, false easting 500000, scale 1.
  static CoordinateSystem_Parameter Parameter() {
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar.Name = u"CGCS2000";
    cs.EllipsoidPar.Axis = 6378137.0;
    cs.EllipsoidPar.ReciprocalofFlatRate = 298.257222101;
    cs.ProjectPar.CentralMeridian = 114.0 * 3.141592653589793 / 180.0;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    return cs;
  }
  // Removes and recreates the out folder, so every export or conversion writes into an empty one.
  void Clear() {
    std::filesystem::remove_all(dir.path() / "out");
    std::filesystem::create_directories(dir.path() / "out");
  }
  platform::testing::TempDir dir;
  CEntityDictionary dictionary;
  CPointManage m;
  std::string gpkg;
};

File& Shared() {
  static File f;
  return f;
}

void BM_ExportEntitiesShp(benchmark::State& state) {
  File& f = Shared();
  for (auto _ : state) {
    // Clearing with the timer paused keeps file deletion out of the measurement.
    state.PauseTiming();
    f.Clear();
    state.ResumeTiming();
    if (!f.m.ExportEntitiesShp(u"\\out", File::Parameter(), 1)) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_ExportEntitiesShp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// GDAL alone: the same features from a GeoPackage to a Shapefile.
void BM_Ogr2ogrFromGeoPackage(benchmark::State& state) {
  File& f = Shared();
  const std::string cmd =
      "ogr2ogr -lco ENCODING=CP936 -f 'ESRI Shapefile' '" + (f.dir.path() / "out" / "anchor.shp").string() + "' '" + f.gpkg + "'";
  for (auto _ : state) {
    state.PauseTiming();
    f.Clear();
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ogr2ogr failed");
  }
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_Ogr2ogrFromGeoPackage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The features' KML document through the feature exporter.
void BM_ExportEntitiesKml(benchmark::State& state) {
  File& f = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    f.Clear();
    state.ResumeTiming();
    // The KML goes into the out folder emptied just before.
    if (!ExportEntitiesKml(&f.m, u"\\out\\plots.kml")) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_ExportEntitiesKml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// GDAL alone: the same features from a GeoPackage to KML.
void BM_Ogr2ogrKmlFromGeoPackage(benchmark::State& state) {
  File& f = Shared();
  // The previous run's anchor.kml is removed by Clear before each run.
  const std::string cmd = "ogr2ogr -f KML '" + (f.dir.path() / "out" / "anchor.kml").string() + "' '" + f.gpkg + "'";
  for (auto _ : state) {
    state.PauseTiming();
    f.Clear();
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ogr2ogr failed");
  }
  state.SetItemsProcessed(state.iterations() * kFeatures);
}
BENCHMARK(BM_Ogr2ogrKmlFromGeoPackage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
