// The ".shc" colour configuration beside a polygon shapefile: the input is
// the configuration; the layer beside it is a fixed one of three areas with
// an integer, a text and a real field. The layer colours its areas from the
// configuration and draws them; then the field list is read, a colour and
// the colouring field are changed (as the layer's dialog does).
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "MapFuzzSupport.h"
#include "cartwell/MapLayer_SHP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MapHarnessSetUp();
  const std::filesystem::path folder = fuzz::FreshTempFolder();
  for (const char* ext : {".shp", ".shx", ".dbf"})
    std::filesystem::copy_file(std::filesystem::path(SHC_LAYER_DIR) / (std::string("areas") + ext),
                               folder / (std::string("layer") + ext));
  fuzz::WriteTemp("layer.shc", data, size);
  fuzz::View view(64, 48);
  CMapLayer_SHP layer;
  layer.SetConvert(&view.convert);
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = fuzz::PathText((folder / "layer.shp").string());
  item.Format = 2;
  item.Visible = 1;
  layer.SetMapItem(item);
  if (!layer.Open()) return 0;
  view.Frame(-5, 35, -5, 35);
  layer.DrawAll(&view.dc, 0);
  CShapeConfigFillColor* colours = layer.GetMapShape()->GetShapeConfigFillColor();
  CStringArray names;
  colours->GetFiledArray(names);
  for (int i = 0; i < colours->GetFiledColorCount() && i < 8; ++i) colours->GetFiledColor(i);
  colours->SetFiledColor(0, 0x123456);
  colours->SetConfigFiledIndex((colours->GetConfigFiledIndex() + 1) % 3);
  layer.GetMapShape()->Clear();
  layer.Open();
  layer.DrawAll(&view.dc, 0);
  return 0;
}
