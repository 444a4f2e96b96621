// The three national GRD grids (height and two shift grids), read from a
// folder of their own; the first byte picks which file the input becomes.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "cartwell/GridTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  if (size < 1) return 0;
  static const char* const kNames[] = {"EGG97_QGRJ.GRD", "ETRS89_KRASOVSCHI42_2DJ.GRD", "ETRS89_Stereo30_2DJ.GRD"};
  const std::string path = fuzz::WriteTemp(kNames[data[0] % 3], data + 1, size - 1);
  GridTransform grids(std::filesystem::path(path).parent_path());
  const double points[][2] = {{45.5, 25.2}, {44.0, 20.5}, {48.2, 29.7}, {0, 0}, {-91, 400}};
  for (const auto& p : points) {
    double x = 0, y = 0, h = 0, B = 0, L = 0, H = 0;
    grids.Stereo70_BLHtoxyh(p[0], p[1], 100.0, x, y, h);
    grids.Stereo70_xyhtoBLH(x, y, h, B, L, H);
    grids.Stereo30_BLHtoxyh(p[0], p[1], 100.0, x, y, h);
    grids.Stereo30_xyhtoBLH(x, y, h, B, L, H);
  }
  std::filesystem::remove(path);
  return 0;
}
