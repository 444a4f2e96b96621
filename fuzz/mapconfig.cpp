// The map view's settings "MapConvert.cfg" and the layer list "MapLayer.cfg",
// read as the map manager reads them when a project opens; the layers are
// listed and measured (not opened) and both files are written back and read
// again. The first byte picks the file the rest of the input becomes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "cartwell/MapConvert.h"
#include "cartwell/MapManage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  if (size < 1) return 0;
  const bool layers = data[0] & 1;
  const std::string path =
      fuzz::WriteTemp(layers ? "MapLayer.cfg" : "MapConvert.cfg", data + 1, size - 1);
  fuzz::WriteTemp(layers ? "MapConvert.cfg" : "MapLayer.cfg", nullptr, 0);
  const CString folder = fuzz::PathText(path.substr(0, path.rfind('/')));
  if (!layers) {
    CMapConvert convert;
    convert.SetClientRect(CRect(0, 0, 480, 640));
    convert.SetConfigPath(folder);
    long x = 0, y = 0;
    convert.WorldToClient(3.0e6, 5.0e5, x, y);
    double wx = 0, wy = 0;
    convert.ClientToWorld(x, y, wx, wy);
    (void)convert.GetScreenLength(100.0);
    if (convert.ConfigSave()) {
      CMapConvert again;
      again.m_strConfigPath = folder;
      if (!again.ConfigRead()) std::abort();  // a file we wrote must read
    }
    return 0;
  }
  static CMapManage* manage = new CMapManage;  // one drawing thread for the run
  manage->Clear();
  manage->SetClientRect(CRect(0, 0, 480, 640));
  manage->SetConfigPath(folder);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  manage->GetMapRect(minX, minY, maxX, maxY, 0);
  (void)manage->IsHavingValidLayer();
  if (manage->ConfigSave()) {
    manage->Clear();
    if (!manage->ConfigRead()) std::abort();
  }
  manage->Clear();
  return 0;
}
