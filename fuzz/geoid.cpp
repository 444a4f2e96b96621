// Geoid grid files (GGF and SGF): the header checks and queries inside and
// around the grid with every interpolation. The first byte picks the name.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "cartwell/GeoidFileConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  if (size < 1) return 0;
  const char* name = data[0] % 2 ? "GEOID.GGF" : "GEOID.SGF";
  CGeoidFileConvert geoid;
  if (!geoid.SetGeoidFile(fuzz::PathText(fuzz::WriteTemp(name, data + 1, size - 1)))) return 0;
  constexpr double kDeg = 3.141592653589793 / 180.0;
  const double points[][2] = {{30.5, 114.3}, {0, 0}, {-89.9, 179.9}, {90, -180}, {45.123, 7.5}, {1e3, -1e3}};
  for (const auto& p : points)
    for (int mode = 0; mode < 6; ++mode) {
      double n = 0;
      geoid.ResolveNewH(p[0] * kDeg, p[1] * kDeg, &n, mode);
    }
  return 0;
}
