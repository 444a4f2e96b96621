// Tile databases of the map. The first byte chooses: odd, the rest is the
// database file itself; even, the rest lists rows put into a fresh
// database: zoom (one byte, 4 + value % 14), X and Y (four bytes each,
// little-endian), the picture's length (two bytes) and the picture. The
// first byte's upper bits also set how far the view is zoomed. The layer
// opens the database and draws the middle of its range twice (the second
// pass from the decoded tiles it keeps).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "MapFuzzSupport.h"
#include "cartwell/MapLayer_Google.h"
#include "platform/CppSQLite3.h"

namespace {

int32_t Le32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return static_cast<int32_t>(v);
}

bool BuildDatabase(const std::string& path, const uint8_t* data, size_t size) {
  try {
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML("BEGIN;");
    for (int z = 4; z <= 17; ++z)
      db.execDML(("CREATE TABLE Tiles" + std::to_string(z) + "(X integer, Y integer, Name text, Tile blob);").c_str());
    size_t at = 0;
    while (at + 11 <= size) {
      const int zoom = 4 + data[at] % 14;
      const int32_t x = Le32(data + at + 1), y = Le32(data + at + 5);
      size_t length = data[at + 9] | (data[at + 10] << 8);
      at += 11;
      if (length > size - at) length = size - at;
      CppSQLite3Statement insert = db.compileStatement(
          ("INSERT INTO Tiles" + std::to_string(zoom) + " VALUES (?, ?, ?, ?);").c_str());
      insert.bind(1, x);
      insert.bind(2, y);
      insert.bind(3, std::to_string(zoom) + "_" + std::to_string(x) + "_" + std::to_string(y));
      insert.bind(4, data + at, static_cast<int>(length));
      insert.execDML();
      at += length;
    }
    db.execDML("COMMIT;");
    db.close();
    return true;
  } catch (const CppSQLite3Exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  const std::string folder = fuzz::FreshTempFolder();
  const std::string path = folder + "/tiles.db";
  if (data[0] & 1)
    fuzz::WriteTemp("tiles.db", data + 1, size - 1);
  else if (!BuildDatabase(path, data + 1, size - 1))
    return 0;
  fuzz::View view(64, 48);
  CMapLayer_Google layer;
  MapConfigItem item;
  item.FullPathName = fuzz::PathText(path);
  item.Format = 6;
  layer.SetMapItem(item);
  layer.SetEllipsoid(fuzz::Wgs84());
  layer.SetProjection(fuzz::Grid(0, 114));
  layer.SetConvert(&view.convert);
  if (!layer.Open()) return 0;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (!layer.GetRange(minX, maxX, minY, maxY, 0) || !view.Frame(minX, maxX, minY, maxY)) {
    minX = 3379000, maxX = 3381000, minY = 499000, maxY = 501000;
    view.Frame(minX, maxX, minY, maxY);
  }
  // From the whole range in view down to a few metres per pixel.
  const double scale = view.convert.GetScale() / static_cast<double>(1u << ((data[0] >> 1) % 24));
  const double centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;
  view.convert.SetScale(scale);
  view.convert.SetStartCor(xyhCoord{centreX - 24 * scale, centreY - 32 * scale, 0});
  layer.DrawAll(&view.dc, 0);
  layer.DrawAll(&view.dc, 0);
  return 0;
}
