// Point lists (name, x, y, h, code per line) through the line reader and the
// point-list layer. The first byte sets the line reader's buffer (1 to 256
// bytes, or its full line limit); the rest is the file. Every line is read
// with that buffer; then the layer imports the file, draws it on a view
// framed on its range, selects, snaps and searches.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MapFuzzSupport.h"
#include "cartwell/Map_DAT.h"
#include "cartwell/TextFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  const CString path = fuzz::PathText(fuzz::WriteTemp("points.dat", data + 1, size - 1));
  {
    const int capacity = data[0] == 0 ? CTextFileReader::kLineLimit : data[0];
    std::vector<char> line(static_cast<size_t>(capacity) + 1);
    CTextFileReader reader;
    if (reader.Open(path)) {
      while (reader.ReadLine(line.data(), capacity)) {
        reader.GetProgress();
        reader.GetPositionKB();
      }
      reader.Close();
    }
  }
  fuzz::View view(64, 48);
  CMap_DAT points;
  points.SetDestinationEllipsoid(fuzz::Wgs84());
  points.SetProjection(fuzz::Grid(0, 117));
  points.SetConvert(&view.convert);
  MapConfigItem item = points.GetMapItem();
  item.FullPathName = path;
  item.DisplayField = data[0] % 3 - 1;
  points.SetMapItem(item);
  if (!points.ImportData(nullptr)) return 0;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (!points.GetRange(minX, maxX, minY, maxY) || !view.Frame(minX, maxX, minY, maxY)) view.Frame(0, 10, 0, 10);
  points.OnDraw(&view.dc);
  points.SelectEntity(CPoint(0, 0), CPoint(63, 47));
  points.DrawSelectEntity(&view.dc);
  SurveyCoord caught;
  points.GetCatchCoordinate(CPoint(32, 24), caught);
  for (int i = 0; i < points.GetPointCount() && i < 4; ++i) points.GetRangeByID(i, minX, maxX, minY, maxY);
  if (points.GetPointCount() > 0) {
    const CString name = points.GetPointData(0)->m_Name;
    for (int type = 0; type < 3; ++type) {
      int index = 0;
      points.FindData(name, index, type);
    }
  }
  return 0;
}
