// Shapefile and MapInfo TAB layers read through GDAL from generated files.
// The first byte picks the kind (even: Shapefile, odd: TAB) and how far the
// view is zoomed in; the rest is cut into the layer's files (see
// SplitParts): ".shp", ".shx", ".dbf", ".prj" and the layer's own table
// cache, or ".tab", ".map", ".id", ".dat". The layer opens, builds its
// feature table, draws framed on its range and zoomed in on its middle,
// selects, snaps, and writes its cache when cleared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "MapFuzzSupport.h"
#include "cartwell/MapLayer_SHP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MapHarnessSetUp();
  // GDAL looks a ".prj" up in PROJ's database by default: about a second
  // for a system it does not know, all of it GDAL's and PROJ's own code.
  setenv("USE_OSR_FIND_MATCHES", "NO", 0);
  if (size < 1) return 0;
  fuzz::FreshTempFolder();
  const bool tab = data[0] & 1;
  std::string path;
  if (!tab) {
    const auto parts = fuzz::SplitParts(data + 1, size - 1, 5);
    path = fuzz::WritePart("layer.shp", parts[0]);
    fuzz::WritePart("layer.shx", parts[1]);
    fuzz::WritePart("layer.dbf", parts[2]);
    if (!parts[3].empty()) fuzz::WritePart("layer.prj", parts[3]);
    // Written last, so that it is not older than the data files.
    if (!parts[4].empty()) fuzz::WritePart("layer.shpinf", parts[4]);
  } else {
    const auto parts = fuzz::SplitParts(data + 1, size - 1, 4);
    path = fuzz::WritePart("layer.tab", parts[0]);
    fuzz::WritePart("layer.map", parts[1]);
    fuzz::WritePart("layer.id", parts[2]);
    fuzz::WritePart("layer.dat", parts[3]);
  }
  fuzz::View view(64, 48);
  CMapLayer_SHP layer;
  layer.SetEllipsoid(fuzz::Wgs84());
  layer.SetProjection(fuzz::Grid(2, 117));
  layer.SetConvert(&view.convert);
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = fuzz::PathText(path);
  item.Format = tab ? 4 : 2;
  item.Select = 1;
  item.Visible = 1;
  item.DisplayField = (data[0] >> 1) % 3 - 1;
  layer.SetMapItem(item);
  if (!layer.Open()) return 0;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (!layer.GetRange(minX, maxX, minY, maxY, 0) || !view.Frame(minX, maxX, minY, maxY)) {
    minX = minY = 0, maxX = maxY = 100;
    view.Frame(minX, maxX, minY, maxY);
  }
  layer.DrawAll(&view.dc, 0);
  layer.SelectEntity(CPoint(0, 0), CPoint(63, 47));
  SurveyCoord caught;
  layer.GetCatchCoordinate(CPoint(32, 24), caught);
  const double zoomed = view.convert.GetScale() / static_cast<double>(1u << ((data[0] >> 3) % 32));
  view.convert.SetScale(zoomed);
  view.convert.SetStartCor(xyhCoord{(minX + maxX) / 2 - 24 * zoomed, (minY + maxY) / 2 - 32 * zoomed, 0});
  layer.DrawAll(&view.dc, 0);
  layer.GetCatchCoordinate(CPoint(10, 10), caught);
  layer.Clear();
  return 0;
}
