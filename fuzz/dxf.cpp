// DXF drawings through dxflib into the DXF map layer: the header pass for
// the extents, the import (in turn on the importing thread, or, for one
// input length in eight, with parsing threads over small blocks), then
// drawing on a view framed on the extents and on a view of a far corner.
#include <cstddef>
#include <cstdint>

#include "MapFuzzSupport.h"
#include "cartwell/DxfGroupReader.h"
#include "cartwell/Map_DXF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  const bool threads = size % 8 == 7;
  CDxfGroupReader::SetImportShape(threads ? 2 : 0, threads ? 16 : 0);
  fuzz::View view(64, 48);
  CMap_DXF dxf;
  MapConfigItem item = dxf.GetMapItem();
  item.FullPathName = fuzz::PathText(fuzz::WriteTemp("drawing.dxf", data, size));
  dxf.SetMapItem(item);
  dxf.SetConvert(&view.convert);
  const bool extents = dxf.Open();
  if (!dxf.Import()) return 0;
  double minNorth = 0, maxNorth = 0, minEast = 0, maxEast = 0;
  dxf.GetRange(minNorth, maxNorth, minEast, maxEast);
  if (!extents || !view.Frame(minNorth, maxNorth, minEast, maxEast)) view.Frame(-100, 100, -100, 100);
  dxf.Draw(&view.dc);
  view.convert.SetScale(1e-3);
  view.convert.SetStartCor(xyhCoord{-1e6, 1e6, 0});
  dxf.Draw(&view.dc);
  return 0;
}
